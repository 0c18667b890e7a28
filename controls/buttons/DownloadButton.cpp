/*
 * Draws a button that turns into a progress bar while a download runs. SetDownloadProcess stores
 * the percentage, and any value above 0 switches DrawControl from the usual four state looks with
 * the title to a single look with a partial fill and the percentage as text. Both modes share one
 * cache, so the mode decides how many slots are rendered and which one is shown.
 */
#include "Buttons.h"
#include "ButtonFaces.h"
#include "MRender.h"
#include "PushButtonStates.h"
#include "SlotCache.h"
#include "TitleText.h"

namespace Qelvo {

namespace {
constexpr int PERCENT_FULL = 100;
// The strip frames of a running download: the slot, then its fill.
constexpr int DOWNLOAD_BACK_FRAME = 0;
constexpr int DOWNLOAD_FILL_FRAME = 1;
} // namespace

DownloadButton::DownloadButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled)
    : PushVariantBase(parent, id, rect, title, visible, enabled, PUSH_VARIANT_NO_CURSOR),
      m_nFrameSize(BUTTON_DEFAULT_CORNER),
      m_rcText(0, 0, 0, 0),
      m_nProgress(0) {
    m_uAlignment = DT_CENTER;
}

DownloadButton::~DownloadButton() = default;

int DownloadButton::DrawControl(HDC& hdc, MRect) {
    const bool running = m_nProgress > 0;
    if (!GetUpdate()) {
        const int slots = running ? 1 : PUSH_STATE_COUNT;
        if (HDC cache = PrepareSlots(*this, hdc, slots)) {
            const int w = m_rcControl.Width(), h = m_rcControl.Height();
            const int fw = m_nImageWidth, fh = m_nImageHeight;
            Gdiplus::Graphics g(cache);
            g.SetTextRenderingHint((Gdiplus::TextRenderingHint)m_nTextRenderingHint);
            TitleFont font(*this, m_nFontSize);
            const TitleFormat format(TITLE_CENTRED);
            // With w = 200 and 45 percent the fill is 200 * 45 / 100 = 90 pixels. Division rounds
            // down, so 1 percent of a 50 pixel slot gives 0 and the fill frame is skipped.
            if (running) {
                // The fill stops at the slot, whatever percentage the host gave.
                const int fill = m_nProgress >= PERCENT_FULL ? w : w * m_nProgress / PERCENT_FULL;
                if (m_pImage && fw > 0 && fh > 0) {
                    MRender::DrawImageFrame(g, m_pImage, MRect(0, 0, w, h), fw * DOWNLOAD_BACK_FRAME, 0, fw, fh,
                                            m_nFrameSize);
                    if (fill > 0)
                        MRender::DrawImageFrame(g, m_pImage, MRect(0, 0, fill, h), fw * DOWNLOAD_FILL_FRAME, 0, fw, fh,
                                                m_nFrameSize);
                }
                MString percent;
                percent.Format(L"%d%%", m_nProgress);
                const Gdiplus::ARGB colour[1] = {m_dwTextColor};
                // There is a single slot here, and -1 as the pressed slot means that no title is
                // shifted.
                if (font.Ok()) DrawPlusTitles(g, font, format, percent, colour, 1, w, h, MRect(), 0, -1);
            } else {
                DrawNineGridSlots(g, m_pImage, fw, fh, m_nFrameSize, w, h, PUSH_STATE_COUNT);
                const Gdiplus::ARGB colours[PUSH_STATE_COUNT] = {m_dwTextColor, m_dwTextColor, m_dwTextColor,
                                                                 TITLE_DISABLED_ARGB};
                if (font.Ok() && !m_strTitle.IsEmpty())
                    DrawPlusTitles(g, font, format, m_strTitle, colours, PUSH_STATE_COUNT, w, h, MRect(), 0,
                                   PUSH_STATE_PRESSED);
            }
        }
    }
    // A running download has only slot 0, so the mouse state must not choose the slot; state 2
    // would point past what was rendered.
    ShowSlot(*this, hdc, running ? 0 : m_nState);
    return 1;
}

void DownloadButton::SetDownloadProcess(int percent) {
    if (percent == m_nProgress) return;
    m_nProgress = percent;
    // The percentage is part of the cached picture, so the first argument is 1 to have it rendered
    // again, not just shown again.
    UpdateControl(1, 0);
}

} // namespace Qelvo
