/*
 * Fills a slot cache in one pass per layer: slot i takes frame i of a strip, or the title in
 * colour i, so the looks of a button lie side by side. The two title functions get their place
 * from SlotTextRect, which keeps GDI and GDI+ text in the same rectangle. The colour arrays are
 * read up to count - 1, so they need at least count entries.
 */
#include "ButtonFaces.h"
#include "MRender.h"
#include "SlotCache.h"
#include "TitleText.h"

namespace Qelvo {

void DrawNineGridSlots(Gdiplus::Graphics& g, Gdiplus::Image* strip, int fw, int fh, int corner, int w, int h,
                       int count) {
    // A button without a strip draws no face here and goes on to its title.
    if (!strip || fw <= 0 || fh <= 0) return;
    for (int i = 0; i < count; ++i)
        MRender::DrawImageFrame(g, strip, MRect(SlotX(i, w), 0, SlotX(i, w) + w, h), fw * i, 0, fw, fh, corner);
}

void DrawNaturalSlots(Gdiplus::Graphics& g, Gdiplus::Image* strip, int fw, int fh, int w, int y, int count) {
    for (int i = 0; i < count; ++i) DrawNaturalFrame(g, strip, SlotX(i, w), y, fw * i, 0, fw, fh);
}

MRect SlotTextRect(int i, int w, int h, const MRect& textRect) {
    // With w = 100, slot 2 turns the text rectangle (10, 0, 90, 20) into (210, 0, 290, 20).
    MRect r = textRect.IsRectEmpty() ? MRect(0, 0, w, h) : textRect;
    r.OffsetRect(SlotX(i, w), 0);
    return r;
}

void DrawGdiTitles(HDC dc, LPCWSTR title, HFONT font, const COLORREF* colours, int count, int w, int h,
                   const MRect& textRect, UINT format) {
    for (int i = 0; i < count; ++i) {
        MRect r = SlotTextRect(i, w, h, textRect);
        MRender::DrawTextW(dc, r, title, colours[i], font, format);
    }
}

void DrawPlusTitles(Gdiplus::Graphics& g, const TitleFont& font, const TitleFormat& format, LPCWSTR title,
                    const Gdiplus::ARGB* colours, int count, int w, int h, const MRect& textRect, int shift,
                    int pressedSlot) {
    for (int i = 0; i < count; ++i) {
        const MRect r = SlotTextRect(i, w, h, textRect);
        // The offset moves the layout rectangle and leaves its size alone, so the pressed title
        // wraps and trims like the others.
        const int p = shift + (i == pressedSlot ? 1 : 0);
        font.Draw(g, title, Gdiplus::RectF((Gdiplus::REAL)(r.left + p), (Gdiplus::REAL)(r.top + p),
                                           (Gdiplus::REAL)r.Width(), (Gdiplus::REAL)r.Height()),
                  format, colours[i]);
    }
}

} // namespace Qelvo
