// CEditWindow: the general in-place editor of a control's title. It opens a
// native edit over an MControlFont (list rows, record names), writes every
// change of the text into the owner's title, reports it to the owner's parent
// with NOTIFY_EDITCHANGE and repaints the owner. Focus loss reports nothing:
// the owners end an edit themselves. The object deletes itself when its
// window is destroyed.
//
// Password mode: the edit shows the password character and the clear text
// goes to the owner's title only. An owner that sets m_bPassword must draw a
// mask in place of its title and never show the title itself.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MControlFont.h"
#include "InPlaceEdit.h"

namespace Qelvo {

// Window class of the editor (shared with the single-line edit's window).
constexpr const wchar_t* EDIT_WINDOW_CLASS = L"EditWindow";
// Defaults of a new editor.
constexpr int EDIT_WINDOW_TEXT_LIMIT = 120;
constexpr int EDIT_WINDOW_PASSWORD_CHAR = 0xA1F1;
constexpr COLORREF EDIT_WINDOW_BK_COLOR = 0x363B3E;
constexpr COLORREF EDIT_WINDOW_TEXT_COLOR = 0xFFFFFF;
// Added to the owner's font size for the editor's cell height.
constexpr int EDIT_WINDOW_FONT_EXTRA = 6;

class QELVO_API CEditWindow : public InPlaceEditBase {
public:
    // No window yet; the default text limit, password character and colours.
    CEditWindow();
    // Deletes the font (and the brush); the window is not destroyed.
    virtual ~CEditWindow();

    // --- MWindow ---
    // "EditWindow".
    LPCWSTR GetWindowClassName() const override;

    // --- InPlaceEditBase ---
    // The reflected EN_CHANGE: a text other than the owner's title becomes the
    // title, then NOTIFY_EDITCHANGE and a repaint of a visible owner; 1 when
    // handled, 0 while inactive or without owner.
    int OnEditChanged() override;
    // m_crBkColor.
    COLORREF GetReplyBkColor() override;
    // m_crTextColor.
    COLORREF GetReplyTextColor() override;
    // Writes null through m_ppOwnerSlot and forgets it.
    void ClearOwnerSlot() override;

    // Creates and shows the editor over owner; an empty rect means one text line over the owner.
    void Init(MControlFont* owner, MRect rect);
    // The editor's font, made once from the owner's family, size + 6 and style.
    HFONT GetDefaultFont();
    // Stores both colours for the next colour request (a brush already made keeps its colour); 1.
    int SetColors(COLORREF background, COLORREF text);
    // The owner given to Init; null after DetachOwner.
    MControlFont* GetOwner() const { return static_cast<MControlFont*>(m_pEditOwner); }

    // Settings an owner writes between construction and Init.
    int m_bPassword;              // non-zero: ES_PASSWORD and the password character
    int m_bReadOnly;              // 1: read-only
    int m_bNumberOnly;            // non-zero: digits only (ES_NUMBER after creation)
    int m_nLimitText;             // characters accepted
    int m_nPasswordChar;          // its low 16 bits are shown for each character
    COLORREF m_crBkColor;         // colour-reply background; EDIT_NO_COLOR: no reply
    COLORREF m_crTextColor;       // colour-reply text colour
    // The owner's pointer to this window, set by the owner right after Init;
    // null is written through it when the window is destroyed.
    CEditWindow** m_ppOwnerSlot;

private:
    GdiObject<HFONT> m_hFont;     // made by GetDefaultFont
};

} // namespace Qelvo
