// The drop shadow's pure computations: setting limits, the soft shadow of a
// parent's shape, and where the shadow window goes against its parent.
// Internal to the library (exported so the tests can reach it).
#pragma once
#include "QelvoDefs.h"
#include <vector>

namespace Qelvo {
namespace ShadowMath {

// Largest |size|, |offset| and sharpness a shadow accepts.
constexpr int kShadowLimit = 35;
// Largest darkness (alpha of the solid part).
constexpr UINT kMaxDarkness = 255;
// Largest nine-grid margin of a shadow image (how far it extends beyond the
// parent on one side): every move redraws the whole bitmap, so its size is
// bounded.
constexpr LONG kMaxShadowMargin = 256;
// Largest side of a shadow's bitmap; a larger one is not drawn.
constexpr long long kMaxShadowSide = 32767;

// Defaults of a new shadow.
constexpr BYTE kDefaultDarkness = 150;
constexpr BYTE kDefaultSharpness = 5;
constexpr signed char kDefaultSize = 0;
constexpr signed char kDefaultOffset = 5;

// Status flags of a shadow.
enum : BYTE {
    STATUS_ENABLED = 1,         // the parent was examined
    STATUS_SHOWN = 2,           // the shadow window is shown
    STATUS_PARENT_VISIBLE = 4,  // the parent is visible
};

inline bool IsSizeInRange(int size) { return size >= -kShadowLimit && size <= kShadowLimit; }
inline bool IsOffsetInRange(int offset) { return offset >= -kShadowLimit && offset <= kShadowLimit; }
inline bool IsSharpnessInRange(UINT sharpness) { return sharpness <= (UINT)kShadowLimit; }
inline bool IsDarknessInRange(UINT darkness) { return darkness <= kMaxDarkness; }
inline bool IsMarginInRange(LONG margin) { return margin >= 0 && margin <= kMaxShadowMargin; }

// Status of a shadow for a parent of this style: hidden 1, visible and
// minimised or maximised 5, visible and normal 7.
QELVO_API BYTE StatusFromStyle(LONG_PTR style);

// Each of the three low bytes of colour times alpha / 255; the top byte 0.
QELVO_API DWORD PreMultiply(DWORD colour, BYTE alpha);

// One row's run of pixels: left to right - 1. Empty when left >= right.
struct Span {
    int left;
    int right;
    bool IsEmpty() const { return left >= right; }
};

// For each row of a width x height window, the span from its first to its
// last pixel inside region (window coordinates); (width, 0) for a row
// without any. A null region gives only empty rows.
QELVO_API std::vector<Span> ParentSpans(HRGN region, int width, int height);

// Settings of a computed shadow.
struct SoftShadowParams {
    int size;       // growth beyond the parent on every side
    int sharpness;  // width of the soft edge
    int darkness;   // alpha of the solid part
    int xOffset;    // shift against the parent
    int yOffset;
    DWORD colour;   // 0x00RRGGBB, the DIB's own byte order
};

// Size of the computed shadow's bitmap for a parent of width x height:
// (width + 2 size) x (height + 2 size).
QELVO_API SIZE ComputedShadowSize(int width, int height, int size);

// Draws the soft shadow of a width x height parent whose rows are spans
// (one per row) into pixels: a cleared, bottom-up 32-bit premultiplied
// bitmap of ComputedShadowSize. Solid in the grown shape's core, fading
// over about sharpness pixels, shifted by the offsets, and transparent
// under the parent itself. Nothing when the bitmap would be empty or
// spans does not hold one span per row.
QELVO_API void ComputeSoftShadow(const std::vector<Span>& spans, int width, int height,
                                 const SoftShadowParams& params, DWORD* pixels);

// The shadow window's rectangle (screen) for a parent window rectangle: the
// image shadow extends by the margins, the computed one by size on every
// side and is shifted by the offsets.
QELVO_API RECT ShadowWindowRect(const RECT& parent, bool useImage, const RECT& margins, int size, int xOffset,
                                int yOffset);

} // namespace ShadowMath
} // namespace Qelvo
