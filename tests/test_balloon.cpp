// The balloon tip: one window per paint manager, placement against the anchor
// in every mode, line counts, the auto-hide timer, focus loss, the owner rules
// of showing and hiding, and its lifetime with the paint manager.
// Layered windows read back badly under the test display and fonts may be
// substituted, so geometry is checked by relations between modes, never by
// pixels or pinned text metrics.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

struct TestFrame : MDialog {};

// A frame window with its paint manager, as a host makes it.
struct FrameFixture {
    TestFrame frame;
    HWND hwnd = nullptr;
    explicit FrameFixture(int x = 40) {
        hwnd = frame.Create(nullptr, L"frame", WS_POPUP | WS_VISIBLE, 0, MRect(x, 40, x + 200, 160));
        PumpFor(20);
    }
    ~FrameFixture() {
        if (IsWindow(hwnd)) frame.DestroyWindow();
    }
    PaintManager& pm() { return *frame.GetPaintManager(); }
    MAirBladder* balloon() { return pm().GetAirBladder(); }
    HWND balloonWnd() { return balloon() ? balloon()->GetSafeHwnd() : nullptr; }
};

RECT WindowRectOf(HWND hwnd) {
    RECT r = {};
    GetWindowRect(hwnd, &r);
    return r;
}
int W(const RECT& r) { return r.right - r.left; }
int H(const RECT& r) { return r.bottom - r.top; }

bool Visible(HWND hwnd) { return IsWindow(hwnd) && (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE); }

// True when timer 10 ran on the window; the probe kills it.
bool TakeHideTimer(HWND hwnd) { return KillTimer(hwnd, AIRBLADDER_TIMER_ID) != FALSE; }

} // namespace

TEST(Balloon, OneToolWindowPerManagerOwnedByTheFrame) {
    MakeSkinPng(AIRBLADDER_BK_IMAGE, 24, 24, [](int, int) { return 0xE0303030; });
    FrameFixture f;
    EXPECT_EQ(f.balloon(), nullptr);
    EXPECT_EQ(f.pm().SetAirBladderMsg(L"first", POINT{300, 300}, AIRBLADDER_TYPE_DEFAULT, AIRBLADDER_MODE_1), 1);
    MAirBladder* balloon = f.balloon();
    ASSERT_NE(balloon, nullptr);
    HWND hwnd = balloon->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), f.hwnd);
    EXPECT_NE(balloon->GetBackImage(), nullptr); // the skin folder's balloon skin
    wchar_t text[64] = {}, cls[64] = {};
    GetWindowTextW(hwnd, text, 64);
    GetClassNameW(hwnd, cls, 64);
    EXPECT_STREQ(text, AIRBLADDER_WINDOW_NAME);
    EXPECT_STREQ(cls, L"MWindow");
    DWORD style = (DWORD)GetWindowLongW(hwnd, GWL_STYLE);
    DWORD ex = (DWORD)GetWindowLongW(hwnd, GWL_EXSTYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME), 0u);
    EXPECT_EQ(style & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN), (DWORD)(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(ex & WS_EX_LAYERED); // painted as a per-pixel-alpha window
    EXPECT_EQ(ex & ~(DWORD)(WS_EX_TOOLWINDOW | WS_EX_LAYERED), 0u);

    // Later messages reuse the same balloon and window.
    f.pm().SetAirBladderMsg(L"second", POINT{310, 300}, AIRBLADDER_TYPE_DEFAULT, AIRBLADDER_MODE_1);
    EXPECT_EQ(f.balloon(), balloon);
    EXPECT_EQ(f.balloonWnd(), hwnd);
    EXPECT_STREQ(balloon->GetText(), L"second");
    RemoveSkinFile(AIRBLADDER_BK_IMAGE);
}

TEST(Balloon, PlacementRelationsOfTheModes) {
    FrameFixture f;
    const POINT at = {500, 300};
    auto place = [&](LPCWSTR text, int mode) {
        f.pm().SetAirBladderMsg(text, at, AIRBLADDER_TYPE_KEEP, (AIRBLADDER_MODE)mode);
        return WindowRectOf(f.balloonWnd());
    };
    // Mode 1 gives the text extent: width + 40, height + 20.
    RECT one = place(L"Two words", 1);
    const int w = W(one) - 40, h = H(one) - 20;
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    EXPECT_EQ(one.left, at.x);
    EXPECT_EQ(one.top, at.y);

    RECT r = place(L"Two words", 2);
    EXPECT_EQ(r.right, at.x);
    EXPECT_EQ(r.top, at.y - 27);
    EXPECT_EQ(W(r), w + 40);
    EXPECT_EQ(H(r), h + 20);

    r = place(L"Two words", 3);
    EXPECT_EQ(r.left, at.x - 25);
    EXPECT_EQ(r.top, at.y);
    EXPECT_EQ(W(r), w + 40);
    EXPECT_EQ(H(r), h + 30);

    r = place(L"Two words", 4);
    EXPECT_EQ(r.bottom, at.y);
    EXPECT_EQ(W(r), w + 30);
    EXPECT_EQ(H(r), h + 20);
    EXPECT_LE(std::abs((r.left + r.right) / 2 - at.x), 1);

    // Mode 5 of one line: the bottom would lie above the top, nothing is seen.
    r = place(L"Two words", 5);
    EXPECT_EQ(r.left, at.x);
    EXPECT_EQ(r.top, at.y - 10);
    EXPECT_EQ(W(r), w + 40);
    EXPECT_EQ(H(r), std::max(0, h - 35));

    // Outside 1 to 5: an empty rectangle at the origin.
    r = place(L"Two words", 9);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(W(r), 0);
    EXPECT_EQ(H(r), 0);

    // Lines stack at one line height each, whatever their text.
    RECT two = place(L"ab\ncd", 1);
    EXPECT_EQ(H(two) - 20, 2 * h);
    RECT three = place(L"ab\ncd\nef", 5);
    EXPECT_EQ(H(three), 3 * h - 35);
}

TEST(Balloon, LineCountsAndAlignment) {
    FrameFixture f;
    struct Case { LPCWSTR text; int mode; int lines; Gdiplus::StringAlignment align; };
    const Case cases[] = {
        {L"ab\ncd", 1, 2, Gdiplus::StringAlignmentNear},   {L"ab", 1, 1, Gdiplus::StringAlignmentCenter},
        {L"ab\ncd", 4, 2, Gdiplus::StringAlignmentCenter}, {L"a\nb\nc", 3, 3, Gdiplus::StringAlignmentNear},
        {L"a\nb\nc", 5, 1, Gdiplus::StringAlignmentNear},  {L"a\nb", 5, 0, Gdiplus::StringAlignmentNear},
        {L"a", 5, -1, Gdiplus::StringAlignmentCenter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " lines " << c.lines);
        f.pm().SetAirBladderMsg(c.text, POINT{200, 200}, AIRBLADDER_TYPE_KEEP, (AIRBLADDER_MODE)c.mode);
        EXPECT_EQ(f.balloon()->GetLineCount(), c.lines);
        EXPECT_EQ(f.balloon()->GetTextAlignment(), c.align);
    }
}

TEST(Balloon, EmptyOrNullTextLeavesTheWindowAsItWas) {
    FrameFixture f;
    f.pm().SetAirBladderMsg(L"shown", POINT{200, 200}, AIRBLADDER_TYPE_KEEP, AIRBLADDER_MODE_1);
    RECT before = WindowRectOf(f.balloonWnd());
    EXPECT_EQ(f.pm().SetAirBladderMsg(nullptr, POINT{400, 100}, AIRBLADDER_TYPE_KEEP, AIRBLADDER_MODE_1), 1);
    EXPECT_STREQ(f.balloon()->GetText(), L"");
    EXPECT_EQ(f.balloon()->GetAnchor().x, 400); // stored, but nothing measured or moved
    RECT after = WindowRectOf(f.balloonWnd());
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_EQ(f.pm().SetAirBladderMsg(L"", POINT{10, 10}, AIRBLADDER_TYPE_KEEP, AIRBLADDER_MODE_2), 1);
    after = WindowRectOf(f.balloonWnd());
    EXPECT_TRUE(EqualRect(&before, &after));
}

TEST(Balloon, HideTimerArmedByNewMessagesOnly) {
    FrameFixture f;
    const POINT at = {300, 200};
    f.pm().SetAirBladderMsg(L"tip", at, AIRBLADDER_TYPE_DEFAULT, AIRBLADDER_MODE_1);
    HWND hwnd = f.balloonWnd();
    EXPECT_TRUE(TakeHideTimer(hwnd));
    // The identical message again: nothing changes and the timer is not re-armed.
    f.pm().SetAirBladderMsg(L"tip", at, AIRBLADDER_TYPE_DEFAULT, AIRBLADDER_MODE_1);
    EXPECT_FALSE(TakeHideTimer(hwnd));
    // Any difference (text case, anchor, type) is a new message.
    f.pm().SetAirBladderMsg(L"Tip", at, AIRBLADDER_TYPE_DEFAULT, AIRBLADDER_MODE_1);
    EXPECT_TRUE(TakeHideTimer(hwnd));
    f.pm().SetAirBladderMsg(L"Tip", POINT{301, 200}, AIRBLADDER_TYPE_DEFAULT, AIRBLADDER_MODE_1);
    EXPECT_TRUE(TakeHideTimer(hwnd));
    f.pm().SetAirBladderMsg(L"Tip", POINT{301, 200}, AIRBLADDER_TYPE_BUTTON, AIRBLADDER_MODE_1);
    EXPECT_TRUE(TakeHideTimer(hwnd));
    // Type 4 keeps the balloon: no timer.
    f.pm().SetAirBladderMsg(L"kept", at, AIRBLADDER_TYPE_KEEP, AIRBLADDER_MODE_1);
    EXPECT_FALSE(TakeHideTimer(hwnd));
}

TEST(Balloon, HiddenFiveSecondsAfterTheLastMessageUnlessKept) {
    // Mode 5 balloons stay up when they lose the focus (but lose their
    // timer), so the timed one is made and shown last and keeps the focus.
    FrameFixture kept(260), timed(40);
    kept.pm().SetAirBladderMsg(L"a\nb\nc", POINT{300, 400}, AIRBLADDER_TYPE_KEEP, AIRBLADDER_MODE_5);
    kept.pm().ShowAirBladder(1, 0);
    timed.pm().SetAirBladderMsg(L"a\nb\nc", POINT{100, 400}, AIRBLADDER_TYPE_DEFAULT, AIRBLADDER_MODE_5);
    timed.pm().ShowAirBladder(1, 0);
    const DWORD start = GetTickCount();
    PumpFor(AIRBLADDER_HIDE_DELAY_MS - 1000);
    EXPECT_TRUE(Visible(timed.balloonWnd()));
    EXPECT_TRUE(PumpUntil([&] { return !Visible(timed.balloonWnd()); }, 3000));
    EXPECT_GE(GetTickCount() - start, AIRBLADDER_HIDE_DELAY_MS - 100);
    EXPECT_TRUE(Visible(kept.balloonWnd()));
    // The timer stopped itself.
    EXPECT_FALSE(TakeHideTimer(timed.balloonWnd()));
}

TEST(Balloon, FocusLossHidesUnlessModeFiveAndStopsTheTimer) {
    for (int mode : {1, 3, 5}) {
        SCOPED_TRACE(mode);
        FrameFixture f;
        f.pm().SetAirBladderMsg(L"a\nb\nc", POINT{300, 300}, AIRBLADDER_TYPE_DEFAULT, (AIRBLADDER_MODE)mode);
        f.pm().ShowAirBladder(1, 0);
        HWND hwnd = f.balloonWnd();
        ASSERT_TRUE(Visible(hwnd));
        SendMessageW(hwnd, WM_KILLFOCUS, (WPARAM)f.hwnd, 0);
        EXPECT_EQ(Visible(hwnd), mode == 5);
        EXPECT_FALSE(TakeHideTimer(hwnd));
    }
}

TEST(Balloon, ShowAndHideFollowTheOwnerRules) {
    FrameFixture f;
    EXPECT_EQ(f.pm().ShowAirBladder(1, 3), 0); // no balloon yet
    f.pm().SetAirBladderMsg(L"a\nb\nc", POINT{300, 300}, AIRBLADDER_TYPE_KEEP, AIRBLADDER_MODE_5);
    HWND hwnd = f.balloonWnd();
    f.pm().ShowAirBladder(1, 3);
    EXPECT_TRUE(Visible(hwnd));
    // Another owner may not hide it.
    EXPECT_EQ(f.pm().ShowAirBladder(0, 7), 0);
    EXPECT_TRUE(Visible(hwnd));
    // Its owner may.
    f.pm().ShowAirBladder(0, 3);
    EXPECT_FALSE(Visible(hwnd));
    // Showing takes the ownership over; owner 0 hides whoever showed it.
    f.pm().ShowAirBladder(1, 3);
    f.pm().ShowAirBladder(1, 7);
    EXPECT_EQ(f.pm().ShowAirBladder(0, 3), 0);
    EXPECT_TRUE(Visible(hwnd));
    f.pm().ShowAirBladder(0, 0);
    EXPECT_FALSE(Visible(hwnd));
}

TEST(Balloon, FrameShowsItsMessageAndRefusesPointsOnAnAxis) {
    FrameFixture f;
    EXPECT_EQ(f.frame.SetAirBladderMsg(L"x", POINT{0, 50}, AIRBLADDER_TYPE_DEFAULT), 0);
    EXPECT_EQ(f.frame.SetAirBladderMsg(L"x", POINT{50, 0}, AIRBLADDER_TYPE_DEFAULT), 0);
    EXPECT_EQ(f.balloon(), nullptr); // refused before any balloon was made
    EXPECT_EQ(f.frame.SetAirBladderMsg(L"frame tip", POINT{250, 250}, AIRBLADDER_TYPE_DEFAULT), 1);
    ASSERT_NE(f.balloon(), nullptr);
    EXPECT_TRUE(Visible(f.balloonWnd()));
    EXPECT_EQ(f.balloon()->GetMode(), AIRBLADDER_MODE_3); // below the point, slightly left
    EXPECT_EQ(WindowRectOf(f.balloonWnd()).left, 250 - 25);
}

TEST(Balloon, LifetimeWithWindowAndManager) {
    // The manager's destructor destroys the window and deletes the balloon.
    {
        auto pm = std::make_unique<PaintManager>();
        pm->SetAirBladderMsg(L"orphan", POINT{100, 100}, AIRBLADDER_TYPE_KEEP, AIRBLADDER_MODE_1);
        HWND hwnd = pm->GetAirBladder()->GetSafeHwnd();
        ASSERT_TRUE(IsWindow(hwnd));
        pm.reset();
        EXPECT_FALSE(IsWindow(hwnd));
    }
    // The frame's window takes its owned balloon window along; the object stays
    // with the manager until the frame goes.
    {
        FrameFixture f;
        f.pm().SetAirBladderMsg(L"owned", POINT{100, 100}, AIRBLADDER_TYPE_KEEP, AIRBLADDER_MODE_1);
        HWND hwnd = f.balloonWnd();
        f.frame.DestroyWindow();
        EXPECT_FALSE(IsWindow(hwnd));
    }
    // WM_CLOSE destroys the window, not the object: later requests only store.
    {
        FrameFixture f;
        f.pm().SetAirBladderMsg(L"closing", POINT{100, 100}, AIRBLADDER_TYPE_DEFAULT, AIRBLADDER_MODE_1);
        MAirBladder* balloon = f.balloon();
        HWND hwnd = balloon->GetSafeHwnd();
        balloon->CloseWindow();
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(hwnd); }));
        EXPECT_EQ(f.pm().SetAirBladderMsg(L"later", POINT{120, 100}, AIRBLADDER_TYPE_DEFAULT, AIRBLADDER_MODE_1), 1);
        EXPECT_EQ(f.balloon(), balloon);
        EXPECT_STREQ(balloon->GetText(), L"later");
        EXPECT_EQ(f.pm().ShowAirBladder(1, 0), 0);
    }
    // A balloon deleted while its window lives takes the window with it.
    {
        auto* balloon = new MAirBladder();
        HWND hwnd = balloon->Create(nullptr, AIRBLADDER_WINDOW_NAME, AIRBLADDER_WINDOW_STYLE, 0, MRect());
        balloon->SetAirBladderMsg(L"ticking", POINT{100, 100}, AIRBLADDER_TYPE_DEFAULT, AIRBLADDER_MODE_1);
        ASSERT_TRUE(IsWindow(hwnd));
        delete balloon;
        EXPECT_FALSE(IsWindow(hwnd));
        PumpFor(30);
    }
}

TEST(Balloon, SkinLoadingAndStoredSettings) {
    MakeSkinPng(L"balloon_test_bk.png", 18, 12, [](int, int) { return 0xFF204060; });
    MAirBladder balloon;
    EXPECT_EQ(balloon.LoadBKImage(L"balloon_test_bk.png"), 1);
    ASSERT_NE(balloon.GetBackImage(), nullptr);
    EXPECT_EQ(balloon.GetBackImage()->GetWidth(), 18u);
    // A failed load leaves no background.
    EXPECT_EQ(balloon.LoadBKImage(L"balloon_missing.png"), 0);
    EXPECT_EQ(balloon.GetBackImage(), nullptr);
    EXPECT_EQ(balloon.LoadBKImage(4242, L"PNG"), 0);
    EXPECT_EQ(balloon.LoadArrowLImage(L"balloon_test_bk.png"), 1);
    EXPECT_EQ(balloon.LoadArrowRImage(L"balloon_missing.png"), 0);
    EXPECT_EQ(balloon.LoadArrowTImage(L"balloon_test_bk.png"), 1);
    EXPECT_EQ(balloon.GetBackMode(), BACK_MODE_NINEGRID);
    EXPECT_EQ(balloon.GetBackCorner(), 18);
    balloon.SetBackMode(BACK_MODE_NORMAL, 4);
    EXPECT_EQ(balloon.GetBackMode(), BACK_MODE_NORMAL);
    EXPECT_EQ(balloon.GetBackCorner(), 4);
    // Defaults of a new balloon.
    EXPECT_EQ(balloon.GetType(), AIRBLADDER_TYPE_DEFAULT);
    EXPECT_EQ(balloon.GetMode(), AIRBLADDER_MODE_3);
    EXPECT_EQ(balloon.GetLineCount(), 1);
    RemoveSkinFile(L"balloon_test_bk.png");
}

TEST(Balloon, BuiltInFontFamilyLoadsAtInit) {
    FrameFixture f;
    f.pm().SetAirBladderMsg(L"font", POINT{100, 100}, AIRBLADDER_TYPE_KEEP, AIRBLADDER_MODE_1);
    const Gdiplus::FontFamily* family = f.balloon()->GetTextFamily();
    ASSERT_NE(family, nullptr);
    WCHAR name[LF_FACESIZE] = {};
    family->GetFamilyName(name);
    EXPECT_STREQ(name, BUILTIN_FONT_FAMILY);
}
