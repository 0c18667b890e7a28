// A picture that slides into view on timer ticks and hides itself once it
// is painted while not sliding. Ticks arrive on the multimedia timer thread:
// the slide fields live under a leaf lock, never held across a call out.
#include "Pictures.h"
#include "SlotCache.h"
#include "MRender.h"
#include <algorithm>

namespace Qelvo {

// With one tick per step, the picture moves on each tick once SetRun has started it.
CSliderPicture::CSliderPicture(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MShowModeImage(parent, id, rect, visible, enabled),
      m_nSliderMode(SLIDER_MODE_LEFT),
      m_nTickCount(0),
      m_nTicksPerStep(1),
      m_nOffset(0),
      m_nEnd(0),
      m_bSliding(0) {
    m_bRunTimer = 1;
}

int CSliderPicture::SetImage(UINT id, MString type, int count) { return LoadPicture(id, type, count); }

int CSliderPicture::SetImage(LPCWSTR path, int count) { return LoadPicture(path, count); }

void CSliderPicture::InitControl(PaintManager*) {}

// Starts or stops a slide and rewinds it. The offset's meaning depends on the mode: for a control
// from 100, 50 to 300, 200, left counts shown columns from 0 to 200, top runs through the
// coordinates 50 to 200, and right runs down from 300 to 100. A disabled control changes nothing
// and returns its current state.
int CSliderPicture::SetRun(int run, SLIDER_MODE mode) {
    Lock lock(m_csTick);
    if (!m_bEnabled) return m_bSliding;
    const int was = m_bSliding;
    m_bSliding = run;
    m_nSliderMode = mode;
    m_nTickCount = 0;
    switch (mode) {
    case SLIDER_MODE_LEFT:
        m_nOffset = 0;
        m_nEnd = m_rcControl.Width();
        break;
    case SLIDER_MODE_TOP:
        m_nOffset = m_rcControl.top;
        m_nEnd = m_rcControl.bottom;
        break;
    case SLIDER_MODE_RIGHT:
        m_nOffset = m_rcControl.right;
        m_nEnd = m_rcControl.left;
        break;
    default:
        break;
    }
    // Copied under the lock, because a tick may end the slide as soon as it is released.
    const int running = m_bSliding;
    lock.Unlock();
    // Stopping also repaints, and that paint is what hides the control.
    if (m_bVisible && running != was) RequestUpdate(m_rcControl, 1);
    return running;
}

int CSliderPicture::IsRun() {
    Lock lock(m_csTick);
    return m_bSliding;
}

int CSliderPicture::GetOffset() {
    Lock lock(m_csTick);
    return m_nOffset;
}

// Moves the offset by one step and ends the slide at m_nEnd. An invisible control does not
// advance, so it must be shown for a slide to progress.
int CSliderPicture::OnControlTimer() {
    {
        Lock lock(m_csTick);
        if (!m_bSliding || !m_bVisible) return 0;
        if (++m_nTickCount < m_nTicksPerStep) return 0;
        // At least a pixel a step, so narrow pictures finish too.
        const int stepX = std::max(m_rcControl.Width() / SLIDE_STEP_DIVISOR, 1);
        const int stepY = std::max(m_rcControl.Height() / SLIDE_STEP_DIVISOR, 1);
        bool done = false;
        switch (m_nSliderMode) {
        case SLIDER_MODE_LEFT:
            m_nOffset += stepX;
            // The last step may overshoot: with width 205 and step 10 the offset ends at 210. The
            // paint clamps it, so the end needs no exact hit.
            done = m_nOffset >= m_nEnd;
            break;
        case SLIDER_MODE_TOP:
            m_nOffset += stepY;
            done = m_nOffset >= m_nEnd;
            break;
        case SLIDER_MODE_RIGHT:
            m_nOffset -= stepX;
            done = m_nOffset <= m_nEnd;
            break;
        default:
            return 0;
        }
        m_nTickCount = 0;
        // Only the flag changes here. The next paint shows the picture in full and then hides the
        // control on the window's thread.
        if (done) m_bSliding = 0;
    }
    // The cache stays valid: only the part shown moves.
    InvalidateRect(&m_rcControl, FALSE);
    return 1;
}

// The cache holds the complete picture, and each paint copies the visible part straight to the
// target and fills the rest with SLIDE_FILL_COLOUR.
int CSliderPicture::DrawControl(HDC& hdc, MRect) {
    const int w = m_rcControl.Width(), h = m_rcControl.Height();
    if (!hdc || w <= 0 || h <= 0) return 0;
    if (HDC fresh = m_bUpdate ? nullptr : PrepareSlots(*this, hdc, 1)) {
        // Show mode 5 has no source here: the background only.
        if (m_nShowMode != SHOW_MODE_CUSTOM) {
            Gdiplus::Graphics g(fresh);
            DrawByShowMode(g, m_pImage, m_nImageWidth, m_nImageHeight, MRect(0, 0, w, h), nullptr);
            g.Flush(Gdiplus::FlushIntentionSync);
        }
    }
    // Copied in one go so that mode and offset belong to the same slide even if SetRun or a tick
    // comes in between.
    int mode, offset, sliding;
    {
        Lock lock(m_csTick);
        mode = m_nSliderMode;
        offset = m_nOffset;
        sliding = m_bSliding;
    }
    // Fetched separately because fresh is null whenever the cache was still valid.
    HDC mem = GetMemDC();
    const MRect& rc = m_rcControl;
    if (mem) {
        switch (mode) {
        case SLIDER_MODE_LEFT: {
            // Shows the rightmost columns at the left edge, so the picture enters from the left.
            // With w 200 and offset 50, source columns 150 to 199 are copied and 150 columns are
            // filled.
            const int shown = std::clamp(offset, 0, w);
            ::BitBlt(hdc, rc.left, rc.top, shown, h, mem, w - shown, 0, SRCCOPY);
            MRender::FillSolidRect(hdc, rc.left + shown, rc.top, w - shown, h, SLIDE_FILL_COLOUR);
            break;
        }
        case SLIDER_MODE_TOP: {
            // The offset is a coordinate here, so the control's top is subtracted: top 50 and
            // offset 80 show the bottom 30 rows of the picture at the upper edge.
            const int shown = std::clamp(offset - (int)rc.top, 0, h);
            ::BitBlt(hdc, rc.left, rc.top, w, shown, mem, 0, h - shown, SRCCOPY);
            MRender::FillSolidRect(hdc, rc.left, rc.top + shown, w, h - shown, SLIDE_FILL_COLOUR);
            break;
        }
        case SLIDER_MODE_RIGHT: {
            // Here the offset is the picture's left edge, moving leftwards. In a control from 100
            // to 300, offset 260 shows the first 40 columns and fills 100 to 259.
            const int edge = std::clamp(offset, (int)rc.left, (int)rc.right);
            ::BitBlt(hdc, edge, rc.top, rc.right - edge, h, mem, 0, 0, SRCCOPY);
            MRender::FillSolidRect(hdc, rc.left, rc.top, edge - rc.left, h, SLIDE_FILL_COLOUR);
            break;
        }
        default:
            break;
        }
    }
    // Seen only while it slides.
    if (!sliding && m_bVisible) {
        // Hidden first, then repainted, so that what lies beneath takes its place. The slide lock
        // is not held here. SetRun does not make the control visible again; the caller has to do
        // that for the next slide.
        SetControlVisible(0);
        RequestUpdate(m_rcControl, 1);
    }
    return 1;
}

} // namespace Qelvo
