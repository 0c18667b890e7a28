// MEditEx: a single-line rich edit whose text runs in a band centred in its frame.
#include "RichEdit.h"
#include "CTxtWinHost.h"

namespace Qelvo {

MEditEx::MEditEx(MObject* parent, UINT id, MRect rect, LPCWSTR tip, int visible, int enabled)
    : MRichEdit(parent, id, rect, tip, visible, enabled) {
    m_dwStyle = SINGLE_LINE_EDIT_STYLE;
}

void MEditEx::SetControlRect(MRect rect) {
    m_rcControl = rect;
    if (!m_pHost) return;
    // 16 pixels (17 for an odd height) centred vertically.
    const int band = rect.Height() / 2 - EDITEX_HALF_BAND;
    m_rcPadding.top = band;
    m_rcPadding.bottom = band;
    LayoutText(MRect(rect.left + m_rcPadding.left, rect.top + band, rect.right - m_rcPadding.right, rect.bottom - band),
               0, false);
}

int MEditEx::DrawControl(HDC& hdc, MRect clip) {
    DrawFrame(hdc, m_rcControl.Width(), true, true);
    DrawServices(hdc, clip);
    return 1;
}

} // namespace Qelvo
