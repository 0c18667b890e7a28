// The logic both sliders share: value, track and thumb geometry, the drag
// (PolledDrag) and the notifications.
#include "Text.h"
#include "PaintManager.h"
#include <climits>

namespace Qelvo {

namespace {
// Value + offset with two's-complement wrap (no signed overflow).
int WrapAdd(int a, long long b) { return (int)(unsigned)((unsigned)a + (unsigned)(long long)b); }
} // namespace

// Keeps a slider's value as an offset from its minimum and derives the track ends and the thumb
// rectangle from it. Mouse and timer input goes through m_drag, which is handed OnThumb and
// MoveThumbPos as callbacks; a move turns a pixel into progress, places the thumb, then requests a
// repaint and sends NOTIFY_POSCHANGE. SetProgress changes the same state without the notification.
// The helpers ending in Locked expect the caller to hold m_drag.Guard(), and drawing code takes
// its copy of the state through ReadLayout.
SliderBase::SliderBase(MObject* parent, UINT id, MRect rect, int visible, int enabled, int trackFrames,
                       int trackRows, int progress)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1),
      m_nProgress(progress),
      m_nMinimum(0),
      m_nMaximum(SLIDER_DEFAULT_MAXIMUM),
      m_nThumbWidth(SLIDER_DEFAULT_THUMB_SIZE),
      m_nThumbHeight(SLIDER_DEFAULT_THUMB_SIZE),
      m_nScale(1),
      m_nTrackLeft(0),
      m_nTrackRight(0),
      m_pThumbImage(nullptr),
      m_nThumbFrameWidth(0),
      m_nThumbFrameHeight(0),
      m_nTrackFrames(trackFrames),
      m_nTrackRows(trackRows) {
    m_bRunTimer = 1;
    m_bRunning = 0;
    SetTextColor(Gdiplus::Color(SLIDER_TEXT_COLOR));
    m_uAlignment = DT_CENTER;
    m_uVAlignment = DT_VCENTER;
    // Brings a starting progress other than 0 to 0; SetControlRect then places track and thumb
    // even when this call changes nothing.
    SetProgress(0);
    SetControlRect(rect);
}

SliderBase::~SliderBase() = default;

// --- MControlFont ---

int SliderBase::SetImage(LPCWSTR path, int count) {
    if (!m_pManager) return 0;
    // Registered before the path check, so a null path still registers the slider and then returns
    // 0.
    m_pManager->AddMTimer(this);
    if (!path) return 0;
    ImgResInfo* info = m_pManager->AddImgResInfo(path, m_nTrackFrames);
    if (!info || !info->image) return 0;
    m_pImage = info->image;
    m_nImageCount = count;
    // Size of one cell of the image: with 4 frames and 1 row, 400 by 10 pixels give 100 by 10.
    m_nImageWidth = (int)info->image->GetWidth() / m_nTrackFrames;
    m_nImageHeight = (int)info->image->GetHeight() / m_nTrackRows;
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
    return 1;
}

// --- slider ---

int SliderBase::SetThumbImage(LPCWSTR path) {
    if (!m_pManager || !path) return 0;
    ImgResInfo* info = m_pManager->AddImgResInfo(path, SLIDER_THUMB_FRAMES);
    if (!info || !info->image) return 0;
    Lock lock(m_drag.Guard());
    m_pThumbImage = info->image;
    m_nThumbFrameWidth = (int)info->image->GetWidth() / SLIDER_THUMB_FRAMES;
    m_nThumbFrameHeight = (int)info->image->GetHeight();
    // A size of 0 means the frame's own size; any other size stays and DrawThumb scales the frame
    // to it.
    if (m_nThumbWidth == 0) m_nThumbWidth = m_nThumbFrameWidth;
    if (m_nThumbHeight == 0) m_nThumbHeight = m_nThumbFrameHeight;
    return 1;
}

// Values above the maximum are clamped, but values below the minimum are ignored. With limits 10
// and 110, a value of 200 stores and returns 100, while 5 gives p = -5 and leaves the progress
// alone. The result is the offset from the minimum, not the value GetProgress reports.
int SliderBase::SetProgress(int value) {
    int progress;
    bool changed = false;
    {
        Lock lock(m_drag.Guard());
        // Computed in 64 bits because the difference of two ints may not fit an int.
        long long p = (long long)value - m_nMinimum;
        const long long range = (long long)m_nMaximum - m_nMinimum;
        if (p > range) p = range;
        if (p > INT_MAX) p = INT_MAX;  // a range wider than an int stops at its end
        if (p >= 0 && p != m_nProgress) {
            m_nProgress = (int)p;
            PlaceLocked();
            changed = true;
        }
        progress = m_nProgress;
    }
    if (changed && m_bVisible) RequestUpdate(m_rcControl, 1);
    return progress;
}

int SliderBase::GetProgress() {
    Lock lock(m_drag.Guard());
    return WrapAdd(m_nMinimum, m_nProgress);
}

void SliderBase::SetMinProgress(int minimum) {
    Lock lock(m_drag.Guard());
    m_nMinimum = minimum;
}

void SliderBase::SetMaxProgress(int maximum) {
    Lock lock(m_drag.Guard());
    m_nMaximum = maximum;
}

int SliderBase::GetMinProgress() {
    Lock lock(m_drag.Guard());
    return m_nMinimum;
}

int SliderBase::GetMaxProgress() {
    Lock lock(m_drag.Guard());
    return m_nMaximum;
}

void SliderBase::SetScale(int divisor) { m_nScale = divisor; }

int SliderBase::GetScale() { return m_nScale; }

// Uses only the pointer's x. With a track from 10 to 210 and a range of 100, x = 60 gives p = 50 *
// 100 / 200 = 25, and the thumb's centre goes 200 * 25 / 100 = 50 pixels from the track's left
// end. An unchanged progress returns early, with no repaint or notification.
int SliderBase::MoveThumbPos(MPoint pt) {
    int value, progress;
    {
        Lock lock(m_drag.Guard());
        const long long track = (long long)m_nTrackRight - m_nTrackLeft;
        const long long range = (long long)m_nMaximum - m_nMinimum;
        // Both numbers are divisors below, so an empty track or range has to leave here.
        if (track <= 0 || range == 0) return m_nProgress;
        long long p = ((long long)pt.x - m_nTrackLeft) * range / track;
        if (p > range) p = range;
        if (p > INT_MAX) p = INT_MAX;
        if (p < 0) p = 0;
        if (p == m_nProgress) return m_nProgress;
        m_nProgress = (int)p;
        // Placed from the truncated progress, not from the pointer, so the thumb snaps to
        // positions that stand for whole steps.
        ThumbAtLocked(track * p / range);
        progress = m_nProgress;
        value = WrapAdd(m_nMinimum, progress);
    }
    // The repaint and the notification come after this method's lock ends and use the copies taken
    // under it.
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
    SendMessageW(NOTIFY_POSCHANGE, (UINT)value, 0);
    return progress;
}

int SliderBase::GetThumbState() { return m_drag.GetState(); }

int SliderBase::IsPolling() { return m_drag.IsPolling(); }

MRect SliderBase::GetThumbRect() {
    Lock lock(m_drag.Guard());
    return m_rcThumb;
}

MRect SliderBase::GetTrackRect() {
    Lock lock(m_drag.Guard());
    return MRect(m_nTrackLeft, 0, m_nTrackRight, 0);
}

// --- MControl ---

void SliderBase::SetControlRect(MRect rect) {
    Lock lock(m_drag.Guard());
    m_rcControl = rect;
    PlaceLocked();
}

int SliderBase::OnControlTimer() {
    return m_drag.OwnerTick(*this, [this](MPoint pt) { MoveThumbPos(pt); });
}

int SliderBase::OnControlMouseMove(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    const int moved = m_drag.Move(
        pt, m_bPressed != 0, [this](MPoint p) { return OnThumb(p); }, [this](MPoint p) { MoveThumbPos(p); });
    if (moved == DRAG_MOVE_THUMB) return 1;
    // A move that changed nothing still goes on to UpdateControl while m_bUpdate is 0.
    if (moved == DRAG_MOVE_NONE && m_bUpdate) return 0;
    UpdateControl(0, 0);
    return 1;
}

int SliderBase::OnControlLButtonDown(UINT, MPoint pt) {
    return m_drag.OwnerPress(*this, pt, [this](MPoint p) { return OnThumb(p); }, [this](MPoint p) { MoveThumbPos(p); });
}

int SliderBase::OnControlLButtonUp(UINT, MPoint pt) { return m_drag.OwnerRelease(*this, OnThumb(pt)); }

// --- helpers ---

bool SliderBase::OnThumb(MPoint pt) {
    Lock lock(m_drag.Guard());
    return m_rcThumb.PtInRect(pt);
}

// Has to run after the rectangle or the progress changes. The track is inset by half a thumb frame
// at each end, so a control from 100 to 300 with a 20-pixel frame gets a track from 110 to 290;
// without a thumb image the track spans the full width.
void SliderBase::PlaceLocked() {
    if (m_nThumbWidth == 0) m_nThumbWidth = m_nThumbFrameWidth;
    if (m_nThumbHeight == 0) m_nThumbHeight = m_nThumbFrameHeight;
    const int f = m_pThumbImage ? m_nThumbFrameWidth : 0;
    m_nTrackLeft = m_rcControl.left + f / 2;
    m_nTrackRight = m_rcControl.right - f / 2;
    const long long track = (long long)m_nTrackRight - m_nTrackLeft;
    const long long range = (long long)m_nMaximum - m_nMinimum;
    // A zero range cannot be divided by, so the thumb goes to the left end.
    ThumbAtLocked(range == 0 ? 0 : track * m_nProgress / range);
}

// c is the thumb's centre measured from the track's left end, clamped to the track; a track of
// negative width gives 0. With c = 50 and a thumb width of 20 the rectangle runs from 40 to 60
// before the offset moves it to the control's coordinates.
void SliderBase::ThumbAtLocked(long long c) {
    const long long track = (long long)m_nTrackRight - m_nTrackLeft;
    if (c < 1) c = 0;
    if (c > track) c = track < 0 ? 0 : track;
    const int x = (int)c;
    m_rcThumb = MRect(x - m_nThumbWidth / 2, 0, x + m_nThumbWidth / 2, m_rcControl.Height());
    m_rcThumb.OffsetRect(m_nTrackLeft, m_rcControl.top);
}

// --- drawing helpers ---

SliderBase::Layout SliderBase::ReadLayout() {
    // One lock covers the whole copy, so a paint cannot mix a new progress with an old thumb
    // rectangle.
    Lock lock(m_drag.Guard());
    Layout layout;
    layout.control = m_rcControl;
    layout.thumb = m_rcThumb;
    layout.trackLeft = m_nTrackLeft;
    layout.trackRight = m_nTrackRight;
    layout.thumbWidth = m_nThumbWidth;
    layout.thumbHeight = m_nThumbHeight;
    layout.minimum = m_nMinimum;
    layout.maximum = m_nMaximum;
    layout.progress = m_nProgress;
    return layout;
}

void SliderBase::DrawThumb(Gdiplus::Graphics& g, const Layout& layout, int x, int y) {
    if (!m_pThumbImage || m_nThumbFrameWidth <= 0 || m_nThumbFrameHeight <= 0) return;
    // The source starts at (0, 0), so the first frame is the one drawn.
    g.DrawImage(m_pThumbImage, Gdiplus::Rect(x, y, layout.thumbWidth, layout.thumbHeight), 0, 0,
                m_nThumbFrameWidth, m_nThumbFrameHeight, Gdiplus::UnitPixel);
}

} // namespace Qelvo
