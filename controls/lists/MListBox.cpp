// MListBox: left rows with an icon column and GDI+ text; presses report
// NOTIFY_PRESS; the edited row is framed by the control image's second frame.
#include "Lists.h"
#include "CEditWindow.h"
#include "MImageList.h"
#include "MRender.h"

namespace Qelvo {

namespace {

const ListCore::Style& MListStyle() {
    // The initialiser is positional, so the values must stay in the order in which ListCore::Style
    // declares its fields. As a function-local static it is built on the first call and then lives
    // until the program ends, so the returned reference stays valid.
    static const ListCore::Style style = {MLIST_EDIT_LEFT, MLIST_EDIT_RIGHT, EDIT_WINDOW_TEXT_LIMIT, MLIST_EDIT_BK,
                                          true, 0, true, true, true};
    return style;
}

} // namespace

MListBox::MListBox(MObject* parent, UINT id, MRect rect, int visible)
    : ListCore(parent, id, rect, visible, MLIST_ITEM_HEIGHT, MLIST_ICON_WIDTH, MListStyle()) {
    SetTextColor(Gdiplus::Color(MLIST_TEXT_COLOR));
    // This brush starts with the same colour as the normal text. It is kept apart because the row
    // painter picks it for hovered and selected rows, so their text colour can change without
    // touching the other rows.
    m_pSelTextBrush.reset(new Gdiplus::SolidBrush(Gdiplus::Color(MLIST_TEXT_COLOR)));
}

MListBox::~MListBox() = default;

// The lambda captures nothing and reaches the control through its list argument, which it casts
// back to MListBox. Later steps paint over earlier ones: background, then icon, then text.
int MListBox::DrawControl(HDC& hdc, MRect) {
    return RenderRows(hdc, [](ListCore& list, Gdiplus::Graphics& g, HDC, int i, const ListItemInfo& item, int w) {
        MListBox& self = static_cast<MListBox&>(list);
        const MRect r = item.rect;
        const int ih = r.Height();
        g.SetTextRenderingHint((Gdiplus::TextRenderingHint)MLIST_TEXT_HINT);
        int textX = MLIST_TEXT_X;
        MRect icon;
        if (self.m_pImageList) {
            const Gdiplus::Size size = self.m_pImageList->GetIconSize();
            // Centres the icon in its column and in the row. If the column were 40 wide and the
            // icon 16, x would be 12 plus MLIST_ICON_X; a row 30 high puts it 7 below the row top.
            const int x = (MLIST_ICON_WIDTH - size.Width) / 2 + MLIST_ICON_X;
            const int y = (ih - size.Height) / 2 + r.top;
            icon = MRect(x, y, x + size.Width, y + size.Height);
            textX = MLIST_ICON_WIDTH + MLIST_ICON_X;
        }
        const bool edited = self.m_bEditEnable && i == self.m_nEditRow;
        // Editing takes precedence over hover and selection, so an edited row gets no highlight
        // fill, even when no control image is loaded.
        if (edited) {
            if (self.m_pImage && self.m_nImageWidth > 0)
                MRender::DrawImageFrame(g, self.m_pImage, r, self.m_nImageWidth, 0, self.m_nImageWidth,
                                        self.m_nImageHeight, MLIST_FRAME_CORNER);
        } else if (i == self.m_nHover || i == self.m_nSelect) {
            // Hover wins over selection when a row is both.
            Gdiplus::SolidBrush fill{Gdiplus::Color(i == self.m_nHover ? self.m_hoverColor : self.m_selectColor)};
            g.FillRectangle(&fill, 0, (int)r.top, w, ih);
        }
        // An image index of -1 means the row has no icon. This comes before the return below, so
        // an edited row keeps its icon but draws no text of its own.
        if (self.m_pImageList && item.image != -1) self.m_pImageList->DrawItemIcon(g, icon, item.image);
        if (edited || item.text.IsEmpty()) return;
        Gdiplus::FontFamily* family = self.GetFontFamily(self.m_strFontName);
        if (!family) return;
        Gdiplus::Font font(family, (Gdiplus::REAL)self.m_nFontSize, self.m_nFontStyle, Gdiplus::UnitPixel);
        const Gdiplus::Brush* brush = (i == self.m_nHover || i == self.m_nSelect)
                                          ? static_cast<Gdiplus::Brush*>(self.m_pSelTextBrush.get())
                                          : static_cast<Gdiplus::Brush*>(self.m_pTextBrush.get());
        if (!brush) return;
        // The text may use the rest of the row, from textX to the right edge. textX depends on
        // whether an image list exists, not on this row's icon, so texts line up in rows without
        // one.
        const Gdiplus::RectF layout((Gdiplus::REAL)textX, (Gdiplus::REAL)r.top, (Gdiplus::REAL)(w - textX),
                                    (Gdiplus::REAL)ih);
        g.DrawString(item.text.GetString(), item.text.GetLength(), &font, layout, self.m_pFormat.get(), brush);
    });
}

// The row comes from m_nHover, not from pt, so it must already be current. A press below the last
// row has m_nHover at -1: it clears the selection and is still reported, with -1 converted to
// UINT. The selection is stored before the message so that the receiver already finds the new row.
int MListBox::OnControlLButtonDown(UINT, MPoint pt) {
    if (!Inside(pt)) return 1;
    m_nSelect = m_nHover;
    SendMessageW(NOTIFY_PRESS, (UINT)m_nSelect, 0);
    if (!HideEdit(0)) return 1;
    UpdateControl(1, 0);
    return 1;
}

// The press has already selected and reported the row, so the release has nothing to add.
int MListBox::OnControlLButtonUp(UINT, MPoint) { return 0; }

// Unlike the left press, this needs a row under the pointer and keeps the old selection otherwise.
int MListBox::OnControlRButtonUp(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    if (!Inside(pt) || m_nHover == -1) return 1;
    const int old = m_nSelect;
    m_nSelect = m_nHover;
    SendMessageW(NOTIFY_RCLICK, (UINT)m_nSelect, 0);
    // Compared after the message, so a selection changed by the receiver counts as well.
    if (m_nSelect != old) UpdateControl(1, 0);
    return 1;
}

} // namespace Qelvo
