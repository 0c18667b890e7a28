/*
 * Keeps a thumb's visual state and paces cursor reads during a drag, with one lock guarding state,
 * polling flag and last poll time. StartPolling opens a run, Poll yields a position once the
 * interval has passed, and Release ends the run. The owner and cursor calls come after these
 * methods have let go of the lock.
 */
#include "PolledDrag.h"
#include "PaintManager.h"

namespace Qelvo {

PolledDrag::PolledDrag() : m_nState(THUMB_STATE_NORMAL), m_bPolling(0), m_dwLastPoll(0) {}

int PolledDrag::GetState() {
    Lock lock(m_cs);
    return m_nState;
}

int PolledDrag::IsPolling() {
    Lock lock(m_cs);
    return m_bPolling;
}

DWORD PolledDrag::GetLastPoll() {
    Lock lock(m_cs);
    return m_dwLastPoll;
}

bool PolledDrag::SetState(int state) {
    Lock lock(m_cs);
    if (m_nState == state) return false;
    m_nState = state;
    return true;
}

bool PolledDrag::Release(bool enabled, bool onThumb) {
    Lock lock(m_cs);
    // Polling ends even for a disabled owner, whose state then stays untouched.
    m_bPolling = 0;
    if (!enabled) return false;
    const int state = onThumb ? THUMB_STATE_HOVER : THUMB_STATE_NORMAL;
    if (m_nState == state) return false;
    m_nState = state;
    return true;
}

int PolledDrag::OwnerRelease(MControl& owner, bool onThumb) {
    const bool enabled = owner.IsEnabled() != 0;
    const bool changed = Release(enabled, onThumb);
    if (changed) owner.UpdateControl(0, 0);
    // The click goes out even when the state did not change; the result reports only the change.
    if (enabled) owner.SendMessageW(NOTIFY_CLICK, 0, 0);
    return changed ? 1 : 0;
}

HWND PolledDrag::OwnerWindow(MControl& owner) {
    PaintManager* manager = owner.GetManager();
    return manager ? manager->GetPaintWnd() : nullptr;
}

void PolledDrag::StartPolling() {
    Lock lock(m_cs);
    m_bPolling = 1;
    // Stamping the start makes the first due poll wait a whole interval.
    m_dwLastPoll = ::GetTickCount();
}

int PolledDrag::Poll(HWND frame, MPoint& pt) {
    {
        Lock lock(m_cs);
        if (!m_bPolling) return POLL_IDLE;
        const DWORD now = ::GetTickCount();
        // Unsigned difference: right across the tick count's wrap.
        if (m_nState != THUMB_STATE_DRAGGING || now - m_dwLastPoll <= DRAG_POLL_INTERVAL_MS) return POLL_WAIT;
        // Stamped under the same lock as the test, so two callers cannot both take one interval.
        m_dwLastPoll = now;
    }
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    // Without a frame the point stays in screen coordinates.
    if (frame) ::ScreenToClient(frame, &cursor);
    pt = MPoint(cursor.x, cursor.y);
    return POLL_DUE;
}

} // namespace Qelvo
