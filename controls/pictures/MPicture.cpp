// One picture in one of six show modes.
#include "Pictures.h"
#include "SlotCache.h"

namespace Qelvo {

MPicture::MPicture(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MShowModeImage(parent, id, rect, visible, enabled) {}

int MPicture::SetImage(UINT id, MString type, int count) {
    const int loaded = LoadPicture(id, type, count);
    // Repaints only after a successful load, whereas the path overload repaints after a failure
    // too.
    if (loaded && m_bVisible) RequestUpdate(m_rcControl, 1);
    return loaded;
}

int MPicture::SetImage(LPCWSTR path, int count) {
    const int loaded = LoadPicture(path, count);
    // The old picture is gone either way.
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
    return loaded;
}

int MPicture::DrawControl(HDC& hdc, MRect) {
    if (!hdc || m_rcControl.IsRectEmpty()) return 0;
    // Renders only when the cached slot is out of date. The target rectangle starts at 0, 0
    // because it is relative to the slot, not the window; m_rcCustom is handed along for the
    // custom show mode.
    if (!m_bUpdate) {
        if (HDC mem = PrepareSlots(*this, hdc, 1)) {
            Gdiplus::Graphics g(mem);
            DrawByShowMode(g, m_pImage, m_nImageWidth, m_nImageHeight,
                           MRect(0, 0, m_rcControl.Width(), m_rcControl.Height()), &m_rcCustom);
            g.Flush(Gdiplus::FlushIntentionSync);
        }
    }
    ShowSlot(*this, hdc, 0);
    return 1;
}

} // namespace Qelvo
