/*
 * Paints a check box that a click turns on and off; the toggle kind given to CheckButtonBase
 * selects that behaviour. Drawing refreshes the cached slots if needed, then shows the slot
 * numbered m_nState.
 */
#include "Buttons.h"
#include "SlotCache.h"

namespace Qelvo {

CCheckButton::CCheckButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled)
    : CheckButtonBase(parent, id, rect, title, visible, enabled, CHECK_KIND_TOGGLE),
      m_dwCheckedColor(CHECK_DEFAULT_CHECKED_COLOR) {
    m_nImageCount = CHECK_SLOT_COUNT;
    SetTextColor(Gdiplus::Color(CHECK_DEFAULT_TEXT_COLOR));
}

CCheckButton::~CCheckButton() = default;

int CCheckButton::DrawControl(HDC& hdc, MRect) {
    RenderBoxLooks(hdc, m_dwCheckedColor);
    ShowSlot(*this, hdc, m_nState);
    return 1;
}

} // namespace Qelvo
