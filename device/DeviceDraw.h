// Drawing shared by the device controls: the one-frame cache every one of
// them renders into over a copy of the background under it, the truncating
// scale of their layout constants, the pictures they load themselves and
// their centred GDI+ text.
#pragma once
#include "MControlFont.h"
#include <functional>
#include <memory>

namespace Qelvo {
namespace DeviceDraw {

// When the control's frame cache is stale, remakes it at the control's size,
// copies the window's back buffer under the control into it and calls
// render(cache, width, height); then copies the cache to the control's place.
// Nothing for an empty control.
void DrawCachedFrame(MControl& control, HDC& hdc, const std::function<void(HDC cache, int w, int h)>& render);

// value * scale, computed in single precision and cut toward zero.
inline int Scaled(float value, float scale) { return (int)(value * scale); }

// Loads a picture of the skin folder into slot (the old one goes) and records
// its size; 1, or 0 for a null path or a file that does not load (then the
// slot is empty and the size 0 x 0).
int LoadSkinImage(LPCWSTR path, std::unique_ptr<Gdiplus::Image>& slot, int& width, int& height);

// Draws picture at (x, y) at its own size in pixels; nothing without one.
void DrawNatural(Gdiplus::Graphics& g, Gdiplus::Image* picture, int x, int y, int width, int height);

// The text of a control as GDI+ draws it: the control's font family (from
// the window's font cache), pixel size, style and colour, the rendering
// hint given, centred both ways in layout without wrapping (trailing
// spaces measured). Nothing without a family.
void DrawCentredText(MControlFont& control, HDC dc, const MString& text, const Gdiplus::RectF& layout,
                     const MString& family, int size, int style, int hint, Gdiplus::ARGB colour);

} // namespace DeviceDraw
} // namespace Qelvo
