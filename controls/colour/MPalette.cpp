/*
 * Draws a field with hue across and lightness down, plus a saturation bar, both stretched from one
 * small 32-bit map. Three integer levels hold the state: the mouse writes them, and the ring's
 * place, the bar's colours and the reported COLORREF follow from them. The field's part of the map
 * is the same for every selection, while the bar's part must be rebuilt after a change of hue or
 * lightness. InitControl has to create the map first, since the builders return without it.
 */
#include "Colour.h"
#include "ColourModel.h"
#include "PickRing.h"
#include "PaintManager.h"
#include "Folders.h"

namespace Qelvo {

namespace {
// A pure black map pixel is written as this, so it never reads as "no colour".
constexpr COLORREF MAP_BLACK = RGB(1, 0, 0);

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
} // namespace

// The last reported colour starts from the same defaults as the three levels, so a first release
// that moved nothing sends no notification.
MPalette::MPalette(MObject* parent, UINT id, MRect rect, int visible)
    : MControlFont(parent, id, rect, L"", visible, 1, 1),
      m_pMapBits(nullptr),
      m_nThumbWidth(0),
      m_nThumbHeight(0),
      m_crLastReported(HSLToRGB((float)PALETTE_DEFAULT_HUE / PALETTE_MAX_HUE,
                                (float)PALETTE_DEFAULT_SATURATION / PALETTE_MAX_LEVEL,
                                (float)PALETTE_DEFAULT_LIGHTNESS / PALETTE_MAX_LEVEL)),
      m_nHue(PALETTE_DEFAULT_HUE),
      m_nSaturation(PALETTE_DEFAULT_SATURATION),
      m_nLightness(PALETTE_DEFAULT_LIGHTNESS),
      m_nPalletHeight(PALETTE_DEFAULT_HEIGHT),
      m_nBarWidth(PALETTE_BAR_WIDTH),
      m_ptThumb{0, 0},
      m_bBarDrag(0),
      m_bFieldDrag(0) {
    LayOut();
}

MPalette::~MPalette() {}

void MPalette::LayOut() {
    const MRect& rc = m_rcControl;
    m_rcField = MRect(rc.left, rc.top, rc.right - m_nBarWidth - PALETTE_FIELD_GAP, rc.top + m_nPalletHeight);
    m_rcBar = MRect(rc.right - m_nBarWidth - PALETTE_BAR_MARGIN, rc.top, rc.right, rc.top + m_nPalletHeight);
}

// --- maps ---

void MPalette::InitControl(PaintManager* manager) {
    // A second binding starts from a fresh map.
    m_map.Release();
    m_pMapBits = nullptr;
    if (!manager) return;
    HDC dc = manager->GetPaintDC();
    if (!dc || !m_map.CreateDIB(dc, PALETTE_MAP_WIDTH, PALETTE_MAP_HEIGHT, &m_pMapBits) || !m_pMapBits) {
        m_map.Release();
        m_pMapBits = nullptr;
        return;
    }
    BuildFieldMap();
    BuildBarMap();
    m_ptThumb = RingPoint(false);
}

// Stores blue, green and red in the DIB's byte order and leaves the fourth byte alone. Callers
// must have a valid m_pMapBits and pass a column and row inside the map.
void MPalette::WriteMapPixel(int column, int row, COLORREF colour) {
    if (colour == 0) colour = MAP_BLACK;
    // Bottom-up 32-bit rows: row 0 of the map is the last row in memory.
    BYTE* p = m_pMapBits + (size_t)(PALETTE_MAP_HEIGHT - 1 - row) * PALETTE_MAP_WIDTH * 4 + (size_t)column * 4;
    p[0] = GetBValue(colour);
    p[1] = GetGValue(colour);
    p[2] = GetRValue(colour);
}

// Dividing by the column count keeps the last column one step short of hue 1, where red would
// appear a second time. The flush is needed because GDI may still hold batched drawing for a
// bitmap whose bits are written directly.
void MPalette::BuildFieldMap() {
    if (!m_pMapBits) return;
    ::GdiFlush();
    for (int i = 0; i < PALETTE_LIGHT_ROWS; ++i)
        for (int j = 0; j < PALETTE_HUE_COLUMNS; ++j)
            WriteMapPixel(j, i, HSLToRGB((float)j / PALETTE_HUE_COLUMNS, 1.0f, (float)i / PALETTE_LIGHT_ROWS));
}

// Row j shows saturation j / PALETTE_MAX_LEVEL at the present hue and lightness, so grey is at the
// top. A change of saturation alone needs no rebuild.
void MPalette::BuildBarMap() {
    if (!m_pMapBits) return;
    ::GdiFlush();
    const float h = (float)m_nHue / PALETTE_MAX_HUE, l = (float)m_nLightness / PALETTE_MAX_LEVEL;
    for (int j = 0; j < PALETTE_LIGHT_ROWS; ++j) {
        const COLORREF colour = HSLToRGB(h, (float)j / PALETTE_MAX_LEVEL, l);
        for (int c = 0; c < PALETTE_BAR_WIDTH; ++c) WriteMapPixel(PALETTE_BAR_MAP_X + c, j, colour);
    }
}

// --- drawing ---

int MPalette::DrawControl(HDC& hdc, MRect) {
    const int drawn = DrawThroughCache(hdc, [this](HDC mem, int w, int h) {
        if (m_map.DC()) {
            ::GdiFlush();
            // HALFTONE needs the brush origin set after it. The field's source starts at row
            // PALETTE_MIN_LIGHTNESS, so its top edge shows the lowest lightness that
            // TakeFieldPoint can pick.
            const int oldMode = ::SetStretchBltMode(mem, HALFTONE);
            ::SetBrushOrgEx(mem, 0, 0, nullptr);
            ::StretchBlt(mem, 0, 0, m_rcField.Width(), m_nPalletHeight, m_map.DC(), 0, PALETTE_MIN_LIGHTNESS,
                         PALETTE_HUE_COLUMNS, PALETTE_LIGHT_ROWS - PALETTE_MIN_LIGHTNESS, SRCCOPY);
            ::StretchBlt(mem, m_rcBar.left - m_rcControl.left, 0, m_nBarWidth, m_nPalletHeight, m_map.DC(),
                         PALETTE_BAR_MAP_X, 0, m_nBarWidth, PALETTE_LIGHT_ROWS, SRCCOPY);
            ::SetStretchBltMode(mem, oldMode);
        }
        Gdiplus::Graphics g(mem);
        // The ring point is in window coordinates while the cache starts at the control's corner;
        // half the ring's size centres it.
        DrawPickRing(g, m_ptThumb.x - m_rcControl.left - PALETTE_RING_SIZE / 2,
                     m_ptThumb.y - m_rcControl.top - PALETTE_RING_SIZE / 2);
        if (!m_bEnabled) {
            Gdiplus::SolidBrush wash{Gdiplus::Color(PALETTE_DISABLED_WASH)};
            g.FillRectangle(&wash, 0, 0, w, h);
        }
        g.Flush(Gdiplus::FlushIntentionSync);
    });
    if (!drawn) return 0;
    if (m_pThumbImage) {
        // Multiplied before dividing to keep the fraction: at height 200, a saturation of half the
        // maximum gives y = 100.
        const int y = m_nPalletHeight * m_nSaturation / PALETTE_MAX_LEVEL;
        const int left = m_rcBar.left + m_nBarWidth, top = m_rcControl.top + y - m_nThumbHeight / 2;
        m_rcThumb = MRect(left, top, left + m_nThumbWidth, m_rcControl.top + y + m_nThumbHeight / 2);
        Gdiplus::Graphics g(hdc);
        g.DrawImage(m_pThumbImage.get(), Gdiplus::Rect(left, top, m_nThumbWidth, m_nThumbHeight), 0, 0,
                    m_nThumbWidth, m_nThumbHeight, Gdiplus::UnitPixel);
    }
    return 1;
}

// --- colour ---

COLORREF MPalette::GetSelectColor() {
    return HSLToRGB((float)m_nHue / PALETTE_MAX_HUE, (float)m_nSaturation / PALETTE_MAX_LEVEL,
                    (float)m_nLightness / PALETTE_MAX_LEVEL);
}

// Inverse of TakeFieldPoint: in a field 300 wide starting at 10, half the maximum hue gives x =
// 160. A lightness below the minimum lands above the field unless clampTop holds it at the edge.
POINT MPalette::RingPoint(bool clampTop) const {
    const int x = m_rcField.left + m_rcField.Width() * m_nHue / PALETTE_MAX_HUE;
    int y = m_rcField.top + (m_nLightness - PALETTE_MIN_LIGHTNESS) * m_nPalletHeight /
                                (PALETTE_MAX_LEVEL - PALETTE_MIN_LIGHTNESS);
    if (clampTop && y < m_rcField.top) y = m_rcField.top;
    return POINT{x, y};
}

// Notifies nobody and records the colour as already reported. The levels must be set before the
// ring and the bar map, which read them.
void MPalette::SetSelectColor(COLORREF colour) {
    m_crLastReported = colour;
    float h = 0, s = 0, l = 0;
    RGBToHSL(colour & 0xFFFFFF, h, s, l);
    m_nHue = (int)(h * PALETTE_MAX_HUE);
    m_nSaturation = (int)(s * PALETTE_MAX_LEVEL);
    m_nLightness = (int)(l * PALETTE_MAX_LEVEL);
    m_ptThumb = RingPoint(true);
    BuildBarMap();
    Rerender();
}

int MPalette::SetThumbImage(LPCWSTR path) {
    m_pThumbImage.reset();
    m_nThumbWidth = m_nThumbHeight = 0;
    if (!path) return 0;
    MString file = GetSkinFolder() + path;
    std::unique_ptr<Gdiplus::Image> image(Gdiplus::Image::FromFile(file));
    // FromFile can return an object for a file it failed to load, so the status is tested too. The
    // old thumb is already gone by then, and the result is 0 on every path.
    if (!image || image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0) return 0;
    m_nThumbWidth = (int)image->GetWidth() / PALETTE_THUMB_FRAMES;
    m_nThumbHeight = (int)image->GetHeight();
    m_pThumbImage = std::move(image);
    return 0;
}

void MPalette::SetPalletHeight(int height) {
    m_nPalletHeight = height;
    Rerender();
}

int MPalette::GetPalletHeight() { return m_nPalletHeight; }

// --- MControl ---

LRESULT MPalette::OnMessage(UINT, UINT, UINT, LONG) { return 0; }

void MPalette::SetControlRect(MRect rect) {
    MControlFont::SetControlRect(rect);
    LayOut();
    BuildFieldMap();
    BuildBarMap();
    m_ptThumb = RingPoint(false);
    Rerender();
}

void MPalette::SetControlEnabled(int enabled) {
    if (enabled == m_bEnabled) return;
    MControlFont::SetControlEnabled(enabled);
    Rerender();
}

int MPalette::OnControlScroll(int, UINT, MPoint) { return 1; }

// Callers make sure that m_nPalletHeight is at least 1, as it is a divisor. A field of zero width
// keeps the old hue. In a field 360 wide, a point 90 from the left gives a quarter of
// PALETTE_MAX_HUE.
void MPalette::TakeFieldPoint(MPoint pt) {
    const int width = m_rcField.Width();
    if (width > 0) m_nHue = Clamp((pt.x - m_rcField.left) * PALETTE_MAX_HUE / width, 0, PALETTE_MAX_HUE);
    m_nLightness = Clamp((pt.y - m_rcField.top) * (PALETTE_MAX_LEVEL - PALETTE_MIN_LIGHTNESS) / m_nPalletHeight +
                             PALETTE_MIN_LIGHTNESS,
                         PALETTE_MIN_LIGHTNESS, PALETTE_MAX_LEVEL);
}

// The pointer may be above or below the bar during a drag; clamping turns that into no or full
// saturation.
void MPalette::TakeBarPoint(int y) {
    m_nSaturation = Clamp((y - m_rcBar.top) * PALETTE_MAX_LEVEL / m_nPalletHeight, 0, PALETTE_MAX_LEVEL);
}

// Compares colours rather than levels, so levels that give the same COLORREF send nothing. The
// colour is stored before the call, so a handler that comes back here finds it up to date.
void MPalette::ReportIfChanged() {
    const COLORREF colour = GetSelectColor();
    if (colour == m_crLastReported) return;
    m_crLastReported = colour;
    SendMessageW(NOTIFY_COLORCHANGE, colour, 0);
}

int MPalette::OnControlLButtonDown(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    m_bBarDrag = m_bFieldDrag = 0;
    // Without a drawn height there is nothing to pick.
    if (!m_rcControl.PtInRect(pt) || m_nPalletHeight < 1) return 1;
    const int bottom = m_rcField.top + m_nPalletHeight;
    if (m_rcField.PtInRect(pt)) {
        TakeFieldPoint(pt);
        m_ptThumb = POINT{Clamp(pt.x, m_rcField.left, m_rcField.right), Clamp(pt.y, m_rcField.top, bottom)};
        m_bFieldDrag = 1;
        BuildBarMap();
    } else if (m_rcBar.PtInRect(pt)) {
        TakeBarPoint(pt.y);
        Rerender();
        m_bBarDrag = 1;
    }
    ReportIfChanged();
    Rerender();
    return 1;
}

int MPalette::OnControlMouseMove(UINT flags, MPoint pt) {
    if (!m_bEnabled) return 0;
    if (m_nPalletHeight < 1) return 1;
    const int bottom = m_rcField.top + m_nPalletHeight;
    if (m_bFieldDrag && (flags & MK_LBUTTON)) {
        // Outside the field the drag pauses with the last colour kept, and goes on when the
        // pointer returns.
        if (!m_rcField.PtInRect(pt)) return 1;
        TakeFieldPoint(pt);
        m_ptThumb = POINT{Clamp(pt.x, m_rcControl.left, m_rcControl.right), Clamp(pt.y, m_rcField.top, bottom)};
        BuildBarMap();
    } else if (m_bBarDrag) {
        TakeBarPoint(pt.y);
        // Carries 0 instead of a colour and leaves m_crLastReported alone, so the release can
        // still report the final colour.
        SendMessageW(NOTIFY_COLORCHANGE, 0, 0);
    } else {
        return 1;
    }
    Rerender();
    return 1;
}

int MPalette::OnControlLButtonUp(UINT, MPoint) {
    if (!m_bEnabled) return 0;
    m_bBarDrag = m_bFieldDrag = 0;
    // Drags report no colour while they move: the colour they leave is reported once, here.
    ReportIfChanged();
    Rerender();
    return 1;
}

} // namespace Qelvo
