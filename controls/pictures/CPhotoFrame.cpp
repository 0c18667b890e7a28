// A photo inside a frame image, with hover and press states like a button.
#include "Pictures.h"
#include "SlotCache.h"
#include "Folders.h"
#include "MRender.h"
#include "Manager.h"
#include <algorithm>

namespace Qelvo {

CPhotoFrame::CPhotoFrame(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MShowModeImage(parent, id, rect, visible, enabled),
      m_pFrameImage(nullptr),
      m_nFrameWidth(0),
      m_nFrameHeight(0),
      m_nState(PHOTO_STATE_NORMAL) {}

// Unlike an image from the window's cache, the frame image is owned here and must be freed.
CPhotoFrame::~CPhotoFrame() { delete m_pFrameImage; }

// Takes ownership of the image and frees the previous one first, so the image already held must
// not be passed in again. A null image removes the frame and returns 0.
int CPhotoFrame::TakeFrame(Gdiplus::Image* image, int count) {
    delete m_pFrameImage;
    m_pFrameImage = image;
    m_nFrameWidth = m_nFrameHeight = 0;
    if (!image) return 0;
    // The count is raised to at least 1 to avoid dividing by zero: an image 300 wide gives 100 for
    // a count of 3 and 300 for a count of 0.
    m_nFrameWidth = (int)image->GetWidth() / std::max(count, 1);
    m_nFrameHeight = (int)image->GetHeight();
    return 1;
}

int CPhotoFrame::SetPhotoFrame(LPCWSTR path, int count) {
    // The path is relative to the skin folder. A null path removes the current frame.
    return TakeFrame(path ? MRender::LoadImageFromFile(GetSkinFolder() + path) : nullptr, count);
}

int CPhotoFrame::SetPhotoFrame(UINT id, LPCWSTR type, int count) {
    return TakeFrame(MRender::LoadImageFromIDResource(id, type ? type : L"", Manager::GetInstance()), count);
}

int CPhotoFrame::SetImage(UINT id, MString type, int count) { return LoadPicture(id, type, count); }

int CPhotoFrame::SetImage(LPCWSTR path, int count) { return LoadPicture(path, count); }

// Draws all states side by side into the cache once, so a state change only has to copy another
// slot. Slot n starts at n times w: with w 80, slot 2 covers x 160 to 239.
int CPhotoFrame::DrawControl(HDC& hdc, MRect) {
    const int w = m_rcControl.Width(), h = m_rcControl.Height();
    if (!hdc || w <= 0 || h <= 0) return 0;
    HDC mem = m_bUpdate ? nullptr : PrepareSlots(*this, hdc, PHOTO_SLOT_COUNT);
    if (mem) {
        {
            // The block ends this Graphics before BitBlt uses the same DC, as GDI and GDI+ calls
            // must not be mixed while one is alive with output pending.
            Gdiplus::Graphics g(mem);
            DrawByShowMode(g, m_pFrameImage, m_nFrameWidth, m_nFrameHeight, MRect(0, 0, w, h), nullptr);
            g.Flush(Gdiplus::FlushIntentionSync);
        }
        ::GdiFlush();
        // Every state shows the frame image, with or without a photo.
        for (int slot = 1; slot < PHOTO_SLOT_COUNT; ++slot) ::BitBlt(mem, slot * w, 0, w, h, mem, 0, 0, SRCCOPY);
        if (m_pImage && m_nImageWidth > 0) {
            Gdiplus::Graphics g(mem);
            // Each state slot shows its own frame of the photo strip; a strip of
            // fewer frames repeats its last one.
            for (int slot = PHOTO_STATE_NORMAL; slot <= PHOTO_STATE_PRESSED; ++slot) {
                // With a strip of 2 frames, slot 3 gets min(3, 1) = 1 and reads from x
                // m_nImageWidth.
                const int frame = std::min(slot, m_nImageCount - 1);
                MRender::DrawImageFrame(g, m_pImage, MRect(slot * w, 0, slot * w + w, h), frame * m_nImageWidth, 0,
                                        m_nImageWidth, m_nImageHeight, PHOTO_CORNER);
            }
            g.Flush(Gdiplus::FlushIntentionSync);
        }
    }
    ShowSlot(*this, hdc, m_nState);
    return 1;
}

// Tells the caller whether anything changed, so repeated mouse moves over the same area cause no
// repaint.
bool CPhotoFrame::ChangeState(int state) {
    if (state == m_nState) return false;
    m_nState = state;
    if (m_bVisible) RequestUpdate(m_rcControl, 0);
    return true;
}

int CPhotoFrame::OnControlMouseMove(UINT, MPoint pt) {
    // While m_bPressed is set the look is left alone and the release decides the next state.
    if (!m_bEnabled || m_bPressed) return 0;
    return ChangeState(m_rcControl.PtInRect(pt) ? PHOTO_STATE_HOVER : PHOTO_STATE_NORMAL) ? 1 : 0;
}

int CPhotoFrame::OnControlLButtonDown(UINT, MPoint pt) {
    if (!m_bEnabled || !m_rcControl.PtInRect(pt)) return 0;
    const int old = m_nState;
    m_nState = PHOTO_STATE_PRESSED;
    // The state is set first so that the parent sees the control as pressed. The press is reported
    // even if the state was already pressed.
    if (m_pParent) m_pParent->OnBaseMessage(m_uID, NOTIFY_PRESS, 0, 0);
    // Tests the current state again, since the parent's handler may have changed it.
    if (old == m_nState) return 0;
    if (m_bVisible) RequestUpdate(m_rcControl, 0);
    return 1;
}

int CPhotoFrame::OnControlLButtonUp(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    const bool inside = m_rcControl.PtInRect(pt) != 0;
    // Must be worked out before ChangeState overwrites the pressed state. A click needs the
    // release inside and the pressed state; dragging out and releasing gives the normal state and
    // no click.
    const bool click = inside && m_nState == PHOTO_STATE_PRESSED;
    if (!ChangeState(inside ? PHOTO_STATE_HOVER : PHOTO_STATE_NORMAL)) return 0;
    // Sent last, when the state is settled; no member is used after the handler returns.
    if (click && m_pParent) m_pParent->OnBaseMessage(m_uID, NOTIFY_CLICK, 0, 0);
    return 1;
}

} // namespace Qelvo
