// IGroupMember: what a member of a radio-like group offers the group check.
// Radio buttons, select buttons, colour swatches, function buttons and combo
// boxes, swatches with an editor and DPI stage cards implement it, so any of
// them can uncheck any other through this interface alone.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"

namespace Qelvo {

class QELVO_API IGroupMember {
public:
    virtual ~IGroupMember();
    // The check (non-zero: checked).
    virtual int GetCheck() = 0;
    // A copy of the group name.
    virtual MString GetGroupName() = 0;
    // Unchecked by another member: check 0 and visual state 0, nothing more
    // (the group check sends the repaint request, and no notification goes out).
    virtual void ClearGroupCheck() = 0;
    // Ends an open in-place edit before the member is unchecked; nothing by default.
    virtual void EndGroupEdit();
};

} // namespace Qelvo
