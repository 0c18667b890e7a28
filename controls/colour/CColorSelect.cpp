/*
 * Shows a vertical column of preset colour swatches and tells the parent which one was pressed.
 * InitControl creates them, SwatchRect gives the position used both there and in SetControlRect,
 * and OnMessage turns a press into a colour notice. The panel stores no chosen colour: the choice
 * lives in the swatches' check marks, which SetColorIndex sets or clears.
 */
#include "Colour.h"
#include "PaintManager.h"

namespace Qelvo {

namespace {
// Red is the lowest byte of a COLORREF, so the first entry is red and the third is blue.
const COLORREF PRESETS[COLOR_SELECT_COUNT] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
// This is the position of 0xFFFFFF in PRESETS and has to move with it, since that swatch gets the
// visible border.
constexpr int WHITE_INDEX = 6;
} // namespace

CColorSelect::CColorSelect(MObject* parent, UINT id, MRect rect, int visible)
    : ColourPanel(parent, id, rect, visible), m_pSwatches{} {}

CColorSelect::~CColorSelect() {}

MRect CColorSelect::SwatchRect(int k) const {
    const int top = m_rcControl.top + COLOR_SWATCH_TOP + COLOR_SWATCH_STEP * k;
    return MRect(m_rcControl.left, top, m_rcControl.left + COLOR_SWATCH_SIZE, top + COLOR_SWATCH_SIZE);
}

void CColorSelect::InitControl(PaintManager* manager) {
    MPanel::InitControl(manager);
    for (int k = 0; k < COLOR_SELECT_COUNT; ++k) {
        // The test is made per swatch, so one that failed to be created earlier is tried again on
        // the next binding.
        if (m_pSwatches[k]) continue;  // a second binding keeps the swatches
        auto* swatch = static_cast<CColorButton*>(
            CreateControl(L"CColorButton", COLOR_SELECT_FIRST_ID + k, SwatchRect(k), L"", 1, 1));
        if (!swatch) continue;
        swatch->SetColor(PRESETS[k]);
        swatch->SetGroupName(COLOR_PRESET_GROUP);
        if (k == WHITE_INDEX) swatch->SetVisibleBorder(true);
        m_pSwatches[k] = swatch;
    }
}

// Gives null both for an index out of range and for a swatch that was not created, so callers need
// just one test.
CColorButton* CColorSelect::GetSwatch(int index) {
    return index >= 0 && index < COLOR_SELECT_COUNT ? m_pSwatches[index] : nullptr;
}

LRESULT CColorSelect::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    if (code == NOTIFY_PRESS && id >= COLOR_SELECT_FIRST_ID && id < COLOR_SELECT_FIRST_ID + 8) {
        for (int k = 0; k < COLOR_SELECT_COUNT; ++k) {
            CColorButton* swatch = m_pSwatches[k];
            // The check mark decides which swatch counts, and the search stops at the first one
            // found. Its index travels in wParam and its colour in lParam; a zero colour sends no
            // notice.
            if (!swatch || !swatch->GetCheck()) continue;
            if (swatch->GetColor() != 0)
                if (m_pParent) m_pParent->OnBaseMessage(m_uID, NOTIFY_COLORCHANGE, (UINT)k, (LONG)swatch->GetColor());
            break;
        }
    }
    return MPanel::OnMessage(id, code, wParam, lParam);
}

void CColorSelect::SetControlRect(MRect rect) {
    m_rcControl = rect;
    for (int k = 0; k < COLOR_SELECT_COUNT; ++k) {
        if (!m_pSwatches[k]) continue;
        const MRect old = m_pSwatches[k]->GetRect(), placed = SwatchRect(k);
        m_pSwatches[k]->SetControlRect(placed);
        // The union of both positions is repainted so that the swatch does not stay visible at its
        // old place.
        MRect both;
        ::UnionRect(&both, &old, &placed);
        m_pSwatches[k]->UpdateControl(both, 0, 1);
    }
    UpdateControl(1, 0);
}

void CColorSelect::SetControlEnabled(int enabled) {
    m_bEnabled = enabled;
    for (CColorButton* swatch : m_pSwatches) {
        if (!swatch || swatch->IsEnabled() == enabled) continue;
        swatch->SetControlEnabled(enabled);
        swatch->UpdateControl(1, 0);
    }
}

void CColorSelect::SetColorIndex(int index) {
    // -1 clears every swatch. Other indexes out of range do nothing, because GetSwatch returns
    // null for them.
    if (index == -1) {
        for (CColorButton* swatch : m_pSwatches)
            if (swatch) swatch->SetCheck(0);
        return;
    }
    if (CColorButton* swatch = GetSwatch(index)) swatch->SetCheck(1);
}

COLORREF CColorSelect::GetSelectColor() { return 0; }

void CColorSelect::SetSelectColor(COLORREF) {}

// Only passes a notice to the parent, with index 0; no swatch is changed.
void CColorSelect::SetSelItemColor(COLORREF colour) {
    if (m_pParent) m_pParent->OnBaseMessage(m_uID, NOTIFY_COLORCHANGE, 0, (LONG)colour);
}

} // namespace Qelvo
