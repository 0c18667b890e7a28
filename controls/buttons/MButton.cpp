/*
 * Provides the basic push button, drawn from an image strip with one look per state. The mouse and
 * enable handlers pass m_nState by reference to the shared state functions, which change it and
 * send the notifications. Drawing renders all four looks into a cache when needed and then shows
 * the slot that m_nState names, so a state change costs only a copy. RenderImageLooks is the
 * alternative rendering with an icon in place of a title.
 */
#include "Buttons.h"
#include "ButtonFaces.h"
#include "PushButtonStates.h"
#include "SlotCache.h"
#include "TitleText.h"
#include "ValueConvert.h"

namespace Qelvo {

namespace {
// The image buttons' icon sits a little right of and above the slot's centre.
constexpr int ICON_SHIFT_X = 2;
constexpr int ICON_SHIFT_Y = -4;
} // namespace

MButton::MButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1),
      m_nState(PUSH_STATE_NORMAL),
      m_nFrameSize(BUTTON_DEFAULT_CORNER),
      m_rcText(0, 0, 0, 0) {
    m_uAlignment = DT_CENTER;
}

MButton::~MButton() = default;

// --- MControl ---

void MButton::RenderLooks(HDC& hdc) {
    if (GetUpdate()) return;
    HDC cache = PrepareSlots(*this, hdc, PUSH_STATE_COUNT);
    if (!cache) return;
    const int w = m_rcControl.Width(), h = m_rcControl.Height();
    {
        // This scope ends the GDI+ object before GDI draws titles on the same DC.
        Gdiplus::Graphics g(cache);
        DrawNineGridSlots(g, m_pImage, m_nImageWidth, m_nImageHeight, m_nFrameSize, w, h, PUSH_STATE_COUNT);
    }
    if (m_strTitle.IsEmpty()) return;
    SetBkMode(cache, TRANSPARENT);
    if (m_bGDIText) {
        const COLORREF text = ArgbToColorref(m_dwTextColor);
        const COLORREF colours[PUSH_STATE_COUNT] = {text, text, text, TITLE_DISABLED_COLORREF};
        DrawGdiTitles(cache, m_strTitle, GetGDIFont(), colours, PUSH_STATE_COUNT, w, h, m_rcText, TITLE_GDI_CENTRED);
        return;
    }
    TitleFont font(*this, m_nFontSize);
    // Without a usable font the faces stay in the cache and only the title is left out.
    if (!font.Ok()) return;
    Gdiplus::Graphics g(cache);
    g.SetTextRenderingHint((Gdiplus::TextRenderingHint)m_nTextRenderingHint);
    const Gdiplus::ARGB colours[PUSH_STATE_COUNT] = {m_dwTextColor, m_dwTextColor, m_dwTextColor,
                                                     TITLE_DISABLED_ARGB};
    DrawPlusTitles(g, font, TitleFormat(TITLE_CENTRED), m_strTitle, colours, PUSH_STATE_COUNT, w, h, m_rcText, 0,
                   PUSH_STATE_PRESSED);
}

void MButton::RenderImageLooks(HDC& hdc) {
    if (GetUpdate()) return;
    HDC cache = PrepareSlots(*this, hdc, PUSH_STATE_COUNT);
    if (!cache) return;
    const int w = m_rcControl.Width(), h = m_rcControl.Height();
    Gdiplus::Graphics g(cache);
    DrawNaturalSlots(g, m_pImage, m_nImageWidth, m_nImageHeight, w, 0, PUSH_STATE_COUNT);
    // The faces are already drawn, so a button without an icon is complete here.
    if (!m_icon.Image()) return;
    const int iw = m_icon.FrameWidth(), ih = m_icon.FrameHeight();
    // Each slot gets the same icon frame, the first. In a slot 40 by 30, a 16 by 16 icon sits at x
    // = 12 + 2 = 14 and y = 7 - 4 = 3.
    for (int i = 0; i < PUSH_STATE_COUNT; ++i)
        DrawNaturalFrame(g, m_icon.Image(), SlotX(i, w) + (w - iw) / 2 + ICON_SHIFT_X, (h - ih) / 2 + ICON_SHIFT_Y, 0,
                         0, iw, ih);
}

int MButton::DrawControl(HDC& hdc, MRect) {
    RenderLooks(hdc);
    ShowSlot(*this, hdc, m_nState);
    return 1;
}

void MButton::SetControlEnabled(int enabled) { PushButtonEnable(*this, m_nState, enabled, PUSH_POLICY_BUTTON); }

int MButton::OnControlMouseMove(UINT, MPoint pt) { return PushButtonMove(*this, m_nState, pt, PUSH_POLICY_BUTTON); }

int MButton::OnControlLButtonDown(UINT, MPoint pt) {
    return PushButtonDown(*this, m_nState, pt, PUSH_POLICY_BUTTON);
}

int MButton::OnControlLButtonUp(UINT, MPoint pt) { return PushButtonUp(*this, m_nState, pt, PUSH_POLICY_BUTTON); }

// --- MButton ---

void MButton::SetFrameSize(int size) { m_nFrameSize = size; }

// Only stores the rect, which RenderLooks reads at its next rendering; no repaint is requested
// here.
void MButton::SetTextRect(MRect rect) { m_rcText = rect; }

// Returns 0 when loading fails, and the previous icon is gone by then.
int MButton::SetIconImage(LPCWSTR name, int frames) { return m_icon.Load(name, frames); }

} // namespace Qelvo
