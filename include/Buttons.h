// The button family: the skinned push button MButton and its variants, and
// the check types (check box, radio, select, colour swatch, switch, text
// check). Every button renders all its looks once into its frame cache, side
// by side, and a change of state only switches the slot copied to the window.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "MControlFont.h"
#include "GroupMember.h"
#include "InPlaceEdit.h"
#include <memory>

namespace Qelvo {

// Corner of the nine-grid stretch of a push button's strip frames until SetFrameSize.
constexpr int BUTTON_DEFAULT_CORNER = 8;
// Frames of an icon strip until SetIconImage.
constexpr int BUTTON_DEFAULT_ICON_FRAMES = 4;

// An icon image loaded from the skin folder and owned by its button, cut
// into frames side by side.
class QELVO_API IconStrip {
public:
    IconStrip();
    ~IconStrip();
    IconStrip(const IconStrip&) = delete;
    IconStrip& operator=(const IconStrip&) = delete;
    // Loads skin folder + name with frames (below 1: 1), freeing the icon it
    // replaces; 1, or 0 with no icon left when the file does not load.
    int Load(LPCWSTR name, int frames);
    // The image, or null.
    Gdiplus::Image* Image() const { return m_image.get(); }
    int FrameWidth() const { return m_nFrameWidth; }
    int FrameHeight() const { return m_nFrameHeight; }
    int FrameCount() const { return m_nFrameCount; }
private:
    std::unique_ptr<Gdiplus::Image> m_image;
    int m_nFrameWidth;
    int m_nFrameHeight;
    int m_nFrameCount;
};

// The skinned push button: four looks (normal, hover, pressed, disabled)
// from the first four frames of its strip, nine-grid stretched, with the
// title centred over each; NOTIFY_PRESS on a press, NOTIFY_CLICK on a
// release inside after a press; the hand cursor while hovered.
class QELVO_API MButton : public MControlFont {
public:
    // Enabled and visible as given, responsive; state normal whatever enabled says.
    MButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled);
    // Frees the icon.
    virtual ~MButton();

    // --- MControl ---
    // Renders the four looks when the cache is stale, then copies the current one.
    int DrawControl(HDC& hdc, MRect clip) override;
    // A changed flag: normal (enabled) or disabled, and a state-only repaint.
    void SetControlEnabled(int enabled) override;
    // Hover inside, normal outside (unless pressed), with the cursor; 1 when the state changed.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // Pressed inside, NOTIFY_PRESS before the repaint; 1 when the state changed.
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // Hover inside (NOTIFY_CLICK after the repaint when it was pressed), normal outside.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;

    // --- MButton ---
    // Corner of the nine-grid stretch; no repaint.
    void SetFrameSize(int size);
    // Where the title goes, relative to the control (empty: the whole control); no repaint.
    void SetTextRect(MRect rect);
    // Loads an icon strip from the skin folder (below 1 frame: 1); 0 and no icon when it does not load.
    int SetIconImage(LPCWSTR name, int frames);
    // The visual state: 0 normal, 1 hover, 2 pressed, 3 disabled.
    int GetVisualState() { return m_nState; }

protected:
    // Renders the four looks into the cache when it is stale (subclasses show their own slot).
    void RenderLooks(HDC& hdc);
    // The image buttons' looks: strip frames at natural size and the icon's
    // first frame centred, no title; when the cache is stale.
    void RenderImageLooks(HDC& hdc);

    int m_nState;
    int m_nFrameSize;
    IconStrip m_icon;
    MRect m_rcText;
};

// A push button drawn from its strip frames at their natural size with a
// centred icon and no title; while hovered it can show its title in the
// window's balloon tip (SetAlrBladderMode).
class QELVO_API CImageButton : public MButton {
public:
    CImageButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled);
    virtual ~CImageButton();

    // --- MControl ---
    // Renders frames and icon into four slots when stale, copies the current one.
    int DrawControl(HDC& hdc, MRect clip) override;
    // MButton's move, then the balloon when the state changed.
    int OnControlMouseMove(UINT flags, MPoint pt) override;

    // --- CImageButton ---
    // Balloon placement while hovered (0: no balloon); nothing else.
    void SetAlrBladderMode(AIRBLADDER_MODE mode);

protected:
    AIRBLADDER_MODE m_balloonMode;
};

// ===== check types =====

// Slots of the box-like check types: four looks unchecked, four checked.
constexpr int CHECK_SLOT_COUNT = 8;
// Added to a look's slot while checked.
constexpr int CHECK_SLOT_CHECKED = 4;
// Default colours of check boxes and radio buttons (title, checked title).
constexpr Gdiplus::ARGB CHECK_DEFAULT_TEXT_COLOR = 0xFFB8D3EF;
constexpr Gdiplus::ARGB CHECK_DEFAULT_CHECKED_COLOR = 0xFFFFFFFF;
// Default colours of text check buttons (the normal one also of select buttons).
constexpr Gdiplus::ARGB TEXT_CHECK_DEFAULT_TEXT_COLOR = 0xFEFFFFFF;
constexpr Gdiplus::ARGB TEXT_CHECK_DEFAULT_HOVER_COLOR = 0xFEC95100;
constexpr Gdiplus::ARGB TEXT_CHECK_DEFAULT_SELECTED_COLOR = 0xFEC95100;
constexpr Gdiplus::ARGB TEXT_CHECK_DEFAULT_DISABLED_COLOR = 0xFE808080;
// Colour of a new swatch.
constexpr COLORREF SWATCH_DEFAULT_COLOR = 0xFFFFFF;

// How a check type reacts to clicks and which slots it shows.
enum CheckKind {
    CHECK_KIND_TOGGLE,  // a click toggles; eight slots
    CHECK_KIND_RADIO,   // a click checks and unchecks the group; eight slots
    CHECK_KIND_SELECT,  // a click checks and unchecks the group; four slots, 2 while checked
};

// The state machine shared by check boxes, text check buttons, radio and
// select buttons: visual state, check, pressed and focus flag, the mouse,
// keys, focus and enabling, and the group check of the grouped kinds.
class QELVO_API CheckButtonBase : public MControlFont {
public:
    // MControlFont's constructor (responsive, tab stop); unchecked in state 0.
    CheckButtonBase(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled, CheckKind kind);
    virtual ~CheckButtonBase();

    // --- MControl ---
    // MControl's first; invisible or disabled: 0; else stores the focus flag, re-renders, 1.
    int SetControlFocus(int focus) override;
    // A changed flag: the unchecked or checked normal or disabled look, a repaint.
    void SetControlEnabled(int enabled) override;
    // Hover or normal look (unless pressed); 1 when the look changed.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // Pressed look inside; 1 when the look changed.
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // A release inside after a press clicks (toggle or check), NOTIFY_CLICK before the repaint.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    // The accelerator, or Space without modifiers while the focus flag is set: checks, NOTIFY_KEYCHECK.
    int OnControlKeyDown(UINT key, UINT count, UINT modifiers) override;

    // --- MControlFont ---
    // As MControlFont's, without its repaint request.
    int SetImage(UINT id, MString type, int count) override;
    int SetImage(LPCWSTR path, int count) override;

    // --- check ---
    // The check (1 checked).
    int GetCheck() { return m_nCheck; }
    // Toggle kind: nothing while disabled. Grouped kinds: while enabled, and a
    // changed check runs the group check (also for 0). A changed check repaints. The check.
    int SetCheck(int check);
    // The visual state (the slot shown).
    int GetVisualState() { return m_nState; }

protected:
    // The slot of look (0 normal, 1 hover, 2 pressed, 3 disabled) for a check.
    int SlotFor(int look, int check) const;
    // Checks without the enabled test or the group check, and repaints (grouped kinds).
    void StoreCheck(int check);
    // The group check of the grouped kinds; 0 without a parent.
    int GroupCheck();
    // Renders eight slots of box and title (check boxes and radio buttons).
    void RenderBoxLooks(HDC& hdc, Gdiplus::ARGB checkedColour);
    // Moves to slot and asks for a state-only repaint when it changed; 1 then.
    int MoveTo(int slot);

    CheckKind m_kind;
    int m_nState;
    int m_nCheck;
    int m_bPressedIn;
    int m_bFocusFlag;
    MString m_strGroupName;
};

// A check box: an eight-frame box image at the left, the title beside it; a click toggles it.
class QELVO_API CCheckButton : public CheckButtonBase {
public:
    CCheckButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled);
    virtual ~CCheckButton();
    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
protected:
    Gdiplus::ARGB m_dwCheckedColor;
};

// A toggle drawn as text in per-state colours (and an optional strip).
class QELVO_API TextCheckButton : public CheckButtonBase {
public:
    TextCheckButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled);
    virtual ~TextCheckButton();
    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
    // --- TextCheckButton ---
    // The four colours (normal is the text colour); no repaint.
    void SetTextButtonColor(Gdiplus::Color normal, Gdiplus::Color hover, Gdiplus::Color selected,
                            Gdiplus::Color disabled);
protected:
    Gdiplus::ARGB m_dwHoverColor;
    Gdiplus::ARGB m_dwSelectedColor;
    Gdiplus::ARGB m_dwDisabledColor;
};

// The radio-like check types: group members whose click or key checks them
// and unchecks the rest of their group (same list, class and group name).
class QELVO_API GroupedCheckButton : public CheckButtonBase, public IGroupMember {
public:
    GroupedCheckButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled, CheckKind kind);
    virtual ~GroupedCheckButton();
    // --- IGroupMember ---
    int GetCheck() override { return m_nCheck; }
    MString GetGroupName() override { return m_strGroupName; }
    // Check 0 and state 0.
    void ClearGroupCheck() override;
    // --- grouped check ---
    // Checks or unchecks without the enabled test or the group check; repaints.
    void SetControlCheck(int check) { StoreCheck(check); }
    // The group check; 0 without a parent, else 1.
    int ResetGroupCheck() { return GroupCheck(); }
    // Stores the group name (null: empty); no repaint.
    void SetGroupName(LPCWSTR name) { m_strGroupName = name; }
};

// A radio button drawn like the check box; a click checks it and unchecks
// the other radio buttons of its list with the same group name.
class QELVO_API CRadioButton : public GroupedCheckButton {
public:
    CRadioButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled);
    virtual ~CRadioButton();
    // --- MObject ---
    // "RadioButton".
    LPCWSTR GetClassNameW() const override;
    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
protected:
    Gdiplus::ARGB m_dwCheckedColor;
};

// A radio-like button with a four-frame image, showing its pressed frame
// while checked; hidden or disabled members keep their check.
class QELVO_API CSelectButton : public GroupedCheckButton {
public:
    CSelectButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled);
    virtual ~CSelectButton();
    // --- MObject ---
    // "CSelectButton".
    LPCWSTR GetClassNameW() const override;
    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
};

// A radio-like colour swatch without title; a press checks it. Shows its
// pressed look while checked.
class QELVO_API CColorButton : public MControlFont, public IGroupMember {
public:
    CColorButton(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    virtual ~CColorButton();
    // --- MObject ---
    // "ColorButton".
    LPCWSTR GetClassNameW() const override;
    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
    // Normal or disabled look and a repaint.
    void SetControlEnabled(int enabled) override;
    // Hover or normal look (unless pressed), without a repaint request; 1 when it changed.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // Inside: pressed, checked, the group check, NOTIFY_PRESS, the repaint.
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // As the push button's release; the check stays.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    // --- IGroupMember ---
    int GetCheck() override { return m_nCheck; }
    MString GetGroupName() override { return m_strGroupName; }
    void ClearGroupCheck() override;
    // --- CColorButton ---
    // While enabled: stores the check (pressed look while checked); a change runs the group check and repaints.
    int SetCheck(int check);
    void SetControlCheck(int check);
    int ResetGroupCheck();
    void SetGroupName(LPCWSTR name) { m_strGroupName = name; }
    // The swatch colour.
    COLORREF GetColor() { return m_crColor; }
    // A changed colour re-renders.
    void SetColor(COLORREF colour);
    // Stores the border flag (the state outlines are drawn whatever it holds).
    void SetVisibleBorder(bool visible) { m_bBorder = visible; }
    int GetVisualState() { return m_nState; }
protected:
    int m_nState;
    COLORREF m_crColor;
    int m_nCheck;
    bool m_bBorder;
    MString m_strGroupName;
};

// An on/off switch drawn from two image strips; a click toggles it and reports the new check.
class QELVO_API CSwitchButton : public MControlFont {
public:
    CSwitchButton(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    // Frees both images.
    virtual ~CSwitchButton();
    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
    // Normal or disabled look and a repaint.
    void SetControlEnabled(int enabled) override;
    // Hover inside, normal outside (unless pressed); 1 when it changed.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // Hover look inside; a re-render when it changed.
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // A release inside after a press toggles, NOTIFY_CLICK with the new check in lParam.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    // Takes no key; 0.
    int OnControlKeyDown(UINT key, UINT count, UINT modifiers) override;
    // --- CSwitchButton ---
    int GetCheck() { return m_nCheck; }
    // Stores the check (state 0, no enabled test); a change re-renders; the check.
    int SetCheck(int check);
    // Loads the on and off strips from the skin folder (below 1 frame: 1), freeing
    // the ones replaced; 1 only when both load (what loaded is kept).
    int SetImage(LPCWSTR on, LPCWSTR off, int frames);
    int GetVisualState() { return m_nState; }
protected:
    int m_nState;
    std::unique_ptr<Gdiplus::Image> m_pOnImage;
    std::unique_ptr<Gdiplus::Image> m_pOffImage;
    int m_nOnWidth, m_nOnHeight, m_nOffWidth, m_nOffHeight;
    int m_nCheck;
    int m_bPressedIn;
};

// ===== grouped function buttons =====

// Group of a new MButton2.
constexpr const wchar_t* FUNCTION_BUTTON_DEFAULT_GROUP = L"MouseFunction";
// Corner of the nine-grid stretch of an MButton2's strip frames.
constexpr int FUNCTION_BUTTON_CORNER = 10;
// GDI title colours (COLORREF) of the pressed and disabled looks.
constexpr COLORREF FUNCTION_BUTTON_LIT_TEXT = 0xEFD3B8;   // MButton2
constexpr COLORREF TOGGLE_BUTTON_PRESSED_TEXT = 0x050505;  // MButton3
constexpr Gdiplus::ARGB TOGGLE_BUTTON_PRESSED_ARGB = 0xFF050505;

// A push button that keeps a check and shows the pressed look while checked.
// A click checks it and unchecks every MButton2 and MComboBox2 of its list
// with the same group name, so a row of function buttons and function combo
// boxes forms one choice.
class QELVO_API MButton2 : public MButton, public IGroupMember {
public:
    // No title, unchecked, group "MouseFunction".
    MButton2(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    virtual ~MButton2();

    // --- MObject ---
    // "MButton2".
    LPCWSTR GetClassNameW() const override;

    // --- MControl ---
    // MButton's four looks (corner 10, lit titles in 0xEFD3B8); slot 2 while checked.
    int DrawControl(HDC& hdc, MRect clip) override;
    // Visible and enabled: stores the focus flag and repaints (flag 1); 1. Else 0.
    int SetControlFocus(int focus) override;
    // Enabled and inside: hover, checked, the group check, NOTIFY_CLICK; outside: normal.
    // A state-only repaint and 1 when the look changed.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;

    // --- IGroupMember ---
    // The check.
    int GetCheck() override;
    // A copy of the group name.
    MString GetGroupName() override;
    // Check 0 and state 0.
    void ClearGroupCheck() override;

    // --- MButton2 ---
    // Enabled: check and state (4 while checked); on a change the group check and a repaint. Returns the check.
    int SetCheck(int check);
    // Check and state and a repaint; no group check, no enabled test.
    void SetControlCheck(int check);
    // The group check; 0 without a parent, else 1.
    int ResetGroupCheck();
    // Stores the group name (null: empty).
    void SetGroupName(LPCWSTR name);
    // The focus flag (it changes nothing in the drawing).
    int GetFocusFlag() const { return m_bFocusFlag; }

protected:
    // The state of an unchecked button: normal, or disabled while disabled.
    int UncheckedState() const;

    int m_nCheck;
    int m_bFocusFlag;
    MString m_strGroupName;
};

// A push button whose every click toggles its check; the pressed look
// shows while checked.
class QELVO_API MButton3 : public MButton {
public:
    // No title, unchecked.
    MButton3(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    virtual ~MButton3();

    // --- MControl ---
    // The four looks (nine-grid with the corner size, pressed title in 0x050505); slot 2 while checked.
    int DrawControl(HDC& hdc, MRect clip) override;
    // Enabled and inside: hover, the check toggled, NOTIFY_CLICK; outside: normal.
    // A state-only repaint and 1 when the look changed.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;

    // --- MButton3 ---
    // The check.
    int GetCheck();
    // Enabled and different: stores it and repaints (state only). Returns the check.
    int SetCheck(int check);

protected:
    int m_nCheck;
};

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

// ===== push-button variants =====

// Default looks of the variants.
constexpr Gdiplus::ARGB TEXT_BUTTON_DEFAULT_NORMAL_COLOR = 0xFECCCCCC;
constexpr Gdiplus::ARGB TEXT_BUTTON_DEFAULT_HOVER_COLOR = 0xFEFEDB00;
constexpr Gdiplus::ARGB TEXT_BUTTON_DEFAULT_PRESSED_COLOR = 0xFEA0A0A0;
constexpr Gdiplus::ARGB TEXT_BUTTON_DEFAULT_DISABLED_COLOR = 0xFE808080;
constexpr Gdiplus::ARGB ICON_BUTTON_DEFAULT_COLOR = 0xFFFFFFFF;
constexpr Gdiplus::ARGB ICON_BUTTON_DEFAULT_DISABLED_COLOR = 0xFF323232;
constexpr int TIMER_BUTTON_DEFAULT_CORNER = 4;
// The long press: first and later repeats after more than this many milliseconds.
constexpr DWORD LONG_PRESS_REPEAT_MS = 300;
// The countdown: its length, the longest a shown second waits, its caption.
constexpr DWORD TIMER_BUTTON_COUNTDOWN_MS = 10000;
constexpr DWORD TIMER_BUTTON_RERENDER_MS = 800;

// Drawn like the image button; while held down it repeats NOTIFY_LONGPRESS
// on the window's ticks (the host registers it with AddMTimer).
class QELVO_API LongPressButton : public MButton {
public:
    LongPressButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled);
    virtual ~LongPressButton();
    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
    // While running and pressed, NOTIFY_LONGPRESS every 300 ms; 0 when not running or hidden.
    int OnControlTimer() override;
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // Starts the repeats (before NOTIFY_PRESS), then MButton's press.
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // Stops the repeats first, then MButton's release.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
protected:
    volatile LONG m_dwLastRepeat;   // tick count of the press or the last repeat
    volatile LONG m_lRunning;       // 1 from a press to its release
};

// How a push-button variant of its own (not derived from MButton) runs the
// push button's state machine.
enum PushVariantPolicy {
    PUSH_VARIANT_TEXT,         // no cursor; NOTIFY_CLICK before the hover repaint
    PUSH_VARIANT_NO_CURSOR,    // no cursor; the click after the repaint
    PUSH_VARIANT_MOVE_CURSOR,  // hand or arrow on moves, none on a press
};

// The push button's four states and its input, for the variants that draw on their own.
class QELVO_API PushVariantBase : public MControlFont {
public:
    // MControlFont's constructor (responsive), state normal whatever enabled says.
    PushVariantBase(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled,
                    PushVariantPolicy policy);
    virtual ~PushVariantBase();
    // --- MControl ---
    // A changed flag: normal or disabled, a state-only repaint.
    void SetControlEnabled(int enabled) override;
    // Hover inside, normal outside (unless pressed); 1 when the state changed.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // Pressed inside, NOTIFY_PRESS before the repaint; 1 when the state changed.
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // Hover inside with NOTIFY_CLICK after a press, normal outside; 1 when the state changed.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    // --- PushVariantBase ---
    // The visual state: 0 normal, 1 hover, 2 pressed, 3 disabled.
    int GetVisualState() { return m_nState; }
protected:
    int m_nState;
    PushVariantPolicy m_policy;
};

// A push-button variant with one title colour per state (normal is the text colour).
class QELVO_API StateColourButton : public PushVariantBase {
public:
    StateColourButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled,
                      PushVariantPolicy policy, Gdiplus::ARGB normal, Gdiplus::ARGB hover, Gdiplus::ARGB pressed,
                      Gdiplus::ARGB disabled);
    virtual ~StateColourButton();
    // The four colours (normal is the text colour); no repaint.
    void SetTextButtonColor(Gdiplus::Color normal, Gdiplus::Color hover, Gdiplus::Color pressed,
                            Gdiplus::Color disabled);
protected:
    // The colours of the four states, in state order.
    void StateColours(Gdiplus::ARGB (&colours)[4]) const;
    Gdiplus::ARGB m_dwHoverColor;
    Gdiplus::ARGB m_dwPressedColor;
    Gdiplus::ARGB m_dwDisabledColor;
};

// Text only, one text colour per state; NOTIFY_CLICK goes out before the hover repaint.
class QELVO_API CTextButton : public StateColourButton {
public:
    CTextButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled);
    virtual ~CTextButton();
    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
};

// The push button's look with a "1" badge in the top right corner while an
// upgrade is available (GDI titles only).
class QELVO_API UpgradeButton : public PushVariantBase {
public:
    UpgradeButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled);
    virtual ~UpgradeButton();
    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
    // --- UpgradeButton ---
    // A changed status re-renders.
    void SetUpgradeStatus(int status);
    int GetUpgradeStatus() { return m_nUpgradeStatus; }
    void SetFrameSize(int size) { m_nFrameSize = size; }
protected:
    int m_nFrameSize;
    int m_nUpgradeStatus;
};

// The push button's look; while a download runs (progress above 0) a fill of
// strip frame 1 over frame 0 and the percentage instead, whatever the state.
class QELVO_API DownloadButton : public PushVariantBase {
public:
    DownloadButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled);
    virtual ~DownloadButton();
    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
    // --- DownloadButton ---
    // A changed progress (percent) re-renders; the fill stops at the button's width.
    void SetDownloadProcess(int percent);
    int GetDownloadProcess() { return m_nProgress; }
    // As MButton's; the icon and the text rectangle are stored, not drawn.
    int SetIconImage(LPCWSTR name, int frames) { return m_icon.Load(name, frames); }
    void SetFrameSize(int size) { m_nFrameSize = size; }
    void SetTextRect(MRect rect) { m_rcText = rect; }
protected:
    int m_nFrameSize;
    IconStrip m_icon;
    MRect m_rcText;
    int m_nProgress;
};

// An icon strip at its own position and the title in its own rectangle, one
// text colour per state (the icon shows only with a title).
class QELVO_API CIconButton : public StateColourButton {
public:
    CIconButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled);
    virtual ~CIconButton();
    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
    // --- CIconButton ---
    int SetIconImage(LPCWSTR name, int frames) { return m_icon.Load(name, frames); }
    void SetFrameSize(int size) { m_nFrameSize = size; }
    // The title's rectangle and the icon's (only its left edge is used); no repaint.
    void SetTextRect(MRect text, MRect icon);
protected:
    int m_nFrameSize;
    IconStrip m_icon;
    MRect m_rcIcon;
    MRect m_rcText;
};

// A ten-second countdown in its title ("title(Ns)") on the window's ticks,
// ending with a click of its own; a user's click stops it with one click.
class QELVO_API CTimerButton : public PushVariantBase {
public:
    CTimerButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled);
    virtual ~CTimerButton();
    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
    // Disabled: 0; an unchanged focus: 1; else stores it and re-renders, 1.
    int SetControlFocus(int focus) override;
    // Re-renders the countdown at most every 800 ms; the click when it ends.
    int OnControlTimer() override;
    // A click stops the countdown before its NOTIFY_CLICK.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    // --- CTimerButton ---
    // Disabled: the running flag, nothing started. Else starts (1) or stops the countdown; run.
    int SetRun(int run);
    // The running flag.
    int GetRun();
    void SetFrameSize(int size) { m_nFrameSize = size; }
    // The caption shown now: the title, with the remaining seconds while running.
    MString GetCaption();
protected:
    int m_nFrameSize;
    volatile LONG m_dwStart;
    volatile LONG m_dwLastRender;
    volatile LONG m_lRunning;
};

// A help image that shows its title in the balloon tip while hovered; no press or click.
class QELVO_API CHelpButton : public MControlFont {
public:
    CHelpButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled);
    virtual ~CHelpButton();
    // --- MControl ---
    // The whole strip image scaled over the control.
    int DrawControl(HDC& hdc, MRect clip) override;
    // Inside: the title in the balloon (this id its owner); outside: hides the balloon it owns.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
};

} // namespace Qelvo
