/*
 * Runs a native edit control on behalf of an owning control. CreateEdit makes and fills the
 * window, OnWindowMessage handles its messages, and NotifyOwner and RepaintOwner reach the host
 * through the owner's parent. The object lives as long as its window: OnDestroyMessage deletes it.
 * Host code called in between can cause that too, so such calls are wrapped in a DeletionGuard on
 * m_pDeletedFlag, and after a deletion no member may be touched.
 */
#include "InPlaceEdit.h"

namespace Qelvo {

InPlaceEditBase::InPlaceEditBase(bool reportHide)
    : m_pEditOwner(nullptr), m_bActive(0), m_bBlink(0), m_bReportHide(reportHide), m_pDeletedFlag(nullptr) {}

// Reports the deletion to a guard still active further up the stack.
InPlaceEditBase::~InPlaceEditBase() {
    if (m_pDeletedFlag) *m_pDeletedFlag = true;
}

// --- MWindow ---

LPCWSTR InPlaceEditBase::GetSuperClassName() const { return EDIT_SUPER_CLASS; }

LRESULT InPlaceEditBase::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Host code may delete this object in the middle of a message: what the
    // pass-on needs is kept on the stack.
    const WNDPROC previous = m_pPrevProc;
    const HWND hwnd = m_hWnd;
    switch (msg) {
    case WM_KILLFOCUS:
        // A false result means this object died during the notification, so the focus message ends
        // here instead of going on to the previous procedure.
        if (m_bReportHide && !NotifyOwner(NOTIFY_EDITHIDE)) return 0;
        break;
    case WM_REFLECT_COMMAND:
        if (HIWORD(wParam) == EN_CHANGE) {
            // OnEditChanged can end in the deletion of this object; the guard's answer is read
            // from the stack, not from a member.
            DeletionGuard guard(m_pDeletedFlag);
            OnEditChanged();
            if (guard.Deleted()) return 0;
        } else if (HIWORD(wParam) == EN_UPDATE) {
            ::InvalidateRect(hwnd, nullptr, FALSE);
        }
        break;
    case WM_REFLECT_CTLCOLOREDIT:
    case WM_REFLECT_CTLCOLORSTATIC:
        return ColourReply((HDC)wParam);
    case WM_PRINT:
        // A layered frame composes its own picture; the edit would draw into it unasked.
        if (IsOwnerLayered()) return 0;
        break;
    case WM_TIMER:
        // Only the blink timer is consumed; other timer ids go on to the previous procedure.
        if (wParam == EDIT_BLINK_TIMER_ID) {
            m_bBlink = !m_bBlink;
            ::InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        break;
    default:
        break;
    }
    return CallWindowProcW(previous, hwnd, msg, wParam, lParam);
}

void InPlaceEditBase::OnDestroyMessage(HWND) {
    // The order matters: the repaint still needs the owner pointer, the owner's slot must be
    // cleared before it would point at freed memory, and the delete comes last because nothing
    // here may use the object afterwards.
    RepaintOwner();
    m_hBkBrush.Reset();
    ClearOwnerSlot();
    delete this;
}

// --- owner protocol ---

void InPlaceEditBase::DetachOwner() {
    m_pEditOwner = nullptr;
    ClearOwnerSlot();
}

void InPlaceEditBase::DestroyForOwner() {
    // With m_pEditOwner already null, messages sent while the window is destroyed find no owner to
    // notify or repaint.
    DetachOwner();
    if (IsWindowAlive()) {
        ::DestroyWindow(m_hWnd);  // deletes this object
    }
}

// --- helpers for the derived windows ---

void InPlaceEditBase::CreateEdit(MRect rect, const EditSetup& setup) {
    PaintManager* manager = m_pEditOwner ? m_pEditOwner->GetManager() : nullptr;
    HWND frame = manager ? manager->GetPaintWnd() : nullptr;
    DWORD style = EDIT_CHILD_STYLE;
    if (setup.popupOnLayered && manager && manager->IsLayered()) {
        RECT frameRect = {};
        ::GetWindowRect(frame, &frameRect);
        // A popup is placed in screen coordinates, so the rectangle shifts by the frame's window
        // origin: with the frame at (200, 100), a left edge of 10 becomes 210.
        rect.OffsetRect(frameRect.left, frameRect.top);
        style = EDIT_POPUP_STYLE;
    }
    if (!setup.autoHScroll) style &= ~(DWORD)ES_AUTOHSCROLL;
    Create(frame, L"", style | setup.style, 0, rect, nullptr);

    SendMessageW(WM_SETFONT, (WPARAM)setup.font, TRUE);
    SendMessageW(EM_LIMITTEXT, (WPARAM)setup.limit, 0);
    if (setup.password) SendMessageW(EM_SETPASSWORDCHAR, (WPARAM)setup.passwordChar, 0);
    SetWindowTextW(setup.text);
    SendMessageW(EM_SETMODIFY, FALSE, 0);
    SendMessageW(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
    EnableWindow(setup.enabled ? TRUE : FALSE);
    SendMessageW(EM_SETREADONLY, setup.readOnly ? TRUE : FALSE, 0);
    if (setup.numberOnly && IsWindowAlive())
        SetWindowLongW(m_hWnd, GWL_STYLE, GetWindowLongW(m_hWnd, GWL_STYLE) | ES_NUMBER);
    ShowWindow(SW_SHOWNOACTIVATE);
    SetFocus();
    SendMessageW(EM_SETSEL, 0, -1);
    // Last: the text set above must not count as the user's change.
    m_bActive = 1;
}

// Centres one text line vertically in the owner. For an owner from top 100 to bottom 130 and a
// font size of 12, the line is 14 high and runs from 108 to 122.
MRect InPlaceEditBase::OneLineRect(const MRect& owner, int fontSize) {
    const int inset = 6;
    const int lineHeight = fontSize + 2;
    MRect rect(owner.left + inset, 0, owner.right - inset, 0);
    rect.top = owner.top + (owner.Height() - lineHeight) / 2;
    rect.bottom = rect.top + lineHeight;
    return rect;
}

// False means that this object was deleted while the parent handled the code, and the caller must
// return at once. Without an owner or a parent nothing is sent and the result is true.
bool InPlaceEditBase::NotifyOwner(UINT code) {
    MControl* owner = m_pEditOwner;
    MObject* parent = owner ? owner->GetParantObject() : nullptr;
    if (!parent) return true;
    DeletionGuard guard(m_pDeletedFlag);
    parent->OnBaseMessage(owner->GetControlID(), code, 0, 0);
    return !guard.Deleted();
}

void InPlaceEditBase::RepaintOwner() {
    MControl* owner = m_pEditOwner;
    if (!owner || !owner->IsVisible()) return;
    if (MObject* parent = owner->GetParantObject()) parent->OnControlUpdate(owner->GetRect(), 1, owner);
}

bool InPlaceEditBase::IsOwnerLayered() const {
    PaintManager* manager = m_pEditOwner ? m_pEditOwner->GetManager() : nullptr;
    return manager && manager->IsLayered();
}

LRESULT InPlaceEditBase::ColourReply(HDC dc) {
    const COLORREF background = GetReplyBkColor();
    if (background == EDIT_NO_COLOR) return 0;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, GetReplyTextColor() & 0xFFFFFF);
    // Made once: a later colour change applies to a new window only.
    if (!m_hBkBrush) m_hBkBrush.Reset(::CreateSolidBrush(background));
    // The system paints the background with this brush but does not take ownership, so m_hBkBrush
    // holds it until the window is destroyed.
    return (LRESULT)m_hBkBrush.Get();
}

} // namespace Qelvo
