// MImageList: indexes and refusals of inserts, missing files, frame counts,
// lookups, both drawing forms (read back from a DIB) and concurrent use.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

constexpr DWORD RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, YELLOW = 0xFFFFFF00;
constexpr DWORD WHITE = 0x00FFFFFF;  // background of the test surface (RGB part only)

std::wstring Full(const std::wstring& name) { return SkinFolder() + name; }

// A strip of `frames` solid frames of w x h, coloured RED, GREEN, BLUE, YELLOW in turn.
bool MakeStrip(const std::wstring& name, int frames, int w, int h) {
    static const DWORD colours[] = {RED, GREEN, BLUE, YELLOW};
    return MakeSkinPng(name, frames * w, h, [=](int x, int) { return colours[(x / w) % 4]; });
}

// CRC-32 of PNG chunks.
DWORD Crc32(const BYTE* data, size_t size, DWORD crc = 0xFFFFFFFF) {
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return crc;
}

void PutBE(std::vector<BYTE>& out, DWORD v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((BYTE)(v >> shift));
}

// A solid PNG whose pHYs chunk says dpi (the encoder of GDI+ may not write one).
bool MakePngAtDpi(const std::wstring& name, int w, int h, DWORD colour, int dpi) {
    if (!MakeSkinPng(name, w, h, [=](int, int) { return colour; })) return false;
    HANDLE f = CreateFileW(Full(name).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    std::vector<BYTE> png(GetFileSize(f, nullptr));
    DWORD got = 0;
    ReadFile(f, png.data(), (DWORD)png.size(), &got, nullptr);
    CloseHandle(f);
    const size_t afterHeader = 8 + 25;  // signature, then the IHDR chunk
    if (got != png.size() || png.size() < afterHeader) return false;
    // Drop a pHYs chunk the encoder may have written, then insert ours after IHDR.
    std::vector<BYTE> out(png.begin(), png.begin() + afterHeader);
    for (size_t at = afterHeader; at + 12 <= png.size();) {
        DWORD len = (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        size_t next = at + 12 + len;
        if (memcmp(&png[at + 4], "pHYs", 4) != 0) out.insert(out.end(), png.begin() + at, png.begin() + next);
        at = next;
    }
    std::vector<BYTE> chunk = {'p', 'H', 'Y', 's'};
    const DWORD perMetre = (DWORD)(dpi / 0.0254 + 0.5);
    PutBE(chunk, perMetre);
    PutBE(chunk, perMetre);
    chunk.push_back(1);  // unit: metre
    std::vector<BYTE> phys;
    PutBE(phys, 9);
    phys.insert(phys.end(), chunk.begin(), chunk.end());
    PutBE(phys, Crc32(chunk.data(), chunk.size()) ^ 0xFFFFFFFF);
    out.insert(out.begin() + afterHeader, phys.begin(), phys.end());
    f = CreateFileW(Full(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    WriteFile(f, out.data(), (DWORD)out.size(), &put, nullptr);
    CloseHandle(f);
    return put == out.size();
}

// A white 32-bit DIB to draw into.
struct Canvas {
    MemorySurface surface;
    explicit Canvas(int w, int h) {
        surface.CreateDIB(nullptr, w, h, nullptr);
        RECT rc = {0, 0, w, h};
        FillRect(surface.DC(), &rc, (HBRUSH)GetStockObject(WHITE_BRUSH));
    }
    DWORD Rgb(int x, int y) { return DibPixel(surface.Bitmap(), x, y) & 0x00FFFFFF; }
};

struct CountCtx { MImageList* list; int count; };
DWORD WINAPI CountOnThread(LPVOID p) {
    auto* c = (CountCtx*)p;
    c->count = c->list->GetImageCount();
    return 0;
}

struct WriterCtx { MImageList* list; const wchar_t* path; volatile LONG stop; };
DWORD WINAPI WriteOnThread(LPVOID p) {
    auto* c = (WriterCtx*)p;
    for (int i = 0; i < 100; ++i) {
        c->list->AddImage(c->path, i, 3);
        c->list->InsertImage(0, c->path, i, 3);
        if (i % 3 == 2) c->list->DelAllImages();
    }
    InterlockedExchange(&c->stop, 1);
    return 0;
}

class ImageListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(MakeStrip(L"il_strip3.png", 3, 10, 10));   // 30 x 10, three frames
        ASSERT_TRUE(MakeStrip(L"il_strip4.png", 4, 10, 10));   // 40 x 10, four frames
        ASSERT_TRUE(MakeStrip(L"il_wide.png", 3, 30, 20));     // 90 x 20
        RemoveSkinFile(L"il_missing.png");
    }
    MImageList list;
};

TEST_F(ImageListTest, InsertIndexesAndRefusals) {
    EXPECT_EQ(0, list.AddImage(Full(L"il_strip3.png").c_str(), 10, 3));
    EXPECT_EQ(1, list.AddImage(Full(L"il_strip4.png").c_str(), 11, 4));
    // Inserting at 0 moves the others back.
    EXPECT_EQ(0, list.InsertImage(0, Full(L"il_wide.png").c_str(), 12, 3));
    ASSERT_EQ(3, list.GetImageCount());
    EXPECT_EQ(12, list.GetItemImageData(0)->id);
    EXPECT_EQ(10, list.GetItemImageData(1)->id);
    EXPECT_EQ(11, list.GetItemImageData(2)->id);
    // Inserting in the middle.
    EXPECT_EQ(2, list.InsertImage(2, Full(L"il_strip3.png").c_str(), 13, 3));
    EXPECT_EQ(13, list.GetItemImageData(2)->id);
    EXPECT_EQ(11, list.GetItemImageData(3)->id);

    // The end is reached with -1 only; other indexes outside the list and null paths are refused.
    struct Refusal { int index; const wchar_t* path; } refusals[] = {
        {4, L"il_strip3.png"}, {99, L"il_strip3.png"}, {-2, L"il_strip3.png"}, {-1, nullptr}, {0, nullptr},
    };
    for (const Refusal& r : refusals) {
        std::wstring path = r.path ? Full(r.path) : L"";
        EXPECT_EQ(-1, list.InsertImage(r.index, r.path ? path.c_str() : nullptr, 99, 3)) << "index " << r.index;
    }
    EXPECT_EQ(-1, list.AddImage(nullptr, 99, 3));
    EXPECT_EQ(4, list.GetImageCount());
    EXPECT_EQ(nullptr, list.GetImageDataByID(99));

    // An empty list accepts -1 only.
    MImageList empty;
    EXPECT_EQ(-1, empty.InsertImage(0, Full(L"il_strip3.png").c_str(), 1, 3));
    EXPECT_EQ(0, empty.InsertImage(-1, Full(L"il_strip3.png").c_str(), 1, 3));
}

TEST_F(ImageListTest, EntryFieldsFrameCountsAndMissingFiles) {
    std::wstring wide = Full(L"il_wide.png"), missing = Full(L"il_missing.png");
    struct Case { const std::wstring* path; int count; int frames, width, height; bool loaded; } cases[] = {
        {&wide, 3, 3, 30, 20, true},
        {&wide, 1, 1, 90, 20, true},
        {&wide, 0, 1, 90, 20, true},    // a count below 1 is one frame
        {&wide, -4, 1, 90, 20, true},
        {&wide, 7, 7, 12, 20, true},    // 90 / 7, truncated
        {&missing, 4, 4, 0, 0, false},  // still an entry, without image
    };
    for (const Case& c : cases) {
        int index = list.AddImage(c.path->c_str(), 5, c.count);
        ASSERT_GE(index, 0);
        _M_IAMGELIST* e = list.GetItemImageData(index);
        ASSERT_NE(nullptr, e);
        EXPECT_EQ(c.loaded, e->image != nullptr) << "count " << c.count;
        EXPECT_EQ(c.frames, e->frameCount) << "count " << c.count;
        EXPECT_EQ(c.width, e->frameWidth) << "count " << c.count;
        EXPECT_EQ(c.height, e->frameHeight) << "count " << c.count;
        EXPECT_STREQ(c.path->c_str(), e->path);
    }
}

TEST_F(ImageListTest, LookupsByIndexAndId) {
    list.AddImage(Full(L"il_strip3.png").c_str(), 7, 3);
    list.AddImage(Full(L"il_strip4.png").c_str(), 8, 4);
    list.AddImage(Full(L"il_wide.png").c_str(), 7, 3);  // a second entry with id 7

    EXPECT_EQ(list.GetItemImageData(0), list.GetImageDataByID(7));  // first in list order
    EXPECT_EQ(list.GetItemImageData(1), list.GetImageDataByID(8));
    EXPECT_EQ(nullptr, list.GetImageDataByID(9));
    EXPECT_EQ(nullptr, list.GetItemImageData(-1));
    EXPECT_EQ(nullptr, list.GetItemImageData(3));
    EXPECT_STREQ(Full(L"il_strip4.png").c_str(), list.GetImagePath(1));
    EXPECT_STREQ(Full(L"il_strip3.png").c_str(), list.GetImagePathByID(7));

    // Misses give an empty path and leave the lock free for other threads.
    EXPECT_STREQ(L"", list.GetImagePath(-1));
    EXPECT_STREQ(L"", list.GetImagePath(3));
    EXPECT_STREQ(L"", list.GetImagePathByID(9));
    CountCtx ctx = {&list, -1};
    HANDLE t = CreateThread(nullptr, 0, CountOnThread, &ctx, 0, nullptr);
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(t, 5000)) << "the lock was left held";
    CloseHandle(t);
    EXPECT_EQ(3, ctx.count);

    EXPECT_EQ(1, list.SetDrawImgSize(16, 12));
    EXPECT_EQ(16, list.GetIconSize().Width);
    EXPECT_EQ(12, list.GetIconSize().Height);

    EXPECT_EQ(1, list.DelAllImages());
    EXPECT_EQ(0, list.GetImageCount());
    EXPECT_EQ(nullptr, list.GetImageDataByID(7));
    EXPECT_EQ(0, list.AddImage(Full(L"il_strip3.png").c_str(), 7, 3));
}

TEST_F(ImageListTest, StretchedFormDrawsTheFirstFrameIntoTheRectangle) {
    list.AddImage(Full(L"il_strip3.png").c_str(), 1, 3);
    list.AddImage(Full(L"il_missing.png").c_str(), 2, 3);
    Canvas canvas(60, 40);
    {
        Gdiplus::Graphics g(canvas.surface.DC());
        list.DrawItemIcon(g, MRect(10, 5, 50, 35), 0);  // 40 x 30 from a 10 x 10 frame
        list.DrawItemIcon(g, MRect(0, 0, 60, 40), 1);   // no image: nothing
        list.DrawItemIcon(g, MRect(0, 0, 60, 40), 5);   // no entry: nothing
        list.DrawItemIcon(g, MRect(0, 0, 60, 40), -1);
    }
    // Interior pixels only (edges of a stretch vary): frame 0, never the whole strip.
    EXPECT_EQ(RED & 0xFFFFFF, canvas.Rgb(15, 10));
    EXPECT_EQ(RED & 0xFFFFFF, canvas.Rgb(30, 20));
    EXPECT_EQ(RED & 0xFFFFFF, canvas.Rgb(42, 28));
    EXPECT_EQ(WHITE, canvas.Rgb(5, 20));             // outside the rectangle
    EXPECT_EQ(WHITE, canvas.Rgb(55, 20));
    EXPECT_EQ(WHITE, canvas.Rgb(30, 2));
    EXPECT_EQ(WHITE, canvas.Rgb(30, 38));
}

TEST_F(ImageListTest, StateFormDrawsOneFrameUnscaledAndCentred) {
    list.AddImage(Full(L"il_strip4.png").c_str(), 1, 4);
    struct Case { int state; DWORD colour; } cases[] = {
        {0, RED}, {1, GREEN}, {2, BLUE}, {3, YELLOW}, {7, YELLOW} /* last frame */, {-3, RED} /* first frame */,
    };
    for (const Case& c : cases) {
        Canvas canvas(40, 40);
        {
            Gdiplus::Graphics g(canvas.surface.DC());
            list.DrawItemIcon(g, MRect(0, 0, 40, 40), 0, c.state);  // the 10 x 10 frame at (15, 15)
        }
        EXPECT_EQ(c.colour & 0xFFFFFF, canvas.Rgb(16, 16)) << "state " << c.state;
        EXPECT_EQ(c.colour & 0xFFFFFF, canvas.Rgb(23, 23)) << "state " << c.state;
        EXPECT_EQ(WHITE, canvas.Rgb(13, 20)) << "state " << c.state;
        EXPECT_EQ(WHITE, canvas.Rgb(26, 20)) << "state " << c.state;
        EXPECT_EQ(WHITE, canvas.Rgb(20, 26)) << "state " << c.state;
    }
    // Odd sizes centre with integer division: (31 - 10) / 2 = 10.
    Canvas canvas(40, 40);
    {
        Gdiplus::Graphics g(canvas.surface.DC());
        list.DrawItemIcon(g, MRect(5, 5, 36, 36), 0, 1);
    }
    EXPECT_EQ(GREEN & 0xFFFFFF, canvas.Rgb(15, 20));
    EXPECT_EQ(GREEN & 0xFFFFFF, canvas.Rgb(24, 15));
    EXPECT_EQ(WHITE, canvas.Rgb(14, 20));
    EXPECT_EQ(WHITE, canvas.Rgb(25, 20));
}

// An image whose file says 72 dpi still comes out at its pixel size.
TEST_F(ImageListTest, ResolutionOfTheFileDoesNotScaleTheFrame) {
    ASSERT_TRUE(MakePngAtDpi(L"il_72dpi.png", 20, 10, BLUE, 72));  // two 10 x 10 frames
    list.AddImage(Full(L"il_72dpi.png").c_str(), 1, 2);
    _M_IAMGELIST* e = list.GetItemImageData(0);
    ASSERT_TRUE(e && e->image);
    ASSERT_NEAR(72.0, e->image->GetHorizontalResolution(), 0.5);
    EXPECT_EQ(10, e->frameWidth);
    Canvas canvas(40, 40);
    {
        Gdiplus::Graphics g(canvas.surface.DC());
        list.DrawItemIcon(g, MRect(0, 0, 40, 40), 0, 0);
    }
    EXPECT_EQ(BLUE & 0xFFFFFF, canvas.Rgb(15, 15));
    EXPECT_EQ(BLUE & 0xFFFFFF, canvas.Rgb(24, 24));
    EXPECT_EQ(WHITE, canvas.Rgb(26, 26));  // a frame scaled by 96 / 72 would reach (28, 28)
    EXPECT_EQ(WHITE, canvas.Rgb(14, 14));
}

// One thread adds and empties the list while another draws from it.
TEST_F(ImageListTest, DrawingWhileAnotherThreadChangesTheList) {
    std::wstring path = Full(L"il_strip3.png");
    WriterCtx ctx = {&list, path.c_str(), 0};
    HANDLE writer = CreateThread(nullptr, 0, WriteOnThread, &ctx, 0, nullptr);
    ASSERT_NE(nullptr, writer);
    WithWatchdog(60000, [&] {
        Canvas canvas(30, 30);
        Gdiplus::Graphics g(canvas.surface.DC());
        while (!ctx.stop) {
            list.DrawItemIcon(g, MRect(0, 0, 30, 30), 0);
            list.DrawItemIcon(g, MRect(0, 0, 30, 30), 1, 2);
        }
    }, "drawing while the list changes");
    WaitForSingleObject(writer, 60000);
    CloseHandle(writer);
    SUCCEED();
}

} // namespace
