// InPlaceEditBase: what every in-place edit window of the library shares. A
// superclass of the system "Edit" opened over one windowless owner control in
// its frame; it gets its own change and colour notifications back from the
// frame's paint manager (WM_REFLECT_BASE + the message), reports to the
// owner's parent, repaints the owner and deletes itself when its window goes.
//
// Lifetime rules every owner follows:
//   - construct, set the settings, Init (the derived class), then store the
//     address of its own pointer to the window in the editor's owner slot;
//   - end an edit by hiding the window, and reuse it for the next one;
//   - in its destructor call DestroyForOwner (or DetachOwner, then
//     DestroyWindow): the editor forgets the owner first, so it never
//     repaints or notifies a control that is being destroyed.
// A notification handler of the host may delete the owner and with it the
// editor; the editor checks that before it touches itself again.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MWindow.h"
#include "MControl.h"
#include "PaintManager.h"
#include <vector>

namespace Qelvo {

// The system class every in-place edit window superclasses.
constexpr const wchar_t* EDIT_SUPER_CLASS = L"Edit";
// Reflected forms of the edit's notifications to its parent.
constexpr UINT WM_REFLECT_COMMAND = WM_REFLECT_BASE + WM_COMMAND;                 // 0x2111
constexpr UINT WM_REFLECT_CTLCOLOREDIT = WM_REFLECT_BASE + WM_CTLCOLOREDIT;       // 0x2133
constexpr UINT WM_REFLECT_CTLCOLORSTATIC = WM_REFLECT_BASE + WM_CTLCOLORSTATIC;   // 0x2138
// A timer a host may set on an edit window to toggle its blink flag.
constexpr UINT EDIT_BLINK_TIMER_ID = TIMER_ID_CARET;
// A colour-reply background of this value gives no reply: the system colours apply.
constexpr COLORREF EDIT_NO_COLOR = (COLORREF)-1;
// Styles of the edit window: over a plain frame a hidden child, over a layered
// frame (which cannot show child windows) a visible owned popup.
constexpr DWORD EDIT_CHILD_STYLE = WS_CHILD | ES_AUTOHSCROLL;
constexpr DWORD EDIT_POPUP_STYLE = WS_POPUP | WS_VISIBLE | ES_AUTOHSCROLL;

// A text buffer that is wiped before its memory is released, for text that
// may be a password.
class EditTextBuffer {
public:
    EditTextBuffer() = default;
    ~EditTextBuffer() { Wipe(); }
    EditTextBuffer(const EditTextBuffer&) = delete;
    EditTextBuffer& operator=(const EditTextBuffer&) = delete;
    // Reads the whole text of a window; an empty text when there is none.
    void ReadFrom(HWND hwnd) {
        Wipe();
        int length = hwnd ? ::GetWindowTextLengthW(hwnd) : 0;
        if (length < 0) length = 0;
        m_chars.assign((size_t)length + 1, L'\0');
        if (length > 0) ::GetWindowTextW(hwnd, m_chars.data(), length + 1);
    }
    LPCWSTR Text() const { return m_chars.empty() ? L"" : m_chars.data(); }
    // Zeroes the characters (the buffer keeps its size).
    void Wipe() { if (!m_chars.empty()) SecureZeroMemory(m_chars.data(), m_chars.size() * sizeof(wchar_t)); }
private:
    std::vector<wchar_t> m_chars;
};

// Marks, for the scope of a call that may run host code, whether an object
// was deleted during it. The object keeps a bool* flag slot (null when no
// call is in progress) and its destructor writes true through it. Scopes
// nest: a deletion marks the innermost guard, which passes the news outwards
// without touching the deleted object.
class DeletionGuard {
public:
    explicit DeletionGuard(bool*& slot) : m_slot(slot), m_outer(slot) { slot = &m_deleted; }
    ~DeletionGuard() {
        if (m_deleted) {
            if (m_outer) *m_outer = true;
        } else {
            m_slot = m_outer;
        }
    }
    DeletionGuard(const DeletionGuard&) = delete;
    DeletionGuard& operator=(const DeletionGuard&) = delete;
    // True once the object was deleted.
    bool Deleted() const { return m_deleted; }
private:
    bool*& m_slot;
    bool* m_outer;
    bool m_deleted = false;
};

class QELVO_API InPlaceEditBase : public MWindow {
public:
    // Frees the background brush; the window is not destroyed.
    virtual ~InPlaceEditBase();

    InPlaceEditBase(const InPlaceEditBase&) = delete;
    InPlaceEditBase& operator=(const InPlaceEditBase&) = delete;

    // --- MWindow ---
    // "Edit".
    LPCWSTR GetSuperClassName() const override;
    // The reflected notifications, colour replies, WM_PRINT, blink timer and kill focus.
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Repaints a visible owner, frees the brush, clears the owner's slot, deletes the object.
    void OnDestroyMessage(HWND hwnd) override;

    // --- in-place edit hooks ---
    // The reflected EN_CHANGE: stores the text with the owner and reports it.
    virtual int OnEditChanged() = 0;
    // Background of the colour reply; EDIT_NO_COLOR gives no reply.
    virtual COLORREF GetReplyBkColor() = 0;
    // Text colour of the colour reply (low 24 bits are used).
    virtual COLORREF GetReplyTextColor() = 0;
    // Writes null into the owner's pointer to this window and forgets that pointer.
    virtual void ClearOwnerSlot() = 0;

    // --- owner protocol ---
    // Forgets the owner and clears its slot; the window stays. For an owner that goes first.
    void DetachOwner();
    // DetachOwner, then destroys the window, which deletes this object.
    void DestroyForOwner();
    // The control being edited; null before Init or after DetachOwner.
    MControl* GetOwnerControl() const { return m_pEditOwner; }
    // 1 once Init has finished: text changes are reported from then on.
    int IsActive() const { return m_bActive; }
    // The blink flag toggled by EDIT_BLINK_TIMER_ID.
    int GetBlink() const { return m_bBlink; }

protected:
    // reportHide: send NOTIFY_EDITHIDE for the owner when the keyboard focus leaves.
    explicit InPlaceEditBase(bool reportHide);

    // How the window is made over its owner.
    struct EditSetup {
        DWORD style = 0;             // alignment, ES_PASSWORD and the like, added to the base style
        bool popupOnLayered = true;  // on a layered frame an owned popup in screen coordinates
        HFONT font = nullptr;        // WM_SETFONT (not owned by the base)
        int limit = 0;               // EM_LIMITTEXT
        bool password = false;       // EM_SETPASSWORDCHAR with passwordChar
        WCHAR passwordChar = 0;
        LPCWSTR text = L"";          // the window text to start from
        bool enabled = true;
        bool readOnly = false;
        bool numberOnly = false;     // ES_NUMBER, added after creation
        bool autoHScroll = true;     // false: no ES_AUTOHSCROLL, so a multi-line box wraps its words
    };

    // Records the owner; Init calls it before it reads the owner's font or rectangle.
    void AttachOwner(MControl* owner) { m_pEditOwner = owner; }
    // Creates, sets up, shows and focuses the window over the attached owner,
    // selects all, then marks the editor active. A failed creation is not reported.
    void CreateEdit(MRect rect, const EditSetup& setup);
    // One text line over the owner: 6 px in from each side, fontSize + 2 high, centred.
    static MRect OneLineRect(const MRect& owner, int fontSize);
    // Sends code with the owner's id to the owner's parent. False when this
    // object was deleted meanwhile: the caller must return without touching it.
    bool NotifyOwner(UINT code);
    // Asks the parent of a visible owner to repaint it (flag 1).
    void RepaintOwner();
    // True when the owner's frame is drawn as a layered window.
    bool IsOwnerLayered() const;

    MControl* m_pEditOwner;          // the control being edited
    GdiObject<HBRUSH> m_hBkBrush;    // colour-reply brush, made at the first request
    int m_bActive;                   // 1 after Init; changes are ignored before
    int m_bBlink;                    // toggled by the blink timer

private:
    LRESULT ColourReply(HDC dc);

    bool m_bReportHide;
    bool* m_pDeletedFlag;            // the innermost DeletionGuard's flag, or null
};

} // namespace Qelvo
