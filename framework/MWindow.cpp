/*
 * Ties a native window to a C++ object and turns its messages into virtual calls. Create registers
 * the window class, then hands the object to CreateWindowExW, so the first messages already find
 * their way to it. From there WndProc or ControlProc passes each message through RouteToObject to
 * OnWindowMessage, which falls back on m_pPrevProc. The shared state is m_hWnd, set at WM_NCCREATE
 * and reset at WM_NCDESTROY; the short wrappers test it before they call the system. Superclasses
 * also share a process-wide map of base procedures, guarded by its own lock.
 */
#include "MWindow.h"
#include "Manager.h"

#include <map>
#include <string>

namespace Qelvo {

namespace {
// Base-class procedure of every superclass this process registered.
CriticalSection g_superLock;
// Built on first use, keyed by the class name of the superclass. Both users hold g_superLock while
// they touch the map.
std::map<std::wstring, WNDPROC>& SuperClassProcs() {
    static std::map<std::wstring, WNDPROC> procs;
    return procs;
}
// Longest window class name the system accepts, with its terminator.
constexpr int MAX_CLASS_NAME = 257;
// Copies the procedure out, so the lock is free again before the caller runs it. Gives null for a
// class that RegisterSuperClass did not record.
WNDPROC BaseProcOf(LPCWSTR className) {
    Lock lock(g_superLock);
    auto it = SuperClassProcs().find(className);
    return it == SuperClassProcs().end() ? nullptr : it->second;
}
} // namespace

// The previous procedure starts as the system default, which is what a plain window needs;
// RegisterSuperClass replaces it for a superclass.
MWindow::MWindow() : m_hParent(nullptr), m_hWnd(nullptr), m_pPrevProc(DefWindowProcW) {}

MWindow::~MWindow() {
    // The window may outlive its object: cut the binding so later messages
    // reach the default procedure instead of a freed object.
    // (Virtual calls no longer reach the derived class here, so both kinds
    // of binding are checked.)
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        // The comparison with this matters: a superclassed control may keep a value of its own in
        // the user data, and that must survive.
        for (bool byProperty : {true, false})
            if (BoundObject(m_hWnd, byProperty) == this) Bind(m_hWnd, nullptr, byProperty);
    }
}

LPCWSTR MWindow::GetWindowClassName() const { return L"MWindow"; }
// Null selects the plain path in Create. An override that names an existing class, such as a
// system control, makes Create superclass it instead.
LPCWSTR MWindow::GetSuperClassName() const { return nullptr; }

BOOL MWindow::ShowWindow(int cmdShow) { return IsHandleSet() ? ::ShowWindow(m_hWnd, cmdShow) : FALSE; }

// The end of the chain for messages a derived class does not handle. An override has to call this
// for them, or a superclassed control loses its own behaviour and a plain window the system's.
LRESULT MWindow::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(m_pPrevProc, m_hWnd, msg, wParam, lParam);
}

BOOL MWindow::PreTranslateMessage(MSG*) { return FALSE; }
BOOL MWindow::OnInitDialog() { return TRUE; }
void MWindow::OnDestroyMessage(HWND) {}

// Looks only at the stored value, with -1 counted as unset. IsWindowAlive asks the system as well,
// so it also notices a handle whose window has gone.
bool MWindow::IsHandleSet() const { return m_hWnd != nullptr && m_hWnd != (HWND)-1; }
bool MWindow::IsWindowAlive() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }

HWND MWindow::Create(HWND parent, LPCWSTR name, DWORD style, DWORD exStyle, MRect rect, HMENU menu) {
    // A second call while the window lives changes nothing and returns the same handle; the new
    // arguments are ignored.
    if (IsHandleSet() && ::IsWindow(m_hWnd)) return m_hWnd;
    m_hParent = parent;
    if (GetSuperClassName()) {
        if (!RegisterSuperClass()) return nullptr;
    } else if (!RegisterWindowClass()) {
        return nullptr;
    }
    // The last argument comes back as lpCreateParams in WM_NCCREATE. The object is therefore bound
    // and m_hWnd set while this call is still running, and handlers of WM_CREATE can already use
    // both.
    HWND hwnd = CreateWindowExW(exStyle, GetWindowClassName(), name, style, rect.left, rect.top, rect.Width(),
                                rect.Height(), parent, menu, Manager::m_hInstance, this);
    m_hWnd = hwnd;
    OnInitDialog();
    // Returns the member rather than the local: if OnInitDialog destroyed the window, WM_NCDESTROY
    // has set the member to null, and the caller must not get the stale handle.
    return m_hWnd;
}

HWND MWindow::Create(HWND parent, LPCWSTR name, DWORD style, DWORD exStyle, MRect rect) {
    return Create(parent, name, style, exStyle, rect, nullptr);
}

HWND MWindow::Create(HWND parent, MRect rect) { return Create(parent, L"MWindow", DEFAULT_WINDOW_STYLE, 0, rect, nullptr); }

HWND MWindow::Create(HWND parent) { return Create(parent, MRect(0, 0, DEFAULT_WINDOW_WIDTH, DEFAULT_WINDOW_HEIGHT)); }

int MWindow::RegisterWindowClass() {
    WNDCLASSW wc = {};
    // Without CS_DBLCLKS the system sends no double-click messages; the two redraw flags
    // invalidate the whole client area when its size changes.
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = Manager::m_hInstance;
    wc.lpszClassName = GetWindowClassName();
    if (RegisterClassW(&wc)) return 1;
    // A class stays registered after the first object of its kind, so a name that exists already
    // counts as success.
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS ? 1 : 0;
}

// Clones an existing class under a new name with ControlProc in front. It runs for each object,
// not just the first, because every object needs its own m_pPrevProc even when the class is
// already there.
int MWindow::RegisterSuperClass() {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(WNDCLASSEXW);
    // A null instance finds the system's own classes; the second try below looks for a class
    // registered by this module.
    if (!GetClassInfoExW(nullptr, GetSuperClassName(), &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof(WNDCLASSEXW);
        if (!GetClassInfoExW(Manager::m_hInstance, GetSuperClassName(), &wc)) return 0;
    }
    // Must be set before the window is created, since messages reach OnWindowMessage during
    // CreateWindowExW.
    m_pPrevProc = wc.lpfnWndProc;
    {
        Lock lock(g_superLock);
        // Recorded before the class is registered, so ControlProc can find the base procedure from
        // the very first message. emplace keeps an existing entry: two superclasses of different
        // bases need different class names.
        SuperClassProcs().emplace(GetWindowClassName(), wc.lpfnWndProc);
    }
    // Only the instance, procedure and name change. The remaining fields stay as the base class
    // had them, above all the extra window bytes its procedure may rely on.
    wc.hInstance = Manager::m_hInstance;
    wc.lpfnWndProc = ControlProc;
    wc.lpszClassName = GetWindowClassName();
    if (RegisterClassExW(&wc)) return 1;
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS ? 1 : 0;
}

// The binding of a window to its object: user data for plain windows, the
// "Control" property for superclasses (whose base class may use the user data).
MWindow* MWindow::BoundObject(HWND hwnd, bool byProperty) {
    return byProperty ? reinterpret_cast<MWindow*>(GetPropW(hwnd, WINDOW_OBJECT_PROP))
                      : reinterpret_cast<MWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void MWindow::Bind(HWND hwnd, MWindow* self, bool byProperty) {
    if (byProperty) {
        // Removed rather than nulled, so nothing of the binding outlives the window.
        if (self) SetPropW(hwnd, WINDOW_OBJECT_PROP, (HANDLE)self);
        else RemovePropW(hwnd, WINDOW_OBJECT_PROP);
    } else {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, (LONG_PTR)self);
    }
}

// What both window procedures do: bind at WM_NCCREATE, route to the object,
// unbind at WM_NCDESTROY after the previous procedure ran. Returns false
// (result untouched) when no object is bound.
bool MWindow::RouteToObject(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool byProperty, LRESULT& result) {
    MWindow* self = nullptr;
    if (msg == WM_NCCREATE) {
        // The void pointer must have been an MWindow* when it was passed, as it is in Create; a
        // pointer to another base of the object would be misread here. A null parameter leaves the
        // window unbound.
        self = static_cast<MWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (self) {
            self->m_hWnd = hwnd;
            Bind(hwnd, self, byProperty);
        }
    } else {
        self = BoundObject(hwnd, byProperty);
        if (msg == WM_NCDESTROY && self) {
            // Calls the previous procedure directly, so OnWindowMessage does not see WM_NCDESTROY;
            // derived classes clean up in OnDestroyMessage.
            result = CallWindowProcW(self->m_pPrevProc, hwnd, msg, wParam, lParam);
            Bind(hwnd, nullptr, byProperty);
            self->m_hWnd = nullptr;
            self->m_iconBig.Reset();
            self->m_iconSmall.Reset();
            // Comes last because an override may delete the object: nothing after it touches self.
            // The handle is passed along since m_hWnd is already null.
            self->OnDestroyMessage(hwnd);
            return true;
        }
    }
    if (!self) return false;
    result = self->OnWindowMessage(msg, wParam, lParam);
    return true;
}

LRESULT CALLBACK MWindow::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (RouteToObject(hwnd, msg, wParam, lParam, false, result)) return result;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK MWindow::ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (RouteToObject(hwnd, msg, wParam, lParam, true, result)) return result;
    // Before WM_NCCREATE, or once the object is gone: the base class still
    // gets its messages, so it can release what it keeps for the window.
    WCHAR name[MAX_CLASS_NAME] = {};
    // With no object to ask for m_pPrevProc, the window's class name serves as the key to the base
    // procedure.
    if (GetClassNameW(hwnd, name, MAX_CLASS_NAME)) {
        WNDPROC base = BaseProcOf(name);
        if (base) return CallWindowProcW(base, hwnd, msg, wParam, lParam);
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Runs its own message loop until the window is destroyed, with the owner disabled meanwhile. The
// result is the wParam of a posted WM_CLOSE: posting it with 5 makes this return 5. A WM_CLOSE
// that is sent goes straight to the window procedure and leaves the result at 0. Without a live
// window it returns (UINT)-1 at once.
UINT MWindow::ShowModal(int cmdShow) {
    if (!IsWindowAlive()) return (UINT)-1;
    // The loop needs its own copy, because WM_NCDESTROY resets m_hWnd.
    HWND hwnd = m_hWnd;
    HWND owner = ::GetWindow(hwnd, GW_OWNER);
    ShowWindow(cmdShow);
    ::EnableWindow(owner, FALSE);
    UINT result = 0;
    MSG msg = {};
    bool quit = false;
    while (::IsWindow(hwnd)) {
        // Zero means WM_QUIT. It has been taken from the queue by now, so it is posted again at
        // the end for the outer loop to stop too, with the same exit code.
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            quit = true;
            break;
        }
        // The owner is enabled before the window closes. If it were still disabled at that moment,
        // the system would activate some other window instead.
        if (msg.message == WM_CLOSE && msg.hwnd == hwnd) {
            result = (UINT)msg.wParam;
            ::EnableWindow(owner, TRUE);
            ::SetFocus(owner);
        }
        if (!PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    ::EnableWindow(owner, TRUE);
    ::SetFocus(owner);
    if (quit) PostQuitMessage((int)msg.wParam);
    return result;
}

// Centres on the given window, else on the parent of a child or the owner of a top-level window,
// and then keeps the result inside the available area.
void MWindow::CenterWindow(MWindow* against) {
    DWORD style = IsWindowAlive() ? GetStyle() : 0;
    HWND ref = (against && against->GetSafeHwnd()) ? against->GetSafeHwnd() : nullptr;
    if (!ref) ref = (style & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    RECT self = {};
    ::GetWindowRect(m_hWnd, &self);
    RECT area = {}, centre = {};
    if (style & WS_CHILD) {
        HWND parent = ::GetParent(m_hWnd);
        ::GetClientRect(parent, &area);
        ::GetClientRect(ref, &centre);
        // A child is positioned in its parent's client coordinates, so the reference rectangle is
        // converted to them as two points.
        MapWindowPoints(ref, parent, (POINT*)&centre, 2);
    } else {
        if (ref) {
            DWORD refStyle = (DWORD)GetWindowLongW(ref, GWL_STYLE);
            // A hidden or minimised reference has no useful position; dropping it centres the
            // window in the work area of its own nearest monitor.
            if (!::IsWindowVisible(ref) || (refStyle & (WS_VISIBLE | WS_MINIMIZE)) != WS_VISIBLE) ref = nullptr;
        }
        MONITORINFO mi = {};
        mi.cbSize = sizeof(mi);
        GetMonitorInfoW(MonitorFromWindow(ref ? ref : m_hWnd, MONITOR_DEFAULTTONEAREST), &mi);
        area = mi.rcWork;
        if (ref) ::GetWindowRect(ref, &centre);
        else centre = area;
    }
    int w = self.right - self.left, h = self.bottom - self.top;
    // For a reference from 100 to 500 and a width of 200 this gives 300 - 100 = 200.
    int x = (centre.left + centre.right) / 2 - w / 2;
    int y = (centre.top + centre.bottom) / 2 - h / 2;
    // The far edge is corrected first and the near edge second, so the near one wins when the
    // window is too large. With an area of 0 to 800 and a width of 1000, x becomes -200 and then
    // 0, which keeps the left end in view.
    if (x + w > area.right) x = area.right - w;
    if (x < area.left) x = area.left;
    if (y + h > area.bottom) y = area.bottom - h;
    if (y < area.top) y = area.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MWindow::BringToTop() {
    HWND fg = GetForegroundWindow();
    DWORD fgThread = GetWindowThreadProcessId(fg, nullptr);
    DWORD ownThread = GetWindowThreadProcessId(m_hWnd, nullptr);
    if (fgThread == ownThread) {
        SetForegroundWindow(m_hWnd);
    } else {
        // Only this thread borrows the foreground thread's input state; no
        // foreground rights are handed to other processes.
        AttachThreadInput(fgThread, ownThread, TRUE);
        SetForegroundWindow(m_hWnd);
        // Detached at once; otherwise the two threads would go on sharing focus and keyboard
        // state.
        AttachThreadInput(fgThread, ownThread, FALSE);
    }
    ::ShowWindow(m_hWnd, (GetStyle() & WS_MINIMIZE) ? SW_RESTORE : SW_SHOW);
}

// WM_SETICON does not take ownership, so the object holds both icons until WM_NCDESTROY. The
// window is given each new icon before the holder's old one is replaced.
void MWindow::SetIcon(UINT resourceId) {
    HICON big = (HICON)LoadImageW(Manager::m_hInstance, MAKEINTRESOURCEW(resourceId), IMAGE_ICON,
                                  GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR);
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, (LPARAM)big);
    m_iconBig.Reset(big);
    // Loaded a second time at the small size, so the system need not scale the big icon down.
    HICON small = (HICON)LoadImageW(Manager::m_hInstance, MAKEINTRESOURCEW(resourceId), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR);
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, (LPARAM)small);
    m_iconSmall.Reset(small);
}

BOOL MWindow::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
    if (!IsWindowAlive()) return FALSE;
    DWORD old = (DWORD)GetWindowLongW(m_hWnd, GWL_STYLE);
    // Removal comes first, so a bit named in both arguments ends up set: old 5, remove 1, add 3
    // gives 4 | 3 = 7.
    DWORD style = (old & ~remove) | add;
    if (style == old) return FALSE;
    SetWindowLongW(m_hWnd, GWL_STYLE, (LONG)style);
    // Frame styles are cached by the system; pass SWP_FRAMECHANGED to make a change to them show.
    // Zero skips the call.
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, swpFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// Works as ModifyStyle does, on the extended style; FALSE means no live window or no change.
BOOL MWindow::ModifyExStyle(DWORD remove, DWORD add, UINT swpFlags) {
    if (!IsWindowAlive()) return FALSE;
    DWORD old = (DWORD)GetWindowLongW(m_hWnd, GWL_EXSTYLE);
    DWORD style = (old & ~remove) | add;
    if (style == old) return FALSE;
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, (LONG)style);
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, swpFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void MWindow::GetWindowTextW(MString& text) {
    if (!IsWindowAlive()) return;
    // One more for the terminator: the text "abc" needs a buffer of 4, and the copy then reports
    // 3, the length given to ReleaseBuffer. Without a live window the caller's string stays as it
    // was.
    int len = ::GetWindowTextLengthW(m_hWnd) + 1;
    LPWSTR buf = text.GetBuffer(len);
    int n = ::GetWindowTextW(m_hWnd, buf, len);
    text.ReleaseBuffer(n < 0 ? 0 : n);
}

DWORD MWindow::GetStyle() { return IsHandleSet() ? (DWORD)GetWindowLongW(m_hWnd, GWL_STYLE) : 0; }
DWORD MWindow::GetExStyle() { return IsHandleSet() ? (DWORD)GetWindowLongW(m_hWnd, GWL_EXSTYLE) : 0; }
LRESULT MWindow::SendMessageW(UINT msg, WPARAM w, LPARAM l) { return IsHandleSet() ? ::SendMessageW(m_hWnd, msg, w, l) : 0; }
LRESULT MWindow::PostMessageW(UINT msg, WPARAM w, LPARAM l) { return IsHandleSet() ? ::PostMessageW(m_hWnd, msg, w, l) : 0; }
BOOL MWindow::GetClientRect(RECT* rect) { return IsWindowAlive() ? ::GetClientRect(m_hWnd, rect) : FALSE; }
BOOL MWindow::GetWindowRect(RECT* rect) { return IsWindowAlive() ? ::GetWindowRect(m_hWnd, rect) : FALSE; }
void MWindow::SetWindowTextW(LPCWSTR text) { if (IsWindowAlive()) ::SetWindowTextW(m_hWnd, text); }
// Gives -1 without a window, so that 0 can mean an empty text.
int MWindow::GetWindowTextLengthW() { return IsWindowAlive() ? ::GetWindowTextLengthW(m_hWnd) : -1; }
BOOL MWindow::EnableWindow(BOOL enable) { return IsWindowAlive() ? ::EnableWindow(m_hWnd, enable) : FALSE; }
BOOL MWindow::IsWindowEnabled() { return IsWindowAlive() ? ::IsWindowEnabled(m_hWnd) : FALSE; }
BOOL MWindow::IsWindowVisible() { return IsWindowAlive() ? ::IsWindowVisible(m_hWnd) : FALSE; }
BOOL MWindow::IsIconic() { return IsWindowAlive() ? ::IsIconic(m_hWnd) : FALSE; }
void MWindow::InvalidateRect(MRect rect, BOOL erase) { if (IsWindowAlive()) ::InvalidateRect(m_hWnd, &rect, erase); }
HWND MWindow::SetCapture() { return IsWindowAlive() ? ::SetCapture(m_hWnd) : nullptr; }
HWND MWindow::SetFocus() { return IsWindowAlive() ? ::SetFocus(m_hWnd) : nullptr; }
BOOL MWindow::ReleaseCapture() { return IsWindowAlive() ? ::ReleaseCapture() : FALSE; }
UINT_PTR MWindow::SetTimer(UINT id, UINT elapse, TIMERPROC proc) { return IsWindowAlive() ? ::SetTimer(m_hWnd, id, elapse, proc) : 0; }
BOOL MWindow::KillTimer(UINT id) { return IsWindowAlive() ? ::KillTimer(m_hWnd, id) : FALSE; }
BOOL MWindow::ClientToScreen(POINT* pt) { return IsWindowAlive() ? ::ClientToScreen(m_hWnd, pt) : FALSE; }
BOOL MWindow::ScreenToClient(POINT* pt) { return IsWindowAlive() ? ::ScreenToClient(m_hWnd, pt) : FALSE; }
// Converts the two corners in place, one after the other; if the second fails, the first has
// already been changed.
BOOL MWindow::ClientToScreen(RECT* rect) {
    if (!IsWindowAlive()) return FALSE;
    return ::ClientToScreen(m_hWnd, (POINT*)&rect->left) && ::ClientToScreen(m_hWnd, (POINT*)&rect->right);
}
BOOL MWindow::ScreenToClient(RECT* rect) {
    if (!IsWindowAlive()) return FALSE;
    return ::ScreenToClient(m_hWnd, (POINT*)&rect->left) && ::ScreenToClient(m_hWnd, (POINT*)&rect->right);
}
BOOL MWindow::SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags) {
    return IsWindowAlive() ? ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags) : FALSE;
}
BOOL MWindow::MoveWindow(int x, int y, int w, int h, BOOL repaint) {
    return IsWindowAlive() ? ::MoveWindow(m_hWnd, x, y, w, h, repaint) : FALSE;
}
BOOL MWindow::MoveWindow(const RECT* rect, BOOL repaint) {
    // The system call wants a size, not a far corner: left 10 and right 110 become a width of 100.
    return MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}
// WM_NCDESTROY is handled before this returns, so m_hWnd is null afterwards, and the object itself
// may be gone if OnDestroyMessage deletes it.
BOOL MWindow::DestroyWindow() { return IsWindowAlive() ? ::DestroyWindow(m_hWnd) : FALSE; }

} // namespace Qelvo
