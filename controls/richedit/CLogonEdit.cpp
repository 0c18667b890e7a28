// CLogonEdit: a flat single-line field with an icon, a grey rule along the
// bottom and a tip that becomes a small caption once text exists.
#include "RichEdit.h"
#include "CTxtWinHost.h"
#include "SlotCache.h"

namespace Qelvo {

namespace {

// String format of the tip and caption: one line, trailing spaces measured.
constexpr INT LABEL_FORMAT_FLAGS = Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces;

} // namespace

// Paints an entry field in two layers: a cached slot with the icon, rule and label, then the text
// drawn by the text services. DrawControl fills the slot while m_bUpdate is clear and otherwise
// shows what it already holds. DrawLabel takes its place from GetLabelOrigin, which looks at
// whether m_strTitle is empty and at the paddings. SetControlRect stores those paddings once
// m_pHost exists, together with the matching text area.
CLogonEdit::CLogonEdit(MObject* parent, UINT id, MRect rect, LPCWSTR tip, int visible, int enabled)
    : MRichEdit(parent, id, rect, tip, visible, enabled) {
    m_dwStyle = SINGLE_LINE_EDIT_STYLE;
    m_nFontSize = LOGON_FONT_SIZE;
    m_rcPadding = LOGON_PADDING;
}

void CLogonEdit::SetControlRect(MRect rect) {
    m_rcControl = rect;
    // Without a host only the rectangle is kept. A later call, made when the host exists, has to
    // set the paddings and lay out the text.
    if (!m_pHost) return;
    // The paddings are stored and not just used for the text rectangle, because GetLabelOrigin
    // centres the tip between them.
    m_rcPadding.top = LOGON_TEXT_TOP;
    m_rcPadding.bottom = LOGON_TEXT_BOTTOM;
    LayoutText(MRect(rect.left + m_rcPadding.left, rect.top + LOGON_TEXT_TOP, rect.right - m_rcPadding.right,
                     rect.bottom - LOGON_TEXT_BOTTOM),
               0, false);
}

int CLogonEdit::DrawControl(HDC& hdc, MRect clip) {
    const int w = m_rcControl.Width(), h = m_rcControl.Height();
    if (w > 0 && h > 0) {
        if (!m_bUpdate) {
            HDC cache = PrepareSlots(*this, hdc, 1);
            if (cache) {
                Gdiplus::Graphics g(cache);
                if (m_pIconImage && m_pIconImage->GetLastStatus() == Gdiplus::Ok)
                    g.DrawImage(m_pIconImage, Gdiplus::Rect(LOGON_ICON_X, LOGON_ICON_Y, m_nIconWidth, m_nIconHeight), 0,
                                0, (INT)m_pIconImage->GetWidth(), (INT)m_pIconImage->GetHeight(), Gdiplus::UnitPixel);
                Gdiplus::Pen rule(Gdiplus::Color(LOGON_GREY), 1.0f);
                // Row h - 1 is the last one inside the control; a line at h would fall below it.
                g.DrawLine(&rule, 0, h - 1, w, h - 1);
                if (!m_strTip.IsEmpty()) DrawLabel(g, w, h);
            }
        }
        ShowSlot(*this, hdc, 0);
    }
    // The text comes after the slot, which would otherwise cover it. This call is made even when
    // the control has no area.
    DrawServices(hdc, clip);
    return 1;
}

void CLogonEdit::DrawLabel(Gdiplus::Graphics& g, int w, int) {
    std::unique_ptr<Gdiplus::FontFamily> family = MakeTextFamily();
    // Without a font family only the label is left out; the icon and rule are already in the slot.
    if (!family) return;
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    Gdiplus::SolidBrush brush{Gdiplus::Color(LOGON_GREY)};
    Gdiplus::StringFormat format(LABEL_FORMAT_FLAGS);
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::Font font(family.get(), (Gdiplus::REAL)GetLabelSize(), m_nFontStyle, Gdiplus::UnitPixel);
    const MPoint at = GetLabelOrigin();
    Gdiplus::RectF layout((Gdiplus::REAL)at.x, (Gdiplus::REAL)at.y, (Gdiplus::REAL)(w - LOGON_LABEL_RIGHT_ROOM),
                          (Gdiplus::REAL)LOGON_LABEL_HEIGHT);
    g.DrawString(m_strTip.GetString(), m_strTip.GetLength(), &font, layout, &format, &brush);
}

MPoint CLogonEdit::GetLabelOrigin() {
    const int h = m_rcControl.Height();
    // With text the tip is a caption at the top-left; without, it sits in the field.
    if (!m_strTitle.IsEmpty()) return MPoint(LOGON_CAPTION_X, 0);
    const int innerTop = m_rcPadding.top, innerHeight = h - m_rcPadding.top - m_rcPadding.bottom;
    // Centres the label between the paddings, one pixel lower. With an inner height of 30, a label
    // of 20 and a top padding of 8, y is 5 + 8 + 1 = 14.
    return MPoint(m_rcPadding.left, (innerHeight - LOGON_LABEL_HEIGHT) / 2 + innerTop + 1);
}

int CLogonEdit::OnControlMouseMove(UINT, MPoint) { return 0; }

} // namespace Qelvo
