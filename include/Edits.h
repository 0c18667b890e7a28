// The edits family: the single-line text field with its native box.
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
// Text colour of a disabled field.
constexpr COLORREF EDIT_DISABLED_TEXT_COLOR = 0x808080;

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

// The native box of an MEdit: a superclass of "Edit" (window class
// "EditWindow", shared with CEditWindow) over the field's text rectangle. It
// writes every change into the field, reports NOTIFY_EDITCHANGE and, when it
// loses the focus, NOTIFY_EDITHIDE with the field's id; it drops typed
// characters while the field blocks them. Deletes itself with its window.
class QELVO_API CEditWnd : public InPlaceEditBase {
public:
    CEditWnd();
    virtual ~CEditWnd();

    // --- MWindow ---
    // "EditWindow".
    LPCWSTR GetWindowClassName() const override;
    // Drops WM_CHAR while the owner blocks characters; the rest as every in-place box.
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // --- InPlaceEditBase ---
    // A text other than the field's becomes its text, then NOTIFY_EDITCHANGE
    // and a repaint; 1 when handled, 0 while inactive or without owner.
    int OnEditChanged() override;
    // The field's edit background; EDIT_NO_COLOR gives no reply.
    COLORREF GetReplyBkColor() override;
    // The field's text colour.
    COLORREF GetReplyTextColor() override;
    // Writes null through m_ppOwnerSlot and forgets it.
    void ClearOwnerSlot() override;

    // Creates, shows and focuses the box over the field's text rectangle.
    void Init(MEdit* owner);
    // The field; null after DetachOwner.
    MEdit* GetOwner() const;
    // EM_LIMITTEXT with limit.
    void SetLimitText(int limit);
    // Sends NOTIFY_EDITHIDE for the owner.
    void ReportEditHide();
    // The system edit's own handling of a message.
    LRESULT CallDefault(UINT msg, WPARAM wParam, LPARAM lParam);

    // The field's pointer to this box; null is written through it when the window goes.
    CEditWnd** m_ppOwnerSlot;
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

} // namespace Qelvo
