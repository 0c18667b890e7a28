// Sliders: jumps and releases with their notifications, silent SetProgress
// clamping, the caption, drawing of both looks, the polled drag on the
// multimedia timer thread, removal while ticking, bad input, and a stress
// run of ticks, polled drags, host setters and a mouse storm.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <atomic>
#include <climits>
#include <memory>
#include <random>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

constexpr UINT kSliderId = 5;
constexpr UINT kLightId = 6;
// 20 px thumb frames: the track runs 10 px in from each edge of the control.
constexpr int kThumbFrame = 20;
const MRect kSliderRect(10, 10, 230, 50);  // track 20..220: 200 px
const MRect kLightRect(10, 60, 230, 100);
const COLORREF kBack = RGB(0x10, 0x20, 0x30);
const COLORREF kEmptyRow = RGB(0xFF, 0, 0);
const COLORREF kFilledRow = RGB(0, 0xFF, 0);

void WriteSkins() {
    MakeSkinPng(L"slider_thumb.png", 4 * kThumbFrame, kThumbFrame, [](int, int) { return 0xFFFFFFFFu; });
    MakeSkinPng(L"slider_track.png", 4, 2, [](int, int) { return 0xFF000000u; });
    // Two rows of 4 px: empty over filled.
    MakeSkinPng(L"light_track.png", 40, 8, [](int, int y) { return y < 4 ? 0xFFFF0000u : 0xFF00FF00u; });
}

SliderBase* MakeSlider(MDialog& frame, LPCWSTR name, UINT id, MRect rect, LPCWSTR track) {
    auto* slider = dynamic_cast<SliderBase*>(frame.CreateControl(name, id, rect, L"", 1, 1));
    if (!slider) return nullptr;
    slider->SetImage(track, 1);
    slider->SetThumbImage(L"slider_thumb.png");
    slider->SetRect(rect);  // lays the track out for the thumb
    return slider;
}

class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteSkins();
        frame.build = [this](RecorderFrame& f, MRect) {
            f.GetPaintManager()->SetBackColor(kBack, kBack);
            // A press beside the controls would start a modal window move.
            f.GetPaintManager()->EnableWndDrag(0);
            slider = MakeSlider(f, L"MSlider", kSliderId, kSliderRect, L"slider_track.png");
            light = MakeSlider(f, L"LightSlider", kLightId, kLightRect, L"light_track.png");
        };
        hwnd = frame.Open(100, 100, 260, 120);
        ASSERT_NE(nullptr, hwnd);
        ASSERT_NE(nullptr, slider);
        ASSERT_NE(nullptr, light);
        frame.log.Clear();
    }
    void TearDown() override {
        frame.GetPaintManager()->KillMTimer();
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        PumpFor(10);
    }
    LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
    void Mouse(UINT msg, int x, int y, WPARAM keys) { SendMessageW(hwnd, msg, keys, At(x, y)); }
    void Press(int x, int y) { MousePress(hwnd, x, y); }
    void Release(int x, int y) { MouseRelease(hwnd, x, y); }
    POINT Screen(int x, int y) {
        POINT pt = {x, y};
        ClientToScreen(hwnd, &pt);
        return pt;
    }
    // The thumb rectangle the progress must give (window coordinates).
    static MRect ExpectedThumb(SliderBase* s) {
        const MRect track = s->GetTrackRect();
        const long long range = (long long)s->GetMaxProgress() - s->GetMinProgress();
        const long long progress = (long long)s->GetProgress() - s->GetMinProgress();
        long long c = range ? (long long)track.Width() * progress / range : 0;
        if (c < 1) c = 0;
        const MRect rc = s->GetRect();
        return MRect((int)(track.left + c - 15), rc.top, (int)(track.left + c + 15), rc.bottom);
    }

    RecorderFrame frame;
    HWND hwnd = nullptr;
    SliderBase* slider = nullptr;
    SliderBase* light = nullptr;
};

// --- geometry, jumps, releases ---

TEST_F(SliderTest, NewSlidersStartAtZeroWithTheTrackInsideTheThumbHalves) {
    for (SliderBase* s : {slider, light}) {
        EXPECT_EQ(0, s->GetProgress());
        EXPECT_EQ(0, s->GetMinProgress());
        EXPECT_EQ(10, s->GetMaxProgress());
        EXPECT_EQ(s->GetRect().left + 10, s->GetTrackRect().left);
        EXPECT_EQ(s->GetRect().right - 10, s->GetTrackRect().right);
        EXPECT_TRUE(s->GetThumbRect() == ExpectedThumb(s));
    }
    // Without a thumb image the track spans the control.
    MSlider bare(nullptr, 1, MRect(0, 0, 100, 20), 1, 1);
    EXPECT_EQ(0, bare.GetTrackRect().left);
    EXPECT_EQ(100, bare.GetTrackRect().right);
}

TEST_F(SliderTest, AJumpNotifiesTheNewValueAndTheReleaseClicks) {
    // 50 px right of the track start on a 200 px track of 0..10.
    Press(70, 30);
    EXPECT_EQ(2, slider->GetProgress());
    EXPECT_EQ(THUMB_STATE_DRAGGING, slider->GetThumbState());  // landed under the pointer
    EXPECT_EQ(0, slider->IsPolling());                         // a jump drags on mouse moves only
    Release(70, 30);
    auto notices = frame.log.Notices();
    ASSERT_EQ(2u, notices.size());
    EXPECT_EQ(kSliderId, notices[0].id);
    EXPECT_EQ((UINT)NOTIFY_POSCHANGE, notices[0].code);
    EXPECT_EQ(2u, notices[0].wParam);
    EXPECT_EQ((UINT)NOTIFY_CLICK, notices[1].code);
    EXPECT_EQ(0u, notices[1].wParam);
    EXPECT_EQ(THUMB_STATE_HOVER, slider->GetThumbState());
    EXPECT_TRUE(slider->GetThumbRect() == ExpectedThumb(slider));
}

TEST_F(SliderTest, DragsFollowMovesAndEveryEnabledReleaseClicks) {
    const MRect thumb = slider->GetThumbRect();
    Press(thumb.left + 5, 30);  // on the thumb: polls from now on
    EXPECT_EQ(1, slider->IsPolling());
    // Moves reach the slider while the pointer stays on it (polls follow it beyond).
    Mouse(WM_MOUSEMOVE, 225, 30, MK_LBUTTON);  // right of the track: the maximum
    EXPECT_EQ(10, slider->GetProgress());
    Mouse(WM_MOUSEMOVE, 12, 30, MK_LBUTTON);  // left of the track: 0
    EXPECT_EQ(0, slider->GetProgress());
    Release(12, 30);
    EXPECT_EQ(0, slider->IsPolling());
    EXPECT_EQ(THUMB_STATE_HOVER, slider->GetThumbState());  // the thumb sits under the pointer again
    EXPECT_EQ((std::vector<UINT>{NOTIFY_POSCHANGE, NOTIFY_POSCHANGE, NOTIFY_CLICK}), frame.log.Codes());

    // A release without a move still clicks; a disabled slider neither moves nor clicks.
    frame.log.Clear();
    Press(slider->GetThumbRect().left + 5, 30);
    Release(slider->GetThumbRect().left + 5, 30);
    EXPECT_EQ((std::vector<UINT>{NOTIFY_CLICK}), frame.log.Codes());
    frame.log.Clear();
    slider->SetEnabled(0);
    Press(150, 30);
    Release(150, 30);
    EXPECT_EQ(0, slider->GetProgress());
    EXPECT_TRUE(frame.log.Codes().empty());
}

TEST_F(SliderTest, HoverFollowsThePointerOverTheThumb) {
    const MRect thumb = slider->GetThumbRect();
    Mouse(WM_MOUSEMOVE, thumb.left + 3, 30, 0);
    EXPECT_EQ(THUMB_STATE_HOVER, slider->GetThumbState());
    Mouse(WM_MOUSEMOVE, 200, 30, 0);
    EXPECT_EQ(THUMB_STATE_NORMAL, slider->GetThumbState());
    EXPECT_TRUE(frame.log.Codes().empty());
}

// --- SetProgress and the bounds ---

TEST_F(SliderTest, SetProgressClampsSilently) {
    struct Case { int minimum, maximum, value, progress, shown; };
    const Case cases[] = {
        {0, 10, 4, 4, 4},     // inside
        {0, 10, 99, 10, 10},  // above: the maximum
        {0, 10, -3, 0, 0},    // below: nothing changes
        {2, 10, 12, 8, 10},   // progress is value - minimum
        {2, 10, 1, 0, 2},     // below a minimum: nothing
        {5, 5, 9, 0, 5},      // empty range
        {10, 2, 4, 0, 10},    // minimum above maximum: nothing moves, nothing breaks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " <- " << c.value);
        slider->SetProgress(slider->GetMinProgress());
        slider->SetMinProgress(c.minimum);
        slider->SetMaxProgress(c.maximum);
        slider->SetProgress(c.minimum);  // from the range's start
        EXPECT_EQ(c.progress, slider->SetProgress(c.value));
        EXPECT_EQ(c.shown, slider->GetProgress());
        EXPECT_TRUE(slider->GetThumbRect() == ExpectedThumb(slider));
    }
    EXPECT_EQ(0, frame.log.Count(NOTIFY_POSCHANGE));
    EXPECT_TRUE(frame.log.Codes().empty());
}

TEST_F(SliderTest, BoundsSettersDoNotMoveTheThumb) {
    slider->SetProgress(5);
    const MRect before = slider->GetThumbRect();
    slider->SetMaxProgress(100);
    slider->SetMinProgress(-50);
    EXPECT_TRUE(slider->GetThumbRect() == before);
    EXPECT_EQ(-45, slider->GetProgress());  // the progress is kept, the value follows the minimum
}

// --- caption ---

TEST(SliderCaption, TitleValueOverScaleAndPercentAtMaximum100) {
    struct Case { int maximum, value, scale; const wchar_t* caption; };
    const Case cases[] = {
        {100, 37, 1, L"Speed 37%"}, {50, 37, 1, L"Speed 37"},  {100, 37, 10, L"Speed 3%"},
        {100, 37, 0, L"Speed 37%"}, {100, 37, -4, L"Speed 37%"},  // a scale of 0 or less counts as 1
    };
    for (const Case& c : cases) {
        MSlider s(nullptr, 1, MRect(0, 0, 200, 40), 1, 1);
        s.SetControlTitle(L"Speed ");
        s.SetMaxProgress(c.maximum);
        s.SetProgress(c.value);
        s.SetScale(c.scale);
        EXPECT_STREQ(c.caption, s.GetCaption().GetString()) << c.maximum << " " << c.scale;
    }
}

// --- drawing ---

TEST_F(SliderTest, TheLineTrackIsFilledUpToTheThumb) {
    slider->SetProgress(5);  // thumb centre at x 120
    PumpFor(60);
    const int y = kSliderRect.top + kSliderRect.Height() / 2;
    EXPECT_TRUE(ColourNear(RGB(0x88, 0xA9, 0xBC), WindowPixel(hwnd, 50, y), 12));
    EXPECT_TRUE(ColourNear(RGB(0x39, 0x44, 0x51), WindowPixel(hwnd, 190, y), 12));
    EXPECT_TRUE(ColourNear(RGB(0xFF, 0xFF, 0xFF), WindowPixel(hwnd, 120, kSliderRect.top + 5)));  // the thumb
    EXPECT_TRUE(ColourNear(kBack, WindowPixel(hwnd, 120, kSliderRect.bottom - 3)));  // below the 30 px thumb
}

TEST_F(SliderTest, TheImageTrackShowsTheFilledRowUpToTheThumbCentre) {
    light->SetProgress(5);  // thumb centre at x 120
    PumpFor(60);
    const int y = kLightRect.top + 2;
    EXPECT_TRUE(ColourNear(kFilledRow, WindowPixel(hwnd, 60, y)));
    EXPECT_TRUE(ColourNear(kEmptyRow, WindowPixel(hwnd, 180, y)));
    EXPECT_TRUE(ColourNear(kBack, WindowPixel(hwnd, 5, y)));                     // left of the track
    EXPECT_TRUE(ColourNear(RGB(0xFF, 0xFF, 0xFF), WindowPixel(hwnd, 120, kLightRect.bottom - 10)));  // thumb
}

TEST_F(SliderTest, ANarrowImageSliderDrawsWithoutItsFilledRow) {
    // 10 px wide with 20 px thumb frames: the track is negative.
    light->SetRect(MRect(100, 60, 110, 100));
    light->SetProgress(5);
    EXPECT_LE(light->GetTrackRect().Width(), 0);
    frame.log.Clear();
    EXPECT_EQ(light->SetProgress(5) - 0, light->GetProgress());
    Press(105, 80);
    Release(105, 80);
    EXPECT_EQ(0, frame.log.Count(NOTIFY_POSCHANGE));  // an empty track never moves the thumb
    PumpFor(60);                                     // and draws
    EXPECT_TRUE(ColourNear(kBack, WindowPixel(hwnd, 150, 62)));
}

// --- polled drag and ticks ---

// Waits without pumping, so the mouse moves that the cursor's jump queues
// stay unhandled and only ticks can move the thumb.
bool WaitUnpumped(const std::function<bool()>& pred, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!pred()) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(5);
    }
    return true;
}

TEST_F(SliderTest, APolledDragMovesOnTheTimerThreadWithoutMouseMoves) {
    const DWORD ui = GetCurrentThreadId();
    Press(slider->GetThumbRect().left + 5, 30);
    ASSERT_EQ(1, slider->IsPolling());
    frame.log.Clear();
    const POINT target = Screen(170, 30);  // progress (170 - 20) * 10 / 200 = 7
    SetCursorPos(target.x, target.y);
    frame.GetPaintManager()->SetMTimer(5);
    const bool moved = WaitUnpumped([&] { return frame.log.Count(NOTIFY_POSCHANGE) > 0; }, 3000);
    frame.GetPaintManager()->KillMTimer();
    ASSERT_TRUE(moved);
    auto notices = frame.log.Notices();
    EXPECT_EQ((UINT)NOTIFY_POSCHANGE, notices[0].code);
    EXPECT_EQ(7u, notices[0].wParam);
    EXPECT_NE(ui, notices[0].thread);
    EXPECT_EQ(7, slider->GetProgress());
    EXPECT_TRUE(slider->GetThumbRect() == ExpectedThumb(slider));
    Release(170, 30);
    PumpFor(20);

    // A jump drags on mouse moves only: ticks leave it alone.
    Press(40, 30);
    ASSERT_EQ(THUMB_STATE_DRAGGING, slider->GetThumbState());
    frame.log.Clear();
    SetCursorPos(Screen(200, 30).x, target.y);
    frame.GetPaintManager()->SetMTimer(5);
    Sleep(250);
    frame.GetPaintManager()->KillMTimer();
    EXPECT_EQ(0, frame.log.Count(NOTIFY_POSCHANGE));
    Release(40, 30);
}

TEST_F(SliderTest, ASliderRemovedWhileTickingGetsNoMoreTicks) {
    Press(slider->GetThumbRect().left + 5, 30);
    frame.GetPaintManager()->SetMTimer(1);
    std::mt19937 rng(7);
    for (int i = 0; i < 20; ++i) {
        const POINT pt = Screen(20 + (int)(rng() % 200), 30);
        SetCursorPos(pt.x, pt.y);
        PumpFor(5);
    }
    frame.GetPaintManager()->RemoveControl(slider);
    slider = nullptr;
    frame.log.Clear();
    for (int i = 0; i < 10; ++i) {
        SetCursorPos(Screen(20 + 20 * i, 30).x, Screen(0, 30).y);
        PumpFor(10);
    }
    frame.GetPaintManager()->KillMTimer();
    for (const Notice& n : frame.log.Notices()) EXPECT_NE(kSliderId, n.id);
}

// --- bad input ---

TEST(SliderBadInput, UnboundAndDegenerateCallsAreSafe) {
    RecorderParent parent;
    for (int light = 0; light < 2; ++light) {
        std::unique_ptr<SliderBase> s(light ? (SliderBase*)new LightSlider(&parent, 1, MRect(0, 0, 0, 0), 1, 1)
                                            : (SliderBase*)new MSlider(&parent, 1, MRect(5, 5, 5, 5), 1, 1));
        EXPECT_EQ(0, s->SetImage(L"slider_track.png", 4));  // no manager
        EXPECT_EQ(0, s->SetImage((LPCWSTR)nullptr, 4));
        EXPECT_EQ(0, s->SetThumbImage(nullptr));
        EXPECT_EQ(0, s->SetThumbImage(L"slider_thumb.png"));
        EXPECT_EQ(0, s->MoveThumbPos(MPoint(50, 0)));  // empty track
        EXPECT_EQ(0, s->OnControlTimer());             // not dragging
        // Track products in 64 bits: 200 px times a range of INT_MAX.
        s->SetControlRect(MRect(0, 0, 200, 20));
        s->SetMaxProgress(INT_MAX);
        s->SetProgress(INT_MAX);
        EXPECT_EQ(INT_MAX, s->GetProgress());
        EXPECT_EQ(200, s->GetThumbRect().CenterPoint().x);
        s->MoveThumbPos(MPoint(100, 0));
        EXPECT_EQ(INT_MAX / 2, s->GetProgress());
        // A range wider than an int, and a minimum above the maximum: odd but safe.
        s->SetMinProgress(INT_MIN);
        s->SetProgress(INT_MAX);
        s->MoveThumbPos(MPoint(150, 0));
        s->SetMinProgress(50);
        s->SetMaxProgress(-50);
        s->MoveThumbPos(MPoint(10, 0));
        s->SetProgress(0);
        s->SetScale(0);
        s->SetRect(MRect(0, 0, -10, -10));
        s->OnControlLButtonDown(0, MPoint(1, 1));
        s->OnControlLButtonUp(0, MPoint(1, 1));
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        s->SetUpdate(0, 0);
        EXPECT_EQ(1, s->DrawControl(dc, MRect(0, 0, 100, 100)));
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }
}

// --- stress ---

TEST_F(SliderTest, StressTicksPolledDragsSettersAndAMouseStorm) {
    std::atomic<int> inside{0}, overlaps{0}, outOfRange{0};
    frame.onNotice = [&](UINT id, UINT code, UINT wParam, LONG) {
        if (inside.fetch_add(1) != 0) ++overlaps;  // notices never overlap
        if (code == NOTIFY_POSCHANGE && (int)wParam < 0) ++outOfRange;
        if (code == NOTIFY_POSCHANGE && (int)wParam > 10) ++outOfRange;
        if (id != kSliderId && id != kLightId) ++outOfRange;
        inside.fetch_sub(1);
    };
    WithWatchdog(20000, [&] {
        frame.GetPaintManager()->SetMTimer(1);
        std::mt19937 rng(12345);
        const DWORD end = GetTickCount() + 1500;
        int round = 0;
        while (GetTickCount() < end) {
            ++round;
            SliderBase* s = (rng() & 1) ? slider : light;
            const MRect rc = s->GetRect();
            const int x = rc.left - 20 + (int)(rng() % (rc.Width() + 40));
            const int y = rc.top + rc.Height() / 2;
            switch (rng() % 6) {
            case 0: {  // a press on the thumb starts a polled drag
                const MRect thumb = s->GetThumbRect();
                PostMessageW(hwnd, WM_MOUSEMOVE, 0, At(thumb.left + 2, y));
                PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(thumb.left + 2, y));
                break;
            }
            case 1:
                PostMessageW(hwnd, WM_LBUTTONUP, 0, At(x, y));
                break;
            case 2:
                s->SetProgress((int)(rng() % 14) - 2);  // host setter outside a walk
                break;
            case 3:
                s->SetRect(rc);  // a layout pass
                break;
            default: {
                PostMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, At(x, y));
                const POINT pt = Screen(x, y);
                SetCursorPos(pt.x, pt.y);
                break;
            }
            }
            if (round % 8 == 0) PumpFor(1);
        }
        frame.GetPaintManager()->KillMTimer();
        PumpFor(20);
    }, "slider stress");
    EXPECT_EQ(0, overlaps.load());
    EXPECT_EQ(0, outOfRange.load());
    for (SliderBase* s : {slider, light}) {
        EXPECT_GE(s->GetProgress(), 0);
        EXPECT_LE(s->GetProgress(), 10);
        EXPECT_TRUE(s->GetThumbRect() == ExpectedThumb(s));
    }
    EXPECT_GT(frame.log.Count(NOTIFY_POSCHANGE), 0);
}

} // namespace
