// MRichEdit: text and selection through the services, typing gated by the
// focus, codes 1 and 2, the context menu's commands, limits, font and colour,
// rich text files, ranges, zoom, bars and the wheel, right clicks, the
// modify flag, change notices, password fields and the painted caret.
#include "RichEditFixture.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// Reads fields of the frame's paint manager.
struct PmPeek : PaintManager {
    // Naming the member through the derived class satisfies protected access, and the resulting
    // member pointer still has the base's type, so it can be applied to a manager that is not a
    // PmPeek.
    static int CaretPhase(PaintManager* pm) { return pm->*(&PmPeek::m_nCaretPhase); }
    static int CaretShown(PaintManager* pm) { return pm->*(&PmPeek::m_bCaretShown); }
};

// A rich edit that records the messages it sends to the services.
struct Watched : MRichEdit {
    using MRichEdit::MRichEdit;
    // Every message that passes through TxSendMessage since the last clear, in order of sending.
    // Tests clear it just before the step they measure, so that messages from opening the window
    // do not count.
    std::vector<UINT> sent;
    int changes = 0;
    // Records before forwarding, so a message is listed even when the services fail it, and one
    // sent from inside another follows its outer message.
    HRESULT TxSendMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* r) override {
        sent.push_back(msg);
        return MRichEdit::TxSendMessage(msg, w, l, r);
    }
    // Counts text changes and then forwards, so the control's own reaction to the notice still
    // takes place.
    void OnTxNotify(DWORD code, void* data) override {
        if (code == EN_CHANGE) ++changes;
        MRichEdit::OnTxNotify(code, data);
    }
    int Count(UINT msg) const { return (int)std::count(sent.begin(), sent.end(), msg); }
};

// The context menu is modal: a timer closes it.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
    // The menu's own message loop dispatches this thread timer while the test is blocked inside
    // it. The timer is killed here so that it fires once; the tests kill it again afterwards in
    // case no menu let it run.
    EndMenu();
    KillTimer(nullptr, id);
}

std::wstring Temp(const wchar_t* name) {
    // The system's temp path ends with a backslash, so the name is appended as it is. If the call
    // fails, dir stays empty and the name is relative to the current directory.
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir) + name;
}

// Gives an empty string when the clipboard cannot be opened or holds no text. The handle belongs
// to the clipboard, so it is unlocked here but not freed.
MString Clipboard(HWND owner) {
    MString text;
    if (!OpenClipboard(owner)) return text;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* p = (const wchar_t*)GlobalLock(h)) {
            text = p;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return text;
}

// Replaces whatever the session's clipboard held. When the clipboard cannot be opened it returns
// without a sign, and the old content stays.
void SetClipboard(HWND owner, const wchar_t* text) {
    if (!OpenClipboard(owner)) return;
    EmptyClipboard();
    // The terminating zero is included: "pasted" takes (6 + 1) * 2 = 14 bytes.
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(h), text, bytes);
    GlobalUnlock(h);
    // After this call the system owns the block, which is why it must be movable memory and is not
    // freed here.
    SetClipboardData(CF_UNICODETEXT, h);
    CloseClipboard();
}

class RichEditTest : public RichEditFrame {
protected:
    // Null until the build callback has run. The window owns the control once it is adopted, so
    // tests do not delete it.
    Watched* edit = nullptr;
    // One watched rich edit at (20, 20, 220, 120), a tab stop of the frame.
    void OpenOne(std::function<void(Watched&)> setup = nullptr, DWORD exStyle = 0) {
        // The callback is kept in a member and outlives this call, so setup is captured by value.
        // It runs before Adopt: whatever a test sets there reaches a control that has no manager
        // yet.
        build = [this, setup](MDialog& f) {
            edit = new Watched(&f, 7, MRect(20, 20, 220, 120), L"type here", 1, 1);
            if (setup) setup(*edit);
            Adopt(edit);
        };
        Open(320, 220, exStyle);
        ASSERT_NE(nullptr, edit->GetTextHost());
    }
    // Binds a control made here and lists it with the window, which then owns it.
    void Adopt(MControl* control) {
        control->SetManager(Pm());
        Pm()->GetControls()->push_back(control);
    }
    void Focus() { Pm()->SetFocusControl(edit); }
};

TEST_F(RichEditTest, TextThroughTheServicesAndTypingNeedsTheFocus) {
    // The title is given before the control has a manager, so it must survive until the services
    // hold the text.
    OpenOne([](Watched& e) { e.SetControlTitle(L"initial"); });
    EXPECT_STREQ(L"initial", edit->GetControlTitle().GetString()) << "the title is the initial text";
    edit->SetControlTitle(L"hello");
    EXPECT_STREQ(L"hello", edit->GetControlTitle().GetString());
    EXPECT_EQ(5, edit->GetTextLength());
    // A null title empties the text just as an empty string would.
    edit->SetControlTitle(nullptr);
    EXPECT_STREQ(L"", edit->GetControlTitle().GetString());

    Type(L"no");
    EXPECT_STREQ(L"", edit->GetControlTitle().GetString()) << "keys without the focus go nowhere";
    Click(60, 60);
    EXPECT_EQ(edit, Pm()->GetFocusControl());
    EXPECT_TRUE(edit->IsFocused());
    Type(L"abc");
    EXPECT_STREQ(L"abc", edit->GetControlTitle().GetString());
    // Both getters must agree after typing: the one the earlier checks used and the control's own
    // title.
    EXPECT_STREQ(L"abc", edit->GetTitle().GetString());
    Post(WM_KEYDOWN, VK_BACK, 1);
    EXPECT_STREQ(L"ab", edit->GetControlTitle().GetString());
    EXPECT_EQ(1, edit->GetModify());
    edit->SetModify(0);
    EXPECT_EQ(0, edit->GetModify());
    Pm()->SetFocusControl(nullptr);
    EXPECT_FALSE(edit->IsFocused());
    Type(L"zz");
    EXPECT_STREQ(L"ab", edit->GetControlTitle().GetString());
}

TEST_F(RichEditTest, SelectionInsertAppendAndClear) {
    OpenOne();
    edit->SetControlTitle(L"hello world");
    // The selection type is a set of bits, so only SEL_TEXT is tested; others may accompany it.
    EXPECT_EQ(0, edit->GetSelectionType() & SEL_TEXT);
    edit->SetSel(0, 5);
    // Neither -1 is a possible answer here, so a GetSel that wrote nothing would be noticed.
    long start = -1, end = -1;
    edit->GetSel(start, end);
    EXPECT_EQ(0, start);
    EXPECT_EQ(5, end);
    EXPECT_STREQ(L"hello", edit->GetSelText().GetString());
    EXPECT_NE(0, edit->GetSelectionType() & SEL_TEXT);
    // The second argument makes the replacement undoable, which the undo and redo below depend on.
    edit->ReplaceSel(L"HELLO", 1);
    EXPECT_STREQ(L"HELLO world", edit->GetControlTitle().GetString());
    EXPECT_EQ(1, edit->CanUndo());
    EXPECT_EQ(1, edit->Undo());
    EXPECT_STREQ(L"hello world", edit->GetControlTitle().GetString());
    EXPECT_EQ(1, edit->CanRedo());
    EXPECT_EQ(1, edit->Redo());
    // Position 5 is just behind "HELLO", so the comma gives "HELLO, world"; the append then adds
    // the mark at the end whatever the selection is.
    edit->InsertText(5, L",");
    edit->AppendText(L"!");
    EXPECT_STREQ(L"HELLO, world!", edit->GetControlTitle().GetString());
    edit->SetSelAll();
    EXPECT_STREQ(L"HELLO, world!", edit->GetSelText().GetString());
    edit->SetSelNone();
    EXPECT_STREQ(L"", edit->GetSelText().GetString());

    // Clear deletes the whole text, not just the selection.
    edit->SetSel(0, 2);
    edit->Clear();
    EXPECT_STREQ(L"", edit->GetControlTitle().GetString());
}

TEST_F(RichEditTest, TextRangesAndLines) {
    OpenOne();
    edit->SetControlTitle(L"first\rsecond");
    struct Case { long start, end; const wchar_t* expected; };
    // The line break counts as one character: "first" is 0 to 4, the break 5 and "second" 6 to 11,
    // 12 in all. An end of -1 or beyond the text means the end of the text. A negative start, an
    // empty or reversed range and a start at 12 all give an empty string.
    const Case cases[] = {{0, 5, L"first"},   {6, -1, L"second"}, {6, 1000, L"second"}, {-1, 3, L""},
                          {4, 4, L""},         {5, 2, L""},        {0, -1, L"first\rsecond"}, {12, -1, L""}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, edit->GetTextRange(c.start, c.end).GetString()) << c.start << ".." << c.end;
    EXPECT_EQ(2, edit->GetLineCount());
    EXPECT_EQ(6, edit->LineIndex(1));
    // The argument is a character index, not a line number: character 6 lies in "second", which is
    // 6 long.
    EXPECT_EQ(6, edit->LineLength(6));
    // Character 8 is the "c" of "second", so the line is 1, counted from 0.
    EXPECT_EQ(1, edit->LineFromChar(8));
    EXPECT_STREQ(L"sec", edit->GetLine(1, 3).GetString());
    EXPECT_STREQ(L"", edit->GetLine(1, -5).GetString()) << "a negative maximum counts as 0";
    EXPECT_STREQ(L"", edit->GetLine(7, 10).GetString());
    const MPoint p = edit->PosFromChar(6);
    // One pixel right of and below the character's top left corner, so the hit falls within
    // character 6 and not on its border.
    EXPECT_EQ(6, edit->CharFromPos(MPoint(p.x + 1, p.y + 1)));
}

TEST_F(RichEditTest, PressAndReleaseCodesAndFrameStates) {
    OpenOne();
    // up is where the button is released, codes is what control 7 must send for the whole click,
    // and state is what it must be in after the release. The press is at (60, 60) in each case.
    struct Case { const char* name; int readOnly; MPoint up; std::vector<UINT> codes; int state; };
    const Case cases[] = {
        {"inside", 0, MPoint(60, 60), {NOTIFY_PRESS, NOTIFY_CLICK}, RICHEDIT_STATE_HOVER},
        {"released outside", 0, MPoint(300, 200), {NOTIFY_PRESS}, RICHEDIT_STATE_NORMAL},
        {"read-only", 1, MPoint(60, 60), {}, RICHEDIT_STATE_NORMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The press of an earlier case gives the edit the focus, which would change the states
        // expected here, so each case starts without it.
        Pm()->SetFocusControl(nullptr);
        edit->SetReadOnly(c.readOnly);
        frame.log.Clear();
        Post(WM_MOUSEMOVE, 0, MAKELPARAM(60, 60));
        EXPECT_EQ(c.readOnly ? RICHEDIT_STATE_NORMAL : RICHEDIT_STATE_HOVER, edit->GetState());
        Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 60));
        Post(WM_LBUTTONUP, 0, MAKELPARAM(c.up.x, c.up.y));
        std::vector<UINT> codes;
        for (const Notice& n : frame.log.Notices())
            if (n.id == 7) codes.push_back(n.code);
        EXPECT_EQ(c.codes, codes);
        EXPECT_EQ(c.state, edit->GetState());
        // The pointer leaves the edit, so the next case's first move enters it afresh.
        Post(WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
    }
    // The last case left the edit read-only, and a read-only edit showed no hover or press states
    // above.
    edit->SetReadOnly(0);
    // Focus gives state 2, disabling 3, enabling 0.
    Pm()->SetFocusControl(nullptr);
    Focus();
    EXPECT_EQ(RICHEDIT_STATE_FOCUSED, edit->GetState());
    edit->SetEnabled(0);
    EXPECT_EQ(RICHEDIT_STATE_DISABLED, edit->GetState());
    EXPECT_EQ(0, edit->OnWindowMessage(WM_CHAR, 'x', 1)) << "a disabled edit takes no messages";
    edit->SetEnabled(1);
    // Enabling leads to the normal state, not back to the focused one the edit had before it was
    // disabled.
    EXPECT_EQ(RICHEDIT_STATE_NORMAL, edit->GetState());
}

TEST_F(RichEditTest, MenuCommandsActOnlyWithTheFocusAndFromTheMenu) {
    OpenOne();
    edit->SetControlTitle(L"abc def");
    struct Case { const char* name; bool focus; WPARAM w; LPARAM l; bool acts; };
    // In WM_COMMAND a menu has 0 in the high word of w and 0 in l. A child window passes its
    // handle in l, and a control or accelerator puts a code in the high word. The command number
    // is the same in all four cases, so only the origin and the focus decide.
    const Case cases[] = {
        {"unfocused", false, RICHEDIT_CMD_SELECTALL, 0, false},
        {"from a child window", true, RICHEDIT_CMD_SELECTALL, (LPARAM)1, false},
        {"with a notification code", true, MAKEWPARAM(RICHEDIT_CMD_SELECTALL, 1), 0, false},
        {"focused menu command", true, RICHEDIT_CMD_SELECTALL, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting without a selection makes the selected text the evidence: it equals the whole
        // text only if the command was carried out.
        edit->SetSelNone();
        if (c.focus) Focus(); else Pm()->SetFocusControl(nullptr);
        edit->OnWindowMessage(WM_COMMAND, (UINT)c.w, (LONG)c.l);
        EXPECT_EQ(c.acts, edit->GetSelText() == L"abc def");
    }
    // Each command through the window.
    Focus();
    // A known text goes in first, so that "abc" on the clipboard later can only come from the copy
    // command.
    SetClipboard(hwnd, L"pasted");
    edit->SetSel(0, 3);
    Post(WM_COMMAND, RICHEDIT_CMD_COPY, 0);
    EXPECT_STREQ(L"abc", Clipboard(hwnd).GetString());
    Post(WM_COMMAND, RICHEDIT_CMD_CUT, 0);
    EXPECT_STREQ(L" def", edit->GetControlTitle().GetString());
    Post(WM_COMMAND, RICHEDIT_CMD_UNDO, 0);
    EXPECT_STREQ(L"abc def", edit->GetControlTitle().GetString());
    Post(WM_COMMAND, RICHEDIT_CMD_REDO, 0);
    EXPECT_STREQ(L" def", edit->GetControlTitle().GetString());
    // The redo has taken "abc" out again and the cut had put it on the clipboard, so pasting at
    // the start restores "abc def".
    Post(WM_COMMAND, RICHEDIT_CMD_PASTE, 0);
    EXPECT_STREQ(L"abc def", edit->GetControlTitle().GetString());
    // Only "a" is selected, yet the whole text must go: the menu's command behaves like Clear
    // itself.
    edit->SetSel(0, 1);
    Post(WM_COMMAND, RICHEDIT_CMD_CLEAR, 0);
    EXPECT_STREQ(L"", edit->GetControlTitle().GetString());
}

TEST_F(RichEditTest, PasswordTextNeverReachesTheClipboard) {
    OpenOne([](Watched& e) { e.SetPassword(1); });
    EXPECT_EQ(0xA1F1, edit->GetPassWordChar());
    WCHAR shown = 0;
    // Asked through the interface, as the services do. The getter above returns the stored
    // character, while this call returns the one to be shown, and the two may differ.
    static_cast<ITextHost*>(edit->GetTextHost())->TxGetPasswordChar(&shown);
    EXPECT_EQ(PASSWORD_CHAR_CIRCLE, shown) << "the stored default shows as a circle, never as the text";
    edit->SetPassWordChar(L'*');
    static_cast<ITextHost*>(edit->GetTextHost())->TxGetPasswordChar(&shown);
    EXPECT_EQ(L'*', shown);
    // A stored 0 must not turn masking off; the circle is used instead.
    edit->SetPassWordChar(0);
    static_cast<ITextHost*>(edit->GetTextHost())->TxGetPasswordChar(&shown);
    EXPECT_EQ(PASSWORD_CHAR_CIRCLE, shown);

    edit->SetControlTitle(L"secret");
    Focus();
    // A marker text: any copy or cut that got through would replace it. The routes tried are the
    // methods, the menu commands, Ctrl+C, Ctrl+X, Ctrl+Insert and Shift+Delete.
    SetClipboard(hwnd, L"before");
    edit->SetSelAll();
    edit->Copy();
    edit->Cut();
    Post(WM_COMMAND, RICHEDIT_CMD_COPY, 0);
    Post(WM_COMMAND, RICHEDIT_CMD_CUT, 0);
    HoldKey(VK_CONTROL, true);
    Post(WM_KEYDOWN, 'C', 1);
    Post(WM_KEYDOWN, 'X', 1);
    Post(WM_KEYDOWN, VK_INSERT, 1);
    // Ctrl goes up before Shift goes down, so that Delete is seen with Shift alone.
    HoldKey(VK_CONTROL, false);
    HoldKey(VK_SHIFT, true);
    Post(WM_KEYDOWN, VK_DELETE, 1);
    HoldKey(VK_SHIFT, false);
    EXPECT_STREQ(L"before", Clipboard(hwnd).GetString());
    EXPECT_STREQ(L"secret", edit->GetControlTitle().GetString());
    // The clipboard alone could not tell a refusal by the control from one by the services; the
    // counts show that neither message was sent on.
    EXPECT_EQ(0, edit->Count(WM_COPY) + edit->Count(WM_CUT));
}

TEST_F(RichEditTest, FontAndColourReachTheServices) {
    OpenOne();
    edit->SetTextFont(L"Tahoma");
    CHARFORMAT2W cf = {};
    edit->GetDefaultCharFormat(cf);
    EXPECT_STREQ(L"Tahoma", cf.szFaceName);
    EXPECT_STREQ(L"Tahoma", edit->GetTextHost()->GetCharFormat().szFaceName);
    // The last three arguments are bold, underline and italic. The mask below includes underline,
    // so the 0 in the middle is checked as well as the two that are set.
    edit->SetFont(L"Arial", 20, 1, 0, 1);
    edit->GetDefaultCharFormat(cf);
    EXPECT_STREQ(L"Arial", cf.szFaceName);
    EXPECT_EQ((DWORD)(CFE_BOLD | CFE_ITALIC), cf.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE));
    EXPECT_STREQ(L"Tahoma", edit->GetTextFont().GetString()) << "the control's own font stays";

    edit->SetTextColor(Gdiplus::Color(0xFF204060));
    EXPECT_EQ(0x204060u, edit->GetTextColor());
    edit->GetDefaultCharFormat(cf);
    // A COLORREF keeps red in its lowest byte, so 0x204060 arrives as 0x604020; a missing swap of
    // red and blue would show here.
    EXPECT_EQ(RGB(0x20, 0x40, 0x60), cf.crTextColor);
    edit->SetEnabled(0);
    edit->GetDefaultCharFormat(cf);
    EXPECT_EQ(Pm()->GetDefaultEnabledColor(), cf.crTextColor) << "disabled text is grey";
    // A colour set while disabled is stored but not applied; enabling the edit below brings it
    // into use.
    edit->SetTextColor(Gdiplus::Color(0xFF112233));
    edit->GetDefaultCharFormat(cf);
    EXPECT_EQ(Pm()->GetDefaultEnabledColor(), cf.crTextColor) << "and stays grey until enabled";
    edit->SetEnabled(1);
    edit->GetDefaultCharFormat(cf);
    EXPECT_EQ(RGB(0x11, 0x22, 0x33), cf.crTextColor);

    // Default and selection formats and paragraphs through their wrappers.
    edit->SetControlTitle(L"word and more");
    CHARFORMAT2W bold = {};
    // Only the members named in the mask are applied; without CFM_BOLD the effect would be
    // ignored.
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    edit->SetSel(0, 4);
    EXPECT_EQ(1, edit->SetSelectionCharFormat(bold));
    CHARFORMAT2W got = {};
    edit->GetSelectionCharFormat(got);
    EXPECT_TRUE(got.dwEffects & CFE_BOLD);
    PARAFORMAT2 pf = {};
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = PFA_RIGHT;
    EXPECT_EQ(1, edit->SetParaFormat(pf));
    // The host keeps its own copy of the format, which must follow the change made through the
    // wrapper.
    EXPECT_EQ(PFA_RIGHT, edit->GetTextHost()->GetParaFormat().wAlignment);
    PARAFORMAT2 read = {};
    edit->GetParaFormat(read);
    EXPECT_EQ(PFA_RIGHT, read.wAlignment);
    CHARFORMAT2W def = {};
    def.dwMask = CFM_SIZE;
    // The height is in twips, twentieths of a point: 300 is 15 points.
    def.yHeight = 300;
    EXPECT_EQ(1, edit->SetDefaultCharFormat(def));
    EXPECT_EQ(300, edit->GetTextHost()->GetCharFormat().yHeight);
}

TEST_F(RichEditTest, RichTextFilesRoundTripAndFail) {
    OpenOne();
    const std::wstring path = Temp(L"qelvo_richedit.rtf");
    edit->SetControlTitle(L"round trip");
    EXPECT_GT(edit->SaveRtf(path.c_str()), 0u);
    // Replaces the text, so that "round trip" can only come back from the file.
    edit->SetControlTitle(L"other");
    EXPECT_GT(edit->LoadRtf(path.c_str()), 0u);
    EXPECT_STREQ(L"round trip", edit->GetControlTitle().GetString());
    DeleteFileW(path.c_str());

    // The file was deleted just above, so the same path now serves as the missing one. The text
    // check after these calls shows that a failed load leaves the old text in place.
    EXPECT_EQ(0u, edit->LoadRtf(path.c_str())) << "a missing file";
    EXPECT_EQ(0u, edit->SaveRtf(Temp(L"no_such_folder\\x.rtf").c_str())) << "a file that cannot be made";
    EXPECT_EQ(0u, edit->SaveRtf(nullptr));
    EXPECT_STREQ(L"round trip", edit->GetControlTitle().GetString());

    // A short write ends the stream with an error.
    const std::wstring readOnly = Temp(L"qelvo_richedit_ro.bin");
    FILE* f = _wfopen(readOnly.c_str(), L"wb");
    ASSERT_NE(nullptr, f);
    fputs("{\\rtf1 x}", f);
    fclose(f);
    // Opened for reading only, so the write callback's write fails without needing a full disk.
    f = _wfopen(readOnly.c_str(), L"rb");
    BYTE bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The callback must set this itself: -1 would remain if it returned without reporting a count.
    LONG done = -1;
    // The file pointer travels in the stream's cookie. A result other than 0 is what makes the
    // services stop streaming.
    EXPECT_NE(0u, MRichEdit::RtfWriteCallback((DWORD_PTR)f, bytes, 8, &done));
    EXPECT_EQ(0, done);
    fclose(f);
    f = _wfopen(readOnly.c_str(), L"rb");
    EXPECT_EQ(0u, MRichEdit::RtfReadCallback((DWORD_PTR)f, bytes, 8, &done)) << "the end of a file is no error";
    EXPECT_EQ(8, done);
    fclose(f);
    DeleteFileW(readOnly.c_str());
}

TEST_F(RichEditTest, ZoomLimits) {
    OpenOne();
    // Drops what opening the window sent, so the zero count covers just the three refused calls.
    // They are a numerator of 65, a denominator of 65 and a negative numerator.
    edit->sent.clear();
    EXPECT_EQ(0, edit->SetZoom(65, 1));
    EXPECT_EQ(0, edit->SetZoom(2, 65));
    EXPECT_EQ(0, edit->SetZoom(-1, 2));
    EXPECT_EQ(0, edit->Count(EM_SETZOOM)) << "refused without sending";
    EXPECT_EQ(1, edit->SetZoom(3, 2));
    int n = 0, d = 0;
    EXPECT_EQ(1, edit->GetZoom(n, d));
    EXPECT_EQ(3, n);
    EXPECT_EQ(2, d);
    EXPECT_EQ(1, edit->SetZoomOff());
}

TEST_F(RichEditTest, LimitsAndChangeNoticesAfterDropFiles) {
    // The limit is set before the control has a manager and must still hold: of six typed
    // characters the first four are kept.
    OpenOne([](Watched& e) { e.SetLimitText(4); });
    Focus();
    Type(L"123456");
    EXPECT_STREQ(L"1234", edit->GetControlTitle().GetString());
    EXPECT_EQ((DWORD)(ENM_CHANGE | ENM_DROPFILES | ENM_LINK), edit->GetEventMask());
    edit->SetDropAcceptFile(0);
    // Turning file drops off must remove that one bit and nothing else. Without ENM_CHANGE the
    // services would stop reporting text changes, which the last step checks by deleting a
    // character.
    EXPECT_EQ((DWORD)(ENM_CHANGE | ENM_LINK), edit->GetEventMask());
    edit->SetDropAcceptFile(1);
    EXPECT_EQ((DWORD)(ENM_CHANGE | ENM_DROPFILES | ENM_LINK), edit->GetEventMask());
    // Typing has already raised the count, so only the increase from here on matters.
    const int before = edit->changes;
    Post(WM_KEYDOWN, VK_BACK, 1);
    EXPECT_GT(edit->changes, before) << "text changes still reach OnTxNotify";
    EXPECT_STREQ(L"123", edit->GetTitle().GetString());
}

TEST_F(RichEditTest, TipRepaintsOnlyWhenTheTextEmptiesOrFills) {
    OpenOne();
    Focus();
    frame.log.Clear();
    // Stands in for the frame as the edit's parent and counts the updates with flag 1 that reach
    // it.
    struct Probe : MObject {
        int updates = 0;
        LRESULT OnControlUpdate(MRect, int flag, MControl*) override { updates += flag == 1; return 0; }
    } probe;
    edit->SetParent(&probe);
    Type(L"a");
    EXPECT_EQ(1, probe.updates) << "the tip goes";
    Type(L"b");
    EXPECT_EQ(1, probe.updates);
    // The first backspace leaves "a" and must not repaint; the second empties the text and gives
    // the second update.
    Post(WM_KEYDOWN, VK_BACK, 1);
    Post(WM_KEYDOWN, VK_BACK, 1);
    EXPECT_EQ(2, probe.updates) << "the tip comes back";
    edit->SetTipInfo(L"");
    Type(L"c");
    Post(WM_KEYDOWN, VK_BACK, 1);
    EXPECT_EQ(2, probe.updates) << "no tip, no repaint";
    // The probe is a local and dies with this test, while the edit lives on in the window, so the
    // parent is put back first.
    edit->SetParent(&frame);
}

TEST_F(RichEditTest, BarDragWheelAndCtrlWheel) {
    OpenOne();
    MString lines;
    // Sixty lines are far more than fit into a height of 100 pixels, so the bar has to appear.
    for (int i = 0; i < 60; ++i) lines += L"line of text\r";
    edit->SetControlTitle(lines);
    edit->HomeUp();
    Paint();
    CScrollVertical* bar = edit->GetScrollVertical();
    ASSERT_TRUE(bar->IsVisible());
    // Index of the topmost visible line. The query is recorded in sent too, but as a message that
    // no count below looks at.
    auto first = [&] {
        LRESULT r = 0;
        edit->TxSendMessage(EM_GETFIRSTVISIBLELINE, 0, 0, &r);
        return (int)r;
    };
    EXPECT_EQ(0, first());

    // A drag of the bar scrolls the text; the bar's code 8 still reaches the frame.
    frame.log.Clear();
    edit->sent.clear();
    bar->MoveRange(30);
    EXPECT_EQ(1, edit->Count(WM_VSCROLL));
    EXPECT_GT(first(), 0);
    bool barNotice = false;
    for (const Notice& n : frame.log.Notices()) barNotice |= n.id == ID_PANEL_VSCROLL && n.code == NOTIFY_POSCHANGE;
    EXPECT_TRUE(barNotice);
    // Far more than the track allows: the thumb must stop at its end, and the same holds upwards
    // below.
    bar->MoveRange(100000);
    const int bottom = first();
    EXPECT_GT(bottom, 30) << "the end of the track is the end of the text";
    bar->MoveRange(-100000);
    EXPECT_EQ(0, first());

    // The wheel scrolls by lines; Ctrl+wheel zooms and does not scroll.
    POINT screen = {100, 60};
    // Wheel messages carry screen coordinates while mouse moves carry client ones, so the same
    // point is needed in both forms.
    ClientToScreen(hwnd, &screen);
    Post(WM_MOUSEMOVE, 0, MAKELPARAM(100, 60));
    Post(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    const int scrolled = first();
    EXPECT_GT(scrolled, 0);
    int n = 0, d = 0;
    edit->GetZoom(n, d);
    EXPECT_EQ(0, n);
    edit->sent.clear();
    // The key is held down as well as flagged in the message, so Ctrl is seen whether the key
    // state or the message is consulted.
    HoldKey(VK_CONTROL, true);
    Post(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    HoldKey(VK_CONTROL, false);
    edit->GetZoom(n, d);
    EXPECT_NE(0, n) << "zoomed";
    EXPECT_EQ(1, edit->Count(WM_MOUSEWHEEL));
    EXPECT_EQ(0, edit->Count(WM_VSCROLL)) << "and not scrolled by lines";

    // Scrolling wrappers.
    edit->SetZoomOff();
    edit->HomeUp();
    EXPECT_EQ(0, first());
    edit->LineDown();
    EXPECT_EQ(1, first());
    edit->EndDown();
    EXPECT_GT(first(), 1);
    edit->HomeUp();
    EXPECT_EQ(1, edit->LineScroll(3));
    EXPECT_EQ(3, first());
}

// A right click on the rich edit leaves the capture free and the next right
// click to another control.
TEST_F(RichEditTest, RightClickOpensTheMenuAndPassesTheRelease) {
    MRichEdit* other = nullptr;
    build = [&](MDialog& f) {
        edit = new Watched(&f, 7, MRect(20, 20, 140, 120), L"", 1, 1);
        Adopt(edit);
        other = Make(L"MRichEdit", 8, MRect(160, 20, 300, 120));
    };
    Open(320, 220);
    ASSERT_NE(nullptr, other);
    Focus();
    edit->SetControlTitle(L"menu");
    // Set before the menu can open: the menu blocks the pump below, and only the timer ends it.
    UINT_PTR timer = SetTimer(nullptr, 0, 150, &CloseMenu);
    const LPARAM inside = MAKELPARAM(60, 60);
    EXPECT_EQ(0, edit->OnWindowMessage(WM_RBUTTONDOWN, MK_RBUTTON, inside));
    EXPECT_EQ(0, edit->OnWindowMessage(WM_RBUTTONUP, 0, inside)) << "the release goes on";
    EXPECT_EQ(0, edit->OnWindowMessage(WM_RBUTTONUP, 0, MAKELPARAM(200, 60))) << "outside: not taken";
    MSG msg = {};
    // The message is only looked at and stays in the queue, since the pump below has to dispatch
    // it to open the menu.
    EXPECT_TRUE(PeekMessageW(&msg, hwnd, WM_CONTEXTMENU, WM_CONTEXTMENU, PM_NOREMOVE)) << "the menu comes by message";
    PumpFor(400);  // the menu opens and the timer closes it
    KillTimer(nullptr, timer);
    // One menu for two releases: the one outside the edit added none.
    EXPECT_EQ(1, edit->Count(WM_CONTEXTMENU));

    // Through the window: the other control gets its right click, the capture is free.
    Post(WM_MOUSEMOVE, 0, MAKELPARAM(200, 60));
    Post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(200, 60));
    EXPECT_EQ(other, Pm()->GetFocusControl());
    // The first timer is gone by now, so the second menu needs its own.
    timer = SetTimer(nullptr, 0, 150, &CloseMenu);
    Post(WM_RBUTTONUP, 0, MAKELPARAM(200, 60));
    EXPECT_EQ(nullptr, GetCapture());
    PumpFor(400);
    KillTimer(nullptr, timer);
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_EQ(RICHEDIT_STATE_FOCUSED, other->GetState());
}

TEST_F(RichEditTest, PaintedCaretBlinksInALayeredFrameAndRetires) {
    build = [&](MDialog& f) {
        // The layered mode is set before the edit exists, so the control is attached to a manager
        // already in that mode.
        Pm()->SetLayeredWindow(1);
        edit = new Watched(&f, 7, MRect(20, 20, 220, 120), L"", 1, 1);
        Adopt(edit);
    };
    Open(320, 220, WS_EX_LAYERED);
    ASSERT_NE(nullptr, edit->GetTextHost());
    // The window takes the keyboard focus first, then the edit takes the focus within the window.
    SetFocus(hwnd);
    Focus();
    edit->SetControlTitle(L"caret");
    Paint();
    EXPECT_EQ(edit, Pm()->GetCurrentCaretObject());
    EXPECT_TRUE(PumpUntil([&] { return PmPeek::CaretShown(Pm()) == 1; }, 1000));
    // The blink toggles the phase.
    const int phase = PmPeek::CaretPhase(Pm());
    // Waits for a change and not for a given value, since the phase may be either one when it is
    // read. The pump keeps the timers running.
    EXPECT_TRUE(PumpUntil([&] { return PmPeek::CaretPhase(Pm()) != phase; }, 3000));

    // Focus leaves the edit: the next paint retires the caret.
    Pm()->SetFocusControl(nullptr);
    Paint();
    EXPECT_EQ(0, PmPeek::CaretPhase(Pm()));
    // Longer than one blink interval, so a timer still running would have changed the phase by
    // now.
    PumpFor(GetCaretBlinkTime() + 100);
    EXPECT_EQ(0, PmPeek::CaretPhase(Pm())) << "no blink after retirement";

    // A read-only owner's caret is retired by the host itself.
    Focus();
    Paint();
    edit->SetReadOnly(1);
    // Asks for the caret to be shown, as the services would; for a read-only edit the request must
    // hide it instead.
    static_cast<ITextHost*>(edit->GetTextHost())->TxShowCaret(TRUE);
    EXPECT_EQ(0, PmPeek::CaretShown(Pm()));
}

TEST_F(RichEditTest, DeletingTheCaretOwnerThenPainting) {
    MRichEdit* owner = nullptr;
    build = [&](MDialog&) {
        Pm()->SetLayeredWindow(1);
        owner = Make(L"MRichEdit", 9, MRect(20, 20, 220, 120));
    };
    Open(320, 220, WS_EX_LAYERED);
    ASSERT_NE(nullptr, owner);
    SetFocus(hwnd);
    Click(60, 60);
    Type(L"x");
    Paint();
    ASSERT_EQ(owner, Pm()->GetCurrentCaretObject());
    // The manager must forget its caret object in this same call, because the paint and the timers
    // that follow would otherwise use a control that is gone. The owner pointer is not used after
    // this.
    Pm()->RemoveControl(owner);
    EXPECT_EQ(nullptr, Pm()->GetCurrentCaretObject());
    Paint();
    PumpFor(50);
    // Getting here without a crash is the result being tested.
    SUCCEED();
}

TEST_F(RichEditTest, CursorOverTheTextComesFromTheServices) {
    OpenOne();
    // The message itself carries no position, so the pointer has to be placed over the text.
    PointerAt(hwnd, 60, 60);
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    // The arrow is set first so that a change to the text cursor can be seen. Standard cursors are
    // shared, so loading one again gives a handle that can be compared.
    SetCursor(arrow);
    EXPECT_EQ(1, edit->OnWindowMessage(WM_SETCURSOR, (UINT)(UINT_PTR)hwnd, MAKELONG(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(LoadCursorW(nullptr, IDC_IBEAM), GetCursor());
    // Outside the text area the message is not taken.
    PointerAt(hwnd, 5, 5);
    // The step above left the text cursor in place; the arrow is set again to show that a refused
    // message does not touch it.
    SetCursor(arrow);
    EXPECT_EQ(0, edit->OnWindowMessage(WM_SETCURSOR, (UINT)(UINT_PTR)hwnd, MAKELONG(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(arrow, GetCursor());
}

} // namespace
