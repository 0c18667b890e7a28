// The panels section: a scrolling panel of text rows in several alignments,
// font styles and colours, more rows than fit, with both of the library's
// scroll bars; the vertical one starts scrolled part of the way.
#include "Gallery.h"
#include <vector>

using namespace Qelvo;

namespace Gallery {

namespace {

const COLORREF PANEL_BACK = RGB(0x16, 0x1B, 0x24);
const COLORREF PANEL_BORDER = RGB(0x2E, 0x3A, 0x4C);
const COLORREF ROW_BACK[2] = {RGB(0x1E, 0x26, 0x33), RGB(0x24, 0x2E, 0x3D)};
const int ROW_HEIGHT = 30;
const int ROW_GAP = 2;
const int ROW_INSET = 6;         // space between the panel's edge and the rows
const int TEXT_INSET = 10;       // space between a row's edge and its text
const int PARTWAY_NUMERATOR = 2; // the vertical bar starts at 2/5 of its range
const int PARTWAY_DENOMINATOR = 5;

COLORREF ToColorRef(Gdiplus::ARGB argb) {
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// One opaque row of text, drawn with GDI. It sits at its content position
// and is shown shifted by its panel's scroll offset.
class GalleryLabel : public MControlFont {
public:
    GalleryLabel(MObject* parent, UINT id, MRect rect, LPCWSTR text, UINT align, int fontSize, Gdiplus::FontStyle style,
                 Gdiplus::ARGB colour, COLORREF back)
        : MControlFont(parent, id, rect, text, 1, 1, 0), m_crBack(back) {
        SetFont(Manager::GetFontName(), fontSize, style);
        SetTextColor(Gdiplus::Color(colour));
        SetAlignment(align, DT_VCENTER);
    }

    // --- MControl ---
    int DrawControl(HDC& hdc, MRect) override {
        const MRect shown = ShownRect();
        const int w = shown.Width(), h = shown.Height();
        if (w <= 0 || h <= 0) return 1;
        if (!m_bUpdate) {
            UpdateMemDC(hdc, w, h);
            HDC cache = GetMemDC();
            if (!cache) return 1;
            MRect box(0, 0, w, h);
            MRender::FillSolidRect(cache, &box, m_crBack);
            MRect text(TEXT_INSET, 0, w - TEXT_INSET, h);
            MRender::DrawTextW(cache, text, m_strTitle, ToColorRef(m_dwTextColor), GetGDIFont(),
                               m_uAlignment | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        if (HDC cache = GetMemDC()) ::BitBlt(hdc, shown.left, shown.top, w, h, cache, 0, 0, SRCCOPY);
        return 1;
    }

    // The rectangle the row shows at: its own, less the panel's scroll offset.
    MRect ShownRect() {
        MRect rc = m_rcControl;
        if (auto* panel = dynamic_cast<MPanel*>(GetParantObject())) {
            int dx = 0, dy = 0;
            panel->GetScrollOffset(dx, dy);
            rc.OffsetRect(-dx, -dy);
        }
        return rc;
    }

private:
    COLORREF m_crBack;
};

// A panel that draws its content rows shifted by the scroll offset and
// clipped to itself, with its bars on top.
class ScrollingPanel : public MPanel {
public:
    ScrollingPanel(MObject* parent, UINT id, MRect rect) : MPanel(parent, id, rect, 1, 1) {}

    // Lists a row as a child, bound to the panel's window.
    void AddRow(MControl* row) {
        if (m_pManager) row->SetManager(m_pManager);
        Lock lock(m_csControls);
        m_controls.push_back(row);
    }

    // --- MControl ---
    int DrawControl(HDC& hdc, MRect) override {
        MRender::FillSolidRect(hdc, &m_rcControl, PANEL_BORDER);
        MRect inner = m_rcControl;
        inner.DeflateRect(1, 1);
        MRender::FillSolidRect(hdc, &inner, PANEL_BACK);
        return 1;
    }

    int DrawSubControls(HDC& hdc, MRect clip) override {
        ChildLock lock(this);
        const int saved = ::SaveDC(hdc);
        ::IntersectClipRect(hdc, m_rcControl.left + 1, m_rcControl.top + 1, m_rcControl.right - 1,
                            m_rcControl.bottom - 1);
        std::vector<MControl*> bars;
        for (MControl* child : m_controls) {
            if (!child->IsVisible()) continue;
            const UINT id = child->GetControlID();
            if (id == ID_PANEL_VSCROLL || id == ID_PANEL_HSCROLL) {
                bars.push_back(child);
                continue;
            }
            auto* row = dynamic_cast<GalleryLabel*>(child);
            MRect meet;
            if (row && meet.IntersectRect(row->ShownRect(), clip)) row->DrawControl(hdc, clip);
        }
        ::RestoreDC(hdc, saved);
        for (MControl* bar : bars) bar->Draw(hdc, clip);
        return 1;
    }

    // Rows lie outside the panel once scrolled: every one is re-rendered
    // with the panel, not only those that meet its rectangle.
    void SetUpdate(int update, DWORD colour) override {
        MPanel::SetUpdate(update, colour);
        ChildLock lock(this);
        for (MControl* child : m_controls) child->SetUpdate(update, colour);
    }
};

struct RowStyle {
    const wchar_t* text;
    UINT align;
    int size;
    Gdiplus::FontStyle style;
    Gdiplus::ARGB colour;
};

const RowStyle ROWS[] = {
    {L"Left aligned, regular", DT_LEFT, 14, Gdiplus::FontStyleRegular, 0xFFB8D3EF},
    {L"Centred, bold", DT_CENTER, 14, Gdiplus::FontStyleBold, 0xFFFFFFFF},
    {L"Right aligned, italic", DT_RIGHT, 14, Gdiplus::FontStyleItalic, 0xFFE0C070},
    {L"Left aligned, underlined", DT_LEFT, 14, Gdiplus::FontStyleUnderline, 0xFF78A6D8},
    {L"Centred, bold italic", DT_CENTER, 15, Gdiplus::FontStyleBoldItalic, 0xFFE0803A},
    {L"Right aligned, small", DT_RIGHT, 12, Gdiplus::FontStyleRegular, 0xFF9AA8B8},
    {L"Left aligned, large bold", DT_LEFT, 18, Gdiplus::FontStyleBold, 0xFF80E0FF},
    {L"Centred, regular", DT_CENTER, 14, Gdiplus::FontStyleRegular, 0xFFB8D3EF},
    {L"Right aligned, bold", DT_RIGHT, 14, Gdiplus::FontStyleBold, 0xFFFFC080},
    {L"Left aligned, italic", DT_LEFT, 14, Gdiplus::FontStyleItalic, 0xFFA0E0A0},
    {L"Centred, underlined", DT_CENTER, 14, Gdiplus::FontStyleUnderline, 0xFFFFFFFF},
    {L"Right aligned, bold italic", DT_RIGHT, 15, Gdiplus::FontStyleBoldItalic, 0xFFE0A0E0},
    {L"Left aligned, small", DT_LEFT, 12, Gdiplus::FontStyleRegular, 0xFF9AA8B8},
    {L"Centred, large", DT_CENTER, 18, Gdiplus::FontStyleRegular, 0xFF78A6D8},
    {L"Right aligned, regular", DT_RIGHT, 14, Gdiplus::FontStyleRegular, 0xFFB8D3EF},
    {L"Left aligned, bold", DT_LEFT, 14, Gdiplus::FontStyleBold, 0xFFE0C070},
};
// The last row is the widest and lowest: it decides the content size.
const RowStyle WIDE_ROW = {L"The last row is wider than the panel, so the content scrolls sideways as well",
                           DT_LEFT, 14, Gdiplus::FontStyleItalic, 0xFFFFFFFF};
const int WIDE_ROW_PERCENT = 170;  // of the panel's width

} // namespace

void BuildPanelSection(MDialog& frame, MRect area) {
    auto* panel = new ScrollingPanel(&frame, 200, area);
    AddOwnControl(frame, panel);

    const int left = area.left + ROW_INSET;
    const int right = area.right - ROW_INSET - panel->GetBarWidth();
    int top = area.top + ROW_INSET;
    UINT id = 201;
    int index = 0;
    for (const RowStyle& s : ROWS) {
        panel->AddRow(new GalleryLabel(panel, id++, MRect(left, top, right, top + ROW_HEIGHT), s.text, s.align, s.size,
                                       s.style, s.colour, ROW_BACK[index++ % 2]));
        top += ROW_HEIGHT + ROW_GAP;
    }
    const int wide = area.Width() * WIDE_ROW_PERCENT / 100;
    panel->AddRow(new GalleryLabel(panel, id, MRect(left, top, left + wide, top + ROW_HEIGHT), WIDE_ROW.text,
                                   WIDE_ROW.align, WIDE_ROW.size, WIDE_ROW.style, WIDE_ROW.colour,
                                   ROW_BACK[index % 2]));

    // Laying the panel out again sizes and shows its bars.
    panel->SetRect(area);
    if (CScrollVertical* bar = panel->GetScrollVertical())
        bar->SetScrollCurrentPos(bar->GetScrollMaxRange() * PARTWAY_NUMERATOR / PARTWAY_DENOMINATOR);
}

} // namespace Gallery
