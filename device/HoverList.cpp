/*
 * Turns pointer events into hover and selection changes for a control that keeps its items in a
 * list. Move sets the hover index, which Down and Up then copy into the selection, so neither does
 * a hit test on the items itself.
 */
#include "HoverList.h"

namespace Qelvo {
namespace HoverList {

namespace {
bool Inside(MControl& control, MPoint pt) { return control.GetRect().PtInRect(pt); }

MPoint Local(MControl& control, MPoint pt) {
    const MRect rc = control.GetRect();
    return MPoint(pt.x - rc.left, pt.y - rc.top);
}

void TakeDownTip(MControl& control, TipClear clear) {
    if (clear == TIP_CLEAR_WINDOW) control.ClearTooltip();
    else control.SetTooltip(MString(L""), MRect());
}
} // namespace

int Move(MControl& control, int& hover, MPoint pt, Items& items, TipClear clear) {
    if (!control.IsEnabled()) return 0;
    int next = -1;
    if (Inside(control, pt)) {
        const MPoint local = Local(control, pt);
        ItemView view;
        // The tooltip needs two moves: the first onto an item only makes it the hover item, and
        // the next one over it shows the text.
        if (hover != -1 && items.At(hover, view) && view.rect.PtInRect(local)) {
            const MRect rc = control.GetRect();
            MRect onWindow = view.rect;
            onWindow.OffsetRect(rc.left, rc.top);
            control.SetTooltip(view.tip, onWindow);
            return 1;
        }
        TakeDownTip(control, clear);
        next = items.Under(local);
    } else {
        TakeDownTip(control, clear);
    }
    if (next != hover) {
        hover = next;
        control.UpdateControl(1, 0);
    }
    return 0;
}

int Down(MControl& control, int hover, int& selection, MPoint pt) {
    if (!control.IsEnabled() || !Inside(control, pt)) return 0;
    // A press between items stores -1 and still sends NOTIFY_PRESS; Up then skips NOTIFY_CLICK.
    selection = hover;
    control.SendMessageW(NOTIFY_PRESS, (UINT)selection, 0);
    control.UpdateControl(1, 0);
    return 1;
}

int Up(MControl& control, int hover, int& selection, MPoint pt) {
    if (!control.IsEnabled() || !Inside(control, pt)) return 0;
    if (selection != -1) {
        selection = hover;
        control.SendMessageW(NOTIFY_CLICK, (UINT)selection, 0);
    }
    control.UpdateControl(1, 0);
    return 1;
}

} // namespace HoverList
} // namespace Qelvo
