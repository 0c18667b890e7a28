/*
 * Keeps a scrolling list of recorded rows, draws it and opens an edit box on a double-clicked row.
 * The rows are owned here as raw pointers and are changed under m_csRows; additions and deletions
 * then range the bar through UpdateBar and ask for a redraw. DrawControl turns the bar's position
 * into a range of rows, stamps their rectangles in bitmap coordinates and records the range and
 * the scroll remainder. Hit tests and the edit box read those values back, so they depend on the
 * last drawing. Mouse movement sets m_nHover, which presses and releases copy to m_nSelect before
 * they notify.
 */
#include "DeviceMacro.h"
#include "CEditWindow.h"
#include "InPlaceEditOwner.h"
#include "MScroll.h"
#include "MRender.h"
#include "Manager.h"
#include "Folders.h"
#include "PaintManager.h"
#include <algorithm>
#include <cwchar>
#include <iterator>

namespace Qelvo {

namespace {
constexpr UINT ROW_TEXT_FORMAT = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;

// Cuts toward zero, so 12.5 becomes 12.
int Trunc(float v) { return (int)v; }
} // namespace

// -1 stands for no row in the hovered, selected and edited index, and for nothing drawn in the
// visible range.
CRecordList::CRecordList(MObject* parent, UINT id, MRect rect, int visible)
    : MPanel(parent, id, rect, visible, 1),
      m_nItemHeight(RECORD_ITEM_HEIGHT),
      m_nHover(-1),
      m_nSelect(-1),
      m_nTimeSelect(0),
      m_dwHighlight(Manager::GetSelectColor()),
      m_nFirstVisible(-1),
      m_nLastVisible(-1),
      m_pImageList(nullptr),
      m_fScaleValue(1.0f),
      m_bEditEnable(0),
      m_nEditRow(-1),
      m_nScrollRemainder(0),
      m_nMoreWidth(0),
      m_nMoreHeight(0),
      m_edit(new InPlaceEditor<CEditWindow>()) {
    SetTextColor(Gdiplus::Color(RECORD_TEXT_ARGB));
    // Only the vertical bar scrolls the rows; nothing ranges the horizontal one.
    if (CScrollVertical* bar = GetScrollVertical()) bar->SetControlVisible(0);
    if (CScrollHorizontal* bar = GetScrollHorizontal()) bar->SetControlVisible(0);
}

CRecordList::~CRecordList() {
    // The box holds this list as its owner, so it goes first, while rows and lock still exist.
    m_edit.reset();
    Lock lock(m_csRows);
    for (RecordItem* row : m_rows) delete row;
    m_rows.clear();
}

CEditWindow* CRecordList::GetEditWindow() { return m_edit->Get(); }

// A height of 30 at scale 1.25 gives 37.5 and so 37. The floor of 1 matters because DrawControl
// divides by this value.
int CRecordList::RowHeight() const {
    const int rh = Trunc(m_nItemHeight * m_fScaleValue);
    return rh > 0 ? rh : 1;
}

// The caller must hold m_csRows, also for as long as it uses the returned row, since another
// thread could delete it. An index outside the list gives null. The list is walked from its front,
// so the cost grows with the index.
RecordItem* CRecordList::RowLocked(int index) {
    if (index < 0 || index >= (int)m_rows.size()) return nullptr;
    return *std::next(m_rows.begin(), index);
}

// --- bar ---

void CRecordList::UpdateBar(bool toEnd) {
    CScrollVertical* bar = GetScrollVertical();
    if (!bar) return;
    int count;
    {
        // Held just for the count. The bar is changed without the lock, because its calls can lead
        // back into this list.
        Lock lock(m_csRows);
        count = (int)m_rows.size();
    }
    // Ten rows of 30 pixels make 300, which shows the bar in a control 200 high and hides it in
    // one 300 high.
    const int content = count * RowHeight();
    const int show = content > m_rcControl.Height() ? 1 : 0;
    if (show != bar->IsVisible()) {
        bar->SetControlVisible(show);
        bar->UpdateControl(1, 1);
    }
    // The range is the whole content height, not the part that can be scrolled. DrawControl
    // converts the position for that reason.
    bar->SetScrollMaxRange(content);
    if (bar->IsAutoPage()) bar->SetScrollSize(0, 0);
    bar->SetRange();
    // Additions pass true, so the list jumps to its end; deletions and a new layout pass false.
    if (toEnd) bar->SetScrollFinalPos();
}

// --- rows ---

int CRecordList::AddString(LPCWSTR text, int type, int key, int time) {
    int index;
    {
        // Released before UpdateBar, which takes the lock itself.
        Lock lock(m_csRows);
        m_rows.push_back(new RecordItem{text ? text : L"", type, key, time, RECT{}});
        index = (int)m_rows.size() - 1;
    }
    UpdateBar(true);
    Rerender();
    return index;
}

int CRecordList::InsertString(int index, LPCWSTR text, int type, int key, int time) {
    int last;
    {
        Lock lock(m_csRows);
        auto* row = new RecordItem{text ? text : L"", type, key, time, RECT{}};
        // -1, an empty list, or an index outside 0..count appends.
        if (index < 0 || index >= (int)m_rows.size())
            m_rows.push_back(row);
        else
            m_rows.insert(std::next(m_rows.begin(), index), row);
        last = (int)m_rows.size() - 1;
    }
    m_nTimeSelect = 0;
    UpdateBar(true);
    Rerender();
    return last;
}

int CRecordList::GetItemCount() {
    Lock lock(m_csRows);
    return (int)m_rows.size();
}

int CRecordList::GetEventCount() {
    Lock lock(m_csRows);
    // Down and up rows count, delays don't: down, delay, up gives 2.
    return (int)std::count_if(m_rows.begin(), m_rows.end(),
                              [](const RecordItem* r) { return r->type != RECORD_TYPE_DELAY; });
}

void CRecordList::GetRecordInfo(int index, MString& text, int& type, int& key, int& time) {
    Lock lock(m_csRows);
    RecordItem* row = RowLocked(index);
    // An index outside the list leaves the four outputs as they were, so a caller should set them
    // beforehand.
    if (!row) return;
    text = row->text;
    type = row->type;
    key = row->key;
    time = row->time;
}

int CRecordList::GetRecrodTimeStamp(int index) {
    Lock lock(m_csRows);
    RecordItem* row = RowLocked(index);
    // 0 also stands for a missing row, so it can't be told from a row whose time is 0.
    return row ? row->time : 0;
}

// The list is a copy, but its pointers are the rows themselves and stay owned here. A caller must
// not delete them, nor use them after a row has been removed.
std::list<RecordItem*> CRecordList::GetRecordItems() {
    Lock lock(m_csRows);
    return m_rows;
}

void CRecordList::SetRecordInfo(int index, LPCWSTR text, int type, int key, int time) {
    bool changed = false;
    {
        Lock lock(m_csRows);
        RecordItem* row = RowLocked(index);
        if (!row) return;
        const MString t = text ? text : L"";
        // Compared before the fields are overwritten, so writing the same values again costs no
        // redraw.
        changed = row->text != t || row->type != type || row->key != key || row->time != time;
        row->text = t;
        row->type = type;
        row->key = key;
        row->time = time;
    }
    if (changed) Rerender();
}

void CRecordList::SetRecordInfo(int time, int type, LPCWSTR text, int key) {
    {
        Lock lock(m_csRows);
        // The search goes on after a match, so rows that share time and type all get the new text
        // and key.
        for (RecordItem* row : m_rows)
            if (row->time == time && row->type == type) {
                row->text = text ? text : L"";
                row->key = key;
            }
    }
    Rerender();
}

void CRecordList::UpdateTimeStamp(int type, int key, int time) {
    Lock lock(m_csRows);
    // Walks from the newest row back. Rows of the given type and key take the new time; for an up
    // type, the first matching down row met takes it too and ends the walk. With down, up, down,
    // up of one key, an up call changes the last pair and leaves the first alone. For other types
    // nothing ends the walk early, so earlier rows of that type and key change as well.
    for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) {
        RecordItem* row = *it;
        if (row->type == type && row->key == key) {
            row->time = time;
            continue;
        }
        const bool downOfUp = (type == RECORD_TYPE_UP && row->type == RECORD_TYPE_DOWN) ||
                              (type == RECORD_TYPE_UP2 && row->type == RECORD_TYPE_DOWN2);
        if (downOfUp && row->key == key) {
            row->time = time;
            break;
        }
    }
}

bool CRecordList::UpdateDelayTime(int time) {
    {
        Lock lock(m_csRows);
        if (m_rows.empty()) return false;
        // Goes to the last row whatever its type, so the caller must have added the delay row just
        // before.
        m_rows.back()->time = time;
    }
    Rerender();
    return true;
}

int CRecordList::DeleteItem(int index) {
    {
        Lock lock(m_csRows);
        RecordItem* row = RowLocked(index);
        if (!row) return 0;
        // Removing a row shifts the indices behind it, so a kept hover or selection could point at
        // a different row.
        m_nHover = m_nSelect = -1;
        // Unlinked by pointer before the delete, so the list holds no dangling entry in between.
        m_rows.remove(row);
        delete row;
        // Makes HitRow find nothing until the next drawing. It also defeats the cache test in
        // DrawControl, whose first row is at least 0 and so differs from -1.
        m_nFirstVisible = m_nLastVisible = -1;
    }
    UpdateBar(false);
    Rerender();
    return 1;
}

void CRecordList::DeleteTimeStamp(int time) {
    {
        Lock lock(m_csRows);
        m_nHover = m_nSelect = -1;
        // Runs backwards while erasing. With rows A, B, C and a match on B, erase returns C and
        // the next decrement lands on A, so no row is skipped or visited twice.
        for (auto it = m_rows.end(); it != m_rows.begin();) {
            --it;
            if ((*it)->time != time) continue;
            delete *it;
            it = m_rows.erase(it);
        }
        m_nFirstVisible = m_nLastVisible = -1;
    }
    UpdateBar(false);
    Rerender();
}

int CRecordList::DeleteAllItems() {
    {
        Lock lock(m_csRows);
        for (RecordItem* row : m_rows) delete row;
        m_rows.clear();
        m_nHover = m_nSelect = m_nFirstVisible = m_nLastVisible = -1;
    }
    UpdateBar(false);
    Rerender();
    return 1;
}

void CRecordList::MoveTop(int index) {
    Lock lock(m_csRows);
    RecordItem* row = RowLocked(index);
    if (!row) return;
    // The same row object is relinked, so pointers to it stay valid. The selection then follows it
    // to index 0; no redraw is asked for here.
    m_rows.remove(row);
    m_rows.push_front(row);
    m_nSelect = 0;
}

void CRecordList::MoveBottom(int index) {
    Lock lock(m_csRows);
    RecordItem* row = RowLocked(index);
    if (!row) return;
    m_rows.remove(row);
    m_rows.push_back(row);
    m_nSelect = (int)m_rows.size() - 1;
}

void CRecordList::SwapItem(int a, int b) {
    Lock lock(m_csRows);
    RecordItem* ra = RowLocked(a);
    RecordItem* rb = RowLocked(b);
    if (a == b || !ra || !rb) return;
    // Exchanges the two pointers inside the list. Hover and selection are indices and stay put, so
    // they now cover the other row.
    std::iter_swap(std::next(m_rows.begin(), a), std::next(m_rows.begin(), b));
}

// --- selection and look ---

int CRecordList::SetCurSel(int index) {
    // -1 is accepted and clears the selection; anything else outside the list is refused.
    if (index < -1 || index >= GetItemCount()) return 0;
    if (index == m_nSelect) return 1;
    m_nSelect = index;
    Rerender();
    return 1;
}

int CRecordList::GetCurSel() { return m_nSelect; }

void CRecordList::SetTimeStampSelect(int time) {
    // DrawControl highlights the rows that carry this time, next to the selected and the hovered
    // one. A press on a row sets the same field.
    m_nTimeSelect = time;
    Rerender();
}

void CRecordList::SetItemHeight(int height) {
    // Icon positions and bar range are worked out from the row height in SetControlRect and
    // UpdateBar. After a change here or of the scale they keep the old values until those run
    // again.
    if (height > 0) m_nItemHeight = height;
}

void CRecordList::SetScaleValue(float scale) { m_fScaleValue = scale; }

int CRecordList::SetImageList(MImageList* list) {
    m_pImageList = list;
    return 1;
}

int CRecordList::SetMoreImage(LPCWSTR path, int frames) {
    // The old image goes first, so a failed call leaves no image and sizes of 0.
    m_pMoreImage.reset();
    m_nMoreWidth = m_nMoreHeight = 0;
    if (!path || frames < 1) return 0;
    std::unique_ptr<Gdiplus::Image> image(Gdiplus::Image::FromFile(GetSkinFolder() + path));
    if (!image || image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0) return 0;
    // The file is a strip of equal frames side by side: 96 pixels with 4 frames gives 24 each.
    // SetControlRect uses this width to place the image, so it has to run after this method.
    m_nMoreWidth = (int)image->GetWidth() / frames;
    m_nMoreHeight = (int)image->GetHeight();
    m_pMoreImage = std::move(image);
    return 1;
}

// --- editing ---

bool CRecordList::EditorRect(MRect& rect) {
    Lock lock(m_csRows);
    RecordItem* row = RowLocked(m_nEditRow);
    if (!row) return false;
    // The stored rectangle is in bitmap coordinates from the last drawing; adding the control's
    // corner and taking off the scroll remainder gives its place in the window.
    rect = MRect(row->rect);
    rect.OffsetRect(m_rcControl.left, m_rcControl.top - m_nScrollRemainder);
    rect.left += RECORD_EDIT_INSET;
    rect.right -= RECORD_EDIT_INSET;
    const int s = m_nFontSize;
    // Centres a box of font size plus inset in the row. Were the inset 4, a row from 100 to 130
    // with font size 12 would give 100 + (30 - 12 - 4) / 2 = 107 and a bottom of 123.
    rect.top = rect.top + (rect.bottom - rect.top - s - RECORD_EDIT_INSET) / 2;
    rect.bottom = rect.top + s + RECORD_EDIT_INSET;
    return true;
}

void CRecordList::ShowEdit() {
    if (!m_bEditEnable || !m_bEnabled || m_nSelect < 0) return;
    if (!m_pManager || !::IsWindow(m_pManager->GetPaintWnd())) return;
    // Set before EditorRect, which looks up the row through it, and taken back below if there is
    // no such row.
    m_nEditRow = m_nSelect;
    MRect rect;
    if (!EditorRect(rect)) {
        m_nEditRow = -1;
        return;
    }
    const EditResult opened = m_edit->Open(rect, L"", nullptr, [this, rect](CEditWindow** slot) {
        auto* edit = new CEditWindow();
        edit->SetColors(RECORD_EDIT_BACK, RECORD_EDIT_TEXT);
        // The slot is filled before Init, so code that runs during Init can already reach the box
        // through it.
        edit->m_ppOwnerSlot = slot;
        *slot = edit;
        edit->Init(this, rect);
        return edit;
    });
    // The list itself may be deleted by now, so no member may be touched on this path.
    if (opened == EditResult::OwnerGone) return;
    m_bFocused = 1;
    SendMessageW(NOTIFY_EDITSHOW, 0, 0);
}

void CRecordList::HideEdit(int force) {
    if (!m_bEditEnable) return;
    // Without force the box stays open while its row is still the selected one, so a press on the
    // edited row does not close it.
    if (m_nEditRow == m_nSelect && !force) return;
    m_bFocused = 0;
    // Only an edit in progress ends: a press without one reports nothing.
    const int row = m_nEditRow;
    // Cleared before the box is hidden: should hiding lead back into this method, the second call
    // finds no edited row and reports nothing.
    m_nEditRow = -1;
    if (row < 0 || !m_edit->IsOpen()) return;
    // Hidden first: the host's handler may delete the list.
    if (m_edit->Hide() == EditResult::OwnerGone) return;
    // The saved index is sent because m_nEditRow is already -1.
    SendMessageW(NOTIFY_EDITHIDE, 0, row);
}

void CRecordList::SetEditText(LPCWSTR text) {
    if (m_edit->HasWindow()) m_edit->SetText(text ? text : L"");
}

MString CRecordList::GetEditText() {
    MString text;
    if (m_edit->IsOpen()) m_edit->ReadText(text);
    return text;
}

// --- MControl ---

void CRecordList::SetControlRect(MRect rect) {
    MPanel::SetControlRect(rect);
    const int rh = RowHeight();
    const int w = rect.Width();
    // Both image rectangles are relative to the top left corner of a row. At a width of 300, an
    // image 24 wide and a gap of 10 would give left 266 and right 290.
    m_rcMore = MRect(w - m_nMoreWidth - RECORD_MORE_RIGHT_GAP, (rh - m_nMoreHeight) / 2, 0, 0);
    m_rcMore.right = m_rcMore.left + m_nMoreWidth;
    m_rcMore.bottom = m_rcMore.top + m_nMoreHeight;
    // The left edge follows the scale, while the icon keeps its own pixel size.
    const int iconLeft = Trunc(RECORD_ICON_LEFT * m_fScaleValue);
    m_rcIcon = MRect(iconLeft, (rh - m_nImageHeight) / 2, iconLeft + m_nImageWidth, 0);
    m_rcIcon.bottom = m_rcIcon.top + m_nImageHeight;
    UpdateBar(false);
}

int CRecordList::SetControlFocus(int focus) {
    if (!m_bEnabled) return 0;
    // Forced, so losing focus ends the edit even though its row is still selected.
    if (!focus) HideEdit(1);
    Rerender();
    return 1;
}

LRESULT CRecordList::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    // The rows are drawn from the bar's position, so a moved bar needs a redraw before the panel
    // gets the message.
    if (code == NOTIFY_POSCHANGE && (id == ID_PANEL_VSCROLL || id == ID_PANEL_HSCROLL)) Rerender();
    return MPanel::OnMessage(id, code, wParam, lParam);
}

int CRecordList::HitRow(MPoint pt) {
    Lock lock(m_csRows);
    const int count = (int)m_rows.size();
    if (m_nFirstVisible < 0 || m_nLastVisible < 0) return -1;  // nothing drawn yet
    // Clamped to the present count, under the same lock, because the loop uses RowLocked's result
    // without a null check.
    const int last = std::min(m_nLastVisible, count - 1);
    for (int i = m_nFirstVisible; i <= last; ++i) {
        MRect r(RowLocked(i)->rect);
        r.OffsetRect(m_rcControl.left, m_rcControl.top - m_nScrollRemainder);
        if (r.PtInRect(pt)) return i;
    }
    return -1;
}

int CRecordList::OnControlMouseMove(UINT, MPoint pt) {
    if (!m_bEnabled || GetItemCount() == 0 || m_nFirstVisible < 0) return 0;
    int hover = -1;
    if (m_rcControl.PtInRect(pt)) {
        {
            Lock lock(m_csRows);
            // Tries the row already hovered first, which spares a walk over the visible rows for
            // small movements.
            if (RecordItem* row = RowLocked(m_nHover)) {
                MRect r(row->rect);
                r.OffsetRect(m_rcControl.left, m_rcControl.top - m_nScrollRemainder);
                if (r.PtInRect(pt)) return 1;  // still over the same row
            }
        }
        hover = HitRow(pt);
    }
    // Outside the control, or below the last row, hover is -1 and the highlight goes. A redraw
    // follows only when the row changed.
    if (hover != m_nHover) {
        m_nHover = hover;
        Rerender();
    }
    return 0;
}

int CRecordList::OnControlLButtonDown(UINT, MPoint pt) {
    if (!m_bEnabled || !m_rcControl.PtInRect(pt)) return 0;
    const int old = m_nSelect;
    // Takes the row from the last mouse movement instead of testing the point again. With no
    // hovered row, as below the last one, the press clears the selection.
    m_nSelect = m_nHover;
    {
        Lock lock(m_csRows);
        // Rows that share the pressed row's time are highlighted along with it.
        if (RecordItem* row = RowLocked(m_nSelect)) m_nTimeSelect = row->time;
    }
    // Called after the new selection is set, since HideEdit compares the edited row with it to
    // decide whether the box closes.
    HideEdit(0);
    SendMessageW(NOTIFY_PRESS, (UINT)m_nSelect, 0);
    if (m_nSelect != old) Rerender();
    return 1;
}

int CRecordList::OnControlLButtonUp(UINT, MPoint pt) {
    if (!m_bEnabled || !m_rcControl.PtInRect(pt) || m_nHover < 0) return 0;
    const int old = m_nSelect;
    m_nSelect = m_nHover;
    bool onMore = false;
    {
        Lock lock(m_csRows);
        if (RecordItem* row = RowLocked(m_nSelect)) {
            MRect more = m_rcMore;
            // m_rcMore is relative to its row, so the row's top is added. With the control at 100,
            // a row at 60 and a remainder of 10, it moves down by 150.
            more.OffsetRect(m_rcControl.left, m_rcControl.top - m_nScrollRemainder + row->rect.top);
            onMore = more.PtInRect(pt);
        }
    }
    // Sent after the lock is released, so a handler on another thread's behalf is not kept
    // waiting. The row is selected by then, and a handler can ask for it with GetCurSel.
    SendMessageW(onMore ? NOTIFY_SUBCLICK : NOTIFY_CLICK, 0, 0);
    if (m_nSelect != old) Rerender();
    return 0;
}

int CRecordList::OnControlLButtonDblClk(UINT, MPoint pt) {
    // The point is tested again, so the box opens only if the double click falls on the row that
    // is hovered.
    if (!m_bEnabled || m_nHover < 0 || HitRow(pt) != m_nHover) return 0;
    m_nSelect = m_nHover;
    ShowEdit();
    Rerender();
    return 1;
}

int CRecordList::OnControlRButtonUp(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    const int old = m_nSelect;
    m_nSelect = m_nHover;
    // The notification needs a hovered row, but the selection was already replaced above, so a
    // right click beside the rows clears it.
    if (m_rcControl.PtInRect(pt) && m_nSelect >= 0) SendMessageW(NOTIFY_RCLICK, (UINT)m_nSelect, 0);
    if (m_nSelect != old) Rerender();
    return 0;
}

int CRecordList::OnControlScroll(int, UINT direction, MPoint) {
    CScrollVertical* bar = GetScrollVertical();
    if (!m_bEnabled || !bar) return 0;
    if (GetItemCount() * RowHeight() <= m_rcControl.Height()) return 0;
    const int max = bar->GetScrollMaxRange();
    const int step = RECORD_WHEEL_LINES * bar->GetScrollLine();
    const int old = bar->GetScrollCurrentPos();
    int pos = direction == SCROLL_DOWN ? old + step : old - step;
    // Stops at both ends: from position 30, a step of 60 upward gives -30 and is set to 0.
    pos = std::max(0, std::min(pos, max));
    bar->SetScrollCurrentPos(pos);
    bar->SetRange();
    // The position is read back from the bar, so turning the wheel at either end costs no redraw.
    if (bar->GetScrollCurrentPos() != old) Rerender();
    return 1;
}

// --- drawing ---

int CRecordList::DrawControl(HDC& hdc, MRect) {
    CScrollVertical* bar = GetScrollVertical();
    const bool barShown = bar && bar->IsVisible();
    const int h = m_rcControl.Height();
    const int w = m_rcControl.Width() - (barShown ? GetBarWidth() : 0);
    if (w <= 0 || h <= 0 || !hdc) return 0;
    const int rh = RowHeight();
    const int count = GetItemCount();
    const int max = bar ? bar->GetScrollMaxRange() : 0;
    const int pos = bar ? bar->GetScrollCurrentPos() : 0;
    // Maps the bar's range onto the hidden part of the content. With 20 rows of 30, a height of
    // 200, a range of 600 and position 300, this gives 400 * 300 / 600 = 200. The product is made
    // in 64 bits because content height times position could overflow an int.
    int offset = max > 0 ? (int)((long long)(count * rh - h) * pos / max) : 0;
    offset = std::max(0, std::min(offset, std::max(0, count * rh - h)));
    const int first = std::max(0, offset / rh);
    // Continuing with offset 200, the first row is 200 / 30 = 6 and the last 400 / 30 = 13. The
    // bitmap takes these 8 rows, 240 pixels, and the remainder is 200 - 180 = 20.
    const int last = std::max(0, std::min((h + offset) / rh, count - 1));
    const int bitmapHeight = std::max(h, (last - first + 1) * rh);
    const int remainder = std::max(0, offset - first * rh);
    // The remainder counts although the rows may be the same, because the background is copied
    // into the bitmap at that height and must line up again when the bitmap is shown.
    const bool cached = CacheCurrent(w, bitmapHeight) && remainder == m_nScrollRemainder &&
                        first == m_nFirstVisible && last == m_nLastVisible;
    // Stored after the comparison above, which needs the value of the previous drawing.
    m_nScrollRemainder = remainder;
    if (!cached) {
        UpdateMemDC(hdc, w, bitmapHeight);
        HDC mem = GetMemDC();
        if (!mem) return 0;
        RECT all = {0, 0, w, bitmapHeight};
        ::FillRect(mem, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
        ::BitBlt(mem, 0, remainder, w, h, hdc, m_rcControl.left, m_rcControl.top, SRCCOPY);
        const float s = m_fScaleValue;
        HFONT font = GetGDIFont();
        Gdiplus::Graphics g(mem);
        Gdiplus::SolidBrush highlight{Gdiplus::Color(m_dwHighlight)};
        Lock lock(m_csRows);
        // The size is tested again because the count was read before the lock was taken, and rows
        // may have gone since.
        for (int i = first; i <= last && i < (int)m_rows.size(); ++i) {
            RecordItem* row = RowLocked(i);
            const int y = (i - first) * rh;
            // Rows are stamped from the bitmap's top, not the list's: with first row 6 and height
            // 30, row 7 gets 30 to 60. EditorRect and the hit tests rely on this.
            row->rect = RECT{0, y, w, y + rh};
            const bool timeSelected = row->time == m_nTimeSelect;
            // Under the edit box just the highlight is drawn, so the row's old text does not show
            // around it.
            if (i == m_nEditRow) {
                g.FillRectangle(&highlight, 1, y, w - 2, rh);
                continue;
            }
            if (i == m_nSelect || i == m_nHover || timeSelected) g.FillRectangle(&highlight, 1, y, w - 2, rh);
            // GDI+ may hold drawing back. Flushing keeps the highlight from landing on top of the
            // text that GDI draws next.
            g.Flush(Gdiplus::FlushIntentionSync);
            wchar_t number[16];
            swprintf(number, 16, L"%d", i);
            MRect numberRect(Trunc(RECORD_NUMBER_LEFT * s), y, Trunc(RECORD_NUMBER_RIGHT * s), y + rh);
            MRender::DrawTextW(mem, numberRect, number, RECORD_TEXT_COLOR, font, ROW_TEXT_FORMAT);
            if (m_pImage) {
                // Delay rows get their own frame, the second down and up types another, the rest
                // the first. The frame times the image width is the source's left edge: frame 2 at
                // 16 pixels starts at 32.
                const int frame = row->type == RECORD_TYPE_DELAY ? RECORD_ICON_DELAY
                                  : (row->type == RECORD_TYPE_DOWN2 || row->type == RECORD_TYPE_UP2)
                                      ? RECORD_ICON_SECOND
                                      : RECORD_ICON_FIRST;
                g.DrawImage(m_pImage, Gdiplus::Rect(m_rcIcon.left, m_rcIcon.top + y, m_nImageWidth, m_nImageHeight),
                            frame * m_nImageWidth, 0, m_nImageWidth, m_nImageHeight, Gdiplus::UnitPixel);
            }
            MRect textRect(Trunc(RECORD_TEXT_LEFT * s), y, Trunc(RECORD_TEXT_RIGHT * s), y + rh);
            MRender::DrawTextW(mem, textRect, row->text, RECORD_TEXT_COLOR, font, ROW_TEXT_FORMAT);
            if (m_pImage && m_pMoreImage) {
                // Hovering alone keeps the plain frame, although it does highlight the row.
                const int frame = (i == m_nSelect || timeSelected) ? RECORD_MORE_SELECTED : RECORD_MORE_PLAIN;
                g.DrawImage(m_pMoreImage.get(),
                            Gdiplus::Rect(m_rcMore.left, m_rcMore.top + y, m_nMoreWidth, m_nMoreHeight),
                            frame * m_nMoreWidth, 0, m_nMoreWidth, m_nMoreHeight, Gdiplus::UnitPixel);
            }
        }
        g.Flush(Gdiplus::FlushIntentionSync);
        ::GdiFlush();
    }
    // An empty list records -1, so hit tests stop at once instead of looking for row 0.
    m_nFirstVisible = count ? first : -1;
    m_nLastVisible = count ? last : -1;
    // Fetched again because a cached drawing skips the block above.
    HDC mem = GetMemDC();
    if (!mem) return 0;
    ::BitBlt(hdc, m_rcControl.left, m_rcControl.top, w, h, mem, 0, remainder, SRCCOPY);
    return 1;
}

} // namespace Qelvo
