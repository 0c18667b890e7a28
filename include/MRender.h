// Stateless drawing functions: images, image strips, nine-grid skins, fades,
// gradients, rounded rectangles, text and BMP files.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"

namespace Qelvo {

class QELVO_API MRender {
public:
    // Loads an image file with GDI+; null on failure.
    static Gdiplus::Image* LoadImageFromFile(MString path);
    // Loads an image resource (id, type) of a module; null when missing. Deleting the image frees its copy.
    static Gdiplus::Image* LoadImageFromIDResource(UINT id, MString type, HINSTANCE instance);
    // The icon associated with a file; null for a path of MAX_PATH characters or more.
    static HICON LoadIconFromFile(MString path);

    // Fills a rectangle with a GDI colour (sets the DC's background colour).
    static void FillSolidRect(HDC& hdc, const RECT* rect, COLORREF colour);
    // Fills (x, y, x + cx, y + cy) with a GDI colour.
    static void FillSolidRect(HDC& hdc, int x, int y, int cx, int cy, COLORREF colour);
    // Fills with a GDI+ brush; nothing for alpha 0.
    static void DrawColor(HDC hdc, const RECT& rect, DWORD argb);
    // Does nothing.
    static void DrawRectangle(HDC& hdc, MRect rect, int a, int b, int c);
    // Turns pure black (any alpha) into 0x..000001.
    static void CheckAlphaColor(DWORD& colour);
    // GDI text in a colour and font (background mode left transparent); 0 for null text.
    static int DrawTextW(HDC hdc, MRect& rect, LPCWSTR text, COLORREF colour, HFONT font, UINT format);
    // The GDI call of the same name.
    static HDC CreateCompatibleDC(HDC hdc);
    // The GDI call of the same name.
    static HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
    // BitBlt with SRCCOPY.
    static BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy);
    // BitBlt with a raster operation.
    static BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, DWORD rop);
    // A 32-bit bottom-up DIB section; bits receives the pixels; null on failure.
    static HBITMAP CreateARGB32Bitmap(HDC hdc, int w, int h, BYTE** bits);

    // Nine-grid draw of a source rectangle with one corner size (0: the whole source stretched).
    // Corners are exact copies; each stretched piece samples only its own source pixels.
    static void DrawImageFrame(Gdiplus::Graphics& g, Gdiplus::Image* image, MRect dest,
                               int sx, int sy, int sw, int sh, int corner);
    // Nine-grid draw with four margins, sampled like DrawImageFrame.
    static void DrawImageFrameMID(Gdiplus::Graphics& g, Gdiplus::Image* image, MRect dest,
                                  int sx, int sy, int sw, int sh, int left, int top, int right, int bottom);

    // Row-by-row fade from src onto dst; returns the last alpha.
    static int DrawVerticalTransition(HDC& dst, HDC& src, MRect dstRect, MRect srcRect, int from, int to);
    // Column-by-column fade; returns the last alpha.
    static int DrawHorizontalTransition(HDC& dst, HDC& src, MRect dstRect, MRect srcRect, int from, int to);
    // Radial fade of the bottom-right n x n square (n at most the rectangle's smaller side).
    static void DrawRightBottomTransition(HDC& dst, HDC& src, MRect rect, int n, DWORD unused);

    // Two-colour gradient, blended when the mean alpha is below 255.
    static void DrawGradient(HDC hdc, const RECT& rect, DWORD first, DWORD second, bool vertical, int steps);
    // AlphaBlend done in software (used when msimg32 lacks it); 0 when a DC or DIB cannot be made.
    static int SoftwareAlphaBlend(HDC dst, int dx, int dy, int dw, int dh, HDC src, int sx, int sy,
                                  int sw, int sh, BLENDFUNCTION blend);

    // Rounded rectangle whose radii are the size divided by ratio, halved; draws
    // nothing for a ratio of 0, below 0 or not finite.
    static void DrawRoundRectange(Gdiplus::Graphics& g, float x, float y, float w, float h, float ratio,
                                  Gdiplus::Color pen, float penWidth, bool fill, Gdiplus::Color fillColour);
    // Filled rounded rectangle with one radius.
    static void DrawRoundRectange(Gdiplus::Graphics& g, float x, float y, float w, float h, float radius,
                                  Gdiplus::Color fill);

    // Size of one line of text measured as a GDI+ path.
    static Gdiplus::Size GetTextBounds(const Gdiplus::Font& font, const Gdiplus::StringFormat& format, MString text);
    // Size of text laid out in a given width, measured as a GDI+ path.
    static Gdiplus::Size GetTextBounds(const Gdiplus::Font& font, const Gdiplus::StringFormat& format, int width,
                                       MString text);
    // Size of one line of text without wrapping, trailing spaces included.
    static Gdiplus::Size GetTextBounds(const Gdiplus::Font& font, MString text);
    // Offset of an inner box by DT_CENTER/DT_RIGHT and DT_VCENTER/DT_BOTTOM.
    static MPoint GetOriginPoint(int outerW, int outerH, int innerW, int innerH, UINT hAlign, UINT vAlign);
    // The same inside a rectangle, two pixels lower.
    static MPoint GetOriginPoint(MRect rect, int w, int h, UINT hAlign, UINT vAlign);

    // Writes a BMP file; 0 when reading the bitmap or writing the file fails.
    static int SaveBitmapToFile(HBITMAP bitmap, MString path);
};

} // namespace Qelvo
