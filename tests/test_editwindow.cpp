// In-place edit window: placement and set-up over its owner, change reports
// and repaints through the frame's reflection, colour replies, the layered
// frame's popup, and the lifetime rules between frame, owner and editor.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// A change report reaches the frame with this id and no control pointer, so the tests match it by
// number.
constexpr UINT OWNER_ID = 42;

// What the frame saw: notifications and repaint requests, in order.
struct Event {
    // The kind decides which fields count: a Notify carries id and code with a null control, a
    // Repaint carries the control and keeps its flag in code, with id 0.
    enum Kind { Notify, Repaint } kind;
    UINT id;
    UINT code;
    MControl* control;
};

// Both kinds of event go into one list, so a test can check their order as well as their number.
struct EditFrame : MDialog {
    std::vector<Event> events;
    std::function<void(UINT id, UINT code)> onMessage;
    LRESULT OnMessage(UINT id, UINT code, UINT, LONG) override {
        // The event is stored before the callback runs, because the callback may delete the owner
        // and the record must already be there.
        events.push_back({Event::Notify, id, code, nullptr});
        if (onMessage) onMessage(id, code);
        return 0;
    }
    LRESULT OnControlUpdate(MRect rect, int flag, MControl* control) override {
        events.push_back({Event::Repaint, 0, (UINT)flag, control});
        // The base class still does its work, so recording a repaint request does not swallow it.
        return MDialog::OnControlUpdate(rect, flag, control);
    }
    int Count(Event::Kind kind) const {
        int n = 0;
        for (const Event& e : events) n += e.kind == kind;
        return n;
    }
};

// Tests that use this set it to -1 first; a value still at -1 afterwards means that no owner was
// destroyed.
int g_ownerSawEditor = -1;  // at the owner's destruction: 1 when its slot still held an editor

// An owner that follows the editor protocol: it keeps the slot and, when it
// goes first, takes its editor with it.
struct TestOwner : MControlFont {
    // The editor is given the address of this field, so that it can be nulled when the edit window
    // goes first. Null means no editor is open.
    CEditWindow* edit = nullptr;
    TestOwner(MObject* parent, MRect rect, LPCWSTR title) : MControlFont(parent, OWNER_ID, rect, title, 1, 1, 1) {}
    ~TestOwner() override {
        // Taken before the call below, so it tells what the slot held when destruction began.
        g_ownerSawEditor = edit != nullptr;
        // The editor is gone after this call, together with its window, so the pointer must not be
        // used again.
        if (edit) edit->DestroyForOwner();
    }
    int DrawControl(HDC&, MRect) override { return 1; }
};

using CountingEdit = CountingEditor<CEditWindow>;

const MRect OWNER_RECT(40, 50, 140, 80);  // 100 x 30

// Opens a 400 x 300 frame without a border. For a layered one the flag is set before Create, and
// the extended style is passed to match it.
HWND OpenFrame(EditFrame& frame, bool layered = false) {
    if (layered) frame.SetLayeredWindow(1);
    HWND hwnd = frame.Create(nullptr, L"edit-frame", WS_POPUP | WS_VISIBLE, layered ? WS_EX_LAYERED : 0,
                             MRect(100, 120, 500, 420));
    // The focus checks need this frame to be the active window before an editor opens.
    SetForegroundWindow(hwnd);
    SetActiveWindow(hwnd);
    PumpFor(20);
    return hwnd;
}

// The frame takes over the new owner: destroying the frame runs the owner's destructor. A test
// that deletes an owner itself must first take it off the control list.
TestOwner* AddOwner(EditFrame& frame, LPCWSTR title = L"row text", MRect rect = OWNER_RECT) {
    auto* owner = new TestOwner(&frame, rect, title);
    owner->SetManager(frame.GetPaintManager());
    frame.GetControls()->push_back(owner);
    return owner;
}

// Opens an editor as an owner does: settings, Init, then the slot.
CountingEdit* OpenEdit(TestOwner* owner, MRect rect = MRect(), const std::function<void(CEditWindow&)>& configure = {}) {
    auto* edit = new CountingEdit;
    // Settings must be in place before Init, since Init creates the window and turns them into
    // edit styles and the text limit.
    if (configure) configure(*edit);
    edit->Init(owner, rect);
    // The link runs both ways: the owner can reach its editor, and the editor can clear the
    // owner's pointer. Both halves are needed for either one to go first.
    edit->m_ppOwnerSlot = &owner->edit;
    owner->edit = edit;
    return edit;
}

MRect RectInFrame(HWND edit, HWND frame) {
    RECT rc;
    GetWindowRect(edit, &rc);
    // The two corners are converted as two points, from screen coordinates to the frame's client
    // coordinates.
    MapWindowPoints(nullptr, frame, (POINT*)&rc, 2);
    return MRect(rc);
}

std::wstring TextOf(HWND hwnd) {
    wchar_t buf[256] = {};
    GetWindowTextW(hwnd, buf, 256);
    return buf;
}

} // namespace

TEST(EditWindow, PlacementOverTheOwner) {
    struct Case { const char* name; MRect given; MRect expected; };
    // For the owner at 40,50 to 140,80 the sides become 40 + 6 = 46 and 140 - 6 = 134. The height
    // is 16, so the top is 50 + (30 - 16) / 2 = 57 and the bottom 73. The given rectangle starts
    // above the owner and is still used unchanged.
    const Case cases[] = {
        // One text line: 6 px in from each side, font size 14 + 2 high, centred.
        {"empty rect", MRect(), MRect(46, 57, 134, 73)},
        {"given rect", MRect(10, 12, 110, 40), MRect(10, 12, 110, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditFrame frame;
        HWND hwnd = OpenFrame(frame);
        TestOwner* owner = AddOwner(frame);
        // Set before the editor opens, because the placement is worked out from the font size
        // during Init.
        owner->SetFontWidth(14);
        CEditWindow* edit = OpenEdit(owner, c.given);
        HWND e = edit->GetSafeHwnd();
        ASSERT_TRUE(IsWindow(e));
        EXPECT_EQ(GetParent(e), hwnd);
        DWORD style = (DWORD)GetWindowLongW(e, GWL_STYLE);
        EXPECT_TRUE(style & WS_CHILD);
        EXPECT_TRUE(style & WS_VISIBLE);
        EXPECT_TRUE(style & ES_AUTOHSCROLL);
        wchar_t cls[64] = {};
        GetClassNameW(e, cls, 64);
        EXPECT_STREQ(cls, L"EditWindow");
        EXPECT_EQ(RectInFrame(e, hwnd), c.expected);
        frame.DestroyWindow();
    }
}

TEST(EditWindow, InitSetsUpTheEditFromOwnerAndSettings) {
    struct Case {
        const char* name;
        UINT align;
        std::function<void(CEditWindow&)> configure;
        // Every bit of styleOn must be present and every bit of styleOff absent. Left alignment
        // has no bit of its own (ES_LEFT is 0), so it shows only by the absence of the others.
        DWORD styleOn, styleOff;
    };
    const Case cases[] = {
        {"left", DT_LEFT, {}, 0, ES_CENTER | ES_RIGHT | ES_PASSWORD | ES_NUMBER | ES_READONLY},
        {"centre", DT_CENTER, {}, ES_CENTER, ES_RIGHT},
        {"right", DT_RIGHT, {}, ES_RIGHT, ES_CENTER},
        {"password", DT_LEFT, [](CEditWindow& e) { e.m_bPassword = 1; }, ES_PASSWORD, 0},
        {"number only", DT_LEFT, [](CEditWindow& e) { e.m_bNumberOnly = 1; }, ES_NUMBER, 0},
        {"read-only", DT_LEFT, [](CEditWindow& e) { e.m_bReadOnly = 1; }, ES_READONLY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditFrame frame;
        OpenFrame(frame);
        TestOwner* owner = AddOwner(frame, L"12345");
        owner->SetAlignment(c.align);
        CEditWindow* edit = OpenEdit(owner, MRect(), c.configure);
        HWND e = edit->GetSafeHwnd();
        DWORD style = (DWORD)GetWindowLongW(e, GWL_STYLE);
        EXPECT_EQ(style & c.styleOn, c.styleOn);
        EXPECT_EQ(style & c.styleOff, 0u);
        if (style & ES_PASSWORD) {
            EXPECT_EQ(SendMessageW(e, EM_GETPASSWORDCHAR, 0, 0), 0xA1F1);
        }
        frame.DestroyWindow();
    }
}

TEST(EditWindow, InitTextSelectionFocusLimitAndFont) {
    EditFrame frame;
    OpenFrame(frame);
    TestOwner* owner = AddOwner(frame, L"first row");
    owner->SetFont(L"Tahoma", 15, Gdiplus::FontStyleBold);
    CEditWindow* edit = OpenEdit(owner, MRect(), [](CEditWindow& e) { e.m_nLimitText = 30; });
    HWND e = edit->GetSafeHwnd();
    PumpFor(30);

    EXPECT_EQ(TextOf(e), L"first row");
    // The starting values differ from the expected 0 and 9, so a message that fills in nothing
    // fails the test. All nine characters of the title are selected.
    DWORD from = 1, to = 0;
    SendMessageW(e, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 9u);
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(SendMessageW(e, EM_GETLIMITTEXT, 0, 0), 30);
    EXPECT_TRUE(IsWindowEnabled(e));
    EXPECT_EQ(edit->IsActive(), 1);
    // Setting up the text is no change of the user's.
    EXPECT_TRUE(frame.events.empty());
    EXPECT_EQ(owner->GetTitle(), L"first row");

    HFONT font = (HFONT)SendMessageW(e, WM_GETFONT, 0, 0);
    // The edit must use the very handle that GetDefaultFont returns; asking again gives the same
    // handle, not a second font.
    EXPECT_EQ(font, edit->GetDefaultFont());
    EXPECT_EQ(edit->GetDefaultFont(), font);  // made once
    LOGFONTW lf = {}, stock = {};
    GetObjectW(font, sizeof(lf), &lf);
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(stock), &stock);
    EXPECT_STREQ(lf.lfFaceName, L"Tahoma");
    EXPECT_EQ(lf.lfHeight, 21);
    EXPECT_EQ(lf.lfWeight, stock.lfWeight + 700);
    frame.DestroyWindow();
}

TEST(EditWindow, DisabledOwnerAndDigitsOnly) {
    EditFrame frame;
    OpenFrame(frame);
    TestOwner* owner = AddOwner(frame, L"");
    owner->SetEnabled(0);
    CEditWindow* edit = OpenEdit(owner, MRect(), [](CEditWindow& e) { e.m_bNumberOnly = 1; });
    HWND e = edit->GetSafeHwnd();
    EXPECT_FALSE(IsWindowEnabled(e));
    // Sent straight to the window, so the characters arrive even though it is disabled; disabling
    // only keeps real mouse and keyboard input away. The letter is refused by the number style and
    // the digit goes in.
    SendMessageW(e, WM_CHAR, 'a', 1);
    SendMessageW(e, WM_CHAR, '7', 1);
    EXPECT_EQ(TextOf(e), L"7");
    frame.DestroyWindow();
}

TEST(EditWindow, ChangedTextBecomesTitleThenOneNotificationThenOneRepaint) {
    EditFrame frame;
    OpenFrame(frame);
    TestOwner* owner = AddOwner(frame, L"old");
    CEditWindow* edit = OpenEdit(owner);
    HWND e = edit->GetSafeHwnd();
    PumpFor(20);
    // Events from opening the editor are dropped, so the counts below belong to the text change
    // alone.
    frame.events.clear();

    // A single-line edit sends EN_CHANGE to its parent during this call, so the results can be
    // checked without pumping messages.
    SetWindowTextW(e, L"new name");
    EXPECT_EQ(owner->GetTitle(), L"new name");
    // This has to stop the test on failure, since the search below would otherwise run past the
    // end of the list.
    ASSERT_EQ(frame.Count(Event::Notify), 1);
    size_t at = 0;
    while (frame.events[at].kind != Event::Notify) ++at;
    EXPECT_EQ(frame.events[at].id, OWNER_ID);
    EXPECT_EQ(frame.events[at].code, (UINT)NOTIFY_EDITCHANGE);
    // With the notification at index at, the repaint is at + 1 and nothing may follow. Events
    // before the notification are allowed.
    ASSERT_EQ(frame.events.size(), at + 2) << "one repaint after the notification";
    EXPECT_EQ(frame.events[at + 1].kind, Event::Repaint);
    EXPECT_EQ(frame.events[at + 1].control, owner);
    EXPECT_EQ(frame.events[at + 1].code, 1u);

    // Typing goes the same way; the same text again reports nothing.
    frame.events.clear();
    // Puts the caret after the eight characters of "new name", so the typed letter is appended.
    SendMessageW(e, EM_SETSEL, 8, 8);
    SendMessageW(e, WM_CHAR, 'X', 1);
    EXPECT_EQ(owner->GetTitle(), L"new nameX");
    EXPECT_EQ(frame.Count(Event::Notify), 1);
    frame.events.clear();
    SetWindowTextW(e, L"new nameX");
    // A change message whose text equals the owner's title must be dropped, even when it comes
    // without a real edit.
    SendMessageW(frame.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), (LPARAM)e);
    EXPECT_TRUE(frame.events.empty());

    // A hidden owner is told of the change but not repainted; case counts.
    owner->SetVisible(0);
    frame.events.clear();
    SetWindowTextW(e, L"NEW NAMEX");
    EXPECT_EQ(owner->GetTitle(), L"NEW NAMEX");
    EXPECT_EQ(frame.Count(Event::Notify), 1);
    EXPECT_EQ(frame.Count(Event::Repaint), 0);
    frame.DestroyWindow();
}

TEST(EditWindow, ColourRepliesThroughTheFrame) {
    EditFrame frame;
    HWND hwnd = OpenFrame(frame);
    TestOwner* owner = AddOwner(frame);
    CEditWindow* edit = OpenEdit(owner);
    HWND e = edit->GetSafeHwnd();
    MemoryDC dc(nullptr);
    // Starts from the opposite mode, so finding TRANSPARENT later proves that the reply set it.
    SetBkMode(dc, OPAQUE);

    // The message goes to the frame, as Windows sends it, with the edit's handle in lParam; the
    // frame passes it on to the editor and returns its brush.
    HBRUSH brush = (HBRUSH)SendMessageW(hwnd, WM_CTLCOLOREDIT, (WPARAM)dc.Get(), (LPARAM)e);
    ASSERT_NE(brush, nullptr);
    LOGBRUSH lb = {};
    GetObjectW(brush, sizeof(lb), &lb);
    EXPECT_EQ(lb.lbColor, 0x363B3Eu);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(GetTextColor(dc), 0xFFFFFFu);

    // One brush for the window's life; new colours reach the text at once.
    EXPECT_EQ(edit->SetColors(0xFFFFFF, 0xFF050505), 1);
    // Windows sends this message instead for read-only and disabled edits, so it must get the same
    // answer.
    EXPECT_EQ((HBRUSH)SendMessageW(hwnd, WM_CTLCOLORSTATIC, (WPARAM)dc.Get(), (LPARAM)e), brush);
    // The top byte of 0xFF050505 does not reach the device context; only the three colour bytes
    // do.
    EXPECT_EQ(GetTextColor(dc), 0x050505u);

    // No colour: the editor gives no reply, so the frame's default (system colours) applies.
    edit->SetColors(EDIT_NO_COLOR, 0);
    // Asked directly, the editor answers 0, which tells the frame to fall back to its own reply,
    // checked on the next line.
    EXPECT_EQ(SendMessageW(e, WM_REFLECT_CTLCOLOREDIT, (WPARAM)dc.Get(), (LPARAM)e), 0);
    EXPECT_NE((HBRUSH)SendMessageW(hwnd, WM_CTLCOLOREDIT, (WPARAM)dc.Get(), (LPARAM)e), brush);
    frame.DestroyWindow();
}

TEST(EditWindow, FocusLossBlinkTimerAndReflectedCodesReportNothing) {
    EditFrame frame;
    HWND hwnd = OpenFrame(frame);
    TestOwner* owner = AddOwner(frame);
    CEditWindow* edit = OpenEdit(owner);
    HWND e = edit->GetSafeHwnd();
    PumpFor(20);
    frame.events.clear();

    // Focus is really moved, and then the messages are sent by hand too, so the result does not
    // depend on which of them Windows delivers.
    SetFocus(hwnd);
    SendMessageW(e, WM_KILLFOCUS, (WPARAM)hwnd, 0);
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(0, EN_UPDATE), (LPARAM)e);
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(0, EN_KILLFOCUS), (LPARAM)e);
    PumpFor(20);
    EXPECT_EQ(frame.Count(Event::Notify), 0);
    EXPECT_TRUE(IsWindowVisible(e));

    // Sending the timer message directly avoids waiting for the interval. Each tick flips the
    // blink state, here to 1 and then back to 0.
    EXPECT_EQ(SendMessageW(e, WM_TIMER, EDIT_BLINK_TIMER_ID, 0), 0);
    EXPECT_EQ(edit->GetBlink(), 1);
    SendMessageW(e, WM_TIMER, EDIT_BLINK_TIMER_ID, 0);
    EXPECT_EQ(edit->GetBlink(), 0);
    frame.DestroyWindow();
}

TEST(EditWindow, LayeredFrameGetsAnOwnedPopupAtTheOwnersScreenPlace) {
    EditFrame frame;
    HWND hwnd = OpenFrame(frame, true);
    TestOwner* owner = AddOwner(frame, L"layered");
    CEditWindow* edit = OpenEdit(owner, MRect(10, 12, 110, 40));
    HWND e = edit->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(e));
    DWORD style = (DWORD)GetWindowLongW(e, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CHILD);
    EXPECT_TRUE(IsWindowVisible(e));
    // A popup has an owner window rather than a parent, so the link to the frame is read with
    // GW_OWNER.
    EXPECT_EQ(GetWindow(e, GW_OWNER), hwnd);
    RECT frameRect, rc;
    GetWindowRect(hwnd, &frameRect);
    GetWindowRect(e, &rc);
    // The popup is placed in screen coordinates. With the frame's corner at 100,120 the rectangle
    // 10,12 to 110,40 becomes 110,132 to 210,160; the frame has no border, so its window corner is
    // also its client corner.
    EXPECT_EQ(MRect(rc), MRect(frameRect.left + 10, frameRect.top + 12, frameRect.left + 110, frameRect.top + 40));
    // A layered frame composes its own picture: the edit prints nothing into it.
    MemoryDC dc(nullptr);
    EXPECT_EQ(SendMessageW(e, WM_PRINT, (WPARAM)dc.Get(), PRF_CLIENT), 0);

    frame.events.clear();
    // The popup's messages still reach the frame, so change reports and colour replies work as
    // they do for a child window.
    SetWindowTextW(e, L"through the owner");
    EXPECT_EQ(owner->GetTitle(), L"through the owner");
    EXPECT_EQ(frame.Count(Event::Notify), 1);
    EXPECT_NE(SendMessageW(hwnd, WM_CTLCOLOREDIT, (WPARAM)dc.Get(), (LPARAM)e), 0);
    frame.DestroyWindow();
}

TEST(EditWindow, DestroyingTheFrameNullsTheSlotAndDeletesTheEditorOnce) {
    for (bool layered : {false, true}) {
        SCOPED_TRACE(layered ? "layered" : "plain");
        EditFrame frame;
        OpenFrame(frame, layered);
        TestOwner* owner = AddOwner(frame);
        CEditWindow* edit = OpenEdit(owner);
        HWND e = edit->GetSafeHwnd();
        g_editorsDeleted = 0;
        g_ownerSawEditor = -1;
        // The window goes before the frame's controls: the owner finds its slot empty.
        frame.DestroyWindow();
        EXPECT_FALSE(IsWindow(e));
        EXPECT_EQ(g_ownerSawEditor, 0);
        EXPECT_EQ(g_editorsDeleted, 1);
    }
}

TEST(EditWindow, OwnerGoingFirstTakesTheEditorWithoutRepaintsOfItself) {
    EditFrame frame;
    OpenFrame(frame);
    TestOwner* owner = AddOwner(frame);
    CEditWindow* edit = OpenEdit(owner);
    HWND e = edit->GetSafeHwnd();
    g_editorsDeleted = 0;
    frame.events.clear();
    // Removing the control also destroys it, and its destructor takes the editor along.
    frame.GetPaintManager()->RemoveControl(owner);
    EXPECT_FALSE(IsWindow(e));
    EXPECT_EQ(g_editorsDeleted, 1);
    // The owner is already deleted here; its address is only compared, never followed.
    for (const Event& ev : frame.events) EXPECT_NE(ev.control, (MControl*)owner);
    frame.DestroyWindow();
    // The count stays at 1, so closing the frame does not delete the editor a second time.
    EXPECT_EQ(g_editorsDeleted, 1);
}

TEST(EditWindow, OwnerDeletedInTheChangeHandlerDoesNotCrash) {
    struct Case { const char* name; bool typed; };
    for (const Case& c : {Case{"set text", false}, Case{"typed", true}}) {
        SCOPED_TRACE(c.name);
        WithWatchdog(10000, [&] {
            EditFrame frame;
            OpenFrame(frame);
            TestOwner* owner = AddOwner(frame, L"doomed");
            CEditWindow* edit = OpenEdit(owner);
            HWND e = edit->GetSafeHwnd();
            g_editorsDeleted = 0;
            // Runs while the editor is still handling its own change, so once this returns neither
            // owner nor editor may be touched by the code that sent the notification.
            frame.onMessage = [&](UINT, UINT code) {
                if (code != NOTIFY_EDITCHANGE) return;
                // Taken off the list first, or the frame would delete the same owner again when it
                // is destroyed.
                frame.GetControls()->remove(owner);
                delete owner;  // destroys the edit window, which deletes the editor
                // Nulling the captured pointer also proves to the checks below that the handler
                // ran.
                owner = nullptr;
            };
            if (c.typed) SendMessageW(e, WM_CHAR, 'z', 1);
            else SetWindowTextW(e, L"gone");
            // Lets messages still waiting for the destroyed window or owner come through before
            // the checks.
            PumpFor(20);
            EXPECT_EQ(owner, nullptr);
            EXPECT_FALSE(IsWindow(e));
            EXPECT_EQ(g_editorsDeleted, 1);
            // Nothing after the notification: no repaint for the dead owner.
            ASSERT_FALSE(frame.events.empty());
            EXPECT_EQ(frame.events.back().kind, Event::Notify);
            frame.onMessage = nullptr;
            frame.DestroyWindow();
        }, "owner deleted in the change handler");
    }
}
