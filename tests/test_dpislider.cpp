// The two-scale DPI slider: pointer to value and value to thumb exactly as
// the halves' arithmetic gives, notices, drags by moves and by ticks polling
// the cursor on the timer thread, scaling, and ticks racing removal.
#include "TestSupport.h"
#include "PaintInternals.h"
#include <gtest/gtest.h>
#include <atomic>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

constexpr int kLeft = 10, kTop = 10;
// The first half of the track, offsets 0 to 378, covers values 2 to 20, and the second, 378 to
// 756, covers 20 to 260.
constexpr int kTrackX = kLeft + DPI_SLIDER_TRACK_LEFT;  // window x of track offset 0

struct SliderFrame {
    RecorderFrame frame;
    DPISlider* slider = nullptr;
    explicit SliderFrame(int visible = 1) {
        frame.build = [this, visible](RecorderFrame& f, MRect) {
            slider = static_cast<DPISlider*>(f.GetPaintManager()->CreateControl(
                &f, L"DPISlider", 3, MRect(kLeft, kTop, kLeft + 900, kTop + 120), L"", visible, 1));
        };
        frame.Open(20, 20, 940, 150);
    }
    ~SliderFrame() { frame.DestroyWindow(); }
    // The thumb is 16 wide and reaches 8 to each side of its position, so halving left + right
    // gives that position back without rounding; subtracting kTrackX turns it into a track offset.
    int Centre() { MRect t = slider->GetThumbRect(); return (t.left + t.right) / 2 - kTrackX; }
};

} // namespace

TEST(DPISlider, PressesMapBothHalvesExactly) {
    struct Case { int d; int value; };  // track offset, value in units of 100 DPI
    // The first half has 21 pixels a step and both halves round down: offset 200 gives 2 + 200 /
    // 21 = 11, and offset 500 gives 20 + 122 * 240 / 378 = 97. Offsets outside 0 to 756 are held
    // at the ends.
    const Case cases[] = {{-50, 2}, {21, 3}, {200, 11}, {377, 19}, {378, 20},
                          {500, 97}, {756, 260}, {900, 260}, {0, 2}};
    SliderFrame f;
    // A new slider stands at its minimum of 2, so the first press at -50 moves nothing and must
    // log the click alone. The press at 900 repeats 260 in the same way.
    int last = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        f.frame.log.Clear();
        f.slider->OnControlLButtonDown(MK_LBUTTON, MPoint(kTrackX + c.d, kTop + 55));
        f.slider->OnControlLButtonUp(0, MPoint(kTrackX + c.d, kTop + 55));
        EXPECT_EQ(c.value, f.slider->GetProgress());
        std::vector<UINT> codes = f.frame.log.Codes();
        if (c.value != last) {
            ASSERT_EQ(2u, codes.size());
            EXPECT_EQ((UINT)NOTIFY_POSCHANGE, codes[0]);
            EXPECT_EQ((UINT)c.value, f.frame.log.Notices()[0].wParam);
        } else {
            ASSERT_EQ(1u, codes.size());  // nothing moved: only the click
        }
        EXPECT_EQ((UINT)NOTIFY_CLICK, codes.back());
        EXPECT_EQ(0u, f.frame.log.Notices().back().wParam);
        last = c.value;
    }
}

TEST(DPISlider, ProgressPlacesTheThumb) {
    SliderFrame f;
    struct Case { int value, answer, centre; };
    // SetProgress answers steps above the minimum of 2, not the value itself. For 102 the answer
    // is 100, and the thumb goes to 378 + (100 - 18) * 378 / 240 = 507. 262 is cut to 260, and 1
    // answers the same 258 as the row before it, not the low end.
    const Case cases[] = {{8, 6, 126}, {102, 100, 507}, {20, 18, 378}, {262, 258, 756}, {1, 258, 756}, {2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.answer, f.slider->SetProgress(c.value));
        EXPECT_EQ(c.centre, f.Centre());
    }
    EXPECT_EQ(0, f.frame.log.Count(NOTIFY_POSCHANGE));  // setters never notify
    // Thumb 16 x 13 below the track at y 50.
    EXPECT_EQ(MRect(kTrackX - 8, kTop + 50, kTrackX + 8, kTop + 63), f.slider->GetThumbRect());
}

TEST(DPISlider, DragsByMovesAndIgnoresTheWheel) {
    SliderFrame f;
    f.slider->SetProgress(20);
    MRect t = f.slider->GetThumbRect();
    const MPoint on((t.left + t.right) / 2, t.top + 3);
    EXPECT_EQ(1, f.slider->OnControlMouseMove(0, on));
    EXPECT_EQ(THUMB_STATE_HOVER, f.slider->GetThumbState());
    EXPECT_EQ(1, f.slider->OnControlLButtonDown(MK_LBUTTON, on));
    EXPECT_EQ(THUMB_STATE_DRAGGING, f.slider->GetThumbState());
    f.frame.log.Clear();
    // y 0 is above the control, whose top is at 10: once the drag has begun only x counts.
    EXPECT_EQ(1, f.slider->OnControlMouseMove(MK_LBUTTON, MPoint(kTrackX + 500, 0)));
    EXPECT_EQ(97, f.slider->GetProgress());
    EXPECT_EQ(1, f.frame.log.Count(NOTIFY_POSCHANGE));
    f.slider->OnControlLButtonUp(0, MPoint(kTrackX + 500, 0));
    EXPECT_EQ(THUMB_STATE_NORMAL, f.slider->GetThumbState());
    EXPECT_EQ(1, f.frame.log.Count(NOTIFY_CLICK));

    EXPECT_EQ(1, f.slider->OnControlScroll(0, 0, on));
    EXPECT_EQ(97, f.slider->GetProgress());

    f.slider->SetControlEnabled(0);
    f.frame.log.Clear();
    // On an enabled slider offset 10 would map to 2, since 10 / 21 is 0 whole steps; staying at 97
    // shows that the press was ignored.
    EXPECT_EQ(0, f.slider->OnControlLButtonDown(MK_LBUTTON, MPoint(kTrackX + 10, 0)));
    f.slider->OnControlLButtonUp(0, MPoint(kTrackX + 10, 0));
    EXPECT_EQ(97, f.slider->GetProgress());
    EXPECT_TRUE(f.frame.log.Codes().empty());
}

TEST(DPISlider, AnInvisibleSliderStillNotifiesButAsksNoRepaint) {
    DPISlider slider(nullptr, 1, MRect(0, 0, 900, 100), 0, 1);
    RecorderParent parent;
    slider.SetParent(&parent);
    // MoveThumbPos answers steps above the minimum, 200 / 21 = 9, where GetProgress would say 11.
    // It sends its notice itself, unlike SetProgress.
    EXPECT_EQ(9, slider.MoveThumbPos(MPoint(DPI_SLIDER_TRACK_LEFT + 200, 0)));
    EXPECT_EQ(1, parent.log.Count(NOTIFY_POSCHANGE));
    EXPECT_TRUE(parent.log.Updates().empty());
}

TEST(DPISlider, NarrowRangesMapLinearly) {
    DPISlider slider(nullptr, 1, MRect(0, 0, 900, 100), 1, 1);
    slider.SetMaxProgress(12);  // range 10: below the two-scale minimum
    // A range of 10 spreads evenly over the 756 pixels: 378 * 10 / 756 = 5. Offsets past an end
    // are held there, so 2000 gives 10 and a point left of the track gives 0.
    EXPECT_EQ(5, slider.MoveThumbPos(MPoint(DPI_SLIDER_TRACK_LEFT + 378, 0)));
    EXPECT_EQ(10, slider.MoveThumbPos(MPoint(DPI_SLIDER_TRACK_LEFT + 2000, 0)));
    EXPECT_EQ(0, slider.MoveThumbPos(MPoint(0, 0)));
    slider.SetMaxProgress(2);  // empty range: pinned at 0
    EXPECT_EQ(0, slider.MoveThumbPos(MPoint(DPI_SLIDER_TRACK_LEFT + 400, 0)));
    EXPECT_EQ(0, slider.SetProgress(50));
    MRect t = slider.GetThumbRect();
    EXPECT_EQ(DPI_SLIDER_TRACK_LEFT, (t.left + t.right) / 2);
}

TEST(DPISlider, ScaleMovesOnlyTheVerticalLayout) {
    SliderFrame f;
    f.slider->SetScaleValue(2.0f);
    f.slider->SetControlRect(MRect(kLeft, kTop, kLeft + 900, kTop + 120));
    // The thumb's distance of 50 below the control's top doubles to 100, while its left edge stays
    // 8 short of the track's start.
    EXPECT_EQ(kTop + 100, f.slider->GetThumbRect().top);
    EXPECT_EQ(kTrackX - 8, f.slider->GetThumbRect().left);
    HWND hwnd = f.frame.GetSafeHwnd();
    ::InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    // The base line at y 76 (between ticks), ticks from 60 to 90 at unscaled x.
    const COLORREF back = WindowPixel(hwnd, kLeft + 300, kTop + 70);
    EXPECT_NE(back, WindowPixel(hwnd, kLeft + 300, kTop + 76));
    // 756 / 20 is 37, the x of a tick. y 80 lies within the tick and y 95 below it, so the pair
    // shows that the tick is drawn and where it ends.
    EXPECT_NE(back, WindowPixel(hwnd, kTrackX + 756 / 20, kTop + 80));
    EXPECT_EQ(back, WindowPixel(hwnd, kTrackX + 756 / 20, kTop + 95));
}

TEST(DPISlider, ATickPollsTheCursorOnTheTimerThread) {
    SliderFrame f;
    PaintManager* pm = f.frame.GetPaintManager();
    ASSERT_TRUE(MakeSkinPng(L"dpi_thumb.png", 16, 13, [](int, int) { return 0xFFFF8000; }));
    ASSERT_EQ(1, f.slider->SetImage(L"dpi_thumb.png", 1));  // joins the ticks
    pm->SetMTimer(5);
    f.slider->SetProgress(20);
    MRect t = f.slider->GetThumbRect();
    // Pressing the thumb at its own centre starts a drag without changing the value of 20.
    // Clearing the log afterwards leaves only what the polling reports.
    f.slider->OnControlLButtonDown(MK_LBUTTON, MPoint((t.left + t.right) / 2, t.top + 2));
    f.frame.log.Clear();
    PointerAt(f.frame.GetSafeHwnd(), kTrackX + 200, kTop + 55);
    const DWORD ui = GetCurrentThreadId();
    // No message is dispatched while waiting: the cursor move may also queue a
    // real mouse move, which would drag on the window's thread instead.
    auto polled = [&] {
        // The value alone would not prove polling: the thread has to differ from the window's too.
        // Offset 200 gives the awaited 11.
        for (const Notice& n : f.frame.log.Notices())
            if (n.code == NOTIFY_POSCHANGE && n.thread != ui && n.wParam == 11) return true;
        return false;
    };
    const DWORD start = GetTickCount();
    while (!polled() && GetTickCount() - start < 3000) Sleep(5);
    EXPECT_TRUE(polled());
    f.slider->OnControlLButtonUp(0, MPoint(kTrackX + 200, kTop + 55));
    pm->KillMTimer();
}

TEST(DPISlider, TicksRaceDragsSettersAndRemoval) {
    SetPaintPauseForBench(0);
    ASSERT_TRUE(MakeSkinPng(L"dpi_thumb.png", 16, 13, [](int, int) { return 0xFFFF8000; }));
    WithWatchdog(30000, [] {
        RecorderFrame frame;
        frame.Open(20, 20, 940, 150);
        PaintManager* pm = frame.GetPaintManager();
        pm->SetMTimer(1);
        const DWORD end = GetTickCount() + 2500;
        int made = 0;
        while (GetTickCount() < end) {
            auto* s = static_cast<DPISlider*>(
                pm->CreateControl(&frame, L"DPISlider", 50 + made, MRect(0, 0, 900, 120), L"", 1, 1));
            ASSERT_NE(nullptr, s);
            ++made;
            s->SetImage(L"dpi_thumb.png", 1);
            MRect t = s->GetThumbRect();
            // No release follows, so the slider is still being dragged while the setters below run
            // and when it is removed.
            s->OnControlLButtonDown(MK_LBUTTON, MPoint(t.left + 4, t.top + 2));  // polls from now on
            for (int i = 0; i < 40; ++i) {
                s->SetProgress(2 + i * 6);
                s->SetControlRect(MRect(0, 0, 900, 120 + i % 3));
                // A tick may move the thumb between the setter and this read, so only the range of
                // 2 to 260 can be checked, not the exact value.
                const int v = s->GetProgress();
                EXPECT_TRUE(v >= 2 && v <= 260);
            }
            PumpBoundedUntil([] { return true; }, 5);
            // Every second slider is left in place, so later rounds run beside older ones that are
            // still being dragged.
            if (made % 2) pm->RemoveControl(s);
        }
        pm->KillMTimer();
        frame.DestroyWindow();
        EXPECT_GT(made, 10);
    }, "DPI slider ticks against drags, setters and removal");
}
