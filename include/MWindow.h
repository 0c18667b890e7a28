// The wrapper of one Win32 window: class registration, binding, the two
// window procedures, the modal loop and thin wrappers.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"

namespace Qelvo {

class QELVO_API MWindow {
public:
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

    // Creation.
    HWND Create(HWND parent, LPCWSTR name, DWORD style, DWORD exStyle, MRect rect, HMENU menu);
    HWND Create(HWND parent, LPCWSTR name, DWORD style, DWORD exStyle, MRect rect);
    HWND Create(HWND parent, MRect rect);
    HWND Create(HWND parent);
    int RegisterWindowClass();
    int RegisterSuperClass();
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // Runs a modal loop; returns the wParam of the last WM_CLOSE, -1 without a window.
    UINT ShowModal(int cmdShow);
    void CenterWindow(MWindow* against);
    void BringToTop();
    // Sets the big and small icons from the host's resource; old icons are destroyed.
    void SetIcon(UINT resourceId);
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags);
    BOOL ModifyExStyle(DWORD remove, DWORD add, UINT swpFlags);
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
};

// Name of the window property that binds a superclassed window to its object.
constexpr const wchar_t* WINDOW_OBJECT_PROP = L"Control";
// Default creation of a library window.
constexpr DWORD DEFAULT_WINDOW_STYLE = 0x80B;

} // namespace Qelvo
