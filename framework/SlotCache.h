// The frame cache of a control that renders its looks as slots side by side:
// every slot starts as a copy of the window's back buffer under the control,
// the control draws each look into its slot once, and every later paint
// copies one slot to the window with a single BitBlt.
//
// Use, in DrawControl:
//     if (!GetUpdate()) {
//         HDC cache = PrepareSlots(*this, hdc, slotCount);   // marks the cache current
//         if (cache) { ...draw slot i at x = i * width... }
//     }
//     ShowSlot(*this, hdc, slot);
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "MControl.h"

namespace Qelvo {

// Makes the cache count slots wide (the control's width each, its height
// high), copies the target under the control into every slot and marks the
// cache current. The cache DC, or null when it could not be made (or the
// control has no area).
QELVO_API HDC PrepareSlots(MControl& control, HDC& target, int count);
// The same for a part of the window other than the control's rectangle
// (window coordinates): the slots are that part's size.
QELVO_API HDC PrepareSlots(MControl& control, HDC& target, const MRect& rect, int count);
// Copies slot of the cache to the target at the control's position.
QELVO_API void ShowSlot(MControl& control, HDC& target, int slot);
// Copies slot of a cache made for rect to the target at rect.
QELVO_API void ShowSlot(MControl& control, HDC& target, const MRect& rect, int slot);
// The whole draw of a cached control: nothing for an empty rectangle; while
// the cache is stale, PrepareSlots and draw (cache, w, h) for the slots; then
// slot shown to the target. 1, as DrawControl answers.
template <class Draw>
int DrawThroughSlots(MControl& control, HDC& target, int count, int shown, Draw draw) {
    const MRect rc = control.GetRect();
    if (rc.Width() <= 0 || rc.Height() <= 0) return 1;
    if (!control.GetUpdate()) {
        HDC cache = PrepareSlots(control, target, count);
        if (!cache) return 1;
        draw(cache, rc.Width(), rc.Height());
    }
    ShowSlot(control, target, shown);
    return 1;
}
// The left edge of slot i of a control of width w.
constexpr int SlotX(int i, int w) { return i * w; }

// Draws a source rectangle of image at its natural size at (x, y); nothing for a null image.
QELVO_API void DrawNaturalFrame(Gdiplus::Graphics& g, Gdiplus::Image* image, int x, int y, int sx, int sy, int sw,
                                int sh);

} // namespace Qelvo
