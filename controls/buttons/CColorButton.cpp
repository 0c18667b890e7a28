/*
 * Draws a colour swatch that works as one choice in a named group. The cache holds the plain
 * colour once per state, with an outline on the states after normal, and a checked swatch shows
 * the pressed slot whatever its state. A press checks the swatch, runs the group rule and then
 * notifies; SetCheck also runs the group rule, while SetControlCheck stores the check alone.
 */
#include "Buttons.h"
#include "GroupCheck.h"
#include "MRender.h"
#include "PushButtonStates.h"
#include "SlotCache.h"

namespace Qelvo {

namespace {
// Outline of the hover, pressed and disabled looks.
constexpr Gdiplus::REAL SWATCH_OUTLINE_WIDTH = 2;
// Entry 0 is not read, as the outline loop starts at the hover state.
constexpr Gdiplus::ARGB SWATCH_OUTLINE_ARGB[PUSH_STATE_COUNT] = {0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF808080};
} // namespace

CColorButton::CColorButton(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1),
      m_nState(PUSH_STATE_NORMAL),
      m_crColor(SWATCH_DEFAULT_COLOR),
      m_nCheck(0),
      m_bBorder(true) {}

CColorButton::~CColorButton() = default;

LPCWSTR CColorButton::GetClassNameW() const { return L"ColorButton"; }

int CColorButton::DrawControl(HDC& hdc, MRect) {
    if (!GetUpdate()) {
        if (HDC cache = PrepareSlots(*this, hdc, PUSH_STATE_COUNT)) {
            const int w = m_rcControl.Width(), h = m_rcControl.Height();
            for (int i = 0; i < PUSH_STATE_COUNT; ++i) MRender::FillSolidRect(cache, SlotX(i, w), 0, w, h, m_crColor);
            Gdiplus::Graphics g(cache);
            for (int i = PUSH_STATE_HOVER; i < PUSH_STATE_COUNT; ++i) {
                Gdiplus::Pen pen(Gdiplus::Color(SWATCH_OUTLINE_ARGB[i]), SWATCH_OUTLINE_WIDTH);
                // The pen is centred on its line, so the inset of 1 keeps its 2 pixels inside the
                // slot: with w = 40 the edges run at 1 and 39 and cover 0 to 2 and 38 to 40.
                g.DrawRectangle(&pen, SlotX(i, w) + 1, 1, w - 2, h - 2);
            }
        }
    }
    ShowSlot(*this, hdc, m_nCheck ? PUSH_STATE_PRESSED : m_nState);
    return 1;
}

void CColorButton::SetControlEnabled(int enabled) { PushButtonEnable(*this, m_nState, enabled, PUSH_POLICY_BUTTON); }

int CColorButton::OnControlMouseMove(UINT, MPoint pt) {
    // The hover look changes without a repaint request (it shows at the next repaint).
    if (!m_bEnabled || m_nState == PUSH_STATE_PRESSED) return 0;
    const int next = m_rcControl.PtInRect(pt) ? PUSH_STATE_HOVER : PUSH_STATE_NORMAL;
    if (next == m_nState) return 0;
    m_nState = next;
    return 1;
}

int CColorButton::OnControlLButtonDown(UINT, MPoint pt) {
    if (!m_bEnabled || !m_rcControl.PtInRect(pt)) return 0;
    const int was = m_nState;
    m_nState = PUSH_STATE_PRESSED;
    m_nCheck = 1;
    ResetGroupCheck();
    // The notification goes out even when the swatch was already pressed; only the repaint is
    // skipped then.
    SendMessageW(NOTIFY_PRESS, 0, 0);
    if (was == PUSH_STATE_PRESSED) return 0;
    UpdateControl(0, 0);
    return 1;
}

int CColorButton::OnControlLButtonUp(UINT, MPoint pt) { return PushButtonUp(*this, m_nState, pt, PUSH_POLICY_BUTTON); }

void CColorButton::ClearGroupCheck() { m_nCheck = m_nState = 0; }

int CColorButton::SetCheck(int check) {
    if (!m_bEnabled) return m_nCheck;
    const int was = m_nCheck;
    m_nCheck = check;
    // The state follows the check even when the check is unchanged, but the group rule and the
    // repaint need a real change.
    m_nState = check ? PUSH_STATE_PRESSED : PUSH_STATE_NORMAL;
    if (check != was) {
        ResetGroupCheck();
        UpdateControl(0, 0);
    }
    return m_nCheck;
}

// Works on a disabled swatch too, unlike SetCheck.
void CColorButton::SetControlCheck(int check) {
    m_nCheck = check;
    m_nState = check ? PUSH_STATE_PRESSED : PUSH_STATE_NORMAL;
    UpdateControl(0, 0);
}

int CColorButton::ResetGroupCheck() { return RunGroupCheck(this, m_strGroupName, GROUP_RULE_SWATCH); }

void CColorButton::SetColor(COLORREF colour) {
    if (colour == m_crColor) return;
    m_crColor = colour;
    // Passes 1 where state changes pass 0, because the colour is part of the cached pixels and not
    // just a choice of slot.
    UpdateControl(1, 0);
}

} // namespace Qelvo
