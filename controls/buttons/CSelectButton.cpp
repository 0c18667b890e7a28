/*
 * Paints a selectable row, a strip image with a title beside it, into one slot per push state. It
 * needs no separate checked slots, since CheckButtonBase gives a checked button of this kind the
 * pressed slot.
 */
#include "Buttons.h"
#include "ButtonFaces.h"
#include "PushButtonStates.h"
#include "SlotCache.h"
#include "TitleText.h"

namespace Qelvo {

namespace {
// The title: a fixed 14-pixel font, 35 pixels in from the left.
constexpr int SELECT_TITLE_SIZE = 14;
constexpr int SELECT_TITLE_LEFT = 35;
} // namespace

CSelectButton::CSelectButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled)
    : GroupedCheckButton(parent, id, rect, title, visible, enabled, CHECK_KIND_SELECT) {
    m_nImageCount = PUSH_STATE_COUNT;
    SetTextColor(Gdiplus::Color(TEXT_CHECK_DEFAULT_TEXT_COLOR));
}

CSelectButton::~CSelectButton() = default;

LPCWSTR CSelectButton::GetClassNameW() const { return L"CSelectButton"; }

int CSelectButton::DrawControl(HDC& hdc, MRect) {
    if (!GetUpdate()) {
        if (HDC cache = PrepareSlots(*this, hdc, PUSH_STATE_COUNT)) {
            const int w = m_rcControl.Width(), h = m_rcControl.Height();
            Gdiplus::Graphics g(cache);
            // The frame keeps its own size and is centred vertically: with h = 40 and a frame 24
            // high, y is 8.
            DrawNaturalSlots(g, m_pImage, m_nImageWidth, m_nImageHeight, w, (h - m_nImageHeight) / 2,
                             PUSH_STATE_COUNT);
            TitleFont font(*this, SELECT_TITLE_SIZE);
            if (!m_strTitle.IsEmpty() && font.Ok()) {
                g.SetTextRenderingHint((Gdiplus::TextRenderingHint)m_nTextRenderingHint);
                // The colours are indexed by state, so the disabled grey has to be the last entry.
                const Gdiplus::ARGB colours[PUSH_STATE_COUNT] = {m_dwTextColor, m_dwTextColor, m_dwTextColor,
                                                                 TITLE_DISABLED_ARGB};
                // The layout starts at 35 and ends at the slot's right edge; in slot 1 with w =
                // 120 that is 155 to 240.
                DrawPlusTitles(g, font, TitleFormat(TITLE_NEAR_CENTRE), m_strTitle, colours, PUSH_STATE_COUNT, w, h,
                               MRect(SELECT_TITLE_LEFT, 0, w, h), 0, -1);
            }
        }
    }
    ShowSlot(*this, hdc, m_nState);
    return 1;
}

} // namespace Qelvo
