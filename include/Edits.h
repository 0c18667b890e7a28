// The edits family: the single-line text field with its native box, the two
// number edits with step buttons and a two-digit box, and the painted spin
// field.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MControlFont.h"
#include "MPanel.h"
#include "InPlaceEdit.h"
#include <memory>

namespace Qelvo {

// The owner's half of in-place editing (framework), held by the fields.
template <class Editor>
class InPlaceEditor;

// Visual states of the edit fields.
enum { EDIT_STATE_NORMAL = 0, EDIT_STATE_HOVER = 1, EDIT_STATE_PRESSED = 2, EDIT_STATE_DISABLED = 3 };
// State slots of an edit field's frame cache.
constexpr int EDIT_STATE_FRAMES = 4;

// ===== single-line edit =====

// Defaults of a new MEdit.
constexpr COLORREF MEDIT_EDIT_BK_COLOR = 0x222527;
constexpr Gdiplus::ARGB MEDIT_TEXT_COLOR = 0xFE050505;
constexpr int MEDIT_TEXT_LIMIT = 120;
constexpr int MEDIT_BACK_CORNER = 10;
// The mask character of password mode unless SetPassWordChar names another.
constexpr WCHAR MEDIT_PASSWORD_CHAR = 0x25CF;
// The box's inset from the field's edges when no text rectangle is known.
constexpr int MEDIT_BOX_INSET = 6;
// Colour of the tip text shown while the field is empty.
constexpr COLORREF MEDIT_TIP_COLOR = 0xB4B4B4;

class MEdit;

// What the native boxes of the fields share, over their owner type: every
// change of the box's text goes into the owner (SetEditText), then
// NOTIFY_EDITCHANGE and a repaint; colour replies from the owner's edit
// colours; the owner's pointer to the box (of type Self*) is cleared when
// the box goes; NOTIFY_EDITHIDE at focus loss. Deletes itself with its window.
template <class Owner, class Self>
class FieldBox : public InPlaceEditBase {
public:
    // --- InPlaceEditBase ---
    // A text other than the owner's becomes its text, then NOTIFY_EDITCHANGE
    // and a repaint; 1 when handled, 0 while inactive or without owner.
    int OnEditChanged() override {
        Owner* owner = GetOwner();
        if (!m_bActive || !owner) return 0;
        EditTextBuffer text;  // wiped when it goes: it may hold a password
        text.ReadFrom(m_hWnd);
        if (owner->GetTitleEx().Compare(text.Text()) != 0) {
            owner->SetEditText(text.Text());
            text.Wipe();
            if (!NotifyOwner(NOTIFY_EDITCHANGE)) return 1;  // the owner took this box with it
            RepaintOwner();
        }
        return 1;
    }
    // The owner's edit background; EDIT_NO_COLOR gives no reply.
    COLORREF GetReplyBkColor() override { return GetOwner() ? GetOwner()->GetEditBKColor() : EDIT_NO_COLOR; }
    // The owner's text colour.
    COLORREF GetReplyTextColor() override { return GetOwner() ? GetOwner()->GetEditTextColor() : 0; }
    // Writes null through m_ppOwnerSlot and forgets it.
    void ClearOwnerSlot() override {
        if (m_ppOwnerSlot && *m_ppOwnerSlot == this) *m_ppOwnerSlot = nullptr;
        m_ppOwnerSlot = nullptr;
    }

    // The owner; null after DetachOwner.
    Owner* GetOwner() const { return static_cast<Owner*>(m_pEditOwner); }
    // EM_LIMITTEXT with limit.
    void SetLimitText(int limit) { SendMessageW(EM_LIMITTEXT, (WPARAM)limit, 0); }
    // Sends NOTIFY_EDITHIDE for the owner.
    void ReportEditHide() { NotifyOwner(NOTIFY_EDITHIDE); }
    // The system edit's own handling of a message.
    LRESULT CallDefault(UINT msg, WPARAM wParam, LPARAM lParam) {
        return IsWindowAlive() ? CallWindowProcW(m_pPrevProc, m_hWnd, msg, wParam, lParam) : 0;
    }

    // The owner's pointer to this box; null is written through it when the window goes.
    Self** m_ppOwnerSlot;

protected:
    FieldBox() : InPlaceEditBase(true), m_ppOwnerSlot(nullptr) {}
    // A host that deletes the object itself leaves no pointer to it behind.
    ~FieldBox() override { ClearOwnerSlot(); }
};

// The native box of an MEdit: a superclass of "Edit" (window class
// "EditWindow", shared with CEditWindow) over the field's text rectangle. It
// writes every change into the field, reports NOTIFY_EDITCHANGE and, when it
// loses the focus, NOTIFY_EDITHIDE with the field's id; it drops typed
// characters while the field blocks them. Deletes itself with its window.
class QELVO_API CEditWnd : public FieldBox<MEdit, CEditWnd> {
public:
    CEditWnd();
    virtual ~CEditWnd();

    // --- MWindow ---
    // "EditWindow".
    LPCWSTR GetWindowClassName() const override;
    // Drops WM_CHAR while the owner blocks characters; the rest as every in-place box.
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Creates, shows and focuses the box over the field's text rectangle.
    void Init(MEdit* owner);
};

// A windowless text field: a skinned four-state background, its text (or a
// grey tip while it is empty) and an optional icon at the right end. Typing
// happens in a CEditWnd opened over the text when the field takes the focus
// or is pressed, and hidden when it loses the focus. Password, number-only,
// read-only and multi-line modes, a text limit and a character block.
// Notifies NOTIFY_PRESS, NOTIFY_CLICK, NOTIFY_SUBCLICK and NOTIFY_ICONUP
// (icon press and release), NOTIFY_EDITSHOW and NOTIFY_EDITHIDE, and from
// the box NOTIFY_EDITCHANGE and NOTIFY_EDITHIDE.
class QELVO_API MEdit : public MControlFont {
public:
    // An empty field showing tip (null: none) while empty; a tab stop.
    MEdit(MObject* parent, UINT id, MRect rect, LPCWSTR tip, int visible, int enabled);
    // Frees the icon and destroys the box.
    virtual ~MEdit();

    // --- MControlFont ---
    // Stores a different text (null: empty), puts it into the box and repaints.
    void SetControlTitle(LPCWSTR text) override;
    // Ends an open edit, then the text.
    MString GetControlTitle() override;

    // --- MControl ---
    // Background, text or tip (masked in password mode), icon.
    int DrawControl(HDC& hdc, MRect clip) override;
    // Focus opens the box, its loss ends the edit; 0 while disabled.
    int SetControlFocus(int focus) override;
    // A new rectangle ends the edit and destroys the box.
    void SetControlRect(MRect rect) override;
    // Normal or disabled look.
    void SetControlEnabled(int enabled) override;
    // Hover of the field and of its icon.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // Press on the text opens the box (NOTIFY_PRESS); on the icon ends it (NOTIFY_SUBCLICK).
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // NOTIFY_ICONUP on the icon; NOTIFY_CLICK after a press on the text.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    // Space while editing: NOTIFY_PRESS then NOTIFY_CLICK.
    int OnControlKeyDown(UINT key, UINT count, UINT modifiers) override;

    // --- texts ---
    // The tip shown while the field is empty (null: none); no repaint.
    void SetTipInfo(LPCWSTR text);
    MString GetTipInfo() { return m_strTip; }
    // Stores a different text (null: empty); no repaint, the box untouched.
    void SetEditText(LPCWSTR text);
    // The open box's text, else the field's.
    MString GetEditText();
    // The text, without ending an edit.
    MString GetTitleEx() { return m_strTitle; }

    // --- modes ---
    // Password mode; reaches an open box at once.
    void EnablePassWord(int on);
    int IsPassWordMode() { return m_bPassword; }
    // Multi-line mode, for the next box.
    void EnableMultLine(int on);
    int IsMultLineMode() { return m_bMultiLine; }
    // Read-only: no box opens any more.
    void SetReadOnly(int on);
    int IsReadOnly() { return m_bReadOnly; }
    // Digits only, for the next box.
    void SetNumberOnly(int on);
    int IsNumberOnly() { return m_bNumberOnly; }
    // 0 makes the box drop typed characters (Backspace and Ctrl+V too), at once.
    void EnableCharMessage(int allowed);
    int GetCharMessage() { return m_bCharMessage; }
    // The mask character; 0 means the default; reaches an open box in password mode.
    void SetPassWordChar(WCHAR mask);
    WCHAR GetPassWordChar() { return m_wPasswordChar; }
    // The character password mode shows.
    WCHAR GetMaskChar() const { return m_wPasswordChar ? m_wPasswordChar : MEDIT_PASSWORD_CHAR; }
    // Characters the box accepts, applied at every opening.
    void SetLimitText(int limit);
    int GetLimitText() { return m_nLimitText; }

    // --- colours ---
    // The box's background (EDIT_NO_COLOR: the system's colours); a box keeps the brush it made.
    void SetEditBKColor(COLORREF colour);
    COLORREF GetEditBKColor() { return m_crEditBk; }
    // The text colour as COLORREF.
    COLORREF GetEditTextColor();

    // --- layout ---
    // A text rectangle (window coordinates) in place of the computed one; no repaint.
    void SetTextRect(MRect rect);
    // The given text rectangle, else the computed one.
    MRect GetTextRect();
    // Loads the icon from the skin folder, cut into count frames; 1, or 0 (and no icon).
    int SetIconImage(LPCWSTR fileName, int count);
    MRect GetIconRect() { return m_rcIcon; }
    int GetIconState() { return m_nIconState; }
    int GetState() { return m_nState; }

    // --- the box ---
    // 1 while the box is shown and has the keyboard focus.
    int IsEditFocused();
    // Replaces the box pointer (the box clears it when it goes).
    void SetEditWindow(CEditWnd* edit);
    // The box, or null.
    CEditWnd* GetEditWindow();
    // Sets the focused flag (nothing in the library calls it).
    void SetFocused(int focused) { m_bFocused = focused; }
    // The copy of the field's font the box shows.
    HFONT GetBoxFont();

protected:
    // The text rectangle, computed anew when force is set or none is stored.
    MRect CalcTextRect(int force);
    // Opens the box over the text (nothing when read-only or disabled).
    void ShowEdit();
    // Ends an open edit: commits a changed text, hides the box, NOTIFY_EDITHIDE.
    void HideEdit();

private:
    // HideEdit; title (when given) receives the text as it ends. False when
    // host code deleted the field meanwhile.
    bool EndEdit(MString* title);
    // Sets the visual and icon states; true when either changed.
    bool SetStates(int state, int iconState);
    // The icon rectangle for the control rectangle.
    void PlaceIcon();
    // The box's mask follows the password mode and character.
    void SyncMask();

    MString m_strTip;
    int m_bPassword;
    int m_bMultiLine;
    int m_bReadOnly;
    int m_bNumberOnly;
    int m_bCharMessage;
    int m_nLimitText;
    WCHAR m_wPasswordChar;
    COLORREF m_crEditBk;
    int m_nState;
    int m_nCorner;
    std::unique_ptr<Gdiplus::Image> m_pIcon;
    int m_nIconWidth;
    int m_nIconHeight;
    int m_nIconCount;
    MRect m_rcIcon;
    int m_nIconState;
    MRect m_rcText;
    int m_bTextRectGiven;
    std::unique_ptr<InPlaceEditor<CEditWnd>> m_edit;
};

// ===== number edits =====

// Defaults of a new number edit.
constexpr COLORREF NUMBER_EDIT_BK_COLOR = 0x604E3A;
constexpr Gdiplus::ARGB NUMBER_EDIT_TEXT_COLOR = 0xFF050505;
constexpr int NUMBER_EDIT_BACK_CORNER = 6;
// The highest value a step reaches, and the digits the box accepts.
constexpr int NUMBER_EDIT_CEILING = 20;
constexpr int NUMBER_EDIT_DIGITS = 2;

class NumberEditBase;

// Where one step button of a number edit sits: from the control's left or
// right edge, and around its vertical middle m.
struct NumberEditButtonPlace {
    int fromRight;         // 1: x offsets from the right edge, 0: from the left
    int x1, y1, x2, y2;    // (edge + x1, m + y1, edge + x2, m + y2)
};
// What tells the two number edits apart.
struct NumberEditStyle {
    LPCWSTR upImage, downImage;           // step button images, 4 frames each
    NumberEditButtonPlace up, down;       // button places
    int floor;                            // lowest value a step down reaches
};

// The two-digit box of a number edit (ES_NUMBER, centred), a superclass of
// "Edit" named by the edit's style. Writes every change into the edit,
// reports NOTIFY_EDITCHANGE and, at focus loss, NOTIFY_EDITHIDE with the
// edit's id. Deletes itself with its window.
class QELVO_API NumberEditWndBase : public FieldBox<NumberEditBase, NumberEditWndBase> {
public:
    virtual ~NumberEditWndBase();

    // --- MWindow ---
    // The class named by the owner's style.
    LPCWSTR GetWindowClassName() const override;

    // Creates, shows and focuses the box over the edit's text rectangle.
    void Init(NumberEditBase* owner);

protected:
    explicit NumberEditWndBase(LPCWSTR className);

private:
    LPCWSTR m_pszClass;
};

// The box of NumberEdit ("CNumberEditWnd").
class QELVO_API CNumberEditWnd : public NumberEditWndBase {
public:
    CNumberEditWnd();
};

// The box of NumberEdit2 ("CNumberEditWnd2").
class QELVO_API CNumberEditWnd2 : public NumberEditWndBase {
public:
    CNumberEditWnd2();
};

// A small numeric box: a skinned background with the value (the title, as
// decimal text) centred on it, two CImageButton children (ids 20 and 21)
// that step it by one up to 20 and down to the style's floor, and a
// two-digit native box for typing. Typed values are not clamped until the
// next step. Notifies NOTIFY_CLICK after a step changed the value,
// NOTIFY_EDITSHOW, NOTIFY_EDITHIDE, NOTIFY_PRESS and NOTIFY_CLICK for Space,
// and passes the buttons' other notifications on with their ids.
class QELVO_API NumberEditBase : public MPanel {
public:
    virtual ~NumberEditBase();

    // --- MControlFont ---
    // Stores a different text (null: empty), puts it into the box and repaints.
    void SetControlTitle(LPCWSTR text) override;
    // Ends an open edit, then the text.
    MString GetControlTitle() override;

    // --- MControl ---
    // Binds the scroll bars, creates and places the step buttons.
    void InitControl(PaintManager* manager) override;
    // Background and value; the buttons draw themselves.
    int DrawControl(HDC& hdc, MRect clip) override;
    // Focus opens the box, its loss ends the edit; 0 while disabled.
    int SetControlFocus(int focus) override;
    // Steps on the buttons' clicks (ignored while disabled); the rest goes to the parent.
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    // Stores the rectangle and places the buttons.
    void SetControlRect(MRect rect) override;
    // Normal or disabled look, passed to the buttons.
    void SetControlEnabled(int enabled) override;
    // No hover look.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // A press opens the box.
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // No pressed look.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    // Space while editing: NOTIFY_PRESS then NOTIFY_CLICK.
    int OnControlKeyDown(UINT key, UINT count, UINT modifiers) override;

    // --- value and box ---
    // Stores a different text (null: empty); no repaint.
    void SetEditText(LPCWSTR text);
    // The open box's text, else the title.
    MString GetEditText();
    // The title, without ending an edit.
    MString GetTitleEx() { return m_strTitle; }
    // A text rectangle in place of the computed one (until the next draw).
    void SetTextRect(MRect rect);
    // The given text rectangle, else the default one (stored).
    MRect GetTextRect();
    // The edit font (the cached GDI font of the control).
    HFONT GetDefaultFont();
    // Replaces the edit font with one of these; an open box gets it first.
    void SetEditFont(LPCWSTR face, int size, int bold, int underline, int italic);
    // The edit font from the control's family, size and style.
    void SetEditFont();
    // The text colour as COLORREF.
    COLORREF GetEditTextColor();
    void SetEditBKColor(COLORREF colour);
    COLORREF GetEditBKColor() { return m_crEditBk; }
    // Replaces the box pointer (the box clears it when it goes).
    void SetEditWindow(NumberEditWndBase* edit);
    NumberEditWndBase* GetEditWindow();
    int GetState() { return m_nState; }
    // The lowest value a step down reaches.
    int GetFloor() const { return m_style.floor; }
    // The copy of the edit font the box shows.
    HFONT GetBoxFont();

protected:
    // visible as given; always enabled; a tab stop.
    NumberEditBase(MObject* parent, UINT id, MRect rect, int visible, const NumberEditStyle& style,
                   NumberEditWndBase* (*makeBox)());
    // The default text rectangle, stored; the argument is not used.
    MRect CalcTextRect(int);
    // Opens the box over the text (nothing while disabled).
    void ShowEdit();
    // Ends an open edit: commits a changed text, hides the box, NOTIFY_EDITHIDE.
    void HideEdit();

private:
    // HideEdit; title (when given) receives the text as it ends. False when
    // host code deleted the edit meanwhile.
    bool EndEdit(MString* title);
    // One step: +1 up to the ceiling, or -1 down to the floor.
    void Step(int delta);
    // Places the buttons for the control rectangle.
    void PlaceButtons();
    MRect ButtonRect(const NumberEditButtonPlace& place);

    const NumberEditStyle& m_style;
    NumberEditWndBase* (*m_makeBox)();
    COLORREF m_crEditBk;
    int m_nCorner;
    MRect m_rcText;
    int m_bTextRectGiven;
    int m_nState;
    int m_nStepResult;
    MControl* m_pUp;
    MControl* m_pDown;
    std::unique_ptr<InPlaceEditor<NumberEditWndBase>> m_edit;
};

// Steps within 0..20; increment at the left end, decrement at the right.
class QELVO_API NumberEdit : public NumberEditBase {
public:
    NumberEdit(MObject* parent, UINT id, MRect rect, int visible);
};

// Steps within 1..20; small up and down buttons stacked at the right end.
class QELVO_API NumberEdit2 : public NumberEditBase {
public:
    NumberEdit2(MObject* parent, UINT id, MRect rect, int visible);
};

// ===== painted spin field =====

// Defaults of a new spin field.
constexpr int SPIN_DEFAULT_MINIMUM = 1;
constexpr int SPIN_DEFAULT_MAXIMUM = 100;
constexpr int SPIN_DEFAULT_DIGITS = 3;
constexpr Gdiplus::ARGB MSPIN_TEXT_COLOR = 0xFE050505;
constexpr int SPIN_BACK_CORNER = 6;
// The highlight behind the digits while the field has the focus.
constexpr Gdiplus::ARGB SPIN_FOCUS_COLOR = 0xFE3399FF;

// A numeric spin field drawn by the library: the value in a skinned box and
// two CImageButton children (ids 30 up, 31 down) at its right end. Steps
// with the buttons, Up/Down and keypad +/-, wrapping at the ends of its
// range; takes typed digits and Backspace while it has the focus. Every
// change attempt is reported with NOTIFY_SPINCHANGE; the buttons' own
// notifications stay inside.
class QELVO_API MSpinButton : public MPanel {
public:
    // Visible as given; always enabled (the enabled argument is not used).
    MSpinButton(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    virtual ~MSpinButton();

    // --- MControl ---
    // Binds the scroll bars, creates and places the arrow buttons.
    void InitControl(PaintManager* manager) override;
    // Background, focus highlight and value; writes the value into the title.
    int DrawControl(HDC& hdc, MRect clip) override;
    // Stores the focus (keys and highlight); 0 while disabled.
    int SetControlFocus(int focus) override;
    // The arrow buttons' clicks step; every other notification of theirs is swallowed.
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    // Lays out the panel, then stacks the buttons at the right end.
    void SetControlRect(MRect rect) override;
    // Passes the flag to the buttons; normal or disabled look.
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    // Steps, digits and Backspace while focused; Left and Right are swallowed.
    int OnControlKeyDown(UINT key, UINT count, UINT modifiers) override;

    // --- value ---
    // Sets the value (no range check, no notification); repaints when it differs.
    void SetCurValue(int value);
    int GetCurValue() { return m_nValue; }
    // Stores the range; the value is not adjusted.
    void SetRange(int minimum, int maximum);
    int GetMinimum() { return m_nMinimum; }
    int GetMaximum() { return m_nMaximum; }
    // Longest digit string typing may build.
    void SetLimitLength(int digits);
    int GetLimitLength() { return m_nDigits; }
    int GetState() { return m_nState; }

protected:
    // Appends a typed digit (or starts anew past the digit limit), wrapping
    // out-of-range results; NOTIFY_SPINCHANGE in every case.
    void CalcValue(int digit);

private:
    // One step with wrap-around; NOTIFY_SPINCHANGE in every case.
    void Step(int delta);
    // Stores a value; repaints when it differs; true when it did.
    bool StoreValue(int value);
    // Sets the visual state with a state-only repaint; 1 when it changed.
    int SetState(int state);

    int m_nState;
    int m_nValue;
    int m_nMinimum;
    int m_nMaximum;
    int m_nDigits;
    MControl* m_pUp;
    MControl* m_pDown;
};

} // namespace Qelvo
