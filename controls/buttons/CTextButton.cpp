/*
 * Draws a button that is only its title, in a different colour for each push state. The slots are
 * rendered once with GDI text, and a state change then just shows another slot.
 */
#include "Buttons.h"
#include "ButtonFaces.h"
#include "PushButtonStates.h"
#include "SlotCache.h"
#include "TitleText.h"
#include "ValueConvert.h"

namespace Qelvo {

CTextButton::CTextButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled)
    : StateColourButton(parent, id, rect, title, visible, enabled, PUSH_VARIANT_TEXT, TEXT_BUTTON_DEFAULT_NORMAL_COLOR,
                        TEXT_BUTTON_DEFAULT_HOVER_COLOR, TEXT_BUTTON_DEFAULT_PRESSED_COLOR,
                        TEXT_BUTTON_DEFAULT_DISABLED_COLOR) {}

CTextButton::~CTextButton() = default;

int CTextButton::DrawControl(HDC& hdc, MRect) {
    if (!GetUpdate()) {
        HDC cache = PrepareSlots(*this, hdc, PUSH_STATE_COUNT);
        // With an empty title the slots stay as PrepareSlots left them.
        if (cache && !m_strTitle.IsEmpty()) {
            SetBkMode(cache, TRANSPARENT);
            Gdiplus::ARGB argb[PUSH_STATE_COUNT];
            StateColours(argb);
            COLORREF colours[PUSH_STATE_COUNT];
            // StateColours yields ARGB values but GDI text takes a COLORREF, which has red and
            // blue the other way round and no alpha.
            for (int i = 0; i < PUSH_STATE_COUNT; ++i) colours[i] = ArgbToColorref(argb[i]);
            DrawGdiTitles(cache, m_strTitle, GetGDIFont(), colours, PUSH_STATE_COUNT, m_rcControl.Width(),
                          m_rcControl.Height(), MRect(), TITLE_GDI_CENTRED);
        }
    }
    ShowSlot(*this, hdc, m_nState);
    return 1;
}

} // namespace Qelvo
