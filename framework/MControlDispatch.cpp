// Mouse, wheel, key and timer dispatch through a control tree. Each level
// decides whether its hot child, itself or its other children get an event;
// children are walked under the level's control lock.
#include "MControl.h"
#include "PaintManager.h"

namespace Qelvo {

// ===== mouse moves =====

int MControl::OnMouseMove(UINT flags, MPoint pt) {
    if (!m_bVisible || !m_bResponse) return 0;
    // The hook below takes pt by reference and may change it, so the point as received is kept:
    // PointForChild gets both when the event goes on to a child.
    const MPoint raw = pt;
    OnMousePointChange(pt);

    MControl* previous = nullptr;
    // Read once and used again further down, so one call treats this control as a leaf from start
    // to end.
    const bool leaf = NoChildWork();
    if (!leaf) {
        Lock lock(m_csControls);
        // While the hot child accepts the point, it alone gets the move: this control's tooltip,
        // cursor and move hook are skipped, and so are the other children.
        if (MControl* hot = m_pHotChild) {
            MPoint childPt = PointForChild(hot, raw, pt);
            // A drag keeps its target even outside it.
            if ((hot->PtInRect(childPt) && hot->OnCheckMouseResponse(flags, childPt)) || m_bPressed)
                return hot->OnMouseMove(flags, childPt) ? 1 : 0;
        }
        // Later only tested for null, never followed, because a handler called in between may have
        // removed that child.
        previous = m_pHotChild;
        m_pHotChild = nullptr;
    }

    // The id test keeps a tooltip that is already set from being set again on every move.
    if (!m_strTooltip.IsEmpty() && PtInRect(pt) && OnCheckMouseResponse(flags, pt) && m_pManager &&
        m_pManager->GetTooltipCtrlID() != (int)m_uID) {
        m_pManager->SetTooltip(m_strTooltip, m_rcControl);
        m_pManager->SetTooltipCtrlID((int)m_uID);
    }

    OnControlSetCursor(flags, pt);
    int result = OnControlMouseMove(flags, pt);
    if (m_bLeaveTrack) m_bMouseOutside = PtInRect(pt) ? 0 : 1;
    // Pressed with no hot child means the press belongs to this control itself, so its children do
    // not see the drag.
    if (m_bPressed || leaf) return result;

    // Every child sees the move, so a child that was left notices it.
    Lock lock(m_csControls);
    // The walk does not stop at a match, so where children overlap, the last one visited that
    // answers the move becomes hot.
    WalkChildren(m_controls, [&](MControl* child) {
        MPoint childPt = PointForChild(child, raw, pt);
        if (child->OnMouseMove(flags, childPt)) {
            result = 1;
            if (child->PtInRect(childPt)) m_pHotChild = child;
        }
        return false;
    });
    // Losing a hot child counts as a result too. If the pointer goes from a child to bare
    // background, previous is set and m_pHotChild is null, and the answer is 1 even when the hook
    // returned 0.
    return previous || m_pHotChild ? 1 : result;
}

// ===== button presses =====

int MControl::Press(UINT flags, MPoint pt, int (MControl::*dispatch)(UINT, MPoint),
                    int (MControl::*hook)(UINT, MPoint)) {
    if (!m_bVisible || !m_bResponse) return 0;
    const MPoint raw = pt;
    OnMousePointChange(pt);
    // Set at each level the press passes through while the point is inside; this is what makes
    // OnMouseMove hold on to the hot child during a drag.
    m_bPressed = m_rcControl.PtInRect(pt) ? 1 : 0;
    if (!NoChildWork()) {
        Lock lock(m_csControls);
        // The hot child is not cleared first: without a match, the child of
        // the last move keeps the press.
        WalkChildren(m_controls, [&](MControl* child) {
            if (child->PtInRect(pt) && child->m_bVisible && child->m_bEnabled && child->m_bResponse)
                m_pHotChild = child;
            return false;
        });
        // The child's answer is final: with a hot child, neither the focus change nor the hook of
        // this control runs, even if the child returns 0.
        if (MControl* hot = m_pHotChild) return (hot->*dispatch)(flags, PointForChild(hot, raw, pt)) ? 1 : 0;
    }
    // The deepest control without a hot child under the pointer takes the focus.
    if (m_pManager && m_pManager->GetFocusControl() != this) m_pManager->SetFocusControl(this);
    return (this->*hook)(flags, pt);
}

// Passing this same method as dispatch makes every level repeat the whole of Press, down to the
// control whose own hook runs.
int MControl::OnLButtonDown(UINT flags, MPoint pt) {
    return Press(flags, pt, &MControl::OnLButtonDown, &MControl::OnControlLButtonDown);
}

int MControl::OnRButtonDown(UINT flags, MPoint pt) {
    return Press(flags, pt, &MControl::OnRButtonDown, &MControl::OnControlRButtonDown);
}

// ===== button releases =====

int MControl::Release(UINT flags, MPoint pt, int (MControl::*dispatch)(UINT, MPoint),
                      int (MControl::*hook)(UINT, MPoint)) {
    if (!m_bVisible || !m_bResponse) return 0;
    const MPoint raw = pt;
    OnMousePointChange(pt);
    // Cleared before the release is passed on and wherever the pointer is, so the next move tests
    // the hot child's bounds again.
    m_bPressed = 0;
    if (!NoChildWork()) {
        Lock lock(m_csControls);
        // No hit test here: a child that was pressed gets its release even when the pointer has
        // left it.
        if (MControl* hot = m_pHotChild) return (hot->*dispatch)(flags, PointForChild(hot, raw, pt)) ? 1 : 0;
    }
    return (this->*hook)(flags, pt);
}

int MControl::OnLButtonUp(UINT flags, MPoint pt) {
    return Release(flags, pt, &MControl::OnLButtonUp, &MControl::OnControlLButtonUp);
}

int MControl::OnRButtonUp(UINT flags, MPoint pt) {
    return Release(flags, pt, &MControl::OnRButtonUp, &MControl::OnControlRButtonUp);
}

// ===== double clicks =====

int MControl::DoubleClickToChild(UINT flags, MPoint& pt, int (MControl::*dispatch)(UINT, MPoint),
                                 int (MControl::*press)(UINT, MPoint)) {
    // Returns -1 when this control must handle the click itself, otherwise the child's final 0 or
    // 1. As pt is a reference, the caller goes on with the point OnMousePointChange has adjusted.
    const MPoint raw = pt;
    OnMousePointChange(pt);
    m_bPressed = 0;
    if (NoChildWork()) return -1;
    Lock lock(m_csControls);
    MControl* hot = m_pHotChild;
    if (!hot) return -1;
    MPoint childPt = PointForChild(hot, raw, pt);
    if ((hot->*dispatch)(flags, childPt)) return 1;
    // A child that takes no double clicks sees a second press.
    if (!hot->m_bDblClk) return (hot->*press)(flags, childPt) ? 1 : 0;
    return 0;
}

int MControl::OnLButtonDblClk(UINT flags, MPoint pt) {
    if (!m_bVisible || !m_bResponse) return 0;
    const int child = DoubleClickToChild(flags, pt, &MControl::OnLButtonDblClk, &MControl::OnLButtonDown);
    // A 0 also ends here: a child that declined the click does not hand it back to this control.
    if (child >= 0) return child;
    // The hook is called directly rather than through Press, so m_bPressed stays 0 and the focus
    // step is skipped.
    if (!m_bDblClk) return OnControlLButtonDown(flags, pt);
    if (m_bDblClkNotify && m_rcControl.PtInRect(pt)) SendMessageW(NOTIFY_DBLCLICK, flags, (LONG)(LONG_PTR)&pt);
    return OnControlLButtonDblClk(flags, pt);
}

int MControl::OnRButtonDblClk(UINT flags, MPoint pt) {
    if (!m_bVisible || !m_bResponse) return 0;
    const int child = DoubleClickToChild(flags, pt, &MControl::OnRButtonDblClk, &MControl::OnRButtonDown);
    if (child >= 0) return child;
    return m_bDblClk ? OnControlRButtonDblClk(flags, pt) : OnControlRButtonDown(flags, pt);
}

// ===== the wheel =====

int MControl::OnScroll(int type, UINT direction, MPoint pt) {
    if (!m_bVisible || !m_bResponse || !m_bEnabled) return 0;
    const bool leaf = NoChildWork();
    if (!leaf) {
        Lock lock(m_csControls);
        // A hot child under the pointer decides alone; if it returns 0, this control does not
        // scroll in its place.
        if (MControl* hot = m_pHotChild)
            if (hot->PtInRect(pt) && hot->OnCheckMouseResponse(direction, pt))
                return hot->OnScroll(type, direction, pt) ? 1 : 0;
    }
    if (!PtInRect(pt)) return 0;
    // A container scrolls itself before its children.
    if (OnControlScroll(type, direction, pt)) return 1;
    if (leaf) return 0;
    int result = 0;
    Lock lock(m_csControls);
    // Stops at the first child that scrolls, so one wheel step does not move two siblings.
    WalkChildren(m_controls, [&](MControl* child) {
        if (child->PtInRect(pt) && child->OnScroll(type, direction, pt)) result = 1;
        return result != 0;
    });
    return result;
}

// ===== keys =====

int MControl::OnKeyDown(UINT key, UINT count, UINT modifiers) {
    if (!m_bVisible || !m_bResponse) return 0;
    const bool leaf = NoChildWork();
    if (!leaf) {
        Lock lock(m_csControls);
        // Follow the focus chain: the deepest focused control handles the key.
        MControl* focused = nullptr;
        WalkChildren(m_controls, [&](MControl* child) {
            if (child->m_bFocused) focused = child;
            return focused != nullptr;
        });
        // The focused child's answer is returned as it is, so a key it declines reaches neither
        // its siblings nor this control's hook and notification.
        if (focused) return focused->OnKeyDown(key, count, modifiers);

        // Asked only when no direct child has the focus; unlike a focused child, it can decline
        // and let the search go on.
        if (MControl* hot = m_pHotChild)
            if (hot->OnKeyDown(key, count, modifiers)) return 1;
    }

    int handled = OnControlKeyDown(key, count, modifiers);
    if (!handled && !leaf) {
        Lock walk(m_csControls);
        // This is how an accelerator reaches a control that is neither focused nor hot: each child
        // searches its own subtree the same way until one takes the key.
        WalkChildren(m_controls, [&](MControl* child) {
            handled = child->OnKeyDown(key, count, modifiers) ? 1 : 0;
            return handled != 0;
        });
    }
    // Sent whether or not the key was handled, but not after the early returns above. The locks
    // taken in this call are already released here.
    if (m_bKeyNotify) SendMessageW(NOTIFY_KEYDOWN, key, (LONG)modifiers);
    return handled;
}

// Key releases are not passed down to any child.
int MControl::OnKeyUp(UINT, UINT, UINT) { return 0; }

// ===== timers =====

int MControl::OnTimer() {
    int result = OnControlTimer();
    if (NoChildWork()) return result;
    Lock lock(m_csControls);
    WalkChildren(m_controls, [&](MControl* child) {
        // Checked at every level, so a container needs m_bRunTimer as well, or the timers of the
        // controls inside it are not reached.
        if (child->m_bRunTimer && child->m_bVisible && child->OnTimer()) result = 1;
        return false;
    });
    return result;
}

} // namespace Qelvo
