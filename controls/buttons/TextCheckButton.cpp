/*
 * Draws a toggle button as an image with a centred title, keeping one ready-made picture per check
 * slot in a cache. DrawControl refills the cache only when GetUpdate returns zero; otherwise it
 * just shows the slot that m_nState selects. The eight title colours run in slot order, four for
 * the unchecked states and then four for the checked ones.
 */
#include "Buttons.h"
#include "ButtonFaces.h"
#include "PushButtonStates.h"
#include "SlotCache.h"
#include "TitleText.h"

namespace Qelvo {

TextCheckButton::TextCheckButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled)
    : CheckButtonBase(parent, id, rect, title, visible, enabled, CHECK_KIND_TOGGLE),
      m_dwHoverColor(TEXT_CHECK_DEFAULT_HOVER_COLOR),
      m_dwSelectedColor(TEXT_CHECK_DEFAULT_SELECTED_COLOR),
      m_dwDisabledColor(TEXT_CHECK_DEFAULT_DISABLED_COLOR) {
    m_nImageCount = CHECK_SLOT_COUNT;
    SetTextColor(Gdiplus::Color(TEXT_CHECK_DEFAULT_TEXT_COLOR));
}

TextCheckButton::~TextCheckButton() = default;

int TextCheckButton::DrawControl(HDC& hdc, MRect) {
    if (!GetUpdate()) {
        // Without a cache the drawing is skipped, but ShowSlot still runs and the method still
        // returns 1.
        if (HDC cache = PrepareSlots(*this, hdc, CHECK_SLOT_COUNT)) {
            const int w = m_rcControl.Width(), h = m_rcControl.Height();
            Gdiplus::Graphics g(cache);
            // The offset centres the image vertically: a height of 30 with a 20-pixel image gives
            // 5. An image taller than the control gives a negative offset.
            DrawNaturalSlots(g, m_pImage, m_nImageWidth, m_nImageHeight, w, (h - m_nImageHeight) / 2,
                             CHECK_SLOT_COUNT);
            TitleFont font(*this, m_nFontSize);
            // An empty title or an unusable font leaves the slots with the image alone.
            if (!m_strTitle.IsEmpty() && font.Ok()) {
                g.SetTextRenderingHint((Gdiplus::TextRenderingHint)m_nTextRenderingHint);
                // A checked button under a press previews the normal colour.
                const Gdiplus::ARGB colours[CHECK_SLOT_COUNT] = {
                    m_dwTextColor,     m_dwHoverColor, m_dwSelectedColor, m_dwDisabledColor,
                    m_dwSelectedColor, m_dwHoverColor, m_dwTextColor,     m_dwDisabledColor};
                // The colour array is indexed by slot, so its order must stay in step with the
                // check slots: entry 2 is unchecked and pressed, entry 6 checked and pressed.
                DrawPlusTitles(g, font, TitleFormat(TITLE_CENTRED), m_strTitle, colours, CHECK_SLOT_COUNT, w, h,
                               MRect(), 0, PUSH_STATE_PRESSED);
            }
        }
    }
    ShowSlot(*this, hdc, m_nState);
    return 1;
}

void TextCheckButton::SetTextButtonColor(Gdiplus::Color normal, Gdiplus::Color hover, Gdiplus::Color selected,
                                         Gdiplus::Color disabled) {
    SetTextColor(normal);
    m_dwHoverColor = hover.GetValue();
    m_dwSelectedColor = selected.GetValue();
    m_dwDisabledColor = disabled.GetValue();
}

} // namespace Qelvo
