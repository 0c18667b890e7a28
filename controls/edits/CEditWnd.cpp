// CEditWnd: the native box of MEdit.
#include "Edits.h"
#include "CEditWindow.h"
#include "PaintManager.h"

namespace Qelvo {

CEditWnd::CEditWnd() = default;

CEditWnd::~CEditWnd() = default;

// --- MWindow ---

LPCWSTR CEditWnd::GetWindowClassName() const { return EDIT_WINDOW_CLASS; }

LRESULT CEditWnd::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Keys that are not characters (Delete, arrows) still reach the edit.
    if (msg == WM_CHAR) {
        MEdit* owner = GetOwner();
        // Returning 1 ends the message here, so the native edit does not receive the character;
        // without an owner it is passed on.
        if (owner && owner->GetCharMessage() == 0) return 1;
    }
    return InPlaceEditBase::OnWindowMessage(msg, wParam, lParam);
}

// --- box ---

void CEditWnd::Init(MEdit* owner) {
    AttachOwner(owner);
    // A null owner is still handed to AttachOwner, but no window is created for it.
    if (!owner) return;
    MRect rect = owner->GetTextRect();
    const MRect control = owner->GetRect();
    const int s = owner->GetFontWidth();
    const bool multiLine = owner->IsMultLineMode() != 0;
    // Only an empty rectangle is replaced by one worked out from the control's own bounds; any
    // other is used as the owner gave it.
    if (rect.IsRectEmpty()) {
        rect = MRect(control.left + MEDIT_BOX_INSET, 0, control.right - MEDIT_BOX_INSET, 0);
        if (multiLine) {
            rect.top = control.top + MEDIT_BOX_INSET;
            rect.bottom = control.bottom - MEDIT_BOX_INSET;
        } else {
            rect.top = control.top + (control.Height() - s + 2) / 2;
            rect.bottom = rect.top + s + 2;
        }
    }
    EditSetup setup;
    setup.style = multiLine ? (ES_MULTILINE | ES_AUTOVSCROLL) : 0;
    setup.autoHScroll = !multiLine;
    UINT h = 0, v = 0;
    owner->GetAlignment(h, v);
    // DT_LEFT is zero, so left alignment matches neither test and adds no style, which leaves the
    // edit control's default.
    if (h & DT_CENTER) setup.style |= ES_CENTER;
    else if (h & DT_RIGHT) setup.style |= ES_RIGHT;
    if (owner->IsPassWordMode()) setup.style |= ES_PASSWORD;
    setup.popupOnLayered = true;
    setup.font = owner->GetBoxFont();
    setup.limit = owner->GetLimitText();
    setup.password = owner->IsPassWordMode() != 0;
    setup.passwordChar = owner->GetMaskChar();
    // The named local keeps the text alive until CreateEdit has returned.
    const MString title = owner->GetTitleEx();
    setup.text = title;
    setup.enabled = owner->IsEnabled() == 1;
    setup.readOnly = owner->IsReadOnly() == 1;
    setup.numberOnly = owner->IsNumberOnly() != 0;
    CreateEdit(rect, setup);
}

} // namespace Qelvo
