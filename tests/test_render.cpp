// Drawing functions, checked on real pixels of DIB sections.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace Qelvo {
// Band fill used by the gradient without GradientFill (exported test hook).
QELVO_API void RenderGradientBands(HDC hdc, const RECT& rc, DWORD first, DWORD second, bool vertical, int steps);
}

namespace {

// A 32-bit bottom-up DIB section in its own memory DC.
struct Dib {
    // bits points into the section that the surface holds, so it is valid only as long as the
    // surface is.
    MemorySurface surface;
    BYTE* bits = nullptr;
    HDC dc = nullptr; // an lvalue for the HDC& parameters
    // The section must exist before its DC is taken and before Fill writes through bits.
    Dib(int w, int h, DWORD fill = 0) {
        surface.CreateDIB(nullptr, w, h, &bits);
        dc = surface.DC();
        Fill(fill);
    }
    int W() const { return surface.Width(); }
    int H() const { return surface.Height(); }
    // Row 0 is the top row but lies last in memory: in a 10 x 3 section At(0, 0) is element (3 - 1
    // - 0) * 10 = 20. At 32 bits a row needs no padding. There is no flush here, so after GDI
    // drawing use Get, or call GdiFlush first.
    DWORD& At(int x, int y) { return ((DWORD*)bits)[(H() - 1 - y) * W() + x]; }
    // GDI may batch its drawing. Without the flush a read of the memory could still see the old
    // pixel.
    DWORD Get(int x, int y) { GdiFlush(); return At(x, y); }
    // Writes all four bytes, the alpha byte too, which lets tests tell whether a drawing function
    // has touched it.
    void Fill(DWORD argb) { GdiFlush(); for (int i = 0; i < W() * H(); ++i) ((DWORD*)bits)[i] = argb; }
    // toRow is exclusive, as toCol is in FillColumns.
    void FillRows(int fromRow, int toRow, DWORD argb) { GdiFlush(); for (int y = fromRow; y < toRow; ++y) for (int x = 0; x < W(); ++x) At(x, y) = argb; }
    void FillColumns(int fromCol, int toCol, DWORD argb) { GdiFlush(); for (int y = 0; y < H(); ++y) for (int x = fromCol; x < toCol; ++x) At(x, y) = argb; }
    // A pixel has red in its third byte, a COLORREF has it in the lowest, so the channels are
    // taken apart and put together again: 0x00FF8040 becomes 0x004080FF. The alpha byte is
    // dropped.
    COLORREF Rgb(int x, int y) { DWORD p = Get(x, y); return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
};

// The same swap for colours given as ARGB constants, so that both sides of a comparison are
// COLORREF values.
COLORREF ArgbToRef(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// The arguments are evaluated again for the failure message, so pass plain variables or
// expressions without side effects.
#define EXPECT_NEAR_RGB(dib, x, y, expected, tol)                                                             \
    EXPECT_TRUE(ColourNear((dib).Rgb(x, y), (expected), (tol)))                                               \
        << "pixel (" << (x) << "," << (y) << ") is " << std::hex << (dib).Rgb(x, y) << " want " << (expected)

// A file that can't be opened gives an empty vector. Callers must check the size before they read
// fields from it.
std::vector<BYTE> ReadFileBytes(const std::wstring& path) {
    std::vector<BYTE> data;
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f) return data;
    BYTE buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0) data.insert(data.end(), buf, buf + n);
    fclose(f);
    return data;
}
// Reads little-endian: the bytes 54, 0, 0, 0 give 54. The top byte is cast first because shifting
// it as an int could run into the sign bit. Neither this nor U16 checks the range.
DWORD U32(const std::vector<BYTE>& d, size_t o) { return d[o] | d[o + 1] << 8 | d[o + 2] << 16 | (DWORD)d[o + 3] << 24; }
WORD U16(const std::vector<BYTE>& d, size_t o) { return (WORD)(d[o] | d[o + 1] << 8); }

// Also true for a folder, since only the attributes are asked for.
bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

} // namespace

// ---------------------------------------------------------------- images

TEST(RenderImages, LoadImageFromFileAndResource) {
    ASSERT_TRUE(MakeSkinPng(L"render_load.png", 6, 4, [](int, int) { return 0xFF112233u; }));
    Gdiplus::Image* image = MRender::LoadImageFromFile((SkinFolder() + L"render_load.png").c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 6u);
    EXPECT_EQ(image->GetHeight(), 4u);
    // The loader hands the image over to its caller, who has to delete it.
    delete image;
    EXPECT_EQ(MRender::LoadImageFromFile((SkinFolder() + L"no_such_image.png").c_str()), nullptr);

    // The library's own scroll-bar skin, and resources that are not there.
    HINSTANCE dll = GetModuleHandleW(L"Qelvo.dll");
    // GetModuleHandleW adds no reference to the library, so there is nothing to free afterwards.
    ASSERT_NE(dll, nullptr);
    image = MRender::LoadImageFromIDResource(101, L"PNG", dll);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(image->GetWidth(), 0u);
    delete image;
    // An unknown id under a type that exists, then a known id under a type that does not: both
    // must answer null.
    EXPECT_EQ(MRender::LoadImageFromIDResource(4242, L"PNG", dll), nullptr);
    EXPECT_EQ(MRender::LoadImageFromIDResource(101, L"NOTATYPE", dll), nullptr);
    // The file is removed after the image is deleted, as GDI+ can keep a file locked for as long
    // as an image made from it lives.
    RemoveSkinFile(L"render_load.png");
}

// A module holding one big bitmap resource, made at run time from a copy of
// this executable.
class BigResourceModule {
public:
    static const UINT kId = 77;
    static const int kSide = 1024; // 4 MB of pixels
    // The top byte is 0. In a 32-bit BI_RGB bitmap it is unused, so the picture still loads as
    // opaque.
    static const DWORD kColour = 0x00336699;
    // Any step that fails returns early and leaves m_module null, so a test must check Module()
    // before using it.
    BigResourceModule() {
        m_path = ExeFolder() + L"render_resources.bin";
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        // A copy of the running program is a valid module to add a resource to. FALSE lets it
        // replace a file left by an earlier run.
        if (!CopyFileW(self, m_path.c_str(), FALSE)) return;
        // 14 bytes of file header and 40 of info header make 54. There is no palette, so the
        // pixels follow at once.
        std::vector<BYTE> bmp(54 + kSide * kSide * 4);
        BITMAPFILEHEADER fh = {0x4D42, (DWORD)bmp.size(), 0, 0, 54};
        // A positive height means bottom-up rows, which makes no difference here as every pixel
        // has the same colour.
        BITMAPINFOHEADER ih = {40, kSide, kSide, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        memcpy(bmp.data(), &fh, 14);
        memcpy(bmp.data() + 14, &ih, 40);
        DWORD* px = (DWORD*)(bmp.data() + 54);
        for (int i = 0; i < kSide * kSide; ++i) px[i] = kColour;
        HANDLE update = BeginUpdateResourceW(m_path.c_str(), FALSE);
        if (!update) return;
        UpdateResourceW(update, L"IMG", MAKEINTRESOURCEW(kId), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), bmp.data(),
                        (DWORD)bmp.size());
        // FALSE writes the update to the file, where TRUE would discard it. This has to be
        // finished before the module is loaded.
        if (!EndUpdateResourceW(update, FALSE)) return;
        // As a data file the module is mapped for its resources and none of its code is run.
        m_module = LoadLibraryExW(m_path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    ~BigResourceModule() {
        // The module is let go first, because a file that is still mapped can't be deleted.
        if (m_module) FreeLibrary(m_module);
        DeleteFileW(m_path.c_str());
    }
    HINSTANCE Module() const { return m_module; }
private:
    std::wstring m_path;
    HMODULE m_module = nullptr;
};

// Committed private memory of the process, summed over its address space.
static unsigned long long PrivateBytes() {
    unsigned long long total = 0;
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    MEMORY_BASIC_INFORMATION mbi;
    for (BYTE* p = (BYTE*)si.lpMinimumApplicationAddress; p < (BYTE*)si.lpMaximumApplicationAddress;
         p += mbi.RegionSize) {
        // Ends the walk when a query fails or reports an empty region; a step of 0 would never
        // move p on.
        if (!VirtualQuery(p, &mbi, sizeof(mbi)) || !mbi.RegionSize) break;
        // Mapped files and module images are left out, so the resource module itself does not
        // count, only copies made of it.
        if (mbi.State == MEM_COMMIT && mbi.Type == MEM_PRIVATE) total += mbi.RegionSize;
    }
    return total;
}

TEST(RenderImages, ResourceImageKeepsItsBytesAndDeleteFreesThem) {
    BigResourceModule res;
    ASSERT_NE(res.Module(), nullptr) << "could not build the resource module";

    // The image draws its pixels after the load returned.
    Gdiplus::Image* image = MRender::LoadImageFromIDResource(BigResourceModule::kId, L"IMG", res.Module());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), (UINT)BigResourceModule::kSide);
    {
        // The inner block ends the Graphics before the image is deleted. Source and target are
        // both 4 x 4, so nothing is scaled.
        Dib target(4, 4, 0);
        Gdiplus::Graphics g(target.dc);
        g.DrawImage(image, Gdiplus::Rect(0, 0, 4, 4), 100, 100, 4, 4, Gdiplus::UnitPixel);
        g.Flush();
        EXPECT_NEAR_RGB(target, 2, 2, ArgbToRef(BigResourceModule::kColour), 2);
    }
    delete image;

    // Each load copies 4 MB; 250 loads that were never paid back would hold 1 GB.
    unsigned long long before = PrivateBytes();
    int failedAt = -1;
    for (int i = 0; i < 250 && failedAt < 0; ++i) {
        Gdiplus::Image* img = MRender::LoadImageFromIDResource(BigResourceModule::kId, L"IMG", res.Module());
        if (!img) failedAt = i;
        // Deleting a null image is harmless; the loop then stops because failedAt is set.
        delete img;
    }
    unsigned long long after = PrivateBytes();
    EXPECT_EQ(failedAt, -1);
    // The limit is 100 MB, which 25 kept copies of 4 MB would already reach. Smaller growth of the
    // heap from other causes passes.
    EXPECT_LT((long long)after - (long long)before, 100ll << 20) << "resource copies are not freed with the image";
}

TEST(RenderImages, LoadIconFromFileRejectsOverlongPaths) {
    // MAX_PATH is 260 and includes the terminating zero, so a path of 260 characters is the
    // shortest one that no longer fits.
    for (int length : {260, 300}) {
        // "C:\" and ".exe" take 7 characters, and the letters fill the rest up to the wanted
        // length.
        std::wstring path = L"C:\\" + std::wstring(length - 7, L'a') + L".exe";
        ASSERT_EQ((int)path.size(), length);
        EXPECT_EQ(MRender::LoadIconFromFile(path.c_str()), nullptr) << length;
    }
}

// ---------------------------------------------------------------- nine-grid and strips

namespace {

// A source whose nine regions (margins l, t, r, b) each have their own colour,
// placed at (ox, 0) of a wider image filled with a colour no region uses.
const DWORD kRegion[3][3] = {{0xFFFF0000, 0xFF00FFFF, 0xFF00FF00},
                             {0xFF808080, 0xFFFFFFFF, 0xFFFF8000},
                             {0xFF0000FF, 0xFFFF00FF, 0xFFFFFF00}};
// Seen in the target, this colour means that pixels were read from beyond the frame.
const DWORD kJunk = 0xFF102030;

// Turns a position into a row or column of kRegion. With size 34, lead 6 and trail 10, positions 0
// to 5 give 0, 6 to 23 give 1, and 24 onwards give 2.
int Band(int v, int lead, int size, int trail) { return v < lead ? 0 : v >= size - trail ? 2 : 1; }

} // namespace

struct NineGridCase {
    const char* name;
    int sw, sh, l, t, r, b;
    bool oneCorner; // drawn with DrawImageFrame (l = t = r = b)
};

class RenderNineGrid : public testing::TestWithParam<NineGridCase> {};

TEST_P(RenderNineGrid, EveryRegionLandsInPlace) {
    const NineGridCase& c = GetParam();
    const int ox = 40; // the second frame of a strip
    // The frame has 40 columns of junk to its left and 10 to its right, so an ignored offset or a
    // source that is too wide shows up on either side.
    Gdiplus::Bitmap source(ox + c.sw + 10, c.sh, PixelFormat32bppARGB);
    for (int y = 0; y < c.sh; ++y)
        for (int x = 0; x < ox + c.sw + 10; ++x) {
            int sx = x - ox;
            DWORD colour = (sx < 0 || sx >= c.sw) ? kJunk : kRegion[Band(y, c.t, c.sh, c.b)][Band(sx, c.l, c.sw, c.r)];
            source.SetPixel(x, y, Gdiplus::Color(colour));
        }

    Dib target(140, 110, 0xFF000000);
    // 126 x 96 px, larger than both source frames so that the middle parts must stretch, with a
    // black border left around it.
    MRect dest(7, 5, 133, 101);
    {
        // The Graphics is gone before the pixels are read, so its drawing has ended by then.
        Gdiplus::Graphics g(target.dc);
        if (c.oneCorner)
            MRender::DrawImageFrame(g, &source, dest, ox, 0, c.sw, c.sh, c.l);
        else
            MRender::DrawImageFrameMID(g, &source, dest, ox, 0, c.sw, c.sh, c.l, c.t, c.r, c.b);
    }
    // Centres of the nine destination regions, then the inner corner pixel of
    // each corner (corners are not scaled, so they end exactly at the margin).
    const int xs[3] = {dest.left + c.l / 2, (dest.left + c.l + dest.right - c.r) / 2, dest.right - c.r + c.r / 2};
    // For the "margins" case xs is 10, 68, 128 and ys is 9, 53, 97: half a margin in from each
    // side, and the middle of what lies between the margins.
    const int ys[3] = {dest.top + c.t / 2, (dest.top + c.t + dest.bottom - c.b) / 2, dest.bottom - c.b + c.b / 2};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) EXPECT_NEAR_RGB(target, xs[col], ys[row], ArgbToRef(kRegion[row][col]), 8);
    EXPECT_NEAR_RGB(target, dest.left + c.l - 1, dest.top + c.t - 1, ArgbToRef(kRegion[0][0]), 8);
    // On the right and bottom sides the corner begins at the margin, so its inner pixel has no - 1
    // as it has on the left and top.
    EXPECT_NEAR_RGB(target, dest.right - c.r, dest.top + c.t - 1, ArgbToRef(kRegion[0][2]), 8);
    EXPECT_NEAR_RGB(target, dest.left + c.l - 1, dest.bottom - c.b, ArgbToRef(kRegion[2][0]), 8);
    EXPECT_NEAR_RGB(target, dest.right - c.r, dest.bottom - c.b, ArgbToRef(kRegion[2][2]), 8);
    // Nothing is drawn outside dest.
    EXPECT_NEAR_RGB(target, 3, 3, RGB(0, 0, 0), 0);
    EXPECT_NEAR_RGB(target, 136, 104, RGB(0, 0, 0), 0);
}

// The second case has four different margins, so two that were mixed up would move a region's
// edge.
INSTANTIATE_TEST_SUITE_P(Render, RenderNineGrid,
                         testing::Values(NineGridCase{"corner", 30, 30, 8, 8, 8, 8, true},
                                         NineGridCase{"margins", 34, 30, 6, 8, 10, 7, false}),
                         [](const testing::TestParamInfo<NineGridCase>& i) { return std::string(i.param.name); });

TEST(RenderStrip, CornerZeroStretchesOneFrame) {
    // Three 10 x 10 frames side by side; frame 1 drawn into 40 x 40.
    const DWORD frames[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    Gdiplus::Bitmap strip(30, 10, PixelFormat32bppARGB);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x) strip.SetPixel(x, y, Gdiplus::Color(frames[x / 10]));
    Dib target(50, 50, 0xFF000000);
    {
        Gdiplus::Graphics g(target.dc);
        // Source x 10 picks the green frame, and corner 0 leaves no margins, so the whole frame is
        // stretched by 4.
        MRender::DrawImageFrame(g, &strip, MRect(5, 5, 45, 45), 10, 0, 10, 10, 0);
    }
    // The samples stay 6 px inside the target, more than one stretched source pixel, to keep clear
    // of blending at the frame's edges.
    for (int x : {11, 25, 39})
        for (int y : {11, 25, 39}) EXPECT_NEAR_RGB(target, x, y, RGB(0, 255, 0), 8);
    EXPECT_NEAR_RGB(target, 2, 25, RGB(0, 0, 0), 0);
    EXPECT_NEAR_RGB(target, 47, 25, RGB(0, 0, 0), 0);
}

// ---------------------------------------------------------------- gradient

TEST(RenderGradient, NothingForMeanAlphaZero) {
    Dib target(20, 20, 0x00204060);
    MRender::DrawGradient(target.dc, RECT{0, 0, 20, 20}, 0x00FF0000, 0x0000FF00, true, 64);
    MRender::DrawGradient(target.dc, RECT{0, 0, 20, 20}, 0x01FF0000, 0x0000FF00, false, 64); // (1 + 0) / 2
    // The whole pixel is compared, the alpha byte included, so even a draw that kept the colour
    // but changed that byte would fail.
    EXPECT_EQ(target.Get(10, 10), 0x00204060u);
    EXPECT_EQ(target.Get(0, 19), 0x00204060u);
}

TEST(RenderGradient, OpaqueDrawsDirectlyFromFirstToSecond) {
    for (bool vertical : {true, false}) {
        Dib target(64, 84, 0x00808080);
        // The rectangle covers columns 10 to 49 and rows 10 to 73, as right and bottom are
        // exclusive. The checks use its first and last line and one near the middle, 10 + 32 down
        // or 10 + 20 across.
        MRender::DrawGradient(target.dc, RECT{10, 10, 50, 74}, 0xFFFF0000, 0xFF0000FF, vertical, 64);
        if (vertical) {
            EXPECT_NEAR_RGB(target, 30, 10, RGB(255, 0, 0), 8);
            EXPECT_NEAR_RGB(target, 30, 73, RGB(0, 0, 255), 8);
            EXPECT_NEAR_RGB(target, 30, 42, RGB(128, 0, 128), 10);
        } else {
            EXPECT_NEAR_RGB(target, 10, 40, RGB(255, 0, 0), 8);
            EXPECT_NEAR_RGB(target, 49, 40, RGB(0, 0, 255), 8);
            EXPECT_NEAR_RGB(target, 30, 40, RGB(128, 0, 128), 10);
        }
        EXPECT_NEAR_RGB(target, 5, 5, RGB(128, 128, 128), 0);
        EXPECT_NEAR_RGB(target, 55, 80, RGB(128, 128, 128), 0);
        // Column 9 and row 74 are the first ones outside the rectangle, where an error of one
        // pixel would show.
        EXPECT_NEAR_RGB(target, 9, 40, RGB(128, 128, 128), 0);
        EXPECT_NEAR_RGB(target, 30, 74, RGB(128, 128, 128), 0);
    }
}

TEST(RenderGradient, TranslucentBlendsAtTheMeanAlpha) {
    // Alphas 255 and 0: the red gradient is blended over blue at 127.
    Dib target(30, 30, 0x000000FF);
    // Both colours are the same red, so only the alpha matters. It is (255 + 0) / 2 = 127 for
    // every row, not a ramp: red 127 over blue leaves 255 - 127 = 128 of the blue.
    MRender::DrawGradient(target.dc, RECT{5, 5, 25, 25}, 0xFFFF0000, 0x00FF0000, true, 64);
    for (int y : {5, 15, 24}) EXPECT_NEAR_RGB(target, 15, y, RGB(127, 0, 128), 3);
    EXPECT_NEAR_RGB(target, 2, 2, RGB(0, 0, 255), 0);
    EXPECT_NEAR_RGB(target, 27, 27, RGB(0, 0, 255), 0);
}

TEST(RenderGradient, SoftwareBandsRunFromSecondAtTheEnd) {
    // Vertical, 64 steps over 64 rows: one row per band, band t at row 63 - t.
    Dib target(4, 64, 0);
    RenderGradientBands(target.dc, RECT{0, 0, 4, 64}, 0xFF000000, 0xFFFF8040, true, 64);
    // Band t mixes t parts of the first colour with 64 - t parts of the second, over 64. Row 63 is
    // pure second and row 31 is half. Row 0 has t = 63 and still holds 1/64 of the second, here 3,
    // 2, 1, so the pure first colour is never drawn.
    EXPECT_EQ(target.Rgb(1, 63), RGB(0xFF, 0x80, 0x40));
    EXPECT_EQ(target.Rgb(1, 31), RGB(0xFF * 32 >> 6, 0x80 * 32 >> 6, 0x40 * 32 >> 6));
    EXPECT_EQ(target.Rgb(1, 0), RGB(0xFF >> 6, 0x80 >> 6, 0x40 >> 6));

    // Horizontal, 2 bands: the right half is second, the left half the mean.
    Dib wide(8, 2, 0);
    RenderGradientBands(wide.dc, RECT{0, 0, 8, 2}, 0xFF0000FE, 0xFF000002, false, 2);
    // Columns 4 to 7 are band 0, with blue 2. Columns 0 to 3 are band 1, with (254 + 2) / 2 = 128,
    // which is 0x80.
    EXPECT_EQ(wide.Rgb(7, 0), RGB(0, 0, 2));
    EXPECT_EQ(wide.Rgb(4, 1), RGB(0, 0, 2));
    EXPECT_EQ(wide.Rgb(3, 0), RGB(0, 0, 0x80));
    EXPECT_EQ(wide.Rgb(0, 1), RGB(0, 0, 0x80));

    // The step count chooses 2 to 64 bands.
    const int table[][2] = {{0, 2}, {3, 2}, {4, 4}, {7, 4}, {8, 8}, {16, 16}, {31, 16}, {32, 32}, {63, 32}, {64, 64}, {500, 64}};
    // The count is the largest power of two that is not above steps, held between 2 and 64: 7
    // gives 4, 31 gives 16, 500 gives 64.
    for (const auto& row : table) {
        Dib tall(1, 64, 0x00123456);
        RenderGradientBands(tall.dc, RECT{0, 0, 1, 64}, 0xFF000000, 0xFFFFFFFF, true, row[0]);
        int distinct = 1;
        // Counts the rows that differ from the one above, and with the first row that makes the
        // number of bands. Black to white keeps neighbours apart: even with 64 bands each differs
        // by about 4 levels.
        for (int y = 1; y < 64; ++y) distinct += tall.Get(0, y) != tall.Get(0, y - 1);
        EXPECT_EQ(distinct, row[1]) << "steps " << row[0];
    }
}

TEST(RenderGradient, SoftwareAlphaBlend) {
    struct Case {
        DWORD src;
        BYTE constant;
        COLORREF expected;
    } cases[] = {
        {0xFFFF0000, 255, RGB(255, 0, 0)},   // opaque source replaces
        {0xFFFF0000, 0, RGB(0, 0, 255)},     // constant 0 keeps the destination
        {0xFFFF0000, 127, RGB(127, 0, 128)}, // half way
        {0x00FF0000, 255, RGB(0, 0, 255)},   // transparent source pixel keeps it
    };
    for (const Case& c : cases) {
        // One source pixel is stretched over 4 x 4 px, so the whole square must have the same
        // blended colour.
        Dib src(1, 1, c.src);
        Dib dst(8, 8, 0xFF0000FF);
        // AC_SRC_ALPHA makes the pixel's own alpha count as well as the constant. With 255 and 127
        // the red gets 127 and the blue keeps 128.
        BLENDFUNCTION bf = {AC_SRC_OVER, 0, c.constant, AC_SRC_ALPHA};
        EXPECT_EQ(MRender::SoftwareAlphaBlend(dst.dc, 2, 2, 4, 4, src.dc, 0, 0, 1, 1, bf), 1);
        // 2 and 5 are the first and last pixel of the square on its diagonal; 1 and 6, checked
        // below, are just outside.
        for (int p : {2, 5}) {
            EXPECT_NEAR_RGB(dst, p, p, c.expected, 1);
            // The destination began with alpha 0xFF. A blended pixel ends with 0 even where its
            // colour is unchanged, while pixels outside keep 0xFF.
            EXPECT_EQ(dst.Get(p, p) >> 24, 0u) << "alpha byte";
        }
        EXPECT_EQ(dst.Get(1, 1), 0xFF0000FFu);
        EXPECT_EQ(dst.Get(6, 6), 0xFF0000FFu);
    }
    Dib src(1, 1, 0), dst(4, 4, 0);
    // A width of 0 is refused with the answer 0.
    EXPECT_EQ(MRender::SoftwareAlphaBlend(dst.dc, 0, 0, 0, 4, src.dc, 0, 0, 1, 1, BLENDFUNCTION{}), 0);
}

// ---------------------------------------------------------------- fades

TEST(RenderTransition, VerticalRowsFadeFromOneOpacityToTheOther) {
    // White source rows start at 256 (the rows above are black), so each
    // destination row's value is the alpha it was blended with.
    Dib src(4, 512, 0x00000000);
    src.FillRows(256, 512, 0x00FFFFFF);
    // 256 rows give about one alpha level per row, and equal heights mean that no row is scaled.
    MRect srcRect(0, 256, 4, 512), dstRect(0, 0, 4, 256);

    Dib down(4, 256, 0);
    // The percentages are transparency: 0 gives alpha 255 and 100 gives 0. The value answered
    // agrees with the alpha of the last row, here about 0.
    EXPECT_LE(MRender::DrawVerticalTransition(down.dc, src.dc, dstRect, srcRect, 0, 100), 1);
    EXPECT_EQ(GetRValue(down.Rgb(2, 0)), 255);
    EXPECT_NEAR(GetRValue(down.Rgb(2, 128)), 127, 1);
    EXPECT_LE(GetRValue(down.Rgb(2, 255)), 1);
    // No row may be brighter than the one above it. ASSERT stops at the first break instead of
    // reporting every later row.
    for (int y = 1; y < 256; ++y) ASSERT_LE(GetRValue(down.Rgb(1, y)), GetRValue(down.Rgb(1, y - 1))) << y;

    Dib up(4, 256, 0);
    EXPECT_GE(MRender::DrawVerticalTransition(up.dc, src.dc, dstRect, srcRect, 100, 0), 253);
    EXPECT_EQ(GetRValue(up.Rgb(2, 0)), 0);
    EXPECT_GE(GetRValue(up.Rgb(2, 255)), 253);

    Dib flat(4, 256, 0);
    // Equal ends give one alpha for all rows: 255 * (100 - 40) / 100 = 153.
    EXPECT_EQ(MRender::DrawVerticalTransition(flat.dc, src.dc, dstRect, srcRect, 40, 40), 153);
    for (int y : {0, 100, 255}) EXPECT_NEAR(GetRValue(flat.Rgb(0, y)), 153, 1) << y;

    Dib none(4, 4, 0);
    // Top and bottom are equal, so there is no row to draw; the answer is 255 and the target stays
    // as it was.
    EXPECT_EQ(MRender::DrawVerticalTransition(none.dc, src.dc, MRect(0, 2, 4, 2), srcRect, 0, 100), 255);
    EXPECT_EQ(none.Get(0, 2), 0u);
}

TEST(RenderTransition, HorizontalColumnsFade) {
    Dib src(512, 4, 0x00000000);
    // The columns left of 256 are black, so a source offset that was ignored would give dark
    // pixels where white is expected.
    src.FillColumns(256, 512, 0x00FFFFFF);
    Dib dst(256, 4, 0);
    EXPECT_LE(MRender::DrawHorizontalTransition(dst.dc, src.dc, MRect(0, 0, 256, 4), MRect(256, 0, 512, 4), 0, 100), 1);
    EXPECT_EQ(GetRValue(dst.Rgb(0, 2)), 255);
    EXPECT_NEAR(GetRValue(dst.Rgb(128, 2)), 127, 1);
    EXPECT_LE(GetRValue(dst.Rgb(255, 2)), 1);
    // Left and right are equal, and as with an empty height the answer is 255.
    EXPECT_EQ(MRender::DrawHorizontalTransition(dst.dc, src.dc, MRect(5, 0, 5, 4), MRect(256, 0, 512, 4), 0, 100), 255);
}

TEST(RenderTransition, RightBottomSquareFadesWithDistance) {
    Dib src(20, 20, 0x00FFFFFF);
    Dib dst(20, 20, 0);
    // The square is 10 px wide and ends at the bottom right corner, so it starts at (10, 10). The
    // alpha is 255 * (1 - distance / 10): at (12, 14) the distance is about 4.47, which gives
    // about 140.
    MRender::DrawRightBottomTransition(dst.dc, src.dc, MRect(0, 0, 20, 20), 10, 0);
    EXPECT_EQ(GetRValue(dst.Rgb(10, 10)), 255); // the square's top-left
    EXPECT_NEAR(GetRValue(dst.Rgb(15, 10)), 127, 1); // distance 5 of 10
    EXPECT_NEAR(GetRValue(dst.Rgb(12, 14)), 140, 1); // distance sqrt(20)
    EXPECT_EQ(GetRValue(dst.Rgb(19, 19)), 0);       // beyond n
    EXPECT_EQ(dst.Get(9, 9), 0u);                   // outside the square
}

// ---------------------------------------------------------------- small helpers

TEST(RenderHelpers, GetOriginPoint) {
    // Centred means (100 - 20) / 2 = 40 and (50 - 10) / 2 = 20; right and bottom mean 80 and 40.
    // The last case combines two flags per axis, which matches neither and falls back to 0.
    struct Case {
        UINT h, v;
        int x, y;
    } cases[] = {{DT_CENTER, DT_VCENTER, 40, 20}, {DT_RIGHT, DT_BOTTOM, 80, 40}, {DT_LEFT, DT_TOP, 0, 0},
                 {DT_CENTER | DT_RIGHT, DT_VCENTER | DT_BOTTOM, 0, 0}};
    for (const Case& c : cases) {
        MPoint plain = MRender::GetOriginPoint(100, 50, 20, 10, c.h, c.v);
        EXPECT_EQ(plain, MPoint(c.x, c.y)) << c.h << "/" << c.v;
        // The overload that takes a rectangle adds its left and top, and 2 more to y. Callers that
        // switch between the overloads get text 2 px lower or higher.
        MPoint in = MRender::GetOriginPoint(MRect(0, 0, 100, 50), 20, 10, c.h, c.v);
        EXPECT_EQ(in, MPoint(c.x, c.y + 2));
        MPoint moved = MRender::GetOriginPoint(MRect(7, 9, 107, 59), 20, 10, c.h, c.v);
        EXPECT_EQ(moved, MPoint(7 + c.x, 9 + c.y + 2));
    }
    // 11 - 4 leaves 7, and half of it is cut to 3.
    EXPECT_EQ(MRender::GetOriginPoint(11, 11, 4, 4, DT_CENTER, DT_VCENTER), MPoint(3, 3)); // truncating
}

TEST(RenderHelpers, CheckAlphaColor) {
    const DWORD table[][2] = {{0xFF000000, 0xFF000001}, {0x00000000, 0x00000001}, {0x80000000, 0x80000001},
                              {0xFF000100, 0xFF000100}, {0xFF000001, 0xFF000001}, {0x00FFFFFF, 0x00FFFFFF}};
    for (const auto& row : table) {
        DWORD c = row[0];
        // Changes its argument in place. Only pure black gets a blue of 1, whatever its alpha; the
        // alpha and every other colour stay as they are.
        MRender::CheckAlphaColor(c);
        EXPECT_EQ(c, row[1]) << std::hex << row[0];
    }
}

TEST(RenderHelpers, PlainFillsAndText) {
    Dib target(40, 20, 0x00FFFFFF);
    // Takes x, y, width and height, so it fills columns 2 to 5 and rows 3 to 7. The two white
    // checks are one past each edge.
    MRender::FillSolidRect(target.dc, 2, 3, 4, 5, RGB(10, 20, 30));
    EXPECT_EQ(target.Rgb(2, 3), RGB(10, 20, 30));
    EXPECT_EQ(target.Rgb(5, 7), RGB(10, 20, 30));
    EXPECT_EQ(target.Rgb(6, 7), RGB(255, 255, 255));
    EXPECT_EQ(target.Rgb(5, 8), RGB(255, 255, 255));

    MRender::DrawColor(target.dc, RECT{10, 0, 20, 10}, 0x00FF0000); // alpha 0: nothing
    EXPECT_EQ(target.Rgb(15, 5), RGB(255, 255, 255));
    MRender::DrawColor(target.dc, RECT{10, 0, 20, 10}, 0xFFFF0000);
    EXPECT_NEAR_RGB(target, 15, 5, RGB(255, 0, 0), 1);
    // Alpha 0x80 is 128, so white keeps 255 - 128 = 127 of its red and green while the blue stays
    // full.
    MRender::DrawColor(target.dc, RECT{20, 0, 30, 10}, 0x800000FF);
    EXPECT_NEAR_RGB(target, 25, 5, RGB(127, 127, 255), 2);
    EXPECT_EQ(target.Rgb(30, 5), RGB(255, 255, 255));

    // Text: colour and font are restored, the background mode stays transparent.
    Dib text(60, 20, 0x00FFFFFF);
    GdiObject<HFONT> font(CreateFontW(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
    // A text colour that is used nowhere else, so that finding it again afterwards proves it was
    // put back.
    SetTextColor(text.dc, RGB(1, 2, 3));
    // The mode starts as OPAQUE, so the TRANSPARENT found at the end can only come from the calls
    // below.
    SetBkMode(text.dc, OPAQUE);
    HGDIOBJ fontBefore = GetCurrentObject(text.dc, OBJ_FONT);
    MRect rc(0, 0, 60, 20);
    // A null text draws nothing and answers 0.
    EXPECT_EQ(MRender::DrawTextW(text.dc, rc, nullptr, RGB(255, 0, 0), font, DT_SINGLELINE), 0);
    EXPECT_GT(MRender::DrawTextW(text.dc, rc, L"HHHH", RGB(255, 0, 0), font, DT_SINGLELINE | DT_VCENTER), 0);
    EXPECT_EQ(GetTextColor(text.dc), RGB(1, 2, 3));
    // The font must be out of the DC again before the GdiObject ends, as a font that is still
    // selected can't be deleted properly.
    EXPECT_EQ(GetCurrentObject(text.dc, OBJ_FONT), fontBefore);
    EXPECT_EQ(GetBkMode(text.dc), TRANSPARENT);
    int red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) red += text.Rgb(x, y) == RGB(255, 0, 0);
    // Smoothed edges are not pure red, so the test only asks for enough full pixels to show that
    // letters were drawn.
    EXPECT_GT(red, 10);
}

TEST(RenderHelpers, RoundRectangles) {
    const Gdiplus::Color fill(255, 255, 0, 0);
    // One radius of 5: (2, 2) is inside the corner arc, (0, 0) outside.
    {
        Dib target(40, 40, 0);
        Gdiplus::Graphics g(target.dc);
        MRender::DrawRoundRectange(g, 0, 0, 40, 40, 5, fill);
        g.Flush();
        // The arc's centre is (5, 5). (2, 2) is about 4.2 away from it, within the radius, and (0,
        // 0) is about 7.1 away.
        EXPECT_NEAR_RGB(target, 20, 20, RGB(255, 0, 0), 0);
        EXPECT_NEAR_RGB(target, 2, 2, RGB(255, 0, 0), 0);
        EXPECT_NEAR_RGB(target, 0, 0, RGB(0, 0, 0), 0);
    }
    // Ratio 4 on 40 x 40: radii of 40 / 4 / 2 = 5, same corners.
    {
        Dib target(40, 40, 0);
        Gdiplus::Graphics g(target.dc);
        MRender::DrawRoundRectange(g, 0, 0, 40, 40, 4, fill, 1, true, fill);
        g.Flush();
        EXPECT_NEAR_RGB(target, 20, 20, RGB(255, 0, 0), 0);
        EXPECT_NEAR_RGB(target, 2, 2, RGB(255, 0, 0), 0);
        EXPECT_NEAR_RGB(target, 0, 0, RGB(0, 0, 0), 0);
    }
    // Ratio 2 on 100 x 20: radii 25 and 5 differ by more than 10, so both are
    // 5; a 25-wide arc would leave (3, 1) outside.
    {
        Dib target(100, 20, 0);
        Gdiplus::Graphics g(target.dc);
        MRender::DrawRoundRectange(g, 0, 0, 99, 19, 2, fill, 1, true, fill);
        g.Flush();
        // With radii of 5, (3, 1) is about 4.5 from the centre (5, 5) and so inside. With radii of
        // 25 and 5 it would give 0.77 + 0.64 = 1.41 in the ellipse equation, above 1 and so
        // outside.
        EXPECT_NEAR_RGB(target, 3, 1, RGB(255, 0, 0), 0);
        EXPECT_NEAR_RGB(target, 50, 10, RGB(255, 0, 0), 0);
    }
    // Without fill only the outline is drawn.
    {
        Dib target(40, 40, 0);
        Gdiplus::Graphics g(target.dc);
        // The outline takes the first colour, red. The green one is for the inside and must not
        // appear when filling is off.
        MRender::DrawRoundRectange(g, 0, 0, 39, 39, 4, fill, 1, false, Gdiplus::Color(255, 0, 255, 0));
        g.Flush();
        EXPECT_NEAR_RGB(target, 20, 20, RGB(0, 0, 0), 0);
        EXPECT_NEAR_RGB(target, 20, 0, RGB(255, 0, 0), 0);
    }
}

TEST(RenderHelpers, TextBounds) {
    // The library's built-in font, so the result does not hang on installed fonts.
    HINSTANCE dll = GetModuleHandleW(L"Qelvo.dll");
    HRSRC res = FindResourceW(dll, MAKEINTRESOURCEW(106), L"TTF");
    ASSERT_NE(res, nullptr);
    Gdiplus::PrivateFontCollection fonts;
    // The font is read from the library's mapped resource, which needs no freeing and stays valid
    // while the library is loaded.
    ASSERT_EQ(fonts.AddMemoryFont(LockResource(LoadResource(dll, res)), SizeofResource(dll, res)), Gdiplus::Ok);
    Gdiplus::FontFamily family;
    int found = 0;
    fonts.GetFamilies(1, &family, &found);
    ASSERT_EQ(found, 1);
    // A size in pixels keeps the expected heights free of the screen's resolution.
    Gdiplus::Font font(&family, 13.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    ASSERT_EQ(font.GetLastStatus(), Gdiplus::Ok);
    Gdiplus::REAL fh = font.GetHeight(0.0f);
    // A whole height gets 1 added and any other gets 4 before the cut to an int: 15.0 gives 16,
    // 15.7 gives 19.
    int oneLine = (int)(fh + (fh == (float)(int)fh ? 1.0f : 4.0f));
    Gdiplus::Size one = MRender::GetTextBounds(font, L"W");
    Gdiplus::Size four = MRender::GetTextBounds(font, L"WWWW");
    EXPECT_GT(one.Width, 0);
    EXPECT_GT(four.Width, 3 * one.Width);
    EXPECT_EQ(one.Height, oneLine);

    // Laid out in a width: the width is bounded by it; one line is a + 1 high.
    Gdiplus::StringFormat wrap(0);
    Gdiplus::Size single = MRender::GetTextBounds(font, wrap, 1000, L"aaa bbb ccc ddd");
    Gdiplus::Size narrow = MRender::GetTextBounds(font, wrap, 30, L"aaa bbb ccc ddd");
    // Same rule with 2 in place of 4, then one more: a height of 15.7 gives 17 + 1 = 18.
    EXPECT_EQ(single.Height, (int)(fh + (fh == (float)(int)fh ? 1.0f : 2.0f)) + 1);
    EXPECT_GT(single.Width, 60);
    // The bound is the layout width of 30 plus 1.
    EXPECT_LE(narrow.Width, 31);
}

// ---------------------------------------------------------------- bitmap file

TEST(RenderBitmapFile, TenByThreeIs24BitBmp) {
    // Ten pixels of 3 bytes make 30, padded to 32 so that a row is a multiple of 4. Three rows and
    // 54 bytes of headers give the 150 checked below.
    Dib bitmap(10, 3, 0);
    // Red grows with x, green with y, and blue falls with x, so swapped channels or rows in the
    // wrong order can't match.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x) bitmap.At(x, y) = (DWORD)((x * 20 + 5) << 16 | (y * 70 + 3) << 8 | (200 - x));
    std::wstring path = ExeFolder() + L"render_save.bmp";
    ASSERT_EQ(MRender::SaveBitmapToFile(bitmap.surface.Bitmap(), path.c_str()), 1);
    std::vector<BYTE> d = ReadFileBytes(path);
    // ASSERT rather than EXPECT, because the reads below index the vector without a check.
    ASSERT_EQ(d.size(), 150u);
    EXPECT_EQ(U16(d, 0), 0x4D42);
    EXPECT_EQ(U32(d, 2), 150u);   // file size
    EXPECT_EQ(U32(d, 6), 0u);     // reserved
    EXPECT_EQ(U32(d, 10), 54u);   // pixel offset
    EXPECT_EQ(U32(d, 14), 40u);   // header size
    EXPECT_EQ(U32(d, 18), 10u);   // width
    EXPECT_EQ(U32(d, 22), 3u);    // height, bottom-up
    EXPECT_EQ(U16(d, 26), 1);     // planes
    EXPECT_EQ(U16(d, 28), 24);    // bits
    // Compression, image size, resolution and the two colour counts are all 0, which is valid for
    // an uncompressed 24-bit bitmap.
    for (size_t o = 30; o < 54; o += 4) EXPECT_EQ(U32(d, o), 0u) << "header offset " << o;
    for (int row = 0; row < 3; ++row) {
        // The file starts with the bottom row, so file row 0 is y 2. Within a pixel the order is
        // blue, green, red.
        int y = 2 - row;
        for (int x = 0; x < 10; ++x) {
            size_t o = 54 + row * 32 + x * 3;
            EXPECT_EQ(d[o], 200 - x) << x << "," << y;
            EXPECT_EQ(d[o + 1], y * 70 + 3) << x << "," << y;
            EXPECT_EQ(d[o + 2], x * 20 + 5) << x << "," << y;
        }
        // The two bytes that pad the row must be written as 0, not left with whatever the buffer
        // held.
        EXPECT_EQ(d[54 + row * 32 + 30], 0);
        EXPECT_EQ(d[54 + row * 32 + 31], 0);
    }
    DeleteFileW(path.c_str());
}

TEST(RenderBitmapFile, FailuresReportZeroAndWriteNothing) {
    std::wstring path = ExeFolder() + L"render_fail.bmp";
    // A file from an earlier run would make the checks below fail for no reason.
    DeleteFileW(path.c_str());
    GdiObject<HBRUSH> brush(CreateSolidBrush(RGB(1, 2, 3)));
    HBITMAP gone;
    {
        WindowDC screen(nullptr);
        gone = CreateCompatibleBitmap(screen, 4, 4);
        // The variable keeps its value after the bitmap is gone, which gives a handle that is not
        // null but no longer names a bitmap.
        DeleteObject(gone);
    }
    struct Case {
        const char* what;
        HBITMAP bitmap;
    } cases[] = {{"null", nullptr}, {"brush", (HBITMAP)brush.Get()}, {"deleted", gone}};
    for (const Case& c : cases) {
        // The brush is a live GDI object of the wrong kind, so a test for null alone would let it
        // through. The bitmap must be checked before the file is created.
        EXPECT_EQ(MRender::SaveBitmapToFile(c.bitmap, path.c_str()), 0) << c.what;
        EXPECT_FALSE(FileExists(path)) << c.what;
    }
    Dib ok(4, 4, 0);
    // The bitmap is good here and the folder is missing, so the failure comes from opening the
    // file.
    EXPECT_EQ(MRender::SaveBitmapToFile(ok.surface.Bitmap(), (ExeFolder() + L"no_such_dir\\x.bmp").c_str()), 0);
}

// ---------------------------------------------------------------- GDI objects are paid back

TEST(RenderLeaks, HundredThousandBitmapsAndGradients) {
    Dib target(2, 2, 0);
    int bitmapFailedAt = -1, gradientFailedAt = -1;
    // Windows limits a process to 10,000 GDI handles by default, so a leak of one per pass would
    // fail long before the end. The failing pass is kept in a variable, to be reported once.
    for (int i = 0; i < 100000 && bitmapFailedAt < 0 && gradientFailedAt < 0; ++i) {
        BYTE* bits = nullptr;
        HBITMAP bmp = MRender::CreateARGB32Bitmap(target.dc, 8, 8, &bits);
        if (!bmp || !bits) bitmapFailedAt = i;
        DeleteObject(bmp);

        // Alpha below 255: a working DC and bitmap per call.
        target.At(0, 0) = 0x000000FF;
        // The pixel is set back to blue before each call, or the red of the last pass would hide a
        // failure. The mean alpha is (255 + 128) / 2 = 191, so red should reach about 191; it
        // stays 0 if nothing was drawn.
        MRender::DrawGradient(target.dc, RECT{0, 0, 2, 2}, 0xFFFF0000, 0x80FF0000, true, 64);
        if (((target.Get(0, 0) >> 16) & 0xFF) < 100) gradientFailedAt = i;
    }
    EXPECT_EQ(bitmapFailedAt, -1);
    EXPECT_EQ(gradientFailedAt, -1);
}
