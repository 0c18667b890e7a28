// MacroList: left rows each with an action button at the right; a release
// on the button reports NOTIFY_SUBCLICK, elsewhere on a row NOTIFY_CLICK.
#include "Lists.h"
#include "CEditWindow.h"

namespace Qelvo {

namespace {

const ListCore::Style& MacroStyle() {
    // Positional like any aggregate: each value belongs to the ListCore::Style field at the same
    // place, and swapping two of the flags would still compile.
    static const ListCore::Style style = {MACRO_TEXT_LEFT, MACRO_TEXT_RIGHT, MACRO_EDIT_LIMIT, DLIST_EDIT_BK,
                                          false, DLIST_EDIT_TEXT, false, false, true};
    return style;
}

} // namespace

// The button rectangle starts empty and gets its place in SetControlRect.
MacroList::MacroList(MObject* parent, UINT id, MRect rect, int visible)
    : ListCore(parent, id, rect, visible, DLIST_ITEM_HEIGHT, DLIST_ICON_WIDTH, MacroStyle()), m_rcAction() {
    SetTextColor(Gdiplus::Color(DLIST_TEXT_COLOR));
    SetAlignment(DT_LEFT, DT_VCENTER);
}

MacroList::~MacroList() = default;

int MacroList::SetImage(LPCWSTR path, int frames) { return LoadOwnImage(path, frames); }

int MacroList::SetEditImage(LPCWSTR path, int) { return LoadEditImage(path); }

// Works out the button rectangle relative to a row, so one rectangle serves all rows. With a
// control 200 wide, rows 30 high, a 20 by 16 image and a right margin of 10, x is 170 and y is 7,
// giving 170 to 190 across and 7 to 23 down.
void MacroList::SetControlRect(MRect rect) {
    MPanel::SetControlRect(rect);
    const int rh = RowHeight();
    const int fw = m_pImage ? m_nImageWidth : 0;
    const int fh = m_pImage ? m_nImageHeight : 0;
    const int x = rect.Width() - fw - MACRO_ACTION_RIGHT;
    const int y = (rh - fh) / 2;
    // Without an image the rectangle is empty and contains no point, so a release on a row then
    // reports NOTIFY_CLICK.
    m_rcAction = m_pImage ? MRect(x, y, x + fw, y + fh) : MRect();
    UpdateBar();
}

int MacroList::DrawControl(HDC& hdc, MRect) {
    return RenderRows(hdc, [](ListCore& list, Gdiplus::Graphics& g, HDC mem, int i, const ListItemInfo& item, int w) {
        MacroList& self = static_cast<MacroList&>(list);
        const MRect r = item.rect;
        const bool edited = self.m_bEditEnable && i == self.m_nEditRow;
        // Edited, selected and hovered rows share one colour. The fill starts at x 1 and leaves
        // the leftmost pixel column unpainted.
        if (edited || i == self.m_nSelect || i == self.m_nHover) {
            Gdiplus::SolidBrush fill{Gdiplus::Color(self.m_selectColor)};
            g.FillRectangle(&fill, 1, (int)r.top, w - 1, r.Height());
        }
        if (edited) return;
        if (self.m_pImage && self.m_nImageWidth > 0) {
            // Frames lie side by side, so the frame number times the frame width gives the source
            // x; other rows use frame 0.
            const int frame = i == self.m_nSelect ? MACRO_SELECTED_FRAME : 0;
            const MRect a = self.m_rcAction;
            g.DrawImage(self.m_pImage, Gdiplus::Rect(a.left, r.top + a.top, self.m_nImageWidth, self.m_nImageHeight),
                        frame * self.m_nImageWidth, 0, self.m_nImageWidth, self.m_nImageHeight, Gdiplus::UnitPixel);
        }
        // The text is drawn with GDI on the memory DC while the fill and button went through GDI+.
        // Queued GDI+ output must be finished first, or it could land on top of the text.
        g.Flush(Gdiplus::FlushIntentionSync);
        const RECT text = {MACRO_TEXT_LEFT, r.top, w - MACRO_TEXT_RIGHT, r.bottom};
        self.DrawGdiText(mem, item.text, text, DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS);
    });
}

int MacroList::OnControlLButtonDown(UINT, MPoint pt) { return LeftDownSelect(pt); }

// The messages carry no row number, so the selection is set before sending and the receiver has to
// read it from the list.
int MacroList::OnControlLButtonUp(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    if (Inside(pt) && m_nHover != -1) {
        m_nSelect = m_nHover;
        const MRect row = ScreenRect(m_nHover);
        MRect action = m_rcAction;
        // Moves the row-relative rectangle to the coordinates of pt. A button at 170, 7 in a
        // control whose left is 50, on a row whose top is 100, is tested at 220, 107.
        action.OffsetRect(m_rcControl.left, row.top);
        SendMessageW(action.PtInRect(pt) ? NOTIFY_SUBCLICK : NOTIFY_CLICK, 0, 0);
    }
    UpdateControl(1, 0);
    return 1;
}

int MacroList::OnControlRButtonUp(UINT, MPoint pt) { return RightUpAnyRow(pt); }

} // namespace Qelvo
