// Drawing steps the buttons share when they render their slots: strip frames
// nine-grid stretched or at natural size, and titles by GDI or GDI+ in per-slot
// colours. Each draws slots 0 .. count - 1 of a cache whose slots are w x h.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"

namespace Qelvo {

class TitleFont;
class TitleFormat;

// Strip frame i (source (fw * i, 0, fw, fh)) nine-grid over slot i with the corner size.
void DrawNineGridSlots(Gdiplus::Graphics& g, Gdiplus::Image* strip, int fw, int fh, int corner, int w, int h,
                       int count);
// Strip frame i at its natural size at (i * w, y).
void DrawNaturalSlots(Gdiplus::Graphics& g, Gdiplus::Image* strip, int fw, int fh, int w, int y, int count);
// The rectangle of slot i: the whole slot when textRect is empty, else textRect moved right by i * w.
MRect SlotTextRect(int i, int w, int h, const MRect& textRect);
// GDI titles: slot i in colours[i], with font and format, in SlotTextRect.
void DrawGdiTitles(HDC dc, LPCWSTR title, HFONT font, const COLORREF* colours, int count, int w, int h,
                   const MRect& textRect, UINT format);
// GDI+ titles: slot i in colours[i], layout SlotTextRect shifted right and down
// by shift, one pixel more in pressedSlot (-1: none).
void DrawPlusTitles(Gdiplus::Graphics& g, const TitleFont& font, const TitleFormat& format, LPCWSTR title,
                    const Gdiplus::ARGB* colours, int count, int w, int h, const MRect& textRect, int shift,
                    int pressedSlot);

} // namespace Qelvo
