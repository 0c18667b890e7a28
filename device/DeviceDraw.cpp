/*
 * Gives controls a cached frame and the picture and text helpers used to fill it. DrawCachedFrame
 * calls the control's render callback only when the cache is stale, and the callback can then use
 * DrawNatural and DrawCentredText on the cache DC. LoadSkinImage supplies the pictures and sizes
 * that DrawNatural takes.
 */
#include "DeviceDraw.h"
#include "Folders.h"
#include "MRender.h"

namespace Qelvo {
namespace DeviceDraw {

void DrawCachedFrame(MControl& control, HDC& hdc, const std::function<void(HDC cache, int w, int h)>& render) {
    const MRect rc = control.GetRect();
    const int w = rc.Width(), h = rc.Height();
    if (w <= 0 || h <= 0 || !hdc) return;
    if (!control.GetUpdate()) {
        control.UpdateMemDC(hdc, w, h);
        HDC cache = control.GetMemDC();
        if (!cache) return;
        ::BitBlt(cache, 0, 0, w, h, hdc, rc.left, rc.top, SRCCOPY);
        render(cache, w, h);
        ::GdiFlush();
    }
    // Fresh and reused frames both reach the window through this copy, so render must draw
    // relative to the control's corner, not the window's.
    if (HDC cache = control.GetMemDC()) ::BitBlt(hdc, rc.left, rc.top, w, h, cache, 0, 0, SRCCOPY);
}

int LoadSkinImage(LPCWSTR path, std::unique_ptr<Gdiplus::Image>& slot, int& width, int& height) {
    // The new picture is loaded before reset deletes the old one; the slot then owns it.
    slot.reset(path ? MRender::LoadImageFromFile(GetSkinFolder() + path) : nullptr);
    width = slot ? (int)slot->GetWidth() : 0;
    height = slot ? (int)slot->GetHeight() : 0;
    return slot ? 1 : 0;
}

void DrawNatural(Gdiplus::Graphics& g, Gdiplus::Image* picture, int x, int y, int width, int height) {
    if (!picture || width <= 0 || height <= 0) return;
    // Giving source and target the same pixel size keeps GDI+ from scaling the picture by its
    // stored resolution.
    g.DrawImage(picture, Gdiplus::Rect(x, y, width, height), 0, 0, width, height, Gdiplus::UnitPixel);
}

void DrawCentredText(MControlFont& control, HDC dc, const MString& text, const Gdiplus::RectF& layout,
                     const MString& family, int size, int style, int hint, Gdiplus::ARGB colour) {
    Gdiplus::FontFamily* found = control.GetFontFamily(family);
    if (!found) return;
    Gdiplus::Font font(found, (Gdiplus::REAL)size, style, Gdiplus::UnitPixel);
    if (font.GetLastStatus() != Gdiplus::Ok) return;
    Gdiplus::Graphics g(dc);
    g.SetTextRenderingHint((Gdiplus::TextRenderingHint)hint);
    Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
    g.DrawString(text.GetString(), text.GetLength(), &font, layout, &format, &brush);
}

} // namespace DeviceDraw
} // namespace Qelvo
