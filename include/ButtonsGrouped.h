// Grouped buttons: the colour swatch row with a number that the user edits
// in a native box (ColorButtonEx with its ValueEditWnd).
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MControlFont.h"
#include "GroupMember.h"
#include "InPlaceEdit.h"
#include <memory>

namespace Qelvo {

class ColorButtonEx;

// ===== the value editor =====

// Window class of the value editor.
constexpr const wchar_t* VALUE_EDIT_WINDOW_CLASS = L"ValueEditWnd";
// Digits the value editor accepts.
constexpr int VALUE_EDIT_TEXT_LIMIT = 5;
// Text colour of the value editor's colour reply (COLORREF).
constexpr COLORREF VALUE_EDIT_TEXT_COLOR = 0xEFD3B8;

// The native box over a ColorButtonEx's number: digits only, at most five,
// centred, always a child of the frame (also over a layered frame). Every
// change becomes the row's title and reaches the row's parent as
// NOTIFY_EDITCHANGE; losing the keyboard focus reports NOTIFY_EDITHIDE. The
// object deletes itself when its window is destroyed.
class QELVO_API ValueEditWnd : public InPlaceEditBase {
public:
    // No window yet.
    ValueEditWnd();
    // Leaves no pointer to it behind; the window is not destroyed.
    virtual ~ValueEditWnd();

    // --- MWindow ---
    // "ValueEditWnd".
    LPCWSTR GetWindowClassName() const override;

    // --- InPlaceEditBase ---
    // A text other than the owner's title: the owner's SetEditText, then
    // NOTIFY_EDITCHANGE and a repaint of a visible owner; 1 when handled,
    // 0 while inactive or without owner.
    int OnEditChanged() override;
    // The owner's GetEditBKColor (EDIT_NO_COLOR: no reply).
    COLORREF GetReplyBkColor() override;
    // VALUE_EDIT_TEXT_COLOR.
    COLORREF GetReplyTextColor() override;
    // Writes null through m_ppOwnerSlot and forgets it.
    void ClearOwnerSlot() override;

    // Creates, shows and focuses the box at the owner's edit rectangle, with
    // the owner's title, all of it selected.
    void Init(ColorButtonEx* owner);
    // The owner given to Init; null after DetachOwner.
    ColorButtonEx* GetOwner() const;

    // The owner's pointer to this box, set by the owner before Init; null is
    // written through it when the window is destroyed.
    ValueEditWnd** m_ppOwnerSlot;
};

// ===== the colour swatch row =====

// Defaults and layout of a ColorButtonEx.
constexpr Gdiplus::ARGB COLOR_BUTTON_EX_DEFAULT_COLOR = 0xFFFF0000;
constexpr COLORREF COLOR_BUTTON_EX_EDIT_BK_COLOR = 0x6D553F;
constexpr const wchar_t* COLOR_BUTTON_EX_FONT = L"Arial";
constexpr int COLOR_BUTTON_EX_SLOTS = 8;
// Width of the colour strip at the left edge; presses right of it open the box.
constexpr int COLOR_BUTTON_EX_STRIP_WIDTH = 15;
// The number's rectangle: left and right insets, height beyond the font size,
// and the box's offset below the drawn number.
constexpr int COLOR_BUTTON_EX_TEXT_LEFT = 22;
constexpr int COLOR_BUTTON_EX_TEXT_RIGHT = 2;
constexpr int COLOR_BUTTON_EX_TEXT_EXTRA = 6;
constexpr int COLOR_BUTTON_EX_EDIT_DROP = 2;
// Slot fills: normal, disabled, and the lit looks (hover, pressed, checked).
constexpr Gdiplus::ARGB COLOR_BUTTON_EX_FILL_NORMAL = 0xFF0F1620;
constexpr Gdiplus::ARGB COLOR_BUTTON_EX_FILL_DISABLED = 0xFF808080;
constexpr Gdiplus::ARGB COLOR_BUTTON_EX_FILL_LIT = 0xFF78A6D8;
// Number colours (COLORREF): enabled and disabled slots.
constexpr COLORREF COLOR_BUTTON_EX_TEXT = 0xFFFFFF;
constexpr COLORREF COLOR_BUTTON_EX_TEXT_DISABLED = 0x969696;

// A radio-like row: a colour strip at the left and a number beside it. A
// click checks it and unchecks the other rows of its group (ending their
// edits first); with SetShowEdit, a press on the number or the control focus
// opens a ValueEditWnd over it. Visual states: (check ? 4 : 0) + 0 normal,
// 1 hover, 2 pressed; 3 disabled, also when checked.
class QELVO_API ColorButtonEx : public MControlFont, public IGroupMember {
public:
    // Tab stop, unchecked, value 0, no frames; the title holds the number.
    ColorButtonEx(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled);
    // Destroys an edit box that still exists (which deletes it), then the edit font.
    virtual ~ColorButtonEx();

    // --- MObject ---
    // "ColorButtonEx".
    LPCWSTR GetClassNameW() const override;

    // --- MControl ---
    // Renders the eight looks when the cache is stale, then shows the state's slot (3 while disabled).
    int DrawControl(HDC& hdc, MRect clip) override;
    // Visible and enabled: opens (1) or ends (0) the edit, stores the focus flag, repaints; 1. Else 0.
    int SetControlFocus(int focus) override;
    // A changed flag: state normal/checked or disabled, an ended edit when disabled, a repaint.
    void SetControlEnabled(int enabled) override;
    // Hover or not (unless pressed); 1 when the state changed.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // Pressed; on the number, opens the edit box. 1 when taken.
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // Inside after a press: checked, the group check, NOTIFY_CLICK. 1 when the state changed.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    // The accelerator, or Space while focused: checks (when enabled) and sends NOTIFY_KEYCHECK; 1.
    int OnControlKeyDown(UINT key, UINT count, UINT modifiers) override;

    // --- IGroupMember ---
    // The check.
    int GetCheck() override;
    // A copy of the group name.
    MString GetGroupName() override;
    // Check 0 and state 0.
    void ClearGroupCheck() override;
    // HideEdit.
    void EndGroupEdit() override;

    // --- ColorButtonEx ---
    // The strip's colour; a repaint (flag 1) when visible, also for an equal colour.
    void SetColor(Gdiplus::Color colour);
    Gdiplus::ARGB GetColor() const { return m_dwColor; }
    // A new number: the title (and an open box) show it, repaint (flag 1); nothing when it is the current one.
    void SetValue(int value);
    // The title read as a decimal number (no digits: 0).
    int GetValue();
    // Enabled: check and state, and on a change the group check and a repaint. Returns the check.
    int SetCheck(int check);
    // Check and state without the group check (0 ends an open edit first); a repaint.
    void SetControlCheck(int check);
    // The group check; 0 without a parent, else 1.
    int ResetGroupCheck();
    // Stores the group name (null: empty).
    void SetGroupName(LPCWSTR name);
    // Non-zero lets the user edit the number (and sets the font family to "Arial").
    void SetShowEdit(int show);
    int GetShowEdit() const { return m_bShowEdit; }
    // Stores the edit rectangle until it is next computed.
    void SetTextRect(MRect rect);
    // Computes, stores and returns the edit rectangle (window coordinates).
    MRect GetTextRect();
    // GetTextRect (the argument is not used).
    MRect CalcTextRect(int force);
    // The title becomes text when different (null: empty); no repaint.
    void SetEditText(LPCWSTR text);
    // The open box's text, else the title.
    MString GetEditText();
    // A copy of the title.
    MString GetTitleEx();
    // The number's font (Arial at the font size), kept in the cached GDI font.
    HFONT GetDefaultFont();
    // The font the edit box shows: a copy of GetDefaultFont kept while the box lives.
    HFONT GetEditBoxFont();
    // VALUE_EDIT_TEXT_COLOR.
    COLORREF GetEditTextColor();
    // Background of the edit box (EDIT_NO_COLOR: the system's).
    COLORREF GetEditBKColor();
    // Stores the edit box background for boxes made from now on.
    void SetEditBKColor(COLORREF colour);
    // Takes editor as the edit box (null: forgets the box without touching it).
    void SetEditWindow(ValueEditWnd* editor);
    // The edit box, or null.
    ValueEditWnd* GetEditWindow() const;
    // The visual state (0..7; 3 disabled).
    int GetVisualState() const { return m_nState; }
    // The focus flag (lets Space check the row).
    int GetFocusFlag() const { return m_bFocusFlag; }

protected:
    // Opens the edit box over the number; false when host code deleted this control.
    bool ShowEdit();
    // Ends the edit: the box's text becomes the title, the box hides,
    // NOTIFY_EDITHIDE; false when host code deleted this control.
    bool HideEdit();

    Gdiplus::ARGB m_dwColor;
    int m_nState;
    int m_nCheck;
    int m_bDown;
    int m_bFocusFlag;
    MString m_strGroupName;
    int m_nValue;
    COLORREF m_crEditBk;
    int m_bShowEdit;
    MRect m_rcText;

private:
    // Paints the eight looks into the stale cache.
    void RenderLooks(HDC cache, int w, int h);
    // Sends a state-only repaint when the state moved from old.
    int StateChanged(int old);

    class EditSlot;
    std::unique_ptr<EditSlot> m_pEdit;  // the edit box, its font and its lifetime
};

} // namespace Qelvo
