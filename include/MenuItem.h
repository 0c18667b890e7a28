// MenuItem: one row of the library's menu. A text row that lights up under
// the pointer and reports a click to its parent, or a thin separator line.
// The menu lays its items out and hands them their fill and images.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "MControlFont.h"

namespace Qelvo {

class MenuWnd;

// Visual states of a menu item (the frame of its strip that is shown).
enum MENUITEM_STATE {
    MENUITEM_STATE_NORMAL = 0,
    MENUITEM_STATE_HOVER = 1,
    MENUITEM_STATE_PRESSED = 2,  // also: checked
    MENUITEM_STATE_DISABLED = 3,
    MENUITEM_STATE_DISABLED_CHECKED = 7,
};

// Hover fill of a new item without a hover image.
constexpr Gdiplus::ARGB MENUITEM_DEFAULT_FILL = 0xDCDCDCDC;
// Text colours (COLORREF, also used as opaque ARGB): disabled frame and the others.
constexpr COLORREF MENUITEM_TEXT_DISABLED = 0x808080;
constexpr COLORREF MENUITEM_TEXT_NORMAL = 0x050505;

class QELVO_API MenuItem : public MControlFont {
public:
    // A responsive item, text centred both ways, three strip frames, state 0.
    MenuItem(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled);
    // Closes the menu the item names while that menu object lives; never deletes it.
    virtual ~MenuItem();

    // --- MObject ---
    // "MenuItem".
    LPCWSTR GetClassNameW() const override;

    // --- MControl ---
    // Renders the frame strip once (background, hover fill, text) and shows the state's frame.
    int DrawControl(HDC& hdc, MRect clip) override;
    // Stores the flag and picks the normal, checked or disabled state; repaints when visible.
    void SetControlEnabled(int enabled) override;
    // Hover while the point is inside (enabled only); 1 when the state changed.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // Pressed state on a press inside (enabled only); 1 when the state changed.
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // A release inside notifies the parent with NOTIFY_CLICK; 1 when the state changed.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;

    // --- check ---
    // Sets the check of a checkable, enabled item; returns the check (0 when not checkable).
    int SetCheck(int check);
    // Sets the check and its state without any test; repaints when visible.
    void SetControlCheck(int check);
    int GetCheck() { return m_nCheck; }
    // 1; items are not grouped.
    int ResetGroupCheck() { return 1; }
    // Always an empty string.
    MString GetGroupValue() { return MString(); }
    MString GetGroupName() { return m_strGroupName; }
    void SetGroupName(MString name) { m_strGroupName = name; }
    MString GetValue() { return m_strValue; }

    // --- kind and menu ---
    // The separator flag (read by the menu's layout).
    void SetSeparator(int separator) { m_bSeparator = separator; }
    int IsSeparator() { return m_bSeparator; }
    int IsPopup() { return m_bPopup; }
    // 1 in the hover state.
    int IsHover() { return m_nState == MENUITEM_STATE_HOVER ? 1 : 0; }
    // The menu the item names (not owned).
    MenuWnd* GetPopupMenu() { return m_pPopupMenu; }
    void SetPopupMenu(MenuWnd* menu) { m_pPopupMenu = menu; }
    // Null: an item does not know its menu.
    MenuWnd* GetParentMenu() { return nullptr; }
    // Nothing.
    void ShowPopupMenu() {}
    // The current state (MENUITEM_STATE values).
    int GetState() { return m_nState; }

    // --- look, given by the menu's layout ---
    // Horizontal inset of the hover fill.
    void SetFrameWidth(int width) { m_nFrameWidth = width; }
    // Left indent of the text.
    void SetTextIndent(int indent) { m_nTextIndent = indent; }
    // Hover fill when there is no hover image.
    void SetFillColor(Gdiplus::ARGB colour) { m_dwFillColor = colour; }
    // Hover image stretched over the row (not owned; null for none).
    void SetHoverImage(Gdiplus::Image* image, int width, int height);
    // Second image (not owned, not drawn).
    void SetSecondImage(Gdiplus::Image* image, int width, int height);

protected:
    // Repaint request for the item's rectangle when visible.
    void Repaint(int flag);
    // The frame of the strip that shows the current state.
    int FrameOfState(int frames) const;
    // Draws the title into frame j of the memory surface.
    void DrawFrameText(HDC dc, Gdiplus::Graphics& graphics, int j, int w, int h);

    int m_nState;
    int m_nCheck;
    int m_bCheckable;
    int m_bSeparator;
    int m_bPopup;
    MenuWnd* m_pPopupMenu;
    int m_nTextIndent;
    int m_nFrameWidth;
    MString m_strGroupName;
    MString m_strValue;
    Gdiplus::ARGB m_dwFillColor;
    Gdiplus::Image* m_pHoverImage;
    int m_nHoverWidth;
    int m_nHoverHeight;
    Gdiplus::Image* m_pSecondImage;
    int m_nSecondWidth;
    int m_nSecondHeight;
};

} // namespace Qelvo
