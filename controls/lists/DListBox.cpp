// DListBox: centred rows; a click reports NOTIFY_CLICK, a right press opens the editor.
#include "Lists.h"
#include "CEditWindow.h"

namespace Qelvo {

namespace {

// Draws and handles a list of centred text rows; storage, layout and in-place editing come from
// ListCore. RenderRows calls the painter in DrawControl for each visible row, which fills a
// selected or hovered row and then writes the text over it. The mouse handlers start from
// m_nHover, the row found by the last mouse move, and copy it to m_nSelect, so a click acts on a
// row that a move has found before.
const ListCore::Style& DListStyle() {
    static const ListCore::Style style = {DLIST_EDIT_INSET, DLIST_EDIT_INSET, EDIT_WINDOW_TEXT_LIMIT, DLIST_EDIT_BK,
                                          false, DLIST_EDIT_TEXT, false, false, false};
    return style;
}

} // namespace

DListBox::DListBox(MObject* parent, UINT id, MRect rect, int visible)
    : ListCore(parent, id, rect, visible, DLIST_ITEM_HEIGHT, DLIST_ICON_WIDTH, DListStyle()) {
    SetTextColor(Gdiplus::Color(DLIST_TEXT_COLOR));
    SetAlignment(DT_CENTER, DT_VCENTER);
}

DListBox::~DListBox() = default;

int DListBox::SetImage(LPCWSTR path, int frames) { return LoadOwnImage(path, frames); }

int DListBox::SetEditImage(LPCWSTR path, int) { return LoadEditImage(path); }

int DListBox::DrawControl(HDC& hdc, MRect) {
    return RenderRows(hdc, [](ListCore& list, Gdiplus::Graphics& g, HDC mem, int i, const ListItemInfo& item, int w) {
        DListBox& self = static_cast<DListBox&>(list);
        const RECT& r = item.rect;
        if (i == self.m_nSelect || i == self.m_nHover) {
            Gdiplus::SolidBrush fill{Gdiplus::Color(self.m_selectColor)};
            g.FillRectangle(&fill, 1, (int)r.top, w - 1, (int)(r.bottom - r.top));
            // The text below is drawn with GDI on the same DC, so the GDI+ fill must be finished
            // or it could cover the text.
            g.Flush(Gdiplus::FlushIntentionSync);
        }
        self.DrawGdiText(mem, item.text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS);
    });
}

int DListBox::OnControlLButtonDown(UINT, MPoint pt) { return LeftDownSelect(pt); }

int DListBox::OnControlLButtonUp(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    if (Inside(pt) && m_nHover != -1) {
        m_nSelect = m_nHover;
        SendMessageW(NOTIFY_CLICK, 0, 0);
    }
    UpdateControl(1, 0);
    return 1;
}

int DListBox::OnControlRButtonDown(UINT, MPoint pt) {
    if (!m_bEnabled || !Inside(pt)) return 0;
    if (m_nHover == -1) return 1;
    // The rows may have scrolled since the hover was found, so the row must still lie under the
    // pointer.
    if (ScreenRect(m_nHover).PtInRect(pt)) {
        m_nSelect = m_nHover;
        ShowEdit();
        UpdateControl(1, 0);
    }
    return 1;
}

int DListBox::OnControlRButtonUp(UINT, MPoint pt) { return RightUpAnyRow(pt); }

} // namespace Qelvo
