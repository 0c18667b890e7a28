// The part of the list boxes that all three share: rows under the item lock,
// the bar, the layout of a re-render, hover, wheel, editing and drag image.
#include "Lists.h"
#include "CEditWindow.h"
#include "InPlaceEditOwner.h"
#include "MImageList.h"
#include "MRender.h"
#include "Manager.h"
#include "PaintManager.h"
#include "Folders.h"
#include <algorithm>

namespace Qelvo {

// Keeps the rows of a scrolling list, draws the visible ones and lets one be edited in place. Rows
// live in m_items and are used under m_csItems; InsertString and DeleteItem let go of the lock
// before they update the bar and ask for a redraw. RenderRows turns the bar position into
// m_nFirst, m_nLast and m_nRemainder and stores row rectangles, which ScreenRect and RowAt then
// use, so hit tests find nothing before a first draw. Mouse moves set m_nHover, clicks copy it to
// m_nSelect, and ShowEdit copies that to m_nEditRow. An index of -1 means no row.
ListCore::ListCore(MObject* parent, UINT id, MRect rect, int visible, int itemHeight, int iconWidth,
                   const Style& style)
    : MPanel(parent, id, rect, visible, 1),
      m_nItemHeight(itemHeight),
      m_nHover(-1),
      m_nSelect(-1),
      m_hoverColor(Manager::m_select_color),
      m_selectColor(Manager::m_select_color),
      m_pSelTextBrush(new Gdiplus::SolidBrush(Gdiplus::Color(LIST_SELECTED_TEXT))),
      m_pFormat(new Gdiplus::StringFormat(LIST_FORMAT_FLAGS)),
      m_nFirst(-1),
      m_nLast(-1),
      m_nIconWidth(iconWidth),
      m_pImageList(nullptr),
      m_fScale(1.0f),
      m_bEditEnable(0),
      m_nEditRow(-1),
      m_nRemainder(0),
      m_nEditFrameW(0),
      m_nEditFrameH(0),
      m_edit(new InPlaceEditor<CEditWindow>),
      m_style(style) {
    m_pFormat->SetAlignment(Gdiplus::StringAlignmentNear);
    m_pFormat->SetLineAlignment(Gdiplus::StringAlignmentCenter);
    m_bDblClk = 1;
    // A new list has no rows, so the bar stays hidden until UpdateBar finds more rows than fit.
    if (CScrollVertical* bar = GetScrollVertical()) {
        if (bar->IsVisible()) {
            bar->SetControlVisible(0);
            bar->UpdateControl(bar->GetRect(), 1, 1);
        }
    }
}

ListCore::~ListCore() {
    // The editor goes first: it must never report to a half-destroyed list.
    m_edit.reset();
    // m_pOwnImage is freed before the base destructor runs, which must not find m_pImage pointing
    // at it.
    if (m_pImage == m_pOwnImage.get()) m_pImage = nullptr;
    Lock lock(m_csItems);
    m_items.clear();
}

CEditWindow* ListCore::GetEditWindow() { return m_edit->Get(); }

int ListCore::RowHeight() const {
    // The fraction is dropped, so 25 at scale 1.5 gives 37. At least 1 is needed because
    // RenderRows divides by this height.
    const int rh = (int)(m_nItemHeight * m_fScale);
    return rh < 1 ? 1 : rh;
}

// --- rows ---

int ListCore::AddString(LPCWSTR text, int image) { return InsertString(-1, text, image, 0); }

int ListCore::AddString(LPCWSTR text, long data, int image) { return InsertString(-1, text, image, data); }

int ListCore::InsertString(int index, LPCWSTR text, int image, long data) {
    int answer;
    {
        Lock lock(m_csItems);
        const int count = (int)m_items.size();
        // -1 appends, other values insert in front of that row. With three rows -1 to 2 pass; in
        // an empty list 0 is refused.
        if (index < -1 || index > count - 1) return -1;
        std::unique_ptr<ListItemInfo> item(new ListItemInfo);
        item->text = text ? text : L"";
        item->image = image;
        item->data = data;
        if (index == -1 || count == 0) {
            m_items.push_back(std::move(item));
        } else {
            m_items.insert(m_items.begin() + index, std::move(item));
            // The edited row moves down with its row.
            if (m_nEditRow >= index) ++m_nEditRow;
        }
        // This is the last index of the grown list, wherever the row went in: an insert at 0 into
        // three rows answers 3.
        answer = (int)m_items.size() - 1;
    }
    UpdateBar();
    UpdateControl(1, 0);
    return answer;
}

int ListCore::GetItemCount() {
    Lock lock(m_csItems);
    return (int)m_items.size();
}

MString ListCore::GetItemText(int index) {
    Lock lock(m_csItems);
    if (index < 0 || index >= (int)m_items.size()) return MString();
    return m_items[index]->text;
}

int ListCore::ModifyItemString(int index, LPCWSTR text) {
    Lock lock(m_csItems);
    if (index < 0 || index >= (int)m_items.size()) return 0;
    // Only the stored text changes; no redraw is asked for here.
    m_items[index]->text = text ? text : L"";
    return 1;
}

int ListCore::SetItemData(int index, long data) {
    Lock lock(m_csItems);
    if (index < 0 || index >= (int)m_items.size()) return 0;
    m_items[index]->data = data;
    return 1;
}

long ListCore::GetItemData(int index) {
    Lock lock(m_csItems);
    // 0 can mean a missing row or a row whose data is 0.
    if (index < 0 || index >= (int)m_items.size()) return 0;
    return m_items[index]->data;
}

int ListCore::FindString(LPCWSTR text) {
    if (!text) return -1;
    Lock lock(m_csItems);
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->text.Compare(text) == 0) return (int)i;
    return -1;
}

int ListCore::FindItemData(long data) {
    Lock lock(m_csItems);
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->data == data) return (int)i;
    return -1;
}

void ListCore::SwapItem(int a, int b) {
    Lock lock(m_csItems);
    const int count = (int)m_items.size();
    if (a == b || a < 0 || b < 0 || a >= count || b >= count) return;
    // The owning pointers change places; m_nSelect and m_nHover stay on their positions.
    std::swap(m_items[a], m_items[b]);
    // The editor belongs to its row: a commit must not overwrite the other one.
    if (m_nEditRow == a) m_nEditRow = b;
    else if (m_nEditRow == b) m_nEditRow = a;
}

int ListCore::DeleteItem(int index) {
    bool dropEdit = false;
    {
        Lock lock(m_csItems);
        if (index < 0 || index >= (int)m_items.size()) return 0;
        m_nHover = -1;
        m_nSelect = -1;
        m_items.erase(m_items.begin() + index);
        // The layout no longer fits the rows, so hit tests find none until the next RenderRows
        // sets these again.
        m_nFirst = m_nLast = -1;
        // Deleting the edited row throws the edit away; deleting one above moves it up, so with
        // row 5 edited, removing row 2 leaves 4.
        if (m_nEditRow == index) dropEdit = true;
        else if (m_nEditRow > index) --m_nEditRow;
    }
    // Closing the box can send messages, so it happens after the lock is released.
    if (dropEdit) DropEdit();
    UpdateBar();
    UpdateControl(1, 0);
    return 1;
}

int ListCore::DeleteAllItems() {
    {
        Lock lock(m_csItems);
        m_items.clear();
        m_nHover = m_nSelect = m_nFirst = m_nLast = -1;
    }
    if (m_nEditRow != -1) DropEdit();
    if (CScrollVertical* bar = GetScrollVertical()) {
        if (bar->IsVisible()) {
            bar->SetControlVisible(0);
            bar->UpdateControl(bar->GetRect(), 1, 1);
        }
        bar->SetScrollMaxRange(0);
    }
    UpdateControl(1, 0);
    return 1;
}

MRect ListCore::GetItemRect(int) { return MRect(); }

// --- selection and look ---

int ListCore::SetCurSel(int index) {
    {
        Lock lock(m_csItems);
        if (index < -1 || index > (int)m_items.size() - 1) return 0;
        if (index == m_nSelect) return 1;
        m_nSelect = index;
    }
    UpdateControl(1, 0);
    return 1;
}

int ListCore::GetCurSel() { return m_nSelect; }

int ListCore::SetCurData(long data) {
    const int index = FindItemData(data);
    if (index != -1) SetCurSel(index);
    return index;
}

long ListCore::CurData() {
    Lock lock(m_csItems);
    if (m_nSelect < 0 || m_nSelect >= (int)m_items.size()) return 0;
    return m_items[m_nSelect]->data;
}

void ListCore::SetItemHeight(int height) {
    if (height >= 1) m_nItemHeight = height;
}

int ListCore::SetImageList(MImageList* list) {
    m_pImageList = list;
    return 1;
}

void ListCore::EnableShowEdit(int enable) { m_bEditEnable = enable; }

int ListCore::LoadOwnImage(LPCWSTR path, int frames) {
    // Guards the division below; a strip 90 wide with 3 frames gives frames of 30.
    if (frames < 1) frames = 1;
    std::unique_ptr<Gdiplus::Image> image(path ? MRender::LoadImageFromFile(GetSkinFolder() + path) : nullptr);
    // GDI+ can hand back an image object whose loading failed, so its status counts, not just the
    // pointer.
    if (image && image->GetLastStatus() != Gdiplus::Ok) image.reset();
    // The old strip goes only after the field points elsewhere.
    if (image) {
        m_pImage = image.get();
        m_nImageWidth = (int)image->GetWidth() / frames;
        m_nImageHeight = (int)image->GetHeight();
        m_nImageCount = frames;
    } else {
        m_pImage = nullptr;
        m_nImageWidth = m_nImageHeight = 0;
    }
    m_pOwnImage = std::move(image);
    UpdateControl(1, 0);
    return m_pOwnImage ? 1 : 0;
}

int ListCore::LoadEditImage(LPCWSTR path) {
    m_pEditImage.reset(path ? MRender::LoadImageFromFile(GetSkinFolder() + path) : nullptr);
    if (m_pEditImage && m_pEditImage->GetLastStatus() != Gdiplus::Ok) m_pEditImage.reset();
    m_nEditFrameW = m_pEditImage ? (int)m_pEditImage->GetWidth() / DLIST_EDIT_FRAMES : 0;
    m_nEditFrameH = m_pEditImage ? (int)m_pEditImage->GetHeight() : 0;
    UpdateControl(1, 0);
    return m_pEditImage ? 1 : 0;
}

// --- bar and layout ---

void ListCore::UpdateBar() {
    CScrollVertical* bar = GetScrollVertical();
    if (!bar) return;
    // Widened first, so many rows cannot overflow int. Content exactly as high as the control
    // shows no bar.
    const long long total = (long long)GetItemCount() * RowHeight();
    const int show = total > m_rcControl.Height() ? 1 : 0;
    if (show != bar->IsVisible()) {
        bar->SetControlVisible(show);
        bar->UpdateControl(bar->GetRect(), 1, 1);
    }
    // The range is the full content height, not the part that is out of view; RenderRows scales
    // the position to make up for it.
    bar->SetScrollMaxRange((int)std::min<long long>(total, INT_MAX));
}

void ListCore::SetControlRect(MRect rect) {
    MPanel::SetControlRect(rect);
    UpdateBar();
}

int ListCore::PtInRect(MPoint pt) {
    if (!m_bVisible) return 0;
    MRect r = m_rcControl;
    // The strip at the right is left out even while the bar is hidden.
    r.right -= LIST_BAR_WIDTH;
    return r.PtInRect(pt) ? 1 : 0;
}

void ListCore::DrawGdiText(HDC mem, const MString& text, RECT rect, UINT format) {
    SelectGuard font(mem, GetGDIFont());
    ::SetBkMode(mem, TRANSPARENT);
    ::SetTextColor(mem, LIST_GDI_TEXT);
    ::DrawTextW(mem, text.GetString(), text.GetLength(), &rect, format);
}

int ListCore::RenderRows(HDC& hdc, RowPainter paint) {
    if (!hdc) return 0;
    const int h = m_rcControl.Height();
    CScrollVertical* bar = GetScrollVertical();
    const bool barShown = bar && bar->IsVisible();
    const int w = m_rcControl.Width() - (barShown ? LIST_BAR_WIDTH : 0);
    if (w <= 0 || h <= 0) return 0;
    const int rh = RowHeight();
    const int max = bar ? bar->GetScrollMaxRange() : 0;
    const int pos = bar ? bar->GetScrollCurrentPos() : 0;

    int count, first, last, rem, bmH;
    {
        Lock lock(m_csItems);
        count = (int)m_items.size();
        // Scales the bar to pixels: 10 rows of 24 in a height of 200 with a range of 240 leave 40
        // to scroll, so position 240 gives offset 40. Then first is 1, last 9, the bitmap 216 high
        // and the remainder 16, and 16 + 200 just reaches its end.
        const long long offset = max > 0 ? ((long long)count * rh - h) * pos / max : 0;
        first = std::max<long long>(0, offset / rh);
        // An empty list would give -1 here; the outer max keeps the bitmap height valid, and
        // m_nFirst and m_nLast become -1 below.
        last = (int)std::max<long long>(0, std::min<long long>((h + offset) / rh, count - 1));
        bmH = std::max(h, (last - first + 1) * rh);
        rem = (int)std::max<long long>(0, offset - (long long)first * rh);
        m_nFirst = count ? first : -1;
        m_nLast = count ? last : -1;
        m_nRemainder = rem;
    }

    const bool cached = CacheCurrent(w, bmH);
    if (!cached) {
        UpdateMemDC(hdc, w, bmH);
        HDC mem = GetMemDC();
        if (!mem) return 0;
        RECT all = {0, 0, w, bmH};
        ::FillRect(mem, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
        // Placed at y rem, the same shift that the final BitBlt takes off, so the background stays
        // put while the rows scroll over it.
        MRender::DrawVerticalTransition(mem, hdc, MRect(0, rem, w, rem + h),
                                        MRect(m_rcControl.left, m_rcControl.top, m_rcControl.left + w,
                                              m_rcControl.bottom),
                                        0, 0);
        if (count) {
            Lock lock(m_csItems);
            Gdiplus::Graphics g(mem);
            // The lock was free since the layout, so rows may have gone; the end is cut to what is
            // left.
            const int n = std::min(last, (int)m_items.size() - 1);
            for (int i = first; i <= n; ++i) {
                const int k = i - first;
                ListItemInfo& item = *m_items[i];
                // Relative to the bitmap, where the first visible row starts at y 0; ScreenRect
                // and RowAt shift it to the control.
                item.rect = MRect(0, k * rh, w, (k + 1) * rh);
                paint(*this, g, mem, i, item, w);
            }
        }
        ::GdiFlush();
    }
    HDC mem = GetMemDC();
    if (!mem) return 0;
    ::BitBlt(hdc, m_rcControl.left, m_rcControl.top, w, h, mem, 0, rem, SRCCOPY);
    return 1;
}

// --- hit tests and mouse ---

MRect ListCore::ScreenRect(int index) {
    Lock lock(m_csItems);
    // Rows outside the last layout have old rectangles, so they get an empty one, which no point
    // hits.
    if (index < 0 || index >= (int)m_items.size() || m_nFirst < 0 || index < m_nFirst || index > m_nLast)
        return MRect();
    MRect r = m_items[index]->rect;
    // With the control's top at 50 and a remainder of 16, a row at 24 to 48 in the bitmap shows at
    // 58 to 82.
    r.OffsetRect(m_rcControl.left, m_rcControl.top - m_nRemainder);
    return r;
}

int ListCore::RowAt(MPoint pt) {
    Lock lock(m_csItems);
    if (m_nFirst < 0 || m_nLast < 0) return -1;
    const int last = std::min(m_nLast, (int)m_items.size() - 1);
    for (int i = m_nFirst; i <= last; ++i) {
        MRect r = m_items[i]->rect;
        r.OffsetRect(m_rcControl.left, m_rcControl.top - m_nRemainder);
        if (r.PtInRect(pt)) return i;
    }
    return -1;
}

int ListCore::OnControlMouseMove(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    if (GetItemCount() == 0 || m_nFirst == -1 || m_nLast == -1) return 0;
    int hover = -1;
    if (Inside(pt)) {
        if (m_nHover != -1 && ScreenRect(m_nHover).PtInRect(pt)) return 1;
        hover = RowAt(pt);
    }
    if (hover != m_nHover) {
        m_nHover = hover;
        UpdateControl(1, 0);
    }
    return 0;
}

int ListCore::LeftDownSelect(MPoint pt) {
    if (!m_bEnabled) return 0;
    if (Inside(pt) && m_nHover != -1) {
        // Must come before HideEdit, which compares m_nSelect with the edited row to decide
        // whether the edit goes on.
        m_nSelect = m_nHover;
        if (!HideEdit(0)) return 1;
    }
    UpdateControl(1, 0);
    return 1;
}

int ListCore::RightUpAnyRow(MPoint pt) {
    if (!m_bEnabled) return 0;
    const int old = m_nSelect;
    // Taken over even when it is -1, so a right click below the rows clears the selection.
    m_nSelect = m_nHover;
    if (Inside(pt)) SendMessageW(NOTIFY_RCLICK, (UINT)m_nSelect, 0);
    if (m_nSelect != old) UpdateControl(1, 0);
    return 1;
}

int ListCore::OnControlLButtonDblClk(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    if (!Inside(pt)) return 0;
    if (m_nHover == -1) return 1;
    if (ScreenRect(m_nHover).PtInRect(pt)) {
        m_nSelect = m_nHover;
        if (m_style.dblClkEdits) ShowEdit();
        UpdateControl(1, 0);
    }
    return 1;
}

int ListCore::OnControlScroll(int, UINT direction, MPoint) {
    if (!m_bEnabled) return 0;
    const long long total = (long long)GetItemCount() * RowHeight();
    if (total <= m_rcControl.Height()) return 0;
    CScrollVertical* bar = GetScrollVertical();
    if (!bar) return 0;
    const int old = bar->GetScrollCurrentPos();
    // Computed in long long and then held between 0 and the range, so a step past an end stops
    // there.
    const long long step = (long long)LIST_WHEEL_LINES * bar->GetScrollLine();
    long long pos = direction == SCROLL_DOWN ? old + step : old - step;
    pos = std::max<long long>(0, std::min<long long>(pos, bar->GetScrollMaxRange()));
    bar->SetScrollCurrentPos((int)pos);
    // Read back from the bar: at an end nothing moves and nothing is redrawn, yet the wheel counts
    // as handled.
    if (bar->GetScrollCurrentPos() != old) {
        UpdateControl(1, 0);
        bar->UpdateControl(1, 0);
    }
    return 1;
}

LRESULT ListCore::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    // The rows depend on the bar position. The message still goes on to the parent.
    if (code == NOTIFY_POSCHANGE && (id == ID_PANEL_VSCROLL || id == ID_PANEL_HSCROLL)) UpdateControl(1, 0);
    return m_pParent ? m_pParent->OnBaseMessage(id, code, wParam, lParam) : 0;
}

int ListCore::SetControlFocus(int focus) {
    if (!m_bEnabled) return 0;
    if (focus) return 1;
    // Force ends the edit even on the selected row. False means the list is gone, so no member may
    // be used after it.
    if (!HideEdit(1)) return 1;
    UpdateControl(1, 0);
    return 1;
}

// --- editing ---

MRect ListCore::GetTextRect() {
    int row;
    {
        Lock lock(m_csItems);
        row = m_nEditRow;
        if (row < 0 || row >= (int)m_items.size()) return MRect();
    }
    MRect r = ScreenRect(row);
    if (r.IsRectNull()) {
        // Not drawn yet: the row's place as the layout would give it.
        Lock lock(m_csItems);
        r = m_items[row]->rect;
        r.OffsetRect(m_rcControl.left, m_rcControl.top - m_nRemainder);
    }
    r.left += m_style.editLeft;
    r.right -= m_style.editRight;
    if (m_style.editIconShift && m_pImageList) r.left += MLIST_ICON_WIDTH;
    const int s = m_nFontSize;
    const int height = r.Height();
    // These two sizes have fixed heights: in a row of 24, size 8 gives 12 px from 6 down, size 14
    // gives 20 px from 1 down, one px above centre.
    if (m_style.editSmallFonts && s == 8) {
        r.top += (height - 12) / 2;
        r.bottom = r.top + 12;
    } else if (m_style.editSmallFonts && s == 14) {
        r.top += (height - 20) / 2 - 1;
        r.bottom = r.top + 20;
    } else {
        r.top += (height - s - LIST_EDIT_EXTRA) / 2;
        r.bottom = r.top + s + LIST_EDIT_EXTRA;
    }
    return r;
}

void ListCore::ShowEdit() {
    if (!m_bEditEnable || !m_bEnabled) return;
    MString text;
    {
        Lock lock(m_csItems);
        if (m_nSelect < 0 || m_nSelect >= (int)m_items.size()) return;
        // Set before GetTextRect, which reads the edited row from here.
        m_nEditRow = m_nSelect;
        text = m_items[m_nEditRow]->text;
    }
    const MRect rect = GetTextRect();
    // ARGB holds red above blue while COLORREF has red lowest: 0xFF102030 becomes 0x00302010.
    const COLORREF textColour = m_style.editTextIsList
                                    ? RGB((m_dwTextColor >> 16) & 0xFF, (m_dwTextColor >> 8) & 0xFF, m_dwTextColor & 0xFF)
                                    : m_style.editText;
    const Style style = m_style;
    const EditResult r = m_edit->Open(rect, text, nullptr, [this, rect, style, textColour](CEditWindow** slot) {
        auto* box = new CEditWindow;
        box->SetColors(style.editBk, textColour);
        box->m_nLimitText = style.editLimit;
        *slot = box;
        box->Init(this, rect);
        box->m_ppOwnerSlot = slot;
        return box;
    });
    if (r == EditResult::OwnerGone) return;
    m_bFocused = 1;
}

void ListCore::DropEdit() {
    // The text in the box is dropped, as its row has been deleted.
    m_nEditRow = -1;
    m_edit->Hide();
}

bool ListCore::HideEdit(int force) {
    if (!m_bEditEnable) return true;
    // A click on the edited row itself leaves the box open.
    if (m_nEditRow == m_nSelect && !force) return true;
    m_bFocused = 0;
    const int row = m_nEditRow;
    // Cleared before the commit, so a nested call while the box closes does not see an edited row;
    // the local row carries on.
    m_nEditRow = -1;
    if (!m_edit->HasWindow()) return true;
    MString current;
    bool inRange;
    {
        Lock lock(m_csItems);
        inRange = row >= 0 && row < (int)m_items.size();
        if (inRange) current = m_items[row]->text;
    }
    if (!inRange) return m_edit->Hide() != EditResult::OwnerGone;
    bool changed = false;
    const EditResult r = m_edit->Commit(
        current,
        [this, row, &changed](const MString& text) {
            Lock lock(m_csItems);
            // The range is tested again, as rows may have been deleted since the check above.
            if (row < (int)m_items.size()) {
                m_items[row]->text = text;
                changed = true;
            }
        },
        nullptr);
    if (r == EditResult::OwnerGone) return false;
    // NOTIFY_EDITHIDE goes out just when text was stored, with the row as the last argument.
    if (changed) {
        SendMessageW(NOTIFY_EDITHIDE, 0, row);
        UpdateControl(1, 0);
    }
    return true;
}

// --- drag image ---

HBITMAP ListCore::GetControlDropBitmap() {
    if (!m_bEnabled || m_nHover == -1) return nullptr;
    MRect row;
    MString text;
    {
        Lock lock(m_csItems);
        if (m_nHover >= (int)m_items.size()) return nullptr;
        // Starting a drag also selects the row under the mouse.
        m_nSelect = m_nHover;
        row = m_items[m_nHover]->rect;
        text = m_items[m_nHover]->text;
    }
    int textW = 0;
    if (Gdiplus::FontFamily* family = GetFontFamily(m_strFontName)) {
        Gdiplus::Font font(family, (Gdiplus::REAL)(m_nFontSize + LIST_DRAG_FONT_EXTRA), m_nFontStyle,
                           Gdiplus::UnitPixel);
        textW = MRender::GetTextBounds(font, *m_pFormat, text).Width;
    }
    // Without a font family the text width stays 0 and the image covers the icon and the pad; long
    // text is cut at the maximum.
    const int width = std::min(m_nIconWidth + textW + LIST_DRAG_TEXT_PAD, LIST_DRAG_MAX_WIDTH);
    // Rows sit in the row bitmap; the control shows it from the remainder down.
    MRect image(row.left, row.top - m_nRemainder, row.left + width, row.bottom - m_nRemainder);
    return m_pManager ? m_pManager->GetDropBitmap(this, image, 0) : nullptr;
}

} // namespace Qelvo
