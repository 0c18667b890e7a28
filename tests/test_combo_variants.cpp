// The combo variants: MComboBox2 checked within one group with MButton2,
// and CColorCombo, the swatch that acts as a button.
#include "TestSupport.h"
#include <gtest/gtest.h>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

const wchar_t* const STRIP = L"combo2_strip.png";
// Strip frames: normal, hover, pressed, disabled.
const COLORREF FRAME_COLOURS[4] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(90, 90, 90)};

MRect Slot(int i) { return MRect(10 + 90 * i, 10, 90 + 90 * i, 40); }

// A frame with one panel (panel-only classes are made by the panel factory).
struct GroupWindow {
    RecorderFrame frame;
    HWND hwnd = nullptr;
    MPanel* panel = nullptr;
    std::function<void(GroupWindow&)> build;
    explicit GroupWindow(std::function<void(GroupWindow&)> fn) : build(std::move(fn)) {
        MakeSkinPng(STRIP, 160, 30, [](int x, int) {
            const COLORREF c = FRAME_COLOURS[x / 40];
            return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        });
        SetCursorPos(5, 5);
        frame.build = [this](RecorderFrame& f, MRect) {
            panel = AddPlainPanel(f, 50, MRect(0, 0, 400, 60));
            build(*this);
        };
        hwnd = frame.Open(100, 100, 400, 60);
        PumpFor(30);
        frame.log.Clear();
    }
    ~GroupWindow() {
        if (IsWindow(hwnd)) frame.DestroyWindow();
        PumpFor(10);
    }
    template <class T>
    T* Add(LPCWSTR name, UINT id, int slot) {
        auto* c = dynamic_cast<T*>(panel->CreateControl(name, id, Slot(slot), L"", 1, 0));
        c->SetImage(STRIP, 4);
        return c;
    }
    void Click(MPoint pt) {
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    // A pixel of the face away from its text.
    COLORREF Face(MControl* c) {
        PumpFor(30);
        return WindowPixel(hwnd, c->GetRect().right - 4, c->GetRect().top + 15);
    }
};

} // namespace

TEST(FunctionCombo, ChecksMoveBothWaysWithinTheGroupOnly) {
    MComboBox2 *c1 = nullptr, *c2 = nullptr, *other = nullptr;
    MButton2* b = nullptr;
    GroupWindow w([&](GroupWindow& g) {
        c1 = g.Add<MComboBox2>(L"MComboBox2", 1, 0);
        c2 = g.Add<MComboBox2>(L"MComboBox2", 2, 1);
        b = g.Add<MButton2>(L"MButton2", 3, 2);
        other = g.Add<MComboBox2>(L"MComboBox2", 4, 3);
        other->SetGroupName(L"Other");
    });
    ASSERT_TRUE(c1 && c2 && b && other);
    EXPECT_EQ(L"MouseFunction", c1->GetGroupName());
    EXPECT_EQ(0, w.frame.GetPaintManager()->GetControl(1)->IsClass(L"MComboBox"));
    EXPECT_EQ(1, c1->IsClass(L"MComboBox2"));
    c1->AddItem(L"one", 1, nullptr, 0);

    other->SetControlCheck(1);
    c2->SetControlCheck(1);
    b->SetControlCheck(1);  // SetControlCheck leaves the group alone
    EXPECT_EQ(1, c2->GetCheck());

    w.Click(c1->GetRect().CenterPoint());
    EXPECT_EQ(1, c1->GetCheck());
    EXPECT_EQ(0, c2->GetCheck());
    EXPECT_EQ(0, b->GetCheck());
    EXPECT_EQ(1, other->GetCheck());  // another group
    EXPECT_NE(nullptr, c1->GetDropDown());  // the click also opens the drop-down
    EXPECT_EQ(0, w.frame.log.Count(NOTIFY_CLICK));  // no notice of its own, none for the group
    EXPECT_TRUE(ColourNear(FRAME_COLOURS[2], w.Face(c1), 8));  // checked: the pressed frame
    EXPECT_TRUE(ColourNear(FRAME_COLOURS[0], w.Face(c2), 8));
    if (HWND d = c1->GetDropDown()->GetSafeHwnd()) DestroyWindow(d);

    // The button's click unchecks the combo boxes of its group.
    w.Click(b->GetRect().CenterPoint());
    EXPECT_EQ(1, b->GetCheck());
    EXPECT_EQ(0, c1->GetCheck());
    EXPECT_EQ(1, other->GetCheck());
    EXPECT_EQ(1, w.frame.log.Count(NOTIFY_CLICK));  // the button's own

    // SetCheck through the group, both ways; visual state 4 never picks a frame.
    EXPECT_EQ(1, c2->SetCheck(1));
    EXPECT_EQ(4, c2->GetVisualState());
    EXPECT_EQ(0, b->GetCheck());
    EXPECT_TRUE(ColourNear(FRAME_COLOURS[2], w.Face(c2), 8));
    EXPECT_EQ(1, b->SetCheck(1));
    EXPECT_EQ(0, c2->GetCheck());
    EXPECT_TRUE(ColourNear(FRAME_COLOURS[0], w.Face(c2), 8));
}

TEST(FunctionCombo, DisabledMembers) {
    MComboBox2* c = nullptr;
    MButton2* b = nullptr;
    GroupWindow w([&](GroupWindow& g) {
        c = g.Add<MComboBox2>(L"MComboBox2", 1, 0);
        b = g.Add<MButton2>(L"MButton2", 2, 1);
    });
    ASSERT_TRUE(c && b);
    c->SetEnabled(0);
    EXPECT_EQ(0, c->SetCheck(1));  // refused: the old check
    EXPECT_EQ(0, c->GetCheck());
    EXPECT_EQ(0, c->SetControlFocus(1));
    c->SetControlCheck(1);  // no enabled test
    EXPECT_EQ(1, c->GetCheck());
    EXPECT_EQ(1, c->SetCheck(0));
    EXPECT_TRUE(ColourNear(FRAME_COLOURS[2], w.Face(c), 8));
    w.Click(c->GetRect().CenterPoint());
    EXPECT_EQ(nullptr, c->GetDropDown());
    // Unchecked by the group, a disabled member keeps its disabled look.
    w.Click(b->GetRect().CenterPoint());
    EXPECT_EQ(0, c->GetCheck());
    EXPECT_EQ(3, c->GetVisualState());
    EXPECT_TRUE(ColourNear(FRAME_COLOURS[3], w.Face(c), 8));
}

// ===== the colour combo =====

namespace {
const MRect SWATCH(20, 20, 80, 50);

struct SwatchWindow {
    RecorderFrame frame;
    HWND hwnd = nullptr;
    CColorCombo* swatch = nullptr;
    CColorCombo* disabled = nullptr;
    SwatchWindow() {
        // The documented way in: construct, bind, append from InitUI.
        frame.build = [this](RecorderFrame& f, MRect) {
            swatch = new CColorCombo(&f, 5, SWATCH, 1, 1);
            swatch->SetManager(f.GetPaintManager());
            f.GetControls()->push_back(swatch);
            disabled = new CColorCombo(&f, 6, MRect(100, 20, 160, 50), 1, 1);
            disabled->SetManager(f.GetPaintManager());
            f.GetControls()->push_back(disabled);
            disabled->SetAreaColor(0xFF00FF00);
            disabled->SetEnabled(0);
        };
        hwnd = frame.Open(100, 100, 200, 80);
        PumpFor(30);
        frame.log.Clear();
    }
    ~SwatchWindow() {
        if (IsWindow(hwnd)) frame.DestroyWindow();
    }
    void Send(UINT msg, WPARAM w, MPoint pt) { SendMessageW(hwnd, msg, w, MAKELPARAM(pt.x, pt.y)); }
    COLORREF Pixel(int x, int y) {
        PumpFor(30);
        return WindowPixel(hwnd, x, y);
    }
};
} // namespace

TEST(ColorCombo, PressAndClickCodesAndThePressedLookAfterAReleaseOutside) {
    SwatchWindow w;
    ASSERT_NE(nullptr, w.swatch);
    EXPECT_EQ(0xFEFFFF00u, w.swatch->GetAreaColor());
    const MPoint in = SWATCH.CenterPoint(), out(150, 70);
    w.Send(WM_MOUSEMOVE, 0, in);
    EXPECT_EQ(1, w.swatch->GetVisualState());
    w.Send(WM_LBUTTONDOWN, MK_LBUTTON, in);
    EXPECT_EQ(2, w.swatch->GetVisualState());
    EXPECT_EQ((std::vector<UINT>{NOTIFY_PRESS}), w.frame.log.Codes());
    w.Send(WM_LBUTTONUP, 0, out);  // a release outside
    w.Send(WM_MOUSEMOVE, 0, out);
    EXPECT_EQ(2, w.swatch->GetVisualState());  // still pressed, moves ignored
    EXPECT_EQ(1u, w.frame.log.Codes().size());
    w.Send(WM_MOUSEMOVE, 0, in);
    w.Send(WM_LBUTTONDOWN, MK_LBUTTON, in);
    w.Send(WM_LBUTTONUP, 0, in);
    EXPECT_EQ((std::vector<UINT>{NOTIFY_PRESS, NOTIFY_PRESS, NOTIFY_CLICK}), w.frame.log.Codes());
    EXPECT_EQ(5u, w.frame.log.Notices().back().id);
    EXPECT_EQ(1, w.swatch->GetVisualState());
    // A release inside clicks without a press before it.
    w.swatch->OnControlLButtonUp(0, in);
    EXPECT_EQ(2, w.frame.log.Count(NOTIFY_CLICK));
    w.swatch->SetIsOpen(1);
    EXPECT_EQ(1, w.swatch->GetIsOpen());
}

TEST(ColorCombo, NormalAndDisabledLooksByPixels) {
    SwatchWindow w;
    w.swatch->SetAreaColor(0xFF2040C0);
    EXPECT_TRUE(ColourNear(RGB(0x20, 0x40, 0xC0), w.Pixel(SWATCH.left + 10, SWATCH.top + 5), 4));
    EXPECT_TRUE(ColourNear(RGB(5, 5, 5), w.Pixel(SWATCH.left, SWATCH.top + 15), 12));
    // Disabled: grey outline, a red diagonal from bottom-left to top-right.
    const MRect d = w.disabled->GetRect();
    EXPECT_EQ(3, w.disabled->GetVisualState());
    EXPECT_TRUE(ColourNear(RGB(0x80, 0x80, 0x80), w.Pixel(d.left, d.top + 15), 12));
    EXPECT_TRUE(ColourNear(RGB(0, 0xFF, 0), w.Pixel(d.left + 10, d.top + 5), 4));
    int red = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        const COLORREF c = w.Pixel(d.left + d.Width() / 2, d.top + d.Height() / 2 + dy);
        if (GetRValue(c) > 0x80 && GetGValue(c) < 0x80) ++red;
    }
    EXPECT_GE(red, 1);
    w.disabled->SetEnabled(1);
    EXPECT_EQ(0, w.disabled->GetVisualState());
    EXPECT_TRUE(ColourNear(RGB(5, 5, 5), w.Pixel(d.left, d.top + 15), 12));
}
