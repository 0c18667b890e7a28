#include "PushButtonStates.h"
#include "MControl.h"

namespace Qelvo {

namespace {

// Every control under a move may set the cursor (the router hands a move to
// each one): the shared system cursors are loaded once, and a cursor already
// shown is not set again.
void SetSystemCursor(LPCWSTR id) {
    static const HCURSOR hand = ::LoadCursorW(nullptr, IDC_HAND);
    static const HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    const HCURSOR cursor = id == IDC_HAND ? hand : arrow;
    if (::GetCursor() != cursor) ::SetCursor(cursor);
}

bool Inside(MControl& control, MPoint pt) { return control.GetRect().PtInRect(pt); }

// Moves the state and asks for a state-only repaint when it changed.
int Switch(MControl& control, int& state, int next) {
    if (state == next) return 0;
    state = next;
    control.UpdateControl(0, 0);
    return 1;
}

// The click: the caller's action, else NOTIFY_CLICK.
void Click(MControl& control, PushClickAction click) {
    if (click) click(control);
    else control.SendMessageW(NOTIFY_CLICK, 0, 0);
}

} // namespace

int PushButtonMove(MControl& control, int& state, MPoint pt, const PushButtonPolicy& policy) {
    if (!control.IsEnabled() || state == PUSH_STATE_PRESSED) return 0;
    const bool inside = Inside(control, pt);
    if (policy.cursor != PUSH_CURSOR_NONE) SetSystemCursor(inside ? IDC_HAND : IDC_ARROW);
    return Switch(control, state, inside ? PUSH_STATE_HOVER : PUSH_STATE_NORMAL);
}

int PushButtonDown(MControl& control, int& state, MPoint pt, const PushButtonPolicy& policy) {
    if (!control.IsEnabled() || !Inside(control, pt)) return 0;
    if (policy.cursor == PUSH_CURSOR_MOVES_AND_PRESS) SetSystemCursor(IDC_HAND);
    const int old = state;
    state = PUSH_STATE_PRESSED;
    if (!policy.silentPress) control.SendMessageW(NOTIFY_PRESS, 0, 0);
    if (old == PUSH_STATE_PRESSED) return 0;
    control.UpdateControl(0, 0);
    return 1;
}

int PushButtonUp(MControl& control, int& state, MPoint pt, const PushButtonPolicy& policy, PushClickAction click) {
    if (!control.IsEnabled()) return 0;
    if (!Inside(control, pt)) return policy.keepStateOutside ? 0 : Switch(control, state, PUSH_STATE_NORMAL);
    const bool clicked = policy.clickWithoutPress || state == PUSH_STATE_PRESSED;
    if (clicked && policy.clickBeforeRepaint) Click(control, click);
    const int changed = Switch(control, state, PUSH_STATE_HOVER);
    if (clicked && !policy.clickBeforeRepaint) Click(control, click);
    return changed;
}

int PushButtonEnable(MControl& control, int& state, int enabled, const PushButtonPolicy& policy) {
    if (enabled == control.IsEnabled()) return 0;
    control.MControl::SetControlEnabled(enabled);
    state = enabled ? PUSH_STATE_NORMAL : PUSH_STATE_DISABLED;
    control.UpdateControl(policy.enableRepaintFlag, 0);
    return 1;
}

} // namespace Qelvo
