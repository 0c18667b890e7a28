// The tab family: MTabCtrl, a strip of image tabs that each may own a page
// shown only while its tab is selected, and MTabLayout, the transparent panel
// those pages normally are.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "MControlFont.h"
#include "MPanel.h"
#include <vector>

namespace Qelvo {

// Orientation of a tab strip; other values lay out and draw nothing.
enum TAB_TYPE { TAB_HORIZONTAL = 0, TAB_VERTICAL = 1 };

// State frames of a tab image when InsertItem is given -1 (or any count below 1).
constexpr int TAB_DEFAULT_STATE_COUNT = 3;
// Cached rows (horizontal) or columns (vertical) of a strip: normal, hover, selected.
enum { TAB_ROW_NORMAL = 0, TAB_ROW_HOVER = 1, TAB_ROW_SELECTED = 2, TAB_ROW_COUNT = 3 };
// Inset of a horizontal tab's image inside its tab rectangle.
constexpr int TAB_IMAGE_INSET = 2;
// Gap between two vertical tabs laid out by RefreshItems.
constexpr int TAB_VERTICAL_GAP = 1;
// Colours the strip stores (nothing draws with them).
constexpr Gdiplus::ARGB TAB_COLOUR_1 = 0xE1C8C8C8;
constexpr Gdiplus::ARGB TAB_COLOUR_2 = 0xFF191919;
constexpr Gdiplus::ARGB TAB_COLOUR_3 = 0xFFCCCCCC;
// Steps of a page slide (stored; the slide is not part of this strip).
constexpr int TAB_SLIDE_STEP = 10;

// One tab of an MTabCtrl.
struct TabItemInfo {
    int visible;              // a hidden tab takes no room, is not drawn and cannot be hit
    Gdiplus::Image* image;    // the tab's state strip, owned by the tab control (null: none)
    int frameWidth;           // one frame of the strip
    int frameHeight;
    int stateCount;           // frames in the strip
    RECT rect;                // window client coordinates
    MString text;             // the tab's tooltip
    UINT id;                  // the caller's identifier
    RECT badgeRect;           // relative to the control; never set by the library
    int badgeState;           // 0 normal, 1 under the pointer, 2 pressed
    int tooltipFlag;          // 1: SetTabTooltip shows this tab's tooltips
    MControl* page;           // shown while this tab is selected; not owned by the item
};

class QELVO_API MTabCtrl : public MControlFont {
public:
    // An empty, responsive strip with no tabs, no selection and no hover.
    MTabCtrl(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    // Deletes every tab's image; the base deletes the child controls (the pages among them).
    virtual ~MTabCtrl();

    // --- MTabCtrl hooks, in slot order ---
    // Key releases are not used; 0.
    virtual int OnControlKeyUp(UINT key, UINT count, UINT flags);

    // --- tabs ---
    // Stores the orientation (no layout).
    void SetTabType(TAB_TYPE type);
    TAB_TYPE GetTabType() { return m_tabType; }
    // Appends a tab whose image (relative to the skin folder) has stateCount frames (below 1: 3)
    // and whose width is width (0: the frame width); 1.
    int InsertItem(UINT id, LPCWSTR text, LPCWSTR imageFile, MControl* page, int stateCount, int width);
    // Deletes a tab and its page (unless another tab shows the same page); nothing outside the list.
    void DeleteItem(int index);
    // Selects a tab (any index; one without a tab hides every page), reports NOTIFY_PRESS and
    // shows exactly the selected page; returns the previous selection.
    int SetSelectItem(int index);
    int GetSelectItem() { return m_nSelect; }
    // The selection before the last change.
    int GetPrevSelectItem() { return m_nPrevSelect; }
    // The tab under the pointer, -1 for none.
    int GetHoverItem() { return m_nHover; }
    int GetItemCount() { return (int)m_items.size(); }
    // The tab, or null outside the list.
    TabItemInfo* GetItemInfo(int index);
    // The tab's visible flag, 0 outside the list.
    int GetItemVisible(int index);
    // The tab's id, 0 outside the list.
    UINT GetItemID(int index);
    // Replaces the tab's text (no repaint); 0 outside the list.
    int SetItemText(int index, LPCWSTR text);
    // Shows or hides a tab and lays the strip out again.
    void SetItemVisible(int index, int visible);
    // Lays the tabs out again: hidden tabs take no room; a selection past the end moves to the
    // last visible tab; the selected page is shown and the others hidden; repaints.
    void RefreshItems();
    // RefreshItems when enabled; disabled, only the first vertical tab keeps a rectangle.
    void RefreshItemData();
    // Number of separator rectangles (one fewer than the tabs).
    int GetSeparatorCount() { return (int)m_separators.size(); }

    // --- sizes ---
    // Width of every horizontal tab: width, fitted into the strip when minimum > 0 but never
    // below minimum; refresh lays the strip out again when the width changed.
    void SetItemWidth(int width, int minimum, int refresh);
    // The same along the height, for vertical strips.
    void SetItemHeight(int height, int minimum, int refresh);
    // The width every horizontal tab gets (0: the first tab's).
    int GetItemWidth() { return m_nTabWidth; }
    // The item height fitted by SetItemHeight.
    int GetItemHeight() { return m_nItemHeight; }
    // Height of the horizontal strip and of every vertical tab; no layout.
    int GetCtrlHeight() { return m_nStripHeight; }
    void SetTabCtrlHeight(int height) { m_nStripHeight = height; }
    // Width of the vertical strip and its tabs; no layout.
    int GetCtrlWidth() { return m_nStripWidth; }
    void SetTabCtrlWidth(int width) { m_nStripWidth = width; }
    // Inset of the strip inside the control; no layout.
    void SetLeftRightPading(int left, int right);
    void SetTopBottomPading(int top, int bottom);

    // --- pages ---
    // A new MTabLayout page as child of this strip (bound to its window when the strip is);
    // null for any class name but "MTabLayout". Give it to InsertItem.
    MControl* CreatePanel(LPCWSTR className, UINT id, MRect rect);

    // --- tooltips ---
    // Shows text over the tab when its tooltip flag is set; nothing when index is the last one.
    void SetTabTooltip(int index, LPCWSTR text);
    // Does nothing.
    void ClearTabTooltip();
    // Turns the tabs' tooltips on or off.
    void EnableTooltip(int enable) { m_bTooltip = enable; }

    // --- stored settings ---
    // Stores the flag; nothing reads it.
    void EnableAnimateChangeTab(int animate) { m_bAnimateChange = animate; }
    // Stores the update rectangle.
    void SetUpdataRect(MRect rect) { m_rcUpdate = rect; }
    // 1 when pt lies in the tab's badge rectangle moved by the control's top-left corner.
    int PtInTabButton(MPoint pt, TabItemInfo& item);

    // --- MObject ---
    // A page's notification: OnMessage.
    LRESULT OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;

    // --- MControl ---
    // Draws the strip from its cached normal, hover and selected rows (or columns).
    int DrawControl(HDC& hdc, MRect clip) override;
    // Draws the visible pages.
    int DrawSubControls(HDC& hdc, MRect clip) override;
    // Over the strip, 1 only on a visible tab: the empty strip lets the mouse through.
    int OnCheckMouseResponse(UINT flags, MPoint pt) override;
    // Passes the four values on to the parent's OnBaseMessage.
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    // Stores the rectangle, fits the tab sizes and lays the strip out.
    void SetControlRect(MRect rect) override;
    // Stores the flag and shows the selected page (showing) or hides every page (hiding).
    void SetControlVisible(int visible) override;
    // Does nothing.
    void SetControlWndVisible(int visible) override;
    // 0: the strip does not animate.
    int OnControlTimer() override;
    // Hover tracking and the tabs' tooltips; 1 when the hover tab changed.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // Selects the tab under the pointer; 0.
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // Ends the press; 0.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    // The wheel over the selected tab goes to its page.
    int OnControlScroll(int type, UINT direction, MPoint pt) override;
    // Keys go to the selected page.
    int OnControlKeyDown(UINT key, UINT count, UINT flags) override;

private:
    // Inserts a tab at index (appends for an index outside the list), lays every tab out and
    // fits the sizes; 1.
    int InsertItem(int index, TabItemInfo& item);
    // Places the tabs one after the other; hidden tabs take no room unless includeHidden.
    void LayoutItems(bool includeHidden, int verticalGap);
    // Shows exactly the selected tab's page (none when hidden is set), repainting the changed ones.
    void ShowSelectedPage(bool hideAll);
    // The strip part of the control (cut to the strip height or width).
    MRect StripRect();
    // The page shown by the selection, or null.
    MControl* SelectedPage();
    // Builds the cached rows (horizontal) or columns (vertical) of the strip.
    void RenderStrip(HDC& hdc, bool vertical, int slotW, int slotH);
    bool ValidIndex(int index) const { return index >= 0 && index < (int)m_items.size(); }

    TAB_TYPE m_tabType;
    std::vector<TabItemInfo> m_items;
    std::vector<RECT> m_separators;
    Gdiplus::ARGB m_colours[3];
    int m_nTabWidth;
    int m_nWidthSetting, m_nMinWidth;
    int m_nStripHeight;
    int m_nItemHeight;
    int m_nHeightSetting, m_nMinHeight;
    int m_nStripWidth;
    int m_nHover;
    int m_nSelect;
    int m_nPrevSelect;
    int m_bAnimateChange;
    int m_nSlideStep;
    int m_nPadLeft, m_nPadRight, m_nPadTop, m_nPadBottom;
    int m_bTooltip;
    int m_nLastTooltip;
    MRect m_rcUpdate;
    BYTE m_bTabPressed;
};

// A transparent page: a panel that draws nothing itself and takes the mouse only over its
// child controls.
class QELVO_API MTabLayout : public MPanel {
public:
    // An enabled panel with one frame and the run-timer flag set.
    MTabLayout(MObject* parent, UINT id, MRect rect, int visible);

    // --- MControl ---
    // Stores the rectangle only (the scroll bars stay where they are).
    void SetControlRect(MRect rect) override;
    // 1 only over one of the child controls.
    int OnCheckMouseResponse(UINT flags, MPoint pt) override;
    // Draws nothing.
    int DrawControl(HDC& hdc, MRect clip) override;
};

} // namespace Qelvo
