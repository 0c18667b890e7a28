// The HSL colour model shared by the colour controls. Hue, saturation and
// lightness are single-precision values in 0..1; colours are COLORREFs.
// Results are exact to the bit in single precision, so the same colour comes
// out on every machine.
#pragma once
#include "QelvoDefs.h"

namespace Qelvo {

// One channel in 0..1 from the two intermediate values and a hue offset.
QELVO_API float HueToRGB(float v1, float v2, float h);
// The COLORREF of hue, saturation and lightness (each channel cut toward zero).
QELVO_API COLORREF HSLToRGB(float h, float s, float l);
// Hue, saturation and lightness of a COLORREF's low 24 bits.
QELVO_API void RGBToHSL(COLORREF colour, float& h, float& s, float& l);

} // namespace Qelvo
