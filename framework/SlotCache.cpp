/*
 * Fills a control's cache with copies of the background, one per look, and later copies a single
 * slot back to the window.
 */
#include "SlotCache.h"
#include "MControl.h"

namespace Qelvo {

HDC PrepareSlots(MControl& control, HDC& target, int count) {
    return PrepareSlots(control, target, control.GetRect(), count);
}

HDC PrepareSlots(MControl& control, HDC& target, const MRect& rc, int count) {
    const int w = rc.Width(), h = rc.Height();
    if (w <= 0 || h <= 0 || count < 1) return nullptr;
    control.UpdateMemDC(target, w * count, h);
    HDC cache = control.GetMemDC();
    if (!cache) return nullptr;
    // With w = 50 and count = 4 the copies land at x = 0, 50, 100 and 150.
    for (int i = 0; i < count; ++i) ::BitBlt(cache, SlotX(i, w), 0, w, h, target, rc.left, rc.top, SRCCOPY);
    return cache;
}

void ShowSlot(MControl& control, HDC& target, int slot) { ShowSlot(control, target, control.GetRect(), slot); }

// rc needs the size the slots were made with, since its width alone locates the slot.
void ShowSlot(MControl& control, HDC& target, const MRect& rc, int slot) {
    HDC cache = control.GetMemDC();
    if (!cache) return;
    ::BitBlt(target, rc.left, rc.top, rc.Width(), rc.Height(), cache, SlotX(slot, rc.Width()), 0, SRCCOPY);
}

void DrawNaturalFrame(Gdiplus::Graphics& g, Gdiplus::Image* image, int x, int y, int sx, int sy, int sw, int sh) {
    if (!image || sw <= 0 || sh <= 0) return;
    // Destination and source sizes match, so the image's resolution cannot scale the frame.
    g.DrawImage(image, Gdiplus::Rect(x, y, sw, sh), sx, sy, sw, sh, Gdiplus::UnitPixel);
}

} // namespace Qelvo
