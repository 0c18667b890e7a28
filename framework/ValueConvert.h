// Small value conversions shared by controls and device controls: ARGB
// colours to and from COLORREF, and the decimal reader used wherever a title
// or an edit box's text becomes a number.
#pragma once
#include "QelvoDefs.h"

namespace Qelvo {

// Alpha given to a COLORREF turned into ARGB unless the caller names one.
constexpr BYTE ARGB_OPAQUE_ALPHA = 0xFF;

// The red, green and blue bytes of an ARGB value as a COLORREF (alpha dropped).
constexpr COLORREF ArgbToColorref(Gdiplus::ARGB argb) {
    return (COLORREF)(((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16));
}

// A COLORREF as ARGB with the given alpha.
constexpr Gdiplus::ARGB ColorrefToArgb(COLORREF colour, BYTE alpha = ARGB_OPAQUE_ALPHA) {
    return ((Gdiplus::ARGB)alpha << 24) | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// Reads a decimal integer: leading white space, an optional sign, then
// digits up to the first other character. No digits (or null text): 0.
// Values beyond the int range stop at INT_MAX or INT_MIN.
QELVO_API int ReadDecimal(LPCWSTR text);

} // namespace Qelvo
