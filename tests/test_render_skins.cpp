// Nine-grid skins drawn pixel for pixel: every destination pixel takes
// exactly the colour of its source cell (no seam where a stretched piece
// meets its neighbours), at sizes below, equal to and above the source, with
// both draw functions and as a frame's background.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// The nine cells' colours (row, column) and what lies around the source
// rectangle (the neighbouring frames of a strip).
constexpr DWORD kCell[3][3] = {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF},
                               {0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF},
                               {0xFF804020, 0xFF208040, 0xFF402080}};
constexpr DWORD kJunk = 0xFF000000;
constexpr DWORD kUntouched = 0xFF123456;

// Which band (0, 1, 2) position p of a span of n falls in, with margins a, b.
int Band(int p, int a, int n, int b) { return p < a ? 0 : p >= n - b ? 2 : 1; }

// A skin of sw x sh with margins l, t, r, b, placed at (ox, oy) inside a
// larger image filled with junk.
std::unique_ptr<Gdiplus::Bitmap> NineCellSkin(int ox, int oy, int sw, int sh, int l, int t, int r, int b) {
    const int w = ox + sw + 5, h = oy + sh + 5;
    auto image = std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppARGB);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = x - ox, sy = y - oy;
            const bool inside = sx >= 0 && sx < sw && sy >= 0 && sy < sh;
            image->SetPixel(x, y, Gdiplus::Color(inside ? kCell[Band(sy, t, sh, b)][Band(sx, l, sw, r)] : kJunk));
        }
    return image;
}

// A 32-bit top-down DIB section in its own memory DC.
struct Canvas {
    MemorySurface surface;
    BYTE* bits = nullptr;
    int w, h;
    Canvas(int width, int height) : w(width), h(height) {
        surface.CreateDIB(nullptr, w, h, &bits);
        for (int i = 0; i < w * h; ++i) ((DWORD*)bits)[i] = kUntouched;
    }
    // Rows are bottom-up.
    DWORD At(int x, int y) const { return ((const DWORD*)bits)[(h - 1 - y) * w + x] | 0xFF000000; }
};

// Compares every pixel of the canvas: inside dest the cell colour of margins
// l, t, r, b, outside it untouched. Reports the first few misses.
testing::AssertionResult EveryPixelInItsCell(const Canvas& canvas, const MRect& dest, int l, int t, int r, int b) {
    GdiFlush();
    int misses = 0;
    std::ostringstream out;
    for (int y = 0; y < canvas.h; ++y)
        for (int x = 0; x < canvas.w; ++x) {
            const bool inside = x >= dest.left && x < dest.right && y >= dest.top && y < dest.bottom;
            const DWORD want = inside ? kCell[Band(y - dest.top, t, dest.Height(), b)]
                                             [Band(x - dest.left, l, dest.Width(), r)]
                                      : kUntouched;
            const DWORD got = canvas.At(x, y);
            if (got != want && misses++ < 6)
                out << " (" << x << "," << y << ") is " << std::hex << got << " want " << want << std::dec;
        }
    if (!misses) return testing::AssertionSuccess();
    return testing::AssertionFailure() << misses << " pixels off:" << out.str();
}

struct SkinCase {
    const char* name;
    int sw, sh, l, t, r, b;
    int dw, dh;
};

std::string Describe(const SkinCase& c) {
    std::ostringstream s;
    s << c.name << " " << c.sw << "x" << c.sh << " (" << c.l << "," << c.t << "," << c.r << "," << c.b << ") to "
      << c.dw << "x" << c.dh;
    return s.str();
}

// Source sizes, margins and destination sizes: smaller, equal, larger, odd.
const SkinCase kSkinCases[] = {
    {"gallery", 24, 24, 8, 8, 8, 8, 200, 86},
    {"equal", 24, 24, 8, 8, 8, 8, 24, 24},
    {"smaller", 24, 24, 8, 8, 8, 8, 19, 17},
    {"odd", 25, 23, 8, 8, 8, 8, 101, 37},
    {"thin centre", 17, 17, 8, 8, 8, 8, 63, 29},
    {"margins", 34, 30, 6, 8, 10, 7, 131, 77},
    {"margins small", 34, 30, 6, 8, 10, 7, 21, 19},
    {"large", 30, 30, 4, 4, 4, 4, 517, 301},
};

} // namespace

TEST(RenderSkins, BothDrawFunctionsFillEveryPixelWithItsCell) {
    for (const SkinCase& c : kSkinCases) {
        SCOPED_TRACE(Describe(c));
        const bool oneCorner = c.l == c.t && c.t == c.r && c.r == c.b;
        auto skin = NineCellSkin(11, 3, c.sw, c.sh, c.l, c.t, c.r, c.b);
        for (int mid = oneCorner ? 0 : 1; mid < 2; ++mid) {
            SCOPED_TRACE(mid ? "DrawImageFrameMID" : "DrawImageFrame");
            Canvas canvas(c.dw + 10, c.dh + 8);
            const MRect dest(4, 3, 4 + c.dw, 3 + c.dh);
            {
                Gdiplus::Graphics g(canvas.surface.DC());
                if (mid)
                    MRender::DrawImageFrameMID(g, skin.get(), dest, 11, 3, c.sw, c.sh, c.l, c.t, c.r, c.b);
                else
                    MRender::DrawImageFrame(g, skin.get(), dest, 11, 3, c.sw, c.sh, c.l);
            }
            EXPECT_TRUE(EveryPixelInItsCell(canvas, dest, c.l, c.t, c.r, c.b));
        }
    }
}

TEST(RenderSkins, SolidFrameStretchedToOnePixelStaysSolid) {
    // Frame 1 of a three-frame strip of solid colours, corner 0.
    const DWORD frames[3] = {0xFFFF0000, 0xFF00C000, 0xFF0000FF};
    Gdiplus::Bitmap strip(30, 10, PixelFormat32bppARGB);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x) strip.SetPixel(x, y, Gdiplus::Color(frames[x / 10]));
    const struct { int w, h; } sizes[] = {{1, 57}, {57, 1}, {1, 1}, {1, 7}, {7, 1}, {3, 200}, {200, 3}};
    for (auto size : sizes) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        Canvas canvas(size.w + 4, size.h + 4);
        const MRect dest(2, 2, 2 + size.w, 2 + size.h);
        {
            Gdiplus::Graphics g(canvas.surface.DC());
            MRender::DrawImageFrame(g, &strip, dest, 10, 0, 10, 10, 0);
        }
        GdiFlush();
        int misses = 0;
        for (int y = 0; y < canvas.h; ++y)
            for (int x = 0; x < canvas.w; ++x) {
                const bool inside = x >= dest.left && x < dest.right && y >= dest.top && y < dest.bottom;
                if (canvas.At(x, y) != (inside ? frames[1] : kUntouched)) ++misses;
            }
        EXPECT_EQ(0, misses);
    }
}

namespace {

// The client area of a window as it is on the screen.
struct ClientShot : Canvas {
    explicit ClientShot(HWND hwnd, int w, int h) : Canvas(w, h) {
        HDC dc = GetDC(hwnd);
        BitBlt(surface.DC(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
        ReleaseDC(hwnd, dc);
    }
};

// A window whose paint manager draws a nine-cell skin as its background.
struct SkinnedWindow {
    PaintManager pm;
    HWND hwnd = nullptr;
    SkinnedWindow(const std::wstring& skin, int corner, int w, int h) {
        hwnd = CreateManagedWindow(pm, 30, 30, w, h);
        pm.SetBackMode(BACK_MODE_NINEGRID, corner);
        pm.LoadBKImage(skin.c_str());
    }
    ~SkinnedWindow() { DestroyWindow(hwnd); }
    void PaintAll() {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        GdiFlush();
    }
};

} // namespace

TEST(RenderSkins, FrameBackgroundFillsEveryPixelWithItsCell) {
    const std::wstring file = L"skins_nine_cells.png";
    ASSERT_TRUE(MakeSkinPng(file, 24, 24, [](int x, int y) { return kCell[Band(y, 8, 24, 8)][Band(x, 8, 24, 8)]; }));
    const struct { int w, h; } sizes[] = {{24, 24}, {200, 86}, {301, 157}, {19, 21}};
    for (auto size : sizes) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        SkinnedWindow window(file, 8, size.w, size.h);
        window.PaintAll();
        ClientShot shot(window.hwnd, size.w, size.h);
        EXPECT_TRUE(EveryPixelInItsCell(shot, MRect(0, 0, size.w, size.h), 8, 8, 8, 8));
    }
    RemoveSkinFile(file);
}

TEST(RenderSkins, FrameBackgroundRepaintsSmallRectanglesLikeAFullDraw) {
    // A skin of scattered colours, so every stretched pixel shows where it sampled.
    const std::wstring shaded = L"skins_shaded.png", grey = L"skins_grey.png";
    ASSERT_TRUE(MakeSkinPng(shaded, 30, 30, [](int x, int y) {
        const DWORD v = (DWORD)(x * 97 + y * 31) * 2654435761u;
        return 0xFF000000u | (v >> 8 & 0xFFFFFF);
    }));
    ASSERT_TRUE(MakeSkinPng(grey, 24, 24, [](int, int) { return 0xFF808080u; }));
    const int w = 301, h = 157;
    SkinnedWindow window(shaded, 8, w, h);
    window.PaintAll();
    ClientShot whole(window.hwnd, w, h);

    // The window turns grey, then only small rectangles get the skin again:
    // across corner and edge borders, inside stretched pieces, at the far corner.
    window.pm.LoadBKImage(grey.c_str());
    window.PaintAll();
    window.pm.LoadBKImage(shaded.c_str());
    const RECT parts[] = {{0, 0, 10, 10},     {3, 5, 13, 15},     {140, 70, 150, 80}, {291, 147, 301, 157},
                          {5, 60, 12, 71},    {150, 0, 161, 9},   {285, 3, 296, 13},  {20, 140, 31, 152},
                          {100, 20, 101, 21}, {200, 149, 230, 150}};
    for (const RECT& part : parts) {
        InvalidateRect(window.hwnd, &part, FALSE);
        UpdateWindow(window.hwnd);
    }
    ClientShot repainted(window.hwnd, w, h);
    int misses = 0, repaintedPixels = 0;
    std::ostringstream out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool inside = false;
            for (const RECT& part : parts) inside |= x >= part.left && x < part.right && y >= part.top && y < part.bottom;
            repaintedPixels += inside;
            const DWORD want = inside ? whole.At(x, y) : 0xFF808080;
            if (repainted.At(x, y) != want && misses++ < 6)
                out << " (" << x << "," << y << ") is " << std::hex << repainted.At(x, y) << " want " << want
                    << std::dec;
        }
    EXPECT_EQ(0, misses) << out.str();
    EXPECT_GT(repaintedPixels, 600);
    RemoveSkinFile(shaded);
    RemoveSkinFile(grey);
}
