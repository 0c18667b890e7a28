// Internal helpers of the progress bar (the class itself is public, in Pictures.h).
#pragma once
#include "Pictures.h"

namespace Qelvo {

// Fill width of a bar w pixels wide at progress of maximum; 0 for no fill.
// The product is taken in 64 bits, so large values cannot overflow.
QELVO_API int ProgressFillWidth(int w, int progress, int maximum);

} // namespace Qelvo
