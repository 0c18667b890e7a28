// The key assignment list: rows of a key name and its description.
#include "DeviceAssign.h"
#include "DeviceDraw.h"
#include "HoverList.h"
#include "MRender.h"
#include "ValueConvert.h"

namespace Qelvo {

namespace {
// Draws a list of two-column rows, a name and a description, stacked from the top, with the
// hovered and the selected row in highlight colours. DrawControl works in two passes under one
// lock: the first fills the rows and stores their rectangles, the second takes each row's top from
// there to place its texts. The mouse handlers and SetSelectItem change the two highlight indexes
// through HoverList, and edits to the list end in UpdateControl.
constexpr UINT ROW_TEXT_FORMAT = DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_LEFT;
} // namespace

MouseKeyCtrl::MouseKeyCtrl(MObject* parent, UINT id, MRect rect, int visible)
    : MPanel(parent, id, rect, visible, 1),
      m_nItemHeight(MOUSEKEY_ITEM_HEIGHT),
      m_nHover(-1),
      m_nSelect(-1),
      m_fScale(1.0f) {
    SetTextColor(Gdiplus::Color(DEFAULT_TEXT_COLOR));
}

MouseKeyCtrl::~MouseKeyCtrl() {
    HoverList::Clear(m_csItems, m_items, m_nHover, m_nSelect);
}

// --- MControl ---

int MouseKeyCtrl::DrawControl(HDC& hdc, MRect) {
    DeviceDraw::DrawCachedFrame(*this, hdc, [this](HDC cache, int w, int) {
        const float s = m_fScale;
        const int rh = DeviceDraw::Scaled((float)m_nItemHeight, s);
        const int nameLeft = DeviceDraw::Scaled((float)MOUSEKEY_NAME_LEFT, s);
        const int descLeft = DeviceDraw::Scaled((float)MOUSEKEY_DESC_LEFT, s);
        HFONT font = GetGDIFont();
        const COLORREF plainText = ArgbToColorref(m_dwTextColor);
        Gdiplus::SolidBrush plain{Gdiplus::Color(MOUSEKEY_ROW_FILL)};
        Gdiplus::SolidBrush hot{Gdiplus::Color(MOUSEKEY_ROW_HOT_FILL)};
        Lock lock(m_csItems);
        // Rows do not overlap: all fills first (one GDI+ pass), then the texts with GDI.
        {
            // The Graphics object ends with this block, so its fills are finished before GDI
            // writes text on the same device context. Keeping it alive into the text loop would
            // mix two drawing systems on one surface.
            Gdiplus::Graphics g(cache);
            int y = 0;
            for (size_t i = 0; i < m_items.size(); ++i) {
                const bool lit = (int)i == m_nHover || (int)i == m_nSelect;
                // The rectangle spans the full width and counts from the top left of the cached
                // frame. The text pass depends on it, so this loop must run first.
                m_items[i]->rect = MRect(0, y, w, y + rh);
                g.FillRectangle(lit ? &hot : &plain, 0, y, w, rh);
                // The gap is not scaled, and the sum is cut to whole pixels so that rows stay
                // evenly spaced. With a height of 25, scale 1.25 and a gap of 2, 33.25 becomes 33
                // and the third row starts at 66.
                y += (int)((float)m_nItemHeight * s + (float)MOUSEKEY_ROW_GAP);
            }
        }
        for (size_t i = 0; i < m_items.size(); ++i) {
            const MouseKeyItemInfo& row = *m_items[i];
            const bool lit = (int)i == m_nHover || (int)i == m_nSelect;
            const int y = row.rect.top;
            const int bottom = (int)((float)m_nItemHeight * s + (float)y);
            const COLORREF colour = lit ? MOUSEKEY_HOT_TEXT : plainText;
            // The name column ends where the description column begins, so a long name is
            // shortened with an ellipsis and does not run into the description.
            MRect nameRect(nameLeft, y, descLeft, bottom);
            MRender::DrawTextW(cache, nameRect, row.name.GetString(), colour, font, ROW_TEXT_FORMAT);
            MRect descRect(descLeft, y, w, bottom);
            MRender::DrawTextW(cache, descRect, row.description.GetString(), colour, font, ROW_TEXT_FORMAT);
        }
    });
    return 1;
}

void MouseKeyCtrl::SetControlRect(MRect rect) {
    // The base class takes the new rectangle first, so the repaint requested next already works
    // with it.
    MControl::SetControlRect(rect);
    UpdateControl(1, 0);
}

int MouseKeyCtrl::OnControlMouseMove(UINT, MPoint pt) {
    HoverList::ItemsOf<MouseKeyItemInfo> items(m_csItems, m_items, &MouseKeyItemInfo::description);
    return HoverList::Move(*this, m_nHover, pt, items, HoverList::TIP_CLEAR_WINDOW);
}

int MouseKeyCtrl::OnControlLButtonDown(UINT, MPoint pt) { return HoverList::Down(*this, m_nHover, m_nSelect, pt); }

int MouseKeyCtrl::OnControlLButtonUp(UINT, MPoint pt) { return HoverList::Up(*this, m_nHover, m_nSelect, pt); }

// --- rows ---

int MouseKeyCtrl::AddItem(MString name, MString description, int keyValue) {
    // Owns the row until Append takes it over, so a failure while the strings are copied frees it.
    std::unique_ptr<MouseKeyItemInfo> row(new MouseKeyItemInfo);
    row->name = name;
    row->description = description;
    row->keyValue = keyValue;
    const int index = HoverList::Append(m_csItems, m_items, std::move(row));
    UpdateControl(1, 0);
    return index;
}

int MouseKeyCtrl::DeleteAllItems() {
    HoverList::Clear(m_csItems, m_items, m_nHover, m_nSelect);
    UpdateControl(1, 0);
    return 1;
}

void MouseKeyCtrl::SetSelectItem(int index) {
    if (HoverList::Select(m_csItems, m_items, m_nSelect, index)) UpdateControl(1, 0);
}

int MouseKeyCtrl::GetSelectItem() { return m_nSelect; }

int MouseKeyCtrl::GetItemKeyValue(int index) {
    return HoverList::Read(m_csItems, m_items, index, &MouseKeyItemInfo::keyValue, 0);
}

MString MouseKeyCtrl::GetItemKeyName(int index) {
    return HoverList::Read(m_csItems, m_items, index, &MouseKeyItemInfo::name, MString());
}

// Finds the row by key value, not by index, and changes the first match only. With keys 3, 5, 5 a
// call for 5 alters the second row and leaves the third. An unknown key changes nothing, yet the
// repaint is still requested and the answer is still 1.
int MouseKeyCtrl::SetItemKeyDesc(int keyValue, MString description) {
    {
        // The lock covers the search and the assignment, and is released before UpdateControl
        // because DrawControl takes the same lock.
        Lock lock(m_csItems);
        for (auto& row : m_items)
            if (row->keyValue == keyValue) {
                row->description = description;
                break;
            }
    }
    UpdateControl(1, 0);
    return 1;
}

void MouseKeyCtrl::SetItemText(int index, MString name) {
    // Changes the name column; the description is changed by key through SetItemKeyDesc.
    if (HoverList::Replace(m_csItems, m_items, index, &MouseKeyItemInfo::name, name)) UpdateControl(1, 0);
}

void MouseKeyCtrl::SetScaleValue(float scale) { m_fScale = scale; }

} // namespace Qelvo
