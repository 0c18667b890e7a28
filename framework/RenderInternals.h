// Drawing helpers shared inside the library (not part of the public headers).
#pragma once
#include "QelvoDefs.h"

namespace Qelvo {

// Draws the source rectangle (sx, sy, sw, sh) of image into dest, sampling only
// inside that rectangle: a stretched piece never blends in the pixels around
// it (the next frame of a strip, the neighbouring cell of a nine-grid, or the
// transparent outside of the image). Unscaled draws are plain copies; a
// destination or source without area draws nothing.
void DrawImageInside(Gdiplus::Graphics& g, Gdiplus::Image* image, const Gdiplus::Rect& dest, int sx, int sy, int sw,
                     int sh);

} // namespace Qelvo
