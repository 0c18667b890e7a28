// Rendering into a control's frame cache: the cache holds its state slots
// side by side, each w x h over a copy of what lies under the control, and
// the slot of the current state is copied to the target at every paint.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "MControl.h"

namespace Qelvo {

// Marks the cache current, makes it frames * w x h for the rectangle's size
// and copies the target under the rectangle into every slot; the cache's DC,
// or null when none could be made.
HDC BeginFrameCache(MControl& control, HDC& target, const MRect& rect, int frames = 1);
// Copies slot frame of the cache to the target at the rectangle.
void ShowFrameCache(MControl& control, HDC& target, const MRect& rect, int frame = 0);

} // namespace Qelvo
