#include "MPopupWnd.h"
#include "MDialog.h"
#include "LibraryWindow.h"

namespace Qelvo {

MPopupWnd::MPopupWnd() : m_pOwner(nullptr), m_crColorKey(POPUP_DEFAULT_COLOR_KEY), m_nAlpha(OPAQUE_ALPHA), m_bPosChanging(0) {}

MPopupWnd::~MPopupWnd() {
    LibraryWindow::ReleaseWindow(m_hWnd, this, &m_paintManager);
    m_hWnd = nullptr;
}

// --- MWindow ---

LRESULT MPopupWnd::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT answer = 0;
    if (LibraryWindow::CallHandlers<LibraryWindow::MAP_BASIC>(*this, msg, wParam, lParam, answer)) return answer;
    if (msg == WM_DESTROY) LibraryWindow::RevokeDrop(m_hWnd);
    return LibraryWindow::PassOn(m_paintManager, m_pPrevProc, m_hWnd, msg, wParam, lParam);
}

BOOL MPopupWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL MPopupWnd::OnInitDialog() {
    LibraryWindow::BindPaintManager(m_paintManager, m_hWnd, this);
    m_paintManager.EnableWndDrag(0);
    MRect client;
    if (IsWindowAlive()) ::GetClientRect(m_hWnd, &client);
    InitUI(client);
    return TRUE;
}

// --- popup virtuals ---

MObject* MPopupWnd::GetParent() { return m_pOwner; }
void MPopupWnd::InitUI(MRect) {}
void MPopupWnd::UISize(MRect) {}
LRESULT MPopupWnd::OnMessage(UINT, UINT, WPARAM, LPARAM) { return 0; }

LRESULT MPopupWnd::OnUserCloseWindow(WPARAM wParam, LPARAM lParam) {
    LibraryWindow::PostClose(m_hWnd, wParam, lParam);
    return 1;
}

void MPopupWnd::CloseWindow() { LibraryWindow::PostClose(m_hWnd); }

LRESULT MPopupWnd::OnCreate(CREATESTRUCT*) {
    LibraryWindow::ApplyToolWindowStyle(m_hWnd);
    return 1;
}

LRESULT MPopupWnd::OnSize(UINT, int, int) {
    MRect client;
    if (IsWindowAlive()) ::GetClientRect(m_hWnd, &client);
    UISize(client);
    if (IsWindowAlive()) ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return 0;
}

LRESULT MPopupWnd::OnMouseMove(UINT, MPoint) { return 0; }
LRESULT MPopupWnd::OnMouseLeave(WPARAM, LPARAM) { return 0; }
LRESULT MPopupWnd::OnMouseHover(WPARAM, LPARAM) { return 0; }
LRESULT MPopupWnd::OnMouseWheel(UINT, short, MPoint) { return 0; }
LRESULT MPopupWnd::OnLButtonDown(UINT, MPoint) { return 0; }
LRESULT MPopupWnd::OnLButtonUp(UINT, MPoint) { return 0; }
LRESULT MPopupWnd::OnLButtonDblClk(UINT, MPoint) { return 0; }
LRESULT MPopupWnd::OnRButtonDown(UINT, MPoint) { return 0; }
LRESULT MPopupWnd::OnRButtonUp(UINT, MPoint) { return 0; }
LRESULT MPopupWnd::OnRButtonDblClk(UINT, MPoint) { return 0; }
LRESULT MPopupWnd::OnKeyDown(UINT, UINT, UINT) { return 0; }
LRESULT MPopupWnd::OnNcHitTest(MPoint) { return 0; }
LRESULT MPopupWnd::OnGetMinMaxInfo(MINMAXINFO*) { return 0; }
LRESULT MPopupWnd::OnNcCalcSize(WPARAM, LPARAM) { return 0; }

LRESULT MPopupWnd::OnNcActivate(WPARAM active) {
    if (!active) LibraryWindow::PostClose(m_hWnd);
    return 1;
}

LRESULT MPopupWnd::OnWindowPosChanging(WINDOWPOS*) { return 0; }

LRESULT MPopupWnd::OnWindowPosChanged(WINDOWPOS* pos) {
    LibraryWindow::ReentryGuard guard(m_bPosChanging);
    if (guard.Reentered() || !pos) return 1;
    LibraryWindow::RaiseAndResend(m_hWnd, pos);
    OnSize(0, pos->cx, pos->cy);
    return 1;
}

LRESULT MPopupWnd::OnPaint() { return 0; }
void MPopupWnd::OnTimer(UINT) {}
LRESULT MPopupWnd::OnNcPaint(HRGN) { return 0; }
LRESULT MPopupWnd::OnClose() { return 1; }
LRESULT MPopupWnd::PostNcDestroy() { return 0; }
LRESULT MPopupWnd::OnDestroy() { return 0; }

// --- MObject ---

LRESULT MPopupWnd::OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    return OnMessage(id, code, wParam, lParam);
}

LRESULT MPopupWnd::OnControlUpdate(MRect rect, int flag, MControl* control) {
    return m_paintManager.OnControlUpdate(rect, flag, control);
}

// --- owner ---

void MPopupWnd::SetParent(MObject* owner) { m_pOwner = owner; }

int MPopupWnd::SendMessageToParent(UINT code, WPARAM wParam, LPARAM lParam) {
    // Only a control has the OnMessage side channel.
    MControl* owner = dynamic_cast<MControl*>(m_pOwner);
    if (!owner) return 0;
    return (int)owner->OnMessage(0, code, (UINT)wParam, (LONG)lParam);
}

// --- forwarders ---

MControl* MPopupWnd::CreateArea(LPCWSTR className, UINT id, MRect rect, LPCWSTR text, int a, int b) {
    return m_paintManager.CreateControl(0, this, className, id, rect, text, a, b);
}

MControl* MPopupWnd::CreateControl(LPCWSTR className, UINT id, MRect rect, LPCWSTR text, int a, int b) {
    return m_paintManager.CreateControl(1, this, className, id, rect, text, a, b);
}

MControl* MPopupWnd::GetControl(UINT id) { return m_paintManager.GetControl(id); }
int MPopupWnd::LoadBKImage(MString path) { return m_paintManager.LoadBKImage(path); }
int MPopupWnd::LoadBKImage(UINT id, MString type) { return m_paintManager.LoadBKImage(id, type); }
void MPopupWnd::SetBackMode(enumBackMode mode, int corner) { m_paintManager.SetBackMode(mode, corner); }
void MPopupWnd::SetScrollResID(UINT v, UINT h) { m_paintManager.SetScrollResID(v, h); }
void MPopupWnd::SetLayeredWindow(int layered) { m_paintManager.SetLayeredWindow(layered); }

void MPopupWnd::SetupBackTranslucent() { LibraryWindow::ApplyTranslucency(*this, m_nAlpha, m_crColorKey); }

void MPopupWnd::SetupRegion(int corner) { LibraryWindow::SetupRoundRegion(m_hWnd, corner); }

} // namespace Qelvo
