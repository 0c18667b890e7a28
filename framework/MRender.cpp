#include "MRender.h"
#include "QelvoHandles.h"
#include "Folders.h"
#include "RenderInternals.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Qelvo {

namespace {

using namespace Gdiplus;

// Alpha of an opaque pixel or blend.
constexpr int OPAQUE_ALPHA = 255;
// Fade strengths are percentages of full opacity.
constexpr float FULL_PERCENT = 100.0f;
// ARGB values below this have alpha 0 and draw nothing.
constexpr DWORD FIRST_VISIBLE_ARGB = 0x1000000;
// Radii further apart than this are both cut to the smaller one.
constexpr float MAX_RADIUS_DIFFERENCE = 10.0f;
// Text placed in a rectangle sits this many pixels below its aligned origin.
constexpr int TEXT_ORIGIN_DROP = 2;
// The type field of a BMP file: "BM".
constexpr WORD BMP_FILE_TYPE = 0x4D42;

typedef BOOL(WINAPI* AlphaBlendProc)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
typedef BOOL(WINAPI* GradientFillProc)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

// The two msimg32 entry points the gradient uses, looked up once.
struct MsImgProcs {
    AlphaBlendProc alphaBlend = nullptr;
    GradientFillProc gradientFill = nullptr;
};

const MsImgProcs& MsImg() {
    static const MsImgProcs procs = [] {
        MsImgProcs p;
        if (HMODULE module = GetModuleHandleW(L"msimg32.dll")) {
            p.alphaBlend = (AlphaBlendProc)(void*)GetProcAddress(module, "AlphaBlend");
            p.gradientFill = (GradientFillProc)(void*)GetProcAddress(module, "GradientFill");
        }
        return p;
    }();
    return procs;
}

// Holds a reference on the stream an image was decoded from. It is a base
// placed before the image, so the image is disposed before the stream (and
// with it the resource copy) is released.
struct StreamHolder {
    explicit StreamHolder(IStream* stream) : m_stream(stream) {}
    ~StreamHolder() { if (m_stream) m_stream->Release(); }
    StreamHolder(const StreamHolder&) = delete;
    StreamHolder& operator=(const StreamHolder&) = delete;
    IStream* m_stream;
};

// An image decoded from a memory stream that owns its bytes: deleting the
// image frees them, so every load is paid back by its delete.
class StreamImage : private StreamHolder, public Gdiplus::Image {
public:
    // Takes over the caller's reference on stream.
    explicit StreamImage(IStream* stream) : StreamHolder(stream), Gdiplus::Image(stream) {}
};

// Owns a file handle.
class FileHandle {
public:
    explicit FileHandle(HANDLE h) : m_h(h) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool Valid() const { return m_h != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_h; }
    void Close() { if (Valid()) CloseHandle(m_h); m_h = INVALID_HANDLE_VALUE; }
private:
    HANDLE m_h;
};

bool WriteAll(HANDLE file, const void* data, DWORD size) {
    DWORD written = 0;
    return WriteFile(file, data, size, &written, nullptr) && written == size;
}

// Alpha of row or column i of a fade from one percentage to another.
class FadeRamp {
public:
    FadeRamp(int from, int to, int count) {
        int lo = from < to ? from : to;
        int hi = from < to ? to : from;
        m_first = (float)(int)((float)OPAQUE_ALPHA - (float)lo * (float)OPAQUE_ALPHA / FULL_PERCENT);
        m_last = (float)(int)((FULL_PERCENT - (float)hi) * (float)OPAQUE_ALPHA / FULL_PERCENT);
        m_step = count > 0 ? (m_first - m_last) / (float)count : 0.0f;
        m_down = from < to;
    }
    BYTE At(int i) const {
        return (BYTE)(int)(m_down ? m_first - (float)i * m_step : m_last + (float)i * m_step);
    }
private:
    float m_first, m_last, m_step;
    bool m_down;
};

BLENDFUNCTION ConstantAlpha(BYTE alpha) { return BLENDFUNCTION{AC_SRC_OVER, 0, alpha, 0}; }

BYTE Red(DWORD argb) { return (BYTE)(argb >> 16); }
BYTE Green(DWORD argb) { return (BYTE)(argb >> 8); }
BYTE Blue(DWORD argb) { return (BYTE)argb; }

// A gradient corner: 8-bit channels widened to the 16 bits GradientFill takes, opaque.
TRIVERTEX Vertex(LONG x, LONG y, DWORD argb) {
    TRIVERTEX v = {};
    v.x = x;
    v.y = y;
    v.Red = (COLOR16)(Red(argb) << 8);
    v.Green = (COLOR16)(Green(argb) << 8);
    v.Blue = (COLOR16)(Blue(argb) << 8);
    v.Alpha = (COLOR16)(OPAQUE_ALPHA << 8);
    return v;
}

bool IsWhole(REAL v) { return std::floor(v) == v; }

// Bounds of text added to a path in the font's family, style and size.
RectF PathTextBounds(const Font& font, const StringFormat& format, const MString& text, const int* width) {
    FontFamily family;
    font.GetFamily(&family);
    GraphicsPath path;
    if (width)
        path.AddString(text, text.GetLength(), &family, font.GetStyle(), font.GetSize(),
                       RectF(0.0f, 0.0f, (REAL)*width, 0.0f), &format);
    else
        path.AddString(text, text.GetLength(), &family, font.GetStyle(), font.GetSize(), PointF(0.0f, 0.0f),
                       &format);
    RectF bounds;
    path.GetBounds(&bounds);
    return bounds;
}

// Four lines and four quarter arcs of radii rx, ry, clockwise from the top edge.
void AddRoundRectPath(GraphicsPath& path, REAL x, REAL y, REAL w, REAL h, REAL rx, REAL ry) {
    REAL dx = rx * 2.0f, dy = ry * 2.0f;
    path.AddLine(x + rx, y, x + w - rx, y);
    path.AddArc(x + w - dx, y, dx, dy, 270.0f, 90.0f);
    path.AddLine(x + w, y + ry, x + w, y + h - ry);
    path.AddArc(x + w - dx, y + h - dy, dx, dy, 0.0f, 90.0f);
    path.AddLine(x + w - rx, y + h, x + rx, y + h);
    path.AddArc(x, y + h - dy, dx, dy, 90.0f, 90.0f);
    path.AddLine(x, y + h - ry, x, y + ry);
    path.AddArc(x, y, dx, dy, 180.0f, 90.0f);
    path.CloseFigure();
}

// Nine draws of a source rectangle with margins l, t, r, b: corners unscaled,
// edges and centre stretched, each sampling only its own piece of the source.
void DrawNineGrid(Graphics& g, Image* image, const MRect& dest, int sx, int sy, int sw, int sh, int l, int t, int r,
                  int b, const MRect* clip = nullptr) {
    const int L = dest.left, T = dest.top, R = dest.right, B = dest.bottom;
    auto draw = [&](int dx, int dy, int dw, int dh, int srcX, int srcY, int srcW, int srcH) {
        DrawImageInside(g, image, Rect(dx, dy, dw, dh), srcX, srcY, srcW, srcH, clip);
    };
    draw(L, T, l, t, sx, sy, l, t);                                                   // top-left
    draw(L, T + t, l, B - T - t - b, sx, sy + t, l, sh - t - b);                      // left
    draw(L, B - b, l, b, sx, sy + sh - b, l, b);                                      // bottom-left
    draw(L + l, T, R - L - l - r, t, sx + l, sy, sw - l - r, t);                      // top
    draw(R - r, T, r, t, sx + sw - r, sy, r, t);                                      // top-right
    draw(R - r, T + t, r, B - T - t - b, sx + sw - r, sy + t, r, sh - t - b);         // right
    draw(R - r, B - b, r, b, sx + sw - r, sy + sh - b, r, b);                         // bottom-right
    draw(L + l, B - b, R - L - l - r, b, sx + l, sy + sh - b, sw - l - r, b);         // bottom
    draw(L + l, T + t, R - L - l - r, B - T - t - b, sx + l, sy + t, sw - l - r, sh - t - b); // centre
}

} // namespace

void DrawImageInside(Gdiplus::Graphics& g, Gdiplus::Image* image, const Gdiplus::Rect& dest, int sx, int sy, int sw,
                     int sh, const MRect* clip) {
    // A piece squeezed to nothing is skipped: a negative size would mirror it.
    if (!image || dest.Width <= 0 || dest.Height <= 0 || sw <= 0 || sh <= 0) return;
    // The part of dest that is drawn.
    Rect part = dest;
    if (clip && !part.Intersect(Rect(clip->left, clip->top, clip->Width(), clip->Height()))) return;
    if (dest.Width == sw && dest.Height == sh) {
        // Unscaled: a plain copy samples nothing but its own pixels.
        g.DrawImage(image, part, sx + part.X - dest.X, sy + part.Y - dest.Y, part.Width, part.Height, UnitPixel);
        return;
    }
    ImageAttributes mirrorEdges;
    mirrorEdges.SetWrapMode(WrapModeTileFlipXY);
    // The piece is copied out on its own: a stretch then finds no neighbour
    // pixels to blend in, only the piece's own edges mirrored.
    Bitmap piece(sw, sh, PixelFormat32bppARGB);
    if (piece.GetLastStatus() != Ok) return;
    {
        Graphics copy(&piece);
        copy.SetCompositingMode(CompositingModeSourceCopy);
        copy.DrawImage(image, Rect(0, 0, sw, sh), sx, sy, sw, sh, UnitPixel);
    }
    // The part is drawn one pixel wider on every side and clipped back, with
    // the scale and origin of the whole stretch: each pixel samples where the
    // whole draw would, and rounding at the edges cannot leave its first row
    // or column undrawn.
    const REAL scaleX = (REAL)sw / (REAL)dest.Width, scaleY = (REAL)sh / (REAL)dest.Height;
    const REAL fromX = (REAL)(part.X - dest.X - 1) * scaleX, fromY = (REAL)(part.Y - dest.Y - 1) * scaleY;
    const GraphicsState state = g.Save();
    g.IntersectClip(part);
    g.DrawImage(&piece, RectF((REAL)part.X - 1, (REAL)part.Y - 1, (REAL)part.Width + 2, (REAL)part.Height + 2), fromX,
                fromY, (REAL)(part.Width + 2) * scaleX, (REAL)(part.Height + 2) * scaleY, UnitPixel, &mirrorEdges);
    g.Restore(state);
}

void DrawImageFrameIn(Gdiplus::Graphics& g, Gdiplus::Image* image, const MRect& dest, int sx, int sy, int sw, int sh,
                      int corner, const MRect& clip) {
    DrawNineGrid(g, image, dest, sx, sy, sw, sh, corner, corner, corner, corner, &clip);
}

// Test hook: the band fill the gradient falls back to without GradientFill.
// 2^n bands (n from steps) run from the bottom (or right) edge, second's
// colour there, towards first's colour at the top (or left).
QELVO_API void RenderGradientBands(HDC hdc, const RECT& rc, DWORD first, DWORD second, bool vertical, int steps) {
    int n = steps < 4 ? 1 : steps < 8 ? 2 : steps < 16 ? 3 : steps < 32 ? 4 : steps < 64 ? 5 : 6;
    int bands = 1 << n;
    for (int t = 0; t < bands; ++t) {
        auto mix = [&](BYTE a, BYTE b) { return (BYTE)(((int)b * (bands - t) + (int)a * t) >> n); };
        RECT band = rc;
        if (vertical) {
            int span = rc.bottom - rc.top;
            band.top = rc.bottom - ((span * (t + 1)) >> n);
            band.bottom = rc.bottom - ((span * t) >> n);
        } else {
            int span = rc.right - rc.left;
            band.left = rc.right - ((span * (t + 1)) >> n);
            band.right = rc.right - ((span * t) >> n);
        }
        if (band.top >= band.bottom || band.left >= band.right) continue;
        GdiObject<HBRUSH> brush(
            CreateSolidBrush(RGB(mix(Red(first), Red(second)), mix(Green(first), Green(second)),
                                 mix(Blue(first), Blue(second)))));
        if (brush) FillRect(hdc, &band, brush);
    }
}

// --- Images and icons ---

Gdiplus::Image* MRender::LoadImageFromFile(MString path) {
    Image* image = new Image(path.GetString());
    if (image->GetLastStatus() != Ok) {
        delete image;
        return nullptr;
    }
    return image;
}

Gdiplus::Image* MRender::LoadImageFromIDResource(UINT id, MString type, HINSTANCE instance) {
    const void* bytes = nullptr;
    DWORD size = 0;
    if (!FindModuleResource(instance, id, type.GetString(), bytes, size)) return nullptr;

    // The image may read its bytes while it lives, so they are copied into a
    // block the stream owns; the stream lives as long as the image.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return nullptr;
    void* copy = GlobalLock(block);
    if (!copy) {
        GlobalFree(block);
        return nullptr;
    }
    memcpy(copy, bytes, size);
    GlobalUnlock(block);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream)) || !stream) {
        GlobalFree(block);
        return nullptr;
    }
    Image* image = new StreamImage(stream); // takes the stream reference
    if (image->GetLastStatus() != Ok) {
        delete image;
        return nullptr;
    }
    return image;
}

HICON MRender::LoadIconFromFile(MString path) {
    // The call may write the path of the program it used into the buffer.
    int length = path.GetLength();
    if (length >= MAX_PATH) return nullptr;
    WCHAR buffer[MAX_PATH];
    memcpy(buffer, path.GetString(), length * sizeof(WCHAR));
    buffer[length] = 0;
    WORD index = 0;
    return ExtractAssociatedIconW(nullptr, buffer, &index);
}

// --- Plain drawing ---

void MRender::FillSolidRect(HDC& hdc, const RECT* rect, COLORREF colour) {
    SetBkColor(hdc, colour);
    ExtTextOutW(hdc, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void MRender::FillSolidRect(HDC& hdc, int x, int y, int cx, int cy, COLORREF colour) {
    RECT rect = {x, y, x + cx, y + cy};
    FillSolidRect(hdc, &rect, colour);
}

void MRender::DrawColor(HDC hdc, const RECT& rect, DWORD argb) {
    if (argb < FIRST_VISIBLE_ARGB) return;
    Graphics g(hdc);
    SolidBrush brush{Color(argb)};
    g.FillRectangle(&brush, (INT)rect.left, (INT)rect.top, (INT)(rect.right - rect.left),
                    (INT)(rect.bottom - rect.top));
}

void MRender::DrawRectangle(HDC&, MRect, int, int, int) {}

void MRender::CheckAlphaColor(DWORD& colour) {
    if ((colour & 0xFFFFFF) == 0) colour += 1;
}

int MRender::DrawTextW(HDC hdc, MRect& rect, LPCWSTR text, COLORREF colour, HFONT font, UINT format) {
    if (!text) return 0;
    SetBkMode(hdc, TRANSPARENT);
    COLORREF oldColour = SetTextColor(hdc, colour);
    int result;
    {
        SelectGuard selectFont(hdc, font);
        result = ::DrawTextW(hdc, text, (int)wcslen(text), &rect, format);
    }
    SetTextColor(hdc, oldColour);
    return result;
}

HDC MRender::CreateCompatibleDC(HDC hdc) { return ::CreateCompatibleDC(hdc); }

HBITMAP MRender::CreateCompatibleBitmap(HDC hdc, int cx, int cy) { return ::CreateCompatibleBitmap(hdc, cx, cy); }

BOOL MRender::BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy) {
    return ::BitBlt(dst, x, y, cx, cy, src, sx, sy, SRCCOPY);
}

BOOL MRender::BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, DWORD rop) {
    return ::BitBlt(dst, x, y, cx, cy, src, sx, sy, rop);
}

HBITMAP MRender::CreateARGB32Bitmap(HDC hdc, int w, int h, BYTE** bits) {
    BITMAPINFO bi = Argb32BitmapInfo(w, h);
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (bits) *bits = bitmap ? (BYTE*)pixels : nullptr;
    return bitmap;
}

// --- Image strips and nine-grid ---

void MRender::DrawImageFrame(Graphics& g, Image* image, MRect dest, int sx, int sy, int sw, int sh, int corner) {
    DrawNineGrid(g, image, dest, sx, sy, sw, sh, corner, corner, corner, corner);
}

void MRender::DrawImageFrameMID(Graphics& g, Image* image, MRect dest, int sx, int sy, int sw, int sh, int left,
                                int top, int right, int bottom) {
    DrawNineGrid(g, image, dest, sx, sy, sw, sh, left, top, right, bottom);
}

// --- Fades ---

int MRender::DrawVerticalTransition(HDC& dst, HDC& src, MRect dstRect, MRect srcRect, int from, int to) {
    const int rows = dstRect.Height(), width = dstRect.Width();
    FadeRamp ramp(from, to, rows);
    int alpha = OPAQUE_ALPHA;
    for (int i = 0; i < rows; ++i) {
        alpha = ramp.At(i);
        ::AlphaBlend(dst, dstRect.left, dstRect.top + i, width, 1, src, srcRect.left, srcRect.top + i, width, 1,
                     ConstantAlpha((BYTE)alpha));
    }
    return alpha;
}

int MRender::DrawHorizontalTransition(HDC& dst, HDC& src, MRect dstRect, MRect srcRect, int from, int to) {
    const int columns = dstRect.Width(), height = dstRect.Height();
    FadeRamp ramp(from, to, columns);
    int alpha = OPAQUE_ALPHA;
    for (int i = 0; i < columns; ++i) {
        alpha = ramp.At(i);
        ::AlphaBlend(dst, dstRect.left + i, dstRect.top, 1, height, src, srcRect.left + i, srcRect.top, 1, height,
                     ConstantAlpha((BYTE)alpha));
    }
    return alpha;
}

void MRender::DrawRightBottomTransition(HDC& dst, HDC& src, MRect rect, int n, DWORD) {
    // The square lies inside the rectangle: a larger n would only blend
    // pixels outside it, n * n of them.
    n = std::min(n, std::min(rect.Width(), rect.Height()));
    if (n <= 0) return;
    const int x0 = rect.left + rect.Width() - n, y0 = rect.top + rect.Height() - n;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            float distance = std::sqrt((float)(i * i + j * j));
            if (distance > (float)n) distance = (float)n;
            BYTE alpha = (BYTE)(int)((float)OPAQUE_ALPHA - distance * (float)OPAQUE_ALPHA / (float)n);
            ::AlphaBlend(dst, x0 + i, y0 + j, 1, 1, src, x0 + i, y0 + j, 1, 1, ConstantAlpha(alpha));
        }
    }
}

// --- Gradient ---

void MRender::DrawGradient(HDC hdc, const RECT& rc, DWORD first, DWORD second, bool vertical, int steps) {
    const MsImgProcs& procs = MsImg();
    const int alpha = (int)(((first >> 24) + (second >> 24)) / 2);
    if (alpha == 0) return;
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;

    // Translucent gradients are drawn off-screen first and blended in.
    MemorySurface work;
    HDC target = hdc;
    RECT area = rc;
    if (alpha < OPAQUE_ALPHA) {
        if (!work.CreateCompatible(hdc, w, h)) return;
        target = work.DC();
        area = RECT{0, 0, w, h};
    }

    if (procs.gradientFill) {
        TRIVERTEX vertices[2] = {Vertex(area.left, area.top, first), Vertex(area.right, area.bottom, second)};
        GRADIENT_RECT rect = {0, 1};
        procs.gradientFill(target, vertices, 2, &rect, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
    } else {
        RenderGradientBands(target, area, first, second, vertical, steps);
    }

    if (alpha < OPAQUE_ALPHA) {
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, (BYTE)alpha, AC_SRC_ALPHA};
        if (procs.alphaBlend)
            procs.alphaBlend(hdc, rc.left, rc.top, w, h, work.DC(), 0, 0, w, h, blend);
        else
            SoftwareAlphaBlend(hdc, rc.left, rc.top, w, h, work.DC(), 0, 0, w, h, blend);
    }
}

int MRender::SoftwareAlphaBlend(HDC dst, int dx, int dy, int dw, int dh, HDC src, int sx, int sy, int sw, int sh,
                                BLENDFUNCTION blend) {
    MemorySurface source, dest;
    BYTE* sp = nullptr;
    BYTE* dp = nullptr;
    if (!source.CreateDIB(dst, dw, dh, &sp) || !dest.CreateDIB(dst, dw, dh, &dp) || !sp || !dp) return 0;
    StretchBlt(source.DC(), 0, 0, dw, dh, src, sx, sy, sw, sh, SRCCOPY);
    ::BitBlt(dest.DC(), 0, 0, dw, dh, dst, dx, dy, SRCCOPY);
    GdiFlush();
    const int count = dw * dh;
    for (int p = 0; p < count; ++p, sp += 4, dp += 4) {
        const float x = (float)sp[3] * (float)blend.SourceConstantAlpha / (float)OPAQUE_ALPHA / (float)OPAQUE_ALPHA;
        for (int c = 0; c < 3; ++c) dp[c] = (BYTE)(int)((float)dp[c] * (1.0f - x) + (float)sp[c] * x);
        dp[3] = 0;
    }
    ::BitBlt(dst, dx, dy, dw, dh, dest.DC(), 0, 0, SRCCOPY);
    return 1;
}

// --- Rounded rectangles ---

void MRender::DrawRoundRectange(Graphics& g, float x, float y, float w, float h, float ratio, Color pen,
                                float penWidth, bool fill, Color fillColour) {
    // A ratio of 0, below 0 or not finite gives no usable corners (and the
    // platform's path code dies on a path that is not finite): nothing is drawn.
    if (!(ratio > 0.0f) || !std::isfinite(ratio)) return;
    float rx = w / ratio * 0.5f;
    float ry = h / ratio * 0.5f;
    if (!std::isfinite(rx) || !std::isfinite(ry)) return;
    if (std::fabs(rx - ry) > MAX_RADIUS_DIFFERENCE) rx = ry = (rx < ry ? rx : ry);
    GraphicsPath path;
    AddRoundRectPath(path, x, y, w, h, rx, ry);
    if (fill) {
        SolidBrush brush(fillColour);
        g.FillPath(&brush, &path);
    }
    Pen outline(pen, penWidth);
    g.DrawPath(&outline, &path);
}

void MRender::DrawRoundRectange(Graphics& g, float x, float y, float w, float h, float radius, Color fill) {
    GraphicsPath path;
    AddRoundRectPath(path, x, y, w, h, radius, radius);
    SolidBrush brush(fill);
    g.FillPath(&brush, &path);
}

// --- Text measurement ---

Gdiplus::Size MRender::GetTextBounds(const Font& font, const StringFormat& format, MString text) {
    RectF bounds = PathTextBounds(font, format, text, nullptr);
    REAL fontHeight = font.GetHeight(0.0f);
    int height = (int)(fontHeight + (IsWhole(fontHeight) ? 1.0f : 4.0f));
    return Size((INT)std::ceil(bounds.Width), height);
}

Gdiplus::Size MRender::GetTextBounds(const Font& font, const StringFormat& format, int width, MString text) {
    RectF bounds = PathTextBounds(font, format, text, &width);
    REAL fontHeight = font.GetHeight(0.0f);
    int a = (int)(fontHeight + (IsWhole(fontHeight) ? 1.0f : 2.0f));
    int b = (int)(bounds.Height + (IsWhole(bounds.Height) ? 1.0f : 2.0f));
    return Size((INT)std::ceil(bounds.Width), b > a ? b + 5 : a + 1);
}

Gdiplus::Size MRender::GetTextBounds(const Font& font, MString text) {
    StringFormat format(StringFormatFlagsNoWrap | StringFormatFlagsMeasureTrailingSpaces);
    format.SetAlignment(StringAlignmentNear);
    return GetTextBounds(font, format, text);
}

MPoint MRender::GetOriginPoint(int outerW, int outerH, int innerW, int innerH, UINT hAlign, UINT vAlign) {
    int x = hAlign == DT_CENTER ? (outerW - innerW) / 2 : hAlign == DT_RIGHT ? outerW - innerW : 0;
    int y = vAlign == DT_VCENTER ? (outerH - innerH) / 2 : vAlign == DT_BOTTOM ? outerH - innerH : 0;
    return MPoint(x, y);
}

MPoint MRender::GetOriginPoint(MRect rect, int w, int h, UINT hAlign, UINT vAlign) {
    MPoint offset = GetOriginPoint(rect.Width(), rect.Height(), w, h, hAlign, vAlign);
    return MPoint(rect.left + offset.x, rect.top + offset.y + TEXT_ORIGIN_DROP);
}

// --- Bitmap file ---

int MRender::SaveBitmapToFile(HBITMAP bitmap, MString path) {
    // Bits per pixel of the file: the display's depth, 24 above 8.
    int displayBits;
    {
        MemoryDC display;
        display.Reset(CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr));
        displayBits = display ? GetDeviceCaps(display, PLANES) * GetDeviceCaps(display, BITSPIXEL) : 24;
    }
    const WORD depth = displayBits <= 1 ? 1 : displayBits <= 4 ? 4 : displayBits <= 8 ? 8 : 24;

    BITMAP bm = {};
    if (!bitmap || GetObjectW(bitmap, sizeof(bm), &bm) != (int)sizeof(bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return 0;

    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = bm.bmWidth;
    header.biHeight = bm.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = depth;
    header.biCompression = BI_RGB;

    const unsigned long long rowSize = ((unsigned long long)depth * bm.bmWidth + 31) / 32 * 4;
    const unsigned long long imageSize = rowSize * bm.bmHeight;
    const DWORD tableSize = depth <= 8 ? (DWORD)(4u << depth) : 0;
    if (imageSize > 0x7FFFFFFFull - sizeof(BITMAPFILEHEADER) - sizeof(header) - tableSize) return 0;

    // Header, colour table and pixels, laid out as they go into the file.
    std::vector<BYTE> block(sizeof(header) + tableSize + (size_t)imageSize, 0);
    memcpy(block.data(), &header, sizeof(header));
    BYTE* pixels = block.data() + sizeof(header) + tableSize;
    int lines;
    {
        WindowDC screen(nullptr);
        if (!screen) return 0;
        HPALETTE oldPalette = SelectPalette(screen, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
        RealizePalette(screen);
        lines = GetDIBits(screen, bitmap, 0, bm.bmHeight, pixels, (BITMAPINFO*)block.data(), DIB_RGB_COLORS);
        if (oldPalette) {
            SelectPalette(screen, oldPalette, TRUE);
            RealizePalette(screen);
        }
    }
    if (lines != bm.bmHeight) return 0;
    // GetDIBits may fill in fields of the header; the file keeps the one above.
    memcpy(block.data(), &header, sizeof(header));

    BITMAPFILEHEADER fileHeader = {};
    fileHeader.bfType = BMP_FILE_TYPE;
    fileHeader.bfOffBits = (DWORD)(sizeof(BITMAPFILEHEADER) + sizeof(header) + tableSize);
    fileHeader.bfSize = fileHeader.bfOffBits + (DWORD)imageSize;

    FileHandle file(CreateFileW(path.GetString(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.Valid()) return 0;
    bool ok = WriteAll(file.Get(), &fileHeader, sizeof(fileHeader)) &&
              WriteAll(file.Get(), block.data(), (DWORD)block.size());
    file.Close();
    if (!ok) {
        DeleteFileW(path.GetString()); // a cut-off file is no bitmap
        return 0;
    }
    return 1;
}

} // namespace Qelvo
