#include "LibraryWindow.h"
#include "QelvoHandles.h"
#include "MWindow.h"
#include "PaintManager.h"

namespace Qelvo {
namespace LibraryWindow {

namespace {
bool Alive(HWND hwnd) { return hwnd && ::IsWindow(hwnd); }
constexpr UINT RAISE_FLAGS =
    SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOSENDCHANGING;
} // namespace

void ApplyToolWindowStyle(HWND hwnd) {
    if (!Alive(hwnd)) return;
    DWORD style = (DWORD)GetWindowLongW(hwnd, GWL_STYLE);
    SetWindowLongW(hwnd, GWL_STYLE, (LONG)((style & TOOL_STYLE_KEEP) | TOOL_STYLE_ADD));
    SetWindowLongW(hwnd, GWL_EXSTYLE, (LONG)TOOL_EX_STYLE);
}

void SetupRoundRegion(HWND hwnd, int corner) {
    if (!Alive(hwnd)) return;
    RECT rc = {};
    ::GetWindowRect(hwnd, &rc);
    GdiObject<HRGN> region(CreateRoundRectRgn(0, 0, rc.right - rc.left, rc.bottom - rc.top, corner, corner));
    if (!region) return;
    // On success the system owns the region; keep it only when refused.
    if (SetWindowRgn(hwnd, region.Get(), TRUE)) region.Detach();
}

bool PostClose(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (!Alive(hwnd)) return false;
    return ::PostMessageW(hwnd, WM_CLOSE, wParam, lParam) != FALSE;
}

void RaiseAndResend(HWND hwnd, const WINDOWPOS* pos) {
    if (!Alive(hwnd)) return;
    ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, RAISE_FLAGS);
    if (!pos || !Alive(hwnd)) return;
    ::SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(pos->x, pos->y));
    ::SendMessageW(hwnd, WM_SIZE, 0, MAKELPARAM(pos->cx, pos->cy));
}

void BindPaintManager(PaintManager& manager, HWND hwnd, MWindow* owner) {
    HWND previous = manager.GetPaintWnd();
    const bool rebind = manager.IsInitialised() && previous && previous != hwnd;
    manager.Init(hwnd, owner);
    // A refusal (already registered, OLE not started) leaves things as they were.
    if (rebind && Alive(hwnd)) ::RegisterDragDrop(hwnd, static_cast<IDropTarget*>(&manager));
}

void RevokeDrop(HWND hwnd) {
    if (Alive(hwnd)) ::RevokeDragDrop(hwnd);
}

void ReleaseWindow(HWND hwnd, const MWindow* self, PaintManager* manager) {
    if (Alive(hwnd)) {
        // Messages sent while the window is destroyed reach the default procedure.
        if (::GetPropW(hwnd, WINDOW_OBJECT_PROP) == (HANDLE)self) ::RemovePropW(hwnd, WINDOW_OBJECT_PROP);
        if ((const MWindow*)::GetWindowLongPtrW(hwnd, GWLP_USERDATA) == self)
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    }
    if (manager) manager->DestroyData();
    if (Alive(hwnd)) ::DestroyWindow(hwnd);
}

} // namespace LibraryWindow
} // namespace Qelvo
