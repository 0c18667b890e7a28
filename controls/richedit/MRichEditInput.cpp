// MRichEdit: the window messages meant for the text (mouse, keys, IME), the
// context menu and its commands.
#include "RichEdit.h"
#include "CTxtWinHost.h"
#include "PaintManager.h"
#include <windowsx.h>

namespace Qelvo {

namespace {

// Ranges of the window's mouse and key messages.
constexpr UINT MOUSE_FIRST = 0x200;
// The range runs from WM_MOUSEMOVE to WM_XBUTTONDBLCLK, so it includes WM_MOUSEWHEEL but not
// WM_MOUSEHWHEEL (0x20E).
constexpr UINT MOUSE_LAST = 0x20D;
constexpr UINT KEY_FIRST = 0x100;
// From WM_KEYDOWN to WM_UNICHAR, which takes in the character and system key messages as well.
constexpr UINT KEY_LAST = 0x109;

bool IsMouseMessage(UINT msg) { return msg >= MOUSE_FIRST && msg <= MOUSE_LAST; }
bool IsKeyMessage(UINT msg) { return msg >= KEY_FIRST && msg <= KEY_LAST; }

// Captions of the context menu.
constexpr const wchar_t* MENU_UNDO = L"Undo(&U)";
constexpr const wchar_t* MENU_REDO = L"Redo(&R)";
constexpr const wchar_t* MENU_CUT = L"Cut(&X)";
constexpr const wchar_t* MENU_COPY = L"Copy(&C)";
constexpr const wchar_t* MENU_PASTE = L"Paste(&V)";
constexpr const wchar_t* MENU_CLEAR = L"Clear(&L)";
constexpr const wchar_t* MENU_SELECTALL = L"SelectAll(&A)";

void AddItem(HMENU menu, UINT id, LPCWSTR caption, bool grey) {
    ::AppendMenuW(menu, MF_STRING | (grey ? MF_GRAYED : MF_ENABLED), id, caption);
}

// Keys that copy the selection to the clipboard: Ctrl+C, Ctrl+X, Ctrl+Insert, Shift+Delete.
bool IsCopyKey(UINT msg, UINT vk) {
    if (msg != WM_KEYDOWN && msg != WM_SYSKEYDOWN) return false;
    // GetKeyState is negative while a key is held down, as the high bit is the pressed bit.
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0, shift = ::GetKeyState(VK_SHIFT) < 0;
    if (ctrl && (vk == 'C' || vk == 'X' || vk == VK_INSERT)) return true;
    return shift && vk == VK_DELETE;
}

} // namespace

// Sorts the window's messages: mouse and cursor go to OnMouseMessage, keys and commands need the
// focus, and the rest returns 0. A hidden or disabled field takes nothing.
LRESULT MRichEdit::OnWindowMessage(UINT msg, UINT wParam, LONG lParam) {
    if (!m_bVisible || !m_bEnabled) return 0;
    if (IsMouseMessage(msg) && !m_bResponse) return 0;
    // Must stand before the general mouse test, whose range includes the wheel. Only Ctrl+wheel
    // goes to the services here; plain turns are scrolled by OnControlScroll.
    if (msg == WM_MOUSEWHEEL) return (GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL) ? OnMouseMessage(msg, wParam, lParam) : 0;
    if (msg == WM_IME_COMPOSITION) {
        HWND hwnd = m_pManager ? m_pManager->GetPaintWnd() : nullptr;
        if (!hwnd) return 0;
        if (HIMC context = ::ImmGetContext(hwnd)) {
            COMPOSITIONFORM form = {};
            // CFS_POINT puts the composition window at the given point, here the caret position.
            // The message itself is not sent on to the services.
            form.dwStyle = CFS_POINT;
            ::GetCaretPos(&form.ptCurrentPos);
            ::ImmSetCompositionWindow(context, &form);
            ::ImmReleaseContext(hwnd, context);
        }
        return 0;
    }
    if (IsMouseMessage(msg) || msg == WM_SETCURSOR) return OnMouseMessage(msg, wParam, lParam);
    if (IsKeyMessage(msg)) {
        if (!m_bFocused) return 0;
        // A password never reaches the clipboard.
        if (m_bPassword && IsCopyKey(msg, wParam)) return 0;
        return Send(msg, wParam, lParam);
    }
    if (msg == WM_CONTEXTMENU) return OnContextMenu(wParam, lParam);
    if (msg == WM_COMMAND) {
        // Only the menu's own commands (no child window, no notification code) act.
        if (!m_bFocused || lParam != 0) return 0;
        // An accelerator's command has 1 in the high word, so it skips the switch but still
        // reaches the services below.
        if (HIWORD(wParam) == 0) {
            switch (LOWORD(wParam)) {
            case RICHEDIT_CMD_UNDO: Undo(); break;
            case RICHEDIT_CMD_CUT: Cut(); break;
            case RICHEDIT_CMD_COPY: Copy(); break;
            case RICHEDIT_CMD_PASTE: Paste(); break;
            case RICHEDIT_CMD_CLEAR: Clear(); break;
            case RICHEDIT_CMD_SELECTALL: SetSelAll(); break;
            case RICHEDIT_CMD_REDO: Redo(); break;
            default: break;
            }
        }
        return Send(msg, wParam, lParam);
    }
    if (msg == WM_HELP) return Send(msg, wParam, lParam);
    return 0;
}

// Filters mouse messages by position before the services see them. Points are compared in window
// client coordinates, so messages that carry something else are converted first.
LRESULT MRichEdit::OnMouseMessage(UINT msg, UINT wParam, LONG lParam) {
    if (!m_pHost) return 0;
    HWND hwnd = m_pManager ? m_pManager->GetPaintWnd() : nullptr;
    // While the services hold the capture, the position tests are skipped, so a selection can be
    // dragged beyond the text area.
    const bool captured = m_pHost->IsCaptured() != 0;
    MPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (msg == WM_RBUTTONUP) {
        // The release goes on to the manager (capture) and to the other
        // controls; the menu comes as a message of its own.
        if (!m_rcControl.PtInRect(pt) || !hwnd) return 0;
        // WM_CONTEXTMENU carries screen coordinates; OnContextMenu converts them back for its own
        // hit test.
        POINT screen = {pt.x, pt.y};
        ::ClientToScreen(hwnd, &screen);
        ::PostMessageW(hwnd, WM_CONTEXTMENU, (WPARAM)hwnd, MAKELPARAM(screen.x, screen.y));
        return 0;
    }
    if (msg == WM_MOUSEWHEEL && hwnd) {
        // Unlike the button messages, the wheel message gives its point in screen coordinates.
        POINT p = {pt.x, pt.y};
        ::ScreenToClient(hwnd, &p);
        pt = MPoint(p.x, p.y);
    }
    if (msg == WM_SETCURSOR) {
        // The lParam of WM_SETCURSOR holds a hit-test code, not a point, so the pointer position
        // is fetched.
        POINT p = {};
        ::GetCursorPos(&p);
        if (hwnd) ::ScreenToClient(hwnd, &p);
        pt = MPoint(p.x, p.y);
    }
    RECT client = {};
    m_pHost->GetControlRect(&client);
    if (!captured) {
        if ((msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDOWN) &&
            !m_rcControl.PtInRect(pt))
            return 0;
        // The text area is smaller than the control, so presses on the padding end here. So do all
        // messages while the manager reports a capture that is not the services' own.
        if (!::PtInRect(&client, pt) || (m_pManager && m_pManager->IsCaptured())) return 0;
    }
    if (msg == WM_SETCURSOR) {
        // The services take the cursor from the point, not from the message.
        if (ITextServices* services = GetTextServices())
            services->OnTxSetCursor(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, nullptr, &client, pt.x, pt.y);
        return 1;
    }
    // The focus is given before the press is passed on, so the services are active when they place
    // the caret. The right button does it too, which lets the commands of the menu pass the focus
    // test in OnWindowMessage.
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDOWN) SetControlFocus(1);
    // The original lParam is sent; pt served only the tests above.
    return Send(msg, wParam, lParam);
}

// Shows the menu at the given screen point if it lies in the control. The choice is not returned
// here: it arrives at the window as WM_COMMAND and is carried out in OnWindowMessage.
LRESULT MRichEdit::OnContextMenu(UINT wParam, LONG lParam) {
    HWND hwnd = m_pManager ? m_pManager->GetPaintWnd() : nullptr;
    if (!hwnd || !::IsWindow(hwnd)) return 0;
    POINT screen = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    POINT client = screen;
    ::ScreenToClient(hwnd, &client);
    if (!m_rcControl.PtInRect(MPoint(client.x, client.y))) return 0;
    HMENU menu = ::CreatePopupMenu();
    if (menu) {
        const bool nothing = GetSelectionType() == SEL_EMPTY;
        const bool readOnly = m_bReadOnly != 0;
        const bool password = m_bPassword != 0;
        AddItem(menu, RICHEDIT_CMD_UNDO, MENU_UNDO, !CanUndo());
        AddItem(menu, RICHEDIT_CMD_REDO, MENU_REDO, !CanRedo());
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        // Cut needs writable, selected and readable text, so any one of the three greys it. Copy
        // below ignores read-only, and paste stays open for passwords because it reveals nothing.
        AddItem(menu, RICHEDIT_CMD_CUT, MENU_CUT, readOnly || nothing || password);
        AddItem(menu, RICHEDIT_CMD_COPY, MENU_COPY, nothing || password);
        AddItem(menu, RICHEDIT_CMD_PASTE, MENU_PASTE, readOnly);
        AddItem(menu, RICHEDIT_CMD_CLEAR, MENU_CLEAR, readOnly || nothing);
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AddItem(menu, RICHEDIT_CMD_SELECTALL, MENU_SELECTALL, false);
        ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, hwnd, nullptr);
        ::DestroyMenu(menu);
    }
    // Sent on even when no menu could be created.
    return Send(WM_CONTEXTMENU, wParam, lParam);
}

} // namespace Qelvo
