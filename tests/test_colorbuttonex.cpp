// The colour swatch row with its value editor: the number and its edit box,
// the group check through the real dispatch, the looks by pixels, and the
// box's lifetime against frame, row and host code.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <climits>
#include <string>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

constexpr int ROW_W = 200, ROW_H = 30;
// Rows start 40 pixels apart and are 30 high, which leaves a gap of 10. Row 1 is (20, 60, 220,
// 90).
MRect RowRect(int i) { return MRect(20, 20 + 40 * i, 20 + ROW_W, 20 + 40 * i + ROW_H); }

// Rows of one group, on the frame itself or in a plain bound panel.
struct Rows {
    RecorderFrame frame;
    HWND hwnd = nullptr;
    MPanel* panel = nullptr;
    // Borrowed pointers: the rows belong to the frame or the panel. An entry must not be used
    // after its row is removed or the frame window destroyed.
    std::vector<ColorButtonEx*> rows;

    explicit Rows(int n, bool inPanel = false, LPCWSTR group = L"g") {
        // Captures the constructor's parameters by reference, which works because Open calls it
        // before the constructor returns. It must not run again later.
        frame.build = [&](RecorderFrame& f, MRect) {
            if (inPanel) {
                panel = AddPlainPanel(f, 50, MRect(0, 0, 300, 300));
            }
            for (int i = 0; i < n; ++i) {
                ColorButtonEx* row = nullptr;
                if (inPanel) {
                    row = dynamic_cast<ColorButtonEx*>(
                        panel->CreateControl(L"ColorButtonEx", 10 + i, RowRect(i), L"250", 1, 0));
                } else {
                    // A row made with new has to be put into the control list and given its
                    // manager by hand; the panel's CreateControl needs neither step.
                    row = new ColorButtonEx(&f, 10 + i, RowRect(i), L"250", 1, 1);
                    f.GetControls()->push_back(row);
                    row->SetManager(f.GetPaintManager());
                }
                row->SetGroupName(group);
                row->SetShowEdit(1);
                row->SetFontWidth(14);
                rows.push_back(row);
            }
        };
        hwnd = frame.Open(100, 100, 300, 300);
        // Tests compare GetFocus with the edit box, so the window has to be the active one first.
        // The log is cleared last to leave out the notices of the set-up.
        SetForegroundWindow(hwnd);
        SetActiveWindow(hwnd);
        PumpFor(20);
        frame.log.Clear();
    }
    ~Rows() {
        // A test's callback may capture locals declared after its Rows object, which are gone by
        // now. Closing the window can still send notices, so the callback is dropped first.
        frame.onNotice = nullptr;
        // A test may have destroyed the frame window itself.
        if (IsWindow(hwnd)) frame.DestroyWindow();
    }
    void Move(int x, int y) { SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
    void Down(int x, int y) {
        // Moves first, as a real mouse would, so the row under the pointer is known before the
        // press.
        Move(x, y);
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    }
    void Up(int x, int y) { SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    void Click(int x, int y) { Down(x, y); Up(x, y); }
    // A point on row i's number, and on its colour strip.
    static MPoint Number(int i) { return MPoint(RowRect(i).left + 100, RowRect(i).top + 15); }
    // The number's rectangle begins 22 pixels from the left, so 10 pixels is still on the strip
    // and 100 is on the number.
    static MPoint Strip(int i) { return MPoint(RowRect(i).left + 10, RowRect(i).top + 15); }
    // Null until the row has made its box, which happens at the first opening and not at creation.
    HWND Box(int i) { return rows[i]->GetEditWindow() ? rows[i]->GetEditWindow()->GetSafeHwnd() : nullptr; }
    // A closed box is hidden but may still exist, so the test for an open one needs the visible
    // state as well as the handle.
    bool Open(int i) { return Box(i) && IsWindowVisible(Box(i)); }
    // Counts for one control id, where the log's own Count takes only a code. Each comparison adds
    // 0 or 1.
    int Count(UINT id, UINT code) {
        int n = 0;
        for (const Notice& note : frame.log.Notices()) n += note.id == id && note.code == code;
        return n;
    }
};

std::wstring TextOf(HWND hwnd) {
    wchar_t buf[32] = {};
    GetWindowTextW(hwnd, buf, 32);
    return buf;
}

} // namespace

// Reading skips leading blanks, takes one sign and stops at the first character that is no digit:
// "  -12x" gives -12 and "12a3" gives 12. Without digits the value is 0, and a number too large
// ends at INT_MAX.
TEST(ColorButtonEx, TheNumberReadsAsADecimal) {
    struct Case { LPCWSTR title; int value; };
    const Case cases[] = {
        {L"250", 250}, {L"  -12x", -12}, {L"+7", 7}, {L"0042", 42}, {L"", 0},
        {L"abc", 0}, {L"12a3", 12}, {L"99999999999", INT_MAX}, {L"-", 0},
    };
    RecorderParent parent;
    ColorButtonEx row(&parent, 1, RowRect(0), L"", 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "title \"" << std::wstring(c.title).size() << " chars\"");
        row.SetEditText(c.title);
        EXPECT_EQ(row.GetValue(), c.value);
    }
    // SetValue shows the digits; the current value again sends nothing.
    row.SetValue(250);
    EXPECT_EQ(row.GetTitleEx(), L"250");
    EXPECT_EQ(row.GetValue(), 250);
    parent.log.Clear();
    row.SetValue(250);
    EXPECT_TRUE(parent.log.Updates().empty());
    // A negative value can be set and shown by code, although the edit box takes typed digits
    // only.
    row.SetValue(-3);
    EXPECT_EQ(row.GetTitleEx(), L"-3");
    EXPECT_EQ(parent.log.Updates(), std::vector<int>{1});
}

TEST(ColorButtonEx, TheEditRectangleFollowsTheFontSize) {
    // For size 14 the box is 20 high, so its top is 50 + (30 - 20) / 2 + 2 = 57. Size 25 gives 31,
    // more than the control's 30: the division (30 - 31) / 2 cuts to 0, the top is 52 and the
    // bottom, 83, passes the control's edge.
    struct Case { int size; MRect rect; };
    // Control (100, 50, 300, 80): left + 22, right - 2, centred s + 6 high, 2 px down.
    const Case cases[] = {
        {14, MRect(122, 57, 298, 77)},
        {8, MRect(122, 60, 298, 74)},
        {20, MRect(122, 54, 298, 80)},
        {25, MRect(122, 52, 298, 83)},
    };
    RecorderParent parent;
    ColorButtonEx row(&parent, 1, MRect(100, 50, 300, 80), L"1", 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        row.SetFontWidth(c.size);
        // The rectangle passed in is ignored: the row works out its own from its position and font
        // size, and CalcTextRect gives the same result.
        row.SetTextRect(MRect(1, 2, 3, 4));
        EXPECT_EQ(row.GetTextRect(), c.rect);
        EXPECT_EQ(row.CalcTextRect(0), c.rect);
    }
}

TEST(ColorButtonEx, TheBoxOpensFromTheNumberAndFromPanelFocus) {
    // On the frame: a press on the strip checks without a box; on the number it opens at once.
    {
        Rows t(1);
        ColorButtonEx* row = t.rows[0];
        t.Click(Rows::Strip(0).x, Rows::Strip(0).y);
        EXPECT_EQ(row->GetCheck(), 1);
        // The exact list of codes below also shows that no edit notice was sent for the strip.
        EXPECT_EQ(row->GetEditWindow(), nullptr);
        EXPECT_EQ(t.frame.log.Codes(), (std::vector<UINT>{NOTIFY_CLICK}));

        t.frame.log.Clear();
        // No release yet: the checks that follow show that the press alone creates, fills and
        // focuses the box.
        t.Down(Rows::Number(0).x, Rows::Number(0).y);
        EXPECT_EQ(t.Count(10, NOTIFY_EDITSHOW), 1);
        HWND box = t.Box(0);
        ASSERT_TRUE(IsWindow(box));
        wchar_t cls[32] = {};
        GetClassNameW(box, cls, 32);
        EXPECT_STREQ(cls, L"ValueEditWnd");
        EXPECT_EQ(GetParent(box), t.hwnd);
        const DWORD style = (DWORD)GetWindowLongW(box, GWL_STYLE);
        EXPECT_TRUE(style & WS_CHILD);
        EXPECT_TRUE(style & ES_CENTER);
        EXPECT_TRUE(style & ES_NUMBER);
        RECT rc;
        GetWindowRect(box, &rc);
        // GetWindowRect answers in screen coordinates. The rectangle is converted as two points,
        // because the row keeps its text rectangle in client coordinates of the frame.
        MapWindowPoints(nullptr, t.hwnd, (POINT*)&rc, 2);
        EXPECT_EQ(MRect(rc), row->GetTextRect());
        EXPECT_EQ(TextOf(box), L"250");
        DWORD from = 0, to = 0;
        SendMessageW(box, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
        // Start and end are both 3: nothing is selected and the caret stands behind the last digit
        // of "250", so typing appends.
        EXPECT_EQ(from, 3u);
        EXPECT_EQ(to, 3u);
        EXPECT_EQ(GetFocus(), box);
        EXPECT_EQ(SendMessageW(box, EM_GETLIMITTEXT, 0, 0), 5);
        t.Up(Rows::Number(0).x, Rows::Number(0).y);
    }
    // In a panel the press also gives the control focus, which opens the box first.
    {
        Rows t(1, true);
        t.Down(Rows::Number(0).x, Rows::Number(0).y);
        // One notice comes from the focus and one from the press, so a host has to accept
        // NOTIFY_EDITSHOW for a box that is already open.
        EXPECT_EQ(t.Count(10, NOTIFY_EDITSHOW), 2);
        EXPECT_TRUE(t.Open(0));
        t.Up(Rows::Number(0).x, Rows::Number(0).y);
        EXPECT_EQ(t.rows[0]->GetCheck(), 1);
    }
}

TEST(ColorButtonEx, TypingNotifiesOnceADigitAndTakesFiveDigitsOnly) {
    Rows t(1);
    ColorButtonEx* row = t.rows[0];
    t.Down(Rows::Number(0).x, Rows::Number(0).y);
    t.Up(Rows::Number(0).x, Rows::Number(0).y);
    HWND box = t.Box(0);
    ASSERT_TRUE(IsWindow(box));
    t.frame.log.Clear();
    // Starting from "250", the 1 gives "2501" and the 2 gives "25012"; the letter and the point
    // are refused by the number style, and the 3 by the limit of five. That makes two change
    // notices for five characters.
    for (wchar_t ch : std::wstring(L"1a2.3")) SendMessageW(box, WM_CHAR, ch, 1);
    EXPECT_EQ(TextOf(box), L"25012") << "letters refused, five digits at most";
    EXPECT_EQ(t.Count(10, NOTIFY_EDITCHANGE), 2);
    EXPECT_EQ(row->GetValue(), 25012);
    EXPECT_EQ(row->GetEditText(), L"25012");
    SendMessageW(box, WM_CHAR, '9', 1);
    EXPECT_EQ(TextOf(box), L"25012");
    EXPECT_EQ(t.Count(10, NOTIFY_EDITCHANGE), 2);

    // A pasted non-digit text reads as 0; SetValue reaches the open box.
    SetWindowTextW(box, L"ab");
    // SetWindowText goes past the filter for typed characters, so letters can get into the box and
    // reading has to cope with them.
    EXPECT_EQ(row->GetValue(), 0);
    row->SetValue(77);
    EXPECT_EQ(TextOf(box), L"77");

    // Ending the edit (focus back on the frame, control focus lost) hides the box.
    SetFocus(t.hwnd);
    // Cleared after the window focus has moved, so the one hide notice counted belongs to
    // SetControlFocus(0).
    t.frame.log.Clear();
    EXPECT_EQ(row->SetControlFocus(0), 1);
    EXPECT_FALSE(t.Open(0));
    EXPECT_EQ(t.Count(10, NOTIFY_EDITHIDE), 1);
    // The text typed or set last is still there once the box is hidden.
    EXPECT_EQ(row->GetEditText(), L"77");
}

TEST(ColorButtonEx, AnotherMembersCheckClosesAnOpenBox) {
    struct Case { const char* name; int how; };
    // Two ways check another member and one unchecks the row itself. All three must close the box
    // and keep what was typed.
    for (const Case& c : {Case{"click", 0}, Case{"SetCheck", 1}, Case{"SetControlCheck(0)", 2}}) {
        SCOPED_TRACE(c.name);
        Rows t(3);
        ColorButtonEx* a = t.rows[0];
        ColorButtonEx* b = t.rows[1];
        t.Click(Rows::Number(0).x, Rows::Number(0).y);
        ASSERT_TRUE(t.Open(0));
        ASSERT_EQ(a->GetCheck(), 1);
        // Makes the text "2504", which differs from the title the row started with. The title
        // check below then shows that closing stored the text.
        SendMessageW(t.Box(0), WM_CHAR, '4', 1);
        t.frame.log.Clear();
        // Clicks the strip and not the number, so that the second row opens no box of its own.
        if (c.how == 0) t.Click(Rows::Strip(1).x, Rows::Strip(1).y);
        if (c.how == 1) b->SetCheck(1);
        if (c.how == 2) a->SetControlCheck(0);
        EXPECT_FALSE(t.Open(0));
        // At least one, as the ways of closing may send the hide notice more than once.
        EXPECT_GE(t.Count(10, NOTIFY_EDITHIDE), 1);
        EXPECT_EQ(a->GetTitleEx(), L"2504");
        EXPECT_EQ(a->GetCheck(), 0);
        EXPECT_EQ(b->GetCheck(), c.how == 2 ? 0 : 1);
        EXPECT_EQ(t.rows[2]->GetCheck(), 0);
    }
}

TEST(ColorButtonEx, GroupsAreIsolatedAndDisabledRowsOpenNothing) {
    Rows t(3);
    t.rows[2]->SetGroupName(L"other");
    // Row 1 is checked last and shares the group "g" with row 0 only, so row 0 loses its check
    // while row 2 keeps it.
    t.rows[0]->SetCheck(1);
    t.rows[2]->SetCheck(1);
    t.rows[1]->SetCheck(1);
    EXPECT_EQ(t.rows[0]->GetCheck(), 0);
    EXPECT_EQ(t.rows[2]->GetCheck(), 1) << "another group name is untouched";

    // Disabled: SetCheck refused, no box from focus or press, slot 3 even when checked.
    ColorButtonEx* row = t.rows[1];
    row->SetEnabled(0);
    // The row is checked here and still shows 3: this class has one disabled look, where the
    // toggle boxes have a separate slot 7.
    EXPECT_EQ(row->GetVisualState(), 3);
    // The return value is the check that remains, so the refused 0 gives 1.
    EXPECT_EQ(row->SetCheck(0), 1);
    t.frame.log.Clear();
    EXPECT_EQ(row->SetControlFocus(1), 0);
    t.Click(Rows::Number(1).x, Rows::Number(1).y);
    EXPECT_EQ(row->GetEditWindow(), nullptr);
    EXPECT_EQ(t.Count(11, NOTIFY_EDITSHOW), 0);
}

TEST(ColorButtonEx, KeysCheckWhileFocused) {
    Rows t(2);
    ColorButtonEx* row = t.rows[0];
    // Another member holds the check at first, so the key has to move it and not merely set it.
    t.rows[1]->SetCheck(1);
    EXPECT_EQ(row->OnControlKeyDown(VK_SPACE, 1, 0), 0) << "no focus flag yet";
    row->SetControlFocus(1);
    // Control focus opened the edit box. Window focus goes back to the frame, while the row keeps
    // its own focus flag, which Space needs.
    SetFocus(t.hwnd);
    EXPECT_EQ(row->OnControlKeyDown(VK_SPACE, 1, MODIFIER_SHIFT), 0);
    t.frame.log.Clear();
    EXPECT_EQ(row->OnControlKeyDown(VK_SPACE, 1, 0), 1);
    EXPECT_EQ(row->GetCheck(), 1);
    EXPECT_EQ(t.rows[1]->GetCheck(), 0);
    ASSERT_EQ(t.Count(10, NOTIFY_KEYCHECK), 1);
    EXPECT_EQ(t.frame.log.Notices().back().lParam, 1);
}

TEST(ColorButtonEx, LooksByPixels) {
    Rows t(1);
    ColorButtonEx* row = t.rows[0];
    row->SetColor(Gdiplus::Color(0xFF00C000));
    const MRect rc = RowRect(0);
    // Pumps messages first, so that a repaint still waiting is done before the pixel is read. The
    // point lies between the colour strip and the number, near the top, where only the row's fill
    // shows.
    auto fill = [&] {
        PumpFor(30);
        return WindowPixel(t.hwnd, rc.left + 18, rc.top + 3);
    };
    const COLORREF normal = RGB(0x0F, 0x16, 0x20), lit = RGB(0x78, 0xA6, 0xD8), grey = RGB(0x80, 0x80, 0x80);
    EXPECT_TRUE(ColourNear(fill(), normal));
    EXPECT_TRUE(ColourNear(WindowPixel(t.hwnd, rc.left + 7, rc.top + 15), RGB(0, 0xC0, 0)));
    // Hovers at the very point that fill samples; the later move to 20 pixels right of the row
    // takes the hover off again.
    t.Move(rc.left + 18, rc.top + 3);
    EXPECT_EQ(row->GetVisualState(), 1);
    EXPECT_TRUE(ColourNear(fill(), lit));
    t.Move(rc.right + 20, rc.top + 3);
    row->SetCheck(1);
    EXPECT_EQ(row->GetVisualState(), 4);
    EXPECT_TRUE(ColourNear(fill(), lit));
    row->SetEnabled(0);
    EXPECT_TRUE(ColourNear(fill(), grey)) << "slot 3 while disabled, also when checked";
    row->SetEnabled(1);
    EXPECT_EQ(row->GetVisualState(), 4);
    EXPECT_TRUE(ColourNear(fill(), lit));
    row->SetColor(Gdiplus::Color(0xFF0000FF));
    PumpFor(30);
    EXPECT_TRUE(ColourNear(WindowPixel(t.hwnd, rc.left + 7, rc.top + 15), RGB(0, 0, 0xFF)));
}

TEST(ColorButtonEx, TheBoxGoesOnceWithTheFrameOrTheRow) {
    for (bool frameFirst : {true, false}) {
        SCOPED_TRACE(frameFirst ? "frame first" : "row first");
        Rows t(1);
        ColorButtonEx* row = t.rows[0];
        // A box that counts its deletions takes the place of the one the row would make. It is
        // handed over before Init, and the check after SetControlFocus shows that the row keeps
        // using it.
        auto* box = new CountingEditor<ValueEditWnd>;
        row->SetEditWindow(box);
        box->Init(row);
        row->SetControlFocus(1);
        ASSERT_EQ(row->GetEditWindow(), box);
        HWND hwnd = box->GetSafeHwnd();
        ASSERT_TRUE(IsWindowVisible(hwnd));
        // Reset just before the teardown, so that boxes deleted in earlier tests or passes are not
        // counted.
        g_editorsDeleted = 0;
        if (frameFirst) {
            t.frame.DestroyWindow();
        } else {
            t.frame.GetPaintManager()->RemoveControl(row);
        }
        EXPECT_FALSE(IsWindow(hwnd));
        // Exactly one: 0 would mean the box was leaked, and 2 that frame and row both deleted it.
        EXPECT_EQ(g_editorsDeleted, 1);
    }
}

TEST(ColorButtonEx, HostDeletingRowsInTheEndOfAnEditDuringTheGroupWalk) {
    // A walk that restarts on every change of the list could run for ever, so the watchdog limits
    // the test to ten seconds.
    WithWatchdog(10000, [] {
        Rows t(5);
        // Two open boxes, then a fifth row checks the group.
        t.rows[0]->SetControlFocus(1);
        t.rows[2]->SetControlFocus(1);
        SetFocus(t.hwnd);
        ColorButtonEx* added = nullptr;
        t.frame.onNotice = [&](UINT id, UINT code, UINT, LONG) {
            // Acts once, on the hide notice of row 0. Removing row 2 closes an open box too, and
            // the id test keeps any notice from that out.
            if (code != NOTIFY_EDITHIDE || id != 10 || added) return;
            PaintManager* pm = t.frame.GetPaintManager();
            // Runs while the walk is still on the stack: two members that it has yet to visit go
            // away, one of them with an open box.
            pm->RemoveControl(t.rows[1]);
            pm->RemoveControl(t.rows[2]);
            added = new ColorButtonEx(&t.frame, 20, RowRect(6), L"1", 1, 1);
            added->SetGroupName(L"g");
            // SetControlCheck starts no group check, so no second walk is nested inside the first.
            // The new member still joins the group as a checked one.
            added->SetControlCheck(1);
            pm->GetControls()->push_back(added);
            added->SetManager(pm);
        };
        // Unchecks row 0, whose closing box calls the host code above. The walk then has to carry
        // on over the changed list and leave row 4, which began it, checked.
        t.rows[4]->SetCheck(1);
        EXPECT_NE(added, nullptr);
        EXPECT_EQ(t.rows[0]->GetCheck(), 0);
        EXPECT_EQ(t.rows[3]->GetCheck(), 0);
        EXPECT_EQ(t.rows[4]->GetCheck(), 1);
        // Looked up by id, because the pointers to the removed rows can no longer be used.
        EXPECT_EQ(t.frame.GetPaintManager()->GetControl(11), nullptr);
        EXPECT_EQ(t.frame.GetPaintManager()->GetControl(12), nullptr);
    }, "host deletes rows during the group walk");
}

TEST(ColorButtonEx, BadInputIsHarmless) {
    RecorderParent parent;
    ColorButtonEx row(&parent, 1, RowRect(0), nullptr, 1, 1);
    EXPECT_EQ(row.GetTitleEx(), L"");
    EXPECT_EQ(row.GetValue(), 0);
    row.SetGroupName(nullptr);
    EXPECT_EQ(row.GetGroupName(), L"");
    row.SetEditText(L"12");
    // Null clears the text set just before and does not leave it standing.
    row.SetEditText(nullptr);
    EXPECT_EQ(row.GetTitleEx(), L"");
    parent.log.Clear();
    row.SetEditText(L"5");
    EXPECT_TRUE(parent.log.Updates().empty()) << "SetEditText does not repaint";
    // No window: the box cannot be made; nothing breaks and the row still reports.
    row.SetShowEdit(1);
    EXPECT_EQ(row.GetTextFont(), L"Arial");
    // Control focus is accepted and the show notice sent even though no box could be made, so a
    // host cannot take NOTIFY_EDITSHOW as proof of a window.
    EXPECT_EQ(row.SetControlFocus(1), 1);
    EXPECT_EQ(parent.log.Count(NOTIFY_EDITSHOW), 1);
    // With no box to read from, the text comes from the row itself.
    EXPECT_EQ(row.GetEditText(), L"5");
    EXPECT_EQ(row.ResetGroupCheck(), 1);
    ColorButtonEx orphan(nullptr, 2, RowRect(1), L"1", 1, 1);
    EXPECT_EQ(orphan.ResetGroupCheck(), 0);
    // A row without a parent has no group to walk but still takes its own check.
    EXPECT_EQ(orphan.SetCheck(1), 1);
    EXPECT_EQ(row.GetEditTextColor(), 0xEFD3B8u);
    EXPECT_EQ(row.GetEditBKColor(), 0x6D553Fu);
    EXPECT_STREQ(row.GetClassNameW(), L"ColorButtonEx");
}

TEST(ColorButtonEx, FontChangesAndRowsInLoopsLeakNoGdiObject) {
    Rows t(1);
    ColorButtonEx* row = t.rows[0];
    row->SetControlFocus(1);
    HWND box = t.Box(0);
    auto fonts = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // Alternates between 12 and 13, so each call is a real change and needs a new font.
            row->SetFontWidth(12 + (i & 1));
            row->SetValue(i);
            UpdateWindow(t.hwnd);
            // The box must hold a live font after each change: a handle deleted too early is no
            // longer of type OBJ_FONT. FAIL leaves only this lambda, which therefore has to return
            // void.
            if (GetObjectType((HGDIOBJ)SendMessageW(box, WM_GETFONT, 0, 0)) != OBJ_FONT)
                FAIL() << "the box lost its font at change " << i;
        }
    };
    // Uses both sizes once before the baseline, so that whatever is kept for good is already
    // there.
    fonts(2);
    WORD before = HighestFreshGdiSlot();
    fonts(100);
    // Not above the baseline, rather than equal to it, as slots freed meanwhile may lower the
    // figure.
    EXPECT_LE(HighestFreshGdiSlot(), before);

    PaintManager* pm = t.frame.GetPaintManager();
    auto rows = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // A short-lived row of its own at RowRect(3), clear of the first one, which stays open
            // during the loop.
            auto* made = new ColorButtonEx(&t.frame, 30, RowRect(3), L"9", 1, 1);
            pm->GetControls()->push_back(made);
            made->SetManager(pm);
            made->SetShowEdit(1);
            made->SetControlFocus(1);
            // Needs the box that SetControlFocus(1) has just made. Typing puts it to real use
            // before the row closes it and is removed.
            SendMessageW(made->GetEditWindow()->GetSafeHwnd(), WM_CHAR, '1', 1);
            UpdateWindow(t.hwnd);
            made->SetControlFocus(0);
            pm->RemoveControl(made);
        }
        PumpFor(10);
    };
    // Three rounds to settle, then thirty that must not raise the highest slot.
    rows(3);
    before = HighestFreshGdiSlot();
    rows(30);
    EXPECT_LE(HighestFreshGdiSlot(), before);
}
