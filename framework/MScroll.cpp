// Scroll bars: thumb geometry from range, position and page; the two skinned
// bars with their dragging, track paging and drawing.
#include "MScroll.h"
#include "MPanel.h"
#include "PaintManager.h"
#include <algorithm>
#include <memory>

namespace Qelvo {

namespace {

// Draws one source rectangle of a strip stretched onto a destination
// rectangle, without blending in pixels from outside the source.
void DrawStripPart(Gdiplus::Graphics& g, Gdiplus::Image* image, Gdiplus::ImageAttributes* attrs, int dx, int dy,
                   int dw, int dh, int sx, int sy, int sw, int sh) {
    // A piece shorter than its two caps leaves a middle slice of zero or negative size, which is
    // dropped here, so callers need not check their slice sizes.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    g.DrawImage(image, Gdiplus::Rect(dx, dy, dw, dh), sx, sy, sw, sh, Gdiplus::UnitPixel, attrs);
}

// A graphics object over a frame cache set up for crisp strip pieces.
void PrepareGraphics(Gdiplus::Graphics& g) {
    // Nearest-neighbour sampling takes each pixel from one source pixel, and the half-pixel offset
    // centres the samples, so adjoining slices do not blend at their seams.
    g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
}

// Copies the window's back buffer under the bar into its cache.
void CopyBackground(HDC cache, HDC target, const MRect& rc) {
    ::BitBlt(cache, 0, 0, rc.Width(), rc.Height(), target, rc.left, rc.top, SRCCOPY);
}

} // namespace

// ===== MScroll =====

MScroll::MScroll(MObject* parent, UINT id, MRect rect, int visible)
    : MControlFont(parent, id, rect, L"", visible, 1, 1),
      m_nThumbState(SCROLL_THUMB_NORMAL),
      m_bHover(0),
      m_bShown(0),
      m_nMargin(0),
      m_nRange(SCROLL_DEFAULT_RANGE),
      m_nPos(0),
      m_nPage(0),
      m_nLine(SCROLL_DEFAULT_LINE),
      m_bAutoPage(0),
      m_bChanging(0),
      m_nDragAnchor(-1),
      m_pOwnerPanel(nullptr) {}

MScroll::~MScroll() {
    if (m_pOwnerPanel) m_pOwnerPanel->ForgetBar(this);
}

// --- MScroll hooks ---

int MScroll::MoveRange(int) { return 0; }
int MScroll::SetRange() { return m_nPos; }
int MScroll::SetRangeEx() { return 0; }

// --- MControl ---

void MScroll::SetControlRect(MRect rect) {
    // m_rcThumb is kept in the same coordinates as m_rcControl, so a moved or resized bar needs
    // its thumb laid out again.
    m_rcControl = rect;
    SetRange();
}

int MScroll::DrawControl(HDC&, MRect) { return 1; }

// --- position and range ---

int MScroll::SetScrollCurrentPos(int pos) {
    // The position is stored as given, without a clamp to the range; the layout that follows
    // confines the thumb and may rewrite m_nPos.
    m_nPos = pos;
    SetRange();
    return 1;
}

// Differs from SetScrollCurrentPos in going through SetRangeEx, which scales the position over
// another span.
int MScroll::SetScrollCurrentPosEx(int pos) {
    m_nPos = pos;
    SetRangeEx();
    return 1;
}

int MScroll::SetScrollMaxRange(int range) {
    m_nRange = range;
    // An automatic page was derived from the old range. Zeroing it makes ComputeAutoPage derive a
    // new one during SetRange; a page set by the caller stays.
    if (m_bAutoPage) m_nPage = 0;
    SetRange();
    return 1;
}

// A page of 0 returns the bar to an automatic page, worked out in the next layout, while a line of
// 0 keeps the current line step.
int MScroll::SetScrollSize(int page, int line) {
    m_nPage = page;
    if (page) m_bAutoPage = 0;
    if (line) m_nLine = line;
    SetRange();
    return 1;
}

int MScroll::SetScrollInfo(int range, int pos, int page, int line) {
    m_nRange = range;
    m_nPos = pos;
    // Here a page of 0 means "leave as it is", unlike in SetScrollSize, where it asks for the
    // automatic page.
    if (page) {
        m_nPage = page;
        m_bAutoPage = 0;
    }
    if (line) m_nLine = line;
    SetRange();
    return 1;
}

int MScroll::ScrollRow(int rows) {
    const int old = m_nPos;
    // The product is formed in 64 bits, so a large row count cannot overflow before the clamp.
    long long pos = (long long)m_nPos + (long long)rows * m_nLine;
    pos = std::min<long long>(pos, m_nRange);
    // The lower limit is applied last, so a negative range ends at 0 and not at a negative
    // position.
    pos = std::max<long long>(pos, 0);
    m_nPos = (int)pos;
    SetRange();
    return m_nPos != old ? 1 : 0;
}

// Sets the position for the end of the bar but does not move the thumb; that waits for the next
// layout. Without a margin the result equals m_nRange. With one it comes out higher, because the
// dividend counts the full length and the divisor only the track.
int MScroll::SetScrollFinalPos() {
    if (m_nRange <= m_nPage) {
        m_nPos = 0;
        return 1;
    }
    const int length = AxisLength();
    const int track = length - 2 * m_nMargin;
    const int thumb = ThumbLength(track);
    // A thumb that fills its track has no end position other than 0.
    m_nPos = track - thumb > 0 ? (int)((long long)(length - thumb) * m_nRange / (track - thumb)) : 0;
    return 1;
}

// --- geometry helpers ---

int MScroll::AxisLength() {
    return dynamic_cast<CScrollHorizontal*>(this) ? m_rcControl.Width() : m_rcControl.Height();
}

// The thumb takes the same share of the track as the page takes of the range: page 100, range 400
// and track 200 give 50 pixels, unless SCROLL_MIN_THUMB is larger.
int MScroll::ThumbLength(int track) const {
    if (m_nRange <= 0 || track <= 0) return 0;
    double g = std::max((double)(m_nMargin / 2), (double)m_nPage / (double)m_nRange * (double)track);
    // Compared as doubles before the cast, since a page far larger than the range could give a
    // value that does not fit an int.
    int length = g >= (double)track ? track : (int)g;
    // On a short track the minimum gives way so that some travel remains; the difference may turn
    // negative, which the last clamp raises to 0.
    if (length < SCROLL_MIN_THUMB) length = std::min(SCROLL_MIN_THUMB, track - SCROLL_SHORT_TRACK_FREE);
    return std::max(0, std::min(length, track));
}

void MScroll::ComputeAutoPage(int length) {
    // A page that is already set, by a caller or by an earlier layout, is kept. A new bar length
    // alone therefore does not change an automatic page.
    if (m_nPage != 0) return;
    // The page is one bar length, but for a long range it grows to a fixed fraction of the range,
    // which keeps the thumb from shrinking further as the range grows.
    m_nPage = (long long)length * SCROLL_AUTO_PAGE_LENGTHS < m_nRange ? m_nRange / SCROLL_AUTO_PAGE_LENGTHS : length;
    m_bAutoPage = 1;
}

// Places the thumb along one axis for both bar directions. span is the position at which the thumb
// reaches the end of its travel. With origin 0, length 200, no margin, span 400 and a thumb of
// 100, position 200 gives a start of 200 / 400 * 100 = 50.
void MScroll::LayoutThumb(int origin, int length, int span, bool snapBack, int& thumbStart, int& thumbLength) {
    // Must run before ThumbLength, which reads m_nPage.
    ComputeAutoPage(length);
    const int track = length - 2 * m_nMargin;
    const int g = ThumbLength(track);
    if (m_nRange <= 0 || span <= 0 || track - g <= 0) {
        // Nothing to scroll through: no position, no thumb, nothing shown.
        m_nPos = 0;
        m_bShown = 0;
        thumbStart = origin + m_nMargin;
        thumbLength = 0;
        return;
    }
    double y = (double)m_nPos / (double)span * (double)(track - g) + origin + m_nMargin;
    y = std::max(y, (double)(origin + m_nMargin));
    // This limit ignores the thumb's own length, so a position beyond span can still push the
    // thumb past the end of the bar; snapBack deals with that case.
    y = std::min(y, (double)(origin + length - m_nMargin / 2 - m_nMargin));
    int start = (int)y;
    if (snapBack && start + g > origin + length) {
        start = origin + length - g;
        // The position is worked back from the corrected start so that both agree. In the example
        // above, position 500 gives start 125, which is pulled back to 100 and yields position
        // 400.
        m_nPos = (int)((long long)(start - origin - m_nMargin) * span / (track - g));
    }
    thumbStart = start;
    thumbLength = g;
    // When the whole range fits on one page the bar is not shown, although its thumb rectangle is
    // still filled in.
    m_bShown = m_nPage < m_nRange ? 1 : 0;
}

// Moves the thumb by delta pixels, derives the position from it and notifies the parent. Returns
// the pixels really moved, which the drag code relies on to keep its anchor in step.
int MScroll::MoveThumb(int delta, bool vertical) {
    if (delta == 0) return 0;
    const int origin = vertical ? m_rcControl.top : m_rcControl.left;
    const int end = vertical ? m_rcControl.bottom : m_rcControl.right;
    const int thumbStart = vertical ? m_rcThumb.top : m_rcThumb.left;
    const int thumbEnd = vertical ? m_rcThumb.bottom : m_rcThumb.right;
    const int track = (end - origin) - 2 * m_nMargin;
    int g = ThumbLength(track);
    if (m_nRange <= 0 || track - g <= 0) return 0;  // nothing to move through

    // The thumb stays inside the track.
    int d = delta;
    // The inner min and max with 0 keep a thumb that already lies outside the track from being
    // moved against the requested direction. With 5 pixels free before the thumb, a delta of -20
    // becomes -5.
    if (d < 0)
        d = std::max(d, std::min(0, origin + m_nMargin - thumbStart));
    else
        d = std::min(d, std::max(0, end - m_nMargin - thumbEnd));
    if (d == 0) return 0;

    if (vertical)
        m_rcThumb.OffsetRect(0, d);
    else
        m_rcThumb.OffsetRect(d, 0);
    g = ThumbLength(track);
    m_bChanging = 1;
    const int start = vertical ? m_rcThumb.top : m_rcThumb.left;
    // The inverse of the layout formula with m_nRange as span: start 25 on a track of 200 with a
    // thumb of 100 and range 400 gives 100. The thumb is not laid out again from this rounded
    // value, so it stays under the pointer.
    m_nPos = (int)((long long)(start - origin - m_nMargin) * m_nRange / (track - g));
    UpdateControl(1, 0);
    // m_bChanging is still 1 during this call, so code reached from the notification can tell that
    // the bar itself caused the change.
    SendMessageW(NOTIFY_POSCHANGE, (UINT)m_nPos, 0);
    m_bChanging = 0;
    return d;
}

// --- mouse helpers ---

void MScroll::LoadSkin(UINT resourceId, LPCWSTR fallbackFile) {
    if (resourceId)
        SetImage(resourceId, LIB_RES_TYPE_PNG, SCROLL_RES_FRAME_COUNT);
    else
        SetImage(fallbackFile, 1);
}

void MScroll::RepaintState() {
    SetUpdate(0, 0);
    // An invisible bar asks for no repaint, but its update state is reset all the same.
    if (m_bVisible) RequestUpdate(m_rcControl, 0);
}

// Returns an image held by the manager's resource record, or null without a manager or id. Nothing
// here deletes it.
Gdiplus::Image* MScroll::CachedStrip(UINT id, MString type, int count) {
    if (!m_pManager || id == 0) return nullptr;
    ImgResInfo* info = m_pManager->AddImgResInfo(id, type, std::max(count, 1), 0);
    return info ? info->image : nullptr;
}

Gdiplus::Image* MScroll::CachedStrip(LPCWSTR path, int count) {
    if (!m_pManager || !path) return nullptr;
    ImgResInfo* info = m_pManager->AddImgResInfo(path, std::max(count, 1));
    return info ? info->image : nullptr;
}

int MScroll::TrackMouseMove(MPoint pt, bool vertical) {
    int& anchor = m_nDragAnchor;
    if (!m_bShown || !m_bEnabled) return 0;
    const int c = vertical ? pt.y : pt.x;
    if (m_nThumbState == SCROLL_THUMB_DRAG) {
        int d = MoveRange(c - anchor);
        // The anchor advances only by what the thumb moved. If the pointer overshoots the end by
        // 20 pixels, it must come back those 20 before the thumb follows again.
        anchor += d;
        return 1;
    }
    int state = m_nThumbState, hover = m_bHover;
    // A press held on the track keeps the look it started with.
    if (!m_bPressed) {
        const bool inside = m_rcControl.PtInRect(pt);
        hover = inside ? 1 : 0;
        state = inside && m_rcThumb.PtInRect(pt) ? SCROLL_THUMB_HOVER : SCROLL_THUMB_NORMAL;
    }
    // An unchanged look is ignored only while m_bUpdate is set; otherwise the repaint is requested
    // again.
    if (state == m_nThumbState && hover == m_bHover && m_bUpdate) return 0;
    m_nThumbState = state;
    m_bHover = hover;
    RepaintState();
    return 1;
}

int MScroll::TrackButtonDown(MPoint pt, bool vertical) {
    int& anchor = m_nDragAnchor;
    if (!m_bShown || !m_bEnabled) return 0;
    const int c = vertical ? pt.y : pt.x;
    if (!m_rcThumb.PtInRect(pt)) {
        // A page towards the pointer.
        const int track = AxisLength() - 2 * m_nMargin;
        // MoveRange takes pixels, so the page is converted to track pixels: track 200, page 100
        // and range 400 give a step of 50. Unlike the thumb length, this step has no minimum.
        const int page = m_nRange > 0 ? (int)((long long)track * m_nPage / m_nRange) : 0;
        const int thumbStart = vertical ? m_rcThumb.top : m_rcThumb.left;
        return MoveRange(c < thumbStart ? -page : page);
    }
    const int old = m_nThumbState;
    m_nThumbState = SCROLL_THUMB_DRAG;
    anchor = c;
    if (old == m_nThumbState) return 0;
    RepaintState();
    return 1;
}

int MScroll::TrackButtonUp(MPoint pt) {
    int& anchor = m_nDragAnchor;
    if (!m_bShown) return 0;
    anchor = -1;
    // A drag always ends with the release, even on a bar disabled meanwhile.
    if (!m_bEnabled && m_nThumbState != SCROLL_THUMB_DRAG) return 0;
    // The thumb may have moved under or away from the pointer since the press, so the state is
    // taken from where the release happens.
    const int state = m_rcThumb.PtInRect(pt) ? SCROLL_THUMB_HOVER : SCROLL_THUMB_NORMAL;
    if (state == m_nThumbState) return 0;
    m_nThumbState = state;
    RepaintState();
    return 1;
}

// ===== CScrollVertical =====

CScrollVertical::CScrollVertical(MObject* parent, UINT id, MRect rect, int visible)
    : MScroll(parent, id, rect, visible) {
    // A virtual call made in the MScroll constructor would reach the base version, which places no
    // thumb, so the first layout is done here.
    SetRange();
}

// --- MControl ---

void CScrollVertical::InitControl(PaintManager* manager) {
    if (!manager) return;
    LoadSkin(manager->GetScrollVID(), SCROLL_V_SKIN_FILE);
}

int CScrollVertical::DrawControl(HDC& hdc, MRect) {
    const int w = m_rcControl.Width(), h = m_rcControl.Height();
    if (w <= 0 || h <= 0) return 1;
    if (!m_bUpdate) {
        UpdateMemDC(hdc, w, h);
        HDC cache = GetMemDC();
        if (!cache) return 1;
        // The strip is drawn over a copy of what lies behind the bar, so its transparent pixels
        // show that background. For a bar that is not shown, the copy is all the cache receives.
        CopyBackground(cache, hdc, m_rcControl);
        if (m_bShown && m_pImage && m_nImageWidth > 0 && m_nImageHeight > 0) {
            Gdiplus::Graphics g(cache);
            PrepareGraphics(g);
            Gdiplus::ImageAttributes attrs;
            attrs.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
            const int fw = m_nImageWidth, fh = m_nImageHeight, cap = SCROLL_SKIN_CAP;
            // One strip frame in three slices: top cap, stretched middle, bottom cap.
            auto piece = [&](int x, int top, int pw, int ph, int frame) {
                // Frames lie side by side in the strip, so the frame number selects a horizontal
                // offset.
                const int o = frame * fw;
                DrawStripPart(g, m_pImage, &attrs, x, top, pw, cap, o, 0, fw, cap);
                DrawStripPart(g, m_pImage, &attrs, x, top + cap, pw, ph - 2 * cap, o, cap, fw, fh - 2 * cap);
                DrawStripPart(g, m_pImage, &attrs, x, top + ph - cap, pw, cap, o, fh - cap, fw, cap);
            };
            // The cache starts at 0, 0, while the thumb rectangle uses the control's coordinates,
            // hence the subtraction.
            const int tx = m_rcThumb.left - m_rcControl.left, tw = m_rcThumb.Width();
            piece(tx, 0, tw, h, SCROLL_V_FRAME_TRACK);
            // Only the hover state has its own frame here; a dragged thumb is drawn like a resting
            // one.
            if (m_rcThumb.Height() > 0)
                piece(tx, m_rcThumb.top - m_rcControl.top, tw, m_rcThumb.Height(),
                      m_nThumbState == SCROLL_THUMB_HOVER ? SCROLL_V_FRAME_THUMB_HOVER : SCROLL_V_FRAME_THUMB);
        }
    }
    ShowCache(hdc, w, h);
    return 1;
}

int CScrollVertical::OnControlMouseMove(UINT, MPoint pt) { return TrackMouseMove(pt, true); }
int CScrollVertical::OnControlLButtonDown(UINT, MPoint pt) { return TrackButtonDown(pt, true); }
int CScrollVertical::OnControlLButtonUp(UINT, MPoint pt) { return TrackButtonUp(pt); }

// --- MControlFont ---

int CScrollVertical::SetImage(UINT id, MString type, int count) {
    return TakeStrip(CachedStrip(id, type, count), count);
}

int CScrollVertical::SetImage(LPCWSTR path, int count) { return TakeStrip(CachedStrip(path, count), count); }

int CScrollVertical::TakeStrip(Gdiplus::Image* image, int count) {
    // A failed load leaves the current strip and its sizes in place.
    if (!image) return 0;
    m_pImage = image;
    m_nImageCount = count;
    // The frame width comes from the fixed number of frames in the strip; count is stored but
    // plays no part in the division.
    m_nImageWidth = (int)image->GetWidth() / SCROLL_V_FRAMES;
    m_nImageHeight = (int)image->GetHeight();
    return 1;
}

// --- MScroll ---

int CScrollVertical::MoveRange(int delta) { return MoveThumb(delta, true); }

int CScrollVertical::SetRange() {
    int start = 0, length = 0;
    LayoutThumb(m_rcControl.top, m_rcControl.Height(), m_nRange, true, start, length);
    m_rcThumb.SetRect(m_rcControl.left, start, m_rcControl.right, start + length);
    return m_nPos;
}

int CScrollVertical::SetRangeEx() {
    int start = 0, length = 0;
    // Here the position is an offset whose largest value is the range less the bar height: with
    // range 1000 and height 200, position 800 puts the thumb at its end. A range no larger than
    // the height gives no span, so the position becomes 0 and the bar is not shown.
    LayoutThumb(m_rcControl.top, m_rcControl.Height(), m_nRange - m_rcControl.Height(), true, start, length);
    m_rcThumb.SetRect(m_rcControl.left, start, m_rcControl.right, start + length);
    return m_nPos;
}

// ===== CScrollHorizontal =====

CScrollHorizontal::CScrollHorizontal(MObject* parent, UINT id, MRect rect, int visible)
    : MScroll(parent, id, rect, visible) {
    SetRange();
}

// --- MControl ---

void CScrollHorizontal::InitControl(PaintManager* manager) {
    if (!manager) return;
    LoadSkin(manager->GetScrollHID(), SCROLL_H_SKIN_FILE);
}

int CScrollHorizontal::DrawControl(HDC& hdc, MRect) {
    const int w = m_rcControl.Width(), h = m_rcControl.Height();
    if (w <= 0 || h <= 0) return 1;
    if (!m_bUpdate) {
        UpdateMemDC(hdc, w, h);
        HDC cache = GetMemDC();
        if (!cache) return 1;
        CopyBackground(cache, hdc, m_rcControl);
        if (m_bShown) {
            Gdiplus::Graphics g(cache);
            Gdiplus::Pen pen(Gdiplus::Color(SCROLL_H_TRACK_LINE), 1.0f);
            // Drawn before PrepareGraphics, so the half-pixel offset set there does not shift the
            // line.
            g.DrawLine(&pen, 0, h / 2, w, h / 2);
            if (m_pImage && m_nImageWidth > 0 && m_nImageHeight > 0 && m_rcThumb.Width() > 0) {
                PrepareGraphics(g);
                Gdiplus::ImageAttributes attrs;
                attrs.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
                const int fw = m_nImageWidth, fh = m_nImageHeight, cap = SCROLL_SKIN_CAP;
                const int row = m_nThumbState == SCROLL_THUMB_DRAG    ? SCROLL_H_ROW_THUMB_DRAG
                                : m_nThumbState == SCROLL_THUMB_HOVER ? SCROLL_H_ROW_THUMB_HOVER
                                                                      : SCROLL_H_ROW_THUMB;
                // Rows are stacked in this strip, so the thumb state selects a vertical offset,
                // and dragging has a row of its own.
                const int o = row * fh;
                const int left = m_rcThumb.left - m_rcControl.left, tw = m_rcThumb.Width();
                // One strip row in three slices: left cap, stretched middle, right cap.
                DrawStripPart(g, m_pImage, &attrs, left, 0, cap, h, 0, o, cap, fh);
                DrawStripPart(g, m_pImage, &attrs, left + cap, 0, tw - 2 * cap, h, cap, o, fw - 2 * cap, fh);
                DrawStripPart(g, m_pImage, &attrs, left + tw - cap, 0, cap, h, fw - cap, o, cap, fh);
            }
        }
    }
    ShowCache(hdc, w, h);
    return 1;
}

int CScrollHorizontal::OnControlMouseMove(UINT, MPoint pt) { return TrackMouseMove(pt, false); }
int CScrollHorizontal::OnControlLButtonDown(UINT, MPoint pt) { return TrackButtonDown(pt, false); }
int CScrollHorizontal::OnControlLButtonUp(UINT, MPoint pt) { return TrackButtonUp(pt); }

// --- MControlFont ---

int CScrollHorizontal::SetImage(UINT id, MString type, int count) {
    return TakeStrip(CachedStrip(id, type, count), count);
}

int CScrollHorizontal::SetImage(LPCWSTR path, int count) { return TakeStrip(CachedStrip(path, count), count); }

int CScrollHorizontal::TakeStrip(Gdiplus::Image* image, int count) {
    if (!image) return 0;
    m_pImage = image;
    m_nImageCount = count;
    m_nImageWidth = (int)image->GetWidth();
    // The mirror image of the vertical strip: full width, with the height shared among the rows.
    m_nImageHeight = (int)image->GetHeight() / SCROLL_H_ROWS;
    return 1;
}

// --- MScroll ---

int CScrollHorizontal::MoveRange(int delta) { return MoveThumb(delta, false); }

int CScrollHorizontal::SetRange() {
    int start = 0, length = 0;
    // Without snapBack the layout does not pull a position beyond the range back; it changes
    // m_nPos only to reset it to 0 when there is nothing to scroll.
    LayoutThumb(m_rcControl.left, m_rcControl.Width(), m_nRange, false, start, length);
    m_rcThumb.SetRect(start, m_rcControl.top, start + length, m_rcControl.bottom);
    return m_nPos;
}

} // namespace Qelvo
