/*
 * Routes enable changes and mouse events of push buttons to the shared PushButton functions,
 * handing over the button, its m_nState and a policy looked up from the variant chosen at
 * construction. The base holds no input logic of its own, so a change in press or hover behaviour
 * belongs in those functions or in the policies. StateColourButton adds a text colour for each
 * state, which StateColours gathers into one array for drawing.
 */
#include "Buttons.h"
#include "PushButtonStates.h"

namespace Qelvo {

namespace {
// A value without a case of its own gets the no-cursor policy, so a new variant needs a case here
// to behave differently.
const PushButtonPolicy& PolicyOf(PushVariantPolicy policy) {
    switch (policy) {
    case PUSH_VARIANT_TEXT: return PUSH_POLICY_TEXT;
    case PUSH_VARIANT_MOVE_CURSOR: return PUSH_POLICY_MOVE_CURSOR;
    default: return PUSH_POLICY_NO_CURSOR;
    }
}
} // namespace

PushVariantBase::PushVariantBase(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled,
                                 PushVariantPolicy policy)
    : MControlFont(parent, id, rect, title, visible, enabled, 1), m_nState(PUSH_STATE_NORMAL), m_policy(policy) {}

PushVariantBase::~PushVariantBase() = default;

void PushVariantBase::SetControlEnabled(int enabled) { PushButtonEnable(*this, m_nState, enabled, PolicyOf(m_policy)); }

int PushVariantBase::OnControlMouseMove(UINT, MPoint pt) {
    return PushButtonMove(*this, m_nState, pt, PolicyOf(m_policy));
}

int PushVariantBase::OnControlLButtonDown(UINT, MPoint pt) {
    return PushButtonDown(*this, m_nState, pt, PolicyOf(m_policy));
}

int PushVariantBase::OnControlLButtonUp(UINT, MPoint pt) {
    return PushButtonUp(*this, m_nState, pt, PolicyOf(m_policy));
}

// ===== StateColourButton =====

StateColourButton::StateColourButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled,
                                     PushVariantPolicy policy, Gdiplus::ARGB normal, Gdiplus::ARGB hover,
                                     Gdiplus::ARGB pressed, Gdiplus::ARGB disabled)
    : PushVariantBase(parent, id, rect, title, visible, enabled, policy),
      m_dwHoverColor(hover),
      m_dwPressedColor(pressed),
      m_dwDisabledColor(disabled) {
    // The normal colour has no field in this class: it goes through SetTextColor, and StateColours
    // takes it from m_dwTextColor.
    SetTextColor(Gdiplus::Color(normal));
}

StateColourButton::~StateColourButton() = default;

void StateColourButton::SetTextButtonColor(Gdiplus::Color normal, Gdiplus::Color hover, Gdiplus::Color pressed,
                                           Gdiplus::Color disabled) {
    SetTextColor(normal);
    m_dwHoverColor = hover.GetValue();
    m_dwPressedColor = pressed.GetValue();
    m_dwDisabledColor = disabled.GetValue();
}

// The reference to an array of four makes the compiler reject a shorter buffer. Entries are placed
// by state constant, so a caller can index the result with m_nState.
void StateColourButton::StateColours(Gdiplus::ARGB (&colours)[4]) const {
    colours[PUSH_STATE_NORMAL] = m_dwTextColor;
    colours[PUSH_STATE_HOVER] = m_dwHoverColor;
    colours[PUSH_STATE_PRESSED] = m_dwPressedColor;
    colours[PUSH_STATE_DISABLED] = m_dwDisabledColor;
}

} // namespace Qelvo
