// PaintManager: fields and defaults, start and end, the control registry,
// the lifetime of the controls it owns, and the small accessors.
#include "PaintManager.h"
#include "Manager.h"
#include "ControlFactory.h"
#include "MAirBladder.h"
#include "BuiltinFont.h"
#include <algorithm>

namespace Qelvo {

namespace {
constexpr COLORREF DEFAULT_BACK_COLOUR = 0x110B06;
constexpr COLORREF DEFAULT_BORDER_COLOUR = 0x120F0A;
constexpr COLORREF DEFAULT_ENABLED_COLOUR = 0x808080;
// Control-timer ids are (counter + 1) mod 240; this start gives 17 first.
constexpr UINT FIRST_CONTROL_TIMER_COUNTER = 4096;
constexpr int DEFAULT_BACK_CORNER = 4;
constexpr int DEFAULT_OVERLAY_FONT_SIZE = 16;

enum { KIND_AREA = 0, KIND_CONTROL = 1 };

bool WindowAlive(HWND hwnd) { return hwnd && ::IsWindow(hwnd); }

// The caret owner is a rich edit, which derives from MControl through single
// inheritance only, so it and its MControl part share one address.
bool IsCaretOwner(const MRichEdit* owner, const MControl* control) {
    return static_cast<const void*>(owner) == static_cast<const void*>(control);
}
} // namespace

PaintManager::PaintManager()
    : CMTimer(),
      CIDropTarget(nullptr),
      m_pOwner(nullptr),
      m_bInit(0),
      m_hWnd(nullptr),
      m_hDC(nullptr),
      m_crBack(DEFAULT_BACK_COLOUR),
      m_crBorder(DEFAULT_BORDER_COLOUR),
      m_rcCaption(),
      m_nMaxWidth(0),
      m_nMaxHeight(0),
      m_nMinWidth(0),
      m_nMinHeight(0),
      m_ptDrag{0, 0},
      m_bDragArmed(0),
      m_hDragImage(),
      m_bLayered(0),
      m_pBackImage(nullptr),
      m_nBackWidth(0),
      m_nBackHeight(0),
      m_shadow(),
      m_strOverlay(),
      m_nOverlayAlpha(0),
      m_nProgressShown(0),
      m_nProgressTarget(0),
      m_rcOverlay(),
      m_uMTimerId(0),
      m_uLastTimerId(FIRST_CONTROL_TIMER_COUNTER),
      m_bActive(0),
      m_bMouseTracking(0),
      m_bLeftPressed(0),
      m_bCaptured(0),
      m_bWndDrag(1),
      m_uScrollVID(0),
      m_uScrollHID(0),
      m_crDefaultEnabled(DEFAULT_ENABLED_COLOUR),
      m_pHover(nullptr),
      m_pFocus(nullptr),
      m_nTooltipOwner(0),
      m_hTooltip(nullptr),
      m_pAirBladder(nullptr),
      m_nAirBladderOwner(0),
      m_backMode(BACK_MODE_NORMAL),
      m_nBackCorner(DEFAULT_BACK_CORNER),
      m_rcCaret(),
      m_nCaretPhase(0),
      m_bCaretShown(0),
      m_pCaretOwner(nullptr),
      m_hOverlayFont(),
      m_nOverlayFontSize(DEFAULT_OVERLAY_FONT_SIZE),
      m_pBackBits(nullptr),
      m_pDragSource(nullptr),
      m_nDispatchDepth(0),
      m_bDropRegistered(0),
      m_dwWndThread(0),
      m_pTimerControl(nullptr),
      m_uTimerKey(0) {}

PaintManager::~PaintManager() {
    // No tick may reach this object once its destruction has begun.
    m_uMTimerId = 0;
    CMTimer::KillTimer();
    m_deferredMTimerCalls.clear();

    if (WindowAlive(m_hTooltip)) ::DestroyWindow(m_hTooltip);
    m_hTooltip = nullptr;
    if (m_pAirBladder) {
        if (WindowAlive(m_pAirBladder->GetSafeHwnd())) m_pAirBladder->DestroyWindow();
        delete m_pAirBladder;
        m_pAirBladder = nullptr;
    }
    m_hDragImage.Reset();

    DestroyData();

    // A manager that was never initialised (or got controls after
    // DestroyData) still owns what it made.
    ClearAllControls();
    ClearTimers();
    ClearImgResInfo();
    ClearTempFont();
    {
        Lock lock(m_csMTimer);
        m_mtimerControls.clear();
    }
    // Whatever a walk left behind goes now, on whichever thread this runs
    // (deleting a control may defer its children in turn).
    for (;;) {
        std::vector<MControl*> dead;
        {
            Lock lock(m_csControls);
            m_nDispatchDepth = 0;
            dead.swap(m_graveyard);
        }
        if (dead.empty()) break;
        for (MControl* control : dead) delete control;
    }

    // Controls made with kind 2 belong to their callers and outlive us.
    {
        Lock lock(m_csControls);
        for (MControl* control : m_unregistered)
            if (control->m_pManager == this) control->m_pManager = nullptr;
        m_unregistered.clear();
    }
    delete m_pBackImage;
    m_pBackImage = nullptr;
}

// ===== start and end =====

void PaintManager::Init(HWND hwnd, MWindow* owner) {
    if (!WindowAlive(hwnd)) return;
    if (hwnd != m_hWnd) {
        if (m_hDC && m_hWnd) ::ReleaseDC(m_hWnd, m_hDC);
        m_hWnd = hwnd;
        m_hDC = ::GetDC(hwnd);
    }
    m_dwWndThread = ::GetWindowThreadProcessId(hwnd, nullptr);
    m_pOwner = owner;
    ReleaseBackBuffer();  // the first paint makes one for this window
    InitDragDrop();
    SetTargetWnd(hwnd);
    m_bInit = 1;
    m_uScrollVID = LIB_RES_SCROLL_V_PNG;
    m_uScrollHID = LIB_RES_SCROLL_H_PNG;
    BuiltinFont::AddToGdi();  // once for the process, not per window
}

void PaintManager::DestroyData() {
    if (!m_bInit) return;
    m_bInit = 0;

    // The kill waits for a tick in progress, and a tick takes the control
    // lock: when this runs inside a walk (a handler closed the window), the
    // kill waits until the walk is over and the ticks are ignored meanwhile.
    KillMTimer();

    delete m_pBackImage;
    m_pBackImage = nullptr;
    m_nBackWidth = m_nBackHeight = 0;

    if (m_bDropRegistered) {
        ::RevokeDragDrop(m_hWnd);
        m_bDropRegistered = 0;
    }
    if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
    m_hDC = nullptr;
    ReleaseBackBuffer();

    ClearTimers();
    ClearAreaControls();
    ClearControls();
    {
        Lock lock(m_csMTimer);
        m_mtimerControls.clear();
    }
    ClearImgResInfo();
    ClearTempFont();
}

void PaintManager::OnDestroyMessage(HWND hwnd) {
    if (hwnd && hwnd == m_hWnd) DestroyData();
}

int PaintManager::PostNcDestroy() {
    DestroyData();
    return 1;
}

// ===== control registry =====

MControl* PaintManager::CreateControl(int kind, MObject* parent, LPCWSTR className, UINT id, MRect rect,
                                      LPCWSTR text, int a, int b) {
    if (!className || !*className) return nullptr;
    MControl* control = CreateFrameControl(className, parent, id, rect, text, a, b);
    if (!control) return nullptr;
    control->SetManager(this);
    if (kind == KIND_AREA) {
        Lock lock(m_csAreas);
        m_areas.push_back(control);
    } else if (kind == KIND_CONTROL) {
        Lock lock(m_csControls);
        m_controls.push_back(control);
    } else {
        Lock lock(m_csControls);
        m_unregistered.insert(control);
    }
    return control;
}

MControl* PaintManager::CreateArea(MObject* parent, LPCWSTR className, UINT id, MRect rect, LPCWSTR text, int a,
                                   int b) {
    return CreateControl(KIND_AREA, parent, className, id, rect, text, a, b);
}

MControl* PaintManager::CreateControl(MObject* parent, LPCWSTR className, UINT id, MRect rect, LPCWSTR text,
                                      int a, int b) {
    return CreateControl(KIND_CONTROL, parent, className, id, rect, text, a, b);
}

MControl* PaintManager::GetControl(UINT id) {
    // No lock: a handler holding a child's lock may search, and the control
    // lock ranks above the child locks.
    for (std::list<MControl*>* list : {&m_controls, &m_areas}) {
        for (MControl* control : *list) {
            if (!control) continue;
            if (control->GetControlID() == id) return control;
            if (MControl* found = control->GetControl(id)) return found;
        }
    }
    return nullptr;
}

void PaintManager::RemoveControl(MControl* control) {
    if (!control) return;
    bool found = false;
    {
        Lock lock(m_csControls);
        auto it = std::find(m_controls.begin(), m_controls.end(), control);
        if (it != m_controls.end()) {
            m_controls.erase(it);
            MControl::NoteUnlink(&m_controls, control);
            found = true;
        }
    }
    if (found) DisposeControl(control);
}

void PaintManager::ClearAreaControls() {
    std::list<MControl*> gone;
    {
        Lock lock(m_csAreas);
        gone.swap(m_areas);
        MControl::NoteUnlink(&m_areas, nullptr);
    }
    for (MControl* control : gone) DisposeControl(control);
}

void PaintManager::ClearControls() {
    std::list<MControl*> gone;
    {
        Lock lock(m_csControls);
        gone.swap(m_controls);
        MControl::NoteUnlink(&m_controls, nullptr);
    }
    for (MControl* control : gone) DisposeControl(control);
}

void PaintManager::ClearAllControls() {
    ClearAreaControls();
    ClearControls();
}

std::list<MControl*>* PaintManager::GetControls() { return &m_controls; }
std::list<MControl*>* PaintManager::GetAreas() { return &m_areas; }
MWindow* PaintManager::GetMDialog() { return m_pOwner; }

// ===== lifetime of controls =====

void PaintManager::CollectTree(MControl* control, std::vector<MControl*>& out) {
    size_t first = out.size();
    out.push_back(control);
    // Breadth first; each list is copied under its own lock, one at a time.
    for (size_t i = first; i < out.size(); ++i) {
        MControl* c = out[i];
        {
            Lock lock(c->m_csAreas);
            for (MControl* child : c->m_areas)
                if (child) out.push_back(child);
        }
        {
            Lock lock(c->m_csControls);
            for (MControl* child : c->m_controls)
                if (child) out.push_back(child);
        }
    }
}

void PaintManager::ForgetControl(MControl* control) {
    if (!control) return;
    // The control lock serialises this with routing and ticks: once it is
    // ours, no walk is inside any of these controls.
    Lock lock(m_csControls);
    std::vector<MControl*> tree;
    CollectTree(control, tree);
    // Walks in progress on this thread skip every control of the tree, in
    // whichever list they meet it.
    for (MControl* c : tree) MControl::NoteUnlink(nullptr, c);

    const bool uiThread = OnWindowThread();
    for (MControl* c : tree) {
        int id = (int)c->GetControlID();
        if (id != 0 && m_nTooltipOwner == id && m_pHover == c) {
            // The tooltip window belongs to the window's thread.
            if (uiThread) ClearTooltip();
            else m_nTooltipOwner = 0;
        }
        if (m_pHover == c) m_pHover = nullptr;
        if (m_pFocus == c) m_pFocus = nullptr;
        if (IsCaretOwner(m_pCaretOwner, c)) m_pCaretOwner = nullptr;
        if (m_pDragSource == c) {
            m_pDragSource = nullptr;
            m_bDragArmed = 0;
        }
        m_unregistered.erase(c);
        KillTimer(c);
    }
    {
        Lock tickLock(m_csMTimer);
        m_mtimerControls.remove_if([&tree](MControl* c) {
            return std::find(tree.begin(), tree.end(), c) != tree.end();
        });
    }
    // The parents keep the control as their hot child.
    for (MObject* parent = control->GetParantObject(); parent;) {
        MControl* p = dynamic_cast<MControl*>(parent);
        if (!p) break;
        p->ForgetChild(control);
        parent = p->GetParantObject();
    }
}

void PaintManager::DisposeControl(MControl* control) {
    if (!control) return;
    Lock lock(m_csControls);
    ForgetControl(control);
    if (m_nDispatchDepth > 0 || !OnWindowThread()) {
        m_graveyard.push_back(control);
        lock.Unlock();
        FlushGraveyard();  // only posts a wake-up from a foreign thread
        return;
    }
    lock.Unlock();
    if (m_csControls.IsHeldByCaller()) {
        // An outer scope of this thread holds the control lock: no deletion
        // under it. The next walk or disposal deletes it.
        m_graveyard.push_back(control);
        return;
    }
    delete control;
    FlushGraveyard();
}

void PaintManager::EnterDispatch() {
    FlushGraveyard();
    m_csControls.Enter();
    ++m_nDispatchDepth;
}

void PaintManager::LeaveDispatch() {
    if (m_nDispatchDepth > 0) --m_nDispatchDepth;
    m_csControls.Leave();
    RunDeferredMTimerCalls();
    FlushGraveyard();
}

bool PaintManager::OnWindowThread() const {
    return m_dwWndThread == 0 || m_dwWndThread == ::GetCurrentThreadId();
}

void PaintManager::FlushGraveyard() {
    if (m_csControls.IsHeldByCaller()) return;
    std::vector<MControl*> dead;
    {
        Lock lock(m_csControls);
        if (m_graveyard.empty() || m_nDispatchDepth > 0) return;
        if (!OnWindowThread()) {
            // Controls are destroyed on their window's thread; the next
            // message walk there deletes them.
            if (WindowAlive(m_hWnd)) ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
            return;
        }
        dead.swap(m_graveyard);
    }
    for (MControl* control : dead) delete control;
}

// ===== accessors and window calls =====

HWND PaintManager::GetPaintWnd() { return m_hWnd; }
HWND PaintManager::GetToolTipWnd() { return m_hWnd; }
HDC PaintManager::GetPaintDC() { return m_hDC; }

void PaintManager::GetClientRect(MRect& rect) { ::GetClientRect(m_hWnd, &rect); }
void PaintManager::GetWindowRect(MRect& rect) { ::GetWindowRect(m_hWnd, &rect); }

void PaintManager::GetClientSize(int& width, int& height) {
    RECT rc = {};
    if (::GetClientRect(m_hWnd, &rc)) {
        width = rc.right - rc.left;
        height = rc.bottom - rc.top;
    } else {
        width = height = 0;
    }
}

void PaintManager::SetCaptionRect(MRect rect) { m_rcCaption = rect; }
void PaintManager::GetCaptionRect(MRect& rect) { rect = m_rcCaption; }

void PaintManager::SetWindowMaxSize(int w, int h) {
    m_nMaxWidth = w;
    m_nMaxHeight = h;
}
void PaintManager::GetWindowManSize(int& w, int& h) {
    w = m_nMaxWidth;
    h = m_nMaxHeight;
}
void PaintManager::SetWindowMixSize(int w, int h) {
    m_nMinWidth = w;
    m_nMinHeight = h;
}
void PaintManager::GetWindowMinSize(int& w, int& h) {
    w = m_nMinWidth;
    h = m_nMinHeight;
}

HWND PaintManager::SetCapture() { return WindowAlive(m_hWnd) ? ::SetCapture(m_hWnd) : nullptr; }
BOOL PaintManager::ReleaseCapture() { return WindowAlive(m_hWnd) ? ::ReleaseCapture() : FALSE; }
int PaintManager::IsCaptured() { return m_bCaptured; }

void PaintManager::SetLayeredWindow(int layered) { m_bLayered = layered; }
int PaintManager::IsLayered() { return m_bLayered; }
void PaintManager::EnableWndDrag(int enable) { m_bWndDrag = enable; }

LRESULT PaintManager::SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam) {
    return WindowAlive(m_hWnd) ? ::SendMessageW(m_hWnd, msg, wParam, lParam) : 0;
}
LRESULT PaintManager::PostMessageW(UINT msg, WPARAM wParam, LPARAM lParam) {
    return WindowAlive(m_hWnd) ? ::PostMessageW(m_hWnd, msg, wParam, lParam) : 0;
}

void PaintManager::SetScrollResID(UINT vertical, UINT horizontal) {
    m_uScrollVID = vertical;
    m_uScrollHID = horizontal;
}
UINT PaintManager::GetScrollVID() { return m_uScrollVID; }
UINT PaintManager::GetScrollHID() { return m_uScrollHID; }

COLORREF PaintManager::GetDefaultEnabledColor() { return m_crDefaultEnabled; }
void PaintManager::SetDefaultEnabledColor(COLORREF colour) { m_crDefaultEnabled = colour; }

} // namespace Qelvo
