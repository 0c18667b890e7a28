// The check types: toggles and their order of notices and repaints, keys
// with and without focus and modifiers, the disabled checked look (slot 7),
// radio and select groups as a table of neighbours, the colour swatch checked
// by its press, the switch's strips and lParam, strip setters that fail, bad
// input, and GDI use over every class made and deleted.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <set>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// BOX is 80 by 20 pixels. P_IN lies inside it, and P_OUT keeps the same y but sits at x 200, well
// past the right edge at 90, so it serves for moves and releases outside the control.
const MRect BOX(10, 10, 90, 30);
const MPoint P_IN(20, 20), P_OUT(200, 20);
enum { REPAINT0 = -1, REPAINT1 = -2 };

// COLORREF keeps red in the low byte, the reverse of ARGB, and has no alpha. Slot 0, 0xFF14C840,
// becomes RGB(20, 200, 64).
COLORREF ToRef(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }
// Gives each of the slots 0 to 7 its own opaque colour: red rises by 30 and green falls by 20 per
// slot, so slot 7 has red 230 and green 60. Slot 8 would need red 260, which no longer fits its
// byte.
DWORD SlotArgb(int i) { return 0xFF000000 | (DWORD)(i * 30 + 20) << 16 | (DWORD)(200 - i * 20) << 8 | 0x40; }

using Canvas = ControlCanvas;

// Calls the handlers directly, without a window or a preceding mouse move. Controls placed
// elsewhere than BOX need their own point, because the release must land inside for the click to
// count.
void Click(MControl& c, MPoint pt = P_IN) {
    c.OnControlLButtonDown(0, pt);
    c.OnControlLButtonUp(0, pt);
}


} // namespace

// Both toggle types: a click toggles, notifies before the repaint and shows
// the checked hover slot; presses on a checked box set the focus flag.
TEST(CheckToggle, ClicksToggleWithNoticeBeforeRepaint) {
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind ? "TextCheckButton" : "CCheckButton");
        // The cast gives both branches of the conditional one pointer type; without it the two
        // unrelated class pointers have no common type to pick.
        RecorderParent parent;
        std::unique_ptr<CheckButtonBase> b(kind ? (CheckButtonBase*)new TextCheckButton(&parent, 5, BOX, L"t", 1, 1)
                                                : new CCheckButton(&parent, 5, BOX, L"t", 1, 1));
        EXPECT_EQ(1, b->IsTabStop());
        b->OnControlLButtonDown(0, P_IN);
        // The checked looks are the unchecked ones plus 4: hover 1 becomes 5, pressed 2 becomes 6.
        // The numbers expected below follow from that.
        EXPECT_EQ(2, b->GetVisualState());
        // Cleared between press and release, so that the list below holds what the release alone
        // sends and not the repaint of the press.
        parent.log.Clear();
        EXPECT_EQ(1, b->OnControlLButtonUp(0, P_IN));
        EXPECT_EQ((std::vector<int>{NOTIFY_CLICK, REPAINT0}), parent.log.Events());
        EXPECT_EQ(0u, parent.log.Notices()[0].wParam);
        EXPECT_EQ(0, parent.log.Notices()[0].lParam) << "the check is read with GetCheck";
        EXPECT_EQ(1, b->GetCheck());
        EXPECT_EQ(5, b->GetVisualState());
        // Leaving takes the hover off, 5 to 4. The next press comes without a move back in, so it
        // must set the pressed look by itself.
        b->OnControlMouseMove(0, P_OUT);
        EXPECT_EQ(4, b->GetVisualState());
        b->OnControlLButtonDown(0, P_IN);
        EXPECT_EQ(6, b->GetVisualState());
        b->OnControlMouseMove(0, P_OUT);
        EXPECT_EQ(6, b->GetVisualState()) << "moves change nothing while pressed";
        b->OnControlLButtonUp(0, P_OUT);
        EXPECT_EQ(4, b->GetVisualState());
        EXPECT_EQ(1, b->GetCheck()) << "released outside: no toggle";
        Click(*b);
        EXPECT_EQ(0, b->GetCheck());
        EXPECT_EQ(1, b->GetVisualState());
        // The press on the checked box set the focus flag: Space now toggles.
        EXPECT_EQ(1, b->OnControlKeyDown(VK_SPACE, 1, 0));
        EXPECT_EQ(1, b->GetCheck());
        // The Space above left the box checked, so disabling it shows slot 7.
        b->SetEnabled(0);
        EXPECT_EQ(7, b->GetVisualState());
        // SetCheck returns the check the control has after the call, not a success flag. The
        // refused 0 therefore comes back as 1.
        EXPECT_EQ(1, b->SetCheck(0)) << "disabled boxes ignore SetCheck";
        EXPECT_EQ(0, b->OnControlLButtonDown(0, P_IN));
        // Enabling gives the plain checked slot 4 and not the hover slot 5, although the last
        // mouse event was inside the box.
        b->SetEnabled(1);
        EXPECT_EQ(4, b->GetVisualState()) << "the check survives enabling";
    }
}

// Keys: Space only with the focus flag and no modifiers; the accelerator;
// disabled boxes still notify with their unchanged check.
TEST(CheckKeys, SpaceAcceleratorAndDisabled) {
    // Lets the test set the accelerator key directly, so no title has to carry one. The inherited
    // constructor keeps the creation the same as for a plain radio button.
    struct Accel : CRadioButton {
        using CRadioButton::CRadioButton;
        void Set(UINT key) { m_uAccelKey = key; }
    };
    RecorderParent parent;
    CCheckButton box(&parent, 1, BOX, L"", 1, 1);
    EXPECT_EQ(0, box.OnControlKeyDown(VK_SPACE, 1, 0)) << "no focus flag";
    parent.log.Clear();
    EXPECT_EQ(1, box.SetControlFocus(1));
    EXPECT_EQ((std::vector<int>{REPAINT1}), parent.log.Events());
    parent.log.Clear();
    // The log is not cleared between this refused key and the accepted one, so the exact event
    // list below also proves that Shift+Space sent nothing.
    EXPECT_EQ(0, box.OnControlKeyDown(VK_SPACE, 1, MODIFIER_SHIFT));
    EXPECT_EQ(1, box.OnControlKeyDown(VK_SPACE, 1, 0));
    // The order is the reverse of a click: a key repaints first and then notifies. The notice also
    // carries the new check in lParam, where the click of these boxes sends 0.
    EXPECT_EQ((std::vector<int>{REPAINT0, NOTIFY_KEYCHECK}), parent.log.Events());
    EXPECT_EQ(1, parent.log.Notices()[0].lParam);
    box.SetEnabled(0);
    parent.log.Clear();
    // A disabled box still reports the key as handled and sends its notice, but asks for no
    // repaint and keeps its check of 1.
    EXPECT_EQ(1, box.OnControlKeyDown(VK_SPACE, 1, 0));
    EXPECT_EQ(1, box.GetCheck());
    EXPECT_EQ((std::vector<int>{NOTIFY_KEYCHECK}), parent.log.Events());
    EXPECT_EQ(0, box.SetControlFocus(1)) << "disabled";

    // This radio never gets control focus: its accelerator works without the flag that Space
    // needs.
    Accel radio(&parent, 2, BOX, L"", 1, 1);
    radio.Set('R');
    radio.SetEnabled(0);
    parent.log.Clear();
    EXPECT_EQ(1, radio.OnControlKeyDown('R', 1, 0));
    EXPECT_EQ(0, radio.GetCheck());
    ASSERT_EQ(1u, parent.log.Notices().size());
    EXPECT_EQ((UINT)NOTIFY_KEYCHECK, parent.log.Notices()[0].code);
    EXPECT_EQ(0, parent.log.Notices()[0].lParam) << "unchanged check";
    radio.SetEnabled(1);
    EXPECT_EQ(1, radio.OnControlKeyDown('R', 1, 0));
    EXPECT_EQ(1, radio.GetCheck());
    // A check made by key leaves the plain checked slot, as no pointer is over the control.
    EXPECT_EQ(4, radio.GetVisualState());
}

// Through the window: Space reaches a focused top-level box; Shift held refuses it.
TEST(CheckKeys, RoutedSpaceWithFocusAndShift) {
    CCheckButton* box = nullptr;
    RecorderFrame frame;
    // Must be set before Open, which runs it to fill the window. The pointer is null until then,
    // hence the ASSERT after Open.
    frame.build = [&](RecorderFrame& f, MRect) {
        box = static_cast<CCheckButton*>(f.GetPaintManager()->CreateControl(&f, L"CCheckButton", 3, BOX, L"x", 1, 1));
    };
    HWND hwnd = frame.Open(100, 100, 200, 80);
    ASSERT_NE(nullptr, box);
    // Sets the focus through the manager, so the key messages below travel the real route from the
    // window to the control.
    frame.GetPaintManager()->SetFocusControl(box);
    {
        // The inner braces limit how long Shift counts as held. The same Space sent after them
        // must get through.
        HeldKeys shift({VK_SHIFT});
        SendMessageW(hwnd, WM_KEYDOWN, VK_SPACE, 1);
    }
    EXPECT_EQ(0, frame.log.Count(NOTIFY_KEYCHECK));
    SendMessageW(hwnd, WM_KEYDOWN, VK_SPACE, 1);
    ASSERT_EQ(1, frame.log.Count(NOTIFY_KEYCHECK));
    EXPECT_EQ(1, frame.log.Notices().back().lParam);
    EXPECT_EQ(1, box->GetCheck());
    DestroyWindow(hwnd);
}

// The slots of the eight-look types come from the strip frames, at natural size.
TEST(CheckDrawing, EightSlotsFromTheStrip) {
    // Eight frames of 10 by 10 pixels side by side, each in the colour of its slot, so that x / 10
    // is the frame number and one pixel tells which frame was drawn.
    ASSERT_TRUE(MakeSkinPng(L"chk_test\\box8.png", 80, 10, [](int x, int) { return SlotArgb(x / 10); }));
    RecorderParent parent;
    PaintManager pm;
    CRadioButton r(&parent, 1, BOX, L"", 1, 1);
    // The manager has to be set before SetImage, which returns 0 without one, as the failure cases
    // below show.
    r.SetManager(&pm);
    parent.log.Clear();
    ASSERT_EQ(1, r.SetImage(L"chk_test\\box8.png", 8));
    EXPECT_TRUE(parent.log.Events().empty()) << "no repaint request from SetImage";
    // Uses a new canvas for each reading, so a frame drawn earlier cannot pass for the current
    // one. The frame covers x 10 to 20 and y 15 to 25, which puts the sampled point at its centre.
    auto slot = [&] {
        Canvas canvas;
        return canvas.Draw(r, MPoint(15, 20));  // box at (10, 10 + (20 - 10) / 2)
    };
    EXPECT_TRUE(ColourNear(ToRef(SlotArgb(0)), slot()));
    // Checked gives slot 4 and the move adds the hover, so slot 5 is expected.
    r.SetControlCheck(1);
    r.OnControlMouseMove(0, P_IN);
    EXPECT_TRUE(ColourNear(ToRef(SlotArgb(5)), slot()));
    r.SetEnabled(0);
    EXPECT_EQ(7, r.GetVisualState());
    EXPECT_TRUE(ColourNear(ToRef(SlotArgb(7)), slot()));
    Canvas canvas;
    canvas.Draw(r, P_IN);
    // The frame starts at y 15, so y 12 lies inside the control but above the picture. The canvas
    // background must still show there; a stretched frame would cover it.
    EXPECT_EQ(RGB(1, 2, 3), DcPixel(canvas.dc, 15, 12)) << "natural size, centred vertically";

    // Failures: no manager, missing file.
    CCheckButton lone(&parent, 2, BOX, L"", 1, 1);
    // The same file loaded for the radio above, so the missing manager is the cause of this 0.
    EXPECT_EQ(0, lone.SetImage(L"chk_test\\box8.png", 8));
    lone.SetManager(&pm);
    EXPECT_EQ(0, lone.SetImage(L"chk_test\\missing.png", 8));
    EXPECT_EQ(0, lone.SetImage((LPCWSTR) nullptr, 8));
}

// Groups: one checking control, one neighbour of a kind; does the neighbour lose its check?
TEST(CheckGroups, NeighboursByTable) {
    // The group check looks at neighbours in the same control list. OTHER_PANEL puts the neighbour
    // into a panel's own list, where even the same group name must not reach it.
    enum Where { SAME_LIST, OTHER_PANEL };
    // The rows pin down how the kinds differ: a radio also unchecks hidden and disabled
    // neighbours, a select button skips both, and a swatch skips hidden ones. An empty and a null
    // name count as the same group, and a radio leaves a select button alone.
    struct Row {
        const char* what;
        LPCWSTR selfClass, otherClass;
        LPCWSTR selfGroup, otherGroup;
        // Both describe the neighbour. The control that gets the click is created visible and
        // enabled in every row.
        int visible, enabled;
        Where where;
        bool popupParent;
        bool unchecked;
    } rows[] = {
        {"radio, same group", L"CRadioButton", L"CRadioButton", L"g", L"g", 1, 1, SAME_LIST, false, true},
        {"radio, hidden", L"CRadioButton", L"CRadioButton", L"g", L"g", 0, 1, SAME_LIST, false, true},
        {"radio, disabled", L"CRadioButton", L"CRadioButton", L"g", L"g", 1, 0, SAME_LIST, false, true},
        {"radio, other group", L"CRadioButton", L"CRadioButton", L"g", L"h", 1, 1, SAME_LIST, false, false},
        {"radio, empty and null names", L"CRadioButton", L"CRadioButton", L"", nullptr, 1, 1, SAME_LIST, false, true},
        {"radio and select", L"CRadioButton", L"CSelectButton", L"g", L"g", 1, 1, SAME_LIST, false, false},
        {"radio, other panel", L"CRadioButton", L"CRadioButton", L"g", L"g", 1, 1, OTHER_PANEL, false, false},
        {"radio, popup parent", L"CRadioButton", L"CRadioButton", L"g", L"g", 1, 1, SAME_LIST, true, true},
        {"select, same group", L"CSelectButton", L"CSelectButton", L"g", L"g", 1, 1, SAME_LIST, false, true},
        {"select, hidden", L"CSelectButton", L"CSelectButton", L"g", L"g", 0, 1, SAME_LIST, false, false},
        {"select, disabled", L"CSelectButton", L"CSelectButton", L"g", L"g", 1, 0, SAME_LIST, false, false},
        {"swatch, same group", L"CColorButton", L"CColorButton", L"g", L"g", 1, 1, SAME_LIST, false, true},
        {"swatch, hidden", L"CColorButton", L"CColorButton", L"g", L"g", 0, 1, SAME_LIST, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RecorderFrame frame;
        RecorderParent popup;  // answers no class name, as popups and menus
        MControl *self = nullptr, *other = nullptr;
        // Each class is tried in turn, since a dynamic_cast to the wrong class gives null and
        // skips its line.
        auto setGroup = [](MControl* c, LPCWSTR g) {
            if (auto r = dynamic_cast<CRadioButton*>(c)) r->SetGroupName(g);
            if (auto s = dynamic_cast<CSelectButton*>(c)) s->SetGroupName(g);
            if (auto s = dynamic_cast<CColorButton*>(c)) s->SetGroupName(g);
        };
        // A cast across to the interface, used without a null check. A class added to the table
        // must therefore implement IGroupMember.
        auto check = [](MControl* c) { return dynamic_cast<IGroupMember*>(c)->GetCheck(); };
        frame.build = [&](RecorderFrame& f, MRect) {
            PaintManager* pm = f.GetPaintManager();
            MObject* parent = row.popupParent ? (MObject*)&popup : (MObject*)&f;
            self = pm->CreateControl(parent, row.selfClass, 1, MRect(0, 0, 40, 20), L"a", 1, 1);
            MObject* otherParent = parent;
            MPanel* panel = nullptr;
            if (row.where == OTHER_PANEL) {
                // A panel made with new is put into the list and given its manager by hand before
                // it creates the neighbour in its own list.
                panel = new MPanel(&f, 50, MRect(0, 40, 100, 90), 1, 1);
                pm->GetControls()->push_back(panel);
                panel->SetManager(pm);
                otherParent = panel;
            }
            other = panel ? panel->CreateControl(row.otherClass, 2, MRect(0, 50, 40, 70), L"b", row.visible, 1)
                          : pm->CreateControl(otherParent, row.otherClass, 2, MRect(0, 50, 40, 70), L"b", row.visible, 1);
        };
        HWND hwnd = frame.Open(50, 50, 120, 100);
        ASSERT_TRUE(self && other);
        setGroup(self, row.selfGroup);
        setGroup(other, row.otherGroup);
        // SetControlCheck skips the group check, so the neighbour starts checked without any walk
        // having run before the click under test.
        if (auto r = dynamic_cast<CRadioButton*>(other)) r->SetControlCheck(1);
        if (auto s = dynamic_cast<CSelectButton*>(other)) s->SetControlCheck(1);
        if (auto s = dynamic_cast<CColorButton*>(other)) s->SetControlCheck(1);
        // Disabled only after the check is set, so the neighbour goes into the click both checked
        // and disabled.
        if (!row.enabled) other->SetEnabled(0);
        // The clicking control lies at (0, 0, 40, 20) and not at BOX, so the default point would
        // miss it.
        Click(*self, MPoint(5, 5));
        EXPECT_EQ(1, check(self));
        EXPECT_EQ(row.unchecked ? 0 : 1, check(other));
        DestroyWindow(hwnd);
    }
}

// SetCheck(0) runs the group check too; SetControlCheck skips it.
TEST(CheckGroups, SetCheckAndSetControlCheck) {
    RecorderFrame frame;
    CRadioButton* r[3] = {};
    frame.build = [&](RecorderFrame& f, MRect) {
        // No group name is set: the default names are equal, which makes the three radios one
        // group. Each is 20 pixels high, so the third spans y 40 to 60 and is hit at y 45.
        for (int i = 0; i < 3; ++i)
            r[i] = static_cast<CRadioButton*>(
                f.GetPaintManager()->CreateControl(&f, L"CRadioButton", 1 + i, MRect(0, 20 * i, 60, 20 * i + 20), L"r", 1, 1));
    };
    HWND hwnd = frame.Open(50, 50, 100, 80);
    // Builds two checked radios in one group, a state that clicks cannot leave behind.
    r[0]->SetControlCheck(1);
    r[1]->SetControlCheck(1);
    EXPECT_EQ(1, r[0]->GetCheck());
    EXPECT_EQ(1, r[1]->GetCheck()) << "no group check";
    // One click must clear both others, so the walk may not stop at the first checked neighbour it
    // finds.
    Click(*r[2], MPoint(5, 45));
    EXPECT_EQ(0, r[0]->GetCheck());
    EXPECT_EQ(0, r[1]->GetCheck());
    EXPECT_EQ(1, r[2]->GetCheck());
    r[1]->SetControlCheck(1);
    // The return value 0 is the radio's own new check. Afterwards no radio in the group is
    // checked.
    EXPECT_EQ(0, r[2]->SetCheck(0));
    EXPECT_EQ(0, r[1]->GetCheck()) << "SetCheck(0) also unchecks the group";
    frame.log.Clear();
    Click(*r[0], MPoint(5, 5));
    Click(*r[0], MPoint(5, 5));
    EXPECT_EQ(1, r[0]->GetCheck()) << "clicking a checked radio keeps it";
    EXPECT_EQ(2, frame.log.Count(NOTIFY_CLICK));
    // Returns 1 for a radio with a parent and 0 for one without, where there is no list to walk.
    EXPECT_EQ(1, r[0]->ResetGroupCheck());
    CRadioButton orphan(nullptr, 9, BOX, L"", 1, 1);
    EXPECT_EQ(0, orphan.ResetGroupCheck());
    DestroyWindow(hwnd);
}

// The swatch is checked by its press, before NOTIFY_PRESS, and stays checked.
TEST(ColorButton, PressChecksReleaseOutsideKeeps) {
    RecorderFrame frame;
    CColorButton *a = nullptr, *b = nullptr;
    frame.build = [&](RecorderFrame& f, MRect) {
        a = static_cast<CColorButton*>(f.GetPaintManager()->CreateControl(&f, L"CColorButton", 1, BOX, L"", 1, 1));
        b = static_cast<CColorButton*>(
            f.GetPaintManager()->CreateControl(&f, L"CColorButton", 2, MRect(100, 10, 130, 30), L"", 1, 1));
    };
    // Starts at -1 so that a notice that never arrives cannot be mistaken for an unchecked
    // neighbour, which would read 0.
    int otherAtPress = -1;
    frame.onNotice = [&](UINT, UINT code, UINT, LONG) {
        if (code == NOTIFY_PRESS) otherAtPress = b->GetCheck();
    };
    HWND hwnd = frame.Open(50, 50, 160, 60);
    b->SetControlCheck(1);
    a->SetColor(RGB(0x20, 0x60, 0xA0));
    EXPECT_EQ(1, a->OnControlLButtonDown(0, P_IN));
    EXPECT_EQ(1, a->GetCheck());
    EXPECT_EQ(0, otherAtPress) << "the group is unchecked before NOTIFY_PRESS";
    a->OnControlLButtonUp(0, P_OUT);
    EXPECT_EQ(1, a->GetCheck());
    EXPECT_EQ(0, frame.log.Count(NOTIFY_CLICK));
    // Unlike the toggle types, a checked swatch still reports look 0. The check shows only in
    // drawing, which takes the pressed slot.
    EXPECT_EQ(0, a->GetVisualState());
    Canvas canvas;
    EXPECT_EQ(RGB(0x20, 0x60, 0xA0), canvas.Draw(*a, MPoint(50, 20)));
    EXPECT_EQ(RGB(0xFF, 0xFF, 0xFF), DcPixel(canvas.dc, 11, 20)) << "checked: the pressed slot's outline";
    EXPECT_EQ(0, a->IsTabStop());
    DestroyWindow(hwnd);

    RecorderParent parent;
    CColorButton lone(&parent, 3, BOX, 1, 1);
    // The move counts as handled, yet it asks for no repaint.
    EXPECT_EQ(1, lone.OnControlMouseMove(0, P_IN));
    EXPECT_TRUE(parent.log.Updates().empty()) << "hover sends no repaint";
    Canvas plain;
    EXPECT_EQ(RGB(0xFF, 0xFF, 0xFF), plain.Draw(lone, MPoint(50, 20)));
    EXPECT_EQ(RGB(0xFF, 0xFF, 0xFF), DcPixel(plain.dc, 11, 20));
    lone.SetEnabled(0);
    plain.Draw(lone, MPoint(50, 20));
    EXPECT_EQ(RGB(0x80, 0x80, 0x80), DcPixel(plain.dc, 11, 20));
    parent.log.Clear();
    // Setting the colour it already has sends nothing; a new colour asks for exactly one repaint.
    lone.SetColor(lone.GetColor());
    EXPECT_TRUE(parent.log.Updates().empty());
    lone.SetColor(RGB(1, 1, 1));
    EXPECT_EQ((std::vector<int>{1}), parent.log.Updates());
}

// The switch picks one of two strips by its check and the frame within that strip by its look, so
// its looks stay in the range 0 to 3 in either position.
TEST(SwitchButton, ClicksStripsAndImageFailures) {
    ASSERT_TRUE(MakeSkinPng(L"chk_test\\on.png", 40, 10, [](int x, int) { return SlotArgb(x / 10); }));
    // The off strip continues with the colours of slots 4 to 7 while the on strip has 0 to 3. One
    // pixel therefore tells both the strip and the frame.
    ASSERT_TRUE(MakeSkinPng(L"chk_test\\off.png", 40, 10, [](int x, int) { return SlotArgb(4 + x / 10); }));
    RecorderParent parent;
    // No manager is set, and the strips load all the same, unlike the SetImage of the eight-look
    // types.
    CSwitchButton s(&parent, 1, BOX, 1, 1);
    struct Row { LPCWSTR on, off; int frames, result; } rows[] = {
        {L"chk_test\\missing.png", L"chk_test\\off.png", 4, 0},
        {L"chk_test\\on.png", L"chk_test\\missing.png", 4, 0},
        {nullptr, nullptr, 4, 0},
        {L"chk_test\\on.png", L"chk_test\\off.png", 0, 1},
        {L"chk_test\\on.png", L"chk_test\\off.png", 4, 1},
    };
    // The order of the rows matters: the last one leaves both strips loaded with four frames for
    // the checks below. One missing or null strip is enough for 0, while a frame count of 0 is
    // accepted.
    for (const Row& row : rows) EXPECT_EQ(row.result, s.SetImage(row.on, row.off, row.frames));
    EXPECT_EQ(0, s.OnControlKeyDown(VK_SPACE, 1, 0));
    // The recorder does not mark the cache stale on re-render requests: force it.
    auto centre = [&] {
        Canvas canvas;
        s.SetUpdate(0, 0);
        return canvas.Draw(s, MPoint(50, 20));
    };
    EXPECT_TRUE(ColourNear(ToRef(SlotArgb(4)), centre())) << "off strip, slot 0";
    parent.log.Clear();
    Click(s);
    ASSERT_EQ(1u, parent.log.Notices().size());
    // The switch sends its new check with the click, so the toggle comes before the notice and the
    // second re-render after it.
    EXPECT_EQ(1, parent.log.Notices()[0].lParam);
    EXPECT_EQ((std::vector<int>{REPAINT1, NOTIFY_CLICK, REPAINT1}), parent.log.Events()) << "re-renders: press, toggle";
    EXPECT_EQ(1, s.GetVisualState());
    EXPECT_TRUE(ColourNear(ToRef(SlotArgb(1)), centre())) << "on strip, hover";
    Click(s);
    EXPECT_EQ(0, parent.log.Notices()[1].lParam);
    EXPECT_EQ(1, s.SetCheck(1));
    // SetCheck also drops the hover look that the last click left, so the on strip shows its frame
    // 0.
    EXPECT_EQ(0, s.GetVisualState());
    EXPECT_TRUE(ColourNear(ToRef(SlotArgb(0)), centre()));
    s.SetEnabled(0);
    EXPECT_TRUE(ColourNear(ToRef(SlotArgb(3)), centre())) << "disabled: slot 3 of its strip";
    parent.log.Clear();
    // A disabled switch ignores press, release and hover alike: nothing is logged and the check
    // stays 1.
    Click(s);
    s.OnControlMouseMove(0, P_IN);
    EXPECT_TRUE(parent.log.Events().empty());
    EXPECT_EQ(1, s.GetCheck());
}

// Null titles and group names, and calls on controls without parent or manager.
TEST(CheckBadInput, NullsAndMissingParents) {
    CCheckButton box(nullptr, 1, BOX, nullptr, 1, 1);
    EXPECT_TRUE(box.GetTitle().IsEmpty());
    // Without a parent there is nobody to notify or to ask for a repaint, but the check must
    // toggle all the same.
    Click(box);
    EXPECT_EQ(1, box.GetCheck());
    CRadioButton radio(nullptr, 2, BOX, nullptr, 1, 1);
    radio.SetGroupName(nullptr);
    EXPECT_TRUE(radio.GetGroupName().IsEmpty());
    Click(radio);
    EXPECT_EQ(1, radio.GetCheck());
    CSelectButton select(nullptr, 3, BOX, nullptr, 1, 1);
    EXPECT_EQ(1, select.SetCheck(1));
    // A checked select button takes the pressed look 2; it has no separate checked slot.
    EXPECT_EQ(2, select.GetVisualState());
    TextCheckButton text(nullptr, 4, BOX, nullptr, 1, 1);
    Canvas canvas;
    canvas.Draw(box, P_IN);
    canvas.Draw(radio, P_IN);
    canvas.Draw(select, P_IN);
    canvas.Draw(text, P_IN);
    CSwitchButton sw(nullptr, 5, BOX, 1, 1);
    // Reads the canvas background one pixel inside the corner of BOX.
    EXPECT_EQ(RGB(1, 2, 3), canvas.Draw(sw, MPoint(11, 11))) << "no strips: nothing drawn";
}

// Every class made, drawn and deleted in a loop keeps the GDI slots.
TEST(CheckResources, NoGdiLeak) {
    // Written again here so that the test also works when it runs alone.
    ASSERT_TRUE(MakeSkinPng(L"chk_test\\on.png", 40, 10, [](int x, int) { return SlotArgb(x / 10); }));
    PaintManager pm;
    Canvas canvas;
    // Twelve controls a round, two of each class. Each is drawn before and after a click, so that
    // the resources of both looks are made and given back.
    auto round = [&] {
        for (int i = 0; i < 12; ++i) {
            std::unique_ptr<MControl> c;
            switch (i % 6) {
            case 0: c.reset(new CCheckButton(nullptr, 1, BOX, L"a", 1, 1)); break;
            case 1: c.reset(new CRadioButton(nullptr, 1, BOX, L"a", 1, 1)); break;
            case 2: c.reset(new CSelectButton(nullptr, 1, BOX, L"a", 1, 1)); break;
            case 3: c.reset(new TextCheckButton(nullptr, 1, BOX, L"a", 1, 1)); break;
            case 4: c.reset(new CColorButton(nullptr, 1, BOX, 1, 1)); break;
            default: {
                auto* s = new CSwitchButton(nullptr, 1, BOX, 1, 1);
                s->SetImage(L"chk_test\\on.png", L"chk_test\\on.png", 4);
                // Fails on the second strip after a good load, which covers the path where one
                // picture is read and the other is not.
                s->SetImage(L"chk_test\\on.png", L"chk_test\\missing.png", 4);
                c.reset(s);
            }
            }
            c->SetManager(&pm);
            canvas.Draw(*c, P_IN);
            Click(*c);
            canvas.Draw(*c, P_IN);
        }
    };
    // A first round outside the count: what is created once and then kept must exist before the
    // baseline is taken.
    round();
    const std::set<WORD> before = NextGdiSlots();
    for (int i = 0; i < 3; ++i) round();
    // The same free slots must come up again after 36 more controls. A single handle kept would
    // take one of them out of the set.
    EXPECT_EQ(before, NextGdiSlots());
}
