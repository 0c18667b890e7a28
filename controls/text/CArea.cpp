// CArea: the plain, framed or washed area.
#include "Text.h"
#include "SlotCache.h"
#include "MRender.h"
#include "ValueConvert.h"

namespace Qelvo {

namespace {
// Alpha of an area's fill and wash colour.
constexpr BYTE AREA_FILL_ALPHA = 0xFE;
} // namespace

// Paints a rectangle in one colour, either directly with an optional one-pixel frame or as a wash
// whose transparency runs between two values. The setters store the look and then call
// UpdateControl, and DrawControl turns the stored values into pixels in a slot cache through
// DrawThroughSlots.
CArea::CArea(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MControl(parent, id, rect, visible, enabled, 1),
      m_nDirection(AREA_WASH_TOP_TO_BOTTOM),
      m_nStartTransparency(AREA_DEFAULT_TRANSPARENCY),
      m_nEndTransparency(AREA_DEFAULT_TRANSPARENCY),
      m_crFill(AREA_DEFAULT_COLOR),
      m_bFrame(0),
      m_dwFrameColor(AREA_DEFAULT_FRAME_COLOR) {}

CArea::~CArea() = default;

void CArea::SetTransparent(int start, int end, DWORD colour) {
    m_nStartTransparency = start;
    m_nEndTransparency = end;
    m_crFill = colour;
    UpdateControl(1, 0);
}

void CArea::SetFrame(int on, Gdiplus::Color colour, int) {
    m_bFrame = on;
    m_dwFrameColor = colour.GetValue();
    UpdateControl(1, 0);
}

int CArea::DrawControl(HDC& hdc, MRect) {
    return DrawThroughSlots(*this, hdc, 1, 0, [&](HDC cache, int w, int h) {
        Gdiplus::SolidBrush fill{Gdiplus::Color(ColorrefToArgb(m_crFill & 0xFFFFFF, AREA_FILL_ALPHA))};
        // One non-zero transparency is enough to choose the wash, and m_bFrame is not read on that
        // path.
        if (m_nStartTransparency != 0 || m_nEndTransparency != 0) {
            MemorySurface wash;
            if (wash.CreateCompatible(hdc, w, h)) {
                {
                    // The block destroys the Graphics before the transition reads the surface's
                    // DC, so no GDI+ drawing is still pending there.
                    Gdiplus::Graphics g(wash.DC());
                    g.FillRectangle(&fill, 0, 0, w, h);
                }
                HDC washDC = wash.DC();
                const MRect all(0, 0, w, h);
                if (m_nDirection == AREA_WASH_TOP_TO_BOTTOM)
                    MRender::DrawVerticalTransition(cache, washDC, all, all, m_nStartTransparency, m_nEndTransparency);
                else
                    MRender::DrawHorizontalTransition(cache, washDC, all, all, m_nStartTransparency,
                                                      m_nEndTransparency);
            }
        } else {
            Gdiplus::Graphics g(cache);
            if (m_bFrame) {
                Gdiplus::SolidBrush frame{Gdiplus::Color(m_dwFrameColor)};
                g.FillRectangle(&frame, 0, 0, w, h);
                // Painted over the full-size frame colour, leaving one pixel of it on each side: a
                // 100 by 40 area gets a 98 by 38 fill at (1, 1).
                g.FillRectangle(&fill, 1, 1, w - 2, h - 2);
            } else {
                g.FillRectangle(&fill, 0, 0, w, h);
            }
        }
    });
}

} // namespace Qelvo
