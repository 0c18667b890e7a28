/*
 * Converts colours between RGB and hue, saturation and lightness, with all three as fractions from
 * 0 to 1. HSLToRGB derives two bounds from saturation and lightness and lets HueToRGB place each
 * channel between them, a third of a turn apart.
 */
#include "ColourModel.h"

namespace Qelvo {

namespace {
constexpr float ONE_THIRD = 1.0f / 3.0f;
constexpr float TWO_THIRDS = 2.0f / 3.0f;
constexpr float CHANNEL_MAX = 255.0f;

// Truncates, so 0.5 gives 127. The mask wraps instead of clamping, so values should stay within 0
// to 1.
BYTE Channel(float value) { return (BYTE)((int)(value * CHANNEL_MAX) & 0xFF); }
} // namespace

float HueToRGB(float v1, float v2, float h) {
    // Corrects by one turn at most, which is enough for a hue from 0 to 1 shifted by a third.
    if (h < 0.0f) h += 1.0f;
    if (h > 1.0f) h -= 1.0f;
    if (6.0f * h < 1.0f) return v1 + (v2 - v1) * 6.0f * h;
    if (2.0f * h < 1.0f) return v2;
    if (3.0f * h < 2.0f) return v1 + (v2 - v1) * (TWO_THIRDS - h) * 6.0f;
    return v1;
}

COLORREF HSLToRGB(float h, float s, float l) {
    if (s == 0.0f) {
        const BYTE g = Channel(l);
        return RGB(g, g, g);
    }
    // For hue 0, saturation 1 and lightness 0.5, v2 is 1 and v1 is 0, which gives pure red.
    const float v2 = l < 0.5f ? l * (1.0f + s) : (l + s) - s * l;
    const float v1 = 2.0f * l - v2;
    return RGB(Channel(HueToRGB(v1, v2, h + ONE_THIRD)), Channel(HueToRGB(v1, v2, h)),
               Channel(HueToRGB(v1, v2, h - ONE_THIRD)));
}

void RGBToHSL(COLORREF colour, float& h, float& s, float& l) {
    const float r = GetRValue(colour) / CHANNEL_MAX, g = GetGValue(colour) / CHANNEL_MAX,
                b = GetBValue(colour) / CHANNEL_MAX;
    const float mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const float mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
    const float d = mx - mn;
    l = (mx + mn) * 0.5f;
    // Greys have no hue, and returning here avoids dividing by zero below.
    if (d == 0.0f) {
        h = s = 0.0f;
        return;
    }
    s = l < 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
    const float dr = ((mx - r) / 6.0f + d / 2.0f) / d;
    const float dg = ((mx - g) / 6.0f + d / 2.0f) / d;
    const float db = ((mx - b) / 6.0f + d / 2.0f) / d;
    // The largest channel picks the base: pure green has dr and db equal, so h is one third.
    if (r == mx) h = db - dg;
    else if (g == mx) h = ONE_THIRD + dr - db;
    else h = TWO_THIRDS + dg - dr;
    if (h < 0.0f) h += 1.0f;
    if (h > 1.0f) h -= 1.0f;
}

} // namespace Qelvo
