// The control object model: identity, state, child lists, drawing of the
// control tree, the frame cache and the senders of repaint requests.
#include "MControl.h"
#include "PaintManager.h"
#include <cwchar>
#include <unordered_set>

namespace Qelvo {

// ===== unlink log and snapshot walks =====
//
// Every unlink is written to a process-wide ring of (list, control) entries
// under a leaf lock; the epoch counts the entries ever written. A walk keeps
// the epoch it has read up to; when the epoch moves it reads the new entries
// once and keeps the controls that left its own list, so each step costs a
// compare and a lookup in a small set: k unlinks during a walk over n cost
// O(n + k). A walk that falls more than the ring behind, or meets an unlink
// of unknown place, checks the list itself once instead.

namespace {

constexpr DWORD UNLINK_LOG_SIZE = 4096;  // a power of two
// Below this many removed controls a walk keeps them in a plain array.
constexpr size_t FEW_GONE = 16;
// Entry meaning "some control left some list".
const std::list<MControl*>* const ANY_LIST = nullptr;

struct UnlinkEntry {
    const std::list<MControl*>* list;  // null: every list the control is in
    MControl* control;                 // null: the whole list (null list too: unknown)
};

volatile LONG g_unlinkEpoch = 0;
UnlinkEntry g_unlinkLog[UNLINK_LOG_SIZE];

// Made once and kept to the end of the process: controls that go while the
// library's statics are destroyed still note their unlinks.
CriticalSection& UnlinkLogLock() {
    static CriticalSection* lock = new CriticalSection;
    return *lock;
}

DWORD LoadEpoch() { return (DWORD)__atomic_load_n(&g_unlinkEpoch, __ATOMIC_ACQUIRE); }

void LogUnlink(const std::list<MControl*>* list, MControl* control) {
    Lock lock(UnlinkLogLock());
    const DWORD next = LoadEpoch() + 1;
    g_unlinkLog[next & (UNLINK_LOG_SIZE - 1)] = {list, control};
    __atomic_store_n(&g_unlinkEpoch, (LONG)next, __ATOMIC_RELEASE);
}

} // namespace

LONG MControl::GetUnlinkEpoch() { return (LONG)LoadEpoch(); }
void MControl::NoteUnlink() { LogUnlink(ANY_LIST, nullptr); }
void MControl::NoteUnlink(const std::list<MControl*>* list, MControl* control) {
    // An unknown list with a null control would read as an unknown unlink.
    if (!list && !control) return;
    LogUnlink(list, control);
}

// ===== SnapshotWalk =====

struct SnapshotWalk::Learnt {
    std::vector<MControl*> few;            // removed, while there are few
    std::unordered_set<MControl*> many;    // removed, once there are many
    bool checked = false;                  // members answers for older unlinks
    std::unordered_set<MControl*> members;
    void Add(MControl* control) {
        if (many.empty() && few.size() < FEW_GONE) {
            few.push_back(control);
            return;
        }
        if (many.empty()) many.insert(few.begin(), few.end());
        many.insert(control);
    }
};

SnapshotWalk::SnapshotWalk(const std::list<MControl*>& list)
    : m_list(list), m_epoch(&g_unlinkEpoch), m_seen(LoadEpoch()), m_size(list.size()), m_entries(m_local) {
    if (m_size > LOCAL_ENTRIES) {
        m_heap.assign(list.begin(), list.end());
        m_entries = m_heap.data();
        return;
    }
    MControl** out = m_local;
    for (MControl* c : list) *out++ = c;
}

SnapshotWalk::~SnapshotWalk() { delete m_learnt; }

bool SnapshotWalk::Gone(MControl* control) {
    if (LoadEpoch() != m_seen) CatchUp();
    if (m_allGone) return true;
    if (!m_learnt) return false;
    if (m_learnt->checked && !m_learnt->members.count(control)) return true;
    if (!m_learnt->many.empty()) return m_learnt->many.count(control) != 0;
    return std::find(m_learnt->few.begin(), m_learnt->few.end(), control) != m_learnt->few.end();
}

void SnapshotWalk::CatchUp() {
    bool lost = false;
    {
        Lock lock(UnlinkLogLock());
        const DWORD now = LoadEpoch();
        if (now - m_seen > UNLINK_LOG_SIZE) {
            lost = true;  // the ring moved on: what left is unknown
        } else {
            for (DWORD seq = m_seen + 1; seq != now + 1; ++seq) {
                const UnlinkEntry& e = g_unlinkLog[seq & (UNLINK_LOG_SIZE - 1)];
                if (e.list != &m_list && e.list != ANY_LIST) continue;
                if (!e.control) {
                    if (e.list) m_allGone = true;
                    else lost = true;
                } else {
                    if (!m_learnt) m_learnt = new Learnt;
                    m_learnt->Add(e.control);
                }
            }
        }
        m_seen = now;
    }
    if (lost) {
        // The list as it is now answers for what came before; the entries
        // read later keep counting on top of it.
        if (!m_learnt) m_learnt = new Learnt;
        m_learnt->members.clear();
        m_learnt->members.insert(m_list.begin(), m_list.end());
        m_learnt->checked = true;
    }
    m_known = m_allGone || m_learnt;
}


namespace {

const wchar_t kControlClassName[] = L"MControl";
const wchar_t kDialogClassName[] = L"MDialog";

// Placement kinds of POSITION_ITEM.
enum { POSITION_EDGE = 0, POSITION_CENTRE = 1, POSITION_PERCENT = 2 };

// The cursor names SetCursorEx understands and the system cursors they load.
struct NamedCursor {
    const wchar_t* name;
    LPCWSTR id;
};
const NamedCursor kNamedCursors[] = {
    {L"arrow", IDC_ARROW}, {L"wait", IDC_WAIT},     {L"cross", IDC_CROSS}, {L"sizewe", IDC_SIZEWE},
    {L"sizens", IDC_SIZENS}, {L"hand", IDC_HAND}, {L"help", IDC_HELP},
};

// True when the two rectangles share a pixel (IntersectRect's answer, without
// the call: drawing asks it of every control).
bool RectsMeet(const RECT& a, const RECT& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

} // namespace

// ===== MObject =====

MObject::~MObject() {}

int MObject::IsClass(LPCWSTR name) {
    LPCWSTR own = GetClassNameW();
    if (!name || !own) return 0;
    return wcscmp(name, own) == 0 ? 1 : 0;
}

LPCWSTR MObject::GetClassNameW() const { return nullptr; }
LPCWSTR MObject::GetObjectClass() { return nullptr; }
LPCWSTR MObject::BaseObjectClassName() { return nullptr; }
LRESULT MObject::OnBaseMessage(UINT, UINT, UINT, LONG) { return 0; }
LRESULT MObject::OnControlUpdate(MRect, int, MControl*) { return 0; }

// ===== MControl: construction and end =====

MControl::MControl(MObject* parent, UINT id, MRect rect, int visible, int enabled, int response)
    : m_pParent(parent),
      m_pManager(nullptr),
      m_uID(id),
      m_rcControl(rect),
      m_bVisible(visible),
      m_bEnabled(enabled),
      m_bDragDrop(0),
      m_bResponse(response),
      m_bTabStop(0),
      m_bDblClk(0),
      m_bPressed(0),
      m_bKeyDown(0),
      m_bFocused(0),
      m_uAccelKey(0),
      m_uAccelModifiers(0),
      m_bUpdate(0),
      m_bAnimate(0),
      m_bRunTimer(0),
      m_bRunning(0),
      m_bUseImage(0),
      m_pHotChild(nullptr),
      m_hCursor(nullptr),
      m_bLeaveTrack(0),
      m_bDblClkNotify(0),
      m_bKeyNotify(0),
      m_bMouseOutside(1) {}

MControl::~MControl() {
    RemoveAllControl();
    // A host may delete a control directly; the manager must not keep it.
    if (m_pManager) m_pManager->ForgetControl(this);
    // The two surfaces and the locks free themselves.
}

void MControl::DestroyControl(MControl* control) {
    if (!control) return;
    if (PaintManager* manager = control->m_pManager)
        manager->DisposeControl(control);
    else
        delete control;
}

void MControl::ForgetChild(MControl* child) {
    Lock lock(m_csControls);
    if (m_pHotChild == child) m_pHotChild = nullptr;
}

void MControl::SetManager(PaintManager* manager) {
    m_pManager = manager;
    InitControl(manager);
}

// ===== MControl: MObject =====

LPCWSTR MControl::GetClassNameW() const { return kControlClassName; }

// ===== MControl: hooks =====

void MControl::InitControl(PaintManager*) {}

int MControl::PtInRect(MPoint pt) { return m_bVisible && m_rcControl.PtInRect(pt) ? 1 : 0; }

int MControl::DrawSubControls(HDC& hdc, MRect clip) {
    if (m_controls.empty()) return 1;  // read unlocked, as NoChildWork says
    Lock lock(m_csControls);
    WalkChildren(m_controls, [&](MControl* child) {
        if (child->IsVisible()) child->Draw(hdc, clip);
        return false;
    });
    return 1;
}

int MControl::IsDraw(MPoint) { return 0; }

void MControl::SetUpdate(int update, DWORD colour) {
    m_bUpdate = update;
    // Repaint requests come from the timer thread too, while the window's
    // thread may change this list under its lock: walk it under the same
    // lock (recursive; parent before child, as the lock order says). A child
    // whose cache holds part of this control goes stale too.
    if (m_controls.empty()) return;  // read unlocked, as NoChildWork says
    Lock lock(m_csControls);
    for (MControl* child : m_controls)
        if (RectsMeet(child->m_rcControl, m_rcControl)) child->SetUpdate(update, colour);
}

int MControl::SetControlFocus(int focus) {
    if (focus == 0 && !m_controls.empty()) {  // read unlocked, as NoChildWork says
        Lock lock(m_csControls);
        WalkChildren(m_controls, [](MControl* child) {
            child->SetControlFocus(0);
            return false;
        });
    }
    return 0;
}

void MControl::InitUI(MRect) {}
int MControl::OnMousePointChange(MPoint&) { return 0; }
int MControl::OnCheckMouseResponse(UINT, MPoint) { return 1; }
LRESULT MControl::OnWindowMessage(UINT, UINT, LONG) { return 0; }
LRESULT MControl::OnMessage(UINT, UINT, UINT, LONG) { return 0; }
void MControl::SetControlRect(MRect rect) { m_rcControl = rect; }
void MControl::SetControlVisible(int visible) { m_bVisible = visible; }
void MControl::SetControlWndVisible(int) {}
void MControl::SetControlEnabled(int enabled) { m_bEnabled = enabled; }
int MControl::OnControlTimer() { return 0; }
HBITMAP MControl::GetControlDropBitmap() { return nullptr; }
int MControl::OnControlMouseMove(UINT, MPoint) { return 0; }

int MControl::OnControlSetCursor(UINT, MPoint pt) {
    if (m_hCursor && m_rcControl.PtInRect(pt)) {
        ::SetCursor(m_hCursor);
        return 1;
    }
    return 0;
}

int MControl::OnControlLButtonDown(UINT, MPoint) { return 0; }
int MControl::OnControlLButtonUp(UINT, MPoint) { return 0; }
int MControl::OnControlLButtonDblClk(UINT, MPoint) { return 0; }
int MControl::OnControlScroll(int, UINT, MPoint) { return 0; }
int MControl::OnControlRButtonDown(UINT, MPoint) { return 0; }
int MControl::OnControlRButtonUp(UINT, MPoint) { return 0; }
int MControl::OnControlRButtonDblClk(UINT, MPoint) { return 0; }

int MControl::OnControlKeyDown(UINT key, UINT, UINT modifiers) {
    return m_uAccelKey != 0 && m_uAccelKey == key && m_uAccelModifiers == modifiers ? 1 : 0;
}

void MControl::OnPositionChange() {}

void MControl::InvalidateRect(const RECT* rect, BOOL erase) {
    if (!m_pManager) return;
    HWND hwnd = m_pManager->GetPaintWnd();
    if (!hwnd || !::IsWindow(hwnd)) return;
    // A layered window is redrawn whole: its bits are pushed in one piece.
    if (m_pManager->IsLayered())
        ::InvalidateRect(hwnd, nullptr, TRUE);
    else
        ::InvalidateRect(hwnd, rect, erase);
}

// ===== MControl: geometry and state =====

void MControl::RequestUpdate(const MRect& rect, int flag) {
    if (m_pParent) m_pParent->OnControlUpdate(rect, flag, this);
}

void MControl::SetRect(MRect rect) {
    MRect both;
    both.UnionRect(m_rcControl, rect);
    SetControlRect(rect);
    if (m_bVisible) RequestUpdate(both, 1);
}

void MControl::SetRect(int x, int y, int cx, int cy) { SetRect(MRect(x, y, x + cx, y + cy)); }

void MControl::SetVisible(int visible) { SetVisible(visible, 1); }

void MControl::SetVisible(int visible, int notify) {
    if (visible == m_bVisible) return;
    SetControlVisible(visible);
    // Shown or hidden, the rectangle must be drawn again.
    if (notify) RequestUpdate(m_rcControl, 1);
}

void MControl::SetEnabled(int enabled) {
    if (enabled == m_bEnabled) return;
    SetControlEnabled(enabled);
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
}

void MControl::UpdateControl(int flag, int force) {
    if (m_bVisible || force) RequestUpdate(m_rcControl, flag);
}

void MControl::UpdateControl(MRect rect, int force, int flag) {
    if (m_bVisible || force) RequestUpdate(rect, flag);
}

void MControl::UpdateAControl(int still, int force) {
    if (!(m_bVisible || force)) return;
    m_bAnimate = still == 0 ? 1 : 0;
    RequestUpdate(m_rcControl, 0);
}

int MControl::IsParentVisible() {
    MObject* parent = m_pParent;
    if (!parent) return 0;
    LPCWSTR name = parent->GetClassNameW();
    if (name && wcscmp(name, kDialogClassName) == 0) return 1;
    // Popup and menu windows (and any other non-control owner) end the
    // chain: they are shown whenever their controls are.
    MControl* control = dynamic_cast<MControl*>(parent);
    if (!control) return 1;
    return control->m_bVisible && control->IsParentVisible() ? 1 : 0;
}

// ===== MControl: children =====

MControl* MControl::GetControl(UINT id) {
    // No lock: hosts call this from handlers that may hold any lock.
    for (std::list<MControl*>* list : {&m_controls, &m_areas}) {
        for (MControl* child : *list) {
            if (child->m_uID == id) return child;
            if (MControl* found = child->GetControl(id)) return found;
        }
    }
    return nullptr;
}

int MControl::RemoveControl(MControl* child) {
    if (!child) return 0;
    if (m_pManager && m_pManager->GetFocusControl() == child)
        m_pManager->SetFocusControl(nullptr);  // the child gets SetControlFocus(0)

    bool found = false;
    {
        Lock lock(m_csControls);
        if (m_pHotChild == child) m_pHotChild = nullptr;
        auto it = std::find(m_controls.begin(), m_controls.end(), child);
        if (it != m_controls.end()) {
            m_controls.erase(it);
            NoteUnlink(&m_controls, child);
            found = true;
        }
    }
    // Deleted outside the lock: the deletion may wait for a tick in progress.
    if (found) {
        child->m_pParent = nullptr;
        DestroyControl(child);
    }
    return 0;
}

void MControl::RemoveAllControl() {
    std::list<MControl*> areas, controls;
    {
        Lock lock(m_csAreas);
        areas.swap(m_areas);
        if (!areas.empty()) NoteUnlink(&m_areas, nullptr);
    }
    {
        Lock lock(m_csControls);
        controls.swap(m_controls);
        if (!controls.empty()) NoteUnlink(&m_controls, nullptr);
        m_pHotChild = nullptr;
    }
    for (std::list<MControl*>* list : {&areas, &controls}) {
        for (MControl* child : *list) {
            // Unlinked children have no parent: one deleted later (after a
            // walk in progress) must not reach back into this control.
            child->m_pParent = nullptr;
            DestroyControl(child);
        }
    }
}

std::list<MControl*>* MControl::GetControls() { return &m_controls; }
std::list<MControl*>* MControl::GetAreas() { return &m_areas; }

// ===== MControl: drawing and frame cache =====

void MControl::Draw(HDC& hdc, MRect clip) {
    if (!m_bVisible || !RectsMeet(m_rcControl, clip)) return;
    if (!m_areas.empty()) {  // read unlocked, as NoChildWork says
        Lock lock(m_csAreas);
        WalkChildren(m_areas, [&](MControl* area) {
            if (RectsMeet(area->m_rcControl, m_rcControl)) area->Draw(hdc, clip);
            return false;
        });
    }
    DrawControl(hdc, clip);
    DrawSubControls(hdc, clip);
}

void MControl::UpdateMemDC(HDC& hdc, int cx, int cy) {
    m_bUpdate = 1;
    if (cx == m_memSurface.Width() && cy == m_memSurface.Height() && m_memSurface.DC() &&
        m_memSurface.Bitmap())
        return;
    // A surface that could not be made is dropped whole, so the next call
    // tries again rather than drawing into half a surface.
    if (!m_memSurface.CreateCompatible(hdc, cx, cy)) {
        m_memSurface.Release();
        m_memSurface.SetSize(cx, cy);
    }
}

int MControl::GetUpdate() { return m_bUpdate; }

bool MControl::CacheCurrent(int cw, int ch) {
    return m_bUpdate && m_memSurface.DC() && m_memSurface.Width() == cw && m_memSurface.Height() == ch;
}

HDC MControl::BeginCacheRender(HDC& hdc, int w, int h) {
    UpdateMemDC(hdc, w, h);
    HDC mem = m_memSurface.DC();
    if (mem) ::BitBlt(mem, 0, 0, w, h, hdc, m_rcControl.left, m_rcControl.top, SRCCOPY);
    return mem;
}

int MControl::ShowCache(HDC hdc, int w, int h) {
    HDC mem = m_memSurface.DC();
    if (!mem) return 0;
    ::BitBlt(hdc, m_rcControl.left, m_rcControl.top, w, h, mem, 0, 0, SRCCOPY);
    return 1;
}

void MControl::UpdateAnimateDC(HDC& hdc, int cx, int cy) {
    m_bAnimate = 1;
    if (!m_animSurface.CreateCompatible(hdc, cx, cy)) {
        m_animSurface.Release();
        m_animSurface.SetSize(cx, cy);
    }
}

// ===== MControl: tooltip and cursor =====

void MControl::SetTooltip(LPCWSTR text) { m_strTooltip = text ? text : L""; }

MString MControl::GetTooltip() { return m_strTooltip; }

void MControl::SetTooltip(MString text, MRect rect) {
    if (!m_pManager) return;
    m_pManager->SetTooltip(text, rect);
    m_pManager->SetTooltipCtrlID((int)m_uID);
}

void MControl::ClearTooltip() {
    if (!m_pManager) return;
    m_pManager->ClearTooltip();
    m_pManager->SetTooltipCtrlID(0);
}

void MControl::SetTooltipCtrlID(int) {}
int MControl::GetTooltipCtrlID() { return 0; }

int MControl::SetCursorEx(LPCWSTR name) {
    if (!name) return 0;
    for (const NamedCursor& c : kNamedCursors) {
        if (wcscmp(name, c.name) == 0) {
            m_hCursor = ::LoadCursorW(nullptr, c.id);
            break;
        }
    }
    return 0;
}

// ===== MControl: focus, timers, messages =====

int MControl::OnFocus(int focus) { return SetControlFocus(focus); }

int MControl::IsFocusControl() { return m_pManager && m_pManager->GetFocusControl() == this ? 1 : 0; }

void MControl::AddMTimer() {
    if (m_pManager) m_pManager->AddMTimer(this);
}

HBITMAP MControl::GetDropBitmap() { return GetControlDropBitmap(); }

LRESULT MControl::SendMessageW(UINT code, UINT wParam, LONG lParam) {
    return m_pParent ? m_pParent->OnBaseMessage(m_uID, code, wParam, lParam) : 0;
}

// ===== MControl: layout =====

int MControl::PositionItem2Value(const POSITION_ITEM& item, int low, int high) {
    int v = (int)item.value;
    switch (item.type) {
    case POSITION_EDGE:
        return item.far_flag ? high - v : low + v;
    case POSITION_CENTRE:
        return low + (high - low) / 2 + (item.far_flag ? -v : v);
    case POSITION_PERCENT: {
        int r = low + (int)((float)(high - low) * item.value / 100.0f);
        return r > high ? high : r;
    }
    default:
        return 0;
    }
}

} // namespace Qelvo
