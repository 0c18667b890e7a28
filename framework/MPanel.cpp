// The panel container: bars as children 1 and 2, layout and virtual size,
// point translation, wheel scrolling, notification and repaint forwarding,
// and the panel's factory.
#include "MPanel.h"
#include "ControlFactory.h"
#include "ControlListLock.h"
#include "PaintManager.h"
#include <algorithm>
#include <vector>

namespace Qelvo {

namespace {

// Rectangles that merely touch do not meet: one ending at x = 10 and one starting at x = 10 have
// an empty intersection.
bool RectsMeet(const RECT& a, const RECT& b) {
    RECT r;
    return ::IntersectRect(&r, &a, &b) != 0;
}

// The smallest rectangle around both. UnionRect ignores an empty input, so the result is then the
// other rectangle.
MRect Union(const RECT& a, const RECT& b) {
    MRect r;
    ::UnionRect(&r, &a, &b);
    return r;
}

} // namespace

// ===== child lock =====

MPanel::ChildLock::ChildLock(MPanel* panel) : m_window(nullptr), m_own(nullptr) {
    // Targets picks the locks: the window's lock may be null, while the panel's own lock is used
    // without a test and must be set.
    ControlListLock::Targets(panel->m_pManager, panel, m_window, m_own);
    // The window lock is taken before the panel's own and released after it. Code that needs both
    // must keep this order, or two threads can block each other.
    if (m_window) m_window->Enter();
    m_own->Enter();
}

MPanel::ChildLock::~ChildLock() {
    m_own->Leave();
    if (m_window) m_window->Leave();
}

// ===== construction and end =====

MPanel::MPanel(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1),
      m_bInitialised(0),
      m_nVirtualHeight(0),
      m_nVirtualWidth(0),
      m_pVScroll(nullptr),
      m_pHScroll(nullptr),
      m_nBarWidth(PANEL_DEFAULT_BAR_WIDTH),
      m_bEnableScroll(1) {
    // The bars go into the child list first, ahead of the content, with placeholder rectangles
    // that SetControlRect replaces below.
    m_pVScroll = new CScrollVertical(this, ID_PANEL_VSCROLL, MRect(-PANEL_DEFAULT_BAR_WIDTH, 0, 0, 0), 1);
    m_controls.push_back(m_pVScroll);
    m_pHScroll = new CScrollHorizontal(this, ID_PANEL_HSCROLL, MRect(0, -m_nBarWidth, 0, 0), 1);
    m_controls.push_back(m_pHScroll);
    // Both bars exist: from now on they tell the panel when they go.
    m_pVScroll->m_pOwnerPanel = this;
    m_pHScroll->m_pOwnerPanel = this;
    m_bDblClk = 1;
    // Runs last because it looks for the bars in m_controls. There is no content yet, so the
    // virtual size is 0.
    SetControlRect(rect);
}

MPanel::~MPanel() {
    // The bars may outlive this part of the panel (the window defers
    // deletions during a walk): they must not call back.
    Lock lock(m_csControls);
    if (m_pVScroll) m_pVScroll->m_pOwnerPanel = nullptr;
    if (m_pHScroll) m_pHScroll->m_pOwnerPanel = nullptr;
    m_pVScroll = nullptr;
    m_pHScroll = nullptr;
}

// Compares addresses and never dereferences bar, so it also works for a bar that is already being
// destroyed. Other controls are ignored.
void MPanel::ForgetBar(MControl* bar) {
    Lock lock(m_csControls);
    if (bar == m_pVScroll) m_pVScroll = nullptr;
    if (bar == m_pHScroll) m_pHScroll = nullptr;
}

// Returns the bar while it is still in the child list, otherwise null. The stored pointer is
// checked against the list because a bar can be removed like other children. The caller must hold
// the child list's lock.
CScrollVertical* MPanel::LiveVBar() {
    if (!m_pVScroll || std::find(m_controls.begin(), m_controls.end(), m_pVScroll) == m_controls.end()) return nullptr;
    return m_pVScroll;
}

CScrollHorizontal* MPanel::LiveHBar() {
    if (!m_pHScroll || std::find(m_controls.begin(), m_controls.end(), m_pHScroll) == m_controls.end()) return nullptr;
    return m_pHScroll;
}

// ===== MPanel hooks: the panel's factory =====

MControl* MPanel::CreateArea(LPCWSTR className, UINT id, MRect rect, LPCWSTR text, int a, int b) {
    // Areas go into a list of their own. GetControl finds them, but layout, window messages and
    // enabling walk m_controls and pass them by.
    return CreateControl(PANEL_KIND_AREA, this, className, id, rect, text, a, b);
}

MControl* MPanel::CreateControl(UINT kind, MObject* parent, LPCWSTR className, UINT id, MRect rect, LPCWSTR text,
                                int a, int b) {
    MControl* control = CreatePanelControl(className, parent, id, rect, text, a, b);
    if (!control) return nullptr;
    // A panel that is already bound gives the new child its manager now;
    // InitControl of the panel does not reach it later.
    if (m_pManager) control->SetManager(m_pManager);
    // With a kind other than these two, the control is created and returned but enters neither
    // list.
    if (kind == PANEL_KIND_AREA) {
        Lock lock(m_csAreas);
        m_areas.push_back(control);
    } else if (kind == PANEL_KIND_CONTROL) {
        Lock lock(m_csControls);
        // A child added at the end counts as lying over the earlier ones and decides the content
        // size at the next SetControlRect.
        m_controls.push_back(control);
    }
    return control;
}

MControl* MPanel::CreateControl(LPCWSTR className, UINT id, MRect rect, LPCWSTR text, int a, int b) {
    return CreateControl(PANEL_KIND_CONTROL, this, className, id, rect, text, a, b);
}

int MPanel::OnControlKeyUp(UINT, UINT, UINT) { return 0; }

// ===== MObject =====

LRESULT MPanel::OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    return OnMessage(id, code, wParam, lParam);
}

// Turns a child's repaint request into an invalidation of the panel. Under the lock it reads the
// scroll offset and refreshes overlapping later siblings; the lock is released before
// InvalidateRect.
LRESULT MPanel::OnControlUpdate(MRect rect, int flag, MControl* control) {
    if (!control) return 0;
    if (flag) control->SetUpdate(0, 0);
    MRect dirty = rect;
    int dx = 0, dy = 0;
    {
        ChildLock lock(this);
        ComputeOffset(dx, dy);
        if (m_bInitialised) {
            // Later children over the request hold a copy of what changes.
            bool requesterSeen = false;
            for (MControl* child : m_controls) {
                if (!requesterSeen) {
                    // Children up to and including the requester are skipped. If the requester is
                    // not in this list, no sibling is refreshed.
                    requesterSeen = child == control;
                    continue;
                }
                if (child->IsVisible() && RectsMeet(child->GetRect(), rect)) {
                    child->SetUpdate(0, 0);
                    dirty = Union(dirty, child->GetRect());
                }
            }
        }
    }
    // Content drawn shifted by the scroll offset is invalidated where it shows.
    dirty.OffsetRect(-dx, -dy);
    // The whole panel is part of the area, so the dirty rectangle matters just where it reaches
    // beyond the panel.
    MRect area = Union(dirty, m_rcControl);
    InvalidateRect(&area, TRUE);
    return 0;
}

// ===== MControl =====

void MPanel::InitControl(PaintManager* manager) {
    m_bInitialised = 1;
    ChildLock lock(this);
    // The bars were created in the constructor, before a manager was known, so they receive it
    // here.
    if (CScrollVertical* bar = LiveVBar()) bar->SetManager(manager);
    if (CScrollHorizontal* bar = LiveHBar()) bar->SetManager(manager);
}

int MPanel::DrawControl(HDC&, MRect) { return 1; }

void MPanel::SetUpdate(int update, DWORD colour) {
    // Requests arrive from the timer thread too: the walk of the children is locked.
    ChildLock lock(this);
    MControl::SetUpdate(update, colour);
}

int MPanel::SetControlFocus(int focus) {
    ChildLock lock(this);
    return MControl::SetControlFocus(focus);
}

// Converts a point from where it shows to content coordinates, the reverse of the shift in
// OnControlUpdate. With dy at 50, a click at y = 120 becomes 170. A return of 0 means the point
// was left as it was.
int MPanel::OnMousePointChange(MPoint& pt) {
    if (!m_bEnableScroll) return 0;
    if (m_nVirtualHeight <= m_rcControl.Height() && m_nVirtualWidth <= m_rcControl.Width()) return 0;
    int dx = 0, dy = 0;
    GetScrollOffset(dx, dy);
    pt.x += dx;
    pt.y += dy;
    return 1;
}

LRESULT MPanel::OnWindowMessage(UINT msg, UINT wParam, LONG lParam) {
    ChildLock lock(this);
    // A handler may remove its siblings: the walk skips the removed.
    return WalkSnapshot(m_controls, [&](MControl* child) { return child->OnWindowMessage(msg, wParam, lParam) != 0; })
               ? 1
               : 0;
}

LRESULT MPanel::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    // Notifications climb one parent at a time, so nested panels pass them outwards. Without a
    // parent the answer is 0.
    return m_pParent ? m_pParent->OnBaseMessage(id, code, wParam, lParam) : 0;
}

void MPanel::SetControlRect(MRect rect) {
    m_nVirtualHeight = 0;
    m_nVirtualWidth = 0;
    m_rcControl = rect;

    ChildLock lock(this);
    // The loop walks a copy, so its iterators stay valid if a call into a child changes
    // m_controls.
    std::vector<MControl*> children(m_controls.begin(), m_controls.end());
    for (MControl* child : children) {
        const UINT id = child->GetControlID();
        // Bars are placed from the panel's edges and kept out of the content size. With a bar
        // width of 10 and right edge 200, the vertical bar covers x from 190 to 200.
        if (id == ID_PANEL_VSCROLL || id == ID_PANEL_HSCROLL) {
            const MRect placed = id == ID_PANEL_VSCROLL
                                     ? MRect(rect.right - m_nBarWidth, rect.top, rect.right, rect.bottom)
                                     : MRect(rect.left, rect.bottom - m_nBarWidth, rect.right, rect.bottom);
            const MRect old = child->GetRect();
            child->SetControlRect(placed);
            // Old and new places are repainted together, so no trace of the bar remains where it
            // stood.
            child->UpdateControl(Union(old, placed), 0, 1);
            continue;
        }
        // The last content child in list order decides the content size.
        const MRect r = child->GetRect();
        // Sizes are measured from the panel's origin: top 100 and a child's bottom at 500 give a
        // height of 400.
        m_nVirtualHeight = r.bottom - rect.top;
        m_nVirtualWidth = r.right - rect.left;
    }

    if (CScrollVertical* bar = LiveVBar()) {
        // Decided after the loop, when the content size is known. Content of 400 in a panel of 300
        // shows the bar; an exact fit hides it.
        const int show = m_nVirtualHeight > rect.Height() ? 1 : 0;
        if (show != bar->IsVisible()) {
            bar->SetControlVisible(show);
            bar->UpdateControl(bar->GetRect(), 1, 1);
        }
        // The range is the full content size, not the hidden part. ComputeOffset scales the
        // position to match.
        bar->SetScrollMaxRange(m_nVirtualHeight);
    }
    if (CScrollHorizontal* bar = LiveHBar()) {
        const int show = m_nVirtualWidth > rect.Width() ? 1 : 0;
        if (show != bar->IsVisible()) {
            bar->SetControlVisible(show);
            bar->UpdateControl(bar->GetRect(), 1, 1);
        }
        bar->SetScrollMaxRange(m_nVirtualWidth);
    }
}

void MPanel::SetControlVisible(int visible) {
    m_bVisible = visible;
    SetControlWndVisible(visible);
}

void MPanel::SetControlEnabled(int enabled) {
    m_bEnabled = enabled;
    ChildLock lock(this);
    std::vector<MControl*> children(m_controls.begin(), m_controls.end());
    for (MControl* child : children) {
        // Children already in the wanted state are left alone and not repainted. Single settings
        // are not remembered: after disabling and enabling the panel, all its children are
        // enabled.
        if (child->IsEnabled() == enabled) continue;
        child->SetControlEnabled(enabled);
        child->UpdateControl(child->GetRect(), 0, 1);
    }
}

int MPanel::OnControlKeyDown(UINT, UINT, UINT) { return 0; }

int MPanel::OnControlScroll(int, UINT direction, MPoint) {
    if (!m_bEnableScroll || m_nVirtualHeight < m_rcControl.Height()) return 0;
    {
        ChildLock lock(this);
        CScrollVertical* bar = LiveVBar();
        if (!bar) return 0;
        const int old = bar->GetScrollCurrentPos();
        const int line = bar->GetScrollLine();
        // Direction 1 moves down, other values move up. The sum is 64-bit so it cannot overflow
        // before the clamp: position 390 plus a line of 20 with a maximum of 400 ends at 400.
        long long pos = direction == 1 ? (long long)old + line : (long long)old - line;
        pos = std::max<long long>(0, std::min<long long>(pos, bar->GetScrollMaxRange()));
        bar->SetScrollCurrentPos((int)pos);
        // At either end the wheel is consumed without a repaint.
        if (bar->GetScrollCurrentPos() == old) return 1;
    }
    // The panel's request goes to its parent: no lock of this panel is held.
    UpdateControl(1, 0);
    ChildLock lock(this);
    // The bar is looked up again because it may have gone while the lock was released.
    if (CScrollVertical* bar = LiveVBar()) bar->UpdateControl(1, 0);
    return 1;
}

// ===== children =====

MControl* MPanel::GetControl(UINT id) {
    {
        ChildLock lock(this);
        // Searches depth first, each child before its own descendants, and controls before areas;
        // with duplicate ids the first match wins. The child lock is released before the area lock
        // is taken, so the two are not nested here.
        for (MControl* child : m_controls) {
            if (child->GetControlID() == id) return child;
            if (MControl* found = child->GetControl(id)) return found;
        }
    }
    Lock lock(m_csAreas);
    for (MControl* area : m_areas) {
        if (area->GetControlID() == id) return area;
        if (MControl* found = area->GetControl(id)) return found;
    }
    return nullptr;
}

// The panel's own lock is enough here, since just the pointer and the list are read and no child
// is called.
CScrollVertical* MPanel::GetScrollVertical() {
    Lock lock(m_csControls);
    return LiveVBar();
}

CScrollHorizontal* MPanel::GetScrollHorizontal() {
    Lock lock(m_csControls);
    return LiveHBar();
}

// For callers that hold no lock. Code already under ChildLock calls ComputeOffset directly.
void MPanel::GetScrollOffset(int& dx, int& dy) {
    ChildLock lock(this);
    ComputeOffset(dx, dy);
}

// Maps each bar's position to the hidden part of the content, so the end of the range shows the
// content's end. Height 400 in a panel of 300 with range 400 gives 100 * 200 / 400 = 50 at
// position 200, and 100 at position 400. The offset stays 0 without a bar, without overflow or
// with a zero range, which also prevents a division by zero. The caller must hold the child lock.
void MPanel::ComputeOffset(int& dx, int& dy) {
    dx = 0;
    dy = 0;
    const int h = m_rcControl.Height(), w = m_rcControl.Width();
    if (CScrollVertical* bar = LiveVBar())
        if (m_nVirtualHeight > h && bar->GetScrollMaxRange() > 0)
            dy = (int)((long long)(m_nVirtualHeight - h) * bar->GetScrollCurrentPos() / bar->GetScrollMaxRange());
    if (CScrollHorizontal* bar = LiveHBar())
        if (m_nVirtualWidth > w && bar->GetScrollMaxRange() > 0)
            dx = (int)((long long)(m_nVirtualWidth - w) * bar->GetScrollCurrentPos() / bar->GetScrollMaxRange());
}

} // namespace Qelvo
