// MPopupWnd: the base of the library's transient popups that carry windowless
// controls. A tool window with its own paint manager that closes itself when
// it loses activation; the MObject parent of the controls made in it.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "MWindow.h"
#include "MControl.h"
#include "PaintManager.h"

namespace Qelvo {

// The popup's default colour key (used by SetupBackTranslucent).
constexpr COLORREF POPUP_DEFAULT_COLOR_KEY = 0xF1F1F1;

class QELVO_API MPopupWnd : public MWindow, public MObject {
public:
    MPopupWnd();
    // Releases the paint manager (controls, timers, caches, drop registration)
    // and destroys a window that is still alive, unbound first.
    virtual ~MPopupWnd();

    // --- MWindow ---
    // The popup's message map, then the paint manager, then DefWindowProcW.
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // 0: nothing is pre-translated.
    BOOL PreTranslateMessage(MSG* msg) override { return FALSE; }
    // Binds the paint manager (window drag off) and calls InitUI; 1.
    BOOL OnInitDialog() override;

    // --- popup virtuals, in slot order ---
    // The owner object.
    virtual MObject* GetParent();
    // A derived class creates its controls here.
    virtual void InitUI(MRect client);
    // A derived class lays its controls out here.
    virtual void UISize(MRect client);
    // Receives the notifications of the popup's controls; 0.
    virtual LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam);
    // Posts WM_CLOSE (wParam, lParam) when there is a window; 1.
    virtual LRESULT OnUserCloseWindow(WPARAM wParam, LPARAM lParam);
    // Posts WM_CLOSE (0, 0) when there is a window.
    virtual void CloseWindow();
    // Makes the window a captionless tool window; 1.
    virtual LRESULT OnCreate(CREATESTRUCT* cs);
    // UISize with the client rectangle, then repaints the client area; 0.
    virtual LRESULT OnSize(UINT type, int cx, int cy);
    // The handlers below without a note do nothing and answer 0.
    virtual LRESULT OnMouseMove(UINT flags, MPoint pt) { return 0; }
    virtual LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam) { return 0; }
    virtual LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam) { return 0; }
    virtual LRESULT OnMouseWheel(UINT keys, short delta, MPoint pt) { return 0; }
    virtual LRESULT OnLButtonDown(UINT flags, MPoint pt) { return 0; }
    virtual LRESULT OnLButtonUp(UINT flags, MPoint pt) { return 0; }
    virtual LRESULT OnLButtonDblClk(UINT flags, MPoint pt) { return 0; }
    virtual LRESULT OnRButtonDown(UINT flags, MPoint pt) { return 0; }
    virtual LRESULT OnRButtonUp(UINT flags, MPoint pt) { return 0; }
    virtual LRESULT OnRButtonDblClk(UINT flags, MPoint pt) { return 0; }
    virtual LRESULT OnKeyDown(UINT key, UINT count, UINT flags) { return 0; }
    virtual LRESULT OnNcHitTest(MPoint pt) { return 0; }
    virtual LRESULT OnGetMinMaxInfo(MINMAXINFO* info) { return 0; }
    virtual LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam) { return 0; }
    // Losing activation posts WM_CLOSE (0, 0); 1.
    virtual LRESULT OnNcActivate(WPARAM active);
    virtual LRESULT OnWindowPosChanging(WINDOWPOS* pos) { return 0; }
    // Raises the popup, recalculates its frame and re-sends its move and size; 1.
    virtual LRESULT OnWindowPosChanged(WINDOWPOS* pos);
    virtual LRESULT OnPaint() { return 0; }
    virtual void OnTimer(UINT id) {}
    virtual LRESULT OnNcPaint(HRGN region) { return 0; }
    // 1; WM_CLOSE then ends in DefWindowProcW, which destroys the window.
    virtual LRESULT OnClose() { return 1; }
    virtual LRESULT PostNcDestroy();
    virtual LRESULT OnDestroy() { return 0; }

    // --- MObject ---
    // Passes a control's notification to OnMessage.
    LRESULT OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) override {
        return OnMessage(id, code, wParam, lParam);
    }
    // Passes a repaint request to the paint manager.
    LRESULT OnControlUpdate(MRect rect, int flag, MControl* control) override {
        return m_paintManager.OnControlUpdate(rect, flag, control);
    }

    // --- owner ---
    // Stores the owner object.
    void SetParent(MObject* owner);
    // The owner control's OnMessage (0, code, wParam, lParam); 0 without an owner control.
    int SendMessageToParent(UINT code, WPARAM wParam, LPARAM lParam);

    // --- forwarders to the paint manager ---
    // Creates an area (kind 0) with this popup as parent.
    MControl* CreateArea(LPCWSTR className, UINT id, MRect rect, LPCWSTR text, int a, int b) {
        return m_paintManager.CreateControl(0, this, className, id, rect, text, a, b);
    }
    // Creates a control (kind 1) with this popup as parent.
    MControl* CreateControl(LPCWSTR className, UINT id, MRect rect, LPCWSTR text, int a, int b) {
        return m_paintManager.CreateControl(1, this, className, id, rect, text, a, b);
    }
    // The control with this id, or null.
    MControl* GetControl(UINT id) { return m_paintManager.GetControl(id); }
    // Loads the background image from the skin folder; 0 on failure.
    int LoadBKImage(MString path) { return m_paintManager.LoadBKImage(path); }
    // Loads the background image from the host's resources; 0 on failure.
    int LoadBKImage(UINT id, MString type) { return m_paintManager.LoadBKImage(id, type); }
    // The background image's drawing mode and corner.
    void SetBackMode(enumBackMode mode, int corner) { m_paintManager.SetBackMode(mode, corner); }
    // The scroll-bar image resources of the popup's panels.
    void SetScrollResID(UINT vertical, UINT horizontal) {
        m_paintManager.SetScrollResID(vertical, horizontal);
    }
    // The paint manager's layered flag.
    void SetLayeredWindow(int layered) { m_paintManager.SetLayeredWindow(layered); }
    // Applies the alpha, else the colour key, as a layered window.
    void SetupBackTranslucent();
    // Gives the window a rounded region of its size.
    void SetupRegion(int corner);
    // The embedded paint manager.
    PaintManager* GetPaintManager() { return &m_paintManager; }

protected:
    MObject* m_pOwner;
    PaintManager m_paintManager;
    COLORREF m_crColorKey;
    int m_nAlpha;

private:
    int m_bPosChanging;  // OnWindowPosChanged is running (its own SetWindowPos re-enters)
};

} // namespace Qelvo
