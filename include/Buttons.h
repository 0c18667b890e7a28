// The button family: the skinned push button MButton and its variants, and
// the check types (check box, radio, select, colour swatch, switch, text
// check). Every button renders all its looks once into its frame cache, side
// by side, and a change of state only switches the slot copied to the window.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "MControlFont.h"
#include "GroupMember.h"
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
    // Renders the strip frames at natural size and the icon's first frame into four slots.
    void RenderImageLooks(HDC& hdc);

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

} // namespace Qelvo
