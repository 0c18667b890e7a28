// The status gauges: the battery's segments by charge over a fixture segment
// picture, its picture ownership and load failures; the device-state label
// fitting itself to its title; the level bar's cells, clicks and ranges; bad
// calls; no GDI leaks.
#include "DeviceTestHost.h"
#include "Folders.h"
#include <gtest/gtest.h>
#include <memory>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// COLORREF keeps red in its low byte, while the fixture pictures return 0xAARRGGBB. So 0xFF0000C0
// in a picture reads back as RGB(0, 0, 0xC0), which is SEGMENT. CANVAS is used by none of the
// pictures, so finding it at a pixel proves that nothing opaque was drawn there.
constexpr COLORREF CANVAS = RGB(10, 200, 10);
constexpr COLORREF SEGMENT = RGB(0, 0, 0xC0);
constexpr COLORREF GAP_MARK = RGB(0xFF, 0, 0xFF);
constexpr COLORREF OUTLINE = RGB(255, 255, 255);
constexpr COLORREF STUB = RGB(255, 0, 0);
constexpr COLORREF CELL = RGB(0xA0, 0xA0, 0xA0);
constexpr COLORREF LIT = RGB(0xFF, 0xE1, 0);

// Fixture pictures: a 66 x 20 segment picture (segments 15 wide at 0, 17, 34
// and 51, its gaps marked magenta) and a 70 x 24 outline, white at its edge
// and transparent inside.
struct BatteryFiles {
    BatteryFiles() {
        // The width of 66 is three steps of 17 plus one last segment of 15, so the picture ends on
        // a segment and not on a gap. Magenta gaps make it visible when the whole picture is
        // copied instead of its segments one by one.
        MakeSkinPng(L"battery_segments.png", 66, 20, [](int x, int) {
            return (x % 17) < 15 ? 0xFF0000C0u : 0xFFFF00FFu;
        });
        MakeSkinPng(L"battery_outline.png", 70, 24, [](int x, int y) {
            return (x == 0 || y == 0 || x == 69 || y == 23) ? 0xFFFFFFFFu : 0x00000000u;
        });
        MakeSkinPng(L"battery_second.png", 8, 8, [](int, int) { return 0xFF808080u; });
    }
};

} // namespace

// ---------------------------------------------------------------- battery

TEST(BatteryCtrl, SegmentsByLevel) {
    BatteryFiles files;
    RecorderParent parent;
    // The control is larger than the 70 x 24 outline, so the outline's pixels at x 69 and y 23
    // also show that it is drawn unscaled from the control's corner.
    BatteryCtrl battery(&parent, 3, MRect(0, 0, 80, 30), 1, 1);
    ASSERT_EQ(1, battery.SetImage(L"battery_outline.png", 4));
    ASSERT_EQ(1, battery.SetBatteryIcon(L"battery_segments.png", L"battery_second.png"));
    struct Case {
        // The pairs sit on each side of a threshold: 75, 50 and 25 still get the higher count, one
        // less gets the next lower one. From 25 up that is level / 25 + 1, at most 4, so 74 gives
        // 3 and 100 gives 4 rather than 5. From 1 to 24 the stub replaces the segments, and a
        // negative level draws like 0.
        int level;
        int segments;  // -1: the red stub
    } cases[] = {{100, 4}, {75, 4}, {74, 3}, {50, 3}, {49, 2}, {25, 2}, {24, -1}, {1, -1}, {0, 0}, {-5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        battery.SetBatteryInfo(c.level, 0);
        // A new canvas for each level keeps segments of the level before from passing as drawn
        // now.
        Canvas canvas(80, 30, CANVAS);
        canvas.Draw(battery);
        for (int k = 0; k < 4; ++k) {
            // The samples at x 7, 24, 41 and 58 are the middles of the four segments. Beyond the
            // lit ones the canvas colour is expected, since the outline is transparent inside.
            // With the stub only the first place is coloured.
            const COLORREF expected = k < c.segments ? SEGMENT : (k == 0 && c.segments < 0 ? STUB : CANVAS);
            EXPECT_EQ(expected, canvas.At(k * 17 + 7, 10)) << "segment " << k;
        }
        for (int gapX : {15, 16, 32, 33, 49, 50}) {
            EXPECT_NE(GAP_MARK, canvas.At(gapX, 10)) << "the picture's gap at " << gapX << " is never drawn";
            // The stub reaches to x 16 and so covers the first gap at 15 and 16. For that case
            // only the absence of magenta can be checked, not the bare canvas.
            if (c.segments >= 0) {
                EXPECT_EQ(CANVAS, canvas.At(gapX, 10)) << "gap at " << gapX;
            }
        }
        // The segments lie over the outline's top; its lower edge shows.
        EXPECT_EQ(OUTLINE, canvas.At(10, 23)) << "the outline is always drawn";
        EXPECT_EQ(OUTLINE, canvas.At(69, 23));
        if (c.segments < 0) {
            // The stub: (2, 2), 15 x 16.
            EXPECT_EQ(STUB, canvas.At(2, 2));
            EXPECT_EQ(STUB, canvas.At(16, 17));
            EXPECT_EQ(CANVAS, canvas.At(17, 10));
            EXPECT_EQ(CANVAS, canvas.At(5, 18));
        }
    }
}

TEST(BatteryCtrl, InfoRepaintsOnlyOnChangeAndTicksWhileVisible) {
    RecorderParent parent;
    BatteryCtrl battery(&parent, 3, MRect(0, 0, 80, 30), 1, 1);
    // A new battery starts full, so the call with 100 and 0 below repeats its state and must send
    // no repaint.
    EXPECT_EQ(100, battery.GetBatteryLevel());
    EXPECT_EQ(14, battery.GetFontWidth());
    // Clearing here leaves the counts below to the calls that follow, whatever the constructor
    // sent.
    parent.log.Clear();
    battery.SetBatteryInfo(100, 0);
    EXPECT_EQ(0u, parent.log.Updates().size());
    // The level stays at 100 and only the charging value differs, which is enough for one repaint.
    battery.SetBatteryInfo(100, 1);
    EXPECT_EQ(1, battery.GetCharging());
    EXPECT_EQ(std::vector<int>{1}, parent.log.Updates());
    EXPECT_EQ(1, battery.OnControlTimer());
    battery.SetControlVisible(0);
    EXPECT_EQ(0, battery.OnControlTimer());
    // The level is stored although the battery is hidden; only the repaint is left out. The count
    // is therefore still the 1 from the charging change.
    battery.SetBatteryInfo(20, 1);
    EXPECT_EQ(1u, parent.log.Updates().size()) << "a hidden battery sends no repaint";
    EXPECT_EQ(20, battery.GetBatteryLevel());
}

TEST(BatteryCtrl, MissingFilesAndNarrowPicturesDrawNoSegments) {
    BatteryFiles files;
    MakeSkinPng(L"battery_narrow.png", 5, 20, [](int, int) { return 0xFF0000C0u; });
    RecorderParent parent;
    BatteryCtrl battery(&parent, 3, MRect(0, 0, 80, 30), 1, 1);
    EXPECT_EQ(0, battery.SetImage(L"no_such_outline.png", 1));
    EXPECT_EQ(0, battery.SetImage(nullptr, 1));
    EXPECT_EQ(0, battery.GetImageSize().Width);
    // Either picture missing answers 0 and keeps the one that loaded.
    EXPECT_EQ(0, battery.SetBatteryIcon(L"battery_segments.png", L"no_such_second.png"));
    battery.SetBatteryInfo(80, 0);
    Canvas canvas(80, 30, CANVAS);
    canvas.Draw(battery);
    EXPECT_EQ(SEGMENT, canvas.At(7, 10)) << "the segment picture that loaded is used";
    // A null or missing segment picture also drops the one loaded earlier. Otherwise level 80
    // would still draw segments in the loop below.
    EXPECT_EQ(0, battery.SetBatteryIcon(nullptr, L"battery_second.png"));
    EXPECT_EQ(0, battery.SetBatteryIcon(L"no_such_segments.png", nullptr));
    // One level for each way of drawing: 80 would give four segments and 10 the stub. Without a
    // segment picture both must leave the canvas bare, so the stub depends on that picture too. No
    // outline is loaded here, so (2, 2) is bare as well.
    for (int level : {80, 10}) {
        battery.SetBatteryInfo(level, 0);
        Canvas fresh(80, 30, CANVAS);
        fresh.Draw(battery);
        EXPECT_EQ(CANVAS, fresh.At(7, 10)) << "no segment picture: no segments, no stub (" << level << ")";
        EXPECT_EQ(CANVAS, fresh.At(2, 2));
    }
    // The narrow picture loads, hence the 1, but is refused at drawing time. It has the same blue
    // as the normal segments, so any part of it that was drawn would show at the sampled points.
    EXPECT_EQ(1, battery.SetBatteryIcon(L"battery_narrow.png", L"battery_second.png"));
    for (int level : {80, 10}) {
        battery.SetBatteryInfo(level, 0);
        Canvas fresh(80, 30, CANVAS);
        fresh.Draw(battery);
        EXPECT_EQ(CANVAS, fresh.At(2, 2)) << "a picture narrower than 6 px: nothing (" << level << ")";
        EXPECT_EQ(CANVAS, fresh.At(3, 10));
    }
    RemoveSkinFile(L"battery_narrow.png");
}

TEST(BatteryCtrl, AnOutlineFromTheCacheBelongsToTheCache) {
    BatteryFiles files;
    HINSTANCE host = Manager::m_hInstance;
    // The resource calls below take LIB_RES_SCROLL_V_PNG from this module. The old handle is put
    // back after the inner block, when the frame and its cache are gone.
    Manager::m_hInstance = GetLibraryModule();  // the library's own PNG resources stand in for the host's
    {
        RecorderFrame frame;
        BatteryCtrl* cached = nullptr;
        BatteryCtrl* swapped = nullptr;
        // The controls are built while Open runs, so both pointers are null until it returns. The
        // frame's window deletes them; the test must not.
        frame.build = [&](RecorderFrame& f, MRect) {
            cached = static_cast<BatteryCtrl*>(f.CreateControl(L"BatteryCtrl", 5, MRect(0, 0, 80, 30), L"", 1, 0));
            swapped = static_cast<BatteryCtrl*>(f.CreateControl(L"BatteryCtrl", 6, MRect(0, 40, 80, 70), L"", 1, 0));
        };
        HWND hwnd = frame.Open(100, 100, 200, 100);
        ASSERT_NE(nullptr, cached);
        EXPECT_TRUE(cached->IsEnabled()) << "the factory makes it enabled";
        // This outline comes from the cache and stays set until the window goes, so the control's
        // destructor meets a picture it does not own.
        EXPECT_EQ(1, cached->SetImage(LIB_RES_SCROLL_V_PNG, MString(L"PNG"), 1));
        // Own outline first, then the cache's: the own one is freed, the cache's kept.
        EXPECT_EQ(1, swapped->SetImage(L"battery_outline.png", 1));
        // Ownership has to change with each successful load. If the control still counted the
        // cache's picture as its own, the switch back to a file below would free it, and the cache
        // would free it again. The failed load in between must change neither the picture nor its
        // owner.
        EXPECT_EQ(1, swapped->SetImage(LIB_RES_SCROLL_V_PNG, MString(L"PNG"), 1));
        EXPECT_EQ(0, swapped->SetImage(9999, MString(L"PNG"), 1)) << "a missing resource keeps the outline";
        EXPECT_EQ(1, swapped->SetImage(L"battery_outline.png", 1));
        PumpFor(50);
        DestroyWindow(hwnd);  // the window's controls are deleted, then its cache
        PumpFor(20);
    }
    Manager::m_hInstance = host;
    SUCCEED() << "no double free";
}

// ---------------------------------------------------------------- device state

TEST(CDeviceState, WidensToItsTitleAndDrawsOnTheNextPaint) {
    RecorderParent parent;
    // Works out the expected width the way the label should: DT_CALCRECT makes DrawTextW only
    // measure, with the label's own font selected, and the margin is added to the result. The test
    // therefore holds for whatever font the machine supplies.
    auto fitted = [](CDeviceState& state, LPCWSTR title) {
        WindowDC screen(nullptr);
        SelectGuard font(screen, state.GetGDIFont());
        RECT rc = {0, 0, DEVICESTATE_MEASURE_WIDTH, state.GetRect().Height()};
        DrawTextW(screen, title, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_CALCRECT);
        return (int)(rc.right - rc.left) + DEVICESTATE_TITLE_MARGIN;
    };
    // Ten pixels wide, far too narrow for the title, so the first paint has to resize. That pass
    // only changes the rectangle; the second finds the width right and draws into the memory DC.
    CDeviceState state(&parent, 4, MRect(10, 10, 20, 40), L"Link", 1, 1);
    const int width = fitted(state, L"Link");
    Canvas canvas(400, 60, CANVAS);
    canvas.Draw(state);
    EXPECT_EQ(MRect(10, 10, 10 + width, 40), state.GetRect()) << "left, top and bottom kept";
    EXPECT_EQ(nullptr, state.GetMemDC()) << "nothing drawn in the resizing pass";
    canvas.Draw(state);
    EXPECT_NE(nullptr, state.GetMemDC());
    EXPECT_EQ(1, state.GetUpdate());

    state.SetTitle(L"Link lost");  // a window's manager marks the cache stale on this request
    // The recording parent does not do this marking, so the test does it by hand. Without it the
    // update flag would still be 1 from the earlier drawing and would prove nothing below.
    state.SetUpdate(0, 0);
    const int wider = fitted(state, L"Link lost");
    ASSERT_GT(wider, width);
    state.DrawControl(canvas.dc, state.GetRect());
    EXPECT_EQ(wider, state.GetRect().Width());
    EXPECT_EQ(0, state.GetUpdate()) << "drawn on the following paint";
    state.DrawControl(canvas.dc, state.GetRect());
    EXPECT_EQ(1, state.GetUpdate());

    // The height is 30 as for the first label, and the width is the one measured for the same
    // title, so no resizing pass is needed.
    CDeviceState exact(&parent, 5, MRect(0, 0, width, 30), L"Link", 1, 1);
    exact.DrawControl(canvas.dc, exact.GetRect());
    EXPECT_EQ(1, exact.GetUpdate()) << "at the fitted width it draws in one pass";
    EXPECT_EQ(width, exact.GetRect().Width());

    // A null title counts as empty. Fitting it would shrink the label to the bare margin, so the
    // width given must stay.
    CDeviceState empty(&parent, 6, MRect(0, 0, 50, 30), nullptr, 1, 1);
    empty.DrawControl(canvas.dc, empty.GetRect());
    EXPECT_EQ(50, empty.GetRect().Width()) << "an empty title does not resize";
}

TEST(CDeviceState, FitsItselfInAFrame) {
    MakeSkinPng(L"state_back.png", 4, 4, [](int, int) { return 0xFF203040u; });
    RecorderFrame frame;
    CDeviceState* state = nullptr;
    frame.build = [&](RecorderFrame& f, MRect) {
        state = static_cast<CDeviceState*>(f.CreateControl(L"CDeviceState", 8, MRect(20, 20, 40, 50), L"Online", 1, 0));
        state->SetImage(L"state_back.png", 1);
    };
    HWND hwnd = frame.Open(100, 100, 300, 100);
    ASSERT_NE(nullptr, state);
    // Long enough for two paints, since the first one only widens the label and the second draws
    // it.
    PumpFor(80);
    EXPECT_GT(state->GetRect().Width(), DEVICESTATE_TITLE_MARGIN);
    EXPECT_EQ(L"Online", std::wstring(state->GetTitle()));
    // The point lies two pixels in from the right edge of the new width and two below the label's
    // top at 20. The 4 x 4 picture reaches it only if it is stretched over the widened rectangle.
    EXPECT_EQ(RGB(0x20, 0x30, 0x40), WindowPixel(hwnd, state->GetRect().right - 2, 22))
        << "the stretched picture fills the widened label";
    DestroyWindow(hwnd);
    PumpFor(10);
    RemoveSkinFile(L"state_back.png");
}

// ---------------------------------------------------------------- level bar

TEST(MLevelCtrl, ClickOnACellSetsAndNotifiesTheLevel) {
    RecorderParent parent;
    // 16 cells share 240 pixels: (240 - 16 * 5) / 16 = 10, so cell k starts at 100 + 15 * k. Cell
    // 1 covers x 115 to 124, and x 112 is in the gap before it. The cells' rows are y 50 to 61.
    MLevelCtrl level(&parent, 6, MRect(100, 50, 340, 90), 1, 1);  // 0 .. 15: cells 10 wide, gaps 5
    struct Case {
        int x, y;
        int expected;  // level after the click
        bool notifies;
    } cases[] = {
        {116, 55, 1, true},    // cell 1
        {112, 55, 1, false},   // gap between cells 0 and 1
        {116, 55, 1, false},   // the same cell again
        {100, 50, 0, true},    // cell 0's corner
        {334, 61, 15, true},   // cell 15's far corner
        {330, 62, 15, false},  // just under the cells, in the caption
        {90, 55, 15, false},   // outside the control
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        parent.log.Clear();
        // The click is answered with 1 even in a gap or outside the control; only a disabled
        // control answers 0. The result does not tell whether the level changed.
        EXPECT_EQ(1, level.OnControlLButtonUp(0, MPoint(c.x, c.y)));
        EXPECT_EQ(c.expected, level.GetLevelValue());
        EXPECT_EQ(c.notifies ? 1 : 0, parent.log.Count(NOTIFY_CLICK));
        if (c.notifies) {
            // The notice carries the new level in wParam, so the host needs no call back to read
            // it.
            EXPECT_EQ((UINT)c.expected, parent.log.Notices()[0].wParam);
            EXPECT_EQ(1u, parent.log.Updates().size());
        }
    }
    level.SetControlEnabled(0);
    EXPECT_EQ(0, level.OnControlLButtonUp(0, MPoint(116, 55)));
    EXPECT_EQ(15, level.GetLevelValue());
}

TEST(MLevelCtrl, CellsLitUpToTheLevelForSeveralRanges) {
    struct Case {
        int minimum, maximum, value;
        int cells;        // drawn
        int lit;          // first cells lit
        int clickCell;    // a click on this cell ...
        // -99 is no level but marks the row where the click must change nothing. In the other rows
        // lit is value - minimum + 1, as 5 - 1 + 1 = 5, and a click gives minimum + cell, as -2 +
        // 3 = 1.
        int clickLevel;   // ... gives this level
    } cases[] = {
        {0, 15, 1, 16, 2, 3, 3},
        {1, 10, 5, 10, 5, 0, 1},
        {3, 3, 3, 1, 1, 0, 3},
        {5, 2, 0, 0, 0, 0, -99},  // inverted: caption only, clicks do nothing
        {-2, 1, -2, 4, 1, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum);
        RecorderParent parent;
        MLevelCtrl level(&parent, 6, MRect(0, 0, 240, 40), 1, 1);
        level.SetRangeValue(c.minimum, c.maximum);
        level.SetLevelValue(c.value);
        Canvas canvas(240, 40, CANVAS);
        canvas.Draw(level);
        // Taken as long long, the difference of any two ints can't overflow. For 1..10 there are
        // 10 cells of (240 - 50) / 10 = 19 pixels, one every 24; for 5..2 the count is -2 and the
        // width is set to 0.
        const long long n = (long long)c.maximum - c.minimum + 1;
        const int cw = n > 0 ? (int)((240 - 5 * n) / n) : 0;
        // At least one pass, so that the inverted range is checked for a bare canvas instead of
        // being skipped.
        for (int k = 0; k < std::max(c.cells, 1); ++k) {
            const int x = k * (cw + 5);
            if (k < c.cells) {
                // The fills have alpha 0xFE: a trace of what lies under them shows.
                EXPECT_TRUE(ColourNear(CELL, canvas.At(x, 0), 3)) << "cell " << k << " frame";
                EXPECT_TRUE(ColourNear(k < c.lit ? LIT : CELL, canvas.At(x + cw / 2, 6), 3)) << "cell " << k;
                if (k + 1 < c.cells) {
                    // Two pixels past the cell is the middle of the 5 pixel gap. The last cell is
                    // left out because no cell follows it.
                    EXPECT_EQ(CANVAS, canvas.At(x + cw + 2, 6)) << "gap after " << k;
                }
            } else {
                EXPECT_EQ(CANVAS, canvas.At(5, 6)) << "no cells";
            }
        }
        // The level is read back rather than taken from the table, as the inverted range leaves
        // open what SetLevelValue made of the value.
        const int before = level.GetLevelValue();
        level.OnControlLButtonUp(0, MPoint(c.clickCell * (cw + 5) + 1, 5));
        EXPECT_EQ(c.clickLevel == -99 ? before : c.clickLevel, level.GetLevelValue());
    }
}

TEST(MLevelCtrl, SetLevelValueClampsSilentlyAndRangeIsStoredAsGiven) {
    RecorderParent parent;
    MLevelCtrl level(&parent, 6, MRect(0, 0, 240, 40), 1, 1);
    parent.log.Clear();
    level.SetLevelValue(-3);
    EXPECT_EQ(0, level.GetLevelValue());
    EXPECT_EQ(0u, parent.log.Updates().size()) << "unchanged: nothing";
    level.SetLevelValue(99);
    EXPECT_EQ(15, level.GetLevelValue());
    EXPECT_EQ(1u, parent.log.Updates().size());
    EXPECT_EQ(0, parent.log.Count(NOTIFY_CLICK)) << "setting notifies nothing";
    // The level 15 now lies below the minimum of 20 and stays there until the next SetLevelValue.
    // Code that reads the level can't rely on it being inside the range.
    level.SetRangeValue(20, 30);
    EXPECT_EQ(15, level.GetLevelValue()) << "the range does not limit the level again";
    EXPECT_EQ(1u, parent.log.Updates().size());
    level.SetLevelValue(25);
    EXPECT_EQ(25, level.GetLevelValue());
    // A range of more cells than pixels draws only the caption and ignores clicks.
    level.SetRangeValue(0, 0x7FFFFFFF);
    Canvas canvas(240, 40, CANVAS);
    canvas.Draw(level);
    EXPECT_EQ(CANVAS, canvas.At(0, 0));
    EXPECT_EQ(1, level.OnControlLButtonUp(0, MPoint(1, 1)));
    EXPECT_EQ(25, level.GetLevelValue());
    // The count is now 2^32, whose low 32 bits are 0. Counted in 32 bits it could end as a
    // division by zero.
    level.SetRangeValue(INT_MIN, INT_MAX);
    canvas.Draw(level);
    EXPECT_EQ(CANVAS, canvas.At(0, 0));
}

TEST(DeviceGauges, MadeByTheFactoriesAndDeletedInLoopsLeakNoGdiObjects) {
    BatteryFiles files;
    RecorderParent parent;
    Canvas canvas(300, 100, CANVAS);
    // The controls live on the stack, so each round ends with their destructors. Level 10 takes
    // the battery through its stub drawing as well, and the label is drawn twice because its first
    // pass only resizes. The canvas is made outside and adds nothing to a round.
    auto round = [&] {
        BatteryCtrl battery(&parent, 1, MRect(0, 0, 80, 30), 1, 1);
        battery.SetImage(L"battery_outline.png", 1);
        battery.SetBatteryIcon(L"battery_segments.png", L"battery_second.png");
        canvas.Draw(battery);
        battery.SetBatteryInfo(10, 0);
        canvas.Draw(battery);
        CDeviceState state(&parent, 2, MRect(0, 40, 10, 70), L"Ready", 1, 1);
        canvas.Draw(state);
        canvas.Draw(state);
        MLevelCtrl level(&parent, 3, MRect(0, 0, 240, 40), 1, 1);
        level.SetTitle(L"Light ");
        canvas.Draw(level);
    };
    EXPECT_TRUE(LeavesNoGdiObjects(round));
}
