/*
 * Paints a radio button whose check and group handling come from GroupedCheckButton with the radio
 * kind. Drawing refreshes the slots with the checked title colour if needed, then shows the slot
 * numbered m_nState.
 */
#include "Buttons.h"
#include "SlotCache.h"

namespace Qelvo {

CRadioButton::CRadioButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled)
    : GroupedCheckButton(parent, id, rect, title, visible, enabled, CHECK_KIND_RADIO),
      m_dwCheckedColor(CHECK_DEFAULT_CHECKED_COLOR) {
    m_nImageCount = CHECK_SLOT_COUNT;
    SetTextColor(Gdiplus::Color(CHECK_DEFAULT_TEXT_COLOR));
}

CRadioButton::~CRadioButton() = default;

LPCWSTR CRadioButton::GetClassNameW() const { return L"RadioButton"; }

int CRadioButton::DrawControl(HDC& hdc, MRect) {
    RenderBoxLooks(hdc, m_dwCheckedColor);
    ShowSlot(*this, hdc, m_nState);
    return 1;
}

} // namespace Qelvo
