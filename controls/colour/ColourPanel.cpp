#include "Colour.h"

namespace Qelvo {

ColourPanel::ColourPanel(MObject* parent, UINT id, MRect rect, int visible) : MPanel(parent, id, rect, visible, 1) {}

int ColourPanel::DrawControl(HDC& hdc, MRect) {
    const int w = m_rcControl.Width(), h = m_rcControl.Height();
    if (w <= 0 || h <= 0 || !hdc) return 0;
    if (!(GetUpdate() && GetMemDC() && m_memSurface.Width() == w && m_memSurface.Height() == h)) {
        UpdateMemDC(hdc, w, h);
        if (!GetMemDC()) return 0;
        ::BitBlt(GetMemDC(), 0, 0, w, h, hdc, m_rcControl.left, m_rcControl.top, SRCCOPY);
    }
    ::BitBlt(hdc, m_rcControl.left, m_rcControl.top, w, h, GetMemDC(), 0, 0, SRCCOPY);
    return 1;
}

int ColourPanel::OnControlMouseMove(UINT, MPoint) { return m_bEnabled; }
int ColourPanel::OnControlLButtonDown(UINT, MPoint) { return m_bEnabled; }
int ColourPanel::OnControlLButtonUp(UINT, MPoint) { return m_bEnabled; }
int ColourPanel::OnControlScroll(int, UINT, MPoint) { return 1; }

} // namespace Qelvo
