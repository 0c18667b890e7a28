// The single-line edit: text-rectangle bands, the box it opens (class,
// owner property, place, caret, notices), typed changes, password masking
// before and after the first edit, the character block, GetTitle ending an
// edit, a new rectangle destroying the box, read-only, the icon, Space while
// editing, font changes reaching an open box, a layered frame's popup box,
// bad input and GDI use.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <set>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

constexpr UINT kEditId = 9;
const MRect kEditRect(20, 20, 220, 60);  // 200 x 40

// A field with its protected hooks opened up.
struct Field : MEdit {
    using MEdit::MEdit;
    using MEdit::CalcTextRect;
};

HWND BoxOf(MEdit* edit) {
    CEditWnd* box = edit->GetEditWindow();
    return box ? box->GetSafeHwnd() : nullptr;
}

MString BoxText(HWND box) {
    wchar_t buf[256] = {};
    GetWindowTextW(box, buf, 256);
    return MString(buf);
}

class EditTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeSkinPng(L"edit_icon.png", 4 * 16, 16, [](int x, int) { return 0xFF000000u | (DWORD)(x * 4); });
        frame.build = [this](RecorderFrame& f, MRect) {
            f.GetPaintManager()->EnableWndDrag(0);
            edit = dynamic_cast<MEdit*>(f.CreateControl(L"MEdit", kEditId, kEditRect, L"tip", 1, 1));
            other = f.CreateControl(L"MEdit", kEditId + 1, MRect(20, 80, 220, 110), L"", 1, 1);
        };
        hwnd = frame.Open(100, 100, 260, 140, exStyle);
        ASSERT_NE(nullptr, edit);
        if (exStyle & WS_EX_LAYERED) frame.GetPaintManager()->SetLayeredWindow(1);
        SetActiveWindow(hwnd);
        SetFocus(hwnd);
        frame.log.Clear();
    }
    void TearDown() override {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        PumpFor(10);
    }
    void Press(int x, int y) { MousePress(hwnd, x, y); }
    void Release(int x, int y) { MouseRelease(hwnd, x, y); }
    void Click(int x, int y) { MouseClick(hwnd, x, y); }
    void Type(HWND box, const wchar_t* text) {
        for (const wchar_t* p = text; *p; ++p) SendMessageW(box, WM_CHAR, *p, 1);
    }
    DWORD exStyle = 0;
    RecorderFrame frame;
    HWND hwnd = nullptr;
    MEdit* edit = nullptr;
    MControl* other = nullptr;
};

// --- the text rectangle ---

TEST(EditTextRect, BandsBySizeModeAndIcon) {
    MakeSkinPng(L"edit_icon.png", 4 * 16, 16, [](int, int) { return 0xFF000000u; });
    struct Case { int size; int multiLine; int icon; MRect expected; };
    // Control (20, 20, 220, 60): left + 6, right - 6; bands centred in 40 px.
    const Case cases[] = {
        {12, 0, 0, MRect(26, 31, 214, 49)},   // band 18: top + 11 .. top + 29
        {10, 0, 0, MRect(26, 33, 214, 47)},   // band 14
        {14, 0, 0, MRect(26, 30, 214, 50)},   // any other size: s + 6
        {31, 0, 0, MRect(26, 21, 214, 58)},   // taller than fits: 37 of 40
        {14, 1, 0, MRect(26, 25, 214, 55)},   // multi-line: 5 px in from top and bottom
        {12, 0, 1, MRect(26, 31, 192, 49)},   // an icon 16 wide and 6 px of gap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " multi " << c.multiLine << " icon " << c.icon);
        Field field(nullptr, 1, kEditRect, L"", 1, 1);
        field.SetFontWidth(c.size);
        field.EnableMultLine(c.multiLine);
        if (c.icon) {
            ASSERT_EQ(1, field.SetIconImage(L"edit_icon.png", 4));
        }
        EXPECT_TRUE(field.GetTextRect() == c.expected);
        if (c.icon) {
            EXPECT_TRUE(field.GetIconRect() == MRect(195, 32, 211, 48));
        }
    }
    // A given rectangle holds until CalcTextRect is forced.
    Field field(nullptr, 1, kEditRect, L"", 1, 1);
    field.SetTextRect(MRect(1, 2, 3, 4));
    EXPECT_TRUE(field.GetTextRect() == MRect(1, 2, 3, 4));
    EXPECT_TRUE(field.CalcTextRect(0) == MRect(1, 2, 3, 4));
    EXPECT_FALSE(field.CalcTextRect(1) == MRect(1, 2, 3, 4));
}

// --- the box ---

TEST_F(EditTest, APressOpensTheBoxOverTheTextWithTheCaretAtTheEnd) {
    edit->SetTitle(L"hello");
    frame.log.Clear();
    Click(60, 40);
    EXPECT_EQ((std::vector<UINT>{NOTIFY_EDITSHOW, NOTIFY_PRESS, NOTIFY_CLICK}), frame.log.Codes());
    for (const Notice& n : frame.log.Notices()) EXPECT_EQ(kEditId, n.id);
    HWND box = BoxOf(edit);
    ASSERT_NE(nullptr, box);
    wchar_t cls[64] = {};
    GetClassNameW(box, cls, 64);
    EXPECT_STREQ(L"EditWindow", cls);
    EXPECT_EQ((HANDLE)edit->GetEditWindow(), GetPropW(box, L"Control"));
    EXPECT_EQ(hwnd, GetParent(box));
    EXPECT_FALSE(GetWindowLongW(box, GWL_STYLE) & WS_POPUP);
    RECT rc;
    GetWindowRect(box, &rc);
    MapWindowPoints(nullptr, hwnd, (POINT*)&rc, 2);
    EXPECT_TRUE(MRect(rc) == edit->GetTextRect());
    DWORD start = 0, end = 0;
    SendMessageW(box, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(5u, start);
    EXPECT_EQ(5u, end);
    EXPECT_STREQ(L"hello", BoxText(box).GetString());
    EXPECT_EQ(120, (int)SendMessageW(box, EM_GETLIMITTEXT, 0, 0));
    EXPECT_EQ(1, edit->IsEditFocused());
}

TEST_F(EditTest, EveryTypedChangeIsStoredAndReportedOnce) {
    Click(60, 40);
    HWND box = BoxOf(edit);
    ASSERT_NE(nullptr, box);
    frame.log.Clear();
    Type(box, L"abc");
    EXPECT_EQ(3, frame.log.Count(NOTIFY_EDITCHANGE));
    EXPECT_STREQ(L"abc", edit->GetTitleEx().GetString());
    EXPECT_STREQ(L"abc", edit->GetEditText().GetString());
    // The same text again: nothing.
    SetWindowTextW(box, L"abc");
    EXPECT_EQ(3, frame.log.Count(NOTIFY_EDITCHANGE));
    // The host's own title reaches the box without a change report.
    edit->SetTitle(L"host");
    EXPECT_STREQ(L"host", BoxText(box).GetString());
    EXPECT_EQ(3, frame.log.Count(NOTIFY_EDITCHANGE));
    for (const Notice& n : frame.log.Notices()) EXPECT_EQ(kEditId, n.id);
}

TEST_F(EditTest, GetTitleEndsTheEditAndFocusLossHidesTheBox) {
    Click(60, 40);
    HWND box = BoxOf(edit);
    Type(box, L"xy");
    frame.log.Clear();
    EXPECT_STREQ(L"xy", edit->GetTitleEx().GetString());  // no end
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_STREQ(L"xy", edit->GetTitle().GetString());
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_TRUE(IsWindow(box));  // hidden, kept for the next edit
    // The field's own report, and the box's own at its focus loss.
    EXPECT_GE(frame.log.Count(NOTIFY_EDITHIDE), 1);
    EXPECT_EQ(0, edit->IsEditFocused());
    // Focus to another control ends an open edit too.
    Click(60, 40);
    EXPECT_TRUE(IsWindowVisible(box));
    frame.log.Clear();
    Click(60, 95);
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_GE(frame.log.Count(NOTIFY_EDITHIDE), 1);
}

TEST_F(EditTest, GetTitleInsideAChangeHandlerEndsTheEditSafely) {
    Click(60, 40);
    HWND box = BoxOf(edit);
    MString seen;
    frame.onNotice = [&](UINT, UINT code, UINT, LONG) {
        if (code == NOTIFY_EDITCHANGE) seen = edit->GetTitle();
    };
    Type(box, L"k");
    frame.onNotice = nullptr;
    EXPECT_STREQ(L"k", seen.GetString());
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_STREQ(L"k", edit->GetTitleEx().GetString());
}

TEST_F(EditTest, ANewRectangleCommitsAndDestroysTheBox) {
    Click(60, 40);
    HWND box = BoxOf(edit);
    Type(box, L"q");
    frame.log.Clear();
    edit->SetRect(MRect(20, 20, 240, 60));
    EXPECT_EQ(nullptr, edit->GetEditWindow());
    EXPECT_FALSE(IsWindow(box));
    EXPECT_STREQ(L"q", edit->GetTitleEx().GetString());
    EXPECT_GE(frame.log.Count(NOTIFY_EDITHIDE), 1);
    // The next edit builds a new box at the new place.
    Click(60, 40);
    ASSERT_NE(nullptr, BoxOf(edit));
    RECT rc;
    GetWindowRect(BoxOf(edit), &rc);
    MapWindowPoints(nullptr, hwnd, (POINT*)&rc, 2);
    EXPECT_EQ(234, rc.right);
}

TEST_F(EditTest, PasswordModeMasksBeforeAndAfterTheFirstEdit) {
    edit->EnablePassWord(1);
    edit->SetTitle(L"secret");
    Click(60, 40);
    HWND box = BoxOf(edit);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ((LRESULT)MEDIT_PASSWORD_CHAR, SendMessageW(box, EM_GETPASSWORDCHAR, 0, 0));
    EXPECT_TRUE(GetWindowLongW(box, GWL_STYLE) & ES_PASSWORD);
    // Mode and character changes reach the open box at once.
    edit->EnablePassWord(0);
    EXPECT_EQ(0, SendMessageW(box, EM_GETPASSWORDCHAR, 0, 0));
    edit->EnablePassWord(1);
    EXPECT_EQ((LRESULT)MEDIT_PASSWORD_CHAR, SendMessageW(box, EM_GETPASSWORDCHAR, 0, 0));
    edit->SetPassWordChar(L'*');
    EXPECT_EQ((LRESULT)L'*', SendMessageW(box, EM_GETPASSWORDCHAR, 0, 0));
    edit->SetPassWordChar(0);  // zero means the default
    EXPECT_EQ((LRESULT)MEDIT_PASSWORD_CHAR, SendMessageW(box, EM_GETPASSWORDCHAR, 0, 0));
    EXPECT_EQ(MEDIT_PASSWORD_CHAR, edit->GetMaskChar());
    // A box made unmasked is masked once the mode is switched on.
    edit->SetRect(MRect(20, 20, 230, 60));  // destroys the box
    edit->EnablePassWord(0);
    Click(60, 40);
    box = BoxOf(edit);
    EXPECT_EQ(0, SendMessageW(box, EM_GETPASSWORDCHAR, 0, 0));
    edit->EnablePassWord(1);
    EXPECT_EQ((LRESULT)MEDIT_PASSWORD_CHAR, SendMessageW(box, EM_GETPASSWORDCHAR, 0, 0));
}

TEST_F(EditTest, BlockedCharactersLeaveDeleteWorking) {
    edit->SetTitle(L"abc");
    Click(60, 40);
    HWND box = BoxOf(edit);
    edit->EnableCharMessage(0);  // counts at once
    frame.log.Clear();
    Type(box, L"xyz\b");
    EXPECT_STREQ(L"abc", edit->GetTitleEx().GetString());
    EXPECT_EQ(0, frame.log.Count(NOTIFY_EDITCHANGE));
    SendMessageW(box, EM_SETSEL, 0, 0);
    SendMessageW(box, WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_STREQ(L"bc", edit->GetTitleEx().GetString());
    EXPECT_EQ(1, frame.log.Count(NOTIFY_EDITCHANGE));
    edit->EnableCharMessage(1);
    Type(box, L"Z");
    EXPECT_STREQ(L"Zbc", edit->GetTitleEx().GetString());
}

TEST_F(EditTest, ReadOnlyAndDisabledOpenNoBox) {
    edit->SetReadOnly(1);
    Click(60, 40);
    EXPECT_EQ(nullptr, edit->GetEditWindow());
    EXPECT_EQ((std::vector<UINT>{NOTIFY_PRESS, NOTIFY_CLICK}), frame.log.Codes());
    edit->SetReadOnly(0);
    edit->SetEnabled(0);
    EXPECT_EQ(EDIT_STATE_DISABLED, edit->GetState());
    frame.log.Clear();
    Click(60, 40);
    EXPECT_EQ(nullptr, edit->GetEditWindow());
    EXPECT_TRUE(frame.log.Codes().empty());
    EXPECT_EQ(0, edit->SetControlFocus(1));
}

TEST_F(EditTest, TheIconPressEndsTheEditAndItsReleaseReportsIconUp) {
    ASSERT_EQ(1, edit->SetIconImage(L"edit_icon.png", 4));
    const MPoint icon = edit->GetIconRect().CenterPoint();
    Click(icon.x, icon.y);
    EXPECT_EQ((std::vector<UINT>{NOTIFY_SUBCLICK, NOTIFY_ICONUP}), frame.log.Codes());
    EXPECT_EQ(nullptr, edit->GetEditWindow());  // no edit began
    EXPECT_EQ(1, edit->GetIconState());
    // While editing, an icon press ends the edit first.
    Click(60, 40);
    HWND box = BoxOf(edit);
    frame.log.Clear();
    Press(icon.x, icon.y);
    EXPECT_FALSE(IsWindowVisible(box));
    auto codes = frame.log.Codes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ((UINT)NOTIFY_SUBCLICK, codes.back());
    EXPECT_EQ(2, edit->GetIconState());
    Release(icon.x, icon.y);
}

TEST_F(EditTest, SpaceWhileEditingPressesAndClicks) {
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(60, 40));
    SendMessageW(hwnd, WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_TRUE(frame.log.Codes().empty());  // not editing
    Click(60, 40);
    frame.log.Clear();
    SendMessageW(hwnd, WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_EQ((std::vector<UINT>{NOTIFY_PRESS, NOTIFY_CLICK}), frame.log.Codes());
}

TEST_F(EditTest, AFontChangeReachesTheOpenBoxBeforeTheOldFontGoes) {
    Click(60, 40);
    HWND box = BoxOf(edit);
    HFONT first = (HFONT)SendMessageW(box, WM_GETFONT, 0, 0);
    ASSERT_NE(nullptr, first);
    LOGFONTW lf = {};
    // SetTitle drops the field's own font: the box's copy stays valid.
    edit->SetTitle(L"new");
    EXPECT_EQ(first, (HFONT)SendMessageW(box, WM_GETFONT, 0, 0));
    EXPECT_EQ((int)sizeof(lf), GetObjectW(first, sizeof(lf), &lf));
    // A new size reaches the box at the next render; the old copy is freed after.
    edit->SetFont(Manager::GetFontName(), 22, Gdiplus::FontStyleRegular);
    edit->UpdateControl(1, 1);
    PumpFor(60);
    HFONT second = (HFONT)SendMessageW(box, WM_GETFONT, 0, 0);
    EXPECT_NE(first, second);
    ASSERT_EQ((int)sizeof(lf), GetObjectW(second, sizeof(lf), &lf));
    EXPECT_EQ(-22, lf.lfHeight);
    EXPECT_EQ(second, edit->GetBoxFont());
}

class LayeredEditTest : public EditTest {
protected:
    LayeredEditTest() { exStyle = WS_EX_LAYERED; }
};

TEST_F(LayeredEditTest, OverALayeredFrameTheBoxIsAPopupAtTheSameScreenPlace) {
    Click(60, 40);
    HWND box = BoxOf(edit);
    ASSERT_NE(nullptr, box);
    EXPECT_TRUE(GetWindowLongW(box, GWL_STYLE) & WS_POPUP);
    RECT frameRect, boxRect;
    GetWindowRect(hwnd, &frameRect);
    GetWindowRect(box, &boxRect);
    MRect expected = edit->GetTextRect();
    expected.OffsetRect(frameRect.left, frameRect.top);
    EXPECT_TRUE(MRect(boxRect) == expected);
}

// --- bad input, leaks ---

TEST(EditBadInput, NullTextsAreEmptyAndUnboundCallsAreSafe) {
    RecorderParent parent;
    Field field(&parent, 1, kEditRect, nullptr, 1, 1);
    EXPECT_TRUE(field.GetTipInfo().IsEmpty());
    field.SetTipInfo(nullptr);
    field.SetEditText(nullptr);
    field.SetTitle(L"x");
    field.SetTitle(nullptr);
    EXPECT_TRUE(field.GetTitle().IsEmpty());
    field.SetControlTitle(nullptr);
    EXPECT_EQ(0, field.SetIconImage(nullptr, 4));
    EXPECT_EQ(0, field.SetIconImage(L"no_such_icon.png", 4));
    EXPECT_TRUE(field.GetIconRect().IsRectEmpty());
    EXPECT_EQ(1, field.SetIconImage(L"edit_icon.png", 0));  // a count of 0 counts as 1
    field.SetLimitText(-5);
    field.SetControlFocus(1);  // no window: no box window, nothing breaks
    EXPECT_TRUE(!field.GetEditWindow() || !field.GetEditWindow()->GetSafeHwnd());
    field.OnControlLButtonDown(0, MPoint(30, 30));
    field.OnControlLButtonUp(0, MPoint(30, 30));
    field.SetRect(MRect(0, 0, -4, -4));
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    field.SetUpdate(0, 0);
    EXPECT_EQ(1, field.DrawControl(dc, MRect(0, 0, 10, 10)));
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

TEST_F(EditTest, EditCyclesLeakNoGdiObjects) {
    auto cycle = [&] {
        auto* field = dynamic_cast<MEdit*>(frame.CreateControl(L"MEdit", 50, MRect(20, 80, 220, 110), L"t", 1, 1));
        ASSERT_NE(nullptr, field);
        field->EnablePassWord(1);
        Click(60, 95);
        Type(BoxOf(field), L"pw");
        field->SetFont(Manager::GetFontName(), 16, Gdiplus::FontStyleBold);
        field->UpdateControl(1, 1);
        PumpFor(5);
        Click(60, 40);
        frame.GetPaintManager()->RemoveControl(field);
        PumpFor(5);
    };
    for (int i = 0; i < 3; ++i) cycle();  // the first boxes' class and system objects
    const WORD before = HighestFreshGdiSlot();
    for (int i = 0; i < 30; ++i) cycle();
    EXPECT_LE(HighestFreshGdiSlot(), before);
}

} // namespace
