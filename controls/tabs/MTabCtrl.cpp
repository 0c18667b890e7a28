// The tab strip: tabs and their pages, layout, selection, mouse, keys, wheel
// and the passing on of the pages' notifications.
#include "Tabs.h"
#include "Folders.h"
#include "MRender.h"
#include "PaintManager.h"
#include <algorithm>
#include <cwchar>

namespace Qelvo {

namespace {
// The one class name CreatePanel accepts.
const wchar_t kTabLayoutClass[] = L"MTabLayout";

// Horizontal alignment and vertical alignment of a new strip.
constexpr UINT TAB_H_ALIGNMENT = DT_CENTER;
constexpr UINT TAB_V_ALIGNMENT = DT_VCENTER;

RECT EmptyRect() { return RECT{0, 0, 0, 0}; }
} // namespace

// An index of -1 means no tab. A size of 0 means not known yet: LayoutItems then takes it from the
// first tab it places.
MTabCtrl::MTabCtrl(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1),
      m_tabType(TAB_HORIZONTAL),
      m_colours{TAB_COLOUR_1, TAB_COLOUR_2, TAB_COLOUR_3},
      m_nTabWidth(0),
      m_nWidthSetting(0),
      m_nMinWidth(0),
      m_nStripHeight(0),
      m_nItemHeight(0),
      m_nHeightSetting(0),
      m_nMinHeight(0),
      m_nStripWidth(0),
      m_nHover(-1),
      m_nSelect(-1),
      m_nPrevSelect(-1),
      m_bAnimateChange(0),
      m_nSlideStep(TAB_SLIDE_STEP),
      m_nPadLeft(0),
      m_nPadRight(0),
      m_nPadTop(0),
      m_nPadBottom(0),
      m_bTooltip(1),
      m_nLastTooltip(-1),
      m_bTabPressed(0) {
    m_uAlignment = TAB_H_ALIGNMENT;
    m_uVAlignment = TAB_V_ALIGNMENT;
    m_nImageCount = TAB_DEFAULT_STATE_COUNT;
}

MTabCtrl::~MTabCtrl() {
    // The strip owns the tab images, so they are deleted with it. The page pointers are not
    // deleted here.
    for (TabItemInfo& item : m_items) delete item.image;
    m_items.clear();
    m_separators.clear();
}

int MTabCtrl::OnControlKeyUp(UINT, UINT, UINT) { return 0; }

// ===== tabs =====

void MTabCtrl::SetTabType(TAB_TYPE type) { m_tabType = type; }

int MTabCtrl::InsertItem(UINT id, LPCWSTR text, LPCWSTR imageFile, MControl* page, int stateCount, int width) {
    TabItemInfo item = {};
    item.visible = 1;
    item.id = id;
    item.text = text ? text : L"";
    item.stateCount = stateCount > 0 ? stateCount : TAB_DEFAULT_STATE_COUNT;
    item.page = page;
    if (imageFile && *imageFile) item.image = MRender::LoadImageFromFile(GetSkinFolder() + imageFile);
    if (item.image) {
        item.frameHeight = (int)item.image->GetHeight();
        // The states lie side by side in one image: 120 pixels with 4 states give frames 30 wide.
        item.frameWidth = (int)item.image->GetWidth() / item.stateCount;
    }
    const int w = width ? width : item.frameWidth;
    // Only the width of this rectangle matters: LayoutItems may take it as the common tab width,
    // and then sets the real position. Without a width or an image it is 0.
    item.rect = RECT{m_rcControl.left, m_rcControl.top, m_rcControl.left + w, m_rcControl.bottom};
    return InsertItem(-1, item);
}

// The item is copied in, image pointer included, and from then on the strip deletes that image.
// The caller must not delete it or insert it twice.
int MTabCtrl::InsertItem(int index, TabItemInfo& item) {
    // Separators stand between tabs, so there is one fewer than tabs: the first tab adds none, and
    // three tabs have two.
    if (!m_items.empty()) m_separators.push_back(EmptyRect());
    if (index < 0 || index >= (int)m_items.size())
        m_items.push_back(item);
    else
        m_items.insert(m_items.begin() + index, item);
    // Hidden tabs are included in this pass so that sizes still at 0 can be taken from a new tab
    // even when it is hidden. The fitting below lays out again if the common size changes.
    LayoutItems(true, 0);
    if (m_tabType == TAB_VERTICAL)
        SetItemHeight(m_nHeightSetting, m_nMinHeight, 1);
    else
        SetItemWidth(m_nWidthSetting, m_nMinWidth, 1);
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
    return 1;
}

void MTabCtrl::DeleteItem(int index) {
    if (!ValidIndex(index)) return;
    // Page and image are kept aside because the entry that names them is about to be erased.
    MControl* page = m_items[index].page;
    Gdiplus::Image* image = m_items[index].image;
    m_items.erase(m_items.begin() + index);
    if (!m_separators.empty()) m_separators.pop_back();
    delete image;
    // Indexes after the deleted tab move down by one, so the selected tab
    // stays selected; a deleted selection passes to the tab taking its place.
    if (m_nSelect > index) --m_nSelect;
    // With tab 1 deleted, a hover on 3 becomes 2, while a previous selection of 1 becomes -1
    // because that tab is gone.
    for (int* at : {&m_nPrevSelect, &m_nHover}) {
        if (*at == index) *at = -1;
        else if (*at > index) --*at;
    }
    if (m_nLastTooltip >= index) m_nLastTooltip = -1;
    // A page that another tab still shows stays.
    const bool shared = page && std::any_of(m_items.begin(), m_items.end(),
                                            [page](const TabItemInfo& t) { return t.page == page; });
    // The search above runs after the erase, so it sees just the remaining tabs, and the page is
    // removed when none of them uses it.
    if (page && !shared) RemoveControl(page);
    // One tab fewer leaves more room for each, so the size is fitted again. Refresh is 0 because
    // RefreshItems follows in any case.
    if (m_tabType == TAB_VERTICAL)
        SetItemHeight(m_nHeightSetting, m_nMinHeight, 0);
    else
        SetItemWidth(m_nWidthSetting, m_nMinWidth, 0);
    // This also repairs a selection that now lies past the end, as happens when the last tab was
    // the selected one.
    RefreshItems();
}

// Returns the index selected before the call. The index is not checked: one without a tab, such as
// -1, leaves no page selected, so all tab pages are hidden.
int MTabCtrl::SetSelectItem(int index) {
    if (index == m_nSelect) return m_nSelect;
    const int previous = m_nSelect;
    m_nPrevSelect = m_nSelect;
    m_nSelect = index;
    m_nHover = -1;
    // The parent hears of the change after m_nSelect is set but before the pages are switched, so
    // its handler finds the new index while the old page is still showing.
    if (m_pParent) m_pParent->OnBaseMessage(m_uID, NOTIFY_PRESS, (UINT)index, 0);
    ShowSelectedPage(false);
    if (m_bVisible) RequestUpdate(m_rcControl, 0);
    return previous;
}

// The pointer leads into the m_items vector, so inserting or deleting a tab makes it invalid. Do
// not keep it.
TabItemInfo* MTabCtrl::GetItemInfo(int index) { return ValidIndex(index) ? &m_items[index] : nullptr; }

int MTabCtrl::GetItemVisible(int index) { return ValidIndex(index) ? m_items[index].visible : 0; }

UINT MTabCtrl::GetItemID(int index) { return ValidIndex(index) ? m_items[index].id : 0; }

int MTabCtrl::SetItemText(int index, LPCWSTR text) {
    if (!ValidIndex(index)) return 0;
    // Just the stored text changes; no layout or repaint is requested here.
    m_items[index].text = text ? text : L"";
    return 1;
}

void MTabCtrl::SetItemVisible(int index, int visible) {
    if (!ValidIndex(index)) return;
    // A hidden tab keeps its place in the list, so the indexes of the others do not move.
    m_items[index].visible = visible;
    RefreshItems();
}

void MTabCtrl::LayoutItems(bool includeHidden, int verticalGap) {
    if (m_tabType != TAB_HORIZONTAL && m_tabType != TAB_VERTICAL) return;
    int x = m_rcControl.left + m_nPadLeft;
    int y = m_rcControl.top + m_nPadTop;
    for (size_t i = 0; i < m_items.size(); ++i) {
        TabItemInfo& item = m_items[i];
        if (!item.visible && !includeHidden) {
            // An empty rectangle contains no point, so a hidden tab cannot be hit by the mouse,
            // and skipping it closes the gap in the strip.
            item.rect = EmptyRect();
            if (i < m_separators.size()) m_separators[i] = EmptyRect();
            continue;
        }
        if (m_tabType == TAB_HORIZONTAL) {
            // The first tab placed while the common width is 0 decides it for all. SetItemWidth
            // relies on this: a width setting of 0 resets m_nTabWidth, and the next layout reads
            // it back from a tab's rectangle.
            if (m_nTabWidth == 0) m_nTabWidth = item.rect.right - item.rect.left;
            if (m_nStripHeight == 0) m_nStripHeight = item.frameHeight;
            // With the strip at left 10, a left padding of 5 and a width of 80, the tabs span 15
            // to 95, 95 to 175 and so on.
            item.rect = RECT{x, y, x + m_nTabWidth, y + m_nStripHeight};
            x += m_nTabWidth;
        } else {
            if (m_nItemHeight == 0) m_nItemHeight = item.frameHeight;
            if (m_nStripWidth == 0) m_nStripWidth = item.rect.right - item.rect.left;
            item.rect = RECT{x, y, x + m_nStripWidth, y + m_nStripHeight};
            y += m_nStripHeight + verticalGap;
        }
    }
}

void MTabCtrl::RefreshItems() {
    LayoutItems(false, TAB_VERTICAL_GAP);
    const int count = (int)m_items.size();
    // With three tabs and the last one deleted while selected, m_nSelect is 2 and count is 2, so
    // the search starts at 1 and takes the nearest visible tab before the end, or -1 if there is
    // none.
    if (m_nSelect >= count) {
        m_nSelect = -1;
        for (int i = count - 1; i >= 0; --i) {
            if (m_items[i].visible) {
                m_nSelect = i;
                break;
            }
        }
    }
    if (m_nHover >= count) m_nHover = -1;
    // Must come after the selection is repaired, since it decides by m_nSelect which page to show.
    ShowSelectedPage(false);
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
}

void MTabCtrl::RefreshItemData() {
    // A disabled strip skips the full refresh, so its selection, hover and pages stay as they are.
    if (m_bEnabled) {
        RefreshItems();
        return;
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].visible) continue;
        m_items[i].rect = EmptyRect();
        if (i < m_separators.size()) m_separators[i] = EmptyRect();
    }
    if (m_tabType == TAB_VERTICAL) {
        for (size_t i = 0; i < m_items.size(); ++i) {
            TabItemInfo& item = m_items[i];
            if (!item.visible) continue;
            if (i == 0) {
                const int x = m_rcControl.left + m_nPadLeft, y = m_rcControl.top + m_nPadTop;
                item.rect = RECT{x, y, x + m_nStripWidth, y + m_nStripHeight};
            } else {
                item.rect = EmptyRect();
            }
        }
    }
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
}

// ===== sizes =====

namespace {
// The size every tab gets: size, fitted into room / count when minimum > 0, never below minimum.
int FitSize(int size, int minimum, int room, int count) {
    // A minimum of 0 switches the fitting off and gives the size as set. The test of count also
    // keeps the division below from dividing by zero.
    if (minimum <= 0 || count <= 0) return size;
    const int avail = room / count;
    // With size 100, minimum 40 and room 300, two tabs get 100 each, four get 75, and ten get 40
    // because 30 would be too small. Those ten then need 400 and run past the room.
    return avail < minimum ? minimum : std::min(size, avail);
}
} // namespace

void MTabCtrl::SetItemWidth(int width, int minimum, int refresh) {
    // The settings are stored even while there are no tabs, because InsertItem, DeleteItem and
    // SetControlRect fit again from them rather than from the last fitted width.
    m_nWidthSetting = width;
    m_nMinWidth = minimum;
    if (m_items.empty()) return;
    // Hidden tabs count here too, so hiding one does not widen the others.
    const int w = FitSize(width, minimum, m_rcControl.Width() - m_nPadLeft - m_nPadRight, (int)m_items.size());
    // An unchanged width ends the call without a refresh, so a caller that moved the strip has to
    // refresh it itself.
    if (w == m_nTabWidth) return;
    m_nTabWidth = w;
    if (refresh) RefreshItems();
}

void MTabCtrl::SetItemHeight(int height, int minimum, int refresh) {
    m_nHeightSetting = height;
    m_nMinHeight = minimum;
    if (m_items.empty()) return;
    const int h = FitSize(height, minimum, m_rcControl.Height() - m_nPadTop - m_nPadBottom, (int)m_items.size());
    if (h == m_nItemHeight) return;
    m_nItemHeight = h;
    if (refresh) RefreshItems();
}

void MTabCtrl::SetLeftRightPading(int left, int right) {
    // The padding is only stored; positions follow at the next layout, and the tab width at the
    // next fitting.
    m_nPadLeft = left;
    m_nPadRight = right;
}

void MTabCtrl::SetTopBottomPading(int top, int bottom) {
    m_nPadTop = top;
    m_nPadBottom = bottom;
}

// ===== pages =====

MControl* MTabCtrl::CreatePanel(LPCWSTR className, UINT id, MRect rect) {
    // Any other class name, or null, yields nullptr and creates nothing.
    if (!className || wcscmp(className, kTabLayoutClass) != 0) return nullptr;
    MTabLayout* page = new MTabLayout(this, id, rect, 1);
    if (m_pManager) page->SetManager(m_pManager);
    // The lock guards the list of child controls until the function returns. The page becomes a
    // child here but belongs to no tab until it is passed to InsertItem.
    Lock lock(m_csControls);
    m_controls.push_back(page);
    return page;
}

MControl* MTabCtrl::SelectedPage() { return ValidIndex(m_nSelect) ? m_items[m_nSelect].page : nullptr; }

void MTabCtrl::ShowSelectedPage(bool hideAll) {
    MControl* shown = hideAll ? nullptr : SelectedPage();
    // A page may belong to several tabs: it is decided once.
    std::vector<MControl*> done;
    for (TabItemInfo& item : m_items) {
        MControl* page = item.page;
        if (!page || std::find(done.begin(), done.end(), page) != done.end()) continue;
        done.push_back(page);
        // Pages are compared, not tab indexes, so a page shared by tabs 0 and 2 stays visible when
        // either is selected.
        const int want = page == shown ? 1 : 0;
        // A page already in the wanted state is skipped, which spares it a repaint on each
        // refresh.
        if (page->IsVisible() == want) continue;
        page->SetControlVisible(want);
        page->UpdateControl(1, 1);
    }
}

// ===== tooltips =====

void MTabCtrl::SetTabTooltip(int index, LPCWSTR text) {
    // Mouse moves arrive repeatedly over the same tab; remembering the index sets the tooltip once
    // per tab.
    if (index == m_nLastTooltip) return;
    if (ValidIndex(index) && m_items[index].tooltipFlag) SetTooltip(MString(text ? text : L""), MRect(m_items[index].rect));
    m_nLastTooltip = index;
}

void MTabCtrl::ClearTabTooltip() {}

int MTabCtrl::PtInTabButton(MPoint pt, TabItemInfo& item) {
    MRect badge(item.badgeRect);
    // The badge rectangle is relative to the strip's corner. With the strip at 100, 50, a badge
    // starting at 60, 4 is tested from 160, 54.
    badge.OffsetRect(m_rcControl.left, m_rcControl.top);
    return badge.PtInRect(pt) ? 1 : 0;
}

// ===== MObject =====

LRESULT MTabCtrl::OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    // Notifications from the pages go up to the parent with their own id and code, so the parent
    // sees them as if the strip were not between.
    return OnMessage(id, code, wParam, lParam);
}

// ===== MControl =====

LRESULT MTabCtrl::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    return m_pParent ? m_pParent->OnBaseMessage(id, code, wParam, lParam) : 0;
}

MRect MTabCtrl::StripRect() {
    MRect strip = m_rcControl;
    if (m_tabType == TAB_VERTICAL)
        strip.right = std::min<LONG>(strip.right, strip.left + m_nStripWidth);
    else
        strip.bottom = std::min<LONG>(strip.bottom, strip.top + m_nStripHeight);
    return strip;
}

int MTabCtrl::OnCheckMouseResponse(UINT, MPoint pt) {
    // Everything outside the strip, the page area included, answers 1. Inside it, a visible tab
    // also answers 1, and just the bare part beside the tabs answers 0.
    if (!StripRect().PtInRect(pt)) return 1;
    for (const TabItemInfo& item : m_items)
        if (item.visible && MRect(item.rect).PtInRect(pt)) return 1;
    return 0;
}

void MTabCtrl::SetControlRect(MRect rect) {
    m_rcControl = rect;
    if (m_tabType == TAB_VERTICAL)
        SetItemHeight(m_nHeightSetting, m_nMinHeight, 0);
    else
        SetItemWidth(m_nWidthSetting, m_nMinWidth, 0);
    // Called even if the fitted size did not change, because the tabs have to move with the
    // control. The fitting above passes 0 so that the layout runs once.
    RefreshItems();
}

void MTabCtrl::SetControlVisible(int visible) {
    m_bVisible = visible;
    // Hiding the strip hides its pages too but keeps m_nSelect, so showing it again brings back
    // the same page.
    ShowSelectedPage(!visible);
}

void MTabCtrl::SetControlWndVisible(int) {}

int MTabCtrl::OnControlTimer() { return 0; }

int MTabCtrl::OnControlMouseMove(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    const int old = m_nHover;
    if (!m_rcControl.PtInRect(pt)) {
        m_nHover = -1;
        // Forgetting the last tooltip lets it be set again when the mouse returns to the same tab.
        m_nLastTooltip = -1;
        if (m_pManager) m_pManager->ClearTooltip();
    } else if (ValidIndex(m_nHover) && MRect(m_items[m_nHover].rect).PtInRect(pt)) {
        // Still over the same tab: the tooltip is kept up to date, and 0 is returned without a
        // repaint.
        const TabItemInfo& item = m_items[m_nHover];
        SetTooltip(item.text, MRect(item.rect));
        if (m_bTooltip && item.tooltipFlag) SetTabTooltip(m_nHover, item.text);
        return 0;
    } else {
        m_nHover = -1;
        if (m_pManager) m_pManager->ClearTooltip();
        for (size_t i = 0; i < m_items.size(); ++i) {
            // Hidden tabs need no test of their own, since the layout gave them empty rectangles.
            if (MRect(m_items[i].rect).PtInRect(pt)) {
                m_nHover = (int)i;
                break;
            }
        }
    }
    // A repaint and the answer 1 follow only when the hovered tab has changed.
    if (m_nHover == old) return 0;
    if (m_bVisible) RequestUpdate(m_rcControl, 0);
    return 1;
}

int MTabCtrl::OnControlLButtonDown(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    m_bTabPressed = 1;
    // The press relies on the hover found by an earlier mouse move; the rectangle is tested again
    // because the layout may have changed since. SetSelectItem clears the hover, so the next move
    // has to find it anew.
    if (ValidIndex(m_nHover) && MRect(m_items[m_nHover].rect).PtInRect(pt)) {
        SetSelectItem(m_nHover);
        if (m_bVisible) RequestUpdate(m_rcControl, 0);
    }
    return 0;
}

int MTabCtrl::OnControlLButtonUp(UINT, MPoint pt) {
    if (!m_bEnabled || pt.x <= 0 || pt.y <= 0) return 0;
    m_bTabPressed = 0;
    if (m_bVisible) RequestUpdate(m_rcControl, 0);
    return 0;
}

int MTabCtrl::OnControlScroll(int type, UINT direction, MPoint pt) {
    MControl* page = SelectedPage();
    // The wheel reaches the page only while the pointer is over the selected tab itself. A page
    // from SelectedPage means that m_nSelect is a valid index, so it needs no second check.
    if (!page || !MRect(m_items[m_nSelect].rect).PtInRect(pt)) return 0;
    return page->OnScroll(type, direction, pt);
}

int MTabCtrl::OnControlKeyDown(UINT key, UINT count, UINT flags) {
    // The strip has no keys of its own: each key goes to the selected page, and without a page the
    // answer is 0.
    MControl* page = SelectedPage();
    return page ? page->OnKeyDown(key, count, flags) : 0;
}

} // namespace Qelvo
