// PaintManager: the window's balloon tip, made at first use and shown and
// hidden on behalf of the controls that own its message.
#include "PaintManager.h"
#include "MAirBladder.h"

namespace Qelvo {

int PaintManager::SetAirBladderMsg(LPCWSTR text, POINT pt, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode) {
    if (!m_pAirBladder) {
        m_pAirBladder = new MAirBladder();
        m_pAirBladder->Create(m_hWnd, AIRBLADDER_WINDOW_NAME, AIRBLADDER_WINDOW_STYLE, 0, MRect(), nullptr);
        m_pAirBladder->LoadBKImage(AIRBLADDER_BK_IMAGE);
        m_pAirBladder->LoadArrowLImage(AIRBLADDER_ARROW_LEFT_IMAGE);
        m_pAirBladder->LoadArrowRImage(AIRBLADDER_ARROW_RIGHT_IMAGE);
        m_pAirBladder->LoadArrowTImage(AIRBLADDER_ARROW_TOP_IMAGE);
    }
    return m_pAirBladder->SetAirBladderMsg(text, pt, type, mode);
}

int PaintManager::ShowAirBladder(int show, int ownerId) {
    if (!m_pAirBladder) return 0;
    if (ownerId) {
        // Only the owner of the shown message may hide it.
        if (!show && ownerId != m_nAirBladderOwner) return 0;
        m_nAirBladderOwner = ownerId;
    }
    return m_pAirBladder->ShowWindow(show);
}

} // namespace Qelvo
