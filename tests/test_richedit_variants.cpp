// The rich-edit variants: MEditEx's centred band, CLogonEdit's layout, caption
// and missing hover, CSpinButton's value, wrapping steps, typed entries,
// range, disabling and button layout.
#include "RichEditFixture.h"
#include <algorithm>
#include <climits>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// The rectangle the text host reports for its text, as an MRect in the same window coordinates as
// GetRect, so a test can compare its edges with the control's directly.
MRect ClientOf(MRichEdit* edit) {
    RECT r = {};
    edit->GetTextHost()->GetControlRect(&r);
    return MRect(r.left, r.top, r.right, r.bottom);
}

class VariantTest : public RichEditFrame {
protected:
    // Binds a control made here and lists it with the window, which then owns it.
    template <class T>
    T* Adopt(T* control) {
        control->SetManager(Pm());
        Pm()->GetControls()->push_back(control);
        return control;
    }
    // Codes come back in order of arrival. Comparing the result with a one-element vector
    // therefore checks both which code was sent and that it was sent once.
    std::vector<UINT> CodesOf(UINT id) {
        std::vector<UINT> codes;
        for (const Notice& n : frame.log.Notices())
            if (n.id == id) codes.push_back(n.code);
        return codes;
    }
};

TEST_F(VariantTest, EditExRunsOneLineInACentredBand) {
    std::vector<MEditEx*> edits;
    const int heights[] = {30, 31, 40};
    build = [&](MDialog&) {
        int y = 5;
        for (int h : heights) {
            // The id is taken from the size before the push, so the edits get 10, 11 and 12. Their
            // tops are 5, 40 and 76.
            edits.push_back(Make<MEditEx>(L"MEditEx", 10 + (UINT)edits.size(), MRect(10, y, 210, y + h), L"tip"));
            y += h + 5;
        }
    };
    Open();
    ASSERT_EQ(3u, edits.size());
    struct Case { int top, height; };
    // The numbers fit an inset of h / 2 - 8 at both top and bottom, in whole pixels: 30 gives 7
    // and leaves 16, 31 also gives 7 and leaves 17, 40 gives 12 and leaves 16. An odd height adds
    // its spare pixel to the band.
    const Case expected[] = {{7, 16}, {7, 17}, {12, 16}};
    for (size_t i = 0; i < edits.size(); ++i) {
        SCOPED_TRACE(heights[i]);
        ASSERT_NE(nullptr, edits[i]);
        ASSERT_NE(nullptr, edits[i]->GetTextHost());
        const MRect rc = edits[i]->GetRect(), text = ClientOf(edits[i]);
        EXPECT_EQ(rc.top + expected[i].top, text.top);
        EXPECT_EQ(expected[i].height, text.Height());
        EXPECT_EQ(rc.left + RICHEDIT_DEFAULT_PADDING, text.left);
        EXPECT_EQ(rc.right - RICHEDIT_DEFAULT_PADDING, text.right);
    }
    // One line, no wrapping, horizontal scrolling.
    ITextHost* host = edits[0]->GetTextHost();
    DWORD bits = 0, bars = 0;
    // The full mask asks for every property bit, so the exact comparison also proves that the
    // multi-line and word-wrap bits are off.
    host->TxGetPropertyBits(0xFFFFFFFF, &bits);
    EXPECT_EQ(TEXT_BIT_RICHTEXT | TEXT_BIT_HIDESELECTION, bits);
    host->TxGetScrollBars(&bars);
    EXPECT_EQ((DWORD)(WS_HSCROLL | ES_AUTOHSCROLL), bars);
    EXPECT_EQ(0, edits[0]->IsMultiLine());
    // The control reports the base name although it was made as MEditEx, so this string cannot be
    // used to tell the two apart.
    EXPECT_STREQ(L"MControl", edits[0]->GetClassNameW());

    // Typing Return does not add a line.
    Pm()->SetFocusControl(edits[0]);
    Type(L"one\rtwo");
    EXPECT_EQ(1, edits[0]->GetLineCount());
}

TEST_F(VariantTest, LogonEditLayoutCaptionAndNoHover) {
    CLogonEdit* logon = nullptr;
    build = [&](MDialog& f) { logon = Adopt(new CLogonEdit(&f, 12, MRect(10, 10, 260, 60), L"Account", 1, 1)); };
    Open();
    ASSERT_NE(nullptr, logon->GetTextHost());
    // The text keeps 50 pixels free on the left and 5 on the right: a control from 10 to 260 has
    // text from 60 to 255.
    EXPECT_EQ(MRect(10 + 50, 10 + LOGON_TEXT_TOP, 260 - 5, 60 - LOGON_TEXT_BOTTOM), ClientOf(logon));
    EXPECT_EQ(LOGON_FONT_SIZE, logon->GetFontWidth());
    WindowDC dc(hwnd);
    // yHeight is in twips, 1440 to the inch, while the font size is in pixels. At 96 DPI a
    // 20-pixel font would give 20 * 1440 / 96 = 300.
    EXPECT_EQ(LOGON_FONT_SIZE * 1440 / GetDeviceCaps(dc, LOGPIXELSY), logon->GetTextHost()->GetCharFormat().yHeight);

    // The tip sits in the field until text exists, then it is a caption at the top-left.
    const int inner = 50 - LOGON_TEXT_TOP - LOGON_TEXT_BOTTOM;
    EXPECT_EQ(MPoint(50, (inner - LOGON_LABEL_HEIGHT) / 2 + LOGON_TEXT_TOP + 1), logon->GetLabelOrigin());
    EXPECT_EQ(LOGON_TIP_SIZE, logon->GetLabelSize());
    Pm()->SetFocusControl(logon);
    Type(L"a");
    EXPECT_EQ(MPoint(LOGON_CAPTION_X, 0), logon->GetLabelOrigin());
    EXPECT_EQ(LOGON_CAPTION_SIZE, logon->GetLabelSize());
    Paint();

    // No hover state.
    Pm()->SetFocusControl(nullptr);
    Post(WM_MOUSEMOVE, 0, MAKELPARAM(100, 30));
    EXPECT_EQ(RICHEDIT_STATE_NORMAL, logon->GetState());
    EXPECT_EQ(0, logon->OnControlMouseMove(0, MPoint(100, 30)));

    // The icon comes from the window's cache.
    ASSERT_TRUE(MakeSkinPng(L"re_logon_icon.png", 20, 20, [](int, int) { return 0xFF3366CCu; }));
    EXPECT_EQ(1, logon->SetIconImage(L"re_logon_icon.png", 1));
    // A failed load answers 0 and keeps the earlier icon: the paint after it must still show the
    // first image's colour.
    EXPECT_EQ(0, logon->SetIconImage(L"re_missing_icon.png", 1));
    Paint();
    EXPECT_TRUE(ColourNear(RGB(0x33, 0x66, 0xCC), WindowPixel(hwnd, 10 + LOGON_ICON_X + 5, 10 + LOGON_ICON_Y + 5), 3));
    RemoveSkinFile(L"re_logon_icon.png");
}

class SpinTest : public VariantTest {
protected:
    CSpinButton* spin = nullptr;
    void OpenSpin() {
        build = [&](MDialog&) { spin = Make<CSpinButton>(L"CSpinButton", 40, MRect(20, 20, 140, 50)); };
        Open();
        ASSERT_NE(nullptr, spin);
        ASSERT_NE(nullptr, spin->GetTextHost());
    }
    // A click of one of the buttons as the spin hears it from its child.
    void Press(UINT buttonId) { spin->OnBaseMessage(buttonId, NOTIFY_CLICK, 0, 0); }
};

TEST_F(SpinTest, NewSpinShowsZeroAndStepsWrap) {
    OpenSpin();
    EXPECT_STREQ(L"0", spin->GetControlTitle().GetString());
    EXPECT_EQ(0, spin->GetCurValue());
    EXPECT_EQ(0, spin->GetMinValue());
    EXPECT_EQ(SPIN_DEFAULT_MAX, spin->GetMaxValue());
    struct Case { int start; int minimum, maximum; UINT button; int expected; };
    // Both ends belong to the range, and a step from an end goes to the other one. The INT_MAX and
    // INT_MIN rows need the end to be tested before the addition, since stepping past them would
    // overflow a signed int.
    const Case cases[] = {
        {100, 0, 100, ID_SPIN_UP, 0},          {0, 0, 100, ID_SPIN_DOWN, 100},
        {5, 0, 100, ID_SPIN_UP, 6},            {5, 0, 100, ID_SPIN_DOWN, 4},
        {INT_MAX, 0, INT_MAX, ID_SPIN_UP, 0},  {INT_MIN, INT_MIN, 0, ID_SPIN_DOWN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        spin->SetRange(c.minimum, c.maximum);
        spin->SetCurValue(c.start);
        // Cleared after the setup, so that only notices caused by the button are counted.
        frame.log.Clear();
        Press(c.button);
        EXPECT_EQ(c.expected, spin->GetCurValue());
        wchar_t text[16];
        swprintf(text, 16, L"%d", c.expected);
        EXPECT_STREQ(text, spin->GetControlTitle().GetString());
        EXPECT_EQ(std::vector<UINT>{NOTIFY_SPINCHANGE}, CodesOf(40)) << "one spin code";
        EXPECT_TRUE(CodesOf(ID_SPIN_UP).empty() && CodesOf(ID_SPIN_DOWN).empty()) << "the buttons' codes stay inside";
    }
    // Other notices of the children go nowhere.
    frame.log.Clear();
    EXPECT_EQ(0, spin->OnBaseMessage(ID_SPIN_UP, NOTIFY_PRESS, 0, 0));
    EXPECT_EQ(0, spin->OnBaseMessage(ID_PANEL_VSCROLL, NOTIFY_POSCHANGE, 0, 0));
    EXPECT_TRUE(frame.log.Notices().empty());
}

TEST_F(SpinTest, TypedEntriesAreClampedAndCorrectedSilently) {
    OpenSpin();
    Pm()->SetFocusControl(spin);
    frame.log.Clear();
    spin->SetSelAll();
    // The default range ends at 100, so 250 is replaced by 100. The correction must not leave the
    // text selected, or the 7 typed next would replace it and stand as a valid entry.
    Type(L"250");
    EXPECT_STREQ(L"100", spin->GetControlTitle().GetString());
    EXPECT_EQ(100, spin->GetCurValue());
    Type(L"7");  // "1007" becomes 100 again, though the value did not change
    EXPECT_STREQ(L"100", spin->GetControlTitle().GetString());
    spin->SetSelAll();
    Post(WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_STREQ(L"0", spin->GetControlTitle().GetString()) << "an empty field shows 0";
    EXPECT_EQ(0, spin->GetCurValue());
    spin->SetSelAll();
    Type(L"42");
    EXPECT_EQ(42, spin->GetCurValue());
    EXPECT_STREQ(L"42", spin->GetControlTitle().GetString());
    const std::vector<UINT> typedCodes = CodesOf(40);
    EXPECT_EQ(0, std::count(typedCodes.begin(), typedCodes.end(), (UINT)NOTIFY_SPINCHANGE)) << "typing sends no spin code";

    // A range does not clamp the value; the next step or entry does.
    spin->SetCurValue(5);
    spin->SetRange(10, 20);
    EXPECT_EQ(5, spin->GetCurValue());
    EXPECT_STREQ(L"5", spin->GetControlTitle().GetString());
    // An up step looks only at the maximum. 5 becomes 6 although both lie under the minimum of 10,
    // while 20, the maximum, goes to 10.
    Press(ID_SPIN_UP);
    EXPECT_EQ(6, spin->GetCurValue()) << "6 is inside the old rule: only the end wraps";
    spin->SetCurValue(20);
    Press(ID_SPIN_UP);
    EXPECT_EQ(10, spin->GetCurValue());
    // A range with minimum above maximum is kept as given.
    spin->SetRange(30, 10);
    EXPECT_EQ(30, spin->GetMinValue());
    EXPECT_EQ(10, spin->GetMaxValue());
}

TEST_F(SpinTest, ButtonsLayoutAndDisabling) {
    // The images are written before the spin is made, so they exist when it builds its buttons.
    // Each is 40 wide and the button rectangles checked below are 10 wide, a quarter of the strip.
    ASSERT_TRUE(MakeSkinPng(SPIN_UP_IMAGE, 40, 8, [](int, int) { return 0xFF808080u; }));
    ASSERT_TRUE(MakeSkinPng(SPIN_DOWN_IMAGE, 40, 8, [](int, int) { return 0xFF606060u; }));
    OpenSpin();
    const MRect rc = spin->GetRect();
    const MRect text = ClientOf(spin);
    EXPECT_EQ(rc.right - RICHEDIT_DEFAULT_PADDING - SPIN_BUTTON_ROOM, text.right);
    EXPECT_EQ(rc.top + rc.Height() / 2 - EDITEX_HALF_BAND, text.top);
    const int stateBefore = spin->GetState();
    const DWORD colourBefore = spin->GetTextColor();
    // Disabling reaches the two buttons and leaves the field's state and text colour alone.
    spin->SetEnabled(0);
    EXPECT_EQ(stateBefore, spin->GetState()) << "the field keeps its frame";
    EXPECT_EQ(colourBefore, spin->GetTextColor());
    MControlFont* up = spin->GetUpButton();
    MControlFont* down = spin->GetDownButton();
    if (!up || !down) {
        // GTEST_SKIP returns from the test, so the clean-up at its end has to be done here as
        // well.
        spin->SetEnabled(1);
        RemoveSkinFile(SPIN_UP_IMAGE);
        RemoveSkinFile(SPIN_DOWN_IMAGE);
        GTEST_SKIP() << "the library has no CImageButton yet: the spin has no buttons";
    }
    EXPECT_EQ(ID_SPIN_UP, up->GetControlID());
    EXPECT_EQ(ID_SPIN_DOWN, down->GetControlID());
    EXPECT_EQ(0, up->IsEnabled());
    EXPECT_EQ(0, down->IsEnabled());
    spin->SetEnabled(1);
    EXPECT_EQ(1, up->IsEnabled());
    const int middle = rc.top + rc.Height() / 2;
    // With the control from 20 to 50 the middle is 35: the up button spans 26 to 34 and the down
    // button 36 to 44, each one pixel away from the middle.
    EXPECT_EQ(MRect(rc.right - 10 - SPIN_BUTTON_MARGIN, middle - 8 - 1, rc.right - SPIN_BUTTON_MARGIN, middle - 1),
              up->GetRect());
    EXPECT_EQ(MRect(rc.right - 10 - SPIN_BUTTON_MARGIN, middle + 1, rc.right - SPIN_BUTTON_MARGIN, middle + 1 + 8),
              down->GetRect());
    // A real click on the up button steps once.
    frame.log.Clear();
    const MRect u = up->GetRect();
    Click(u.left + 2, u.top + 2);
    EXPECT_EQ(1, spin->GetCurValue());
    EXPECT_EQ(std::vector<UINT>{NOTIFY_SPINCHANGE}, CodesOf(40));
    RemoveSkinFile(SPIN_UP_IMAGE);
    RemoveSkinFile(SPIN_DOWN_IMAGE);
}

} // namespace
