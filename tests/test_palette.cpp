// The HSL colour model and the palette field: exact single-precision colours,
// presses and drags with their notices, the ring, the maps by pixels, guards.
#include "TestSupport.h"
#include "colour/ColourModel.h"
#include <gtest/gtest.h>

using namespace Qelvo;
using namespace QelvoTest;

TEST(ColourModel, ConversionsMatchSinglePrecision) {
    struct Case { float h, s, l; COLORREF rgb; };
    const Case cases[] = {
        {0.5f, 1.0f, 0.6f, RGB(51, 255, 254)},  // blue falls just under 1 and is cut
        {0.0f, 0.0f, 0.5f, RGB(127, 127, 127)}, {0.7f, 0.0f, 0.5f, RGB(127, 127, 127)},
        {0.0f, 1.0f, 0.5f, RGB(255, 0, 0)},     {1.0f / 3.0f, 1.0f, 0.5f, RGB(0, 255, 0)},
        {0.0f, 1.0f, 0.0f, RGB(0, 0, 0)},       {0.0f, 0.0f, 1.0f, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        EXPECT_EQ(c.rgb, HSLToRGB(c.h, c.s, c.l));
    }
    float h = 1, s = 1, l = 0;
    RGBToHSL(RGB(128, 128, 128), h, s, l);
    EXPECT_EQ(0.0f, h);
    EXPECT_EQ(0.0f, s);
    EXPECT_NEAR(0.502f, l, 0.001f);
    RGBToHSL(RGB(0, 0, 255), h, s, l);
    EXPECT_FLOAT_EQ(2.0f / 3.0f, h);
    EXPECT_FLOAT_EQ(1.0f, s);
    EXPECT_EQ(0.5f, l);
    EXPECT_FLOAT_EQ(1.0f, HueToRGB(0.0f, 1.0f, 0.5f));  // 2h = 1 falls to the third rule
}

namespace {

// A frame with one palette whose field is 195 pixels wide.
struct PaletteFrame {
    RecorderFrame frame;
    MPalette* palette = nullptr;
    static constexpr int kLeft = 10, kTop = 10, kWidth = 195 + 38;
    PaletteFrame() {
        frame.build = [this](RecorderFrame& f, MRect) {
            palette = static_cast<MPalette*>(f.GetPaintManager()->CreateControl(
                &f, L"MPalette", 5, MRect(kLeft, kTop, kLeft + kWidth, kTop + 160), L"", 1, 0));
        };
        frame.Open(40, 40, 280, 200);
    }
    ~PaletteFrame() { frame.DestroyWindow(); }
    void Press(int x, int y) { palette->OnControlLButtonDown(MK_LBUTTON, MPoint(x, y)); }
    void Drag(int x, int y) { palette->OnControlMouseMove(MK_LBUTTON, MPoint(x, y)); }
    void Release(int x, int y) { palette->OnControlLButtonUp(0, MPoint(x, y)); }
};

} // namespace

TEST(Palette, DefaultsAndLayout) {
    PaletteFrame f;
    ASSERT_NE(nullptr, f.palette);
    EXPECT_EQ(RGB(51, 255, 254), f.palette->GetSelectColor());
    EXPECT_EQ(MRect(10, 10, 10 + 195, 160), f.palette->GetFieldRect());
    EXPECT_EQ(MRect(10 + 195 + 6, 10, 10 + 233, 160), f.palette->GetBarRect());
    // Ring at hue 180 and lightness 120: half across, (120 - 20) * 150 / 180 down.
    EXPECT_EQ(10 + 195 * 180 / 360, f.palette->GetThumbPoint().x);
    EXPECT_EQ(10 + 100 * 150 / 180, f.palette->GetThumbPoint().y);
}

TEST(Palette, PressesPickHueLightnessAndSaturation) {
    struct Case { const char* what; int x, y; int hue, lightness, saturation; };
    const Case cases[] = {
        {"field left column", 10, 50, 0, 40 * 180 / 150 + 20, 200},
        {"field top row", 100, 10, 90 * 360 / 195, 20, 200},
        {"field last column", 10 + 194, 80, 358, 70 * 180 / 150 + 20, 200},
        {"bar top row", 10 + 201, 10, 180, 120, 0},
        {"bar middle", 10 + 201, 85, 180, 120, 75 * 200 / 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaletteFrame f;
        f.Press(c.x, c.y);
        EXPECT_EQ(c.hue, f.palette->GetHue());
        EXPECT_EQ(c.lightness, f.palette->GetLightness());
        EXPECT_EQ(c.saturation, f.palette->GetSaturation());
        ASSERT_EQ(1, f.frame.log.Count(NOTIFY_COLORCHANGE));
        EXPECT_EQ(f.palette->GetSelectColor(), f.frame.log.Notices()[0].wParam);
    }
}

TEST(Palette, NoticesOfPressesDragsAndReleases) {
    PaletteFrame f;
    // A press that keeps the colour reports nothing.
    f.Press(10 + 97, 10 + 83);  // hue 179, lightness 119: a new colour
    f.frame.log.Clear();
    f.Press(10 + 97, 10 + 83);
    EXPECT_EQ(0, f.frame.log.Count(NOTIFY_COLORCHANGE));
    f.Release(10 + 97, 10 + 83);
    EXPECT_EQ(0, f.frame.log.Count(NOTIFY_COLORCHANGE));

    // A field drag is silent until its release, which reports the colour once.
    f.Press(20, 20);
    f.frame.log.Clear();
    f.Drag(60, 40);
    f.Drag(90, 70);
    EXPECT_EQ(0, f.frame.log.Count(NOTIFY_COLORCHANGE));
    f.Drag(300, 70);  // outside the field: nothing changes
    EXPECT_EQ(90 * 0 + (80 * 360 / 195), f.palette->GetHue());
    f.Release(90, 70);
    ASSERT_EQ(1, f.frame.log.Count(NOTIFY_COLORCHANGE));
    EXPECT_EQ(f.palette->GetSelectColor(), f.frame.log.Notices()[0].wParam);

    // A bar drag reports every move with wParam 0, also outside the bar.
    f.Press(10 + 201, 30);
    f.frame.log.Clear();
    f.Drag(10 + 201, 40);
    f.Drag(10 + 201, 40);
    f.Drag(0, 500);
    EXPECT_EQ(3, f.frame.log.Count(NOTIFY_COLORCHANGE));
    for (const Notice& n : f.frame.log.Notices()) EXPECT_EQ(0u, n.wParam);
    EXPECT_EQ(200, f.palette->GetSaturation());
    f.Release(0, 500);
    EXPECT_EQ(4, f.frame.log.Count(NOTIFY_COLORCHANGE));
}

TEST(Palette, SetSelectColorRoundTripsAndPlacesTheRing) {
    PaletteFrame f;
    // Colours whose hue survives the cut to whole degrees (pure green does not: 119.99 becomes 119).
    const COLORREF kRoundTrip[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 255, 255), RGB(0, 0, 0)};
    for (COLORREF c : kRoundTrip) {
        f.palette->SetSelectColor(c);
        EXPECT_EQ(c, f.palette->GetSelectColor());
    }
    EXPECT_EQ(0, f.frame.log.Count(NOTIFY_COLORCHANGE));
    f.palette->SetSelectColor(0);
    EXPECT_EQ(0, f.palette->GetLightness());
    EXPECT_EQ(10, f.palette->GetThumbPoint().y);  // raised to the field's top
    // The last reported colour is the one set: a press on the same colour reports nothing.
    f.palette->SetSelectColor(RGB(255, 0, 0));
    f.Press(10, 10 + 75);  // hue 0, lightness 110: a new colour
    EXPECT_EQ(1, f.frame.log.Count(NOTIFY_COLORCHANGE));
}

TEST(Palette, DrawsTheFieldAndTheBarFromTheMaps) {
    PaletteFrame f;
    HWND hwnd = f.frame.GetSafeHwnd();
    ::InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    // Field: column x shows hue (x - 10) / 195, row y lightness (y - 10) * 180 / 150 + 20, full saturation.
    const int x = 10 + 40, y = 10 + 100;
    const COLORREF want = HSLToRGB(40.0f / 195.0f, 1.0f, (100.0f * 180 / 150 + 20) / 200.0f);
    EXPECT_TRUE(ColourNear(want, WindowPixel(hwnd, x, y), 16));
    // Bar: saturation grows downwards at hue 180, lightness 120.
    const COLORREF top = WindowPixel(hwnd, 10 + 208, 12), bottom = WindowPixel(hwnd, 10 + 208, 150);
    EXPECT_TRUE(ColourNear(HSLToRGB(0.5f, 0.02f, 0.6f), top, 16));
    EXPECT_TRUE(ColourNear(HSLToRGB(0.5f, 0.93f, 0.6f), bottom, 16));
}

TEST(Palette, BadInputChangesNothing) {
    PaletteFrame f;
    f.palette->SetPalletHeight(0);  // nothing to pick: presses and drags change nothing
    f.Press(50, 50);
    f.Drag(60, 60);
    f.Release(60, 60);
    EXPECT_EQ(180, f.palette->GetHue());
    EXPECT_EQ(0, f.frame.log.Count(NOTIFY_COLORCHANGE));
    f.palette->SetPalletHeight(150);

    f.palette->SetControlEnabled(0);
    EXPECT_EQ(0, f.palette->OnControlLButtonDown(MK_LBUTTON, MPoint(50, 50)));
    EXPECT_EQ(180, f.palette->GetHue());
    EXPECT_EQ(1, f.palette->OnControlScroll(0, 0, MPoint(50, 50)));
    EXPECT_EQ(0, f.palette->SetThumbImage(L"no-such-thumb.png"));
    EXPECT_EQ(0, f.palette->SetThumbImage(nullptr));

    // A palette never bound has no maps: layout, colours and drawing still work.
    MPalette loose(nullptr, 1, MRect(0, 0, 100, 100), 1);
    loose.SetControlRect(MRect(0, 0, 120, 120));
    loose.SetSelectColor(RGB(0, 0, 255));
    EXPECT_EQ(RGB(0, 0, 255), loose.GetSelectColor());
}

TEST(Palette, RebindingAndThumbsLeakNothing) {
    PaletteFrame f;
    ASSERT_TRUE(MakeSkinPng(L"palette_thumb.png", 40, 10, [](int, int) { return 0xFFFFFFFF; }));
    auto cycle = [&] {
        f.palette->SetManager(f.frame.GetPaintManager());  // a second binding frees the first map
        f.palette->SetThumbImage(L"palette_thumb.png");
        f.palette->SetControlRect(MRect(10, 10, 243, 170));
        ::InvalidateRect(f.frame.GetSafeHwnd(), nullptr, FALSE);
        UpdateWindow(f.frame.GetSafeHwnd());
    };
    for (int i = 0; i < 10; ++i) cycle();
    const std::set<WORD> before = NextGdiSlots();
    for (int i = 0; i < 200; ++i) cycle();
    EXPECT_EQ(before, NextGdiSlots());
}
