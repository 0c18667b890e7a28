// Drawing of the tab strip: three cached copies of the strip (normal, hover,
// selected) rendered once; the hover and selected tabs are copied from theirs.
#include "Tabs.h"
#include <algorithm>

namespace Qelvo {

void MTabCtrl::RenderStrip(HDC& hdc, bool vertical, int slotW, int slotH) {
    HDC mem = GetMemDC();
    if (!mem) return;
    Gdiplus::Graphics graphics(mem);
    for (int slot = 0; slot < TAB_ROW_COUNT; ++slot) {
        const int ox = vertical ? slot * slotW : 0;
        const int oy = vertical ? 0 : slot * slotH;
        // Each slot starts as what lies under the strip.
        ::BitBlt(mem, ox, oy, slotW, slotH, hdc, m_rcControl.left, m_rcControl.top, SRCCOPY);
        int x = m_nPadLeft;
        for (const TabItemInfo& item : m_items) {
            if (!item.visible) continue;
            if (item.image) {
                // A strip with fewer frames than slots repeats its last frame.
                const int frame = std::min(slot, item.stateCount - 1);
                const int dx = vertical ? ox + m_nPadLeft : x + TAB_IMAGE_INSET;
                const int dy = vertical ? item.rect.top - m_rcControl.top : oy + m_nPadTop + TAB_IMAGE_INSET;
                graphics.DrawImage(item.image, Gdiplus::Rect(dx, dy, item.frameWidth, item.frameHeight),
                                   frame * item.frameWidth, 0, item.frameWidth, item.frameHeight, Gdiplus::UnitPixel);
            }
            x += item.rect.right - item.rect.left;
        }
    }
    graphics.Flush(Gdiplus::FlushIntentionSync);
    ::GdiFlush();
}

int MTabCtrl::DrawControl(HDC& hdc, MRect) {
    if (!hdc || (m_tabType != TAB_HORIZONTAL && m_tabType != TAB_VERTICAL)) return 0;
    const bool vertical = m_tabType == TAB_VERTICAL;
    const int slotW = vertical ? m_nStripWidth : m_rcControl.Width();
    const int slotH = vertical ? m_rcControl.Height() : m_nStripHeight;
    if (slotW <= 0 || slotH <= 0) return 0;
    const int cacheW = vertical ? TAB_ROW_COUNT * slotW : slotW;
    const int cacheH = vertical ? slotH : TAB_ROW_COUNT * slotH;
    const bool cached = CacheCurrent(cacheW, cacheH);
    if (!cached) {
        UpdateMemDC(hdc, cacheW, cacheH);
        RenderStrip(hdc, vertical, slotW, slotH);
    }
    HDC mem = GetMemDC();
    if (!mem) return 0;
    ::BitBlt(hdc, m_rcControl.left, m_rcControl.top, slotW, slotH, mem, 0, 0, SRCCOPY);
    // The hover tab, then the selected one, each from its own slot.
    const int tabs[2] = {m_nHover, m_nSelect};
    for (int k = 0; k < 2; ++k) {
        const int index = tabs[k];
        if (!ValidIndex(index) || !m_items[index].visible) continue;
        const MRect r(m_items[index].rect);
        if (r.IsRectEmpty()) continue;
        const int slot = k == 0 ? TAB_ROW_HOVER : TAB_ROW_SELECTED;
        const int sx = r.left - m_rcControl.left + (vertical ? slot * slotW : 0);
        const int sy = r.top - m_rcControl.top + (vertical ? 0 : slot * slotH);
        ::BitBlt(hdc, r.left, r.top, r.Width(), r.Height(), mem, sx, sy, SRCCOPY);
    }
    return 1;
}

int MTabCtrl::DrawSubControls(HDC& hdc, MRect clip) { return MControl::DrawSubControls(hdc, clip); }

} // namespace Qelvo
