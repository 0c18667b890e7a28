// InPlaceEditor<Editor>: the owner's half of in-place editing, kept as a
// member of the control whose text or value is edited in a native box (an
// InPlaceEditBase such as CEditWindow). It holds the owner's pointer to the
// box, the font the box shows, and the box's lifetime.
//
// How an owner uses it:
//   - ShowEdit: Open (rect, text, font, make). An existing box is moved and
//     shown again; without one, make (slot) constructs the editor, points its
//     owner slot at slot and Inits it. Then the text, the caret after the
//     last character, and the keyboard focus.
//   - HideEdit: Commit (current, store, notify): reads the box; when the text
//     differs from current, store (text); hides the box; notify (). Owners
//     whose end of an edit differs use IsOpen, ReadText and Hide.
//   - The font: Open copies the given font and hands the box the copy, so the
//     owner may drop and remake its own font at any time (SetTitle, SetFont
//     do). KeepFont with the owner's current font while the box is open
//     gives the box the new font first, then frees the old copy.
//   - Destruction: the member's destructor tears the box down (detached
//     first, so it never reports to or repaints the dying owner; a box whose
//     window never existed is deleted directly). An owner whose box must go
//     earlier calls Destroy.
// Host code runs inside these calls (notifications, focus changes that make
// another box report its end) and may delete the owner, and this member with
// it: each call that runs host code says so, and the owner then returns at
// once without touching itself.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "InPlaceEdit.h"
#include <functional>

namespace Qelvo {

// What the owner-side calls report.
enum class EditResult {
    NotOpen,     // no box was showing: nothing was done
    Done,        // done; the owner is still alive
    OwnerGone,   // host code deleted the owner meanwhile: return at once
};

class QELVO_API InPlaceEditOwner {
public:
    InPlaceEditOwner();
    // Marks a call in progress that the owner is gone. The box itself is torn
    // down by the typed slot's destructor, which runs first.
    virtual ~InPlaceEditOwner();

    InPlaceEditOwner(const InPlaceEditOwner&) = delete;
    InPlaceEditOwner& operator=(const InPlaceEditOwner&) = delete;

    // The box, or null (none made yet, or its window was destroyed).
    virtual InPlaceEditBase* GetEditor() const = 0;
    // True when the box's window exists.
    bool HasWindow() const;
    // True when the box's window exists and is visible: an edit is open.
    bool IsOpen() const;
    // The box's text; false (text untouched) when it has no window.
    bool ReadText(MString& text) const;
    // Puts text into the box when its window exists; may run host code (its change report).
    EditResult SetText(LPCWSTR text);
    // Hides an open box; its focus loss may run host code.
    EditResult Hide();
    // Ends an open edit: reads the box; when the text differs from current
    // (exactly), store (text); hides the box; then notify (). Either may be empty.
    EditResult Commit(const MString& current, const std::function<void(const MString&)>& store,
                      const std::function<void()>& notify);
    // The box's font: a copy of source (a new copy only when source's LOGFONT
    // differs from the one held). A box with a window gets the new copy
    // (WM_SETFONT) before the old one is freed. Null source: the copy held.
    HFONT KeepFont(HFONT source);
    // The copy KeepFont holds, or null.
    HFONT GetKeptFont() const { return m_font; }
    // Destroys the box: detached from the owner, then its window destroyed
    // (which deletes it); a box whose window never existed is deleted here.
    void Destroy();

protected:
    // Opens the box over rect (frame client coordinates; moved to screen
    // coordinates for a box that is a popup over a layered frame): an existing
    // box is moved there with a repaint, else make () gives a new one, which
    // this member adopts. Then font (copied, see KeepFont; null: the box's own),
    // text, SW_SHOW, the caret after the last character, the focus.
    EditResult OpenBox(const MRect& rect, LPCWSTR text, HFONT font, const std::function<InPlaceEditBase*()>& make);
    // Forgets the box without touching it.
    virtual void Forget() = 0;
    // Makes edit the box held.
    virtual void Adopt(InPlaceEditBase* edit) = 0;

private:
    GdiObject<HFONT> m_font;
    bool* m_pGoneFlag;  // the innermost guard's flag, or null
};

// The typed slot: Editor* is what the owner and the editor's owner slot hold.
template <class Editor>
class InPlaceEditor : public InPlaceEditOwner {
public:
    // Tears the box down while the slot still exists.
    ~InPlaceEditor() override { Destroy(); }
    // --- InPlaceEditOwner ---
    InPlaceEditBase* GetEditor() const override { return m_edit; }
    // The box, typed.
    Editor* Get() const { return m_edit; }
    // The owner's pointer to the box: an editor writes null here when its window goes.
    Editor** Slot() { return &m_edit; }
    // OpenBox; make (slot) constructs a new editor, points its owner slot at
    // slot, stores it there and Inits it.
    EditResult Open(const MRect& rect, LPCWSTR text, HFONT font, const std::function<Editor*(Editor**)>& make) {
        Editor** slot = &m_edit;
        return OpenBox(rect, text, font, [&]() -> InPlaceEditBase* { return make(slot); });
    }

protected:
    void Forget() override { m_edit = nullptr; }
    void Adopt(InPlaceEditBase* edit) override { m_edit = static_cast<Editor*>(edit); }

private:
    Editor* m_edit = nullptr;
};

} // namespace Qelvo
