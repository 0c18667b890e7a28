// The control object model: MObject, the root of every control and frame,
// and MControl, a windowless control inside a window.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include <algorithm>
#include <list>
#include <vector>

namespace Qelvo {

class MControl;
class PaintManager;

// Root of every object that receives a control's notifications or repaint requests.
class QELVO_API MObject {
public:
    virtual ~MObject();
    // 1 when name equals GetClassNameW() exactly; an object without a class name matches nothing.
    virtual int IsClass(LPCWSTR name);
    // The class name used for class tests; null for plain objects.
    virtual LPCWSTR GetClassNameW() const;
    // Unused class hooks; null.
    virtual LPCWSTR GetObjectClass();
    virtual LPCWSTR BaseObjectClassName();
    // Notification entry: a child control reports code for its id.
    virtual LRESULT OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam);
    // Repaint entry: flag 1 means the control's cached frames are stale.
    virtual LRESULT OnControlUpdate(MRect rect, int flag, MControl* control);
};

// Placement record for PositionItem2Value: type 0 edge, 1 centre, 2 percent.
struct POSITION_ITEM {
    int type;
    int far_flag;
    float value;
};

// The engine of MControl::WalkSnapshot: one walk's copy of a list and what
// it has learnt of unlinks since it began. While nothing is unlinked
// anywhere, a step costs one compare.
class QELVO_API SnapshotWalk {
public:
    // Copies the entries; the caller holds the list's lock.
    explicit SnapshotWalk(const std::list<MControl*>& list);
    ~SnapshotWalk();
    SnapshotWalk(const SnapshotWalk&) = delete;
    SnapshotWalk& operator=(const SnapshotWalk&) = delete;
    size_t Size() const { return m_size; }
    MControl* At(size_t i) const { return m_entries[i]; }
    // False while no unlink happened since the walk began.
    bool MayHaveGone() const { return m_known || (DWORD)*m_epoch != m_seen; }
    // True when control left the list since the walk began.
    bool Gone(MControl* control);
    // True once the whole list was emptied: nothing later is live.
    bool AllGone() const { return m_allGone; }

private:
    static constexpr size_t LOCAL_ENTRIES = 32;
    struct Learnt;
    // Reads the unlinks noted since the last look.
    void CatchUp();

    const std::list<MControl*>& m_list;
    const volatile LONG* m_epoch;  // the process-wide unlink count
    DWORD m_seen;                  // the count read up to
    bool m_known = false;          // something of this list is known gone
    bool m_allGone = false;
    size_t m_size;
    MControl** m_entries;
    MControl* m_local[LOCAL_ENTRIES];
    std::vector<MControl*> m_heap;
    Learnt* m_learnt = nullptr;  // made at the first relevant unlink
};

// A windowless control: rectangle, state flags, two owned child lists and a
// frame cache of its rendered states.
class QELVO_API MControl : public MObject {
    friend class PaintManager;
    friend class ControlListLock;
public:
    MControl(MObject* parent, UINT id, MRect rect, int visible, int enabled, int response);
    virtual ~MControl();

    // --- MObject ---
    LPCWSTR GetClassNameW() const override;

    // --- hooks for subclasses, in slot order ---
    // Called right after the manager pointer is set.
    virtual void InitControl(PaintManager* manager);
    // 1 when visible and the point is inside (right and bottom excluded).
    virtual int PtInRect(MPoint pt);
    // Draws the control into the window's back buffer.
    virtual int DrawControl(HDC& hdc, MRect clip) = 0;
    // Draws every visible child control in list order.
    virtual int DrawSubControls(HDC& hdc, MRect clip);
    // Unused hit hook; 0.
    virtual int IsDraw(MPoint pt);
    // Marks the frame cache current (1) or stale (0), down to overlapping children.
    virtual void SetUpdate(int update, DWORD colour);
    // Focus change; 0 clears the focus of every child.
    virtual int SetControlFocus(int focus);
    // Layout hook for subclasses.
    virtual void InitUI(MRect rect);
    // Lets a container translate a window point into content coordinates.
    virtual int OnMousePointChange(MPoint& pt);
    // 0 refuses the mouse at this point.
    virtual int OnCheckMouseResponse(UINT flags, MPoint pt);
    // Offered every window message first; non-zero ends the manager's routing.
    virtual LRESULT OnWindowMessage(UINT msg, UINT wParam, LONG lParam);
    // Side channel of composite controls.
    virtual LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam);
    // Stores the rectangle.
    virtual void SetControlRect(MRect rect);
    // Stores the visible flag.
    virtual void SetControlVisible(int visible);
    // Shows or hides a native window the control owns.
    virtual void SetControlWndVisible(int visible);
    // Stores the enabled flag.
    virtual void SetControlEnabled(int enabled);
    // Timer tick hook.
    virtual int OnControlTimer();
    // The image dragged out of the control; the caller owns it.
    virtual HBITMAP GetControlDropBitmap();
    // Mouse and key hooks: non-zero only when handled.
    virtual int OnControlMouseMove(UINT flags, MPoint pt);
    virtual int OnControlSetCursor(UINT flags, MPoint pt);
    virtual int OnControlLButtonDown(UINT flags, MPoint pt);
    virtual int OnControlLButtonUp(UINT flags, MPoint pt);
    virtual int OnControlLButtonDblClk(UINT flags, MPoint pt);
    virtual int OnControlScroll(int type, UINT direction, MPoint pt);
    virtual int OnControlRButtonDown(UINT flags, MPoint pt);
    virtual int OnControlRButtonUp(UINT flags, MPoint pt);
    virtual int OnControlRButtonDblClk(UINT flags, MPoint pt);
    virtual int OnControlKeyDown(UINT key, UINT count, UINT modifiers);
    // Unused hook.
    virtual void OnPositionChange();
    // Invalidates a part of the window (the whole window when layered).
    virtual void InvalidateRect(const RECT* rect, BOOL erase);

    // --- binding ---
    // Stores the manager and calls InitControl with it.
    void SetManager(PaintManager* manager);

    // --- geometry and state (repaint senders) ---
    void SetRect(MRect rect);
    void SetRect(int x, int y, int cx, int cy);
    void SetVisible(int visible);
    void SetVisible(int visible, int notify);
    void SetEnabled(int enabled);
    // Repaints the control's rectangle when visible or forced.
    void UpdateControl(int flag, int force);
    // Repaints the given rectangle when visible or forced (note the order force, flag).
    void UpdateControl(MRect rect, int force, int flag);
    // Requests a state-only repaint and sets the animate flag to (still == 0).
    void UpdateAControl(int still, int force);
    // 1 when every parent up to the frame is visible.
    int IsParentVisible();

    // --- children ---
    // Depth-first search by id: controls, then areas; no lock.
    MControl* GetControl(UINT id);
    // Deletes a child control; returns 0.
    int RemoveControl(MControl* child);
    // Deletes every area and every control.
    void RemoveAllControl();
    // The live control list.
    std::list<MControl*>* GetControls();
    // The live area list.
    std::list<MControl*>* GetAreas();

    // --- drawing and frame cache ---
    // Draws areas, the control and its children when visible and inside clip.
    void Draw(HDC& hdc, MRect clip);
    // Marks the cache current and (re)makes the memory surface for a new size.
    void UpdateMemDC(HDC& hdc, int cx, int cy);
    int GetUpdate();
    // True while the frame cache holds a cw x ch drawing that no re-render request made stale.
    bool CacheCurrent(int cw, int ch);
    // Draws through a frame cache of the control's size: when it is stale it is
    // remade, takes what lies under the control and render(mem, w, h) draws
    // into it; then it is copied to the control's place. 0 when nothing could be drawn.
    template <class Render> int DrawThroughCache(HDC& hdc, Render&& render) {
        const int w = m_rcControl.Width(), h = m_rcControl.Height();
        if (w <= 0 || h <= 0 || !hdc) return 0;
        if (!CacheCurrent(w, h)) {
            HDC mem = BeginCacheRender(hdc, w, h);
            if (!mem) return 0;
            render(mem, w, h);
            ::GdiFlush();
        }
        return ShowCache(hdc, w, h);
    }
    // Remakes the w x h frame cache and copies what lies under the control into it; its DC or null.
    HDC BeginCacheRender(HDC& hdc, int w, int h);
    // Copies the w x h frame cache to the control's place; 0 without a cache.
    int ShowCache(HDC hdc, int w, int h);
    // Always remakes the animation surface; sets the animate flag.
    void UpdateAnimateDC(HDC& hdc, int cx, int cy);
    // The frame cache's DC and bitmap (null until the first UpdateMemDC).
    HDC GetMemDC() const { return m_memSurface.DC(); }
    HBITMAP GetMemBitmap() const { return m_memSurface.Bitmap(); }
    HDC GetAnimateDC() const { return m_animSurface.DC(); }

    // --- tooltip and cursor ---
    void SetTooltip(LPCWSTR text);
    MString GetTooltip();
    // Shows text in the window's tooltip now and becomes its owner.
    void SetTooltip(MString text, MRect rect);
    void ClearTooltip();
    void SetTooltipCtrlID(int id);
    int GetTooltipCtrlID();
    // Loads a system cursor by name ("arrow", "wait", "cross", "sizewe", "sizens", "hand", "help").
    int SetCursorEx(LPCWSTR name);

    // --- focus, timers, messages ---
    int OnFocus(int focus);
    int IsFocusControl();
    // Registers for the window's multimedia ticks.
    void AddMTimer();
    HBITMAP GetDropBitmap();
    // Sends a notification with this control's id to the parent.
    LRESULT SendMessageW(UINT code, UINT wParam, LONG lParam);

    // --- dispatch through the tree (non-virtual) ---
    int OnMouseMove(UINT flags, MPoint pt);
    int OnLButtonDown(UINT flags, MPoint pt);
    int OnLButtonUp(UINT flags, MPoint pt);
    int OnLButtonDblClk(UINT flags, MPoint pt);
    int OnRButtonDown(UINT flags, MPoint pt);
    int OnRButtonUp(UINT flags, MPoint pt);
    int OnRButtonDblClk(UINT flags, MPoint pt);
    int OnScroll(int type, UINT direction, MPoint pt);
    int OnKeyDown(UINT key, UINT count, UINT modifiers);
    int OnKeyUp(UINT key, UINT count, UINT modifiers);
    int OnTimer();

    // --- accessors ---
    MObject* GetParantObject() { return m_pParent; }
    void SetParent(MObject* parent) { m_pParent = parent; }
    PaintManager* GetManager() { return m_pManager; }
    UINT GetControlID() { return m_uID; }
    MRect GetRect() { return m_rcControl; }
    int IsVisible() { return m_bVisible; }
    int IsEnabled() { return m_bEnabled; }
    int IsDragDrop() { return m_bDragDrop; }
    void SetDragDrop(int drag) { m_bDragDrop = drag; }
    int GetRresponse() { return m_bResponse; }
    void SetRresponse(int response) { m_bResponse = response; }
    int IsTabStop() { return m_bTabStop; }
    void SetTabStop(int tabStop) { m_bTabStop = tabStop; }
    int GetDblClk() { return m_bDblClk; }
    int IsFocused() { return m_bFocused; }
    int IsRunTimer() { return m_bRunTimer; }
    void SetRunTimer(int run) { m_bRunTimer = run; }
    int UseImageECM() { return m_bUseImage; }
    int IsKeyDown() { return m_bKeyDown; }
    MControl* GetNextFocusableControl(MControl*) { return nullptr; }
    MControl* GetPrevFocusableControl(MControl*) { return nullptr; }
    MControl* GetFocusControl(MControl*) { return nullptr; }
    MControl* GetHotChild() { return m_pHotChild; }

    // Deletes a control that was unlinked from its owner: first every
    // reference the manager keeps to it and its descendants goes (so no tick
    // or message reaches it while it is destroyed), then the object.
    static void DestroyControl(MControl* control);
    // Called by the manager when a descendant is forgotten: drops the hot child.
    void ForgetChild(MControl* child);

protected:
    // Layout helper: edge, centre or percent placement between low and high.
    int PositionItem2Value(const POSITION_ITEM& item, int low, int high);
    // Sends OnControlUpdate(rect, flag, this) to the parent, if any.
    void RequestUpdate(const MRect& rect, int flag);

    MObject* m_pParent;
    PaintManager* m_pManager;
    UINT m_uID;
    MRect m_rcControl;
    int m_bVisible;
    int m_bEnabled;
    int m_bDragDrop;
    int m_bResponse;
    int m_bTabStop;
    int m_bDblClk;
    int m_bPressed;
    int m_bKeyDown;
    int m_bFocused;
    UINT m_uAccelKey;
    UINT m_uAccelModifiers;
    int m_bUpdate;
    int m_bAnimate;
    int m_bRunTimer;
    int m_bRunning;
    int m_bUseImage;
    std::list<MControl*> m_areas;
    std::list<MControl*> m_controls;
    CriticalSection m_csAreas;
    CriticalSection m_csControls;
    MControl* m_pHotChild;
    MemorySurface m_memSurface;
    MemorySurface m_animSurface;
    MString m_strTooltip;
    HCURSOR m_hCursor;
    int m_bLeaveTrack;
    int m_bDblClkNotify;
    int m_bKeyNotify;
    int m_bMouseOutside;

public:
    // Calls fn for each control of list in the order it had when the walk
    // began, skipping controls unlinked meanwhile (a handler may remove its
    // siblings); stops and returns true when fn returns true. The caller
    // holds the list's lock. Removing k controls during a walk over n costs
    // O(n + k), whichever thread or window unlinks.
    template <class Fn>
    static bool WalkSnapshot(std::list<MControl*>& list, Fn fn);
    // Process-wide count of unlinks noted so far.
    static LONG GetUnlinkEpoch();
    // Counts one unlink whose list and control are not known: walks in
    // progress re-check every later entry against their list once.
    static void NoteUnlink();
    // Counts control unlinked from list (null list: from every list it was
    // in; null control: the whole list was emptied). Every owner calls it,
    // under the list's lock, when it takes a control out of a list.
    static void NoteUnlink(const std::list<MControl*>* list, MControl* control);

private:
    // A press (dispatch is the tree entry, hook the control's own handler):
    // to the hot child under the point, else the focus and hook here.
    int Press(UINT flags, MPoint pt, int (MControl::*dispatch)(UINT, MPoint), int (MControl::*hook)(UINT, MPoint));
    // A release: to the hot child, else hook here.
    int Release(UINT flags, MPoint pt, int (MControl::*dispatch)(UINT, MPoint), int (MControl::*hook)(UINT, MPoint));
    // The start of a double click (dispatch the tree entry, press the entry
    // of a child that takes none): pt becomes the control's point; 1 or 0
    // when the hot child took it, -1 when it is this control's own.
    int DoubleClickToChild(UINT flags, MPoint& pt, int (MControl::*dispatch)(UINT, MPoint),
                           int (MControl::*press)(UINT, MPoint));
    template <class Fn>
    static void WalkChildren(std::list<MControl*>& list, Fn fn) { WalkSnapshot(list, fn); }
    // True when a dispatch has nothing below this control to reach: no child
    // control and no hot child, so it skips the child lock and the walk. Read
    // without the lock: a walk that sees the list just before a change made
    // under the lock is the walk that ran before that change.
    bool NoChildWork() const { return !m_pHotChild && m_controls.empty(); }
    // The point a child sees: the raw window point for a container's scroll
    // bars (ids 1 and 2), the translated point for every other child.
    static MPoint PointForChild(MControl* child, const MPoint& raw, const MPoint& translated) {
        UINT id = child->m_uID;
        return (id == ID_PANEL_VSCROLL || id == ID_PANEL_HSCROLL) ? raw : translated;
    }
};

template <class Fn>
bool MControl::WalkSnapshot(std::list<MControl*>& list, Fn fn) {
    if (list.empty()) return false;
    SnapshotWalk walk(list);
    const size_t count = walk.Size();
    for (size_t i = 0; i < count; ++i) {
        MControl* control = walk.At(i);
        if (!control) continue;
        if (walk.MayHaveGone() && walk.Gone(control)) {
            if (walk.AllGone()) break;
            continue;
        }
        if (fn(control)) return true;
    }
    return false;
}

} // namespace Qelvo
