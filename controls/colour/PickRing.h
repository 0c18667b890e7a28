// The ring the colour fields draw round the picked point.
#pragma once
#include "QelvoDefs.h"

namespace Qelvo {

// A ring of PALETTE_RING_SIZE with its shade one pixel below right, its box at (x, y).
void DrawPickRing(Gdiplus::Graphics& g, int x, int y);

} // namespace Qelvo
