// Areas and labels: the plain, framed and washed area against the wash's
// opacity ramp, empty areas, the round area and where it can be made, and
// the label's construction, repaint rules and bad input.
#include "TestSupport.h"
#include "ControlFactory.h"
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

using Canvas = ControlCanvas;

// A label that draws with GDI+ instead of GDI.
struct GdiplusLabel : MText {
    using MText::MText;
    void UseGdiplus() { m_bGDIText = 0; }
};

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kDark = RGB(0x20, 0x20, 0x20);

// Grey level of a white wash of opacity alpha over black.
int WashGrey(int alpha) { return alpha * 0xFE / 255; }

TEST(Area, APlainFillKeepsItsColorrefColour) {
    RecorderParent parent;
    CArea area(&parent, 1, MRect(10, 10, 50, 40), 1, 1);
    area.SetTransparent(0, 0, 0x0000FF);  // COLORREF red
    Canvas canvas(60, 50, kDark);
    canvas.DrawTree(area);
    EXPECT_TRUE(ColourNear(RGB(0xFF, 0, 0), canvas.At(30, 25)));
    EXPECT_TRUE(ColourNear(RGB(0xFF, 0, 0), canvas.At(10, 10)));
    EXPECT_TRUE(ColourNear(kDark, canvas.At(9, 10)));   // nothing outside
    EXPECT_TRUE(ColourNear(kDark, canvas.At(50, 39)));
    EXPECT_EQ((std::vector<int>{1}), parent.log.Updates());  // the setter asked for a re-render
}

TEST(Area, TheFrameIsOnePixelAndOnlyAroundAPlainFill) {
    RecorderParent parent;
    CArea area(&parent, 1, MRect(0, 0, 40, 30), 1, 1);
    area.SetFrame(1, Gdiplus::Color(0xFF000000), 5);  // width 5 asked: always one pixel
    area.SetTransparent(0, 0, 0xFFFFFF);
    Canvas canvas(40, 30, kDark);
    canvas.DrawTree(area);
    EXPECT_TRUE(ColourNear(kBlack, canvas.At(0, 0)));
    EXPECT_TRUE(ColourNear(kBlack, canvas.At(39, 15)));
    EXPECT_TRUE(ColourNear(RGB(0xFE, 0xFE, 0xFE), canvas.At(1, 1), 3));
    EXPECT_TRUE(ColourNear(RGB(0xFE, 0xFE, 0xFE), canvas.At(3, 3), 3));
    // In wash mode the frame is not drawn: the edge looks like the inside.
    area.SetTransparent(80, 80, 0xFFFFFF);
    Canvas wash(40, 30, kBlack);
    wash.DrawTree(area);
    EXPECT_TRUE(ColourNear(wash.At(20, 15), wash.At(0, 0), 1));
}

TEST(Area, WashesFollowTheOpacityRamp) {
    // Opacity (100 - transparency) * 255 / 100 at the first row, running
    // linearly to the last: the default is an even veil of 51.
    struct Case { int start, end; int rows[3]; int alpha[3]; };
    const int h = 100;
    const Case cases[] = {
        {80, 80, {0, 50, 99}, {51, 51, 51}},
        {0, 100, {0, 50, 99}, {255, 128, 3}},   // opaque at the top, almost clear at the bottom
        {100, 0, {0, 50, 99}, {0, 128, 252}},   // the reverse
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.end);
        CArea area(nullptr, 1, MRect(0, 0, 20, h), 1, 1);
        EXPECT_EQ(AREA_WASH_TOP_TO_BOTTOM, area.GetDirection());
        if (c.start != 80 || c.end != 80) area.SetTransparent(c.start, c.end, 0xFFFFFF);
        Canvas canvas(20, h, kBlack);
        canvas.DrawTree(area);
        for (int i = 0; i < 3; ++i) {
            const int grey = GetRValue(canvas.At(10, c.rows[i]));
            EXPECT_NEAR(WashGrey(c.alpha[i]), grey, 4) << "row " << c.rows[i];
            EXPECT_EQ(grey, GetRValue(canvas.At(0, c.rows[i])));  // even across a row
        }
    }
}

TEST(Area, AnEmptyAreaDrawsNothing) {
    const MRect rects[] = {MRect(10, 10, 10, 30), MRect(10, 10, 30, 10), MRect(30, 30, 10, 10)};
    for (const MRect& rc : rects) {
        CArea area(nullptr, 1, rc, 1, 1);
        area.SetTransparent(0, 0, 0x00FF00);
        CRoundArea round(nullptr, 2, rc, 1, 1);
        MText text(nullptr, 3, rc, L"label", 1);
        Canvas canvas(40, 40, kDark);
        canvas.DrawTree(area);
        canvas.DrawTree(round);
        canvas.DrawTree(text);
        for (int y = 0; y < 40; y += 3)
            for (int x = 0; x < 40; x += 3) ASSERT_TRUE(ColourNear(kDark, canvas.At(x, y), 0));
        EXPECT_EQ(nullptr, area.GetMemDC());
    }
}

TEST(RoundArea, FillsItsInteriorAndIsMadeOnlyByPanels) {
    CRoundArea round(nullptr, 1, MRect(0, 0, 60, 40), 1, 1);
    EXPECT_EQ(ROUND_AREA_DEFAULT_COLOR, round.GetColor());
    round.SetColor(Gdiplus::Color(0xFF00FF00));
    Canvas canvas(60, 40, kDark);
    canvas.DrawTree(round);
    EXPECT_TRUE(ColourNear(RGB(0, 0xFF, 0), canvas.At(30, 20)));
    EXPECT_TRUE(ColourNear(RGB(0, 0xFF, 0), canvas.At(30, 1), 40));
    EXPECT_TRUE(ColourNear(kDark, canvas.At(0, 0), 8));  // the corner is cut off
    // Narrower than two radii still draws.
    CRoundArea narrow(nullptr, 1, MRect(0, 0, 10, 10), 1, 1);
    narrow.SetColor(Gdiplus::Color(0xFF00FF00));
    Canvas small(10, 10, kDark);
    small.DrawTree(narrow);
    EXPECT_TRUE(ColourNear(RGB(0, 0xFF, 0), small.At(5, 5), 40));

    RecorderFrame frame;
    MControl* fromFrame = nullptr;
    MControl* fromPanel = nullptr;
    frame.build = [&](RecorderFrame& f, MRect) {
        fromFrame = f.CreateControl(L"CRoundArea", 1, MRect(0, 0, 20, 20), L"", 1, 1);
        // A plain bound panel as the container.
        MPanel* host = new MPanel(&f, 3, MRect(0, 0, 100, 100), 1, 1);
        host->SetManager(f.GetPaintManager());
        fromPanel = host->CreateControl(L"CRoundArea", 4, MRect(10, 10, 40, 40), L"", 1, 0);
        EXPECT_NE(nullptr, dynamic_cast<CRoundArea*>(fromPanel));
        EXPECT_EQ(1, fromPanel ? fromPanel->IsEnabled() : -1);  // always enabled
        delete host;
    };
    HWND hwnd = frame.Open(0, 0, 120, 120);
    EXPECT_EQ(nullptr, fromFrame);
    DestroyWindow(hwnd);
}

TEST(Label, IsMadeDisabledAndItsRectangleAloneSendsNoRepaint) {
    RecorderParent parent;
    std::unique_ptr<MControl> made(CreateFrameControl(L"MText", &parent, 4, MRect(0, 0, 80, 20), L"Hi", 1, 1));
    auto* text = dynamic_cast<MText*>(made.get());
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(0, text->IsEnabled());
    EXPECT_EQ(1, text->GetRresponse());
    EXPECT_STREQ(L"Hi", text->GetTitle().GetString());
    parent.log.Clear();
    text->SetControlRect(MRect(5, 5, 90, 30));
    text->EnableMultiLine(1);
    EXPECT_TRUE(parent.log.Updates().empty());
    EXPECT_TRUE(text->GetRect() == MRect(5, 5, 90, 30));
    EXPECT_EQ(1, text->IsMultiLine());
    text->SetTitle(L"Two");  // a title change re-renders
    EXPECT_EQ((std::vector<int>{1}), parent.log.Updates());
}

TEST(Label, BadInputDrawsWhatItCan) {
    struct Case { const wchar_t* title; int multiLine; int gdi; UINT h, v; MRect rect; };
    const Case cases[] = {
        {nullptr, 0, 1, DT_LEFT, DT_VCENTER, MRect(0, 0, 80, 20)},
        {L"", 1, 1, DT_CENTER, DT_BOTTOM, MRect(0, 0, 80, 20)},
        {L"a long title that wraps over many lines in a small box", 1, 1, DT_RIGHT, DT_TOP, MRect(0, 0, 30, 8)},
        {L"no font family for GDI+ text", 0, 0, DT_CENTER, DT_VCENTER, MRect(0, 0, 80, 20)},
        {L"multi-line GDI+", 1, 0, DT_RIGHT, DT_BOTTOM, MRect(0, 0, 80, 20)},
    };
    for (const Case& c : cases) {
        GdiplusLabel text(nullptr, 1, c.rect, c.title, 1);
        text.EnableMultiLine(c.multiLine);
        text.SetAlignment(c.h, c.v);
        // Unbound, the GDI+ path finds no font family and draws nothing.
        if (!c.gdi) text.UseGdiplus();
        Canvas canvas(100, 40, kDark);
        canvas.DrawTree(text);
        EXPECT_TRUE(ColourNear(kDark, canvas.At(95, 35), 0));
        if (!c.title || !*c.title) {
            EXPECT_TRUE(ColourNear(kDark, canvas.At(10, 10), 0));
        }
    }
}

// Areas, labels and round areas come and go without leaking GDI objects.
TEST(Area, CreateDrawDestroyLeaksNoGdiObjects) {
    Canvas canvas(120, 60, kDark);
    auto cycle = [&] {
        CArea wash(nullptr, 1, MRect(0, 0, 60, 40), 1, 1);
        CArea fill(nullptr, 2, MRect(10, 10, 70, 50), 1, 1);
        fill.SetTransparent(0, 0, 0x123456);
        fill.SetFrame(1, Gdiplus::Color(0xFF000000), 1);
        CRoundArea round(nullptr, 3, MRect(20, 5, 100, 55), 1, 1);
        MText text(nullptr, 4, MRect(0, 0, 120, 60), L"label", 1);
        text.EnableMultiLine(1);
        for (MControl* c : std::initializer_list<MControl*>{&wash, &fill, &round, &text}) canvas.DrawTree(*c);
    };
    for (int i = 0; i < 5; ++i) cycle();
    const std::set<WORD> before = NextGdiSlots();
    for (int i = 0; i < 100; ++i) cycle();
    EXPECT_EQ(before, NextGdiSlots());
}

} // namespace
