// Paint manager caches: skin images by path and by resource id, the
// built-in font, font files and installed families.
#include "TestSupport.h"
#include "Folders.h"
#include <gtest/gtest.h>
#include <string>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// Asks a PaintManager for the same images and fonts repeatedly and compares the returned pointers,
// so a cache hit shows as an equal pointer and a failed load as null. ProbeManager makes the
// manager's cache containers accessible, so that the tests can also count entries and see that
// failures leave none behind. Each test builds its own manager, so no entry passes from one test
// to the next. Files on disk and the static Manager::m_hInstance do outlive a manager, which is
// why tests remove leftovers or put the old value back.
struct ProbeManager : PaintManager {
    using PaintManager::m_fontResources;
    using PaintManager::m_fonts;
    using PaintManager::m_imagesByAppId;
    using PaintManager::m_imagesByLibId;
    using PaintManager::m_imagesByPath;
};

// Ignores the position, so the picture is one flat colour with 0xFF in the top byte; the tests
// compare sizes and pointers, not pixels.
DWORD Opaque(int, int) { return 0xFF336699; }

// ===== images =====

TEST(PaintManagerImages, PathEntryKeepsTheFramesOfItsFirstRequest) {
    ASSERT_TRUE(MakeSkinPng(L"btn.png", 200, 30, Opaque));
    ProbeManager pm;
    // The width is split among the frames and the height is left whole: 200 / 4 gives 50, and 30
    // stays 30.
    ImgResInfo* info = pm.AddImgResInfo(L"btn.png", 4);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->image, nullptr);
    EXPECT_EQ(info->frameWidth, 50);
    EXPECT_EQ(info->frameHeight, 30);
    EXPECT_EQ(info->frameCount, 4);
    EXPECT_STREQ(info->path, L"btn.png");
    EXPECT_EQ(info->resourceId, 0u);

    // Asking for 2 frames must not slice the entry again. A frame width of 100 here would also
    // change what holders of the first pointer see.
    ImgResInfo* again = pm.AddImgResInfo(L"btn.png", 2);
    EXPECT_EQ(again, info);
    EXPECT_EQ(again->frameCount, 4);
    EXPECT_EQ(again->frameWidth, 50);

    // The key is the exact text, even where the file system ignores case.
    ImgResInfo* upper = pm.AddImgResInfo(L"Btn.png", 1);
    ASSERT_NE(upper, nullptr);
    EXPECT_NE(upper, info);
    EXPECT_NE(upper->image, info->image);
    EXPECT_EQ(upper->frameWidth, 200);
    EXPECT_EQ(pm.m_imagesByPath.size(), 2u);

    // A frame count below one cannot divide the width by zero.
    ASSERT_TRUE(MakeSkinPng(L"zero_frames.png", 20, 10, Opaque));
    // Zero frames leaves the width undivided, as one frame would: 20 stays 20.
    ImgResInfo* zero = pm.AddImgResInfo(L"zero_frames.png", 0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->frameWidth, 20);
    EXPECT_EQ(pm.AddImgResInfo(nullptr, 1), nullptr);

    pm.ClearImgResInfo();
    EXPECT_TRUE(pm.m_imagesByPath.empty());
}

TEST(PaintManagerImages, AMissingFileIsTriedAgainUntilItExists) {
    // A file left by an earlier run would make the first request succeed and break the null checks
    // below.
    RemoveSkinFile(L"late.png");
    ProbeManager pm;
    EXPECT_EQ(pm.AddImgResInfo(L"late.png", 1), nullptr);
    EXPECT_EQ(pm.AddImgResInfo(L"late.png", 1), nullptr);
    // A failed load leaves no entry. A remembered null would also defeat the request made once the
    // file exists.
    EXPECT_TRUE(pm.m_imagesByPath.empty());
    ASSERT_TRUE(MakeSkinPng(L"late.png", 8, 6, Opaque));
    ImgResInfo* info = pm.AddImgResInfo(L"late.png", 2);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->frameWidth, 4);
    EXPECT_EQ(info->frameHeight, 6);
    RemoveSkinFile(L"late.png");
}

TEST(PaintManagerImages, ResourcesOfTheHostAndOfTheLibraryAreSeparateEntries) {
    ProbeManager pm;
    // The last argument picks the module, 0 for the library and 1 for the host in
    // Manager::m_hInstance, and with it the map that receives the entry.
    ImgResInfo* hscroll = pm.AddImgResInfo(101, L"PNG", 1, 0);
    ASSERT_NE(hscroll, nullptr);
    EXPECT_EQ(hscroll->frameWidth, 22);
    EXPECT_EQ(hscroll->frameHeight, 20);
    EXPECT_EQ(hscroll->resourceId, 101u);
    EXPECT_STREQ(hscroll->path, L"");
    ImgResInfo* vscroll = pm.AddImgResInfo(102, L"PNG", 3, 0);
    ASSERT_NE(vscroll, nullptr);
    EXPECT_EQ(vscroll->frameWidth, 4);
    EXPECT_EQ(vscroll->frameHeight, 72);
    // The first request fixed the type and the frames of the id.
    EXPECT_EQ(pm.AddImgResInfo(101, L"OTHER", 2, 0), hscroll);

    // The test executable carries no PNG 101: null, and nothing cached.
    EXPECT_EQ(pm.AddImgResInfo(101, L"PNG", 1, 1), nullptr);
    EXPECT_EQ(pm.AddImgResInfo(101, L"PNG", 1, 1), nullptr);
    EXPECT_TRUE(pm.m_imagesByAppId.empty());

    // With a host module that has it, the host's entry is a second entry.
    HINSTANCE host = Manager::m_hInstance;
    // The library module, known to hold PNG 101, stands in as the host. The old value goes back
    // before the next ASSERT, because a failed ASSERT leaves the test at once and later tests
    // would see the wrong host.
    Manager::m_hInstance = GetLibraryModule();
    ImgResInfo* fromHost = pm.AddImgResInfo(101, L"PNG", 1, 1);
    Manager::m_hInstance = host;
    ASSERT_NE(fromHost, nullptr);
    EXPECT_NE(fromHost, hscroll);
    EXPECT_NE(fromHost->image, hscroll->image);
    EXPECT_EQ(pm.m_imagesByAppId.size(), 1u);
    // The library's two entries are 101 and 102. The host's 101 went into the other map although
    // the id is the same.
    EXPECT_EQ(pm.m_imagesByLibId.size(), 2u);
    EXPECT_EQ(pm.AddImgResInfo(999, L"PNG", 1, 0), nullptr);
}

// One per thread, so each thread writes its result to its own place and no lock is needed for it.
struct SharedRequest {
    PaintManager* pm;
    ImgResInfo* result;
};

DWORD WINAPI RequestShared(LPVOID param) {
    auto* request = static_cast<SharedRequest*>(param);
    request->result = request->pm->AddImgResInfo(L"shared.png", 2);
    return 0;
}

TEST(PaintManagerImages, ConcurrentRequestsShareOneEntry) {
    ASSERT_TRUE(MakeSkinPng(L"shared.png", 64, 16, Opaque));
    ProbeManager pm;
    const int count = 8;
    SharedRequest requests[count];
    HANDLE threads[count];
    for (int i = 0; i < count; ++i) {
        requests[i] = {&pm, nullptr};
        threads[i] = CreateThread(nullptr, 0, RequestShared, &requests[i], 0, nullptr);
    }
    // The results may be read, and the arrays on this stack may go away, only after the last
    // thread has ended.
    WaitForMultipleObjects(count, threads, TRUE, INFINITE);
    for (int i = 0; i < count; ++i) {
        CloseHandle(threads[i]);
        ASSERT_NE(requests[i].result, nullptr);
        // Two threads that both missed the cache and both loaded the file would show here as
        // different pointers, or below as a second entry.
        EXPECT_EQ(requests[i].result, requests[0].result);
    }
    EXPECT_EQ(pm.m_imagesByPath.size(), 1u);
}

// ===== fonts =====

// The built-in font's bytes written to a file beside the executable.
std::wstring WriteBuiltInFontFile() {
    HMODULE module = GetLibraryModule();
    HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(106), L"TTF");
    if (!res) return L"";
    DWORD size = SizeofResource(module, res);
    // Resource memory belongs to the loaded module, so there is nothing to free.
    const void* data = LockResource(LoadResource(module, res));
    std::wstring path = ExeFolder() + L"pm_cache_font.ttf";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return L"";
    DWORD written = 0;
    WriteFile(file, data, size, &written, nullptr);
    CloseHandle(file);
    // A short write also gives the empty string, so the caller stops before it loads a cut font.
    return written == size ? path : L"";
}

std::wstring FamilyName(Gdiplus::FontFamily* family) {
    // Zeroed first, so a failed GetFamilyName yields an empty name. LF_FACESIZE is the length GDI+
    // expects of this buffer.
    WCHAR name[LF_FACESIZE] = {};
    family->GetFamilyName(name);
    return name;
}

// A family is usable when a font can be made from it.
bool Usable(Gdiplus::FontFamily* family) {
    // GDI+ reports a failed construction through the status, not by an exception.
    Gdiplus::Font font(family, 12.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    return font.GetLastStatus() == Gdiplus::Ok;
}

TEST(PaintManagerFonts, TempFontsFromTheLibraryAndFromFilesAreCachedByName) {
    ProbeManager pm;
    Gdiplus::FontFamily* builtIn = pm.AddTempFont(L"ui", 106u);
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(FamilyName(builtIn), L"Open Sans Semibold");
    EXPECT_TRUE(Usable(builtIn));  // outlives its private collection
    EXPECT_EQ(pm.AddTempFont(L"ui", 106u), builtIn);
    EXPECT_EQ(pm.AddTempFont(L"missing", 999u), nullptr);

    std::wstring path = WriteBuiltInFontFile();
    ASSERT_FALSE(path.empty());
    Gdiplus::FontFamily* fromFile = pm.AddTempFont(L"file", path.c_str());
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(FamilyName(fromFile), L"Open Sans Semibold");
    EXPECT_TRUE(Usable(fromFile));
    EXPECT_EQ(pm.AddTempFont(L"file", path.c_str()), fromFile);
    // The lookup goes by the name given to AddTempFont, not by the family's own name.
    EXPECT_EQ(pm.FindTempFont(L"file"), fromFile);
    EXPECT_EQ(pm.AddTempFont(L"nofile", (ExeFolder() + L"no_such_font.ttf").c_str()), nullptr);
    // The entries are "ui" and "file"; the two failed requests added nothing.
    EXPECT_EQ(pm.m_fonts.size(), 2u);

    // Cleared before the file is deleted, since GDI+ can hold a font file open while it is in use.
    pm.ClearTempFont();
    EXPECT_TRUE(pm.m_fonts.empty());
    DeleteFileW(path.c_str());
}

// The name of some family installed on the system.
std::wstring AnInstalledFamily() {
    Gdiplus::InstalledFontCollection installed;
    Gdiplus::FontFamily family;
    INT found = 0;
    // One family is enough. No families, a failed call and an empty answer all give the empty
    // string.
    if (installed.GetFamilyCount() < 1 || installed.GetFamilies(1, &family, &found) != Gdiplus::Ok || found < 1)
        return L"";
    return FamilyName(&family);
}

TEST(PaintManagerFonts, FindTempFontCachesInstalledFamiliesOnly) {
    std::wstring name = AnInstalledFamily();
    ASSERT_FALSE(name.empty());
    ProbeManager pm;
    Gdiplus::FontFamily* family = pm.FindTempFont(name.c_str());
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(FamilyName(family), name);
    EXPECT_EQ(pm.FindTempFont(name.c_str()), family);
    EXPECT_EQ(pm.FindTempFont(L"No Such Family Qelvo"), nullptr);
    EXPECT_EQ(pm.FindTempFont(L"No Such Family Qelvo"), nullptr);
    EXPECT_EQ(pm.FindTempFont(nullptr), nullptr);
    // The installed family is the single entry: the unknown name, asked for twice, and the null
    // name left none.
    EXPECT_EQ(pm.m_fonts.size(), 1u);
}

TEST(PaintManagerFonts, GdiTempFontsAreRemovedWithTheCache) {
    ProbeManager pm;
    pm.AddGDITempFont(106, L"TTF");
    pm.AddGDITempFont(106, L"TTF");
    pm.AddGDITempFont(999, L"TTF");
    pm.AddGDITempFont(106, L"NOPE");
    // The same id added twice gives two entries, unlike the families cached by name. The unknown
    // id and the unknown type add none.
    EXPECT_EQ(pm.m_fontResources.size(), 2u);
    pm.ClearTempFont();
    EXPECT_TRUE(pm.m_fontResources.empty());
}

} // namespace
