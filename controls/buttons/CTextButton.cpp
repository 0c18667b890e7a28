#include "Buttons.h"
#include "ButtonFaces.h"
#include "PushButtonStates.h"
#include "SlotCache.h"
#include "TitleText.h"
#include "ValueConvert.h"

namespace Qelvo {

CTextButton::CTextButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1),
      m_dwHoverColor(TEXT_BUTTON_DEFAULT_HOVER_COLOR),
      m_dwPressedColor(TEXT_BUTTON_DEFAULT_PRESSED_COLOR),
      m_dwDisabledColor(TEXT_BUTTON_DEFAULT_DISABLED_COLOR),
      m_nState(PUSH_STATE_NORMAL) {
    SetTextColor(Gdiplus::Color(TEXT_BUTTON_DEFAULT_NORMAL_COLOR));
}

CTextButton::~CTextButton() = default;

int CTextButton::DrawControl(HDC& hdc, MRect) {
    if (!GetUpdate()) {
        HDC cache = PrepareSlots(*this, hdc, PUSH_STATE_COUNT);
        if (cache && !m_strTitle.IsEmpty()) {
            SetBkMode(cache, TRANSPARENT);
            const COLORREF colours[PUSH_STATE_COUNT] = {ArgbToColorref(m_dwTextColor), ArgbToColorref(m_dwHoverColor),
                                                        ArgbToColorref(m_dwPressedColor),
                                                        ArgbToColorref(m_dwDisabledColor)};
            DrawGdiTitles(cache, m_strTitle, GetGDIFont(), colours, PUSH_STATE_COUNT, m_rcControl.Width(),
                          m_rcControl.Height(), MRect(), TITLE_GDI_CENTRED);
        }
    }
    ShowSlot(*this, hdc, m_nState);
    return 1;
}

void CTextButton::SetControlEnabled(int enabled) { PushButtonEnable(*this, m_nState, enabled, PUSH_POLICY_TEXT); }

int CTextButton::OnControlMouseMove(UINT, MPoint pt) { return PushButtonMove(*this, m_nState, pt, PUSH_POLICY_TEXT); }

int CTextButton::OnControlLButtonDown(UINT, MPoint pt) {
    return PushButtonDown(*this, m_nState, pt, PUSH_POLICY_TEXT);
}

int CTextButton::OnControlLButtonUp(UINT, MPoint pt) { return PushButtonUp(*this, m_nState, pt, PUSH_POLICY_TEXT); }

void CTextButton::SetTextButtonColor(Gdiplus::Color normal, Gdiplus::Color hover, Gdiplus::Color pressed,
                                     Gdiplus::Color disabled) {
    SetTextColor(normal);
    m_dwHoverColor = hover.GetValue();
    m_dwPressedColor = pressed.GetValue();
    m_dwDisabledColor = disabled.GetValue();
}

} // namespace Qelvo
