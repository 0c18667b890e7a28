// Common definitions of the Qelvo library: export macro, platform headers,
// the notification codes, the library's window messages and the lock order.
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif

#include <windows.h>
#include <objidl.h>
#include <ole2.h>
#include <commctrl.h>
#include <gdiplus.h>

#ifdef QELVO_BUILDING_DLL
#define QELVO_API __declspec(dllexport)
#else
#define QELVO_API __declspec(dllimport)
#endif

// Lock order of the whole library (take locks top to bottom, never upwards):
//   1. PaintManager control lock: the window's outer lock. The router holds
//      it while a control handles a message, and the multimedia tick takes it
//      before anything else, so both walk the control trees in one order.
//      A tick that finds another thread taking this lock (or lock 2) skips
//      its turn, so the window's thread waits at most one tick's work.
//   2. PaintManager multimedia-tick lock.
//   3. PaintManager area lock.
//   4. Control child locks, parent before child (areas lock, then controls
//      lock of one control).
//   5. PaintManager timer, image and font locks, an item list's lock, and the
//      CMTimer entry lock: leaves, never held while another lock is taken.
//      The process's CMTimer owner-list lock sits just above the entry lock:
//      GetMTimer takes it, then one owner's entry lock, and no other lock
//      is ever taken while it is held.
// Locks are recursive critical sections, so a handler may re-enter a lock its
// thread already holds. No thread waits for another thread (killing a
// multimedia timer, deleting a ticking control) while it holds any of them:
// what is unlinked under a lock is deleted after the lock is released, and a
// multimedia-timer kill asked for under the control lock runs once it is free.

namespace Qelvo {

// Notification codes carried by OnBaseMessage.
enum NOTIFY_TYPE {
    NOTIFY_PRESS = 1,
    NOTIFY_CLICK = 2,
    NOTIFY_DBLCLICK = 3,
    NOTIFY_RCLICK = 5,
    NOTIFY_KEYCHECK = 7,
    NOTIFY_POSCHANGE = 8,
    NOTIFY_SUBCLICK = 9,
    NOTIFY_KEYDOWN = 14,
    NOTIFY_DROPCLOSE = 22,
    NOTIFY_EDITCHANGE = 26,
    NOTIFY_COLORCHANGE = 27,
    NOTIFY_SPINCHANGE = 28,
    NOTIFY_EDITHIDE = 29,
    NOTIFY_EDITSHOW = 30,
    NOTIFY_ICONUP = 31,
    NOTIFY_LONGPRESS = 32,
};

// Balloon tip: 4 keeps the balloon until hidden; other values hide it after 5 s.
enum AIRBLADDER_TYPE { AIRBLADDER_TYPE_DEFAULT = 1, AIRBLADDER_TYPE_BUTTON = 5, AIRBLADDER_TYPE_KEEP = 4 };
// Balloon tip placement against its anchor point, 1 to 5.
enum AIRBLADDER_MODE { AIRBLADDER_MODE_1 = 1, AIRBLADDER_MODE_2, AIRBLADDER_MODE_3, AIRBLADDER_MODE_4, AIRBLADDER_MODE_5 };

// How a window draws its background image.
enum enumBackMode { BACK_MODE_NORMAL = 0, BACK_MODE_NINEGRID = 1 };

// Modifier code of key events (OnKeyDown, NOTIFY_KEYDOWN, accelerators): the
// OR of these for the modifier keys held down, 0 for none.
enum { MODIFIER_SHIFT = 0x10, MODIFIER_CTRL = 0x11, MODIFIER_ALT = 0x12 };

// Hover time of the library's mouse tracking (WM_MOUSEHOVER), in milliseconds.
constexpr DWORD MOUSE_HOVER_TIME_MS = 400;
// Wheel direction given to OnScroll (OnControlScroll): toward the user (down) and away.
constexpr UINT SCROLL_DOWN = 1;
constexpr UINT SCROLL_UP = 0;
// OnScroll type of the wheel.
constexpr int SCROLL_TYPE_WHEEL = 1;

// Close results of a frame.
enum { CLOSE_RESULT_OK = 1, CLOSE_RESULT_CANCEL = 2, CLOSE_RESULT_YES = 6, CLOSE_RESULT_NO = 7 };

// Reserved child identifiers.
enum {
    ID_PANEL_VSCROLL = 1,
    ID_PANEL_HSCROLL = 2,
    ID_NUMBER_EDIT_UP = 20,
    ID_NUMBER_EDIT_DOWN = 21,
    ID_SPIN_UP = 30,
    ID_SPIN_DOWN = 31,
    ID_COMBO_LIST = 88,
};

} // namespace Qelvo

// The library's close message; wParam carries the close result.
#define WM_USERCLOSEWINDOW (WM_USER + 66)
// Posted by the loading window to its parent when its close button is clicked.
#define WM_LOADINGCLOSE (WM_USER + 500)

// Messages reflected back to in-place edit windows by their frame.
#define WM_REFLECT_BASE 0x2000
