// The wrapper of one Win32 window: class registration, binding, the two
// window procedures, the modal loop and thin wrappers.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"

namespace Qelvo {

class QELVO_API MWindow {
public:
    // No window yet; the previous procedure is DefWindowProcW.
    MWindow();
    // Unbinds a window that is still alive (it is not destroyed).
    virtual ~MWindow();
    // The window class name: "MWindow".
    virtual LPCWSTR GetWindowClassName() const;
    // The base class of a superclass, or null.
    virtual LPCWSTR GetSuperClassName() const;
    // ::ShowWindow on a window handle that is set.
    virtual BOOL ShowWindow(int cmdShow);
    // Every message after WM_NCCREATE; default: the previous procedure.
    virtual LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // The modal loop's turn; 0 lets it translate and dispatch.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Called by Create after the window was made (also when that failed).
    virtual BOOL OnInitDialog();
    // Called after WM_NCDESTROY unbound the window.
    virtual void OnDestroyMessage(HWND hwnd);

    // --- creation ---
    // Registers the class, creates the window bound to this object, then OnInitDialog;
    // the live window when there is one already, null when the class cannot be registered.
    HWND Create(HWND parent, LPCWSTR name, DWORD style, DWORD exStyle, MRect rect, HMENU menu);
    // Create without a menu.
    HWND Create(HWND parent, LPCWSTR name, DWORD style, DWORD exStyle, MRect rect);
    // Create named "MWindow" with DEFAULT_WINDOW_STYLE.
    HWND Create(HWND parent, MRect rect);
    // Create at (0, 0) with the default size.
    HWND Create(HWND parent);
    // Registers GetWindowClassName with WndProc; 1 also when it exists already.
    int RegisterWindowClass();
    // Registers a copy of GetSuperClassName's class with ControlProc and keeps its procedure.
    int RegisterSuperClass();
    // Procedure of a registered class: binds through GWLP_USERDATA.
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Procedure of a superclass: binds through the WINDOW_OBJECT_PROP property.
    static LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // Runs a modal loop; returns the wParam of the last WM_CLOSE, -1 without a window.
    UINT ShowModal(int cmdShow);
    // Centres over against (or the parent or owner), kept inside the work area or parent.
    void CenterWindow(MWindow* against);
    // Brings the window to the foreground and shows (or restores) it.
    void BringToTop();
    // Sets the big and small icons from the host's resource; old icons are destroyed.
    void SetIcon(UINT resourceId);
    // Removes and adds style bits; TRUE when the style changed (then SetWindowPos with swpFlags, if any).
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags);
    // ModifyStyle for the extended style.
    BOOL ModifyExStyle(DWORD remove, DWORD add, UINT swpFlags);
    // Reads the window text into text; text is untouched without a window.
    void GetWindowTextW(MString& text);

    // Thin wrappers: without a window they answer 0, null or -1.
    HWND GetSafeHwnd() const { return m_hWnd; }
    HWND GetParentHwnd() const { return m_hParent; }
    DWORD GetStyle();
    DWORD GetExStyle();
    LRESULT SendMessageW(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT PostMessageW(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL GetClientRect(RECT* rect);
    BOOL GetWindowRect(RECT* rect);
    void SetWindowTextW(LPCWSTR text);
    int GetWindowTextLengthW();
    BOOL EnableWindow(BOOL enable);
    BOOL IsWindowEnabled();
    BOOL IsWindowVisible();
    BOOL IsIconic();
    void InvalidateRect(MRect rect, BOOL erase);
    HWND SetCapture();
    HWND SetFocus();
    BOOL ReleaseCapture();
    UINT_PTR SetTimer(UINT id, UINT elapse, TIMERPROC proc);
    BOOL KillTimer(UINT id);
    BOOL ClientToScreen(POINT* pt);
    BOOL ScreenToClient(POINT* pt);
    BOOL ClientToScreen(RECT* rect);
    BOOL ScreenToClient(RECT* rect);
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
    BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint);
    BOOL MoveWindow(const RECT* rect, BOOL repaint);
    BOOL DestroyWindow();

protected:
    // True when the handle is neither null nor -1.
    bool IsHandleSet() const;
    // True when the handle is set and IsWindow confirms it.
    bool IsWindowAlive() const;

    HWND m_hParent;
    HWND m_hWnd;
    WNDPROC m_pPrevProc;
    IconHandle m_iconBig;
    IconHandle m_iconSmall;

private:
    static MWindow* BoundObject(HWND hwnd, bool byProperty);
    static void Bind(HWND hwnd, MWindow* self, bool byProperty);
    static bool RouteToObject(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool byProperty, LRESULT& result);
};

// Name of the window property that binds a superclassed window to its object.
constexpr const wchar_t* WINDOW_OBJECT_PROP = L"Control";
// Default creation of a library window.
constexpr DWORD DEFAULT_WINDOW_STYLE = 0x80B;
// Size of a window made by Create (parent).
constexpr int DEFAULT_WINDOW_WIDTH = 800;
constexpr int DEFAULT_WINDOW_HEIGHT = 600;

} // namespace Qelvo
