/*
 * Lets the user pick a colour by dragging a ring over a round image. The mouse handlers keep
 * m_nThumbState at 0 for idle, 1 for hovering over the thumb and 2 for dragging, and pass accepted
 * points to MoveThumbPos. That method moves the thumb, reads the pixel under the cursor and sends
 * the colour notice. DrawControl then paints the image with the ring at the thumb's place.
 */
#include "Colour.h"
#include "PickRing.h"
#include "PaintManager.h"
#include <cmath>

namespace Qelvo {

namespace {
constexpr int THUMB_START_X = 100, THUMB_START_Y = 30;
constexpr COLORREF DEFAULT_COLOUR = RGB(255, 0, 0);
} // namespace

CirclePalette::CirclePalette(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1),
      m_nThumbState(0),
      m_crSelect(DEFAULT_COLOUR),
      m_ptLastThumb{0, 0} {}

CirclePalette::~CirclePalette() {}

int CirclePalette::SetImage(UINT id, MString type, int count) { return LoadStrip(id, type, count); }

int CirclePalette::SetImage(LPCWSTR path, int count) { return LoadStrip(path, count); }

void CirclePalette::SetSelectColor(COLORREF colour) {
    m_crSelect = colour;
    UpdateControl(1, 0);
}

// Distance from the control's centre in whole pixels, with the fraction dropped: offsets 3 and 4
// give 5, offsets 1 and 1 give 1.
int CirclePalette::GetDistanse(MPoint pt) {
    const int dx = (m_rcControl.Width() / 2 + m_rcControl.left) - pt.x;
    const int dy = (m_rcControl.Height() / 2 + m_rcControl.top) - pt.y;
    const float squares = (float)dx * (float)dx + (float)dy * (float)dy;
    return (int)std::sqrt(squares);
}

int CirclePalette::MoveThumbPos(MPoint pt) {
    // A point beyond the radius leaves thumb, colour and last position as they were, so a drag
    // outside the circle stops at the last accepted point.
    if (GetDistanse(pt) > CIRCLE_PALETTE_RADIUS) return 0;
    m_ptLastThumb = pt;
    const int half = CIRCLE_PALETTE_THUMB_SIZE / 2;
    const MRect thumb(pt.x - half, pt.y - half, pt.x + half, pt.y + half);
    if (thumb == m_rcThumb) return 0;
    m_rcThumb = thumb;
    // The colour is what the window shows under the cursor, normally the wheel.
    HWND frame = m_pManager ? m_pManager->GetPaintWnd() : nullptr;
    // Without a window to read from, the previous colour is kept, but the notice below is still
    // sent.
    if (frame) {
        POINT cursor = {};
        ::GetCursorPos(&cursor);
        ::ScreenToClient(frame, &cursor);
        HDC dc = ::GetDC(frame);
        if (dc) {
            m_crSelect = ::GetPixel(dc, cursor.x, cursor.y);
            ::ReleaseDC(frame, dc);
        }
    }
    UpdateControl(1, 0);
    SendMessageW(NOTIFY_COLORCHANGE, 0, (LONG)m_crSelect);
    return 0;
}

void CirclePalette::SetControlRect(MRect rect) {
    // An unchanged rectangle keeps the thumb where the user left it; a new one puts it back at its
    // start offset without touching the colour.
    if (rect == m_rcControl) return;
    m_rcControl = rect;
    m_rcThumb = MRect(rect.left + THUMB_START_X, rect.top + THUMB_START_Y,
                      rect.left + THUMB_START_X + CIRCLE_PALETTE_THUMB_SIZE,
                      rect.top + THUMB_START_Y + CIRCLE_PALETTE_THUMB_SIZE);
    UpdateControl(1, 0);
}

int CirclePalette::OnControlLButtonDown(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    // The thumb is tested before it moves, so a press elsewhere on the wheel moves it there
    // without starting a drag.
    if (m_rcThumb.PtInRect(pt)) m_nThumbState = 2;
    MoveThumbPos(pt);
    return 0;
}

int CirclePalette::OnControlMouseMove(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    if (m_nThumbState == 2) {
        // Small moves are measured from the last accepted point, so a slow drag adds up until it
        // exceeds the slack on one axis.
        if (std::abs(pt.x - m_ptLastThumb.x) <= CIRCLE_PALETTE_DRAG_SLACK &&
            std::abs(pt.y - m_ptLastThumb.y) <= CIRCLE_PALETTE_DRAG_SLACK)
            return 1;
        MoveThumbPos(pt);
        return 1;
    }
    m_nThumbState = m_rcControl.PtInRect(pt) && m_rcThumb.PtInRect(pt) ? 1 : 0;
    return 0;
}

int CirclePalette::OnControlLButtonUp(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    m_nThumbState = m_rcThumb.PtInRect(pt) ? 1 : 0;
    return 0;
}

int CirclePalette::DrawControl(HDC& hdc, MRect) {
    return DrawThroughCache(hdc, [this](HDC mem, int w, int h) {
        Gdiplus::Graphics g(mem);
        if (m_pImage)
            g.DrawImage(m_pImage, Gdiplus::Rect(0, 0, w, h), 0, 0, m_nImageWidth, m_nImageHeight, Gdiplus::UnitPixel);
        // The cache starts at 0, 0, so the control's origin is subtracted: a thumb at 140 in a
        // control at 40 is drawn at 100.
        DrawPickRing(g, m_rcThumb.left - m_rcControl.left, m_rcThumb.top - m_rcControl.top);
        // Waits until GDI+ has finished, so the bitmap is complete before it is copied on.
        g.Flush(Gdiplus::FlushIntentionSync);
    });
}

} // namespace Qelvo
