// The loading window: placement of the close button, the logo and the
// animation, the close message, frame advance and wrap of the GIF, missing
// skins, and no tick once the window or its object is gone.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// Writes an animated GIF of `frames` frames of w x h into the skin folder.
// GDI+ cannot encode several frames, so the bytes are made here: 8-bit LZW
// codes (minimum code size 7), with a clear code often enough that the code
// width never grows.
bool MakeSkinGif(const std::wstring& name, int frames, int w, int h) {
    std::vector<unsigned char> g;
    auto put16 = [&](int v) { g.push_back((unsigned char)(v & 0xFF)); g.push_back((unsigned char)(v >> 8)); };
    const char* header = "GIF89a";
    g.insert(g.end(), header, header + 6);
    put16(w);
    put16(h);
    g.push_back(0xF6); // global colour table of 128 entries
    g.push_back(0);
    g.push_back(0);
    for (int i = 0; i < 128; ++i) {
        g.push_back((unsigned char)(i * 60));
        g.push_back((unsigned char)(255 - i * 60));
        g.push_back((unsigned char)(i * 30));
    }
    const unsigned char loop[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                                  0x03, 0x01, 0x00, 0x00, 0x00};
    g.insert(g.end(), loop, loop + sizeof(loop));
    const unsigned char CLEAR = 128, END = 129;
    for (int f = 0; f < frames; ++f) {
        const unsigned char gce[] = {0x21, 0xF9, 0x04, 0x00, 0x05, 0x00, 0x00, 0x00};
        g.insert(g.end(), gce, gce + sizeof(gce));
        g.push_back(0x2C);
        put16(0);
        put16(0);
        put16(w);
        put16(h);
        g.push_back(0);
        g.push_back(7);
        std::vector<unsigned char> codes;
        for (int i = 0; i < w * h; ++i) {
            if (i % 100 == 0) codes.push_back(CLEAR);
            codes.push_back((unsigned char)(f % 4));
        }
        codes.push_back(END);
        for (size_t at = 0; at < codes.size(); at += 255) {
            size_t n = std::min<size_t>(255, codes.size() - at);
            g.push_back((unsigned char)n);
            g.insert(g.end(), codes.begin() + at, codes.begin() + at + n);
        }
        g.push_back(0);
    }
    g.push_back(0x3B);

    std::wstring path = SkinFolder() + name;
    size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos) CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file) return false;
    bool ok = fwrite(g.data(), 1, g.size(), file) == g.size();
    fclose(file);
    return ok;
}

// Skin files of one test, removed when it ends.
struct Skins {
    std::vector<std::wstring> files;
    void Png(const std::wstring& name, int w, int h) {
        ASSERT_TRUE(MakeSkinPng(name, w, h, [](int x, int) { return 0xFF000000 | (DWORD)(x * 40); }));
        files.push_back(name);
    }
    void Gif(const std::wstring& name, int frames) {
        ASSERT_TRUE(MakeSkinGif(name, frames, 16, 8));
        files.push_back(name);
    }
    ~Skins() {
        for (const std::wstring& f : files) RemoveSkinFile(f);
    }
};

// Counts the ticks that reach any loading window of this class.
struct CountingLoading : LoadingWnd {
    static int ticks;
    void OnTimer(UINT id) override {
        ++ticks;
        LoadingWnd::OnTimer(id);
    }
};
int CountingLoading::ticks = 0;

int TakeCloseMessages(HWND parent) {
    int n = 0;
    MSG msg;
    while (PeekMessageW(&msg, parent, WM_LOADINGCLOSE, WM_LOADINGCLOSE, PM_REMOVE)) ++n;
    return n;
}

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

} // namespace

TEST(Loading, CreatesAToolPopupWithItsPartsPlaced) {
    Skins skins;
    skins.Png(LOADING_CLOSE_IMAGE, 80, 20);
    skins.Png(LOADING_LOGO_IMAGE, 100, 30);
    skins.Gif(LOADING_GIF_IMAGE, 12);
    HWND parent = MakePlainWindow(300, 200);
    LoadingWnd loading;
    HWND hwnd = loading.CreateDlg(parent, MRect(100, 100, 500, 400));
    ASSERT_TRUE(IsWindow(hwnd));
    wchar_t text[64] = {};
    GetWindowTextW(hwnd, text, 64);
    EXPECT_STREQ(text, LOADING_WINDOW_NAME);
    DWORD style = (DWORD)GetWindowLongW(hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME), 0u);
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    RECT client = {};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);

    // Close button: four frames of 20 x 20, 39 pixels from the right edge.
    EXPECT_EQ(loading.GetCloseRect(), MRect(361, 10, 381, 30));
    EXPECT_EQ(LoadingWnd::AnimationRect(400, 300), MRect(84, 121, 316, 179));
    EXPECT_EQ(LoadingWnd::LogoRect(400, 300, 100, 30), MRect(150, 71, 250, 101));
    EXPECT_NE(loading.GetLogoImage(), nullptr);
    EXPECT_EQ(loading.GetFrameCount(), 12);
    EXPECT_EQ(loading.GetFrameLimit(), 12);
    EXPECT_TRUE(loading.IsAnimating());
    // The animation runs by itself on the window timer.
    const int first = loading.GetCurrentFrame();
    EXPECT_TRUE(PumpUntil([&] { return loading.GetCurrentFrame() != first; }, 1000));

    loading.DestroyWindow();
    DestroyWindow(parent);
}

TEST(Loading, CloseMessageOnlyForPressAndReleaseOnTheButton) {
    Skins skins;
    skins.Png(LOADING_CLOSE_IMAGE, 80, 20);
    HWND parent = MakePlainWindow(300, 200);
    LoadingWnd loading;
    HWND hwnd = loading.CreateDlg(parent, MRect(100, 100, 500, 400));
    ASSERT_EQ(loading.GetCloseRect(), MRect(361, 10, 381, 30));
    TakeCloseMessages(parent);

    struct Case { POINT down, up; int posted; int stateAfterDown, stateAfterUp; };
    const POINT in = {370, 20}, out = {200, 150}, edge = {381, 20}; // the right edge is outside
    const Case cases[] = {{in, in, 1, 2, 1}, {in, out, 0, 2, 0}, {out, in, 0, 0, 1}, {out, out, 0, 0, 0},
                          {in, edge, 0, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "down " << c.down.x << " up " << c.up.x);
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(c.down.x, c.down.y));
        EXPECT_EQ(loading.GetCloseState(), c.stateAfterDown);
        SendMessageW(hwnd, WM_LBUTTONUP, 0, At(c.up.x, c.up.y));
        EXPECT_EQ(loading.GetCloseState(), c.stateAfterUp);
        EXPECT_EQ(TakeCloseMessages(parent), c.posted);
    }
    // A press that left the window does not count when the mouse comes back.
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(in.x, in.y));
    SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(loading.GetCloseState(), 0);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, At(in.x, in.y));
    EXPECT_EQ(TakeCloseMessages(parent), 0);
    // Hovering shows the hover frame.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, At(in.x, in.y));
    EXPECT_EQ(loading.GetCloseState(), 1);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, At(out.x, out.y));
    EXPECT_EQ(loading.GetCloseState(), 0);
    // The window itself stays: the host decides.
    EXPECT_TRUE(IsWindow(hwnd));
    loading.DestroyWindow();
    DestroyWindow(parent);
}

TEST(Loading, FramesAdvanceEverySecondTickAndWrap) {
    Skins skins;
    skins.Gif(LOADING_GIF_IMAGE, 12);
    LoadingWnd loading;
    HWND hwnd = loading.CreateDlg(nullptr, MRect(100, 100, 500, 400));
    ASSERT_TRUE(IsWindow(hwnd));
    // Take over the ticks: stop the window timer and restart the animation.
    KillTimer(hwnd, LOADING_TIMER_ID);
    loading.LoadGifImage(LOADING_GIF_IMAGE);
    ASSERT_EQ(loading.GetCurrentFrame(), 0);
    std::vector<int> seen;
    for (int tick = 1; tick <= 26; ++tick) {
        loading.OnTimer(LOADING_TIMER_ID);
        seen.push_back(loading.GetCurrentFrame());
    }
    for (int tick = 1; tick <= 26; ++tick) EXPECT_EQ(seen[tick - 1], (tick / 2) % 12) << "tick " << tick;
    // Other timers do not advance it.
    loading.OnTimer(LOADING_TIMER_ID + 1);
    loading.OnTimer(LOADING_TIMER_ID + 1);
    EXPECT_EQ(loading.GetCurrentFrame(), 1);
    // A closed window stops animating.
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(loading.IsAnimating());
    loading.OnTimer(LOADING_TIMER_ID);
    loading.OnTimer(LOADING_TIMER_ID);
    EXPECT_EQ(loading.GetCurrentFrame(), 1);
}

TEST(Loading, OneFrameGifAndMissingSkinsLeaveTheirPartsOut) {
    {
        Skins skins;
        skins.Gif(LOADING_GIF_IMAGE, 1);
        LoadingWnd loading;
        loading.CreateDlg(nullptr, MRect(50, 50, 350, 250));
        EXPECT_EQ(loading.GetFrameCount(), 1);
        PumpFor(60); // ticks draw without the animation
        loading.DestroyWindow();
    }
    LoadingWnd loading;
    HWND hwnd = loading.CreateDlg(nullptr, MRect(50, 50, 350, 250));
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(loading.GetAnimation(), nullptr);
    EXPECT_EQ(loading.GetFrameCount(), 0);
    EXPECT_EQ(loading.GetLogoImage(), nullptr);
    EXPECT_EQ(loading.GetCloseImage(), nullptr);
    EXPECT_TRUE(loading.GetCloseRect().IsRectEmpty());
    EXPECT_EQ(loading.LoadBKImage(L"loading_missing.png"), 0);
    EXPECT_EQ(loading.GetBackImage(), nullptr);
    EXPECT_EQ(loading.LoadBKImage(4243, L"PNG"), 0);
    PumpFor(80); // ticks and paints with nothing but the fill
    // Without a close button no click closes.
    HWND parentless = hwnd;
    SendMessageW(parentless, WM_LBUTTONDOWN, MK_LBUTTON, At(270, 20));
    SendMessageW(parentless, WM_LBUTTONUP, 0, At(270, 20));
    EXPECT_EQ(loading.GetCloseState(), 0);
    loading.DestroyWindow();
}

TEST(Loading, ExtraImagesTakeIndexesZeroToEighteen) {
    Skins skins;
    skins.Png(L"loading_extra.png", 6, 4);
    LoadingWnd loading;
    struct Case { int index; LPCWSTR path; int result; };
    const Case cases[] = {{0, L"loading_extra.png", 1}, {18, L"loading_extra.png", 1}, {-1, L"loading_extra.png", 0},
                          {19, L"loading_extra.png", 0}, {5, L"loading_missing.png", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(loading.LoadAnimateImage(c.path, c.index), c.result) << c.index;
        EXPECT_EQ(loading.GetAnimateImage(c.index) != nullptr, c.result == 1) << c.index;
    }
    EXPECT_EQ(loading.GetAnimateImage(18)->GetWidth(), 6u);
    EXPECT_EQ(loading.LoadBKImage(L"loading_extra.png"), 1);
    EXPECT_EQ(loading.GetBackMode(), BACK_MODE_NINEGRID);
    EXPECT_EQ(loading.GetBackCorner(), 18);
}

TEST(Loading, CloseRequestsPostWmClose) {
    for (int viaMessage : {0, 1}) {
        LoadingWnd loading;
        HWND hwnd = loading.CreateDlg(nullptr, MRect(50, 50, 350, 250));
        if (viaMessage) EXPECT_EQ(SendMessageW(hwnd, WM_USERCLOSEWINDOW, 0, 0), 1);
        else loading.CloseWindow();
        EXPECT_TRUE(IsWindow(hwnd)); // posted, not sent
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }));
        EXPECT_FALSE(loading.IsAnimating());
    }
}

TEST(Loading, NoTickAfterTheWindowOrTheObjectIsGone) {
    Skins skins;
    skins.Gif(LOADING_GIF_IMAGE, 4);
    // The window destroyed, the object kept: its timer died with the window.
    auto kept = std::make_unique<CountingLoading>();
    kept->CreateDlg(nullptr, MRect(50, 50, 350, 250));
    EXPECT_TRUE(PumpUntil([&] { return CountingLoading::ticks > 2; }, 1000));
    kept->DestroyWindow();
    int ticks = CountingLoading::ticks;
    PumpFor(100);
    EXPECT_EQ(CountingLoading::ticks, ticks);
    EXPECT_FALSE(kept->IsAnimating());

    // The object deleted while its window lives: the window goes with it.
    auto* doomed = new CountingLoading();
    HWND hwnd = doomed->CreateDlg(nullptr, MRect(50, 50, 350, 250));
    EXPECT_TRUE(PumpUntil([&] { return CountingLoading::ticks > ticks + 2; }, 1000));
    delete doomed;
    EXPECT_FALSE(IsWindow(hwnd));
    ticks = CountingLoading::ticks;
    PumpFor(100);
    EXPECT_EQ(CountingLoading::ticks, ticks);
}
