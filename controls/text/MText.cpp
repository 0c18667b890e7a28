// MText: the static label, one line with an ellipsis or several lines
// centred vertically, drawn with GDI or GDI+.
#include "Text.h"
#include "SlotCache.h"
#include "TitleText.h"
#include "MRender.h"
#include "ValueConvert.h"
#include <cwchar>

namespace Qelvo {

namespace {
// GDI formats of the two layouts (the alignment bits are added).
constexpr UINT SINGLE_LINE_FORMAT = DT_SINGLELINE | DT_WORD_ELLIPSIS;
constexpr UINT MEASURE_FORMAT = DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL;
constexpr UINT MULTI_LINE_FORMAT = DT_WORDBREAK | DT_EDITCONTROL;

// DT_LEFT / DT_CENTER / DT_RIGHT and DT_TOP / DT_VCENTER / DT_BOTTOM as GDI+ alignments.
Gdiplus::StringAlignment ToStringAlignment(UINT h) {
    if (h == DT_CENTER) return Gdiplus::StringAlignmentCenter;
    if (h == DT_RIGHT) return Gdiplus::StringAlignmentFar;
    return Gdiplus::StringAlignmentNear;
}
Gdiplus::StringAlignment ToLineAlignment(UINT v) {
    if (v == DT_VCENTER) return Gdiplus::StringAlignmentCenter;
    if (v == DT_BOTTOM) return Gdiplus::StringAlignmentFar;
    return Gdiplus::StringAlignmentNear;
}
} // namespace

MText::MText(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible)
    : MControlFont(parent, id, rect, title, visible, 0, 1), m_bMultiLine(0) {}

MText::~MText() = default;

void MText::SetControlRect(MRect rect) { m_rcControl = rect; }

void MText::EnableMultiLine(int multiLine) { m_bMultiLine = multiLine; }

int MText::DrawControl(HDC& hdc, MRect) {
    return DrawThroughSlots(*this, hdc, 1, 0, [&](HDC cache, int w, int h) {
        ::SetBkMode(cache, TRANSPARENT);
        if (!m_strTitle.IsEmpty()) {
            if (m_bGDIText)
                DrawGdiText(cache, w, h);
            else
                DrawGdiplusText(cache, w, h);
        }
    });
}

void MText::DrawGdiText(HDC cache, int w, int h) {
    const COLORREF colour = ArgbToColorref(m_dwTextColor);
    HFONT font = GetGDIFont();
    const UINT align = m_uAlignment | m_uVAlignment;
    if (!m_bMultiLine) {
        MRect box(0, 0, w, h);
        MRender::DrawTextW(cache, box, m_strTitle, colour, font, align | SINGLE_LINE_FORMAT);
        return;
    }
    MRect measure(0, 0, w, h);
    const int height = MRender::DrawTextW(cache, measure, m_strTitle, colour, font, align | MEASURE_FORMAT);
    // Centred whatever the vertical alignment; a taller text loses as much at the top as at the bottom.
    const int top = (h - height) / 2;
    MRect box(0, top, w, top + height);
    MRender::DrawTextW(cache, box, m_strTitle, colour, font, align | MULTI_LINE_FORMAT);
}

void MText::DrawGdiplusText(HDC cache, int w, int h) {
    TitleFont font(*this, m_nFontSize);
    if (!font.Ok()) return;
    Gdiplus::SolidBrush brush{Gdiplus::Color(m_dwTextColor)};
    Gdiplus::Graphics g(cache);
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    const INT flags = m_bMultiLine ? (Gdiplus::StringFormatFlagsNoClip | Gdiplus::StringFormatFlagsMeasureTrailingSpaces)
                                   : TITLE_FORMAT_FLAGS;
    Gdiplus::StringFormat format(flags);
    format.SetAlignment(ToStringAlignment(m_uAlignment));
    format.SetLineAlignment(ToLineAlignment(m_uVAlignment));
    const Gdiplus::RectF layout(0.0f, 0.0f, (float)w, (float)h);
    LPCWSTR text = m_strTitle;
    g.DrawString(text, (INT)wcslen(text), &font.Font(), layout, &format, &brush);
}

} // namespace Qelvo
