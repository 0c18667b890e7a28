// The level bar: cells from the minimum to the maximum, lit up to the level.
#include "DeviceGauges.h"
#include "DeviceDraw.h"
#include <algorithm>
#include <cwchar>

namespace Qelvo {

namespace {
// The cell count of a range; 0 or less for an empty one.
long long CellCount(int minimum, int maximum) { return (long long)maximum - minimum + 1; }
} // namespace

MLevelCtrl::MLevelCtrl(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1),
      m_nLevel(0),
      m_nMinimum(0),
      m_nMaximum(LEVEL_DEFAULT_MAXIMUM),
      m_nCellHeight(LEVEL_CELL_HEIGHT),
      m_bCaption(1) {}

// --- MControl ---

int MLevelCtrl::DrawControl(HDC& hdc, MRect) {
    DeviceDraw::DrawCachedFrame(*this, hdc, [this](HDC cache, int w, int h) {
        const long long n = CellCount(m_nMinimum, m_nMaximum);
        const int ch = m_nCellHeight;
        // With more cells than pixels no bar is drawn, only the caption.
        if (n > 0 && n <= w) {
            // The fraction is cut, so spare pixels stay at the right: w = 205, 20 cells and a gap
            // of 2 give 165 / 20 = 8. The width can reach 0 or less when gaps use up the space,
            // hence the checks before filling.
            const int cw = (int)((w - LEVEL_CELL_GAP * n) / n);
            Gdiplus::Graphics g(cache);
            Gdiplus::SolidBrush cell{Gdiplus::Color(LEVEL_CELL_COLOUR)};
            Gdiplus::SolidBrush lit{Gdiplus::Color(LEVEL_LIT_COLOUR)};
            int x = 0;
            // A 64-bit counter lets the loop end even when the maximum is the largest int.
            for (long long i = m_nMinimum; i <= m_nMaximum; ++i, x += cw + LEVEL_CELL_GAP) {
                if (cw > 0 && ch > 0) g.FillRectangle(&cell, x, 0, cw, ch);
                // The cell of the level itself is lit too: with minimum 0 and level 3, four cells
                // light up. The inset of one pixel leaves a border.
                if (m_nLevel >= i && cw > 2 && ch > 2) g.FillRectangle(&lit, x + 1, 1, cw - 2, ch - 2);
            }
        }
        wchar_t number[16];
        swprintf(number, 16, L"%d", m_nLevel);
        MString caption = m_strTitle + number;
        if (m_nMaximum == LEVEL_PERCENT_MAXIMUM) caption += L"%";
        DeviceDraw::DrawCentredText(*this, cache, caption, Gdiplus::RectF(0, (float)ch, (float)w, (float)(h - ch)),
                                    m_strFontName, m_nFontSize, m_nFontStyle, Gdiplus::TextRenderingHintClearTypeGridFit,
                                    m_dwTextColor);
    });
    return 1;
}

int MLevelCtrl::OnControlLButtonUp(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    const long long n = CellCount(m_nMinimum, m_nMaximum);
    const int w = m_rcControl.Width();
    if (!m_rcControl.PtInRect(pt) || n <= 0 || n > w) return 1;
    // Must match the cell width and gap in DrawControl, or clicks would land on other cells than
    // those shown.
    const int cw = (int)((w - LEVEL_CELL_GAP * n) / n);
    int level = m_nLevel;
    for (long long k = 0; k < n; ++k) {
        const int left = m_rcControl.left + (int)k * (cw + LEVEL_CELL_GAP);
        if (MRect(left, m_rcControl.top, left + cw, m_rcControl.top + m_nCellHeight).PtInRect(pt)) {
            level = (int)(m_nMinimum + k);
            break;
        }
    }
    // A click in a gap, below the cells or on the current level leaves level unchanged, so nothing
    // is sent or repainted.
    if (level != m_nLevel) {
        m_nLevel = level;
        SendMessageW(NOTIFY_CLICK, (UINT)level, 0);
        UpdateControl(1, 0);
    }
    return 1;
}

// --- level ---

void MLevelCtrl::SetLevelValue(int value) {
    // The minimum is applied last and wins if the limits are crossed. Unlike a click, this sends
    // no notification.
    value = std::max(std::min(value, m_nMaximum), m_nMinimum);
    if (value == m_nLevel) return;
    m_nLevel = value;
    UpdateControl(1, 0);
}

void MLevelCtrl::SetRangeValue(int minimum, int maximum) {
    m_nMinimum = minimum;
    m_nMaximum = maximum;
}

} // namespace Qelvo
