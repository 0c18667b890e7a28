// The rich edit family: MRichEdit, a windowless multi-line rich text box on
// the platform's text services, and its variants MEditEx (single line in a
// centred band), CLogonEdit (flat field with icon, rule and moving caption)
// and CSpinButton (a number field stepped by two image buttons).
#pragma once
#include "QelvoDefs.h"
#include <richedit.h>
#include <imm.h>
#include "MString.h"
#include "MPanel.h"

namespace Qelvo {

class CTxtWinHost;
class ITextServices;

// Frame states of a rich edit.
enum { RICHEDIT_STATE_NORMAL = 0, RICHEDIT_STATE_HOVER = 1, RICHEDIT_STATE_FOCUSED = 2, RICHEDIT_STATE_DISABLED = 3 };
// Edit style of a new rich edit: WS_VSCROLL, ES_AUTOVSCROLL, ES_MULTILINE.
constexpr DWORD RICHEDIT_DEFAULT_STYLE = WS_VSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;
// Text colour (0x00RRGGBB) and text limit of a new rich edit.
constexpr DWORD RICHEDIT_DEFAULT_TEXT_COLOR = 0x141414;
constexpr int RICHEDIT_DEFAULT_LIMIT = 256;
// Inset of the text area inside a new rich edit, on every side.
constexpr int RICHEDIT_DEFAULT_PADDING = 5;
// Extra gap left of the vertical bar.
constexpr int RICHEDIT_BAR_GAP = 10;
// Colour of the tip text.
constexpr Gdiplus::ARGB RICHEDIT_TIP_COLOR = 0xFF808080;
// Largest zoom numerator and denominator.
constexpr int RICHEDIT_MAX_ZOOM = 64;
// Corner of the skin frame's nine-grid.
constexpr int RICHEDIT_FRAME_CORNER = 4;
// Frames of the skin strip.
constexpr int RICHEDIT_FRAME_COUNT = 4;
// Commands of the context menu.
enum {
    RICHEDIT_CMD_UNDO = 101,
    RICHEDIT_CMD_CUT = 102,
    RICHEDIT_CMD_COPY = 103,
    RICHEDIT_CMD_PASTE = 104,
    RICHEDIT_CMD_CLEAR = 105,
    RICHEDIT_CMD_SELECTALL = 106,
    RICHEDIT_CMD_REDO = 107,
};

class QELVO_API MRichEdit : public MPanel {
public:
    // A panel enabled whatever enabled says, a tab stop with an empty title and tip as tip text.
    MRichEdit(MObject* parent, UINT id, MRect rect, LPCWSTR tip, int visible, int enabled);
    // Releases the host (and with it the services).
    virtual ~MRichEdit();

    // --- MRichEdit hooks, in slot order ---
    // Sends one message to the services; 1 (S_FALSE) without a host, result untouched.
    virtual HRESULT TxSendMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The services redrew their view; 1.
    virtual BOOL OnTxViewChanged(BOOL update);
    // A notification of the services (EN_CHANGE keeps the title and the tip current).
    virtual void OnTxNotify(DWORD code, void* data);

    // --- MControl ---
    // Once: binds the bars, makes the host with the edit style and the title, activates it.
    void InitControl(PaintManager* manager) override;
    // The four-state skin frame with the tip text, then the services' text.
    int DrawControl(HDC& hdc, MRect clip) override;
    // State 2 or 0; the services get WM_SETFOCUS or WM_KILLFOCUS; 1 when the state changed.
    int SetControlFocus(int focus) override;
    // Window messages meant for the text: mouse, keys, IME, context menu and its commands.
    LRESULT OnWindowMessage(UINT msg, UINT wParam, LONG lParam) override;
    // A drag of the vertical bar scrolls the text; every notice goes on to the parent.
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    // Places the bars and the text area inside the padding.
    void SetControlRect(MRect rect) override;
    // State 0 or 3 and a grey or the own text colour.
    void SetControlEnabled(int enabled) override;
    // Ticks of the services' timers reach them as WM_TIMER with their id.
    int OnControlTimer() override;
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    // The wheel scrolls by lines while the vertical bar shows.
    int OnControlScroll(int type, UINT direction, MPoint pt) override;
    // Only the accelerator; typed keys reach the text as window messages.
    int OnControlKeyDown(UINT key, UINT count, UINT modifiers) override;

    // --- MControlFont ---
    // The family, then SetFont(); no repaint.
    void SetTextFont(MString family) override;
    // The text colour (its 24 colour bits) for text and caret; no repaint.
    void SetTextColor(Gdiplus::Color colour) override;
    // Replaces the whole text (not undoable).
    void SetControlTitle(LPCWSTR text) override;
    // The text as the services hold it; the stored title without a host.
    MString GetControlTitle() override;

    // --- host and services ---
    // The host; null until InitControl made one.
    CTxtWinHost* GetTextHost() { return m_pHost; }
    // The services; null without a host.
    ITextServices* GetTextServices();
    // Frame state (RICHEDIT_STATE_*).
    int GetState() { return m_nState; }

    // --- tip, icon, font, colour ---
    void SetTipInfo(LPCWSTR text);
    MString GetTipInfo() { return m_strTip; }
    // An icon from the window's image cache (drawn by CLogonEdit); 0 when it cannot be loaded.
    int SetIconImage(LPCWSTR path, int count);
    DWORD GetTextColor() { return m_dwTextColour; }
    // A new font (the caller owns it) from the control's family, size and style.
    HFONT GetDefaultFont();
    using MControlFont::SetFont;
    // Gives the control's font to the services.
    void SetFont();
    // Gives this font to the services; the control's font fields stay.
    void SetFont(LPCWSTR face, int size, int bold, int underline, int italic);

    // --- plain properties ---
    int IsMultiLine() { return (m_dwStyle & ES_MULTILINE) ? 1 : 0; }
    // Takes effect for a host made afterwards.
    void SetMultiLine(int on);
    long GetWinStyle() { return (long)m_dwStyle; }
    void SetWinStyle(long style) { m_dwStyle = (DWORD)style; }
    int IsWantTab() { return m_bWantTab; }
    void SetWantTab(int on) { m_bWantTab = on; }
    int IsWantReturn() { return m_bWantReturn; }
    void SetWantReturn(int on) { m_bWantReturn = on; }
    int IsWantCtrlReturn() { return m_bWantCtrlReturn; }
    void SetWantCtrlReturn(int on) { m_bWantCtrlReturn = on; }
    int IsRich() { return m_bRich; }
    void SetRich(int on);
    int IsReadOnly() { return m_bReadOnly; }
    void SetReadOnly(int on);
    int GetWordWrap() { return m_bWordWrap; }
    void SetWordWrap(int on);
    int GetPassword() { return m_bPassword; }
    void SetPassword(int on);
    WCHAR GetPassWordChar() { return m_chPassword; }
    void SetPassWordChar(WCHAR ch);
    int GetLimitText() { return m_nLimitText; }
    void SetLimitText(int limit);
    RECT GetTextPadding() { return m_rcPadding; }
    // Repaints; the text area follows at the next SetControlRect.
    void SetTextPadding(RECT padding);
    int IsAccumulateDBCMode() { return m_bAccumulateDBC; }
    void SetAccumulateDBCMode(int on) { m_bAccumulateDBC = on; }
    // The services' drop target; null without one.
    IDropTarget* GetTxDropTarget();

    // --- message wrappers (one services message each) ---
    long GetTextLength(DWORD flags = GTL_DEFAULT);
    int GetModify();
    void SetModify(int modified = 1);
    void GetSel(CHARRANGE& range);
    void GetSel(long& start, long& end);
    int SetSel(CHARRANGE& range);
    int SetSel(long start, long end);
    void ReplaceSel(LPCWSTR text, int undoable);
    void ReplaceSelW(LPCWSTR text, int undoable);
    MString GetSelText();
    int SetSelAll();
    int SetSelNone();
    int GetZoom(int& numerator, int& denominator);
    // 0 without sending for a numerator or denominator above 64.
    int SetZoom(int numerator, int denominator);
    int SetZoomOff();
    WORD GetSelectionType();
    int GetAutoURLDetect();
    int SetAutoURLDetect(int on);
    DWORD GetEventMask();
    DWORD SetEventMask(DWORD mask);
    // Turns file drops on or off in the event mask; other events stay as they are.
    DWORD SetDropAcceptFile(int accept);
    // The text from start to end (-1 or past the text: its end); "" for a bad range.
    MString GetTextRange(long start, long end);
    void HideSelection(int hide, int permanent);
    void ScrollCaret();
    int InsertText(long position, LPCWSTR text, int undoable = 0);
    int AppendText(LPCWSTR text, int undoable = 0);
    DWORD GetDefaultCharFormat(CHARFORMAT2W& format);
    int SetDefaultCharFormat(CHARFORMAT2W& format);
    DWORD GetSelectionCharFormat(CHARFORMAT2W& format);
    int SetSelectionCharFormat(CHARFORMAT2W& format);
    int SetWordCharFormat(CHARFORMAT2W& format);
    DWORD GetParaFormat(PARAFORMAT2& format);
    int SetParaFormat(PARAFORMAT2& format);
    int CanUndo();
    int CanRedo();
    int CanPaste(UINT format = 0);
    int Undo();
    int Redo();
    // Deletes the whole text.
    void Clear();
    // Copy and Cut do nothing in a password field.
    void Copy();
    void Cut();
    void Paste();
    int GetLineCount();
    // The line, at most maximum characters (a negative maximum counts as 0).
    MString GetLine(int line, int maximum);
    int LineIndex(int line = -1);
    int LineLength(int index = -1);
    int LineScroll(int lines, int characters = 0);
    long LineFromChar(long index);
    MPoint PosFromChar(UINT index);
    int CharFromPos(MPoint pt);
    void EmptyUndoBuffer();
    UINT SetUndoLimit(UINT limit);
    void LineUp();
    void LineDown();
    void PageUp();
    void PageDown();
    void HomeUp();
    void EndDown();
    void LineLeft();
    void LineRight();
    void PageLeft();
    void PageRight();
    void HomeLeft();
    void EndRight();

    // --- rich text files ---
    // Writes the text as RTF; the characters written, 0 when the file cannot be written.
    DWORD SaveRtf(LPCWSTR path);
    // Replaces the text with an RTF file; 0 when it cannot be read.
    DWORD LoadRtf(LPCWSTR path);
    long StreamOut(int format, EDITSTREAM& stream);
    long StreamIn(int format, EDITSTREAM& stream);
    static DWORD CALLBACK RtfWriteCallback(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done);
    static DWORD CALLBACK RtfReadCallback(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done);

protected:
    // Draws the four skin frames into the frame cache and copies the current one;
    // skinWidth is the width the frame covers; tipCentred centres the tip 2 px lower.
    void DrawFrame(HDC& hdc, int skinWidth, bool drawTip, bool tipCentred);
    // The services' drawing over the host's client rectangle.
    void DrawServices(HDC& hdc, MRect clip);
    // Places the bars for the text area (barGap: extra room left of the vertical bar;
    // onlyVisibleBar: a hidden vertical bar is not placed) and gives the host the rest.
    void LayoutText(MRect text, int barGap, bool onlyVisibleBar);
    // A repaint request (flag 1) when the tip shows or goes with newText.
    void CheckTip(const MString& newText);
    // Sends a message with result initialised to 0; the result.
    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // The mouse part of OnWindowMessage.
    LRESULT OnMouseMessage(UINT msg, UINT wParam, LONG lParam);
    // WM_CONTEXTMENU: the edit menu at the point.
    LRESULT OnContextMenu(UINT wParam, LONG lParam);
    // The state changes to state; a repaint with flag when visible; true when it changed.
    bool ChangeState(int state, int flag);
    // A font as GetDefaultFont makes it from these values.
    HFONT MakeFont(LPCWSTR face, int size, int bold, int underline, int italic);
    // The GDI+ family of the control's font: the window's, the system's, or a generic sans-serif.
    std::unique_ptr<Gdiplus::FontFamily> MakeTextFamily();

    int m_nState;
    CTxtWinHost* m_pHost;
    int m_bWantTab;
    int m_bWantReturn;
    int m_bWantCtrlReturn;
    int m_bRich;
    int m_bReadOnly;
    int m_bPassword;
    int m_bWordWrap;
    DWORD m_dwTextColour;
    int m_nLimitText;
    DWORD m_dwStyle;
    int m_bRichInitialised;
    int m_bAccumulateDBC;
    MString m_strTip;
    RECT m_rcPadding;
    WCHAR m_chPassword;
    Gdiplus::Image* m_pIconImage;   // owned by the window's image cache
    int m_nIconWidth;
    int m_nIconHeight;
    int m_nIconCount;
    int m_nNotifyDepth;             // OnTxNotify re-entry guard
};

// A single-line rich edit whose text runs in a 16-pixel band centred in its frame.
class QELVO_API MEditEx : public MRichEdit {
public:
    MEditEx(MObject* parent, UINT id, MRect rect, LPCWSTR tip, int visible, int enabled);

    // --- MControl ---
    // The text band: the padding's left and right, 16 pixels centred vertically.
    void SetControlRect(MRect rect) override;
    // The skin frame with the tip centred in the band, then the text.
    int DrawControl(HDC& hdc, MRect clip) override;
};

// Edit style of MEditEx and CLogonEdit: WS_HSCROLL and ES_AUTOHSCROLL, one line.
constexpr DWORD SINGLE_LINE_EDIT_STYLE = WS_HSCROLL | ES_AUTOHSCROLL;
// Half the height of MEditEx's text band.
constexpr int EDITEX_HALF_BAND = 8;

// Layout of CLogonEdit.
constexpr int LOGON_FONT_SIZE = 16;
constexpr RECT LOGON_PADDING = {50, 16, 5, 5};
constexpr int LOGON_TEXT_TOP = 14;
constexpr int LOGON_TEXT_BOTTOM = 5;
constexpr int LOGON_ICON_X = 5;
constexpr int LOGON_ICON_Y = 16;
constexpr Gdiplus::ARGB LOGON_GREY = 0xFE898989;
constexpr int LOGON_CAPTION_SIZE = 9;
constexpr int LOGON_TIP_SIZE = 14;
constexpr int LOGON_LABEL_HEIGHT = 16;
constexpr int LOGON_LABEL_RIGHT_ROOM = 60;
constexpr int LOGON_CAPTION_X = 2;

// A flat single-line field: icon at the left, a grey rule along the bottom and
// a tip that becomes a small caption once text exists.
class QELVO_API CLogonEdit : public MRichEdit {
public:
    CLogonEdit(MObject* parent, UINT id, MRect rect, LPCWSTR tip, int visible, int enabled);

    // --- MControl ---
    void SetControlRect(MRect rect) override;
    // One frame: icon, rule, tip or caption, then the text.
    int DrawControl(HDC& hdc, MRect clip) override;
    // No hover state; 0.
    int OnControlMouseMove(UINT flags, MPoint pt) override;

    // Where the tip's 16-pixel line starts inside the control: in the field while
    // the text is empty, the caption's corner once text exists.
    MPoint GetLabelOrigin();
    // Pixel size of the tip's font: 14 in the field, 9 as a caption.
    int GetLabelSize() { return m_strTitle.IsEmpty() ? LOGON_TIP_SIZE : LOGON_CAPTION_SIZE; }

private:
    void DrawLabel(Gdiplus::Graphics& g, int w, int h);
};

// Layout and look of CSpinButton.
constexpr DWORD SPIN_EDIT_STYLE = WS_HSCROLL | ES_NUMBER | ES_AUTOHSCROLL;
constexpr Gdiplus::ARGB SPIN_TEXT_COLOR = 0xFE050505;
constexpr int SPIN_BUTTON_ROOM = 15;
constexpr int SPIN_BUTTON_MARGIN = 4;
constexpr int SPIN_DEFAULT_MAX = 100;
constexpr const wchar_t* SPIN_UP_IMAGE = L"img_spin_up.png";
constexpr const wchar_t* SPIN_DOWN_IMAGE = L"img_spin_down.png";
constexpr const wchar_t* SPIN_BUTTON_CLASS = L"CImageButton";

// A number field whose two image buttons step the value through a range, wrapping at both ends.
class QELVO_API CSpinButton : public MRichEdit {
public:
    // A rich edit without tip, always enabled, showing "0" in the range 0..100.
    CSpinButton(MObject* parent, UINT id, MRect rect, int visible, int enabled);

    // --- MRichEdit ---
    // EN_CHANGE: the typed number, clamped to the range, becomes the value.
    void OnTxNotify(DWORD code, void* data) override;

    // --- MControl ---
    // The rich edit, then the up and down buttons (ids 30 and 31).
    void InitControl(PaintManager* manager) override;
    // The buttons follow; the field keeps its frame and text colour.
    void SetControlEnabled(int enabled) override;
    // The text band left of the buttons, the buttons at the right.
    void SetControlRect(MRect rect) override;
    // The buttons' clicks step the value (code 28 to the parent); nothing goes further.
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    // The skin frame left of the buttons, then the text.
    int DrawControl(HDC& hdc, MRect clip) override;

    // --- value ---
    // Shows v as decimal text; no notification.
    void SetCurValue(int value);
    // Stores the range; the value is not clamped.
    void SetRange(int minimum, int maximum);
    int GetCurValue() { return m_nValue; }
    int GetMinValue() { return m_nMin; }
    int GetMaxValue() { return m_nMax; }
    // The buttons; null until InitControl made them.
    MControlFont* GetUpButton() { return m_pUp; }
    MControlFont* GetDownButton() { return m_pDown; }

private:
    // Steps by delta, wrapping past an end, and tells the parent.
    void Step(int delta);
    // Rewrites the text with the value (no notification) and repaints.
    void ShowValue();

    int m_nValue;
    int m_nMin;
    int m_nMax;
    MControlFont* m_pUp;     // child control "CImageButton" 30
    MControlFont* m_pDown;   // child control "CImageButton" 31
    int m_bSyncing;          // SetCurValue is rewriting the text
};

} // namespace Qelvo
