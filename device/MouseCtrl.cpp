// The mouse-button callouts: lines from the buttons of a mouse picture to
// labels naming their assignments.
#include "DeviceAssign.h"
#include "DeviceDraw.h"
#include "HoverList.h"
#include "MRender.h"
#include "ValueConvert.h"
#include <cwchar>

namespace Qelvo {

namespace {
// Draws a list of callouts, each a line with a dot at one end and a text label beside the other,
// in a plain or a highlighted look. The mouse handlers and SetSelectItem work on m_nHover and
// m_nSelect through HoverList, and DrawControl compares both indexes with each position to choose
// the look. Drawing also writes each label's rectangle back into its item, so those rectangles
// date from the last drawing. m_csItems guards the list.
constexpr UINT LABEL_TEXT_FORMAT = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;

// The label rectangle of a callout, and the dot's centre, at scale s.
MRect LabelOf(const MouseItemInfo& item, float s, Gdiplus::PointF& dot) {
    const int x1 = DeviceDraw::Scaled((float)item.point1.x, s), y1 = DeviceDraw::Scaled((float)item.point1.y, s);
    const int x2 = DeviceDraw::Scaled((float)item.point2.x, s), y2 = DeviceDraw::Scaled((float)item.point2.y, s);
    // Both distances run from the line's label end, so the label is outer - gap wide. With a gap
    // of 4, a width of 100 and scale 1, a right-hand line ending at x 200 gets a label from 204 to
    // 304.
    const float gap = MOUSECTRL_LABEL_GAP * s, outer = (MOUSECTRL_LABEL_GAP + MOUSECTRL_LABEL_WIDTH) * s;
    const float half = MOUSECTRL_LABEL_HALF_HEIGHT * s;
    // The two ends swap roles with the side. On the right the dot sits on point1 and the label
    // follows point2; with any other side value the dot sits on point2 and the label ends before
    // point1.
    if (item.side == MOUSECTRL_SIDE_RIGHT) {
        dot = Gdiplus::PointF((float)x1, (float)y1);
        return MRect((int)(x2 + gap), (int)(y2 - half), (int)(x2 + outer), (int)(y2 + half));
    }
    dot = Gdiplus::PointF((float)x2, (float)y2);
    return MRect((int)(x1 - outer), (int)(y1 - half), (int)(x1 - gap), (int)(y1 + half));
}
} // namespace

MouseCtrl::MouseCtrl(MObject* parent, UINT id, MRect rect, int visible)
    : MPanel(parent, id, rect, visible, 1), m_nHover(-1), m_nSelect(-1), m_fScale(1.0f) {
    SetTextColor(Gdiplus::Color(DEFAULT_TEXT_COLOR));
}

MouseCtrl::~MouseCtrl() {
    HoverList::Clear(m_csItems, m_items, m_nHover, m_nSelect);
}

// --- MControl ---

int MouseCtrl::DrawControl(HDC& hdc, MRect) {
    DeviceDraw::DrawCachedFrame(*this, hdc, [this](HDC cache, int, int) {
        const float s = m_fScale;
        HFONT font = GetGDIFont();
        const COLORREF textColour = ArgbToColorref(m_dwTextColor);
        const int fw = m_nImageWidth, fh = m_nImageHeight;
        const float d = MOUSECTRL_DOT_DIAMETER * s;
        Gdiplus::Graphics g(cache);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
        // Held for the whole loop, because the loop reads the items' texts and writes their
        // rectangles.
        Lock lock(m_csItems);
        for (size_t i = 0; i < m_items.size(); ++i) {
            MouseItemInfo& item = *m_items[i];
            // An index of -1 matches no item. With hover -1 and selection 2, just the third
            // callout is highlighted.
            const bool hot = (int)i == m_nHover || (int)i == m_nSelect;
            Gdiplus::Pen pen(Gdiplus::Color(hot ? MOUSECTRL_HOT_PEN : MOUSECTRL_PLAIN_COLOUR), 1.0f);
            Gdiplus::SolidBrush dotBrush{Gdiplus::Color(hot ? MOUSECTRL_HOT_DOT : MOUSECTRL_PLAIN_COLOUR)};
            g.DrawLine(&pen, DeviceDraw::Scaled((float)item.point1.x, s), DeviceDraw::Scaled((float)item.point1.y, s),
                       DeviceDraw::Scaled((float)item.point2.x, s), DeviceDraw::Scaled((float)item.point2.y, s));
            Gdiplus::PointF dot;
            MRect label = LabelOf(item, s, dot);
            // Stored before the one-pixel shift below, so that shift moves the text and not the
            // item's rectangle.
            item.rect = label;
            g.FillEllipse(&dotBrush, dot.X - d / 2, dot.Y - d / 2, d, d);
            // The highlighted look is the image's second frame, which starts at x = fw. Without an
            // image or frame size the callout still gets its line, dot and text.
            if (m_pImage && fw > 0 && fh > 0)
                MRender::DrawImageFrame(g, m_pImage, label, hot ? fw : 0, 0, fw, fh, MOUSECTRL_LABEL_CORNER);
            if (wcsstr(item.text.GetString(), MOUSECTRL_LIFTED_WORD)) label.OffsetRect(0, -1);
            // GDI+ refuses calls on g between GetHDC and ReleaseHDC, so the pair must stay inside
            // the loop, after this item's shapes and before the next item's line.
            HDC dc = g.GetHDC();
            MRender::DrawTextW(dc, label, item.text.GetString(), textColour, font, LABEL_TEXT_FORMAT);
            g.ReleaseHDC(dc);
        }
    });
    return 1;
}

void MouseCtrl::SetControlRect(MRect rect) { MControl::SetControlRect(rect); }

int MouseCtrl::OnControlMouseMove(UINT, MPoint pt) {
    HoverList::ItemsOf<MouseItemInfo> items(m_csItems, m_items, &MouseItemInfo::text);
    return HoverList::Move(*this, m_nHover, pt, items, HoverList::TIP_SET_EMPTY);
}

int MouseCtrl::OnControlLButtonDown(UINT, MPoint pt) { return HoverList::Down(*this, m_nHover, m_nSelect, pt); }

int MouseCtrl::OnControlLButtonUp(UINT, MPoint pt) { return HoverList::Up(*this, m_nHover, m_nSelect, pt); }

// --- callouts ---

int MouseCtrl::AddItem(MString text, int keyValue, int side, POINT point1, POINT point2) {
    // The pointer owns the item until Append takes it, so an exception while the fields are filled
    // does not leak it.
    std::unique_ptr<MouseItemInfo> item(new MouseItemInfo);
    item->text = text;
    item->keyValue = keyValue;
    item->side = side;
    item->point1 = point1;
    item->point2 = point2;
    const int index = HoverList::Append(m_csItems, m_items, std::move(item));
    UpdateControl(1, 0);
    return index;
}

int MouseCtrl::DeleteAllItems() {
    HoverList::Clear(m_csItems, m_items, m_nHover, m_nSelect);
    UpdateControl(1, 0);
    return 1;
}

int MouseCtrl::GetItemCount() {
    Lock lock(m_csItems);
    return (int)m_items.size();
}

int MouseCtrl::GetItemKeyValue(int index) {
    return HoverList::Read(m_csItems, m_items, index, &MouseItemInfo::keyValue, 0);
}

void MouseCtrl::SetItemText(int index, MString text) {
    // A repaint is requested only when Replace reports success.
    if (HoverList::Replace(m_csItems, m_items, index, &MouseItemInfo::text, text)) UpdateControl(1, 0);
}

void MouseCtrl::SetSelectItem(int index) {
    if (HoverList::Select(m_csItems, m_items, m_nSelect, index)) UpdateControl(1, 0);
}

int MouseCtrl::GetSelectItem() { return m_nSelect; }

// Just stores the factor. Positions, dots and labels follow it when DrawControl next renders.
void MouseCtrl::SetScaleValue(float scale) { m_fScale = scale; }

} // namespace Qelvo
