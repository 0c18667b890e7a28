/*
 * Renders a push button from three layers, a nine-grid face, an icon and a title, into one cached
 * slot per state, then shows the slot for m_nState. The title is drawn by GDI or GDI+ as
 * m_bGDIText says, with the colours that StateColours supplies. Layers are painted back to front,
 * so their order in DrawControl matters.
 */
#include "Buttons.h"
#include "ButtonFaces.h"
#include "PushButtonStates.h"
#include "SlotCache.h"
#include "TitleText.h"
#include "ValueConvert.h"

namespace Qelvo {

namespace {
// GDI titles: centred on one line with an ellipsis, vertical alignment the control's.
constexpr UINT ICON_TITLE_GDI_FORMAT = DT_CENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;
// GDI+ titles sit one pixel right of and below the text rectangle.
constexpr int ICON_TITLE_SHIFT = 1;
} // namespace

CIconButton::CIconButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled)
    : StateColourButton(parent, id, rect, title, visible, enabled, PUSH_VARIANT_MOVE_CURSOR, ICON_BUTTON_DEFAULT_COLOR,
                        ICON_BUTTON_DEFAULT_COLOR, ICON_BUTTON_DEFAULT_COLOR, ICON_BUTTON_DEFAULT_DISABLED_COLOR),
      m_nFrameSize(BUTTON_DEFAULT_CORNER),
      m_rcIcon(0, 0, 0, 0),
      m_rcText(0, 0, 0, 0) {
    m_uAlignment = DT_CENTER;
}

CIconButton::~CIconButton() = default;

int CIconButton::DrawControl(HDC& hdc, MRect) {
    if (!GetUpdate()) {
        if (HDC cache = PrepareSlots(*this, hdc, PUSH_STATE_COUNT)) {
            const int w = m_rcControl.Width(), h = m_rcControl.Height();
            {
                // The inner block destroys this Graphics before GDI writes text to the same DC.
                // GDI+ may hold back drawing until it is flushed, so mixing the two could put the
                // face over the title.
                Gdiplus::Graphics g(cache);
                DrawNineGridSlots(g, m_pImage, m_nImageWidth, m_nImageHeight, m_nFrameSize, w, h, PUSH_STATE_COUNT);
                // The icon shows only with a title: one frame per state, or the whole image for one frame.
                if (!m_strTitle.IsEmpty() && m_icon.Image()) {
                    const int iw = m_icon.FrameWidth(), ih = m_icon.FrameHeight();
                    const bool single = m_icon.FrameCount() == 1;
                    // Only the left of m_rcIcon is used; the icon is centred vertically in the
                    // control. With h = 30 and ih = 16 it starts at y = 7.
                    for (int i = 0; i < PUSH_STATE_COUNT; ++i)
                        DrawNaturalFrame(g, m_icon.Image(), SlotX(i, w) + m_rcIcon.left, (h - ih) / 2,
                                         single ? 0 : iw * i, 0, iw, ih);
                }
            }
            if (!m_strTitle.IsEmpty()) {
                SetBkMode(cache, TRANSPARENT);
                Gdiplus::ARGB colours[PUSH_STATE_COUNT];
                StateColours(colours);
                if (m_bGDIText) {
                    COLORREF refs[PUSH_STATE_COUNT];
                    for (int i = 0; i < PUSH_STATE_COUNT; ++i) refs[i] = ArgbToColorref(colours[i]);
                    // The empty rectangle selects the whole slot, so m_rcText places the GDI+
                    // title only.
                    DrawGdiTitles(cache, m_strTitle, GetGDIFont(), refs, PUSH_STATE_COUNT, w, h, MRect(),
                                  ICON_TITLE_GDI_FORMAT | m_uVAlignment);
                } else {
                    TitleFont font(*this, m_nFontSize);
                    // If the font cannot be made, the face and icon stay in the cache without a
                    // title.
                    if (font.Ok()) {
                        Gdiplus::Graphics g(cache);
                        g.SetTextRenderingHint((Gdiplus::TextRenderingHint)m_nTextRenderingHint);
                        DrawPlusTitles(g, font, TitleFormat(TITLE_CENTRED), m_strTitle, colours, PUSH_STATE_COUNT, w,
                                       h, m_rcText, ICON_TITLE_SHIFT, -1);
                    }
                }
            }
        }
    }
    ShowSlot(*this, hdc, m_nState);
    return 1;
}

void CIconButton::SetTextRect(MRect text, MRect icon) {
    // Stores the rectangles without asking for a repaint; they take effect when the slots are next
    // rendered.
    m_rcText = text;
    m_rcIcon = icon;
}

} // namespace Qelvo
