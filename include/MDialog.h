// The library's top-level frame: a window that is also the MObject parent of
// its top-level controls and embeds their paint manager.
#pragma once
#include "QelvoDefs.h"
#include "MWindow.h"
#include "MControl.h"
#include "PaintManager.h"

namespace Qelvo {

class QELVO_API MDialog : public MWindow, public MObject {
public:
    // No window; colour key none, opaque.
    MDialog();
    // Destroys the paint manager; the window is not destroyed.
    virtual ~MDialog();

    // --- MWindow ---
    // The frame's message map, then the paint manager, then the default procedure.
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Tab order and tooltip relay of the paint manager.
    BOOL PreTranslateMessage(MSG* msg) override;
    // Initialises the paint manager and calls InitUI with the client rectangle.
    BOOL OnInitDialog() override;
    // Releases the paint manager's data, then PostNcDestroy.
    void OnDestroyMessage(HWND hwnd) override;

    // --- frame virtuals, in slot order ---
    // Screen point below a control for a balloon tip: its bottom-left, centre or right (AIRBLADDER_POINT_*).
    virtual POINT GetAirBladderPoint(MControl* control, UINT type);
    // ShowWindow (SW_MINIMIZE).
    virtual void OnMinimize();
    // Restores a maximised window, else maximises it.
    virtual void OnMaximize();
    // The host builds its controls here.
    virtual void InitUI(MRect rect);
    // The host lays its controls out here.
    virtual void UISize(MRect rect);
    // The host's notification handler.
    virtual LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam);
    // Posts WM_CLOSE with the close result; 1.
    virtual LRESULT OnUserCloseWindow(WPARAM wParam, LPARAM lParam);
    // Removes the caption and sizing frame; 1.
    virtual LRESULT OnCreate(CREATESTRUCT* cs);
    // Translucency, UISize and the caption area; 0.
    virtual LRESULT OnSize(UINT type, int cx, int cy);
    // The handlers below do nothing and answer 0, except OnWindowPosChanging,
    // OnWindowPosChanged and OnClose (1). The map ignores their results and never
    // calls OnMouseWheel, OnKeyDown, OnNcHitTest, OnGetMinMaxInfo, OnNcCalcSize or OnNcPaint.
    virtual LRESULT OnMouseMove(UINT flags, MPoint pt);
    virtual LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMouseWheel(UINT keys, short delta, MPoint pt);
    virtual LRESULT OnLButtonDown(UINT flags, MPoint pt);
    virtual LRESULT OnLButtonUp(UINT flags, MPoint pt);
    virtual LRESULT OnLButtonDblClk(UINT flags, MPoint pt);
    virtual LRESULT OnRButtonDown(UINT flags, MPoint pt);
    virtual LRESULT OnRButtonUp(UINT flags, MPoint pt);
    virtual LRESULT OnRButtonDblClk(UINT flags, MPoint pt);
    virtual LRESULT OnKeyDown(UINT key, UINT count, UINT flags);
    virtual LRESULT OnNcHitTest(MPoint pt);
    virtual LRESULT OnGetMinMaxInfo(MINMAXINFO* info);
    virtual LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnNcActivate(WPARAM active);
    virtual LRESULT OnWindowPosChanging(WINDOWPOS* pos);
    virtual LRESULT OnWindowPosChanged(WINDOWPOS* pos);
    virtual LRESULT OnPaint();
    virtual void OnTimer(UINT id);
    virtual LRESULT OnNcPaint(HRGN region);
    virtual LRESULT OnClose();
    virtual LRESULT OnDestroy();
    virtual LRESULT PostNcDestroy();

    // --- MObject ---
    // "MDialog".
    LPCWSTR GetClassNameW() const override;
    // Passes a control's notification to OnMessage.
    LRESULT OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    // Passes a repaint request to the paint manager.
    LRESULT OnControlUpdate(MRect rect, int flag, MControl* control) override;

    // --- close protocol: each posts WM_USERCLOSEWINDOW with its close result ---
    // CLOSE_RESULT_OK.
    void DoOK();
    // CLOSE_RESULT_CANCEL.
    void DoCancel();
    // CLOSE_RESULT_CANCEL.
    void DoClose();
    // CLOSE_RESULT_YES.
    void DoYes();
    // CLOSE_RESULT_NO.
    void DoNo();

    // Applies the alpha or colour key as a layered window.
    void SetupBackTranslucent();
    // Shows a balloon at a screen point; 0 for a point on an axis.
    int SetAirBladderMsg(LPCWSTR text, POINT pt, AIRBLADDER_TYPE type);
    // A free value for the host; the library does not read it.
    void SetTooltipCtrlID(int id) { m_nTooltipCtrlID = id; }
    // The value of SetTooltipCtrlID.
    int GetTooltipCtrlID() { return m_nTooltipCtrlID; }

    // --- forwarders: each calls the paint manager's operation of the same name ---
    int LoadBKImage(MString path);
    int LoadBKImage(UINT id, MString type);
    void SetBackMode(enumBackMode mode, int corner);
    void SetScrollResID(UINT vertical, UINT horizontal);
    void SetLayeredWindow(int layered);
    void EnableWndDrag(int enable);
    void SetCaptionRect(MRect rect);
    void CreateShadow(int show, bool flag);
    void SetSize(int size);
    void SetSharpness(UINT sharpness);
    void SetDarkness(UINT darkness);
    void SetPosition(int x, int y);
    void SetShadowColor(COLORREF colour);
    void SetShadowImage(LPCWSTR path, MRect margins);
    void SetShadowImage(UINT id, MRect margins);
    void SetShadowShow(int show);
    void SetMessage(MString text, MRect rect, int fontSize);
    void SetProgress(int progress, MString text, MRect rect);
    void SetTooltip(MString text, MRect rect);
    void ClearTooltip();
    // An area control (kind 0) with this frame as parent.
    MControl* CreateArea(LPCWSTR className, UINT id, MRect rect, LPCWSTR text, int a, int b);
    // A control (kind 1) with this frame as parent.
    MControl* CreateControl(LPCWSTR className, UINT id, MRect rect, LPCWSTR text, int a, int b);
    MControl* GetControl(UINT id);
    std::list<MControl*>* GetControls();
    void SetFocusControl(MControl* control);
    void SetMTimer(UINT ms);
    void KillMTimer(UINT id);
    // The embedded paint manager.
    PaintManager* GetPaintManager() { return &m_paintManager; }

protected:
    // Does nothing.
    void SetupRegion(int corner);
    // Posts WM_USERCLOSEWINDOW (result, 0) when the handle is set.
    void PostUserClose(WPARAM result);

    PaintManager m_paintManager;
    COLORREF m_crColorKey;
    int m_nAlpha;
    int m_nTooltipCtrlID;
    MRect m_rcClient;
};

// Where GetAirBladderPoint puts x on a control's bottom edge (other types: the left).
constexpr UINT AIRBLADDER_POINT_CENTRE = 1;
constexpr UINT AIRBLADDER_POINT_RIGHT = 2;

// The frame's default colour key ("none") and opacity.
constexpr COLORREF NO_COLOR_KEY = 0xFFFFFF;
constexpr int OPAQUE_ALPHA = 255;

} // namespace Qelvo
