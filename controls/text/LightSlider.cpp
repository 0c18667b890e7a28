// LightSlider: the slider drawn from a two-row track image (empty row over
// filled row) with the thumb image below the track.
#include "Text.h"
#include "SlotCache.h"
#include "RenderInternals.h"

namespace Qelvo {

namespace {
// Track image frames and rows of this slider.
constexpr int TRACK_FRAMES = 1;
constexpr int TRACK_ROWS = 2;
// The first progress, replaced by 0 as the constructor ends.
constexpr int FIRST_PROGRESS = 5;
// Space between the thumb and the bottom edge.
constexpr int THUMB_BOTTOM_GAP = 2;
} // namespace

LightSlider::LightSlider(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : SliderBase(parent, id, rect, visible, enabled, TRACK_FRAMES, TRACK_ROWS, FIRST_PROGRESS) {}

LightSlider::~LightSlider() = default;

// --- MControl ---

int LightSlider::DrawControl(HDC& hdc, MRect) {
    const Layout layout = ReadLayout();
    const MRect& rc = layout.control;
    return DrawThroughSlots(*this, hdc, 1, 0, [&](HDC cache, int w, int h) {
        Gdiplus::Graphics g(cache);
        const int half = layout.thumbWidth / 2;
        const int imageW = m_nImageWidth, row = m_nImageHeight;
        const bool track = m_pImage && imageW > 0 && row > 0;
        if (track)
            DrawImageInside(g, m_pImage, Gdiplus::Rect(half, 0, w - layout.thumbWidth, row), 0, 0, imageW, row);
        if (m_pThumbImage && layout.minimum < layout.maximum) {
            const long long trackWidth = (long long)layout.trackRight - layout.trackLeft;
            const int d = layout.thumb.right - rc.left - layout.thumbWidth;
            if (track && trackWidth > 0 && d > 0) {
                const int source = (int)((long long)imageW * d / trackWidth);
                DrawImageInside(g, m_pImage, Gdiplus::Rect(half, 0, d, row), 0, row, source, row);
            }
            DrawThumb(g, layout, layout.thumb.left - rc.left, h - layout.thumbHeight - THUMB_BOTTOM_GAP);
        }
    });
}

} // namespace Qelvo
