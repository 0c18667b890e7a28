// The paint manager's message router: offers every message to the controls,
// then routes paint, size limits, activation, keys, mouse, wheel and timers,
// reflects child notifications, keeps hover, focus, press and capture state,
// drags the window by its caption and starts control drags.
#include "PaintManager.h"
#include <windowsx.h>
#include <algorithm>

namespace Qelvo {

namespace {

// A control drag starts at a move shorter than this on at least one axis.
constexpr int DRAG_STEP = 3;
// One wheel notch.
constexpr int WHEEL_STEP = 120;
// Work area assumed when the system does not answer.
constexpr RECT FALLBACK_WORK_AREA = {0, 0, 1280, 720};
// The point given to controls for a release or move that did not happen.
const MPoint NOWHERE(-1, -1);

// The modifier code of the keys held down now.
UINT ModifierCode() {
    UINT code = 0;
    if (GetKeyState(VK_MENU) < 0) code |= MODIFIER_ALT;
    if (GetKeyState(VK_CONTROL) < 0) code |= MODIFIER_CTRL;
    if (GetKeyState(VK_SHIFT) < 0) code |= MODIFIER_SHIFT;
    return code;
}

MPoint PointOf(LPARAM lParam) { return MPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

bool IsTabEligible(MControl* control) {
    return control && control->IsVisible() && control->IsEnabled() && control->IsTabStop();
}

// The Tab walk over [first, last): the first eligible control after the
// focus, else (wrapping) the first eligible one when the focus is absent or
// was met, else null.
template <class It>
MControl* NextInOrder(It first, It last, MControl* focus) {
    bool passed = false;
    for (It it = first; it != last; ++it) {
        if (passed && IsTabEligible(*it)) return *it;
        if (*it == focus) passed = true;
    }
    if (focus && !passed) return nullptr;  // the focus is not a top-level control
    for (It it = first; it != last; ++it)
        if (IsTabEligible(*it)) return *it;
    return nullptr;
}

} // namespace

bool PaintManager::IsListed(MControl* control) {
    Lock lock(m_csControls);
    return control && std::find(m_controls.begin(), m_controls.end(), control) != m_controls.end();
}

void PaintManager::DisarmDrag() {
    m_bDragArmed = 0;
    m_pDragSource = nullptr;
    m_hDragImage.Reset();
}

void PaintManager::DropFocusOffHover() {
    if (!m_pFocus || m_pFocus == m_pHover) return;
    MControl* old = m_pFocus;
    m_pFocus = nullptr;
    old->SetControlFocus(0);
}

void PaintManager::ReleaseOnHover(int (MControl::*handler)(UINT, MPoint), UINT flags, MPoint pt) {
    DispatchScope scope(this);
    MControl* hover = m_pHover;
    if (!hover) return;
    if (!hover->IsVisible() || !hover->GetRresponse()) {
        m_pHover = nullptr;
        return;
    }
    const MRect before = hover->GetRect();
    (hover->*handler)(flags, pt);
    if (m_pHover == hover && !before.PtInRect(pt)) m_pHover = nullptr;
}

// ===== the router =====

LRESULT PaintManager::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Every control sees the message first; one that answers ends the
    // manager's handling and the window's default procedure gets it.
    {
        DispatchScope scope(this);
        if (MControl::WalkSnapshot(m_controls, [&](MControl* control) {
                return control->OnWindowMessage(msg, (UINT)wParam, (LONG)lParam) != 0;
            }))
            return 0;
    }

    switch (msg) {
    case WM_CREATE:
    case WM_DESTROY:
    case WM_SIZE:
    case WM_CHAR:
    case WM_RBUTTONDBLCLK:
    case WM_MOUSEHOVER:
        return 1;
    case WM_PAINT:
        return OnPaint() ? 1 : 0;
    case WM_GETMINMAXINFO:
        return OnGetMinMaxInfo((MINMAXINFO*)lParam);
    case WM_NCDESTROY:
        DestroyData();
        return 1;
    case WM_NCACTIVATE:
        return OnNcActivate(wParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return OnKeyDown(wParam, lParam);
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return OnKeyUp();
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        return ReflectToChild(msg, wParam, lParam);
    case WM_TIMER:
        OnTimerMessage((UINT)wParam);
        return 0;
    case WM_MOUSEMOVE:
        return OnMouseMove((UINT)wParam, PointOf(lParam));
    case WM_LBUTTONDOWN:
        return OnLButtonDown((UINT)wParam, PointOf(lParam));
    case WM_LBUTTONUP:
        return OnLButtonUp((UINT)wParam, PointOf(lParam));
    case WM_LBUTTONDBLCLK:
        return OnLButtonDblClk((UINT)wParam, PointOf(lParam));
    case WM_RBUTTONDOWN:
        return OnRButtonDown((UINT)wParam, PointOf(lParam));
    case WM_RBUTTONUP:
        return OnRButtonUp((UINT)wParam, PointOf(lParam));
    case WM_MOUSEWHEEL:
        return OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), PointOf(lParam));
    case WM_MOUSELEAVE:
        return OnMouseLeave();
    default:
        return 0;
    }
}

LRESULT PaintManager::ReflectToChild(UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND child = (HWND)lParam;
    if (!child || !m_hWnd || !IsWindow(child)) return 0;
    // Only windows of this window's thread that are its children or owned
    // popups (an in-place edit over a layered frame) get the message back.
    if (GetWindowThreadProcessId(child, nullptr) != GetWindowThreadProcessId(m_hWnd, nullptr)) return 0;
    if (!IsChild(m_hWnd, child) && GetWindow(child, GW_OWNER) != m_hWnd) return 0;
    return ::SendMessageW(child, msg + WM_REFLECT_BASE, wParam, lParam);
}

// ===== modal pre-translation and focus =====

int PaintManager::PreTranslateMessage(MSG* msg) {
    if (!msg) return 0;
    if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && msg->wParam == VK_TAB) {
        UINT code = ModifierCode();
        MControl* next = nullptr;
        bool walk = true;
        if (code == 0) next = GetNextFocusableControl();
        else if (code == MODIFIER_SHIFT) next = GetPrevFocusableControl();
        else walk = false;
        if (walk && next != m_pFocus) {
            SetFocusControl(next);
            return 1;
        }
    }
    switch (msg->message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
        if (m_hTooltip && IsWindow(m_hTooltip)) ::SendMessageW(m_hTooltip, TTM_RELAYEVENT, 0, (LPARAM)msg);
        break;
    default:
        break;
    }
    return 0;
}

void PaintManager::SetFocusControl(MControl* control) {
    DispatchScope scope(this);
    if (control == m_pFocus) return;
    MControl* old = m_pFocus;
    if (old) old->SetControlFocus(0);
    if (control) control->SetControlFocus(1);
    m_pFocus = control;
}

MControl* PaintManager::GetFocusControl() { return m_pFocus; }
MControl* PaintManager::GetHoverControl() { return m_pHover; }

MControl* PaintManager::GetNextFocusableControl() {
    DispatchScope scope(this);
    return NextInOrder(m_controls.begin(), m_controls.end(), m_pFocus);
}

MControl* PaintManager::GetPrevFocusableControl() {
    DispatchScope scope(this);
    return NextInOrder(m_controls.rbegin(), m_controls.rend(), m_pFocus);
}

// ===== mouse =====

int PaintManager::OnMouseMove(UINT flags, MPoint pt) {
    if (!m_bMouseTracking && m_hWnd) {
        TRACKMOUSEEVENT tme = {};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_HOVER | TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        tme.dwHoverTime = MOUSE_HOVER_TIME_MS;
        m_bMouseTracking = _TrackMouseEvent(&tme) ? 1 : 0;
    }

    // An armed drag starts at the first short step of the held pointer; a
    // long step on both axes only moves the reference point.
    if (m_bDragArmed && m_pDragSource && (flags & MK_LBUTTON)) {
        const bool longStep = abs(pt.x - m_ptDrag.x) >= DRAG_STEP && abs(pt.y - m_ptDrag.y) >= DRAG_STEP;
        m_ptDrag = pt;
        if (!longStep) {
            RunControlDrag();
            return 1;
        }
    }

    DispatchScope scope(this);
    // Sticky hover: the hover keeps the pointer while it stays inside it.
    if (MControl* hover = m_pHover) {
        if (hover->PtInRect(pt) && hover->OnCheckMouseResponse(flags, pt) && m_bMouseTracking) {
            hover->OnMouseMove(flags, pt);
            return 1;
        }
        ClearTooltip();
    }
    if (m_bLeftPressed) return 1;  // a press keeps its hover until the release
    if (!m_bMouseTracking) {
        m_pHover = nullptr;
        return 1;
    }

    // Hit test: every control sees the move; the last responsive one under
    // the pointer becomes the hover.
    MControl* found = nullptr;
    const LONG epoch = MControl::GetUnlinkEpoch();
    MControl::WalkSnapshot(m_controls, [&](MControl* control) {
        control->OnMouseMove(flags, pt);
        if (control->PtInRect(pt) && control->GetRresponse()) found = control;
        return false;
    });
    m_pHover = (MControl::GetUnlinkEpoch() == epoch || IsListed(found)) ? found : nullptr;
    return 1;
}

int PaintManager::OnMouseLeave() {
    ClearTooltip();
    m_bMouseTracking = 0;
    if (m_bLeftPressed) return 1;
    DispatchScope scope(this);
    if (MControl* hover = m_pHover) hover->OnMouseMove(0, NOWHERE);
    m_pHover = nullptr;
    m_bLeftPressed = 0;
    return 1;
}

int PaintManager::OnMouseWheel(UINT keys, short delta, MPoint pt) {
    (void)keys;
    if (m_hWnd) ::ScreenToClient(m_hWnd, &pt);
    const int steps = delta / WHEEL_STEP;
    const UINT direction = steps <= 0 ? SCROLL_DOWN : SCROLL_UP;
    int taken = 0;
    DispatchScope scope(this);
    for (int i = 0; i < abs(steps); ++i) {
        if (m_pHover && m_pHover->OnScroll(SCROLL_TYPE_WHEEL, direction, pt)) {
            taken = 1;
            continue;
        }
        if (MControl::WalkSnapshot(m_controls, [&](MControl* control) {
                return control->OnScroll(SCROLL_TYPE_WHEEL, direction, pt) != 0;
            }))
            taken = 1;
    }
    return taken;
}

int PaintManager::OnLButtonDown(UINT flags, MPoint pt) {
    {
        DispatchScope scope(this);
        DropFocusOffHover();
        MControl* hover = m_pHover;
        if (hover && hover->IsVisible() && hover->GetRresponse() && hover->PtInRect(pt) &&
            hover->OnCheckMouseResponse(flags, pt)) {
            if (hover->IsDragDrop() && hover->IsEnabled()) {
                // The drag point stays where the last move left it.
                m_bDragArmed = 1;
                m_pDragSource = hover;
                m_hDragImage.Reset(hover->GetControlDropBitmap());
            } else {
                DisarmDrag();
            }
            m_bLeftPressed = 1;
            m_pFocus = hover;  // the control's own press handling sets its focus
            const int handled = hover->OnLButtonDown(flags, pt);
            if (!m_bCaptured && (!m_pHover || m_pHover->OnCheckMouseResponse(flags, pt))) {
                SetCapture();
                m_bCaptured = 1;
                return 1;
            }
            if (handled) return 1;
        } else {
            DisarmDrag();
        }
    }

    // A press that no control took drags the window by its caption.
    if (m_bWndDrag && m_rcCaption.PtInRect(pt)) {
        ReleaseCapture();
        SendMessageW(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pt.x, pt.y));
    }
    return 1;
}

int PaintManager::OnLButtonUp(UINT flags, MPoint pt) {
    if (m_bCaptured) {
        ReleaseCapture();
        m_bCaptured = 0;
    }
    m_bLeftPressed = 0;
    DisarmDrag();  // a release ends the chance of a drag
    ReleaseOnHover(&MControl::OnLButtonUp, flags, pt);
    return 1;
}

int PaintManager::OnLButtonDblClk(UINT flags, MPoint pt) {
    ReleaseOnHover(&MControl::OnLButtonDblClk, flags, pt);
    return 1;
}

int PaintManager::OnRButtonDown(UINT flags, MPoint pt) {
    DispatchScope scope(this);
    DropFocusOffHover();
    MControl* hover = m_pHover;
    if (hover && hover->IsVisible() && hover->GetRresponse() && hover->PtInRect(pt) &&
        hover->OnCheckMouseResponse(flags, pt)) {
        m_pFocus = hover;
        hover->OnRButtonDown(flags, pt);
        if (!m_bCaptured && (!m_pHover || m_pHover->OnCheckMouseResponse(flags, pt))) {
            SetCapture();
            m_bCaptured = 1;
        }
    }
    return 1;
}

int PaintManager::OnRButtonUp(UINT flags, MPoint pt) {
    if (m_bCaptured) {
        ReleaseCapture();
        m_bCaptured = 0;
    }
    ReleaseOnHover(&MControl::OnRButtonUp, flags, pt);
    return 1;
}

// ===== keys =====

int PaintManager::OnKeyDown(WPARAM vk, LPARAM lParam) {
    (void)lParam;
    const UINT code = ModifierCode();
    DispatchScope scope(this);
    if (m_pHover && m_pHover->OnKeyDown((UINT)vk, 1, code)) return 1;
    MControl::WalkSnapshot(m_controls, [&](MControl* control) { return control->OnKeyDown((UINT)vk, 1, code) != 0; });
    return 1;
}

int PaintManager::OnKeyUp() { return 0; }

// ===== window =====

int PaintManager::OnGetMinMaxInfo(MINMAXINFO* info) {
    if (!info) return 1;
    if (m_nMinWidth > 0) info->ptMinTrackSize.x = m_nMinWidth;
    if (m_nMinHeight > 0) info->ptMinTrackSize.y = m_nMinHeight;
    if (m_nMaxWidth > 0) info->ptMaxTrackSize.x = info->ptMaxSize.x = m_nMaxWidth;
    if (m_nMaxHeight > 0) info->ptMaxTrackSize.y = info->ptMaxSize.y = m_nMaxHeight;
    // A maximised window covers the work area, not the screen.
    RECT work = {};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) work = FALLBACK_WORK_AREA;
    info->ptMaxSize.x = work.right - work.left;
    info->ptMaxSize.y = work.bottom - work.top;
    info->ptMaxPosition.x = work.left;
    info->ptMaxPosition.y = work.top;
    return 1;
}

int PaintManager::OnNcActivate(WPARAM active) {
    m_bActive = (int)active;
    if (!active) {
        m_bMouseTracking = 0;
        // The capture is ours only while this window holds it.
        if (m_bCaptured && m_hWnd && GetCapture() == m_hWnd) ReleaseCapture();
        m_bCaptured = 0;
        DispatchScope scope(this);
        MControl* hover = m_pHover;
        if (m_bLeftPressed) {
            // The release will never come: the pressed control gets one nowhere.
            m_bLeftPressed = 0;
            DisarmDrag();
            if (hover) hover->OnLButtonUp(0, NOWHERE);
        } else if (hover) {
            hover->OnMouseMove(0, NOWHERE);
        }
        m_pHover = nullptr;
    }
    if (m_hWnd && IsWindow(m_hWnd)) {
        MRect client;
        ::GetClientRect(m_hWnd, &client);
        InvalidateRect(client, FALSE);
    }
    return 1;
}

int PaintManager::OnWindowPosChanged(WINDOWPOS* pos) {
    if (!pos || !m_hWnd || !IsWindow(m_hWnd)) return 1;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOSENDCHANGING);
    ::SendMessageW(m_hWnd, WM_MOVE, 0, MAKELPARAM(pos->x, pos->y));
    ::SendMessageW(m_hWnd, WM_SIZE, 0, MAKELPARAM(pos->cx, pos->cy));
    return 1;
}

// Handlers the router never calls; they answer 1.
int PaintManager::OnCreate() { return 1; }
int PaintManager::OnSize() { return 1; }
int PaintManager::OnMouseHover() { return 1; }
int PaintManager::OnRButtonDblClk() { return 1; }
int PaintManager::OnNcHitTest() { return 1; }
int PaintManager::OnNcCalcSize() { return 1; }
int PaintManager::OnWindowPosChanging() { return 1; }
int PaintManager::OnNcPaint() { return 1; }
int PaintManager::OnDestroy() { return 1; }

} // namespace Qelvo
