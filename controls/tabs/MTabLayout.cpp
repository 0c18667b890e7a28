// The transparent page of a tab strip.
#include "Tabs.h"

namespace Qelvo {

// Groups child controls on a page that paints nothing of its own and answers the mouse only over
// those children.
MTabLayout::MTabLayout(MObject* parent, UINT id, MRect rect, int visible) : MPanel(parent, id, rect, visible, 1) {
    m_nImageCount = 1;
    m_bRunTimer = 1;
}

void MTabLayout::SetControlRect(MRect rect) { m_rcControl = rect; }

// Gaps between the children give 0; m_csControls is held while the list is walked.
int MTabLayout::OnCheckMouseResponse(UINT, MPoint pt) {
    Lock lock(m_csControls);
    for (MControl* child : m_controls)
        if (child->PtInRect(pt)) return 1;
    return 0;
}

int MTabLayout::DrawControl(HDC&, MRect) { return 1; }

} // namespace Qelvo
