/*
 * Lays out a control's memory DC as a row of equally sized slots filled with the target's pixels,
 * and later copies one chosen slot back.
 */
#include "FrameCache.h"

namespace Qelvo {

HDC BeginFrameCache(MControl& control, HDC& target, const MRect& rect, int frames) {
    const int w = rect.Width(), h = rect.Height();
    if (frames < 1) frames = 1;
    control.UpdateMemDC(target, frames * w, h);
    HDC cache = control.GetMemDC();
    if (!cache) return nullptr;
    // Slot i starts at x = i * w: at a width of 40, slot 2 covers 80 to 119.
    for (int i = 0; i < frames; ++i) ::BitBlt(cache, i * w, 0, w, h, target, rect.left, rect.top, SRCCOPY);
    return cache;
}

void ShowFrameCache(MControl& control, HDC& target, const MRect& rect, int frame) {
    HDC cache = control.GetMemDC();
    if (!cache) return;
    const int w = rect.Width(), h = rect.Height();
    ::BitBlt(target, rect.left, rect.top, w, h, cache, frame * w, 0, SRCCOPY);
}

} // namespace Qelvo
