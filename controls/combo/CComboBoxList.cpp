// The drop-down's list: rows drawn into the frame cache at the bar's offset,
// the row under the pointer, the pressed row reported on release, and the
// wheel and bar moving the rows.
#include "Combo.h"
#include "MRender.h"
#include "ValueConvert.h"
#include <algorithm>

namespace Qelvo {

namespace {
// Colours of a new list: text, second text, hover fill, chosen fill.
constexpr Gdiplus::ARGB LIST_TEXT_ARGB = 0xFFB8D3EF;
constexpr Gdiplus::ARGB LIST_FILL_ARGB = 0xFF3F556D;
// Rows are drawn in this colour whatever the text colour.
constexpr COLORREF LIST_ROW_TEXT = 0xEFD3B8;
// The row text's box inside its row: 8 px in from the left, 16 px off the width.
constexpr int ROW_TEXT_LEFT = 8;
constexpr int ROW_TEXT_WIDTH_CUT = 16;
// The row text's flags besides the alignment.
constexpr UINT ROW_TEXT_FLAGS = DT_SINGLELINE | DT_WORD_ELLIPSIS;
// Line steps one wheel notch moves the list.
constexpr int WHEEL_LINES = 6;
// Wheel direction towards the user.
constexpr UINT WHEEL_DOWN = 1;

std::unique_ptr<Gdiplus::SolidBrush> BrushOf(Gdiplus::ARGB argb) {
    return std::unique_ptr<Gdiplus::SolidBrush>(new Gdiplus::SolidBrush(Gdiplus::Color(argb)));
}
} // namespace

// The value -1 stands for no row: none under the pointer, none chosen, and no rows laid out yet.
CComboBoxList::CComboBoxList(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MPanel(parent, id, rect, visible, enabled),
      m_nHover(-1),
      m_nChosen(-1),
      m_nRowHeight(COMBO_ROW_HEIGHT),
      m_nFirstVisible(-1),
      m_nLastVisible(-1),
      m_dwListText(LIST_TEXT_ARGB),
      m_dwListText2(LIST_TEXT_ARGB),
      m_dwHoverFill(LIST_FILL_ARGB),
      m_dwChosenFill(LIST_FILL_ARGB),
      m_pListTextBrush(BrushOf(LIST_TEXT_ARGB)),
      m_pListText2Brush(BrushOf(LIST_TEXT_ARGB)),
      m_pHoverBrush(BrushOf(LIST_FILL_ARGB)),
      m_pChosenBrush(BrushOf(LIST_FILL_ARGB)) {}

CComboBoxList::~CComboBoxList() = default;

// --- MControl ---

int CComboBoxList::GetScrollOffset() {
    // Turns the bar's position into pixels: 20 rows of 30 in a height of 200, with range 600 and
    // position 300, give (600 - 200) * 300 / 600 = 200. The product is 64-bit because it can
    // exceed an int. A missing bar or an empty range means no offset.
    CScrollVertical* bar = GetScrollVertical();
    const int n = GetItemCount();
    const int h = m_rcControl.Height();
    if (!bar || bar->GetScrollMaxRange() <= 0) return 0;
    const long long product = (long long)((long long)m_nRowHeight * n - h) * bar->GetScrollCurrentPos();
    return (int)(product / bar->GetScrollMaxRange());
}

int CComboBoxList::DrawControl(HDC& hdc, MRect) {
    const int h = m_rcControl.Height();
    CScrollVertical* bar = GetScrollVertical();
    const int w = m_rcControl.Width() - (bar && bar->IsVisible() ? m_nBarWidth : 0);
    if (w <= 0 || h <= 0) return 1;
    const int row = m_nRowHeight;
    // Takes the item lock itself through GetItemCount, so it is called before the lock below.
    const int s = GetScrollOffset();
    // Taken before the item lock, a leaf that is held alone.
    HFONT font = GetUpdate() ? nullptr : GetGDIFont();

    Lock lock(m_csItems);
    const int n = (int)m_items.size();
    // With rows of 30, offset 200 and height 200, rows 6 to 13 are touched, the cache is 8 * 30 =
    // 240 high and y1 is 20, the part of row 6 hidden above the list. An empty list gives last =
    // 0, and the loop's own test against n keeps it from reading an item.
    const int first = std::max(s / row, 0);
    const int last = std::max(std::min((s + h) / row, n - 1), 0);
    m_nFirstVisible = first;
    m_nLastVisible = last;
    const int memHeight = std::max(h, row * (last - first + 1));
    const int y1 = std::max(s - row * first, 0);

    if (!GetUpdate()) {
        UpdateMemDC(hdc, w, memHeight);
        HDC mem = GetMemDC();
        if (!mem) return 1;
        ::PatBlt(mem, 0, 0, w, memHeight, WHITENESS);
        // The background under the list, fully opaque.
        ::BitBlt(mem, 0, y1, w, h, hdc, m_rcControl.left, m_rcControl.top, SRCCOPY);
        if (n > 0) {
            Gdiplus::Graphics g(mem);
            ::SetBkMode(mem, TRANSPARENT);
            ::SetTextColor(mem, LIST_ROW_TEXT);
            HGDIOBJ oldFont = ::SelectObject(mem, font);
            const UINT flags = m_uVAlignment | m_uAlignment | ROW_TEXT_FLAGS;
            for (int i = first; i <= last && i < n; ++i) {
                const int k = i - first;
                ComboItemInfo& item = m_items[i];
                // Rectangles are kept in window coordinates for the mouse code and are fresh only
                // for the rows drawn here.
                item.rect = MRect(m_rcControl.left, m_rcControl.top + row * k - y1, m_rcControl.right - m_nBarWidth,
                                  m_rcControl.top + row * (k + 1) - y1);
                if (i == m_nChosen) g.FillRectangle(m_pChosenBrush.get(), 0, row * k, w, row);
                else if (i == m_nHover) g.FillRectangle(m_pHoverBrush.get(), 0, row * k, w, row);
                // GDI+ must finish the fill before GDI writes the text, or the fill could land on
                // top of it.
                g.Flush();
                RECT text = {ROW_TEXT_LEFT, row * k, w - ROW_TEXT_WIDTH_CUT, row * (k + 1)};
                ::DrawTextW(mem, item.text, -1, &text, flags);
            }
            ::SelectObject(mem, oldFont);
        }
    }
    lock.Unlock();
    if (HDC mem = GetMemDC()) ::BitBlt(hdc, m_rcControl.left, m_rcControl.top, w, h, mem, 0, y1, SRCCOPY);
    return 1;
}

LRESULT CComboBoxList::OnMessage(UINT id, UINT code, UINT, LONG) {
    // A moved bar changes only the offset, which the next drawing reads.
    if (id == ID_PANEL_VSCROLL && code == NOTIFY_POSCHANGE) Rerender();
    return 1;
}

void CComboBoxList::SetControlRect(MRect rect) {
    if (rect == m_rcControl) return;
    m_rcControl = rect;
    {
        ChildLock lock(this);
        // Works on a copy, so a change to m_controls during the calls cannot invalidate the loop.
        std::vector<MControl*> children(m_controls.begin(), m_controls.end());
        for (MControl* child : children) {
            const UINT id = child->GetControlID();
            if (id != ID_PANEL_VSCROLL && id != ID_PANEL_HSCROLL) continue;
            const MRect placed = id == ID_PANEL_VSCROLL
                                     ? MRect(rect.right - m_nBarWidth, rect.top, rect.right, rect.bottom)
                                     : MRect(rect.left, rect.bottom - m_nBarWidth, rect.right, rect.bottom);
            MRect both;
            // The old place is read before the move, and both places are repainted together so
            // that no trace of the bar is left.
            const MRect old = child->GetRect();
            ::UnionRect(&both, &old, &placed);
            child->SetControlRect(placed);
            child->UpdateControl(both, 0, 1);
        }
    }
    // The new height can make the bar appear or vanish.
    UpdateScrollBar();
}

int CComboBoxList::OnControlMouseMove(UINT, MPoint pt) {
    int next = -1;
    {
        Lock lock(m_csItems);
        const int n = (int)m_items.size();
        if (n == 0) return 0;
        if (m_rcControl.PtInRect(pt)) {
            // Still on the same row: there is nothing to redraw, and the search is saved.
            if (m_nHover >= 0 && m_nHover < n && m_items[m_nHover].rect.PtInRect(pt)) return 1;
            // Rows laid out at the last drawing; a refill since then has fewer.
            if (m_nFirstVisible >= 0) {
                const int last = std::min(m_nLastVisible, n - 1);
                for (int i = m_nFirstVisible; i <= last; ++i) {
                    if (m_items[i].rect.PtInRect(pt)) {
                        next = i;
                        break;
                    }
                }
            }
        }
    }
    // A pointer off the rows leaves next at -1, which clears the highlight. The redraw waits until
    // the item lock is released.
    if (next != m_nHover) {
        m_nHover = next;
        Rerender();
    }
    return 1;
}

int CComboBoxList::OnControlLButtonDown(UINT, MPoint) {
    if (GetItemCount() == 0) return 0;
    // Takes the row found by the last mouse move, not the point of the press. With no row under
    // the pointer the choice becomes -1 and the release sends nothing.
    if (m_nChosen != m_nHover) {
        m_nChosen = m_nHover;
        Rerender();
    }
    return 0;
}

int CComboBoxList::OnControlLButtonUp(UINT, MPoint) {
    // The mark lets MComboBox::OnMessage tell a choice from other clicks.
    if (m_nChosen != -1) SendMessageW(NOTIFY_CLICK, (UINT)m_nChosen, COMBO_LIST_MARK);
    return 0;
}

int CComboBoxList::OnControlScroll(int, UINT direction, MPoint) {
    if (ContentHeight() <= m_rcControl.Height()) return 0;
    bool moved = false;
    {
        ChildLock lock(this);
        CScrollVertical* bar = GetScrollVertical();
        if (!bar) return 1;
        const int old = bar->GetScrollCurrentPos();
        // With a bar line of 10 a notch moves 60; from position 30 upwards that would be -30 and
        // is held at 0.
        const long long step = (long long)WHEEL_LINES * bar->GetScrollLine();
        long long pos = direction == WHEEL_DOWN ? old + step : old - step;
        pos = std::max<long long>(0, std::min<long long>(pos, bar->GetScrollMaxRange()));
        bar->SetScrollCurrentPos((int)pos);
        // Read back from the bar, so that a notch at either end causes no redraw.
        moved = bar->GetScrollCurrentPos() != old;
    }
    if (moved) Rerender();
    return 1;
}

// --- MControlFont ---

void CComboBoxList::SetTextColor(Gdiplus::Color colour) {
    m_dwListText = colour.GetValue();
    m_pListTextBrush = BrushOf(m_dwListText);
}

// --- CComboBoxList ---

void CComboBoxList::SetAlignment(UINT h, UINT v) {
    if (h == m_uAlignment && v == m_uVAlignment) return;
    m_uAlignment = h;
    m_uVAlignment = v;
    Rerender();
}

int CComboBoxList::AddItem(LPCWSTR text, int data, LPCWSTR imageName, Gdiplus::ARGB colour) {
    int count;
    {
        Lock lock(m_csItems);
        m_items.emplace_back(text, data, imageName, colour);
        count = (int)m_items.size();
    }
    // Up to COMBO_MAX_VISIBLE_ROWS the drop-down is opened tall enough for all rows, so only a
    // longer list needs the bar. The call comes after the unlock because it counts the items under
    // the same lock.
    if (count > COMBO_MAX_VISIBLE_ROWS) UpdateScrollBar();
    return count - 1;
}

int CComboBoxList::DelAllItems() {
    {
        Lock lock(m_csItems);
        if (m_items.empty()) return 0;
        // The indices are reset under the same lock that empties the list, since an old one would
        // point past its end.
        m_nChosen = -1;
        m_nHover = -1;
        m_nFirstVisible = -1;
        m_nLastVisible = -1;
        m_items.clear();
    }
    SetControlTitle(L"");
    Rerender();
    return 0;
}

int CComboBoxList::GetItemCount() {
    Lock lock(m_csItems);
    return (int)m_items.size();
}

int CComboBoxList::GetListHeight() { return ContentHeight(); }

int CComboBoxList::ContentHeight() { return GetItemCount() * m_nRowHeight; }

MString CComboBoxList::GetItemText(int index) {
    Lock lock(m_csItems);
    return (index >= 0 && index < (int)m_items.size()) ? m_items[index].text : MString();
}

// Gives the row's place at its last drawing, so it can be out of date until the list is drawn
// again.
MRect CComboBoxList::GetItemRect(int index) {
    Lock lock(m_csItems);
    return (index >= 0 && index < (int)m_items.size()) ? m_items[index].rect : MRect();
}

void CComboBoxList::UpdateScrollBar() {
    // Read before the child lock is taken, so the item lock is not nested inside it. The bar's
    // range is this whole height; GetScrollOffset scales it down to the part that can scroll.
    const int content = ContentHeight();
    ChildLock lock(this);
    CScrollVertical* bar = GetScrollVertical();
    if (!bar) return;
    const int show = content > m_rcControl.Height() ? 1 : 0;
    if (show != bar->IsVisible()) {
        bar->SetControlVisible(show);
        bar->UpdateControl(bar->GetRect(), 1, 1);
    }
    // SetScrollMaxRange recomputes an automatic page and the thumb.
    bar->SetScrollMaxRange(content);
    bar->SetRange();
}

} // namespace Qelvo
