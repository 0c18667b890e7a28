#include "Buttons.h"

namespace Qelvo {

ValueEditWnd::ValueEditWnd() : InPlaceEditBase(true), m_ppOwnerSlot(nullptr) {}

// A host that deletes the object itself leaves no pointer to it behind.
ValueEditWnd::~ValueEditWnd() { ClearOwnerSlot(); }

// --- MWindow ---

LPCWSTR ValueEditWnd::GetWindowClassName() const { return VALUE_EDIT_WINDOW_CLASS; }

// --- InPlaceEditBase ---

int ValueEditWnd::OnEditChanged() {
    ColorButtonEx* owner = GetOwner();
    if (!m_bActive || !owner) return 0;
    MString text;
    GetWindowTextW(text);
    if (owner->GetTitleEx().Compare(text) != 0) {
        owner->SetEditText(text);
        if (!NotifyOwner(NOTIFY_EDITCHANGE)) return 1;  // the owner took this box with it
        RepaintOwner();
    }
    return 1;
}

COLORREF ValueEditWnd::GetReplyBkColor() {
    ColorButtonEx* owner = GetOwner();
    return owner ? owner->GetEditBKColor() : EDIT_NO_COLOR;
}

COLORREF ValueEditWnd::GetReplyTextColor() { return VALUE_EDIT_TEXT_COLOR; }

void ValueEditWnd::ClearOwnerSlot() {
    if (m_ppOwnerSlot && *m_ppOwnerSlot == this) *m_ppOwnerSlot = nullptr;
    m_ppOwnerSlot = nullptr;
}

// --- editor ---

void ValueEditWnd::Init(ColorButtonEx* owner) {
    AttachOwner(owner);
    EditSetup setup;
    setup.style = ES_CENTER;
    setup.popupOnLayered = false;  // a child also over a layered frame
    setup.limit = VALUE_EDIT_TEXT_LIMIT;
    setup.numberOnly = true;
    MString title;
    MRect rect;
    if (owner) {
        rect = owner->GetTextRect();
        setup.font = owner->GetEditBoxFont();
        title = owner->GetTitleEx();
        setup.enabled = owner->IsEnabled() == 1;
    }
    setup.text = title;
    CreateEdit(rect, setup);
}

ColorButtonEx* ValueEditWnd::GetOwner() const { return static_cast<ColorButtonEx*>(m_pEditOwner); }

} // namespace Qelvo
