/*
 * Adds a title balloon to an image button. MButton handles the mouse first, and the balloon
 * follows the state it leaves behind: shown on entering hover, hidden on a change to another
 * state.
 */
#include "Buttons.h"
#include "ButtonFaces.h"
#include "PaintManager.h"
#include "PushButtonStates.h"
#include "SlotCache.h"

namespace Qelvo {

namespace {
// Balloon mode 0: no balloon.
constexpr int BALLOON_OFF = 0;
} // namespace

CImageButton::CImageButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled)
    : MButton(parent, id, rect, title, visible, enabled), m_balloonMode((AIRBLADDER_MODE)BALLOON_OFF) {}

CImageButton::~CImageButton() = default;

int CImageButton::DrawControl(HDC& hdc, MRect) {
    RenderImageLooks(hdc);
    ShowSlot(*this, hdc, m_nState);
    return 1;
}

int CImageButton::OnControlMouseMove(UINT flags, MPoint pt) {
    const int changed = MButton::OnControlMouseMove(flags, pt);
    // Moves that change nothing stop here, so the balloon is not set again for each mouse move.
    if (!changed || m_balloonMode == BALLOON_OFF || m_strTitle.IsEmpty() || !m_pManager) return changed;
    if (m_nState != PUSH_STATE_HOVER) {
        m_pManager->ShowAirBladder(0, 0);
        return changed;
    }
    POINT anchor;
    anchor.y = m_rcControl.top + m_rcControl.Height() / 2;
    // Mode 1 anchors at the right edge and mode 2 at the left, both at half height: a control 20
    // high with top 100 gives y = 110 before the conversion to screen coordinates.
    anchor.x = m_balloonMode == AIRBLADDER_MODE_1 ? m_rcControl.right
             : m_balloonMode == AIRBLADDER_MODE_2 ? m_rcControl.left
                                                  : 0;
    ::ClientToScreen(m_pManager->GetPaintWnd(), &anchor);
    m_pManager->SetAirBladderMsg(m_strTitle, anchor, AIRBLADDER_TYPE_BUTTON, m_balloonMode);
    m_pManager->ShowAirBladder(1, 0);
    return changed;
}

void CImageButton::SetAlrBladderMode(AIRBLADDER_MODE mode) { m_balloonMode = mode; }

} // namespace Qelvo
