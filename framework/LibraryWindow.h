// Plumbing shared by the library's own top-level windows (frame, popup,
// menu, balloon tip, loading window): the message map onto their On handlers,
// the style rewrite at creation, translucency, layered painting, rounded
// regions, close posting and a re-entry guard for handlers that cause their
// own message again.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include <functional>

namespace Qelvo {

class MWindow;
class PaintManager;

namespace LibraryWindow {

// Style rewrite at WM_CREATE: keep these bits (no caption, sizing frame or
// system menu), then add WS_CLIPSIBLINGS | WS_CLIPCHILDREN | 0x8.
constexpr DWORD TOOL_STYLE_KEEP = 0xFF3BFFFF;
constexpr DWORD TOOL_STYLE_ADD = 0x06000008;
// The extended style of a tool window replaces every other extended bit.
constexpr DWORD TOOL_EX_STYLE = WS_EX_TOOLWINDOW;

// Rewrites a live window's style (not its extended style) with SetWindowLongW:
// style := (style & TOOL_STYLE_KEEP) | TOOL_STYLE_ADD. The frame uses it alone.
void ApplyCaptionlessStyle(HWND hwnd);

// ApplyCaptionlessStyle, then extended style := TOOL_EX_STYLE (the
// CREATESTRUCT is not touched). The frame is recalculated by the next
// SetWindowPos with SWP_FRAMECHANGED.
void ApplyToolWindowStyle(HWND hwnd);

// Layered translucency of a live window: when alpha is not opaque, adds
// WS_EX_LAYERED with that constant alpha; else, when colorKey is not
// NO_COLOR_KEY, adds WS_EX_LAYERED with that colour key; else nothing.
void ApplyTranslucency(MWindow& window, int alpha, COLORREF colorKey);

// Paints a per-pixel-alpha window from WM_PAINT: BeginPaint, render(dc,
// width, height) into a 32-bit ARGB surface of the client size, then
// WS_EX_LAYERED and UpdateLayeredWindow from it, EndPaint. Nothing without a
// live window; render is not called for an empty client area.
void PaintLayered(MWindow& window, const std::function<void(HDC, int, int)>& render);

// Window region := CreateRoundRectRgn(0, 0, window width, window height,
// corner, corner), set with SetWindowRgn (redraw). The system owns the region
// afterwards; a region the system refused is deleted. Nothing without a window.
void SetupRoundRegion(HWND hwnd, int corner);

// Posts WM_CLOSE (wParam, lParam) to hwnd when it is a live window; true when posted.
bool PostClose(HWND hwnd, WPARAM wParam = 0, LPARAM lParam = 0);

// The point of a mouse message: signed low and high words of lParam.
inline MPoint PointOf(LPARAM lParam) { return MPoint((short)LOWORD(lParam), (short)HIWORD(lParam)); }

// Extra messages a window's map takes in (bits of the Options argument).
enum MapOptions {
    MAP_BASIC = 0,
    // WM_SETFOCUS / WM_KILLFOCUS -> OnSetFocus(nullptr) / OnKillFocus(nullptr).
    MAP_FOCUS = 1,
    // WM_NCDESTROY -> PostNcDestroy() (MWindow's procedure normally keeps it).
    MAP_NCDESTROY = 2,
};

// Calls the On handler of msg on window w and ignores its result:
//   WM_CREATE OnCreate(CREATESTRUCT*), WM_DESTROY OnDestroy(), WM_SIZE
//   OnSize(UINT, int, int), WM_PAINT OnPaint(), WM_CLOSE OnClose(),
//   WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED OnWindowPosChanging /
//   OnWindowPosChanged(WINDOWPOS*), WM_NCACTIVATE OnNcActivate(WPARAM),
//   WM_TIMER OnTimer(UINT), WM_MOUSEMOVE and the six left and right button
//   messages On<Name>(UINT, MPoint), WM_MOUSEHOVER / WM_MOUSELEAVE
//   OnMouseHover / OnMouseLeave(WPARAM, LPARAM), plus the Options messages.
// Returns true, with answer set, for the two messages answered at once:
// WM_ERASEBKGND (1) and WM_USERCLOSEWINDOW (OnUserCloseWindow(WPARAM, LPARAM)).
// The caller then returns answer; otherwise it passes the message on (to its
// paint manager, see PassOn, and/or the previous window procedure). The
// handlers must be reachable from here (public, as in the frame dialog).
template <int Options, class W>
bool CallHandlers(W& w, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
    switch (msg) {
    case WM_CREATE: w.OnCreate(reinterpret_cast<CREATESTRUCT*>(lParam)); break;
    case WM_DESTROY: w.OnDestroy(); break;
    case WM_SIZE: w.OnSize((UINT)wParam, (short)LOWORD(lParam), (short)HIWORD(lParam)); break;
    case WM_PAINT: w.OnPaint(); break;
    case WM_CLOSE: w.OnClose(); break;
    case WM_ERASEBKGND: answer = 1; return true;
    case WM_WINDOWPOSCHANGING: w.OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam)); break;
    case WM_WINDOWPOSCHANGED: w.OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam)); break;
    case WM_NCACTIVATE: w.OnNcActivate(wParam); break;
    case WM_TIMER: w.OnTimer((UINT)wParam); break;
    case WM_MOUSEMOVE: w.OnMouseMove((UINT)wParam, PointOf(lParam)); break;
    case WM_LBUTTONDOWN: w.OnLButtonDown((UINT)wParam, PointOf(lParam)); break;
    case WM_LBUTTONUP: w.OnLButtonUp((UINT)wParam, PointOf(lParam)); break;
    case WM_LBUTTONDBLCLK: w.OnLButtonDblClk((UINT)wParam, PointOf(lParam)); break;
    case WM_RBUTTONDOWN: w.OnRButtonDown((UINT)wParam, PointOf(lParam)); break;
    case WM_RBUTTONUP: w.OnRButtonUp((UINT)wParam, PointOf(lParam)); break;
    case WM_RBUTTONDBLCLK: w.OnRButtonDblClk((UINT)wParam, PointOf(lParam)); break;
    case WM_MOUSEHOVER: w.OnMouseHover(wParam, lParam); break;
    case WM_MOUSELEAVE: w.OnMouseLeave(wParam, lParam); break;
    case WM_USERCLOSEWINDOW: answer = w.OnUserCloseWindow(wParam, lParam); return true;
    case WM_SETFOCUS:
        if constexpr ((Options & MAP_FOCUS) != 0) w.OnSetFocus(nullptr);
        break;
    case WM_KILLFOCUS:
        if constexpr ((Options & MAP_FOCUS) != 0) w.OnKillFocus(nullptr);
        break;
    case WM_NCDESTROY:
        if constexpr ((Options & MAP_NCDESTROY) != 0) w.PostNcDestroy();
        break;
    default: break;
    }
    return false;
}

// Hands a message the map did not answer on: the paint manager's result when
// non-zero, else the previous window procedure's.
LRESULT PassOn(PaintManager& manager, WNDPROC previous, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Marks a handler as running for one scope. A handler that causes its own
// message again (SetWindowPos inside WM_WINDOWPOSCHANGED) builds one and
// returns at once when Reentered() is true.
class ReentryGuard {
public:
    explicit ReentryGuard(int& running) : m_running(running), m_reentered(running != 0) { m_running = 1; }
    ~ReentryGuard() { if (!m_reentered) m_running = 0; }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;
    // True when the handler was already running on entry.
    bool Reentered() const { return m_reentered; }
private:
    int& m_running;
    bool m_reentered;
};

// Raises the window to the top of its Z order and recalculates its frame
// (SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED |
// SWP_NOSENDCHANGING), then sends it WM_MOVE and WM_SIZE with the position
// and size of pos. Callers guard against the nested WM_WINDOWPOSCHANGED.
void RaiseAndResend(HWND hwnd, const WINDOWPOS* pos);

// Binds an embedded paint manager to a new window of its object (Init).
// The manager registers only the first window it is bound to as a drop
// target; a later window of the same object is registered here, once.
void BindPaintManager(PaintManager& manager, HWND hwnd, MWindow* owner);

// Revokes the drop registration of a window that is being destroyed, so the
// system drops its reference and a later window of the object can register.
void RevokeDrop(HWND hwnd);

// For destructors of window objects whose window may outlive them (a menu
// deleted from its own posted message): unbinds the window from self, lets
// the manager (if any) revoke the window's drop registration and release its
// data while the window still exists (multimedia timer, control timers, DC,
// controls), then destroys the window.
void ReleaseWindow(HWND hwnd, const MWindow* self, PaintManager* manager);

// ----- the body shared by the popup window and the menu window -----
// Both are captionless tool windows with an embedded paint manager that close
// when they lose activation; W is MPopupWnd or MenuWnd, whose handlers these
// are. A fix of either window's behaviour lands here, once.

// The client rectangle of a live window; empty without one.
MRect ClientRectOf(HWND hwnd);

// WM_CREATE: makes the window a captionless tool window; 1.
LRESULT PopupCreate(HWND hwnd);

// WM_NCACTIVATE: losing activation (active FALSE) posts WM_CLOSE (0, 0); 1.
LRESULT PopupNcActivate(HWND hwnd, WPARAM active);

// WM_USERCLOSEWINDOW: posts WM_CLOSE with the same wParam and lParam; 1.
LRESULT PopupUserClose(HWND hwnd, WPARAM wParam, LPARAM lParam);

// The window's map (CallHandlers), the drop registration revoked at
// WM_DESTROY, then the paint manager and the previous procedure (PassOn).
template <class W>
LRESULT PopupWindowMessage(W& w, WNDPROC previous, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT answer = 0;
    if (CallHandlers<MAP_BASIC>(w, msg, wParam, lParam, answer)) return answer;
    if (msg == WM_DESTROY) RevokeDrop(w.GetSafeHwnd());
    return PassOn(*w.GetPaintManager(), previous, w.GetSafeHwnd(), msg, wParam, lParam);
}

// Binds the paint manager with its window drag off (a press in the caption
// rectangle does not move the window), then InitUI with the client
// rectangle; TRUE.
template <class W>
BOOL PopupInitDialog(W& w) {
    BindPaintManager(*w.GetPaintManager(), w.GetSafeHwnd(), &w);
    w.GetPaintManager()->EnableWndDrag(0);
    w.InitUI(ClientRectOf(w.GetSafeHwnd()));
    return TRUE;
}

// UISize with the client rectangle, then the whole client area repainted
// without erasing; 0.
template <class W>
LRESULT PopupSize(W& w) {
    const HWND hwnd = w.GetSafeHwnd();
    w.UISize(ClientRectOf(hwnd));
    if (hwnd && ::IsWindow(hwnd)) ::InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

// Raises the window and re-sends its move and size (RaiseAndResend), then
// OnSize; the nested WM_WINDOWPOSCHANGED this causes is ignored (running is
// the window's re-entry flag); 1.
template <class W>
LRESULT PopupWindowPosChanged(W& w, int& running, WINDOWPOS* pos) {
    ReentryGuard guard(running);
    if (guard.Reentered() || !pos) return 1;
    RaiseAndResend(w.GetSafeHwnd(), pos);
    w.OnSize(0, pos->cx, pos->cy);
    return 1;
}

} // namespace LibraryWindow
} // namespace Qelvo
