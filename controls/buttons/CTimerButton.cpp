/*
 * Draws a push button that can count down and click itself when the time is up. SetRun records the
 * start time and sets m_lRunning; timer ticks then re-render the caption with the seconds left
 * until the countdown ends or the user clicks. These values are shared with the timer thread, so
 * they are read and written with interlocked calls.
 */
#include "Buttons.h"
#include "ButtonFaces.h"
#include "MRender.h"
#include "PushButtonStates.h"
#include "SlotCache.h"
#include "TitleText.h"

namespace Qelvo {

namespace {
// The focus outline: a dotted line 6 pixels in from the sides, 2 from top and bottom.
constexpr Gdiplus::ARGB TIMER_FOCUS_ARGB = 0xFE4CFF29;
constexpr int TIMER_FOCUS_INSET_X = 6;
constexpr int TIMER_FOCUS_INSET_Y = 2;
constexpr DWORD MS_PER_SECOND = 1000;

// Swapping 0 for 0 leaves the value as it is and returns it, which makes this an atomic read.
LONG Read(volatile LONG& value) { return InterlockedCompareExchange(&value, 0, 0); }
} // namespace

CTimerButton::CTimerButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled)
    : PushVariantBase(parent, id, rect, title, visible, enabled, PUSH_VARIANT_NO_CURSOR),
      m_nFrameSize(TIMER_BUTTON_DEFAULT_CORNER),
      m_dwStart(0),
      m_dwLastRender(0),
      m_lRunning(0) {
    m_uAlignment = DT_CENTER;
    m_bRunTimer = 1;
}

CTimerButton::~CTimerButton() = default;

MString CTimerButton::GetCaption() {
    if (!Read(m_lRunning)) return m_strTitle;
    // Unsigned subtraction gives the right span even when the tick count wraps to 0 in between.
    const DWORD elapsed = GetTickCount() - (DWORD)Read(m_dwStart);
    // Signed arithmetic lets the result fall below 0 when a tick comes late, and the caption then
    // shows 0. If the countdown were 60000 ms, 2500 ms elapsed would give 60 - 2 = 58.
    const long long remaining = (long long)(TIMER_BUTTON_COUNTDOWN_MS / MS_PER_SECOND) - elapsed / MS_PER_SECOND;
    wchar_t seconds[24];
    swprintf(seconds, sizeof(seconds) / sizeof(seconds[0]), L"(%ds)", remaining > 0 ? (int)remaining : 0);
    return m_strTitle + seconds;
}

int CTimerButton::DrawControl(HDC& hdc, MRect) {
    if (!GetUpdate()) {
        if (HDC cache = PrepareSlots(*this, hdc, PUSH_STATE_COUNT)) {
            const int w = m_rcControl.Width(), h = m_rcControl.Height();
            Gdiplus::Graphics g(cache);
            DrawNineGridSlots(g, m_pImage, m_nImageWidth, m_nImageHeight, m_nFrameSize, w, h, PUSH_STATE_COUNT);
            if (m_bFocused) {
                Gdiplus::Pen pen{Gdiplus::Color(TIMER_FOCUS_ARGB), 1};
                pen.SetDashStyle(Gdiplus::DashStyleDot);
                // The outline goes into every slot, so a change of focus must render the slots
                // again.
                for (int i = 0; i < PUSH_STATE_COUNT; ++i)
                    g.DrawRectangle(&pen, SlotX(i, w) + TIMER_FOCUS_INSET_X, TIMER_FOCUS_INSET_Y,
                                    w - 2 * TIMER_FOCUS_INSET_X, h - 2 * TIMER_FOCUS_INSET_Y);
            }
            TitleFont font(*this, m_nFontSize);
            if (!m_strTitle.IsEmpty() && font.Ok()) {
                g.SetTextRenderingHint((Gdiplus::TextRenderingHint)m_nTextRenderingHint);
                const Gdiplus::ARGB colours[PUSH_STATE_COUNT] = {m_dwTextColor, m_dwTextColor, m_dwTextColor,
                                                                 TITLE_DISABLED_ARGB};
                DrawPlusTitles(g, font, TitleFormat(TITLE_CENTRED), GetCaption(), colours, PUSH_STATE_COUNT, w, h,
                               MRect(), 0, PUSH_STATE_PRESSED);
            }
        }
    }
    ShowSlot(*this, hdc, m_nState);
    return 1;
}

int CTimerButton::SetControlFocus(int focus) {
    if (!m_bEnabled) return 0;
    if (focus == m_bFocused) return 1;
    m_bFocused = focus;
    UpdateControl(1, 0);
    return 1;
}

// Runs on the multimedia timer thread. Only the tick that turns running from
// 1 to 0 sends the countdown's click, so a click and a tick never both do.
int CTimerButton::OnControlTimer() {
    // Ticks do nothing while the button is hidden; an expired countdown then ends on a tick after
    // it is visible again.
    if (!Read(m_lRunning) || !m_bVisible) return 0;
    const DWORD now = GetTickCount();
    // Limits how often the slots are rendered, as ticks can come faster than the caption needs.
    if (now - (DWORD)Read(m_dwLastRender) <= TIMER_BUTTON_RERENDER_MS) return 1;
    UpdateControl(1, 0);
    InterlockedExchange(&m_dwLastRender, (LONG)now);
    // The time test comes first, so m_lRunning is cleared only after expiry. The swap succeeds
    // only if the value is still 1, which a user's click may have changed since the test at the
    // top.
    if (now - (DWORD)Read(m_dwStart) > TIMER_BUTTON_COUNTDOWN_MS && InterlockedCompareExchange(&m_lRunning, 0, 1) == 1)
        SendMessageW(NOTIFY_CLICK, 0, 0);
    return 1;
}

int CTimerButton::OnControlLButtonUp(UINT flags, MPoint pt) {
    // The user's click stops the countdown before it is reported.
    if (m_bEnabled && m_nState == PUSH_STATE_PRESSED && m_rcControl.PtInRect(pt)) InterlockedExchange(&m_lRunning, 0);
    return PushVariantBase::OnControlLButtonUp(flags, pt);
}

int CTimerButton::SetRun(int run) {
    if (!m_bEnabled) return GetRun();
    // A last render time of 0 normally lets the next tick render at once.
    InterlockedExchange(&m_dwLastRender, 0);
    InterlockedExchange(&m_dwStart, (LONG)GetTickCount());
    // Set last, so a tick that sees the countdown running also sees its new start time. The expiry
    // swap looks for exactly 1, so run must be 1 for the countdown to end in a click.
    InterlockedExchange(&m_lRunning, run);
    UpdateControl(1, 0);
    return run;
}

int CTimerButton::GetRun() { return (int)Read(m_lRunning); }

} // namespace Qelvo
