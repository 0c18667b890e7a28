// The painted spin field: wrap-around steps from buttons and keys, digit
// entry and Backspace, keys only with the focus, the arrow buttons' own
// notices kept inside, enabling passed to the buttons, the int limits, bad
// input and GDI use.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <climits>
#include <set>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

constexpr UINT kSpinId = 7;

// A spin field with the hooks of the tests opened up.
struct Spin : MSpinButton {
    using MSpinButton::MSpinButton;
    using MSpinButton::CalcValue;
};

class SpinTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeSkinPng(L"img_spin_up.png", 4 * 12, 8, [](int, int) { return 0xFF808080u; });
        MakeSkinPng(L"img_spin_down.png", 4 * 12, 8, [](int, int) { return 0xFF606060u; });
        frame.build = [this](RecorderFrame& f, MRect) {
            f.GetPaintManager()->EnableWndDrag(0);
            spin = dynamic_cast<MSpinButton*>(f.CreateControl(L"MSpinButton", kSpinId, MRect(20, 20, 120, 50), L"", 1, 0));
        };
        hwnd = frame.Open(200, 200, 200, 100);
        ASSERT_NE(nullptr, spin);
        frame.log.Clear();
    }
    void TearDown() override {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        PumpFor(10);
    }
    void Key(UINT vk) { SendMessageW(hwnd, WM_KEYDOWN, vk, 1); }
    RecorderFrame frame;
    HWND hwnd = nullptr;
    MSpinButton* spin = nullptr;
};

TEST_F(SpinTest, ButtonsAreMadeAndStackedAtTheRightEnd) {
    EXPECT_EQ(1, spin->IsEnabled());  // the enabled argument is not used
    MControl* up = spin->GetControl(ID_SPIN_UP);
    MControl* down = spin->GetControl(ID_SPIN_DOWN);
    ASSERT_NE(nullptr, up);
    ASSERT_NE(nullptr, down);
    // m = 35; 12 x 8 frames, 4 px from the right edge.
    EXPECT_TRUE(up->GetRect() == MRect(104, 27, 116, 35));
    EXPECT_TRUE(down->GetRect() == MRect(104, 35, 116, 43));
    spin->SetRect(MRect(0, 0, 60, 20));
    EXPECT_TRUE(spin->GetControl(ID_SPIN_UP)->GetRect() == MRect(44, 2, 56, 10));
}

TEST_F(SpinTest, StepsWrapAndEveryAttemptNotifies) {
    struct Case { int minimum, maximum, value; UINT how; int expected; };
    // how: a button id (its click) or a key.
    const Case cases[] = {
        {1, 100, 100, ID_SPIN_UP, 1},   {1, 100, 1, ID_SPIN_DOWN, 100}, {1, 100, 50, VK_UP, 51},
        {1, 100, 50, VK_ADD, 51},       {1, 100, 50, VK_DOWN, 49},      {1, 100, 50, VK_SUBTRACT, 49},
        {1, 100, 0, ID_SPIN_UP, 1},     {5, 5, 5, ID_SPIN_UP, 5},       // a range of one value still notifies
        {INT_MIN, INT_MAX, INT_MAX, VK_UP, INT_MIN}, {INT_MIN, INT_MAX, INT_MIN, VK_DOWN, INT_MAX},
        {1, 100, 500, VK_DOWN, 499},    // out of range above: no wrap downwards
    };
    spin->SetControlFocus(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " at " << c.value << " by " << c.how);
        spin->SetRange(c.minimum, c.maximum);
        spin->SetCurValue(c.value);
        frame.log.Clear();
        if (c.how == ID_SPIN_UP || c.how == ID_SPIN_DOWN)
            EXPECT_EQ(1, spin->OnMessage(c.how, NOTIFY_CLICK, 0, 0));
        else
            Key(c.how);
        EXPECT_EQ(c.expected, spin->GetCurValue());
        EXPECT_EQ((std::vector<UINT>{NOTIFY_SPINCHANGE}), frame.log.Codes());
        ASSERT_FALSE(frame.log.Notices().empty());
        EXPECT_EQ(kSpinId, frame.log.Notices()[0].id);
    }
}

TEST_F(SpinTest, TypedDigitsBuildTheValueWithinTheLimit) {
    struct Case { int value; UINT key; int expected; };
    const Case cases[] = {
        {12, '3', 1},     // 123 is above 100: the minimum
        {100, '5', 5},    // four digits exceed the limit: the digit alone
        {0, '0', 100},    // 00 reads 0, below 1: the maximum
        {100, '0', 100},  // 0 alone, below 1: the maximum again (unchanged, still notified)
        {4, '2', 42},     {4, VK_NUMPAD7, 47}, {-5, '1', 100},  // "-51" is below the minimum
    };
    spin->SetControlFocus(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " + key " << c.key);
        spin->SetCurValue(c.value);
        frame.log.Clear();
        Key(c.key);
        EXPECT_EQ(c.expected, spin->GetCurValue());
        EXPECT_EQ(1, frame.log.Count(NOTIFY_SPINCHANGE));
    }
    // Any value and digit fit the text: the int limits with a long digit limit.
    Spin wide(nullptr, 1, MRect(0, 0, 50, 20), 1, 1);
    wide.SetRange(INT_MIN, INT_MAX);
    wide.SetLimitLength(40);
    wide.SetCurValue(INT_MAX);
    wide.CalcValue(9);
    EXPECT_EQ(INT_MAX, wide.GetCurValue());  // "21474836479" reads as INT_MAX
    wide.SetCurValue(INT_MIN);
    wide.CalcValue(9);
    EXPECT_EQ(INT_MIN, wide.GetCurValue());
}

TEST_F(SpinTest, BackspaceDropsTheLastDigit) {
    struct Case { int value; int expected; int notices; };
    const Case cases[] = {{123, 12, 1}, {10, 1, 1}, {7, 0, 1}, {0, 0, 0}, {-4, 0, 1}};
    spin->SetControlFocus(1);
    for (const Case& c : cases) {
        spin->SetCurValue(c.value);
        frame.log.Clear();
        Key(VK_BACK);
        EXPECT_EQ(c.expected, spin->GetCurValue()) << c.value;
        EXPECT_EQ(c.notices, frame.log.Count(NOTIFY_SPINCHANGE)) << c.value;
    }
}

TEST_F(SpinTest, KeysNeedTheFocusAndLeftRightAreSwallowed) {
    spin->SetCurValue(5);
    for (UINT key : {(UINT)VK_UP, (UINT)'4', (UINT)VK_BACK}) EXPECT_EQ(0, spin->OnControlKeyDown(key, 1, 0));
    EXPECT_EQ(5, spin->GetCurValue());
    EXPECT_TRUE(frame.log.Codes().empty());
    spin->SetControlFocus(1);
    EXPECT_EQ(1, spin->OnControlKeyDown(VK_LEFT, 1, 0));
    EXPECT_EQ(1, spin->OnControlKeyDown(VK_RIGHT, 1, 0));
    EXPECT_EQ(0, spin->OnControlKeyDown('A', 1, 0));
    EXPECT_EQ(5, spin->GetCurValue());
    EXPECT_TRUE(frame.log.Codes().empty());
    spin->SetControlFocus(0);
    EXPECT_EQ(0, spin->OnControlKeyDown(VK_UP, 1, 0));
}

TEST_F(SpinTest, ButtonNoticesStayInsideAndClicksStep) {
    spin->SetCurValue(10);
    const UINT codes[] = {NOTIFY_PRESS, NOTIFY_DBLCLICK, NOTIFY_KEYDOWN, NOTIFY_LONGPRESS};
    for (UINT code : codes) {
        EXPECT_EQ(0, spin->OnBaseMessage(ID_SPIN_UP, code, 0, 0));
        EXPECT_EQ(0, spin->OnBaseMessage(ID_SPIN_DOWN, code, 0, 0));
    }
    EXPECT_TRUE(frame.log.Codes().empty());
    // A real click on the up button.
    MControl* up = spin->GetControl(ID_SPIN_UP);
    ASSERT_NE(nullptr, up);
    const MPoint at = up->GetRect().CenterPoint();
    MouseClick(hwnd, at.x, at.y);
    EXPECT_EQ(11, spin->GetCurValue());
    EXPECT_EQ((std::vector<UINT>{NOTIFY_SPINCHANGE}), frame.log.Codes());
}

TEST_F(SpinTest, EnablingIsPassedToTheButtons) {
    spin->SetEnabled(0);
    EXPECT_EQ(0, spin->IsEnabled());
    EXPECT_EQ(EDIT_STATE_DISABLED, spin->GetState());
    EXPECT_EQ(0, spin->GetControl(ID_SPIN_UP)->IsEnabled());
    EXPECT_EQ(0, spin->GetControl(ID_SPIN_DOWN)->IsEnabled());
    EXPECT_EQ(0, spin->SetControlFocus(1));
    spin->SetEnabled(1);
    EXPECT_EQ(EDIT_STATE_NORMAL, spin->GetState());
    EXPECT_EQ(1, spin->GetControl(ID_SPIN_UP)->IsEnabled());
}

TEST_F(SpinTest, TheDrawWritesTheValueIntoTheTitleWithoutARepaintLoop) {
    spin->SetCurValue(42);
    PumpFor(50);
    EXPECT_STREQ(L"42", spin->GetTitle().GetString());
    frame.log.Clear();
    int paints = 0;
    for (int i = 0; i < 5; ++i) {
        RECT update;
        if (GetUpdateRect(hwnd, &update, FALSE)) ++paints;
        PumpFor(20);
    }
    EXPECT_EQ(0, paints);  // drawing asks for no further paint
}

TEST(SpinBadInput, UnboundCallsAreSafeAndLeakNothing) {
    auto cycle = [] {
        RecorderParent parent;
        Spin spin(&parent, 1, MRect(0, 0, 0, 0), 1, 1);
        spin.SetRange(10, 1);  // minimum above maximum
        spin.SetLimitLength(0);
        spin.SetControlFocus(1);
        for (UINT key : {(UINT)VK_UP, (UINT)VK_DOWN, (UINT)'9', (UINT)VK_BACK}) spin.OnControlKeyDown(key, 1, 0);
        spin.SetRect(MRect(0, 0, 80, 24));
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bmp = CreateCompatibleBitmap(screen, 100, 40);
        HGDIOBJ old = SelectObject(dc, bmp);
        spin.SetUpdate(0, 0);
        spin.DrawControl(dc, MRect(0, 0, 100, 40));
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        return spin.GetCurValue();
    };
    cycle();
    const std::set<WORD> before = NextGdiSlots();
    for (int i = 0; i < 50; ++i) cycle();
    EXPECT_EQ(before, NextGdiSlots());
}

} // namespace
