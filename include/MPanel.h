// MPanel: the container base of composite controls. It owns a vertical and a
// horizontal scroll bar as its children 1 and 2, creates further children by
// class name, derives a virtual content size from its children, translates
// mouse points by the scroll offset, scrolls with the wheel, passes its
// children's notifications to its own parent and turns their repaint
// requests into an invalidation of the window. It draws nothing itself.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "MControlFont.h"
#include "MScroll.h"

namespace Qelvo {

// Thickness of a new panel's scroll bars.
constexpr int PANEL_DEFAULT_BAR_WIDTH = 5;
// Kinds of the panel factory: 0 registers an area, 1 a control; others leave it unregistered.
enum { PANEL_KIND_AREA = 0, PANEL_KIND_CONTROL = 1 };

class QELVO_API MPanel : public MControlFont {
public:
    // Builds the panel (enabled as given, responsive) with its two bars, then lays it out.
    MPanel(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    virtual ~MPanel();

    // --- MPanel hooks, in slot order ---
    // Creates an area of the named class as the panel's child; null for a name it does not know.
    virtual MControl* CreateArea(LPCWSTR className, UINT id, MRect rect, LPCWSTR text, int a, int b);
    // Creates the named class with parent; kind 0 becomes an area, 1 a child control, other
    // kinds stay unregistered (the caller owns them); null for a name it does not know.
    virtual MControl* CreateControl(UINT kind, MObject* parent, LPCWSTR className, UINT id, MRect rect,
                                    LPCWSTR text, int a, int b);
    // Creates a child control of the named class; null for a name it does not know.
    virtual MControl* CreateControl(LPCWSTR className, UINT id, MRect rect, LPCWSTR text, int a, int b);
    // Key release hook; 0.
    virtual int OnControlKeyUp(UINT key, UINT count, UINT modifiers);

    // --- MObject ---
    // Passes a child's notification to OnMessage.
    LRESULT OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    // Re-renders the requester and later overlapping children and invalidates the
    // request, shifted back by the scroll offset and united with the panel; 0.
    LRESULT OnControlUpdate(MRect rect, int flag, MControl* control) override;

    // --- MControl ---
    // Marks the panel initialised and binds and skins its two bars.
    void InitControl(PaintManager* manager) override;
    // Draws nothing.
    int DrawControl(HDC& hdc, MRect clip) override;
    // Marks the frame cache and the overlapping children's (under the child lock).
    void SetUpdate(int update, DWORD colour) override;
    // Clears the focus of the children (taking the window's lock first).
    int SetControlFocus(int focus) override;
    // Adds the scroll offset to the point while the content exceeds the panel; 1 when it did.
    int OnMousePointChange(MPoint& pt) override;
    // Offers the message to each child in order; 1 as soon as one takes it.
    LRESULT OnWindowMessage(UINT msg, UINT wParam, LONG lParam) override;
    // Passes the notification to the parent's OnBaseMessage; 0 without a parent.
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    // Lays out the bars along the right and bottom edges and derives the virtual size.
    void SetControlRect(MRect rect) override;
    // Stores the flag and shows or hides a native window (SetControlWndVisible).
    void SetControlVisible(int visible) override;
    // Stores the flag and gives it to every child that differs, repainting them.
    void SetControlEnabled(int enabled) override;
    // Keys are left to the children; 0.
    int OnControlKeyDown(UINT key, UINT count, UINT modifiers) override;
    // The wheel moves the vertical bar by one line step; 1 when the content is scrollable.
    int OnControlScroll(int type, UINT direction, MPoint pt) override;

    // --- children ---
    // Depth-first search by id: child controls (each before its own children), then areas.
    MControl* GetControl(UINT id);
    // The bars; null once a bar was removed from the panel.
    CScrollVertical* GetScrollVertical();
    CScrollHorizontal* GetScrollHorizontal();

    // --- content size ---
    // Stores the content height; the bars follow at the next layout.
    void SetVirtualHeight(int height) { m_nVirtualHeight = height; }
    // Stores the content width; the bars follow at the next layout.
    void SetVirtualWidth(int width) { m_nVirtualWidth = width; }
    int GetVirtualHeight() { return m_nVirtualHeight; }
    int GetVirtualWidth() { return m_nVirtualWidth; }
    // 0 turns point translation and wheel scrolling off.
    void SetEnableScroll(int enable) { m_bEnableScroll = enable; }
    int GetEnableScroll() { return m_bEnableScroll; }
    // Thickness of both bars.
    int GetBarWidth() { return m_nBarWidth; }
    // 1 once InitControl ran.
    int IsInitialised() { return m_bInitialised; }
    // The content offset of the current bar positions (0 in a direction that fits).
    void GetScrollOffset(int& dx, int& dy);

protected:
    // Holds the window's control lock (when the panel has a manager) and then
    // the panel's own control lock, in the library's lock order.
    class QELVO_API ChildLock {
    public:
        explicit ChildLock(MPanel* panel);
        ~ChildLock();
        ChildLock(const ChildLock&) = delete;
        ChildLock& operator=(const ChildLock&) = delete;
    private:
        CriticalSection* m_window;
        CriticalSection* m_own;
    };

    int m_bInitialised;
    int m_nVirtualHeight;
    int m_nVirtualWidth;
    CScrollVertical* m_pVScroll;
    CScrollHorizontal* m_pHScroll;
    int m_nBarWidth;
    int m_bEnableScroll;

private:
    friend class MScroll;
    // A bar of this panel is being destroyed: the panel stops using it.
    void ForgetBar(MControl* bar);
    // The bars while they are still children of the panel (caller holds the child lock).
    CScrollVertical* LiveVBar();
    CScrollHorizontal* LiveHBar();
    // The scroll offset; the caller holds the child lock.
    void ComputeOffset(int& dx, int& dy);
};

} // namespace Qelvo
