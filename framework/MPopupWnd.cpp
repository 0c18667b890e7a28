/*
 * Implements a popup window as a thin shell: window messages, creation, sizing and closing are
 * handed to shared LibraryWindow functions, together with this object or its handle. InitUI,
 * UISize and OnMessage have empty default behaviour, so a popup with nothing to add can leave them
 * alone. The owner is a plain pointer, null until SetParent is called, and notifications travel to
 * it through SendMessageToParent.
 */
#include "MPopupWnd.h"
#include "MDialog.h"
#include "LibraryWindow.h"

namespace Qelvo {

MPopupWnd::MPopupWnd() : m_pOwner(nullptr), m_crColorKey(POPUP_DEFAULT_COLOR_KEY), m_nAlpha(OPAQUE_ALPHA), m_bPosChanging(0) {}

MPopupWnd::~MPopupWnd() {
    // ReleaseWindow is given the handle, so m_hWnd may be cleared only after this call.
    LibraryWindow::ReleaseWindow(m_hWnd, this, &m_paintManager);
    m_hWnd = nullptr;
}

// --- MWindow ---

LRESULT MPopupWnd::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return LibraryWindow::PopupWindowMessage(*this, m_pPrevProc, msg, wParam, lParam);
}

BOOL MPopupWnd::OnInitDialog() { return LibraryWindow::PopupInitDialog(*this); }

// --- popup virtuals ---

MObject* MPopupWnd::GetParent() { return m_pOwner; }
void MPopupWnd::InitUI(MRect) {}
void MPopupWnd::UISize(MRect) {}
LRESULT MPopupWnd::OnMessage(UINT, UINT, WPARAM, LPARAM) { return 0; }

LRESULT MPopupWnd::OnUserCloseWindow(WPARAM wParam, LPARAM lParam) {
    return LibraryWindow::PopupUserClose(m_hWnd, wParam, lParam);
}

void MPopupWnd::CloseWindow() { LibraryWindow::PostClose(m_hWnd); }

LRESULT MPopupWnd::OnCreate(CREATESTRUCT*) { return LibraryWindow::PopupCreate(m_hWnd); }

LRESULT MPopupWnd::OnSize(UINT, int, int) { return LibraryWindow::PopupSize(*this); }

LRESULT MPopupWnd::OnNcActivate(WPARAM active) { return LibraryWindow::PopupNcActivate(m_hWnd, active); }

LRESULT MPopupWnd::OnWindowPosChanged(WINDOWPOS* pos) {
    return LibraryWindow::PopupWindowPosChanged(*this, m_bPosChanging, pos);
}

LRESULT MPopupWnd::PostNcDestroy() { return 0; }

// --- owner ---

void MPopupWnd::SetParent(MObject* owner) { m_pOwner = owner; }

int MPopupWnd::SendMessageToParent(UINT code, WPARAM wParam, LPARAM lParam) {
    // Only a control has the OnMessage side channel.
    MControl* owner = dynamic_cast<MControl*>(m_pOwner);
    // The cast gives null for a missing owner as well as for one that is no MControl; either way
    // the message is dropped and 0 returned.
    if (!owner) return 0;
    return (int)owner->OnMessage(0, code, (UINT)wParam, (LONG)lParam);
}

// --- window setup ---

void MPopupWnd::SetupBackTranslucent() { LibraryWindow::ApplyTranslucency(*this, m_nAlpha, m_crColorKey); }

void MPopupWnd::SetupRegion(int corner) { LibraryWindow::SetupRoundRegion(m_hWnd, corner); }

} // namespace Qelvo
