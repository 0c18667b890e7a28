/*
 * Carries out the Win32 steps that the framework's top-level windows share, from styling at
 * creation through layered painting to release. The functions keep no state of their own and work
 * on the handle or object passed in. Closing is posted rather than sent, so the handler that asks
 * for it finishes before the window goes. At the end of a window's life the order matters: it is
 * unbound from its object first, then the paint manager lets go, and the window is destroyed last.
 */
#include "LibraryWindow.h"
#include "QelvoHandles.h"
#include "MWindow.h"
#include "PaintManager.h"
#include "MDialog.h"
#include "MRender.h"

namespace Qelvo {
namespace LibraryWindow {

namespace {
bool Alive(HWND hwnd) { return hwnd && ::IsWindow(hwnd); }
constexpr UINT RAISE_FLAGS =
    SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOSENDCHANGING;
} // namespace

// The mask clears the bits 0x00C40000 (caption and sizing frame). WS_OVERLAPPEDWINDOW, 0x00CF0000,
// is cut to 0x000B0000 and ends as 0x060B0008.
void ApplyCaptionlessStyle(HWND hwnd) {
    if (!Alive(hwnd)) return;
    DWORD style = (DWORD)GetWindowLongW(hwnd, GWL_STYLE);
    SetWindowLongW(hwnd, GWL_STYLE, (LONG)((style & TOOL_STYLE_KEEP) | TOOL_STYLE_ADD));
}

void ApplyToolWindowStyle(HWND hwnd) {
    if (!Alive(hwnd)) return;
    ApplyCaptionlessStyle(hwnd);
    SetWindowLongW(hwnd, GWL_EXSTYLE, (LONG)TOOL_EX_STYLE);
}

void ApplyTranslucency(MWindow& window, int alpha, COLORREF colorKey) {
    if (!Alive(window.GetSafeHwnd())) return;
    // Alpha wins over the colour key when both are given. It should lie in 0 to 255, as the cast
    // keeps only the low byte: 300 would become 44. The layered bit must be set first, since
    // SetLayeredWindowAttributes fails without it.
    if (alpha != OPAQUE_ALPHA) {
        window.ModifyExStyle(0, WS_EX_LAYERED, 0);
        SetLayeredWindowAttributes(window.GetSafeHwnd(), 0, (BYTE)alpha, LWA_ALPHA);
    } else if (colorKey != NO_COLOR_KEY) {
        window.ModifyExStyle(0, WS_EX_LAYERED, 0);
        SetLayeredWindowAttributes(window.GetSafeHwnd(), colorKey, OPAQUE_ALPHA, LWA_COLORKEY);
    }
}

void PaintLayered(MWindow& window, const std::function<void(HDC, int, int)>& render) {
    if (!Alive(window.GetSafeHwnd())) return;
    HWND hwnd = window.GetSafeHwnd();
    // BeginPaint validates the update region, so WM_PAINT does not keep coming back even when
    // nothing is drawn below.
    PAINTSTRUCT ps;
    ::BeginPaint(hwnd, &ps);
    RECT client = {};
    ::GetClientRect(hwnd, &client);
    const int cw = client.right - client.left, ch = client.bottom - client.top;
    if (cw > 0 && ch > 0) {
        WindowDC screen(hwnd);
        MemoryDC memory(screen);
        GdiObject<HBITMAP> dib(MRender::CreateARGB32Bitmap(screen, cw, ch, nullptr));
        if (screen.Get() && memory.Get() && dib) {
            // Declared after the bitmap, so it is destroyed first and the bitmap is out of the DC
            // when it is deleted. It must still be selected when UpdateLayeredWindow reads the DC.
            SelectGuard select(memory, dib);
            render(memory, cw, ch);
            window.ModifyExStyle(0, WS_EX_LAYERED, 0);
            SIZE size = {cw, ch};
            POINT source = {0, 0};
            // AC_SRC_ALPHA expects colours already multiplied by their alpha.
            BLENDFUNCTION blend = {AC_SRC_OVER, 0, OPAQUE_ALPHA, AC_SRC_ALPHA};
            ::UpdateLayeredWindow(hwnd, screen, nullptr, &size, memory, &source, 0, &blend, ULW_ALPHA);
        }
    }
    ::EndPaint(hwnd, &ps);
}

void SetupRoundRegion(HWND hwnd, int corner) {
    if (!Alive(hwnd)) return;
    RECT rc = {};
    ::GetWindowRect(hwnd, &rc);
    // Region coordinates count from the window's own corner, hence 0, 0 and not the screen
    // position. A corner of 0 gives a plain rectangle.
    GdiObject<HRGN> region(CreateRoundRectRgn(0, 0, rc.right - rc.left, rc.bottom - rc.top, corner, corner));
    if (!region) return;
    // On success the system owns the region; keep it only when refused.
    if (SetWindowRgn(hwnd, region.Get(), TRUE)) region.Detach();
}

bool PostClose(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (!Alive(hwnd)) return false;
    return ::PostMessageW(hwnd, WM_CLOSE, wParam, lParam) != FALSE;
}

LRESULT PassOn(PaintManager& manager, WNDPROC previous, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT r = manager.OnWindowMessage(msg, wParam, lParam);
    if (r) return r;
    return CallWindowProcW(previous, hwnd, msg, wParam, lParam);
}

void RaiseAndResend(HWND hwnd, const WINDOWPOS* pos) {
    if (!Alive(hwnd)) return;
    ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, RAISE_FLAGS);
    // SetWindowPos sends messages whose handlers may destroy the window, so it is checked again. A
    // null pos still raises the window.
    if (!pos || !Alive(hwnd)) return;
    ::SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(pos->x, pos->y));
    ::SendMessageW(hwnd, WM_SIZE, 0, MAKELPARAM(pos->cx, pos->cy));
}

void BindPaintManager(PaintManager& manager, HWND hwnd, MWindow* owner) {
    // Read before Init binds the new window. With no earlier window, or the same one again,
    // nothing is registered here.
    HWND previous = manager.GetPaintWnd();
    const bool rebind = manager.IsInitialised() && previous && previous != hwnd;
    manager.Init(hwnd, owner);
    // A refusal (already registered, OLE not started) leaves things as they were.
    if (rebind && Alive(hwnd)) ::RegisterDragDrop(hwnd, static_cast<IDropTarget*>(&manager));
}

void RevokeDrop(HWND hwnd) {
    if (Alive(hwnd)) ::RevokeDragDrop(hwnd);
}

void ReleaseWindow(HWND hwnd, const MWindow* self, PaintManager* manager) {
    if (Alive(hwnd)) {
        // Messages sent while the window is destroyed reach the default procedure.
        if (::GetPropW(hwnd, WINDOW_OBJECT_PROP) == (HANDLE)self) ::RemovePropW(hwnd, WINDOW_OBJECT_PROP);
        if ((const MWindow*)::GetWindowLongPtrW(hwnd, GWLP_USERDATA) == self)
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    }
    // The window's WM_DESTROY no longer reaches the object, so a drop
    // registration made for a later window is revoked here.
    if (manager) {
        RevokeDrop(hwnd);
        manager->DestroyData();
    }
    if (Alive(hwnd)) ::DestroyWindow(hwnd);
}

MRect ClientRectOf(HWND hwnd) {
    MRect client;
    if (Alive(hwnd)) ::GetClientRect(hwnd, &client);
    return client;
}

LRESULT PopupCreate(HWND hwnd) {
    ApplyToolWindowStyle(hwnd);
    return 1;
}

LRESULT PopupNcActivate(HWND hwnd, WPARAM active) {
    if (!active) PostClose(hwnd);
    return 1;
}

LRESULT PopupUserClose(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    PostClose(hwnd, wParam, lParam);
    return 1;
}

} // namespace LibraryWindow
} // namespace Qelvo
