// Colour pickers: the hue bar's positions, wheel and colour, the colour
// wheel's radius, drag slack and colour under the cursor, and the preset
// column's notices and index setter.
#include "TestSupport.h"
#include "colour/ColourModel.h"
#include <gtest/gtest.h>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// The control under test sits at (10, 10) in the window, so a window position and a position
// within the control differ by 10 each way.
constexpr int kLeft = 10, kTop = 10;

// Hosts a single control, with id 5, on panel 900 in a real window. The build callback stores the
// control through the captured this pointer, so an instance must stay where it was constructed.
// Tests still check control for null, since creation by class name can fail.
struct PickerFrame {
    RecorderFrame frame;
    MControl* control = nullptr;
    PickerFrame(const wchar_t* cls, MRect rect, COLORREF back = RGB(0, 0, 0)) {
        frame.build = [=](RecorderFrame& f, MRect) {
            f.GetPaintManager()->SetBackColor(back, back);
            MPanel* panel = AddPlainPanel(f, 900, MRect(0, 0, 420, 260));
            control = panel->CreateControl(cls, 5, rect, L"", 1, 1);
        };
        frame.Open(30, 30, 420, 260);
    }
    ~PickerFrame() { frame.DestroyWindow(); }
    // UpdateWindow sends the paint message directly instead of queueing it, so the control has
    // been drawn by the time this returns. The whole client area is invalidated first because
    // UpdateWindow does nothing when the update region is empty.
    void Paint() {
        ::InvalidateRect(frame.GetSafeHwnd(), nullptr, FALSE);
        UpdateWindow(frame.GetSafeHwnd());
    }
};

} // namespace

TEST(PaletteBar, PositionsHueWheelAndColour) {
    PickerFrame f(L"PaletteBar", MRect(kLeft, kTop, kLeft + 370, kTop + 20));
    auto* bar = static_cast<PaletteBar*>(f.control);
    ASSERT_NE(nullptr, bar);
    // Made at its final rectangle: presses work without a later SetRect.
    EXPECT_EQ(1, bar->OnControlLButtonDown(MK_LBUTTON, MPoint(kLeft + 100, kTop + 10)));
    // The press lands at offset 100 and gives 95, which fits a thumb 10 wide centred on the
    // cursor: 100 - 5 = 95. The bar is 370 wide for the same reason, since 370 - 10 leaves hues 0
    // to 360 at one pixel a degree.
    EXPECT_EQ(95, bar->GetCurrentHue());
    const COLORREF at95 = HSLToRGB(95.0f / 360.0f, 1.0f, 0.5f) | 0xFF000000;
    EXPECT_EQ(at95, bar->GetSelectColor());  // the colour follows the position at once
    EXPECT_EQ(1, bar->OnControlLButtonUp(0, MPoint(kLeft + 100, kTop + 10)));
    EXPECT_EQ(1, f.frame.log.Count(NOTIFY_CLICK));
    EXPECT_EQ(1, bar->OnControlScroll(SCROLL_TYPE_WHEEL, SCROLL_DOWN, MPoint(kLeft + 100, kTop + 10)));
    // One wheel notch down takes two degrees off: 95 - 2 = 93.
    EXPECT_EQ(93, bar->GetCurrentHue());
    // The bar ends at offset 370, so 500 lies beyond it. The call still answers 1, and only the
    // unchanged hue shows that the notch was ignored.
    EXPECT_EQ(1, bar->OnControlScroll(SCROLL_TYPE_WHEEL, SCROLL_UP, MPoint(kLeft + 500, kTop + 10)));  // outside
    EXPECT_EQ(93, bar->GetCurrentHue());
    // A drag follows only while the press began on the thumb, and is clamped.
    bar->OnControlLButtonDown(MK_LBUTTON, MPoint(kLeft + 93 + 3, kTop + 5));
    // Offset 369 would carry the thumb past its last position, 360, so the result shows the clamp.
    bar->OnControlMouseMove(MK_LBUTTON, MPoint(kLeft + 369, kTop + 5));
    EXPECT_EQ(360, bar->GetCurrentHue());
    bar->OnControlLButtonUp(0, MPoint(kLeft + 369, kTop + 5));
    // The move still carries MK_LBUTTON, but the release has ended the drag. The bar has to go by
    // its own record of the press, not by the button flag.
    bar->OnControlMouseMove(MK_LBUTTON, MPoint(kLeft + 50, kTop + 5));
    EXPECT_EQ(360, bar->GetCurrentHue());

    // SetSelectColor is replaced by the thumb's colour at the next re-render.
    bar->SetSelectColor(RGB(1, 2, 3));
    // The thumb still stands at 360, so the repaint derives the colour from hue 360 / 360 = 1.0
    // and RGB(1, 2, 3) is lost.
    f.Paint();
    EXPECT_EQ(HSLToRGB(1.0f, 1.0f, 0.5f) | 0xFF000000, bar->GetSelectColor());
    // The hue comes from the bar and the argument sets the saturation: 100 gives 0.5 here, and 200
    // gives full saturation in the next test.
    EXPECT_EQ(HSLToRGB(1.0f, 0.5f, 0.5f) | 0xFF000000, bar->PaletteHSLToRGB(100));

    bar->SetControlEnabled(0);
    EXPECT_EQ(0, bar->OnControlLButtonDown(MK_LBUTTON, MPoint(kLeft + 20, kTop + 5)));
}

TEST(PaletteBar, ABarOfTenPixelsOrLessStaysAtHueZero) {
    // Eight pixels are fewer than the thumb's ten, so no position is left to move to. The parent
    // is null as well, so the press below must work without one.
    PaletteBar bar(nullptr, 1, MRect(0, 0, 8, 20), 1);
    EXPECT_EQ(0, bar.GetCurrentHue());
    bar.OnControlLButtonDown(MK_LBUTTON, MPoint(6, 5));
    EXPECT_EQ(0, bar.GetCurrentHue());
    EXPECT_EQ(RGB(255, 0, 0) | 0xFF000000, bar.PaletteHSLToRGB(200));
}

TEST(CirclePalette, RadiusDragSlackAndTheColourUnderTheCursor) {
    // Red and blue differ by 50, far over the tolerance of 2 used below, so a swapped channel
    // order would fail the comparison.
    const COLORREF kBack = RGB(40, 200, 90);
    PickerFrame f(L"CirclePalette", MRect(kLeft, kTop, kLeft + 200, kTop + 200), kBack);
    auto* wheel = static_cast<CirclePalette*>(f.control);
    ASSERT_NE(nullptr, wheel);
    f.Paint();
    // The centre of the 200 x 200 control is at offset (100, 100), so the distance is 190 - 100 =
    // 90.
    EXPECT_EQ(90, wheel->GetDistanse(MPoint(kLeft + 190, kTop + 100)));
    const MRect start = wheel->GetThumbRect();
    wheel->OnControlLButtonDown(MK_LBUTTON, MPoint(kLeft + 190, kTop + 100));  // beyond the radius
    EXPECT_EQ(start, wheel->GetThumbRect());
    EXPECT_EQ(0, f.frame.log.Count(NOTIFY_COLORCHANGE));

    // The colour is read under the cursor: put it over the frame's plain background.
    PointerAt(f.frame.GetSafeHwnd(), kLeft + 150, kTop + 100);
    // The distance is now 50, inside the radius. The point in the message places the ring, while
    // the real pointer supplies the colour, so both must name the same spot.
    wheel->OnControlLButtonDown(MK_LBUTTON, MPoint(kLeft + 150, kTop + 100));
    // The ring is a 10 x 10 square centred on the press: 150 - 5 = 145 to 150 + 5 = 155.
    EXPECT_EQ(MRect(kLeft + 145, kTop + 95, kLeft + 155, kTop + 105), wheel->GetThumbRect());
    ASSERT_EQ(1, f.frame.log.Count(NOTIFY_COLORCHANGE));
    EXPECT_TRUE(ColourNear(kBack, (COLORREF)f.frame.log.Notices()[0].lParam, 2));
    EXPECT_EQ(wheel->GetSelectColor(), (COLORREF)f.frame.log.Notices()[0].lParam);

    // Dragging from the ring: 5 pixels is within the slack, 6 moves it.
    wheel->OnControlLButtonDown(MK_LBUTTON, MPoint(kLeft + 150, kTop + 100));
    // A press on the ring itself puts the thumb in state 2, which the moves below depend on.
    EXPECT_EQ(2, wheel->GetThumbState());
    wheel->OnControlMouseMove(MK_LBUTTON, MPoint(kLeft + 155, kTop + 100));
    EXPECT_EQ(MRect(kLeft + 145, kTop + 95, kLeft + 155, kTop + 105), wheel->GetThumbRect());
    // Once past the slack the ring centres on the cursor and does not lag by the slack: 156 - 5 =
    // 151.
    wheel->OnControlMouseMove(MK_LBUTTON, MPoint(kLeft + 156, kTop + 100));
    EXPECT_EQ(MRect(kLeft + 151, kTop + 95, kLeft + 161, kTop + 105), wheel->GetThumbRect());
    wheel->OnControlLButtonUp(0, MPoint(kLeft + 156, kTop + 100));
    EXPECT_EQ(1, wheel->GetThumbState());
}

TEST(CColorSelect, PresetPressesReportIndexAndColour) {
    PickerFrame f(L"CColorSelect", MRect(kLeft, kTop, kLeft + 30, kTop + 200));
    auto* column = static_cast<CColorSelect*>(f.control);
    ASSERT_NE(nullptr, column);
    CColorButton* sixth = column->GetSwatch(5);
    ASSERT_NE(nullptr, sixth);
    const MRect r = sixth->GetRect();
    // Swatches are 20 x 20, start 5 below the column's top and repeat every 25 pixels, so index 5
    // begins at 5 + 5 * 25 = 130.
    EXPECT_EQ(MRect(kLeft, kTop + 5 + 125, kLeft + 20, kTop + 25 + 125), r);
    // The press goes to the swatch directly, so both notices have to travel up from the child to
    // the frame's log.
    sixth->OnControlLButtonDown(MK_LBUTTON, MPoint(r.left + 5, r.top + 5));
    const std::vector<Notice> n = f.frame.log.Notices();
    ASSERT_EQ(2u, n.size());
    EXPECT_EQ((UINT)NOTIFY_COLORCHANGE, n[0].code);
    EXPECT_EQ(5u, n[0].id);  // the panel's id
    // This 5 is the swatch's index. It equals the id above only because PickerFrame creates its
    // control with id 5.
    EXPECT_EQ(5u, n[0].wParam);
    EXPECT_EQ(0xFFFF00, n[0].lParam);
    EXPECT_EQ((UINT)NOTIFY_PRESS, n[1].code);  // then the swatch's own code
    EXPECT_EQ(COLOR_SELECT_FIRST_ID + 5, n[1].id);

    f.frame.log.Clear();
    column->SetColorIndex(2);
    EXPECT_EQ(1, column->GetSwatch(2)->GetCheck());
    EXPECT_EQ(0, sixth->GetCheck());
    // Index 7 is past the last swatch and leaves the selection alone, whereas -1 below clears it.
    column->SetColorIndex(7);
    EXPECT_EQ(1, column->GetSwatch(2)->GetCheck());
    column->SetColorIndex(-1);
    for (int k = 0; k < COLOR_SELECT_COUNT; ++k) EXPECT_EQ(0, column->GetSwatch(k)->GetCheck());
    // Selecting through the setter sends no notices; only a press does.
    EXPECT_TRUE(f.frame.log.Codes().empty());
    EXPECT_EQ(0u, column->GetSelectColor());
    EXPECT_EQ(nullptr, column->GetSwatch(7));
}

TEST(Pickers, MadeAndDeletedLeakNothing) {
    PickerFrame f(L"PaletteBar", MRect(kLeft, kTop, kLeft + 200, kTop + 20));
    MPanel* panel = static_cast<MPanel*>(f.frame.GetPaintManager()->GetControl(900));
    ASSERT_NE(nullptr, panel);
    auto cycle = [&] {
        const wchar_t* classes[] = {L"PaletteBar", L"CirclePalette", L"CColorSelect"};
        for (const wchar_t* cls : classes) {
            MControl* c = panel->CreateControl(cls, 77, MRect(10, 10, 210, 210), L"", 1, 1);
            // Painting before removal makes each control create its drawing resources, which are
            // what could leak.
            f.Paint();
            panel->RemoveControl(c);
        }
    };
    // Five warm-up cycles let anything created once and then kept appear before the baseline is
    // taken. The 60 measured cycles then make and delete 180 controls.
    for (int i = 0; i < 5; ++i) cycle();
    const std::set<WORD> before = NextGdiSlots();
    for (int i = 0; i < 60; ++i) cycle();
    EXPECT_EQ(before, NextGdiSlots());
}
