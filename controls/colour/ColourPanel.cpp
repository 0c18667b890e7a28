#include "Colour.h"

namespace Qelvo {

ColourPanel::ColourPanel(MObject* parent, UINT id, MRect rect, int visible) : MPanel(parent, id, rect, visible, 1) {}

// Shows only what lies under the panel: its children draw themselves.
int ColourPanel::DrawControl(HDC& hdc, MRect) {
    return DrawThroughCache(hdc, [](HDC, int, int) {});
}

int ColourPanel::OnControlMouseMove(UINT, MPoint) { return m_bEnabled; }
int ColourPanel::OnControlLButtonDown(UINT, MPoint) { return m_bEnabled; }
int ColourPanel::OnControlLButtonUp(UINT, MPoint) { return m_bEnabled; }
int ColourPanel::OnControlScroll(int, UINT, MPoint) { return 1; }

} // namespace Qelvo
