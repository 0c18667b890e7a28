// The push-button state machine: four visual states (normal, hover, pressed,
// disabled) driven by moves, presses, releases and enabling, with the press
// and click notifications and the state-only repaint requests in their order.
//
// Use: a control keeps an int visual state (PUSH_STATE_*) and a
// PushButtonPolicy naming its differences, and forwards its handlers:
//     int MyButton::OnControlMouseMove(UINT, MPoint pt) { return PushButtonMove(*this, m_nState, pt, kPolicy); }
//     void MyButton::SetControlEnabled(int e) { PushButtonEnable(*this, m_nState, e, kPolicy); }
// The buttons, the combo box face and the colour combo share it this way.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"

namespace Qelvo {

class MControl;

// Visual states, also the index of the strip frame and cache slot shown.
enum { PUSH_STATE_NORMAL = 0, PUSH_STATE_HOVER = 1, PUSH_STATE_PRESSED = 2, PUSH_STATE_DISABLED = 3 };
// Slots a push button renders side by side.
constexpr int PUSH_STATE_COUNT = 4;

// Where the machine sets the mouse cursor.
enum PushCursorPolicy {
    PUSH_CURSOR_MOVES_AND_PRESS,  // hand or arrow on moves, hand on a press
    PUSH_CURSOR_MOVES,            // hand or arrow on moves only
    PUSH_CURSOR_NONE,             // never
};

struct PushButtonPolicy {
    PushCursorPolicy cursor;
    // true: NOTIFY_CLICK goes out before the hover repaint; false: after it.
    bool clickBeforeRepaint;
    // Flag of the repaint request that follows an enabling change.
    int enableRepaintFlag;
    // true: a press sends no NOTIFY_PRESS.
    bool silentPress;
    // true: every release inside clicks, pressed before or not.
    bool clickWithoutPress;
    // true: a release outside leaves the state as it is (a pressed look stays).
    bool keepStateOutside;
};

// What a click does instead of sending NOTIFY_CLICK (null: the notice).
using PushClickAction = void (*)(MControl& control);

// The push button's own policy.
constexpr PushButtonPolicy PUSH_POLICY_BUTTON = {PUSH_CURSOR_MOVES_AND_PRESS, false, 0, false, false, false};
// Text-like buttons: no cursor, the click before the repaint.
constexpr PushButtonPolicy PUSH_POLICY_TEXT = {PUSH_CURSOR_NONE, true, 0, false, false, false};
// Skinned buttons that leave the cursor alone.
constexpr PushButtonPolicy PUSH_POLICY_NO_CURSOR = {PUSH_CURSOR_NONE, false, 0, false, false, false};
// Icon buttons: cursor on moves, none on a press.
constexpr PushButtonPolicy PUSH_POLICY_MOVE_CURSOR = {PUSH_CURSOR_MOVES, false, 0, false, false, false};
// The combo box face: a silent press, every release inside opens.
constexpr PushButtonPolicy PUSH_POLICY_COMBO_FACE = {PUSH_CURSOR_NONE, false, 0, true, true, false};
// The colour combo: every release inside clicks, a release outside keeps the
// pressed look; enabling re-renders.
constexpr PushButtonPolicy PUSH_POLICY_COLOR_COMBO = {PUSH_CURSOR_NONE, false, 1, false, true, true};

// A move: enabled and not pressed, hover inside and normal outside (with the
// cursor), a repaint when the state changed. 1 when it changed.
int PushButtonMove(MControl& control, int& state, MPoint pt, const PushButtonPolicy& policy);
// A press: enabled and inside, pressed, NOTIFY_PRESS, then a repaint when
// the state changed (a press while pressed notifies again). 1 when it changed.
int PushButtonDown(MControl& control, int& state, MPoint pt, const PushButtonPolicy& policy);
// A release: enabled and inside, hover with NOTIFY_CLICK (or click) when the
// state was pressed; outside, normal. 1 when the state changed.
int PushButtonUp(MControl& control, int& state, MPoint pt, const PushButtonPolicy& policy,
                 PushClickAction click = nullptr);
// An enabling change: stores the flag, normal or disabled, a repaint; nothing
// when the flag is unchanged. 1 when it changed.
int PushButtonEnable(MControl& control, int& state, int enabled, const PushButtonPolicy& policy);

} // namespace Qelvo
