// Grouped function buttons: the group check through the window's dispatch,
// the pressed look while checked, and the toggle button.
#include "TestSupport.h"
#include <gtest/gtest.h>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// Checks how grouped buttons share one check and which look they draw, mostly on a live frame
// window that holds two panels. A test passes a callback that fills the panels, clicks by sending
// mouse messages, then compares the controls' state, the logged notices and one screen pixel. Each
// frame of the skin strip has its own solid colour, so that pixel tells which frame was drawn.
// Tests that need no window put controls under a recording parent, or under none, and call them
// directly.
const wchar_t* const STRIP = L"fnbutton_strip.png";
// Strip frames: normal, hover, pressed, disabled.
const COLORREF FRAME_COLOURS[4] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(90, 90, 90)};

// Slots are 60 x 30 with a gap of 10: slot 1 spans x 80 to 140.
MRect ButtonRect(int i) { return MRect(10 + 70 * i, 10, 70 + 70 * i, 40); }

// The frame's build callback captures this, so a Window must stay where it was constructed.
struct Window {
    RecorderFrame frame;
    HWND hwnd = nullptr;
    MPanel* panels[2] = {};
    std::function<void(Window&, RecorderFrame&)> build;
    explicit Window(std::function<void(Window&, RecorderFrame&)> fn) : build(std::move(fn)) {
        MakeSkinPng(STRIP, 160, 40, [](int x, int) {
            // 160 / 40 gives four frames; x = 85 falls in frame 2, the pressed one.
            const COLORREF c = FRAME_COLOURS[x / 40];
            // COLORREF keeps red in the low byte and ARGB keeps blue there, so the channels are
            // swapped one by one.
            return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        });
        frame.build = [this](RecorderFrame& f, MRect) {
            for (int p = 0; p < 2; ++p) {
                panels[p] = AddPlainPanel(f, 50 + p, MRect(0, 60 * p, 300, 60 * p + 50));
            }
            // Runs after both panels exist, because Add creates its controls through them.
            build(*this, f);
        };
        hwnd = frame.Open(100, 100, 300, 130);
        PumpFor(30);
        // Drops whatever opening the window logged, so tests count only their own actions.
        frame.log.Clear();
    }
    ~Window() {
        if (IsWindow(hwnd)) frame.DestroyWindow();
    }
    // The name must create a T, as the cast result is used at once.
    template <class T>
    T* Add(LPCWSTR name, int panel, UINT id, int slot) {
        MRect rect = ButtonRect(slot);
        // Slot 0 on panel 1 thus covers y 70 to 100, inside that panel's 60 to 110.
        rect.OffsetRect(0, 60 * panel);  // children are placed in window coordinates
        auto* b = dynamic_cast<T*>(panels[panel]->CreateControl(name, id, rect, L"", 1, 0));
        b->SetImage(STRIP, 4);
        return b;
    }
    // SendMessageW returns after the handler has run, so results can be checked straight away. The
    // pointer stays over the control afterwards, leaving it hovered.
    void Click(MPoint pt) {
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    COLORREF Centre(MControl* c) {
        // Lets a pending repaint reach the window before the pixel is read.
        PumpFor(30);
        MRect r = c->GetRect();
        return WindowPixel(hwnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
};

MPoint CentreOf(MControl* c) {
    MRect r = c->GetRect();
    return MPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}


// A stand-in of the function combo box: a group member of class "MComboBox2".
struct ComboMember : MControl, IGroupMember {
    // Both start nonzero so that a clear shows in each.
    int check = 1, state = 6;
    MString group = L"MouseFunction";
    ComboMember(MObject* parent, MRect rect) : MControl(parent, 9, rect, 1, 1, 1) {}
    LPCWSTR GetClassNameW() const override { return L"MComboBox2"; }
    int DrawControl(HDC&, MRect) override { return 1; }
    int GetCheck() override { return check; }
    MString GetGroupName() override { return group; }
    void ClearGroupCheck() override { check = 0; state = 0; }
};

} // namespace

TEST(FunctionButtons, FunctionCombosShareTheGroup) {
    RecorderParent parent;
    MPanel panel(&parent, 1, MRect(0, 0, 300, 100), 1, 1);
    auto* button = new MButton2(&panel, 2, ButtonRect(0), 1, 1);
    auto* combo = new ComboMember(&panel, ButtonRect(1));
    auto* stranger = new ComboMember(&panel, ButtonRect(2));
    stranger->group = L"Other";
    panel.GetControls()->push_back(button);
    panel.GetControls()->push_back(combo);
    panel.GetControls()->push_back(stranger);
    // The button keeps its default group name, which the combo shares; the stranger differs only
    // by name.
    button->SetCheck(1);
    EXPECT_EQ(combo->check, 0);
    EXPECT_EQ(combo->state, 0);
    EXPECT_EQ(stranger->check, 1);
    EXPECT_TRUE(parent.log.Codes().empty()) << "members are not notified";
}

TEST(FunctionButtons, AClickChecksOneMemberOfItsPanelsGroupOnly) {
    MButton2 *a1 = nullptr, *a2 = nullptr, *other = nullptr, *b1 = nullptr;
    Window w([&](Window& win, RecorderFrame&) {
        a1 = win.Add<MButton2>(L"MButton2", 0, 1, 0);
        a2 = win.Add<MButton2>(L"MButton2", 0, 2, 1);
        other = win.Add<MButton2>(L"MButton2", 0, 3, 2);
        other->SetGroupName(L"Other");
        b1 = win.Add<MButton2>(L"MButton2", 1, 4, 0);
    });
    ASSERT_TRUE(a1 && a2 && other && b1);
    EXPECT_EQ(a1->GetGroupName(), L"MouseFunction");
    // These three can be checked together: they differ in group name or in panel.
    a2->SetCheck(1);
    other->SetCheck(1);
    b1->SetCheck(1);
    w.frame.log.Clear();

    w.Click(CentreOf(a1));
    EXPECT_EQ(a1->GetCheck(), 1);
    EXPECT_EQ(a2->GetCheck(), 0);
    EXPECT_EQ(other->GetCheck(), 1) << "another group name";
    EXPECT_EQ(b1->GetCheck(), 1) << "another panel";
    // Only the clicked button reports; unchecked members send nothing.
    for (const Notice& n : w.frame.log.Notices()) EXPECT_EQ(n.id, 1u);
    EXPECT_EQ(w.frame.log.Count(NOTIFY_CLICK), 1);

    // Clicking it again keeps it checked and notifies again.
    w.Click(CentreOf(a1));
    EXPECT_EQ(a1->GetCheck(), 1);
    EXPECT_EQ(w.frame.log.Count(NOTIFY_CLICK), 2);

    // SetCheck(0) also runs the group check; SetControlCheck runs none.
    a2->SetControlCheck(1);
    // Two members of one group are now checked at once, which gives the next call something to
    // clear.
    EXPECT_EQ(a1->GetCheck(), 1);
    a1->SetCheck(0);
    EXPECT_EQ(a2->GetCheck(), 0);
    EXPECT_EQ(a2->GetVisualState(), 0);
}

TEST(FunctionButtons, DisabledRefusesSetCheckAndCheckedShowsThePressedLook) {
    MButton2* b = nullptr;
    Window w([&](Window& win, RecorderFrame&) { b = win.Add<MButton2>(L"MButton2", 0, 1, 0); });
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(ColourNear(w.Centre(b), FRAME_COLOURS[0], 8));

    b->SetCheck(1);
    EXPECT_EQ(b->GetVisualState(), 4) << "the stored checked state";
    EXPECT_TRUE(ColourNear(w.Centre(b), FRAME_COLOURS[2], 8)) << "checked, normal";
    SendMessageW(w.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(CentreOf(b).x, CentreOf(b).y));
    // Hover replaces the stored state 4, so the pressed look below must come from the check
    // itself.
    EXPECT_EQ(b->GetVisualState(), 1);
    EXPECT_TRUE(ColourNear(w.Centre(b), FRAME_COLOURS[2], 8)) << "checked, hover";
    // This point lies outside the button and both panels, so the hover ends before the button is
    // disabled.
    SendMessageW(w.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(290, 120));
    b->SetEnabled(0);
    EXPECT_TRUE(ColourNear(w.Centre(b), FRAME_COLOURS[2], 8)) << "checked, disabled";

    // The result is the check still held, not the value asked for.
    EXPECT_EQ(b->SetCheck(0), 1) << "disabled: refused";
    EXPECT_EQ(b->GetCheck(), 1);
    b->SetControlCheck(0);  // no enabled test
    // The disabled frame appears only now, since a check takes precedence over it.
    EXPECT_TRUE(ColourNear(w.Centre(b), FRAME_COLOURS[3], 8));
    EXPECT_EQ(b->SetCheck(1), 0);
    EXPECT_EQ(b->SetControlFocus(1), 0);
    b->SetEnabled(1);
    EXPECT_EQ(b->SetControlFocus(1), 1);
    EXPECT_EQ(b->GetFocusFlag(), 1);
}

TEST(FunctionButtons, TheToggleButtonSwitchesOnEveryClick) {
    MButton3* t = nullptr;
    Window w([&](Window& win, RecorderFrame&) { t = win.Add<MButton3>(L"MButton3", 0, 7, 0); });
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->GetClassNameW(), L"MControl");
    w.Click(CentreOf(t));
    EXPECT_EQ(t->GetCheck(), 1);
    EXPECT_TRUE(ColourNear(w.Centre(t), FRAME_COLOURS[2], 8));
    w.Click(CentreOf(t));
    EXPECT_EQ(t->GetCheck(), 0);
    EXPECT_EQ(w.frame.log.Count(NOTIFY_CLICK), 2);
    // The pointer has not left since the click, hence the hover frame instead of the normal one.
    EXPECT_TRUE(ColourNear(w.Centre(t), FRAME_COLOURS[1], 8)) << "hovered, unchecked";

    // SetCheck of the current value changes nothing; a new value repaints, state untouched.
    RecorderParent parent;
    MButton3 loose(&parent, 1, ButtonRect(0), 1, 1);
    EXPECT_EQ(loose.SetCheck(0), 0);
    EXPECT_TRUE(parent.log.Updates().empty());
    EXPECT_EQ(loose.SetCheck(1), 1);
    EXPECT_EQ(parent.log.Updates(), std::vector<int>{0});
    EXPECT_EQ(loose.GetVisualState(), 0);
    loose.SetEnabled(0);
    // Disabled, so the check stays 1 and is returned.
    EXPECT_EQ(loose.SetCheck(0), 1);
}

TEST(FunctionButtons, BadInputIsHarmless) {
    RecorderParent parent;
    MButton2 b(&parent, 1, ButtonRect(0), 1, 1);
    EXPECT_EQ(b.GetTitle(), L"");
    b.SetGroupName(nullptr);
    EXPECT_EQ(b.GetGroupName(), L"");
    EXPECT_EQ(b.ResetGroupCheck(), 1) << "a parent that is no window walks nothing";
    MButton2 orphan(nullptr, 2, ButtonRect(1), 1, 1);
    EXPECT_EQ(orphan.ResetGroupCheck(), 0);
    // Without a parent there is no group to walk, yet the check is still set.
    EXPECT_EQ(orphan.SetCheck(1), 1);
    EXPECT_STREQ(orphan.GetClassNameW(), L"MButton2");
    // No skin: nothing drawn, no failure.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would yield
    // another.
    HBITMAP bmp = CreateCompatibleBitmap(screen, 200, 60);
    HGDIOBJ old = SelectObject(dc, bmp);
    EXPECT_EQ(orphan.DrawControl(dc, MRect(0, 0, 200, 60)), 1);
    // A bitmap cannot be deleted while selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}
