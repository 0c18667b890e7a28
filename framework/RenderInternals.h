// Drawing helpers shared inside the library (not part of the public headers).
#pragma once
#include "QelvoDefs.h"
#include "MString.h"

namespace Qelvo {

// Draws the source rectangle (sx, sy, sw, sh) of image into dest, sampling only
// inside that rectangle: a stretched piece never blends in the pixels around
// it (the next frame of a strip, the neighbouring cell of a nine-grid, or the
// transparent outside of the image). Unscaled draws are plain copies; a
// destination or source without area draws nothing. With a clip only the
// part of dest inside it is drawn (and paid for), with the pixels the whole
// draw would give there.
void DrawImageInside(Gdiplus::Graphics& g, Gdiplus::Image* image, const Gdiplus::Rect& dest, int sx, int sy, int sw,
                     int sh, const MRect* clip = nullptr);

// MRender::DrawImageFrame drawn only inside clip: the pieces that miss it
// cost nothing, and the pixels inside it are those of the whole draw.
void DrawImageFrameIn(Gdiplus::Graphics& g, Gdiplus::Image* image, const MRect& dest, int sx, int sy, int sw, int sh,
                      int corner, const MRect& clip);

} // namespace Qelvo
