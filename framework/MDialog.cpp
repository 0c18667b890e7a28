/*
 * Connects a dialog window to its paint manager, which holds the controls and does the drawing
 * work, and gives derived dialogs hooks to override. A window message is offered to the handler
 * map first and goes on to the paint manager and the previous window procedure if no handler takes
 * it. OnInitDialog must bind the paint manager before InitUI, where a derived dialog can create
 * its controls. Notifications from controls come in through OnBaseMessage and end in OnMessage.
 * Closing takes two posted steps: the Do methods post WM_USERCLOSEWINDOW with a result, and
 * OnUserCloseWindow posts WM_CLOSE with the same value.
 */
#include "MDialog.h"
#include "Manager.h"
#include "LibraryWindow.h"

namespace Qelvo {

// These defaults describe an opaque window without a colour key. SetupBackTranslucent reads both
// values each time it runs, so later changes take effect at its next call.
MDialog::MDialog() : m_crColorKey(NO_COLOR_KEY), m_nAlpha(OPAQUE_ALPHA), m_nTooltipCtrlID(0) {}

MDialog::~MDialog() {}

// --- MWindow ---

LRESULT MDialog::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT answer = 0;
    // A handler that takes the message supplies the answer itself, and the paint manager does not
    // see that message through PassOn.
    if (LibraryWindow::CallHandlers<LibraryWindow::MAP_BASIC>(*this, msg, wParam, lParam, answer)) return answer;
    return LibraryWindow::PassOn(m_paintManager, m_pPrevProc, m_hWnd, msg, wParam, lParam);
}

BOOL MDialog::PreTranslateMessage(MSG* msg) { return m_paintManager.PreTranslateMessage(msg) ? TRUE : FALSE; }

BOOL MDialog::OnInitDialog() {
    // Init comes first so that CreateControl and the other forwarders already have a bound manager
    // when InitUI calls them.
    m_paintManager.Init(m_hWnd, this);
    // The client rectangle is read before InitUI because InitUI receives it as its layout area.
    if (IsWindowAlive()) ::GetClientRect(m_hWnd, &m_rcClient);
    InitUI(m_rcClient);
    return TRUE;
}

void MDialog::OnDestroyMessage(HWND hwnd) {
    // The manager's data is destroyed just for the window it paints; PostNcDestroy runs for
    // whichever handle arrives.
    if (hwnd == m_paintManager.GetPaintWnd()) m_paintManager.DestroyData();
    PostNcDestroy();
}

// --- frame virtuals ---

POINT MDialog::GetAirBladderPoint(MControl* control, UINT type) {
    POINT pt = {0, 0};
    // A null control yields (0, 0), which SetAirBladderMsg refuses, so the two calls can be
    // chained without a test in between.
    if (!control) return pt;
    MRect rc = control->GetRect();
    pt.x = rc.left;
    pt.y = rc.bottom;
    // The anchor sits on the control's bottom edge, at the left unless type says otherwise. With
    // left 10 and right 110, the centre case gives 10 + 100 / 2 = 60 and the right case 110.
    if (type == AIRBLADDER_POINT_CENTRE) pt.x = rc.left + rc.Width() / 2;
    else if (type == AIRBLADDER_POINT_RIGHT) pt.x = rc.right;
    // Control rectangles are in client coordinates, while the balloon point is returned in screen
    // coordinates.
    ClientToScreen(&pt);
    return pt;
}

void MDialog::OnMinimize() { ShowWindow(SW_MINIMIZE); }
// Works as a toggle: a window that is already maximised is restored.
void MDialog::OnMaximize() { ShowWindow(IsZoomed(m_hWnd) ? SW_RESTORE : SW_MAXIMIZE); }
void MDialog::InitUI(MRect) {}
void MDialog::UISize(MRect) {}
LRESULT MDialog::OnMessage(UINT, UINT, UINT, LONG) { return 0; }

LRESULT MDialog::OnUserCloseWindow(WPARAM wParam, LPARAM lParam) {
    // WM_CLOSE is posted, not sent, so the current handler returns before the close is processed.
    // The result code travels on in wParam.
    if (IsHandleSet()) ::PostMessageW(m_hWnd, WM_CLOSE, wParam, lParam);
    return 1;
}

LRESULT MDialog::OnCreate(CREATESTRUCT*) {
    LibraryWindow::ApplyCaptionlessStyle(m_hWnd);
    return 1;
}

LRESULT MDialog::OnSize(UINT, int, int) {
    // A minimised window skips the translucency setup; the later steps still run.
    if (!(IsWindowAlive() && ::IsIconic(m_hWnd))) SetupBackTranslucent();
    if (IsWindowAlive()) ::GetClientRect(m_hWnd, &m_rcClient);
    // A client area of one pixel or less in either direction is not laid out. A minimised window
    // with a 0 by 0 client area therefore keeps its last layout and caption rectangle.
    if (m_rcClient.Width() > 1 && m_rcClient.Height() > 1) {
        UISize(m_rcClient);
        m_paintManager.SetCaptionRect(m_rcClient);
    }
    // FALSE leaves the background unerased, which avoids a flash before the repaint.
    if (IsWindowAlive()) ::InvalidateRect(m_hWnd, &m_rcClient, FALSE);
    return 0;
}

LRESULT MDialog::OnMouseMove(UINT, MPoint) { return 0; }
LRESULT MDialog::OnMouseLeave(WPARAM, LPARAM) { return 0; }
LRESULT MDialog::OnMouseHover(WPARAM, LPARAM) { return 0; }
LRESULT MDialog::OnMouseWheel(UINT, short, MPoint) { return 0; }
LRESULT MDialog::OnLButtonDown(UINT, MPoint) { return 0; }
LRESULT MDialog::OnLButtonUp(UINT, MPoint) { return 0; }
LRESULT MDialog::OnLButtonDblClk(UINT, MPoint) { return 0; }
LRESULT MDialog::OnRButtonDown(UINT, MPoint) { return 0; }
LRESULT MDialog::OnRButtonUp(UINT, MPoint) { return 0; }
LRESULT MDialog::OnRButtonDblClk(UINT, MPoint) { return 0; }
LRESULT MDialog::OnKeyDown(UINT, UINT, UINT) { return 0; }
LRESULT MDialog::OnNcHitTest(MPoint) { return 0; }
LRESULT MDialog::OnGetMinMaxInfo(MINMAXINFO*) { return 0; }
LRESULT MDialog::OnNcCalcSize(WPARAM, LPARAM) { return 0; }
LRESULT MDialog::OnNcActivate(WPARAM) { return 0; }
LRESULT MDialog::OnWindowPosChanging(WINDOWPOS*) { return 1; }
LRESULT MDialog::OnWindowPosChanged(WINDOWPOS*) { return 1; }
LRESULT MDialog::OnPaint() { return 0; }
void MDialog::OnTimer(UINT) {}
LRESULT MDialog::OnNcPaint(HRGN) { return 0; }
LRESULT MDialog::OnClose() { return 1; }
LRESULT MDialog::OnDestroy() { return 0; }
LRESULT MDialog::PostNcDestroy() { return 0; }

// --- MObject ---

LPCWSTR MDialog::GetClassNameW() const { return L"MDialog"; }

// Panels pass their children's notifications up to their parent's OnBaseMessage, so messages from
// nested controls also arrive here.
LRESULT MDialog::OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) { return OnMessage(id, code, wParam, lParam); }

LRESULT MDialog::OnControlUpdate(MRect rect, int flag, MControl* control) {
    return m_paintManager.OnControlUpdate(rect, flag, control);
}

// --- close protocol ---

void MDialog::DoOK() { PostUserClose(CLOSE_RESULT_OK); }
void MDialog::DoCancel() { PostUserClose(CLOSE_RESULT_CANCEL); }
// Closing reports the same result as cancelling, so the receiver cannot tell the two apart.
void MDialog::DoClose() { PostUserClose(CLOSE_RESULT_CANCEL); }
void MDialog::DoYes() { PostUserClose(CLOSE_RESULT_YES); }
void MDialog::DoNo() { PostUserClose(CLOSE_RESULT_NO); }

void MDialog::PostUserClose(WPARAM result) {
    // Without a window handle the request is dropped silently.
    if (IsHandleSet()) ::PostMessageW(m_hWnd, WM_USERCLOSEWINDOW, result, 0);
}

void MDialog::SetupBackTranslucent() { LibraryWindow::ApplyTranslucency(*this, m_nAlpha, m_crColorKey); }

void MDialog::SetupRegion(int) {}

int MDialog::SetAirBladderMsg(LPCWSTR text, POINT pt, AIRBLADDER_TYPE type) {
    // A zero in either coordinate counts as no position and returns 0. A result of 1 means the
    // message was handed to the manager, even if no balloon window exists to show.
    if (pt.x == 0 || pt.y == 0) return 0;
    m_paintManager.SetAirBladderMsg(text, pt, type, AIRBLADDER_MODE_3);
    // The balloon comes up with the message; owner id 0 keeps the owner.
    if (m_paintManager.GetAirBladder()) m_paintManager.ShowAirBladder(SW_SHOW, 0);
    return 1;
}

// --- forwarders ---

int MDialog::LoadBKImage(MString path) { return m_paintManager.LoadBKImage(path); }
int MDialog::LoadBKImage(UINT id, MString type) { return m_paintManager.LoadBKImage(id, type); }
void MDialog::SetBackMode(enumBackMode mode, int corner) { m_paintManager.SetBackMode(mode, corner); }
void MDialog::SetScrollResID(UINT v, UINT h) { m_paintManager.SetScrollResID(v, h); }
void MDialog::SetLayeredWindow(int layered) { m_paintManager.SetLayeredWindow(layered); }
void MDialog::EnableWndDrag(int enable) { m_paintManager.EnableWndDrag(enable); }
void MDialog::SetCaptionRect(MRect rect) { m_paintManager.SetCaptionRect(rect); }
void MDialog::CreateShadow(int show, bool flag) { m_paintManager.CreateShadow(show, flag); }
void MDialog::SetSize(int size) { m_paintManager.SetSize(size); }
void MDialog::SetSharpness(UINT s) { m_paintManager.SetSharpness(s); }
void MDialog::SetDarkness(UINT d) { m_paintManager.SetDarkness(d); }
void MDialog::SetPosition(int x, int y) { m_paintManager.SetPosition(x, y); }
void MDialog::SetShadowColor(COLORREF c) { m_paintManager.SetShadowColor(c); }
void MDialog::SetShadowImage(LPCWSTR path, MRect margins) { m_paintManager.SetShadowImage(path, margins); }
void MDialog::SetShadowImage(UINT id, MRect margins) { m_paintManager.SetShadowImage(id, margins); }
void MDialog::SetShadowShow(int show) { m_paintManager.SetShadowShow(show); }
void MDialog::SetMessage(MString text, MRect rect, int fontSize) { m_paintManager.SetMessage(text, rect, fontSize); }
void MDialog::SetProgress(int progress, MString text, MRect rect) { m_paintManager.SetProgress(progress, text, rect); }
void MDialog::SetTooltip(MString text, MRect rect) { m_paintManager.SetTooltip(text, rect); }
void MDialog::ClearTooltip() { m_paintManager.ClearTooltip(); }
// CreateArea and CreateControl differ in the first argument alone, 0 for an area and 1 for a
// control. Both make this dialog the parent.
MControl* MDialog::CreateArea(LPCWSTR className, UINT id, MRect rect, LPCWSTR text, int a, int b) {
    return m_paintManager.CreateControl(0, this, className, id, rect, text, a, b);
}
MControl* MDialog::CreateControl(LPCWSTR className, UINT id, MRect rect, LPCWSTR text, int a, int b) {
    return m_paintManager.CreateControl(1, this, className, id, rect, text, a, b);
}
MControl* MDialog::GetControl(UINT id) { return m_paintManager.GetControl(id); }
std::list<MControl*>* MDialog::GetControls() { return m_paintManager.GetControls(); }
void MDialog::SetFocusControl(MControl* control) { m_paintManager.SetFocusControl(control); }
void MDialog::SetMTimer(UINT ms) { m_paintManager.SetMTimer(ms); }
void MDialog::KillMTimer(UINT id) { m_paintManager.KillMTimer(id); }

} // namespace Qelvo
