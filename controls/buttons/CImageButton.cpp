#include "Buttons.h"
#include "ButtonFaces.h"
#include "PaintManager.h"
#include "PushButtonStates.h"
#include "SlotCache.h"

namespace Qelvo {

namespace {
// The icon sits a little right of and above the slot's centre.
constexpr int ICON_SHIFT_X = 2;
constexpr int ICON_SHIFT_Y = -4;
// The balloon's anchor: no balloon, then the placements that anchor at an edge.
constexpr int BALLOON_OFF = 0;
} // namespace

CImageButton::CImageButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled)
    : MButton(parent, id, rect, title, visible, enabled), m_balloonMode((AIRBLADDER_MODE)BALLOON_OFF) {}

CImageButton::~CImageButton() = default;

void CImageButton::RenderImageLooks(HDC& hdc) {
    if (GetUpdate()) return;
    HDC cache = PrepareSlots(*this, hdc, PUSH_STATE_COUNT);
    if (!cache) return;
    const int w = m_rcControl.Width(), h = m_rcControl.Height();
    Gdiplus::Graphics g(cache);
    DrawNaturalSlots(g, m_pImage, m_nImageWidth, m_nImageHeight, w, 0, PUSH_STATE_COUNT);
    if (!m_icon.Image()) return;
    const int iw = m_icon.FrameWidth(), ih = m_icon.FrameHeight();
    for (int i = 0; i < PUSH_STATE_COUNT; ++i)
        DrawNaturalFrame(g, m_icon.Image(), SlotX(i, w) + (w - iw) / 2 + ICON_SHIFT_X, (h - ih) / 2 + ICON_SHIFT_Y, 0,
                         0, iw, ih);
}

int CImageButton::DrawControl(HDC& hdc, MRect) {
    RenderImageLooks(hdc);
    ShowSlot(*this, hdc, m_nState);
    return 1;
}

int CImageButton::OnControlMouseMove(UINT flags, MPoint pt) {
    const int changed = MButton::OnControlMouseMove(flags, pt);
    if (!changed || m_balloonMode == BALLOON_OFF || m_strTitle.IsEmpty() || !m_pManager) return changed;
    if (m_nState != PUSH_STATE_HOVER) {
        m_pManager->ShowAirBladder(0, 0);
        return changed;
    }
    POINT anchor;
    anchor.y = m_rcControl.top + m_rcControl.Height() / 2;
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
