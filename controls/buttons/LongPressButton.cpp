/*
 * Repeats a notification while the button is held down. A press records the time and raises a
 * running flag, timer ticks send NOTIFY_LONGPRESS whenever the interval has passed, and a release
 * lowers the flag.
 */
#include "Buttons.h"
#include "PushButtonStates.h"
#include "SlotCache.h"

namespace Qelvo {

LongPressButton::LongPressButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled)
    : MButton(parent, id, rect, title, visible, enabled), m_dwLastRepeat(0), m_lRunning(0) {
    m_bRunTimer = 1;
}

LongPressButton::~LongPressButton() = default;

int LongPressButton::DrawControl(HDC& hdc, MRect) {
    RenderImageLooks(hdc);
    ShowSlot(*this, hdc, m_nState);
    return 1;
}

// Ticks arrive on the multimedia timer thread; the running flag and the time
// are read and written atomically, since a host may press from elsewhere.
int LongPressButton::OnControlTimer() {
    if (!InterlockedCompareExchange(&m_lRunning, 0, 0) || !m_bVisible) return 0;
    if (m_nState != PUSH_STATE_PRESSED) return 1;
    const DWORD now = GetTickCount();
    // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 gives 32.
    if (now - (DWORD)InterlockedCompareExchange(&m_dwLastRepeat, 0, 0) > LONG_PRESS_REPEAT_MS) {
        InterlockedExchange(&m_dwLastRepeat, (LONG)now);
        SendMessageW(NOTIFY_LONGPRESS, 0, 0);
    }
    return 1;
}

int LongPressButton::OnControlMouseMove(UINT flags, MPoint pt) { return MButton::OnControlMouseMove(flags, pt); }

int LongPressButton::OnControlLButtonDown(UINT flags, MPoint pt) {
    if (m_bEnabled && m_rcControl.PtInRect(pt)) {
        // The time is stored before the flag, so a tick that sees the flag set never measures from
        // an older press.
        InterlockedExchange(&m_dwLastRepeat, (LONG)GetTickCount());
        InterlockedExchange(&m_lRunning, 1);
    }
    return MButton::OnControlLButtonDown(flags, pt);
}

int LongPressButton::OnControlLButtonUp(UINT flags, MPoint pt) {
    // Cleared before any other test, so a release outside or on a disabled button also stops the
    // repeats.
    InterlockedExchange(&m_lRunning, 0);
    return MButton::OnControlLButtonUp(flags, pt);
}

} // namespace Qelvo
