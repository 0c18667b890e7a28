// The key-tips window: its styles after Create, placement centred above the
// anchor, texts that reach the screen (also at the same anchor), the frame,
// panel and region, hiding on focus loss and on timer 10, the close message,
// calls without a window and with null texts; no GDI leaks.
#include "DeviceTestHost.h"
#include <gtest/gtest.h>
#include <memory>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// FRAME is the border colour and PANEL the fill. A text area made up wholly of PANEL means that no
// text was drawn.
constexpr COLORREF FRAME = RGB(0x50, 0x50, 0x50);
constexpr COLORREF PANEL = RGB(0x14, 0x14, 0x14);

// A key-tips window made as a host makes it.
struct Tips {
    CKeyboardTips tips;
    HWND hwnd = nullptr;
    Tips() {
        // Created without a parent and without WS_VISIBLE, so it stays hidden until a test shows
        // it. The 50 x 50 size lasts only until the first placement.
        hwnd = tips.Create(nullptr, L"key tips", WS_POPUP, 0, MRect(0, 0, 50, 50));
        PumpFor(10);
    }
    ~Tips() {
        // Some tests may have lost the window by now, hence the check. The window goes before the
        // member object, whose destructor then finds none left.
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        PumpFor(10);
    }
    RECT Place() {
        RECT r = {};
        GetWindowRect(hwnd, &r);
        return r;
    }
    // The panel's pixels where the texts go.
    std::vector<COLORREF> TextArea() {
        // Row by row in a fixed order, so two results can be compared as whole vectors. The area
        // starts at 8 and ends before 90 and 175, which keeps the frame out of it.
        std::vector<COLORREF> pixels;
        for (int y = 8; y < 90; y += 1)
            for (int x = 8; x < 175; x += 1) pixels.push_back(WindowPixel(hwnd, x, y));
        return pixels;
    }
};

// Reads the window's own style bit. IsWindowVisible would also depend on its parents.
bool Visible(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

} // namespace

TEST(CKeyboardTips, ACaptionlessToolWindowOfClassMWindow) {
    Tips t;
    ASSERT_TRUE(IsWindow(t.hwnd));
    wchar_t cls[32] = {};
    GetClassNameW(t.hwnd, cls, 32);
    EXPECT_STREQ(L"MWindow", cls);
    const DWORD style = (DWORD)GetWindowLongW(t.hwnd, GWL_STYLE);
    const DWORD ex = (DWORD)GetWindowLongW(t.hwnd, GWL_EXSTYLE);
    // WS_CAPTION is made of two bits, border and dialog frame; comparing with 0 demands that both
    // are gone.
    EXPECT_EQ(0u, style & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_EQ((DWORD)(WS_CLIPSIBLINGS | WS_CLIPCHILDREN), style & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    // Compared for equality, so any further extended style fails the test as well.
    EXPECT_EQ((DWORD)WS_EX_TOOLWINDOW, ex);
    EXPECT_NE(nullptr, t.tips.GetFontFamily()) << "the built-in font's family";
    EXPECT_EQ(AIRBLADDER_TYPE_DEFAULT, t.tips.GetType());
    EXPECT_EQ(AIRBLADDER_MODE_3, t.tips.GetMode());
}

TEST(CKeyboardTips, PlacedCentredAboveTheAnchorAnEmptyTitleStoresWithoutMoving) {
    Tips t;
    // The window is 190 x 100: left is 400 - 190 / 2 = 305, the bottom edge lies on the anchor's y
    // of 300, and the top is 300 - 100 = 200.
    EXPECT_EQ(1, t.tips.SetAirBladderMsg(L"Key", L"Assigned", L"Ctrl+C", POINT{400, 300}));
    RECT r = t.Place();
    EXPECT_EQ(305, r.left);
    EXPECT_EQ(200, r.top);
    EXPECT_EQ(495, r.right);
    EXPECT_EQ(300, r.bottom);
    EXPECT_EQ(AIRBLADDER_TYPE_BUTTON, t.tips.GetType());
    EXPECT_EQ(AIRBLADDER_MODE_4, t.tips.GetMode());
    EXPECT_FALSE(Visible(t.hwnd)) << "the host shows it";

    // Texts and anchor are taken over while the window stays. The stored anchor and the window's
    // real place can therefore differ after such a call.
    EXPECT_EQ(1, t.tips.SetAirBladderMsg(L"", L"text", L"sub", POINT{100, 150}));
    EXPECT_EQ(L"", std::wstring(t.tips.GetTitle()));
    EXPECT_EQ(L"text", std::wstring(t.tips.GetText()));
    EXPECT_EQ(100, t.tips.GetAnchor().x);
    r = t.Place();
    EXPECT_EQ(305, r.left) << "an empty title does not move the window";
    EXPECT_EQ(200, r.top);
}

TEST(CKeyboardTips, FramePanelRegionAndTextsReachTheScreen) {
    Tips t;
    // Stores the anchor (300, 250) without placing the window. The next call then brings the same
    // anchor and must still place it, so an unchanged anchor alone is no reason to skip the
    // placement.
    t.tips.SetAirBladderMsg(L"", L"", L"", POINT{300, 250});
    t.tips.SetAirBladderMsg(L"Key", L"First text", L"A", POINT{300, 250});
    t.tips.ShowWindow(SW_SHOWNOACTIVATE);
    PumpFor(50);
    EXPECT_EQ(FRAME, WindowPixel(t.hwnd, 5, 0));
    EXPECT_EQ(FRAME, WindowPixel(t.hwnd, 0, 50));
    // At 190 x 100 the columns 188 and 189 and the rows 98 and 99 are frame, while left and top
    // have one pixel each. The panel thus runs from (1, 1) to (187, 97).
    EXPECT_EQ(FRAME, WindowPixel(t.hwnd, 188, 50)) << "two pixels at the right";
    EXPECT_EQ(FRAME, WindowPixel(t.hwnd, 50, 98)) << "two pixels at the bottom";
    EXPECT_EQ(PANEL, WindowPixel(t.hwnd, 1, 50));
    EXPECT_EQ(PANEL, WindowPixel(t.hwnd, 187, 97));
    // GetWindowRgn copies into a region that must already exist, hence the empty one. The copy
    // belongs to the test and is deleted below. ERROR would mean that the window has no region.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, GetWindowRgn(t.hwnd, region));
    RECT box = {};
    GetRgnBox(region, &box);
    EXPECT_EQ(0, box.left);
    EXPECT_EQ(0, box.top);
    // A round-rectangle region leaves out its right and bottom edge.
    EXPECT_NEAR(KEYTIPS_WIDTH, box.right, 1);
    EXPECT_NEAR(KEYTIPS_HEIGHT, box.bottom, 1);
    EXPECT_TRUE(PtInRegion(region, 95, 50));
    DeleteObject(region);

    // New texts at the same anchor, the window not moved, still reach the screen.
    const std::vector<COLORREF> first = t.TextArea();
    // Without this check two empty panels would differ in nothing, and the comparisons below would
    // say little.
    ASSERT_NE(std::vector<COLORREF>(first.size(), PANEL), first) << "the texts were drawn";
    t.tips.SetAirBladderMsg(L"Key", L"Other words", L"B", POINT{300, 250});
    // No PumpFor stands between the new texts and this reading, so the change must not depend on
    // the test running a message loop.
    EXPECT_NE(first, t.TextArea());
    const std::vector<COLORREF> second = t.TextArea();
    // The same texts and anchor again change nothing.
    t.tips.SetAirBladderMsg(L"Key", L"Other words", L"B", POINT{300, 250});
    EXPECT_EQ(second, t.TextArea());
    // Without a title the panel is empty.
    t.tips.SetAirBladderMsg(L"", L"Other words", L"B", POINT{300, 250});
    InvalidateRect(t.hwnd, nullptr, FALSE);
    // UpdateWindow paints at once instead of waiting for the message loop, so the pixels can be
    // read straight away.
    UpdateWindow(t.hwnd);
    EXPECT_EQ(std::vector<COLORREF>(second.size(), PANEL), t.TextArea());
}

TEST(CKeyboardTips, HiddenOnFocusLossAndTimerTenAndStillHiddenAfterNewTexts) {
    Tips t;
    HWND other = MakePlainWindow(100, 100, L"focus-taker");
    t.tips.SetAirBladderMsg(L"Key", L"text", L"sub", POINT{300, 300});
    t.tips.ShowWindow(SW_SHOW);
    SetFocus(t.hwnd);
    PumpFor(20);
    ASSERT_TRUE(Visible(t.hwnd));
    // 100 seconds is far longer than the test runs. The timer can't fire, so the hiding below
    // comes from the focus loss alone.
    SetTimer(t.hwnd, KEYTIPS_TIMER_ID, 100000, nullptr);
    SetFocus(other);
    PumpFor(20);
    EXPECT_FALSE(Visible(t.hwnd)) << "hidden on focus loss";
    // KillTimer fails when the window has no such timer, which shows that the handler has already
    // stopped it.
    EXPECT_FALSE(KillTimer(t.hwnd, KEYTIPS_TIMER_ID)) << "timer 10 stopped";
    t.tips.SetAirBladderMsg(L"Key 2", L"text", L"sub", POINT{320, 300});
    PumpFor(20);
    EXPECT_FALSE(Visible(t.hwnd)) << "new texts do not show it";
    // The window does follow its anchor while hidden: 320 - 95 = 225.
    EXPECT_EQ(225, t.Place().left);

    // Shown without taking the focus, so that no focus loss can hide it and only the timer is left
    // to do so.
    t.tips.ShowWindow(SW_SHOWNOACTIVATE);
    SetTimer(t.hwnd, KEYTIPS_TIMER_ID, 10, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return !Visible(t.hwnd); }, 2000)) << "timer 10 hides it";
    EXPECT_FALSE(KillTimer(t.hwnd, KEYTIPS_TIMER_ID)) << "and is stopped";
    t.tips.SetAirBladderMsg(L"Key 3", L"text", L"sub", POINT{320, 300});
    EXPECT_FALSE(Visible(t.hwnd));
    DestroyWindow(other);
}

TEST(CKeyboardTips, TheCloseMessageDestroysTheWindowAndTheObjectStaysDeletable) {
    std::unique_ptr<CKeyboardTips> tips(new CKeyboardTips);
    HWND hwnd = tips->Create(nullptr, L"key tips", WS_POPUP, 0, MRect(0, 0, 50, 50));
    ASSERT_TRUE(IsWindow(hwnd));
    // The message is answered with 1 at once, and the window goes later, when messages are pumped.
    // Once it is gone the object's handle must be null, or the calls after it would use a dead
    // window.
    EXPECT_EQ(1, (int)SendMessageW(hwnd, WM_USERCLOSEWINDOW, 2, 0));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }, 2000));
    EXPECT_EQ(nullptr, tips->GetSafeHwnd());
    EXPECT_EQ(1, tips->SetAirBladderMsg(L"after", L"the", L"window", POINT{1, 2}));
    tips.reset();

    // Deleting the object with its window alive destroys the window.
    tips.reset(new CKeyboardTips);
    hwnd = tips->Create(nullptr, L"key tips", WS_POPUP, 0, MRect(0, 0, 50, 50));
    tips->CloseWindow();
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }, 2000)) << "CloseWindow posts WM_CLOSE";
    tips.reset(new CKeyboardTips);
    hwnd = tips->Create(nullptr, L"key tips", WS_POPUP, 0, MRect(0, 0, 50, 50));
    // No pumping here: the destructor has to destroy the window itself before it returns, unlike
    // CloseWindow, which only posts.
    tips.reset();
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(CKeyboardTips, CallsWithoutAWindowAndNullTextsAreSafe) {
    CKeyboardTips tips;
    // No window has been created for this object, yet the texts are stored and the answer is 1.
    // Null texts are kept as empty strings, so the getters can be read without a null check.
    EXPECT_EQ(1, tips.SetAirBladderMsg(nullptr, nullptr, nullptr, POINT{5, 5}));
    EXPECT_EQ(1, tips.SetAirBladderMsg(L"title", nullptr, nullptr, POINT{5, 5}));
    EXPECT_EQ(L"title", std::wstring(tips.GetTitle()));
    EXPECT_EQ(L"", std::wstring(tips.GetText()));
    EXPECT_EQ(1, (int)tips.OnPaint());
    EXPECT_EQ(1, tips.OnKillFocus(nullptr));
    tips.OnTimer(KEYTIPS_TIMER_ID);
    tips.CloseWindow();
    EXPECT_EQ(1, tips.OnUserCloseWindow(0, 0));
    EXPECT_EQ(1, (int)tips.OnSize(0, 10, 10));
    EXPECT_EQ(0, tips.LoadBKImage(MString(L"no_such_back.png")));
    EXPECT_EQ(0, tips.LoadBKImage(9999, MString(L"PNG")));
    MakeSkinPng(L"keytips_back.png", 8, 8, [](int, int) { return 0xFF101010u; });
    EXPECT_EQ(1, tips.LoadBKImage(MString(L"keytips_back.png")));
    EXPECT_NE(nullptr, tips.GetBackImage());
    // A failed load drops the picture that was there, so the old back image does not survive a
    // wrong name.
    EXPECT_EQ(0, tips.LoadBKImage(MString(L"no_such_back.png")));
    EXPECT_EQ(nullptr, tips.GetBackImage());
    tips.SetBackMode(BACK_MODE_NORMAL, 4);
    EXPECT_EQ(BACK_MODE_NORMAL, tips.GetBackMode());
    EXPECT_EQ(4, tips.GetBackCorner());
    EXPECT_EQ(nullptr, tips.GetSafeHwnd());
}

TEST(CKeyboardTips, MadeAndDeletedInLoopsLeaksNoGdiObjects) {
    // Windows made, placed (region, fonts) and deleted. They stay hidden: the
    // test display keeps objects of its own for every shaped window shown.
    auto round = [] {
        CKeyboardTips tips;
        HWND hwnd = tips.Create(nullptr, L"key tips", WS_POPUP, 0, MRect(0, 0, 50, 50));
        tips.SetAirBladderMsg(L"Key", L"text", L"sub", POINT{200, 200});
        // Sent directly, because a hidden window would not be given a WM_PAINT by the system and
        // the paint code would not run.
        SendMessageW(hwnd, WM_PAINT, 0, 0);
        DestroyWindow(hwnd);
    };
    EXPECT_TRUE(LeavesNoGdiObjects(round, 20));
    // One shown window painted again and again at new places with new texts.
    Tips shown;
    shown.tips.ShowWindow(SW_SHOWNOACTIVATE);
    int n = 0;
    auto repaint = [&] {
        wchar_t title[16];
        swprintf(title, 16, L"Key %d", n % 3);
        ++n;
        // The title cycles through three texts and x alternates between 200 and 201, so two calls
        // in a row always differ in text and place and none can be skipped as unchanged.
        shown.tips.SetAirBladderMsg(title, L"text", L"sub", POINT{200 + n % 2, 200});
    };
    EXPECT_TRUE(LeavesNoGdiObjects(repaint, 20));
}
