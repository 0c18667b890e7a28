// Global manager: defaults, font settings, the skin folder, the loop's Alt+F4 rule.
#include "TestSupport.h"
#include "Folders.h"
#include <gtest/gtest.h>

using namespace Qelvo;

TEST(Manager, DefaultsAtLoad) {
    EXPECT_STREQ(Manager::GetFontName(), L"Open Sans Semibold");
    EXPECT_EQ(Manager::GetFontWidth(), 14);
    EXPECT_EQ(Manager::GetSelectColor(), 0xFF78A6D8u);
    EXPECT_STREQ(Manager::GetTheme(), L"theme1\\");
    EXPECT_EQ(Manager::GetInstance(), GetModuleHandleW(nullptr));
    EXPECT_NE(Manager::m_gdiplusToken, 0u);
}

TEST(Manager, SetFontChangesNameAndSize) {
    MString oldName = Manager::GetFontName();
    int oldSize = Manager::GetFontWidth();
    Manager::SetFont(L"Some Family", 20);
    EXPECT_STREQ(Manager::GetFontName(), L"Some Family");
    EXPECT_EQ(Manager::GetFontWidth(), 20);
    Manager::SetFontName(L"Other");
    EXPECT_STREQ(Manager::GetFontName(), L"Other");
    EXPECT_EQ(Manager::GetFontWidth(), 20);
    Manager::SetFont(oldName, oldSize);
}

TEST(Manager, SecondInitKeepsTheFirstGdiplusToken) {
    ULONG_PTR token = Manager::m_gdiplusToken;
    Manager::InitGdiplus();
    EXPECT_EQ(Manager::m_gdiplusToken, token);
    // GDI+ still works with the token kept.
    Gdiplus::Bitmap bmp(4, 4, PixelFormat32bppARGB);
    EXPECT_EQ(bmp.GetLastStatus(), Gdiplus::Ok);
}

TEST(Manager, SkinFolderIsBesideTheExecutableNotTheCurrentDirectory) {
    WCHAR oldDir[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, oldDir);
    WCHAR temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    SetCurrentDirectoryW(temp);
    std::wstring expected = QelvoTest::ExeFolder() + L"Skin\\";
    EXPECT_EQ(std::wstring(GetSkinFolder()), expected);
    EXPECT_EQ(std::wstring(GetModuleFolder()), QelvoTest::ExeFolder());
    SetCurrentDirectoryW(oldDir);
    EXPECT_EQ(GetModuleFolderPath(nullptr), nullptr);
}

TEST(Manager, LibraryModuleIsTheDllNotTheExecutable) {
    HINSTANCE lib = GetLibraryModule();
    ASSERT_NE(lib, nullptr);
    EXPECT_NE(lib, GetModuleHandleW(nullptr));
    EXPECT_EQ(lib, GetModuleHandleW(L"Qelvo.dll"));
    // The library carries its scroll-bar skins and its font.
    EXPECT_NE(FindResourceW(lib, MAKEINTRESOURCEW(101), L"PNG"), nullptr);
    EXPECT_NE(FindResourceW(lib, MAKEINTRESOURCEW(102), L"PNG"), nullptr);
    EXPECT_NE(FindResourceW(lib, MAKEINTRESOURCEW(106), L"TTF"), nullptr);
}

namespace {
int g_loopTicks = 0;
// A thread timer whose callback only a dispatching loop can run; it ends the loop.
void CALLBACK QuitOnTick(HWND, UINT, UINT_PTR id, DWORD) {
    ++g_loopTicks;
    KillTimer(nullptr, id);
    PostQuitMessage(5);
}
} // namespace

TEST(Manager, MessageLoopDispatchesUntilQuit) {
    g_loopTicks = 0;
    ASSERT_NE(SetTimer(nullptr, 0, 1, QuitOnTick), 0u);
    QelvoTest::WithWatchdog(5000, [] { Manager::MessageLoop(); }, "message loop");
    // The tick was dispatched once and its WM_QUIT ended the loop.
    EXPECT_EQ(g_loopTicks, 1);
    EXPECT_EQ(Manager::PreTranslateMessage(nullptr), 0); // no keys held
}
