// The library's built-in TrueType font (resource 106, "TTF"), loaded once
// per process and shared by every window (internal to the library).
#pragma once
#include "QelvoDefs.h"

namespace Qelvo {
namespace BuiltinFont {

// Adds the font to GDI for the process on the first call; later calls do
// nothing. It stays added until the library unloads: removing it when the
// last window goes and adding it for the next would cost memory the
// platform may never give back.
void AddToGdi();

// The font's first family in a GDI+ private collection that the process
// shares, made on first use (GDI+ must be running); null when the font
// cannot be loaded. Copies of it stay valid until ReleaseGdiplus.
const Gdiplus::FontFamily* Family();

// Deletes the shared collection; Manager::UnInitGdiplus calls it before
// GDI+ shuts down. The next Family call loads it again.
void ReleaseGdiplus();

} // namespace BuiltinFont

// Test hook: how many times this process has loaded the built-in font (into
// GDI and into a GDI+ collection, one count each).
QELVO_API LONG BuiltinFontLoads();

} // namespace Qelvo
