// Progress bar: setters and their clamps, the marquee, the three drawing
// styles by pixels, real ticks, and ticks racing host setters and deletion.
#include "TestSupport.h"
#include "pictures/MProgress.h"
#include "PaintInternals.h"
#include <gtest/gtest.h>
#include <atomic>
#include <climits>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// No bar colour or test image uses pure blue, so a blue pixel means that the bar drew nothing
// there.
constexpr COLORREF kBack = RGB(0, 0, 255);

// A frame with one progress bar made by the window's factory.
struct BarFrame {
    RecorderFrame frame;
    MProgress* bar = nullptr;
    explicit BarFrame(MRect rect = MRect(10, 10, 210, 110), int enabled = 1) {
        // Open runs this and so fills in bar. The lambda holds this, so a BarFrame must not be
        // copied or moved.
        frame.build = [this, rect, enabled](RecorderFrame& f, MRect) {
            f.GetPaintManager()->SetBackColor(kBack, kBack);
            bar = static_cast<MProgress*>(
                f.GetPaintManager()->CreateControl(&f, L"MProgress", 7, rect, L"", 1, enabled));
        };
        frame.Open(40, 40, 240, 140);
    }
    ~BarFrame() { frame.DestroyWindow(); }
    COLORREF Pixel(int x, int y) {
        HWND hwnd = frame.GetSafeHwnd();
        ::InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        return WindowPixel(hwnd, x, y);
    }
};

} // namespace

TEST(Progress, SettersClampAndAnswerTheStoredValue) {
    MProgress bar(nullptr, 1, MRect(0, 0, 100, 10), 1, 1);
    EXPECT_EQ(100, bar.SetProgress(150));
    EXPECT_EQ(100, bar.SetProgress(-5));
    EXPECT_EQ(40, bar.SetProgress(40));
    bar.SetMaxProgress(10);  // not clamped, no repaint
    EXPECT_EQ(40, bar.GetProgress());
    EXPECT_EQ(10, bar.GetMaxProgress());
    bar.SetMaxProgress(100);
    EXPECT_EQ(1, bar.SetRun(1, 200));  // out of range: progress kept
    EXPECT_EQ(40, bar.GetProgress());
    EXPECT_EQ(0, bar.SetRun(0, 60));
    EXPECT_EQ(60, bar.GetProgress());

    // The last argument makes this bar disabled: both setters answer 0 and store nothing.
    MProgress off(nullptr, 2, MRect(0, 0, 100, 10), 1, 0);
    EXPECT_EQ(0, off.SetProgress(30));
    EXPECT_EQ(0, off.SetRun(1, 50));
    EXPECT_EQ(0, off.GetProgress());
}

TEST(Progress, MarqueeStepsEveryThirdTickAndWraps) {
    MProgress bar(nullptr, 1, MRect(0, 0, 100, 10), 1, 1);
    EXPECT_EQ(0, bar.OnControlTimer());  // not running
    bar.SetProgress(99);
    // -1 is out of range and so keeps the 99. The first two ticks only count; the third steps, and
    // as 99 + 1 reaches the maximum of 100, the progress goes to 0 instead.
    bar.SetRun(1, -1);
    EXPECT_EQ(0, bar.OnControlTimer());
    EXPECT_EQ(0, bar.OnControlTimer());
    EXPECT_EQ(1, bar.OnControlTimer());
    EXPECT_EQ(0, bar.GetProgress());
    for (int i = 0; i < 3; ++i) bar.OnControlTimer();
    EXPECT_EQ(1, bar.GetProgress());

    // A maximum lowered under the progress wraps at the next step.
    bar.SetProgress(80);
    // The setter leaves 80 above the new maximum. The ticks so far came in whole groups of three,
    // so the third call below is the step that finds 80 past 50 and goes to 0.
    bar.SetMaxProgress(50);
    for (int i = 0; i < 3; ++i) bar.OnControlTimer();
    EXPECT_EQ(0, bar.GetProgress());

    MProgress hidden(nullptr, 2, MRect(0, 0, 100, 10), 0, 1);
    hidden.SetRun(1, 5);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(0, hidden.OnControlTimer());
    EXPECT_EQ(5, hidden.GetProgress());
}

TEST(Progress, FillWidthIsSafeForLargeAndEmptyValues) {
    struct Case { int w, progress, maximum, fill; };
    // The width is w * progress / maximum rounded down: 200 * 5 / 100 is 10. 200 * INT_MAX does
    // not fit in 32 bits, so the product needs a wider type; 1000 * (INT_MAX / 2) / INT_MAX comes
    // to just under 500 and gives 499. A maximum of zero or less gives 0.
    const Case cases[] = {{200, 5, 100, 10},       {200, 0, 100, 0},     {200, 40, 0, 0},
                          {200, 40, -3, 0},        {200, INT_MAX, INT_MAX, 200},
                          {1000, INT_MAX / 2, INT_MAX, 499}, {0, 10, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(c.fill, ProgressFillWidth(c.w, c.progress, c.maximum));
    }
}

TEST(Progress, PlainStyleDrawsTheLineAndTheBar) {
    BarFrame f(MRect(10, 10, 210, 110));
    f.bar->SetProgress(50);  // fill 100 of 200
    // Line at y = h - 2 (window y 108), bar rows h - 3 .. h - 1 (107..109) over x 0..99.
    EXPECT_TRUE(ColourNear(RGB(0xFF, 0xE1, 0x00), f.Pixel(10 + 50, 10 + 98)));
    EXPECT_TRUE(ColourNear(RGB(0xFF, 0xE1, 0x00), f.Pixel(10 + 50, 10 + 97)));
    EXPECT_TRUE(ColourNear(RGB(0xFF, 0xE1, 0x00), f.Pixel(10 + 50, 10 + 99)));
    EXPECT_TRUE(ColourNear(kBack, f.Pixel(10 + 50, 10 + 96)));
    EXPECT_TRUE(ColourNear(kBack, f.Pixel(10 + 150, 10 + 97)));
    // Past the fill only the faint line: blended over the background, not the background itself.
    EXPECT_FALSE(ColourNear(kBack, f.Pixel(10 + 150, 10 + 98), 0));

    f.bar->SetMaxProgress(0);  // no fill at all
    f.bar->SetProgress(0);
    // Row 97 belongs to the bar alone; row 98 would not do, as the faint line colours it even
    // without a fill.
    EXPECT_TRUE(ColourNear(kBack, f.Pixel(10 + 50, 10 + 97)));
}

TEST(Progress, StripStyleDrawsTrackAndFillFrames) {
    // These are ARGB with red in the higher byte, the reverse of COLORREF, so kTrack is green and
    // kFill red. The image holds them as two frames of 20 columns side by side.
    const DWORD kTrack = 0xFF00FF00, kFill = 0xFFFF0000;
    ASSERT_TRUE(MakeSkinPng(L"progress_strip.png", 40, 14, [&](int x, int) { return x < 20 ? kTrack : kFill; }));
    BarFrame f(MRect(10, 10, 210, 60));
    ASSERT_EQ(1, f.bar->SetImage(L"progress_strip.png", 2));
    f.bar->SetProgress(25);  // fill 50 of 200
    EXPECT_TRUE(ColourNear(RGB(255, 0, 0), f.Pixel(10 + 25, 10 + 7), 8));
    EXPECT_TRUE(ColourNear(RGB(0, 255, 0), f.Pixel(10 + 150, 10 + 7), 8));
    // The strip is 14 pixels high whatever the control's height.
    EXPECT_TRUE(ColourNear(kBack, f.Pixel(10 + 150, 10 + 30)));
}

TEST(Progress, ImageStyleCutsANarrowFillAndStretchesAWideOne) {
    const DWORD kBackImg = 0xFF404040, kFore = 0xFFFFFFFF;
    // The foreground's left 10 columns are red, the rest white: a narrow fill shows only red.
    ASSERT_TRUE(MakeSkinPng(L"progress_bg.png", 60, 20, [&](int, int) { return kBackImg; }));
    ASSERT_TRUE(MakeSkinPng(L"progress_fg.png", 60, 20, [&](int x, int) { return x < 10 ? 0xFFFF0000 : kFore; }));
    BarFrame f(MRect(10, 10, 210, 30));
    ASSERT_TRUE(f.bar->SetBackGroundImage(L"progress_bg.png"));
    ASSERT_TRUE(f.bar->SetForeGroundImage(L"progress_fg.png"));
    // A failed load keeps the foreground already set, as the red and white pixels below show.
    EXPECT_FALSE(f.bar->SetForeGroundImage(L"missing.png"));
    f.bar->SetProgress(5);  // fill 10 < side margin 12
    // Cutting takes the first 10 columns, all red. Squeezing the whole 60 columns into 10 pixels
    // would leave red only in the first two, and column 5 would be white.
    EXPECT_TRUE(ColourNear(RGB(255, 0, 0), f.Pixel(10 + 5, 10 + 10), 8));
    EXPECT_TRUE(ColourNear(RGB(0x40, 0x40, 0x40), f.Pixel(10 + 100, 10 + 10), 8));
    f.bar->SetProgress(50);  // fill 100: three parts, the middle stretched from white
    EXPECT_TRUE(ColourNear(RGB(255, 255, 255), f.Pixel(10 + 50, 10 + 10), 8));
    EXPECT_TRUE(ColourNear(RGB(0x40, 0x40, 0x40), f.Pixel(10 + 150, 10 + 10), 8));
}

TEST(Progress, RealTicksAdvanceAndStop) {
    BarFrame f;
    PaintManager* pm = f.frame.GetPaintManager();
    f.bar->SetRunTimer(1);
    pm->AddMTimer(f.bar);
    pm->SetMTimer(5);
    f.bar->SetRun(1, 0);
    EXPECT_TRUE(PumpBoundedUntil([&] { return f.bar->GetProgress() >= 3; }, 3000));
    f.bar->SetRun(0, -1);
    // The condition is false, so this just pumps for 30 ms and lets a tick already under way
    // finish before the value is read.
    PumpBoundedUntil([] { return false; }, 30);
    const int stopped = f.bar->GetProgress();
    PumpBoundedUntil([] { return false; }, 100);
    EXPECT_EQ(stopped, f.bar->GetProgress());
    pm->KillMTimer();
}

TEST(Progress, TicksRaceHostSettersAndDeletion) {
    SetPaintPauseForBench(0);
    WithWatchdog(30000, [] {
        RecorderFrame frame;
        frame.Open(40, 40, 300, 200);
        PaintManager* pm = frame.GetPaintManager();
        pm->SetMTimer(1);
        const DWORD end = GetTickCount() + 2500;
        int made = 0;
        while (GetTickCount() < end) {
            auto* bar = static_cast<MProgress*>(
                pm->CreateControl(&frame, L"MProgress", 100 + made, MRect(10, 10 + made % 8 * 20, 290, 28 + made % 8 * 20),
                                  L"", 1, 1));
            ASSERT_NE(nullptr, bar);
            ++made;
            bar->SetRunTimer(1);
            bar->EnableShowText(made & 1);
            pm->AddMTimer(bar);
            bar->SetRun(1, 0);
            for (int i = 0; i < 50; ++i) {
                bar->SetProgress(i * 3);
                // i * 3 runs up to 147 and the maximum is 0 on every seventh round, so ticks meet
                // values being clamped and a maximum that allows no fill. The progress at a given
                // moment depends on timing, so only its sign is checked.
                bar->SetMaxProgress(i % 7 == 0 ? 0 : 100);
                const int p = bar->GetProgress();
                EXPECT_GE(p, 0);
            }
            PumpBoundedUntil([] { return true; }, 10);
            // The bar is removed while the timer runs and without a DeleteTimer first, so
            // RemoveControl itself has to keep a tick from reaching a deleted bar.
            if (made % 3 == 0) pm->RemoveControl(bar);
        }
        pm->KillMTimer();
        frame.DestroyWindow();
        EXPECT_GT(made, 10);
    }, "progress ticks against setters and deletion");
}

TEST(Progress, MadeAndDeletedInLoopsLeaksNoGdiObjects) {
    BarFrame f;
    ASSERT_TRUE(MakeSkinPng(L"progress_strip.png", 40, 14, [](int x, int) { return x < 20 ? 0xFF00FF00 : 0xFFFF0000; }));
    PaintManager* pm = f.frame.GetPaintManager();
    auto cycle = [&] {
        auto* bar = static_cast<MProgress*>(pm->CreateControl(&f.frame, L"MProgress", 9, MRect(0, 0, 100, 20), L"", 1, 1));
        bar->SetImage(L"progress_strip.png", 2);
        bar->SetProgress(30);
        bar->EnableShowText(1);
        ::InvalidateRect(f.frame.GetSafeHwnd(), nullptr, FALSE);
        // The bar must really be drawn before it is removed, or a leak in its drawing would go
        // unnoticed.
        UpdateWindow(f.frame.GetSafeHwnd());
        pm->RemoveControl(bar);
    };
    // Warm-up: whatever is made once and kept should exist before the slots are recorded, so that
    // it does not look like a leak.
    for (int i = 0; i < 20; ++i) cycle();
    const std::set<WORD> before = NextGdiSlots();
    for (int i = 0; i < 300; ++i) cycle();
    EXPECT_EQ(before, NextGdiSlots());
}
