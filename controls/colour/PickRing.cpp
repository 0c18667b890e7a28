/*
 * Draws the shade after the ring, so that it lies on top where the two circles cross; both are
 * smoothed one-pixel outlines.
 */
#include "PickRing.h"
#include "Colour.h"

namespace Qelvo {

void DrawPickRing(Gdiplus::Graphics& g, int x, int y) {
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    Gdiplus::Pen ring{Gdiplus::Color(PALETTE_RING_COLOR), 1.0f};
    g.DrawEllipse(&ring, x, y, PALETTE_RING_SIZE, PALETTE_RING_SIZE);
    Gdiplus::Pen shade{Gdiplus::Color(PALETTE_RING_SHADE), 1.0f};
    g.DrawEllipse(&shade, x + 1, y + 1, PALETTE_RING_SIZE, PALETTE_RING_SIZE);
}

} // namespace Qelvo
