// MSlider: the slider drawn as a line track with a thumb image and an
// optional caption under it.
#include "Text.h"
#include "SlotCache.h"
#include "TitleText.h"

namespace Qelvo {

namespace {
// Pen of the track line, of its filled part, and its width.
constexpr Gdiplus::ARGB TRACK_COLOR = 0xFF394451;
constexpr Gdiplus::ARGB FILLED_COLOR = 0xFF88A9BC;
constexpr float TRACK_PEN_WIDTH = 2.0f;
// Height of the caption band at the bottom of the control.
constexpr int CAPTION_HEIGHT = 20;
// A caption of a slider whose maximum is this value ends in a percent sign.
constexpr int PERCENT_MAXIMUM = 100;
// Track image frames and rows of this slider.
constexpr int TRACK_FRAMES = 4;
constexpr int TRACK_ROWS = 1;
} // namespace

MSlider::MSlider(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : SliderBase(parent, id, rect, visible, enabled, TRACK_FRAMES, TRACK_ROWS, 0), m_bShowText(0) {}

MSlider::~MSlider() = default;

void MSlider::SetShowText(int show) { m_bShowText = show; }

int MSlider::GetShowText() { return m_bShowText; }

MString MSlider::GetCaption() {
    const Layout layout = ReadLayout();
    const int scale = m_nScale > 0 ? m_nScale : 1;
    const long long value = (long long)layout.minimum + layout.progress;
    MString caption;
    caption.Format(L"%s%lld%s", m_strTitle.GetString(), value / scale,
                   layout.maximum == PERCENT_MAXIMUM ? L"%" : L"");
    return caption;
}

// --- MControl ---

int MSlider::DrawControl(HDC& hdc, MRect) {
    const Layout layout = ReadLayout();
    const MRect& rc = layout.control;
    return DrawThroughSlots(*this, hdc, 1, 0, [&](HDC cache, int w, int h) {
        Gdiplus::Graphics g(cache);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        const float half = (float)(layout.thumbWidth / 2), mid = (float)(h / 2);
        Gdiplus::Pen pen(Gdiplus::Color(TRACK_COLOR), TRACK_PEN_WIDTH);
        g.DrawLine(&pen, half, mid, (float)(w - layout.thumbWidth / 2), mid);
        if (m_pThumbImage && layout.minimum < layout.maximum) {
            pen.SetColor(Gdiplus::Color(FILLED_COLOR));
            const int thumbRight = layout.thumb.right - rc.left;
            g.DrawLine(&pen, half, mid, (float)(thumbRight - layout.thumbWidth / 2), mid);
            DrawThumb(g, layout, layout.thumb.left - rc.left, 0);
        }
        if (m_bShowText) {
            TitleFont font(*this, m_nFontSize);
            if (font.Ok()) {
                g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
                const MString caption = GetCaption();
                const Gdiplus::RectF band(0.0f, (float)(h - CAPTION_HEIGHT), (float)w, (float)CAPTION_HEIGHT);
                font.Draw(g, caption, band, TitleFormat(TITLE_CENTRED), m_dwTextColor);
            }
        }
    });
}

} // namespace Qelvo
