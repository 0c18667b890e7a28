// PolledDrag: the drag of a slider's thumb, shared by every slider of the
// library. A press on the thumb starts a drag that also follows the pointer
// on the window's multimedia ticks: a tick reads the cursor at most once per
// DRAG_POLL_INTERVAL_MS and moves the thumb there, so the thumb keeps up
// even when mouse moves go elsewhere. A press beside the thumb makes it jump
// to the pointer and, when it lands under the pointer, drag without polling.
//
// The owner keeps its value and geometry; the drag keeps the thumb state,
// the polling flag and the poll clock. Ticks run on the timer thread while a
// host setter may run on the window's thread, so the drag carries one leaf
// lock (Guard) that the owner also takes around its own value and geometry.
// It is held for computing and storing only: never across a notification, a
// repaint request or a paint-manager call. The thumb callbacks are called
// without it.
#pragma once
#include "QelvoDefs.h"
#include "MControl.h"
#include "MString.h"
#include "QelvoHandles.h"

namespace Qelvo {

// Thumb states of a dragged control.
enum { THUMB_STATE_NORMAL = 0, THUMB_STATE_HOVER = 1, THUMB_STATE_DRAGGING = 2 };
// Shortest time between two polled moves of a drag, in milliseconds.
constexpr DWORD DRAG_POLL_INTERVAL_MS = 60;
// Results of PolledDrag::Move.
enum { DRAG_MOVE_NONE = 0, DRAG_MOVE_STATE = 1, DRAG_MOVE_THUMB = 2 };

class QELVO_API PolledDrag {
public:
    PolledDrag();
    PolledDrag(const PolledDrag&) = delete;
    PolledDrag& operator=(const PolledDrag&) = delete;

    // The leaf lock of the drag, for the owner's value and geometry too.
    CriticalSection& Guard() { return m_cs; }
    // THUMB_STATE_*.
    int GetState();
    // 1 while a drag that began on the thumb polls the pointer.
    int IsPolling();
    // Tick count of the press or the last polled move.
    DWORD GetLastPoll();

    // A press of the enabled owner at pt. onThumb(pt) tells whether pt lies
    // on the thumb; moveThumb(pt) moves the thumb there (and notifies). On the
    // thumb: dragging, with polling from now on; elsewhere the thumb jumps and
    // drags without polling when it landed under the pointer. True when the
    // thumb state changed.
    template <class OnThumb, class MoveThumb>
    bool Press(MPoint pt, OnThumb onThumb, MoveThumb moveThumb) {
        if (onThumb(pt)) {
            const bool changed = SetState(THUMB_STATE_DRAGGING);
            moveThumb(pt);
            StartPolling();
            return changed;
        }
        moveThumb(pt);
        return onThumb(pt) ? SetState(THUMB_STATE_DRAGGING) : false;
    }

    // A mouse move of the enabled owner: while dragging the thumb follows
    // (DRAG_MOVE_THUMB); otherwise, unless the button is held, the state
    // becomes hover on the thumb and normal elsewhere (DRAG_MOVE_STATE when
    // it changed, else DRAG_MOVE_NONE).
    template <class OnThumb, class MoveThumb>
    int Move(MPoint pt, bool buttonHeld, OnThumb onThumb, MoveThumb moveThumb) {
        if (GetState() == THUMB_STATE_DRAGGING) {
            moveThumb(pt);
            return DRAG_MOVE_THUMB;
        }
        if (buttonHeld) return DRAG_MOVE_NONE;
        return SetState(onThumb(pt) ? THUMB_STATE_HOVER : THUMB_STATE_NORMAL) ? DRAG_MOVE_STATE : DRAG_MOVE_NONE;
    }

    // The release: polling stops; while enabled the state becomes hover on
    // the thumb, else normal. True when the state changed.
    bool Release(bool enabled, bool onThumb);

    // A multimedia tick of the visible owner: 0 unless polling; 1 otherwise,
    // after moving the thumb to the cursor (client coordinates of frame)
    // when dragging and more than DRAG_POLL_INTERVAL_MS passed since the
    // last poll.
    template <class MoveThumb>
    int Tick(HWND frame, MoveThumb moveThumb) {
        MPoint pt;
        const int due = Poll(frame, pt);
        if (due == POLL_DUE) moveThumb(pt);
        return due == POLL_IDLE ? 0 : 1;
    }

    // Stores a state; true when it changed.
    bool SetState(int state);

    // The owner's handlers, the same for every slider. Each repaint request
    // and notice goes out with the lock free.
    // A press: nothing while the owner is disabled; else Press, and when the
    // thumb state changed a repaint request and 1.
    template <class OnThumb, class MoveThumb>
    int OwnerPress(MControl& owner, MPoint pt, OnThumb onThumb, MoveThumb moveThumb) {
        if (!owner.IsEnabled() || !Press(pt, onThumb, moveThumb)) return 0;
        owner.UpdateControl(0, 0);
        return 1;
    }
    // A release: Release, a repaint request when the state changed, and
    // NOTIFY_CLICK from an enabled owner (also after a plain press on the
    // track); 1 when the state changed.
    int OwnerRelease(MControl& owner, bool onThumb);
    // A tick: nothing while the owner is hidden; else Tick on its window.
    template <class MoveThumb>
    int OwnerTick(MControl& owner, MoveThumb moveThumb) {
        return owner.IsVisible() ? Tick(OwnerWindow(owner), moveThumb) : 0;
    }

private:
    enum { POLL_IDLE, POLL_WAIT, POLL_DUE };
    // The window the owner's paint manager paints, or null.
    static HWND OwnerWindow(MControl& owner);
    // Polling on, the clock starts now.
    void StartPolling();
    // POLL_IDLE when not polling, POLL_WAIT when no move is due, POLL_DUE
    // with the cursor's client point (the clock restarted).
    int Poll(HWND frame, MPoint& pt);

    CriticalSection m_cs;
    int m_nState;
    int m_bPolling;
    DWORD m_dwLastPoll;
};

} // namespace Qelvo
