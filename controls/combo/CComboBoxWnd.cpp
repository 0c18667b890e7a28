// The combo box's drop-down window: a layered popup holding the list, the
// choice handed to the owner's OnMessage, the close reported, and a lifetime
// that never ends inside the window's own messages.
#include "Combo.h"

namespace Qelvo {

namespace {
volatile LONG g_liveDropDowns = 0;
} // namespace

CComboBoxWnd::CComboBoxWnd() : m_pList(nullptr), m_nDepth(0), m_bOrphan(false) {
    InterlockedIncrement(&g_liveDropDowns);
    m_paintManager.SetBackColor(COMBO_DROP_FILL, COMBO_DROP_BORDER);
}

CComboBoxWnd::~CComboBoxWnd() {
    m_pList = nullptr;
    InterlockedDecrement(&g_liveDropDowns);
}

LONG CComboBoxWnd::LiveCount() { return g_liveDropDowns; }

// --- MWindow ---

LRESULT CComboBoxWnd::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    ++m_nDepth;
    const LRESULT result = MPopupWnd::OnWindowMessage(msg, wParam, lParam);
    --m_nDepth;
    DeleteIfDone();
    return result;
}

void CComboBoxWnd::OnDestroyMessage(HWND hwnd) {
    // The list goes with the window (deferred while a walk of it runs).
    m_pList = nullptr;
    m_paintManager.OnDestroyMessage(hwnd);
    DeleteIfDone();
}

bool CComboBoxWnd::DeleteIfDone() {
    if (!m_bOrphan || m_nDepth > 0 || IsWindowAlive()) return false;
    delete this;
    return true;
}

void CComboBoxWnd::Release() {
    SetParent(nullptr);
    m_bOrphan = true;
    if (IsWindowAlive()) ::DestroyWindow(m_hWnd);  // ends in OnDestroyMessage
    else DeleteIfDone();
}

// --- MPopupWnd ---

void CComboBoxWnd::InitUI(MRect client) {
    SetLayeredWindow(1);
    MRect rect = client;
    rect.DeflateRect(COMBO_LIST_INSET_X, COMBO_LIST_INSET_Y);
    m_pList = dynamic_cast<CComboBoxList*>(CreateControl(L"CComboBoxList", COMBO_LIST_ID, rect, L"", 1, 1));
}

void CComboBoxWnd::UISize(MRect) {}

LRESULT CComboBoxWnd::OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) {
    if (id != COMBO_LIST_ID || code != NOTIFY_CLICK) return 0;
    SendMessageToParent(NOTIFY_CLICK, wParam, lParam);
    return 1;
}

LRESULT CComboBoxWnd::OnDestroy() {
    SendMessageToParent(NOTIFY_DROPCLOSE, 0, 0);
    return 0;
}

// --- CComboBoxWnd ---

int CComboBoxWnd::LoadBKImage(MString path) {
    SetBackMode(BACK_MODE_NINEGRID, COMBO_DROP_BACK_CORNER);
    return m_paintManager.LoadBKImage(path);
}

int CComboBoxWnd::LoadBKImage(UINT id, MString type) {
    SetBackMode(BACK_MODE_NINEGRID, COMBO_DROP_BACK_CORNER);
    return m_paintManager.LoadBKImage(id, type);
}

int CComboBoxWnd::AddListItem(LPCWSTR text, int data, LPCWSTR imageName, Gdiplus::ARGB colour) {
    return m_pList ? m_pList->AddItem(text, data, imageName, colour) : -1;
}

void CComboBoxWnd::SetListAlignment(UINT h, UINT v) {
    // Through the list's own virtual: MControlFont's of the same shape is not.
    if (CComboBoxList* list = m_pList) list->SetAlignment(h, v);
}

void CComboBoxWnd::SetListFont(LPCWSTR family, int size, Gdiplus::FontStyle style) {
    if (m_pList) m_pList->SetFont(family, size, style);
}

void CComboBoxWnd::UpdateList() {
    if (m_pList) m_pList->UpdateControl(1, 0);
}

} // namespace Qelvo
