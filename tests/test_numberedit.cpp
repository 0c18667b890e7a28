// The number edits, one table over both styles: ceiling and floors, silent
// unchanged steps, non-numeric titles, the buttons' other notices passed on,
// the two-digit box and its unclamped typed value, Space, the disabled frame,
// buttons placed at once, font changes reaching an open box, bad input and
// GDI use. The edits live in a plain bound panel.
#include "TestSupport.h"
#include <gtest/gtest.h>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

constexpr UINT kEditId = 12;
const MRect kRect(20, 20, 120, 44);  // m = 32
// The four looks of the background, one colour each.
const DWORD kLooks[4] = {0xFF203040, 0xFF405060, 0xFF607080, 0xFF8090A0};

struct Kind {
    const wchar_t* name;
    // The lowest value a step down can reach. The rectangles below are those expected while the
    // edit lies at kRect.
    int floor;
    MRect up, down;
    const wchar_t* boxClass;
};
// The first style has a 15-pixel button at each end, with the increment on the left. The second
// stacks two 10-pixel buttons at the right, meeting at y = 32.
const Kind kKinds[] = {
    {L"NumberEdit", 0, MRect(22, 25, 37, 40), MRect(103, 25, 118, 40), L"CNumberEditWnd"},
    {L"NumberEdit2", 1, MRect(107, 22, 117, 32), MRect(107, 32, 117, 42), L"CNumberEditWnd2"},
};

void WriteSkins() {
    for (const wchar_t* name : {L"img_btn_addvalue.png", L"img_btn_subtract.png", L"img_btn_value_up.png",
                                L"img_btn_value_down.png"})
        MakeSkinPng(name, 4 * 10, 10, [](int, int) { return 0xFFC0C0C0u; });
    // Each sheet holds four frames side by side. Here x / 24 picks the frame, so columns 0 to 23
    // get the first colour and 72 to 95 the last.
    MakeSkinPng(L"numedit_bg.png", 4 * 24, 24, [](int x, int) { return kLooks[x / 24]; });
}

class NumberEditTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        WriteSkins();
        frame.build = [this](RecorderFrame& f, MRect) {
            f.GetPaintManager()->EnableWndDrag(0);
            panel = AddPlainPanel(f, 90, MRect(0, 0, 200, 100));
            // The cast gives null for a control of another type as well as for a failed creation,
            // so the assertion after Open catches both.
            edit = dynamic_cast<NumberEditBase*>(panel->CreateControl(GetParam().name, kEditId, kRect, L"", 1, 0));
        };
        hwnd = frame.Open(300, 100, 200, 100);
        ASSERT_NE(nullptr, edit);
        SetActiveWindow(hwnd);
        SetFocus(hwnd);
        // Opening and focusing may already have logged notices. Clearing them lets each test count
        // only what it causes itself.
        frame.log.Clear();
    }
    void TearDown() override {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        PumpFor(10);
    }
    void Click(int x, int y) { MouseClick(hwnd, x, y); }
    HWND OpenBox() {
        // This point lies between the buttons of the first style and left of both buttons of the
        // second, so one click position serves both.
        Click(70, 32);
        NumberEditWndBase* box = edit->GetEditWindow();
        return box ? box->GetSafeHwnd() : nullptr;
    }
    RecorderFrame frame;
    HWND hwnd = nullptr;
    MPanel* panel = nullptr;
    NumberEditBase* edit = nullptr;
};

TEST_P(NumberEditTest, ButtonsArePlacedAsSoonAsTheyAreMade) {
    MControl* up = edit->GetControl(ID_NUMBER_EDIT_UP);
    MControl* down = edit->GetControl(ID_NUMBER_EDIT_DOWN);
    ASSERT_NE(nullptr, up);
    ASSERT_NE(nullptr, down);
    EXPECT_TRUE(up->GetRect() == GetParam().up);
    EXPECT_TRUE(down->GetRect() == GetParam().down);
    EXPECT_EQ(1, edit->IsEnabled());  // always made enabled
    EXPECT_EQ(1, edit->IsTabStop());
    edit->SetRect(MRect(0, 0, 100, 24));  // both follow a new rectangle
    MRect moved = GetParam().up;
    // The edit moves from (20, 20) to the origin at an unchanged size, so the button only shifts:
    // (22, 25, 37, 40) becomes (2, 5, 17, 20) in the first style.
    moved.OffsetRect(-20, -20);
    EXPECT_TRUE(up->GetRect() == moved);
}

TEST_P(NumberEditTest, StepsClampAtTheCeilingAndTheFloorAndReportOnlyChanges) {
    const int floor = GetParam().floor;
    const MString floorText = floor ? L"1" : L"0";
    struct Case { const wchar_t* title; UINT button; MString expected; };
    // A step up is capped at 20, but a step down checks only the floor: "99" goes to 98, not to
    // 20. The result is written back as a plain number, so "007" steps up to "8".
    const Case cases[] = {
        {L"20", ID_NUMBER_EDIT_UP, L"20"},     {L"19", ID_NUMBER_EDIT_UP, L"20"},
        {L"20", ID_NUMBER_EDIT_DOWN, L"19"},   {L"5", ID_NUMBER_EDIT_DOWN, L"4"},
        {floorText, ID_NUMBER_EDIT_DOWN, floorText},
        {L"abc", ID_NUMBER_EDIT_UP, L"1"},     {L"abc", ID_NUMBER_EDIT_DOWN, floorText},  // no digits: 0
        {L"", ID_NUMBER_EDIT_UP, L"1"},        {L"99", ID_NUMBER_EDIT_UP, L"20"},
        {L"99", ID_NUMBER_EDIT_DOWN, L"98"},   {L"007", ID_NUMBER_EDIT_UP, L"8"},
        {L"99999999999", ID_NUMBER_EDIT_UP, L"20"},  // far beyond an int
        {L"-7", ID_NUMBER_EDIT_DOWN, floorText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << MString(c.title).GetLength() << "' button " << c.button);
        edit->SetTitle(c.title);
        frame.log.Clear();
        EXPECT_EQ(1, edit->OnMessage(c.button, NOTIFY_CLICK, 0, 0));  // consumed either way
        EXPECT_STREQ(c.expected.GetString(), edit->GetTitleEx().GetString());
        // Text is compared, not value. "abc" counts as 0, yet in the first style a step down turns
        // it into "0", which is a change and must be reported.
        const bool changed = c.expected.Compare(c.title) != 0;
        EXPECT_EQ(changed ? 1 : 0, frame.log.Count(NOTIFY_CLICK));
        if (changed) {
            // The notice carries the edit's own id, so the parent never sees the click as coming
            // from a button.
            EXPECT_EQ(kEditId, frame.log.Notices()[0].id);
        }
    }
    // A real click on the increment button.
    edit->SetTitle(L"3");
    frame.log.Clear();
    const MPoint at = GetParam().up.CenterPoint();
    Click(at.x, at.y);
    EXPECT_STREQ(L"4", edit->GetTitleEx().GetString());
    // The button's press passes on with its id; its click becomes the edit's own.
    auto notices = frame.log.Notices();
    ASSERT_EQ(2u, notices.size());
    EXPECT_EQ((UINT)ID_NUMBER_EDIT_UP, notices[0].id);
    EXPECT_EQ((UINT)NOTIFY_PRESS, notices[0].code);
    EXPECT_EQ(kEditId, notices[1].id);
    EXPECT_EQ((UINT)NOTIFY_CLICK, notices[1].code);
}

TEST_P(NumberEditTest, TheButtonsOtherNoticesPassOnWithTheirIds) {
    // NOTIFY_CLICK is left out because the edit turns it into a step. The parameters 5 and 6 must
    // arrive unaltered.
    for (UINT code : {(UINT)NOTIFY_PRESS, (UINT)NOTIFY_DBLCLICK, (UINT)NOTIFY_KEYDOWN}) {
        frame.log.Clear();
        edit->OnBaseMessage(ID_NUMBER_EDIT_DOWN, code, 5, 6);
        auto notices = frame.log.Notices();
        ASSERT_EQ(1u, notices.size());
        EXPECT_EQ((UINT)ID_NUMBER_EDIT_DOWN, notices[0].id);
        EXPECT_EQ(code, notices[0].code);
        EXPECT_EQ(5u, notices[0].wParam);
        EXPECT_EQ(6, notices[0].lParam);
    }
}

TEST_P(NumberEditTest, TheBoxTakesTwoDigitsUnclampedUntilTheNextStep) {
    edit->SetTitle(L"7");
    frame.log.Clear();
    HWND box = OpenBox();
    ASSERT_NE(nullptr, box);
    wchar_t cls[64] = {};
    GetClassNameW(box, cls, 64);
    EXPECT_STREQ(GetParam().boxClass, cls);
    EXPECT_EQ(2, (int)SendMessageW(box, EM_GETLIMITTEXT, 0, 0));
    EXPECT_TRUE(GetWindowLongW(box, GWL_STYLE) & ES_NUMBER);
    EXPECT_TRUE(GetWindowLongW(box, GWL_STYLE) & ES_CENTER);
    // A press in a panel focuses the edit too: each opening reports, nothing else does.
    ASSERT_FALSE(frame.log.Codes().empty());
    for (UINT code : frame.log.Codes()) EXPECT_EQ((UINT)NOTIFY_EDITSHOW, code);
    RECT rc;
    GetWindowRect(box, &rc);
    // GetWindowRect gives screen coordinates. Mapping both corners into the host's client area
    // makes them comparable with the edit's text rectangle.
    MapWindowPoints(nullptr, hwnd, (POINT*)&rc, 2);
    EXPECT_TRUE(MRect(rc) == edit->GetTextRect());
    // Selecting everything lets the first digit replace the "7". Otherwise the old digit would use
    // up one of the two places and "99" could not be typed.
    SendMessageW(box, EM_SETSEL, 0, -1);
    SendMessageW(box, WM_CHAR, '9', 1);
    SendMessageW(box, WM_CHAR, '9', 1);
    SendMessageW(box, WM_CHAR, '9', 1);  // a third digit does not fit
    // GetTitleEx reads the text without closing the box, which the following steps still need
    // open.
    EXPECT_STREQ(L"99", edit->GetTitleEx().GetString());
    // The texts "9" and "99" each report a change; the refused third digit reports none.
    EXPECT_EQ(2, frame.log.Count(NOTIFY_EDITCHANGE));
    edit->OnMessage(ID_NUMBER_EDIT_UP, NOTIFY_CLICK, 0, 0);
    EXPECT_STREQ(L"20", edit->GetTitleEx().GetString());
    EXPECT_STREQ(L"20", edit->GetEditText().GetString());  // the open box shows the step
    // Space while editing; GetTitle ends the edit.
    frame.log.Clear();
    // The key goes to the host window, not to the box, so it arrives as a control key rather than
    // as typed text.
    SendMessageW(hwnd, WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_EQ((std::vector<UINT>{NOTIFY_PRESS, NOTIFY_CLICK}), frame.log.Codes());
    EXPECT_STREQ(L"20", edit->GetTitle().GetString());
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_GE(frame.log.Count(NOTIFY_EDITHIDE), 1);
}

TEST_P(NumberEditTest, DisabledItShowsFrameThreeAndIgnoresSteps) {
    edit->SetImage(L"numedit_bg.png", 4);
    edit->SetTitle(L"5");
    edit->SetEnabled(0);
    EXPECT_EQ(EDIT_STATE_DISABLED, edit->GetState());
    EXPECT_EQ(0, edit->GetControl(ID_NUMBER_EDIT_UP)->IsEnabled());
    EXPECT_EQ(0, edit->GetControl(ID_NUMBER_EDIT_DOWN)->IsEnabled());
    frame.log.Clear();
    // The click is still consumed while disabled, so a return of 1 does not mean that a step took
    // place.
    EXPECT_EQ(1, edit->OnMessage(ID_NUMBER_EDIT_UP, NOTIFY_CLICK, 0, 0));
    EXPECT_STREQ(L"5", edit->GetTitleEx().GetString());
    EXPECT_TRUE(frame.log.Codes().empty());
    Click(70, 32);
    EXPECT_EQ(nullptr, edit->GetEditWindow());
    PumpFor(60);
    const DWORD look = kLooks[3];
    // The colours are stored as 0xAARRGGBB while RGB takes red first, hence the shifts. The pixel
    // lies near the edit's top edge, clear of the buttons in both styles.
    EXPECT_TRUE(ColourNear(RGB((look >> 16) & 0xFF, (look >> 8) & 0xFF, look & 0xFF), WindowPixel(hwnd, 60, 22)));
    // Enabled again: frame 0, and no hover look on a move.
    edit->SetEnabled(1);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(60, 30));
    EXPECT_EQ(EDIT_STATE_NORMAL, edit->GetState());
    PumpFor(60);
    EXPECT_TRUE(ColourNear(RGB(0x20, 0x30, 0x40), WindowPixel(hwnd, 60, 22)));
}

TEST_P(NumberEditTest, AReplacedFontReachesTheOpenBoxWhileTheOldStaysValid) {
    HWND box = OpenBox();
    ASSERT_NE(nullptr, box);
    HFONT first = (HFONT)SendMessageW(box, WM_GETFONT, 0, 0);
    LOGFONTW lf = {};
    edit->SetTitle(L"3");  // drops the edit font
    // GetObjectW returns 0 for a deleted font, so getting the full size back proves that the box
    // still holds a live handle after the edit dropped its own.
    EXPECT_EQ((int)sizeof(lf), GetObjectW((HFONT)SendMessageW(box, WM_GETFONT, 0, 0), sizeof(lf), &lf));
    edit->SetEditFont(Manager::GetFontName(), 21, 1, 0, 0);
    HFONT second = (HFONT)SendMessageW(box, WM_GETFONT, 0, 0);
    EXPECT_NE(first, second);
    ASSERT_EQ((int)sizeof(lf), GetObjectW(second, sizeof(lf), &lf));
    // A negative lfHeight asks for a character height, so size 21 is stored as -21.
    EXPECT_EQ(-21, lf.lfHeight);
    EXPECT_GT(lf.lfWeight, FW_NORMAL);
    edit->SetFont(Manager::GetFontName(), 15, Gdiplus::FontStyleRegular);
    // The control's font is checked in the box only after an update and some pumping, unlike
    // SetEditFont, whose font is read back straight away.
    edit->UpdateControl(1, 1);
    PumpFor(60);
    ASSERT_EQ((int)sizeof(lf), GetObjectW((HFONT)SendMessageW(box, WM_GETFONT, 0, 0), sizeof(lf), &lf));
    EXPECT_EQ(-15, lf.lfHeight);
}

TEST_P(NumberEditTest, NullTextsAreEmptyAndCyclesLeakNothing) {
    edit->SetTitle(L"4");
    edit->SetEditText(nullptr);
    EXPECT_TRUE(edit->GetTitleEx().IsEmpty());
    // The title is filled again so that the second null check cannot pass merely because the first
    // one left it empty.
    edit->SetTitle(L"4");
    edit->SetTitle(nullptr);
    EXPECT_TRUE(edit->GetTitleEx().IsEmpty());
    edit->SetTextRect(MRect(1, 1, 2, 2));
    EXPECT_TRUE(edit->GetTextRect() == MRect(1, 1, 2, 2));
    // One cycle makes a second edit below the first, opens its box, replaces its font and steps
    // it. The click at (150, 90) hits the panel outside both edits before the control is removed
    // with its box already used.
    auto cycle = [&] {
        auto* e = dynamic_cast<NumberEditBase*>(panel->CreateControl(GetParam().name, 40, MRect(20, 50, 120, 74), L"", 1, 0));
        ASSERT_NE(nullptr, e);
        Click(70, 62);
        e->SetEditFont(Manager::GetFontName(), 18, 0, 1, 1);
        e->OnMessage(ID_NUMBER_EDIT_UP, NOTIFY_CLICK, 0, 0);
        Click(150, 90);
        panel->RemoveControl(e);
        PumpFor(5);
    };
    // The first three cycles let one-time allocations settle before the baseline is read. After
    // that, one object leaked per cycle would add up to thirty.
    for (int i = 0; i < 3; ++i) cycle();
    const WORD before = HighestFreshGdiSlot();
    for (int i = 0; i < 30; ++i) cycle();
    EXPECT_LE(HighestFreshGdiSlot(), before);
}

INSTANTIATE_TEST_SUITE_P(BothStyles, NumberEditTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             // The range constructor narrows the wide name character by character,
                             // which works because the names are plain ASCII. They must also be
                             // unique and alphanumeric to serve as test name suffixes.
                             return std::string(info.param.name, info.param.name + wcslen(info.param.name));
                         });

} // namespace
