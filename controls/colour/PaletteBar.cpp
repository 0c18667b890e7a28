/*
 * Draws a horizontal strip of hues and a thumb whose pixel offset, m_nPos, is the state. The
 * offset stays within 0 and SpanWidth() and is turned into degrees of hue, then into a colour at
 * full saturation and half lightness. A press on the bar moves the thumb, but only one that lands
 * on the thumb starts a drag. The host is told by NOTIFY_CLICK on release.
 */
#include "Colour.h"
#include "ColourModel.h"
#include "PaintManager.h"

namespace Qelvo {

namespace {
constexpr COLORREF ALPHA_TOP = 0xFF000000;
// A pure black strip column is drawn as this, never as "no colour".
constexpr COLORREF STRIP_BLACK = RGB(1, 0, 0);
// PaletteHSLToRGB divides by 200, so this gives 1.0.
constexpr int FULL_SATURATION = 200;
} // namespace

PaletteBar::PaletteBar(MObject* parent, UINT id, MRect rect, int visible)
    : MControlFont(parent, id, rect, L"", visible, 1, 1),
      m_crSelect(0),
      m_nPos(PALETTE_BAR_DEFAULT_POS),
      m_rcBar(rect),  // presses work from construction on, not only after SetRect
      m_bDragging(0) {
    // The colour is derived from the position, so the clamp comes first.
    m_nPos = ClampPos(m_nPos);
    m_crSelect = PaletteHSLToRGB(FULL_SATURATION);
}

PaletteBar::~PaletteBar() {}

// With a span of 180, position 45 gives 90 degrees. An empty span gives 0 instead of a division by
// zero.
int PaletteBar::Degrees(int pos) const {
    const int span = SpanWidth();
    return span > 0 ? (int)((long long)pos * 360 / span) : 0;
}

int PaletteBar::ClampPos(int pos) const {
    const int span = SpanWidth();
    if (span <= 0) return 0;
    return pos < 0 ? 0 : (pos > span ? span : pos);
}

COLORREF PaletteBar::PaletteHSLToRGB(int saturation) {
    return HSLToRGB((float)Degrees(m_nPos) / 360.0f, (float)saturation / 200.0f, 0.5f) | ALPHA_TOP;
}

void PaletteBar::SetSelectColor(COLORREF colour) {
    m_crSelect = colour;
    UpdateControl(1, 0);
}

int PaletteBar::DrawControl(HDC& hdc, MRect) {
    return DrawThroughCache(hdc, [this](HDC mem, int w, int h) {
        // A control no wider than the margin has no columns, so the division in the loop is not
        // reached with a zero span.
        const int span = w - PALETTE_BAR_SPAN_MARGIN;
        for (int c = 0; c < span; ++c) {
            COLORREF colour = HSLToRGB((float)(c * 360 / span) / 360.0f, 1.0f, 0.5f);
            if (colour == 0) colour = STRIP_BLACK;
            // One pixel wide and three high: a height of 20 gives rows 8 to 10.
            RECT column = {PALETTE_BAR_INSET + c, h / 2 - 2, PALETTE_BAR_INSET + 1 + c, h / 2 + 1};
            ::SetBkColor(mem, colour);
            ::ExtTextOutW(mem, 0, 0, ETO_OPAQUE, &column, nullptr, 0, nullptr);
        }
        if (m_pImage) {
            Gdiplus::Graphics g(mem);
            g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
            g.DrawImage(m_pImage, Gdiplus::Rect(m_nPos, 0, m_nImageWidth, m_nImageHeight), 0, 0, m_nImageWidth,
                        m_nImageHeight, Gdiplus::UnitPixel);
        }
        m_crSelect = PaletteHSLToRGB(FULL_SATURATION);
    });
}

LRESULT PaletteBar::OnMessage(UINT, UINT, UINT, LONG) { return 0; }

void PaletteBar::SetControlRect(MRect rect) {
    if (rect == m_rcControl) return;
    m_rcControl = rect;
    m_rcBar = rect;
    m_nPos = ClampPos(m_nPos);
    UpdateControl(1, 0);
}

void PaletteBar::SetControlEnabled(int enabled) {
    if (enabled == m_bEnabled) return;
    m_bEnabled = enabled;
    UpdateControl(1, 0);
}

int PaletteBar::OnControlLButtonDown(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    if (!m_rcControl.PtInRect(pt) || !m_rcBar.PtInRect(pt)) return 1;
    const MRect thumb(m_rcControl.left + m_nPos, m_rcControl.top, m_rcControl.left + m_nPos + PALETTE_BAR_SPAN_MARGIN,
                      m_rcControl.bottom);
    if (thumb.PtInRect(pt)) m_bDragging = 1;
    // Takes the inset off because the strip starts that far to the right of the thumb's left edge
    // at position 0.
    m_nPos = ClampPos(pt.x - m_rcControl.left - PALETTE_BAR_INSET);
    // The colour follows the thumb at once, not only at the next paint.
    m_crSelect = PaletteHSLToRGB(FULL_SATURATION);
    UpdateControl(1, 0);
    return 1;
}

int PaletteBar::OnControlMouseMove(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    // Leaving the control stops the thumb but not the drag, which goes on when the pointer
    // returns.
    if (!m_rcControl.PtInRect(pt) || !m_bDragging) return 1;
    m_nPos = ClampPos(pt.x - m_rcControl.left - PALETTE_BAR_INSET);
    m_crSelect = PaletteHSLToRGB(FULL_SATURATION);
    UpdateControl(1, 0);
    return 1;
}

int PaletteBar::OnControlLButtonUp(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    if (m_rcControl.PtInRect(pt) && m_rcBar.PtInRect(pt)) SendMessageW(NOTIFY_CLICK, 0, 0);
    m_bDragging = 0;
    return 1;
}

int PaletteBar::OnControlScroll(int, UINT direction, MPoint pt) {
    if (!m_rcControl.PtInRect(pt)) return 1;
    // At either end the clamped position equals the old one, so nothing is redrawn.
    const int pos = ClampPos(direction == SCROLL_DOWN ? m_nPos - PALETTE_BAR_WHEEL_STEP : m_nPos + PALETTE_BAR_WHEEL_STEP);
    if (pos != m_nPos) {
        m_nPos = pos;
        m_crSelect = PaletteHSLToRGB(FULL_SATURATION);
        UpdateControl(1, 0);
    }
    return 1;
}

} // namespace Qelvo
