// CRoundArea: the area filled as a rounded rectangle.
#include "Text.h"
#include "FrameCache.h"
#include "MRender.h"

namespace Qelvo {

CRoundArea::CRoundArea(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MControl(parent, id, rect, visible, enabled, 1), m_dwColor(ROUND_AREA_DEFAULT_COLOR) {}

CRoundArea::~CRoundArea() = default;

void CRoundArea::SetColor(Gdiplus::Color colour) {
    m_dwColor = colour.GetValue();
    UpdateControl(1, 0);
}

int CRoundArea::DrawControl(HDC& hdc, MRect) {
    const MRect rc = m_rcControl;
    const int w = rc.Width(), h = rc.Height();
    if (w <= 0 || h <= 0) return 1;
    if (!m_bUpdate) {
        HDC cache = BeginFrameCache(*this, hdc, rc);
        if (!cache) return 1;
        Gdiplus::Graphics g(cache);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        MRender::DrawRoundRectange(g, 0.0f, 0.0f, (float)w, (float)h, ROUND_AREA_RADIUS, Gdiplus::Color(m_dwColor));
    }
    ShowFrameCache(*this, hdc, rc);
    return 1;
}

} // namespace Qelvo
