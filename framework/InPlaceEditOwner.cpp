/*
 * Drives the native edit box from the side of the control that owns it: opening and placing it,
 * moving text in and out, ending the edit, and freeing the window and font. The box deletes itself
 * together with its window, so calls get it from GetEditor and test its window with WindowOf
 * before use. Calls that can run host code hold a guard on m_pGoneFlag, which the destructor sets;
 * once it reports a deletion they return OwnerGone without touching a member.
 */
#include "InPlaceEditOwner.h"
#include <cwchar>

namespace Qelvo {

namespace {

// wcsncmp stops at the terminator, so leftover characters behind the face name do not make equal
// fonts differ, as a comparison of the raw bytes could.
bool SameFont(const LOGFONTW& a, const LOGFONTW& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

HWND WindowOf(const InPlaceEditBase* edit) {
    HWND hwnd = edit ? edit->GetSafeHwnd() : nullptr;
    return (hwnd && ::IsWindow(hwnd)) ? hwnd : nullptr;
}

} // namespace

InPlaceEditOwner::InPlaceEditOwner() : m_pGoneFlag(nullptr) {}

InPlaceEditOwner::~InPlaceEditOwner() {
    if (m_pGoneFlag) *m_pGoneFlag = true;
}

bool InPlaceEditOwner::HasWindow() const { return WindowOf(GetEditor()) != nullptr; }

// The box's own visible flag: a hidden frame does not close an open edit.
bool InPlaceEditOwner::IsOpen() const {
    HWND hwnd = WindowOf(GetEditor());
    return hwnd && (::GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE);
}

bool InPlaceEditOwner::ReadText(MString& text) const {
    InPlaceEditBase* edit = GetEditor();
    if (!WindowOf(edit)) return false;
    text.Empty();
    edit->GetWindowTextW(text);
    return true;
}

EditResult InPlaceEditOwner::SetText(LPCWSTR text) {
    InPlaceEditBase* edit = GetEditor();
    if (!WindowOf(edit)) return EditResult::NotOpen;
    DeletionGuard guard(m_pGoneFlag);
    edit->SetWindowTextW(text ? text : L"");
    return guard.Deleted() ? EditResult::OwnerGone : EditResult::Done;
}

EditResult InPlaceEditOwner::Hide() {
    InPlaceEditBase* edit = GetEditor();
    // IsOpen is false for a null box too, so edit can be used below without a further test.
    if (!IsOpen()) return EditResult::NotOpen;
    DeletionGuard guard(m_pGoneFlag);
    edit->ShowWindow(SW_HIDE);
    return guard.Deleted() ? EditResult::OwnerGone : EditResult::Done;
}

EditResult InPlaceEditOwner::Commit(const MString& current, const std::function<void(const MString&)>& store,
                                    const std::function<void()>& notify) {
    if (!IsOpen()) return EditResult::NotOpen;
    DeletionGuard guard(m_pGoneFlag);
    MString text;
    // The text is read first because store runs host code that may close the box.
    ReadText(text);
    // The comparison is of text, not of value: with 12 as current, a box showing 012 is stored.
    if (store && text.Compare(current) != 0) {
        store(text);
        if (guard.Deleted()) return EditResult::OwnerGone;
    }
    // Only OwnerGone stops the sequence. If store has already closed the box, Hide gives NotOpen
    // and notify still runs.
    if (Hide() == EditResult::OwnerGone) return EditResult::OwnerGone;
    if (notify) {
        notify();
        if (guard.Deleted()) return EditResult::OwnerGone;
    }
    return EditResult::Done;
}

HFONT InPlaceEditOwner::KeepFont(HFONT source) {
    LOGFONTW wanted = {};
    // With no readable source font the held copy stays in use; it is null when none was ever made.
    if (!source || ::GetObjectW(source, sizeof(wanted), &wanted) != (int)sizeof(wanted)) return m_font;
    if (m_font) {
        LOGFONTW held = {};
        if (::GetObjectW(m_font, sizeof(held), &held) == (int)sizeof(held) && SameFont(held, wanted)) return m_font;
    }
    GdiObject<HFONT> made(::CreateFontIndirectW(&wanted));
    if (!made) return m_font;
    // The box lets go of the old copy before it is freed.
    if (HWND hwnd = WindowOf(GetEditor())) ::SendMessageW(hwnd, WM_SETFONT, (WPARAM)made.Get(), TRUE);
    m_font = std::move(made);
    return m_font;
}

void InPlaceEditOwner::Destroy() {
    InPlaceEditBase* edit = GetEditor();
    if (!edit) return;
    if (WindowOf(edit)) {
        edit->DestroyForOwner();  // its window's end deletes it
    } else {
        // Without a window no destroy message will come to delete the object, so it is deleted
        // directly.
        edit->DetachOwner();
        delete edit;
    }
    // The object that edit pointed to must not be used any more here; only the slot is cleared.
    Forget();
}

EditResult InPlaceEditOwner::OpenBox(const MRect& rect, LPCWSTR text, HFONT font,
                                     const std::function<InPlaceEditBase*()>& make) {
    DeletionGuard guard(m_pGoneFlag);
    InPlaceEditBase* edit = GetEditor();
    if (edit && !WindowOf(edit)) {
        // Its window was never made: try again with a new box.
        Destroy();
        edit = nullptr;
    }
    if (edit) {
        MRect place = rect;
        HWND hwnd = edit->GetSafeHwnd();
        if (::GetWindowLongW(hwnd, GWL_STYLE) & WS_POPUP) {
            // A popup over a layered frame sits in screen coordinates.
            RECT frame = {};
            // If the popup has no owner window, frame stays all zero and the place is not shifted.
            if (HWND owner = ::GetWindow(hwnd, GW_OWNER)) ::GetWindowRect(owner, &frame);
            place.OffsetRect(frame.left, frame.top);
        }
        edit->MoveWindow(&place, TRUE);
    } else {
        edit = make ? make() : nullptr;
        // This test must come before Adopt, which writes into this object and would hit freed
        // memory if make led to the owner's deletion.
        if (guard.Deleted()) return EditResult::OwnerGone;
        if (!edit) return EditResult::NotOpen;
        Adopt(edit);
    }
    if (!WindowOf(edit)) return EditResult::Done;  // creation failed; not reported

    if (font) {
        HFONT kept = KeepFont(font);
        // KeepFont sends WM_SETFONT only when it makes a new copy. A new box opened with an
        // unchanged font would miss it, so the font in use is compared and set here.
        if (kept && (HFONT)edit->SendMessageW(WM_GETFONT) != kept) edit->SendMessageW(WM_SETFONT, (WPARAM)kept, TRUE);
    }
    const LPCWSTR shown = text ? text : L"";
    const size_t length = wcslen(shown);
    edit->SetWindowTextW(shown);
    // The box's change report ran host code: look the box up again.
    if (guard.Deleted()) return EditResult::OwnerGone;
    edit = GetEditor();
    if (!WindowOf(edit)) return EditResult::Done;
    edit->ShowWindow(SW_SHOW);
    // An end of -1 means the end of the text: for abc the selection runs from 3 to the end, which
    // is empty and puts the caret behind the c.
    edit->SendMessageW(EM_SETSEL, (WPARAM)length, (LPARAM)-1);
    edit->SetFocus();
    // Showing and focusing the box can make another box report its end to the host, so the guard
    // is asked once more.
    return guard.Deleted() ? EditResult::OwnerGone : EditResult::Done;
}

} // namespace Qelvo
