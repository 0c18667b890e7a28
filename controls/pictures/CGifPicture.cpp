// An animated image from the window's image cache, one frame every fifth
// tick. Ticks arrive on the multimedia timer thread: they only count and ask
// for a repaint; the frame is selected in the image by the paint, on the
// window's thread (the image may be shared by several controls).
#include "Pictures.h"
#include "SlotCache.h"
#include "PaintManager.h"
#include "RenderInternals.h"
#include <vector>

namespace Qelvo {

namespace {
// The time dimension of animated images.
const GUID kTimeDimension = {0x6AEDBD6D, 0x3FB5, 0x418A, {0x83, 0xA6, 0x7F, 0x45, 0x22, 0x9D, 0xC8, 0x72}};
} // namespace

// Two frame counters exist: m_nShownFrame is what the timer advances and the paint draws, while
// m_nCurrentFrame belongs to ActiveNextFrame. A cached frame of -1 matches no real frame, so the
// first paint fills the cache. Ticks are enabled here, but nothing moves until m_bPlaying is set.
CGifPicture::CGifPicture(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1),
      m_nFrameCount(0),
      m_nCurrentFrame(0),
      m_dimension(kTimeDimension),
      m_nShownFrame(0),
      m_bMouseMoveActive(0),
      m_nTickCount(0),
      m_bPlaying(0),
      m_nCachedFrame(-1) {
    m_nImageCount = 1;
    m_bRunTimer = 1;
}

// A missing manager, a null path or a failed load returns 0 and leaves the previous image in
// place.
int CGifPicture::SetImage(LPCWSTR path, int) {
    if (!m_pManager || !path) return 0;
    ImgResInfo* info = m_pManager->AddImgResInfo(path, GIF_CACHE_FRAMES);
    if (!info || !info->image) return 0;
    // The image belongs to the cache: this control never frees it.
    m_pImage = info->image;
    m_nImageCount = GIF_CACHE_FRAMES;
    m_nImageWidth = info->frameWidth;
    m_nImageHeight = info->frameHeight;
    OnSetImage(m_pImage);
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
    return 1;
}

void CGifPicture::OnSetImage(Gdiplus::Image* image) {
    const UINT dimensions = image ? image->GetFrameDimensionsCount() : 0;
    std::vector<GUID> list(dimensions);
    // The zero test comes first and also covers a null image, so the call after it never goes
    // through a null pointer. An image whose dimensions can't be read is dropped, and the control
    // then paints without one.
    if (dimensions == 0 || image->GetFrameDimensionsList(list.data(), dimensions) != Gdiplus::Ok) {
        Lock lock(m_csTick);
        m_nFrameCount = 0;
        m_pImage = nullptr;
        return;
    }
    Lock lock(m_csTick);
    // The first dimension the image reports replaces the default, and both frame counting and
    // frame selection use it from here on.
    m_dimension = list[0];
    m_nFrameCount = (int)image->GetFrameCount(&m_dimension);
    m_nCurrentFrame = 0;
    // The cached slot may still show the previous image, so it is marked as matching no frame.
    m_nCachedFrame = -1;
}

// Applies only to images with at least two frames. The frame is stored as given; the paint selects
// it only if it lies from 0 to the count minus one.
int CGifPicture::SetRunState(int run, int frame) {
    {
        Lock lock(m_csTick);
        if (m_nFrameCount <= 1) return 0;
        m_nShownFrame = frame;
        m_bPlaying = run != 0;
    }
    // Requested after the lock is released, so no call leaves this class while the timer thread
    // could be waiting for m_csTick.
    if (m_bVisible) RequestUpdate(m_rcControl, 0);
    return 1;
}

// While this is on, OnControlMouseMove plays the animation with the pointer inside the control and
// stops it outside.
void CGifPicture::SetMouseMoveActive(bool active) { m_bMouseMoveActive = active ? 1 : 0; }

int CGifPicture::IsAnimate() { return m_nFrameCount > 1 ? 1 : 0; }

int CGifPicture::GetShownFrame() {
    Lock lock(m_csTick);
    return m_nShownFrame;
}

int CGifPicture::IsRun() {
    Lock lock(m_csTick);
    return m_bPlaying;
}

// With no paint window yet there is no other thread to keep apart from, so the answer is true.
bool CGifPicture::OnWindowThread() {
    HWND hwnd = m_pManager ? m_pManager->GetPaintWnd() : nullptr;
    return !hwnd || ::GetWindowThreadProcessId(hwnd, nullptr) == ::GetCurrentThreadId();
}

// Does nothing when called off the window's thread: a GDI+ image must not be used by two threads
// at once, and the paint may be drawing it.
void CGifPicture::SelectActiveFrame(int i) {
    if (!m_pImage || m_nFrameCount <= 1 || i < 0 || i >= m_nFrameCount || !OnWindowThread()) return;
    m_pImage->SelectActiveFrame(&m_dimension, (UINT)i);
}

void CGifPicture::ActiveNextFrame() {
    if (m_nFrameCount < 2) return;
    // Wraps to the start: with 4 frames, 2 goes to 3 and 3 goes to 0.
    m_nCurrentFrame = m_nCurrentFrame + 1 >= m_nFrameCount ? 0 : m_nCurrentFrame + 1;
    SelectActiveFrame(m_nCurrentFrame);
}

int CGifPicture::OnControlTimer() {
    {
        Lock lock(m_csTick);
        if (!m_bPlaying || !m_bVisible) return 0;
        // Ticks count only while playing and visible; a pause keeps the partial count.
        if (++m_nTickCount < GIF_TICKS_PER_FRAME) return 0;
        m_nTickCount = 0;
        if (m_nShownFrame > m_nFrameCount) return 0;
        // With 3 frames the shown frame runs 0, 1, 2 and back to 0.
        m_nShownFrame = m_nShownFrame + 1 == m_nFrameCount ? 0 : m_nShownFrame + 1;
    }
    RequestUpdate(m_rcControl, 1);
    return 0;
}

int CGifPicture::OnControlMouseMove(UINT, MPoint pt) {
    if (!m_bEnabled || m_bPressed || !m_bMouseMoveActive) return 0;
    const bool inside = m_rcControl.PtInRect(pt) != 0;
    bool repaint = false;
    {
        Lock lock(m_csTick);
        if (m_nFrameCount > 1) {
            m_bPlaying = inside ? 1 : 0;
            repaint = m_bVisible != 0;
        }
        m_nShownFrame = 0;
    }
    if (repaint) RequestUpdate(m_rcControl, 0);
    return 0;
}

int CGifPicture::DrawControl(HDC& hdc, MRect) {
    const int w = m_rcControl.Width(), h = m_rcControl.Height();
    if (!hdc || w <= 0 || h <= 0) return 0;
    // Frame and count are copied together so that they match, and the slow drawing below runs
    // without blocking the timer thread.
    int shown, count;
    {
        Lock lock(m_csTick);
        shown = m_nShownFrame;
        count = m_nFrameCount;
    }
    // The cache holds one frame: another frame makes it stale.
    HDC mem = m_bUpdate && shown == m_nCachedFrame ? nullptr : PrepareSlots(*this, hdc, 1);
    if (mem) {
        m_nCachedFrame = shown;
        if (m_pImage) {
            // Selected again for each redraw, because another control sharing the image may have
            // left a different frame active.
            if (count > 1 && shown >= 0 && shown < count) m_pImage->SelectActiveFrame(&m_dimension, (UINT)shown);
            Gdiplus::Graphics g(mem);
            // The source is the whole image, as its frames follow in time and do not lie side by
            // side.
            DrawImageInside(g, m_pImage, Gdiplus::Rect(0, 0, w, h), 0, 0, (int)m_pImage->GetWidth(),
                            (int)m_pImage->GetHeight());
            g.Flush(Gdiplus::FlushIntentionSync);
        }
    }
    // Runs on every paint, whether or not the slot was just redrawn.
    ShowSlot(*this, hdc, 0);
    return 1;
}

} // namespace Qelvo
