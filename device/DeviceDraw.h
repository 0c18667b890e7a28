// Drawing shared by the device controls: the one-frame cache every one of
// them renders into over a copy of the background under it, and the
// truncating scale of their layout constants.
#pragma once
#include "MControl.h"
#include <functional>

namespace Qelvo {
namespace DeviceDraw {

// When the control's frame cache is stale, remakes it at the control's size,
// copies the window's back buffer under the control into it and calls
// render(cache, width, height); then copies the cache to the control's place.
// Nothing for an empty control.
void DrawCachedFrame(MControl& control, HDC& hdc, const std::function<void(HDC cache, int w, int h)>& render);

// value * scale, computed in single precision and cut toward zero.
inline int Scaled(float value, float scale) { return (int)(value * scale); }

} // namespace DeviceDraw
} // namespace Qelvo
