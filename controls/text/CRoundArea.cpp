// CRoundArea: the area filled as a rounded rectangle.
#include "Text.h"
#include "SlotCache.h"
#include "MRender.h"

namespace Qelvo {

// Fills its whole rectangle with one rounded, smoothed shape in a single colour; SetColor stores
// the colour and calls UpdateControl, and DrawControl renders the shape into a slot cache.
CRoundArea::CRoundArea(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MControl(parent, id, rect, visible, enabled, 1), m_dwColor(ROUND_AREA_DEFAULT_COLOR) {}

CRoundArea::~CRoundArea() = default;

void CRoundArea::SetColor(Gdiplus::Color colour) {
    m_dwColor = colour.GetValue();
    UpdateControl(1, 0);
}

int CRoundArea::DrawControl(HDC& hdc, MRect) {
    return DrawThroughSlots(*this, hdc, 1, 0, [&](HDC cache, int w, int h) {
        Gdiplus::Graphics g(cache);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        // Starts at (0, 0) because the cache has its own origin, not the control's position.
        MRender::DrawRoundRectange(g, 0.0f, 0.0f, (float)w, (float)h, ROUND_AREA_RADIUS, Gdiplus::Color(m_dwColor));
    });
}

} // namespace Qelvo
