/*
 * Draws a push button whose background, title and optional badge are prepared once per state in a
 * slot cache, from which ShowSlot picks by m_nState. DrawControl fills the background with GDI+
 * first and then writes the title over it, by GDI or GDI+ according to m_bGDIText. In the GDI path
 * a nonzero upgrade status adds the badge, and SetUpgradeStatus asks for a redraw when that status
 * changes.
 */
#include "Buttons.h"
#include "ButtonFaces.h"
#include "MRender.h"
#include "PushButtonStates.h"
#include "SlotCache.h"
#include "TitleText.h"
#include "ValueConvert.h"

namespace Qelvo {

namespace {
// The badge: "1" in a 16-pixel square one pixel in from the top right corner.
constexpr const wchar_t* UPGRADE_BADGE_TEXT = L"1";
constexpr int UPGRADE_BADGE_SIZE = 16;
constexpr int UPGRADE_BADGE_INSET = 1;
} // namespace

UpgradeButton::UpgradeButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled)
    : PushVariantBase(parent, id, rect, title, visible, enabled, PUSH_VARIANT_NO_CURSOR),
      m_nFrameSize(BUTTON_DEFAULT_CORNER),
      m_nUpgradeStatus(0) {
    m_uAlignment = DT_CENTER;
}

UpgradeButton::~UpgradeButton() = default;

int UpgradeButton::DrawControl(HDC& hdc, MRect) {
    if (!GetUpdate()) {
        if (HDC cache = PrepareSlots(*this, hdc, PUSH_STATE_COUNT)) {
            const int w = m_rcControl.Width(), h = m_rcControl.Height();
            {
                // The inner scope destroys this Graphics before GDI writes to the same device
                // context, so the two libraries do not have drawing pending on it together.
                Gdiplus::Graphics g(cache);
                // An image that already has the control's size is drawn unscaled; any other size
                // is stretched as a nine-part grid, with m_nFrameSize as the corner size.
                if (w == m_nImageWidth && h == m_nImageHeight)
                    DrawNaturalSlots(g, m_pImage, m_nImageWidth, m_nImageHeight, w, 0, PUSH_STATE_COUNT);
                else
                    DrawNineGridSlots(g, m_pImage, m_nImageWidth, m_nImageHeight, m_nFrameSize, w, h, PUSH_STATE_COUNT);
            }
            if (!m_strTitle.IsEmpty()) {
                SetBkMode(cache, TRANSPARENT);
                if (m_bGDIText) {
                    const COLORREF text = ArgbToColorref(m_dwTextColor);
                    // The three enabled states share one text colour, and only the disabled slot
                    // differs.
                    const COLORREF colours[PUSH_STATE_COUNT] = {text, text, text, TITLE_DISABLED_COLORREF};
                    HFONT font = GetGDIFont();
                    DrawGdiTitles(cache, m_strTitle, font, colours, PUSH_STATE_COUNT, w, h, MRect(), TITLE_GDI_CENTRED);
                    if (m_nUpgradeStatus) {
                        // The badge keeps the text colour in the disabled slot too, unlike the
                        // title.
                        const COLORREF badge[PUSH_STATE_COUNT] = {text, text, text, text};
                        // For a control 100 pixels wide the badge spans x 83 to 99 and y 1 to 17,
                        // which keeps the one-pixel inset at the right and top.
                        const MRect corner(w - UPGRADE_BADGE_SIZE - UPGRADE_BADGE_INSET, UPGRADE_BADGE_INSET,
                                           w - UPGRADE_BADGE_INSET, UPGRADE_BADGE_INSET + UPGRADE_BADGE_SIZE);
                        DrawGdiTitles(cache, UPGRADE_BADGE_TEXT, font, badge, PUSH_STATE_COUNT, w, h, corner,
                                      TITLE_GDI_CENTRED);
                    }
                } else {
                    TitleFont font(*this, m_nFontSize);
                    if (font.Ok()) {
                        Gdiplus::Graphics g(cache);
                        g.SetTextRenderingHint((Gdiplus::TextRenderingHint)m_nTextRenderingHint);
                        const Gdiplus::ARGB colours[PUSH_STATE_COUNT] = {m_dwTextColor, m_dwTextColor, m_dwTextColor,
                                                                         TITLE_DISABLED_ARGB};
                        DrawPlusTitles(g, font, TitleFormat(TITLE_CENTRED), m_strTitle, colours, PUSH_STATE_COUNT, w,
                                       h, MRect(), 0, PUSH_STATE_PRESSED);
                    }
                }
            }
        }
    }
    ShowSlot(*this, hdc, m_nState);
    return 1;
}

void UpgradeButton::SetUpgradeStatus(int status) {
    // An unchanged status returns early and so costs no redraw. The value is only tested for being
    // nonzero when drawing, so 1 and 2 look the same.
    if (status == m_nUpgradeStatus) return;
    m_nUpgradeStatus = status;
    UpdateControl(1, 0);
}

} // namespace Qelvo
