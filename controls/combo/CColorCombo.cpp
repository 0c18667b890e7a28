// The colour combo: a swatch with a frame that acts as a button.
#include "Combo.h"
#include "SlotCache.h"
#include "buttons/PushButtonStates.h"

namespace Qelvo {

namespace {
// Outline of the normal, hover and pressed frames, and of the disabled one.
constexpr Gdiplus::ARGB COLOR_COMBO_OUTLINE = 0xFE050505;
constexpr Gdiplus::ARGB COLOR_COMBO_DISABLED_OUTLINE = 0xFE808080;
// The disabled frame's diagonal.
constexpr Gdiplus::ARGB COLOR_COMBO_DISABLED_LINE = 0xFEFF0000;
} // namespace

CColorCombo::CColorCombo(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1),
      m_dwAreaColor(COLOR_COMBO_DEFAULT_COLOR),
      m_nState(PUSH_STATE_NORMAL),
      m_bOpen(false) {}

CColorCombo::~CColorCombo() = default;

// --- MControl ---

int CColorCombo::DrawControl(HDC& hdc, MRect) {
    // Every state's frame is drawn at once, side by side in one cache, so a change of state only
    // has to show another slot. Without a cache the drawing is skipped.
    if (!GetUpdate()) {
        if (HDC cache = PrepareSlots(*this, hdc, PUSH_STATE_COUNT)) {
            const int w = m_rcControl.Width(), h = m_rcControl.Height();
            Gdiplus::Graphics g(cache);
            g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
            Gdiplus::SolidBrush fill{Gdiplus::Color(m_dwAreaColor)};
            for (int i = 0; i < PUSH_STATE_COUNT; ++i) {
                const int x = SlotX(i, w);
                g.FillRectangle(&fill, x, 0, w, h);
                const bool disabled = i == PUSH_STATE_DISABLED;
                Gdiplus::Pen outline(Gdiplus::Color(disabled ? COLOR_COMBO_DISABLED_OUTLINE : COLOR_COMBO_OUTLINE), 1);
                // DrawRectangle includes its right and bottom edges, so one is taken off: for w =
                // 20 the right edge falls on x + 19, the slot's last column.
                g.DrawRectangle(&outline, x, 0, w - 1, h - 1);
                if (disabled) {
                    Gdiplus::Pen line(Gdiplus::Color(COLOR_COMBO_DISABLED_LINE), 1);
                    g.DrawLine(&line, x, h, x + w, 0);
                }
            }
        }
    }
    // A state outside the known range would address a slot that was not drawn, so it falls back to
    // the normal one.
    ShowSlot(*this, hdc, (m_nState >= 0 && m_nState < PUSH_STATE_COUNT) ? m_nState : PUSH_STATE_NORMAL);
    return 1;
}

void CColorCombo::SetControlRect(MRect rect) { m_rcControl = rect; }

// Enabling, moving, pressing and releasing all hand m_nState to the shared push-button functions
// under one policy, so a change of policy has to be made in all four.
void CColorCombo::SetControlEnabled(int enabled) { PushButtonEnable(*this, m_nState, enabled, PUSH_POLICY_COLOR_COMBO); }

int CColorCombo::OnControlMouseMove(UINT, MPoint pt) {
    return PushButtonMove(*this, m_nState, pt, PUSH_POLICY_COLOR_COMBO);
}

int CColorCombo::OnControlLButtonDown(UINT, MPoint pt) {
    return PushButtonDown(*this, m_nState, pt, PUSH_POLICY_COLOR_COMBO);
}

int CColorCombo::OnControlLButtonUp(UINT, MPoint pt) {
    return PushButtonUp(*this, m_nState, pt, PUSH_POLICY_COLOR_COMBO);
}

// --- CColorCombo ---

void CColorCombo::SetAreaColor(Gdiplus::ARGB colour) {
    // The fill is part of every cached frame, so a new colour shows only after the frames are
    // redrawn.
    m_dwAreaColor = colour;
    UpdateControl(1, 0);
}

} // namespace Qelvo
