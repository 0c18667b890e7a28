#include "Buttons.h"
#include "PaintManager.h"
#include "SlotCache.h"

namespace Qelvo {

namespace {
// The balloon's anchor: 20 pixels in from the left edge, on the top edge.
constexpr int HELP_ANCHOR_X = 20;
} // namespace

CHelpButton::CHelpButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {
    m_nImageCount = 1;
}

CHelpButton::~CHelpButton() = default;

int CHelpButton::DrawControl(HDC& hdc, MRect) {
    if (!GetUpdate()) {
        HDC cache = PrepareSlots(*this, hdc, 1);
        if (cache && m_pImage) {
            Gdiplus::Graphics g(cache);
            g.DrawImage(m_pImage, Gdiplus::Rect(0, 0, m_rcControl.Width(), m_rcControl.Height()));
        }
    }
    ShowSlot(*this, hdc, 0);
    return 1;
}

int CHelpButton::OnControlMouseMove(UINT, MPoint pt) {
    if (!m_bEnabled || m_strTitle.IsEmpty() || !m_pManager) return 0;
    if (!m_rcControl.PtInRect(pt)) {
        // A button with an id hides only the balloon it showed.
        m_pManager->ShowAirBladder(0, (int)m_uID);
        return 0;
    }
    POINT anchor = {m_rcControl.left + HELP_ANCHOR_X, m_rcControl.top};
    ::ClientToScreen(m_pManager->GetPaintWnd(), &anchor);
    m_pManager->SetAirBladderMsg(m_strTitle, anchor, AIRBLADDER_TYPE_BUTTON, AIRBLADDER_MODE_1);
    m_pManager->ShowAirBladder(1, (int)m_uID);
    return 1;
}

} // namespace Qelvo
