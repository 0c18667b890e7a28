/*
 * Runs an in-place edit box for an owner control. Init gathers the owner's text, alignment,
 * enabled state and font into an EditSetup, from which CreateEdit makes the window. OnEditChanged
 * carries each change back to the owner's title, then notifies and repaints the owner. The object
 * may also be recorded in an owner slot, which is nulled when the object is destroyed.
 */
#include "CEditWindow.h"
#include "PaintManager.h"
#include <cwchar>

namespace Qelvo {

CEditWindow::CEditWindow()
    : InPlaceEditBase(false),
      m_bPassword(0),
      m_bReadOnly(0),
      m_bNumberOnly(0),
      m_nLimitText(EDIT_WINDOW_TEXT_LIMIT),
      m_nPasswordChar(EDIT_WINDOW_PASSWORD_CHAR),
      m_crBkColor(EDIT_WINDOW_BK_COLOR),
      m_crTextColor(EDIT_WINDOW_TEXT_COLOR),
      m_ppOwnerSlot(nullptr) {}

// A host that deletes the object itself leaves no pointer to it behind.
CEditWindow::~CEditWindow() { ClearOwnerSlot(); }

// --- MWindow ---

LPCWSTR CEditWindow::GetWindowClassName() const { return EDIT_WINDOW_CLASS; }

// --- InPlaceEditBase ---

int CEditWindow::OnEditChanged() {
    MControlFont* owner = GetOwner();
    if (!m_bActive || !owner) return 0;
    EditTextBuffer text;  // wiped when it goes: it may hold a password
    text.ReadFrom(m_hWnd);
    // Text equal to the title sends no notification, though the result is still 1.
    if (owner->GetTitle().Compare(text.Text()) != 0) {
        owner->SetTitle(text.Text());
        // Wiped before the owner's handler runs, so the copy does not linger through a long call.
        text.Wipe();
        if (!NotifyOwner(NOTIFY_EDITCHANGE)) return 1;  // the owner took this window with it
        RepaintOwner();
    }
    return 1;
}

COLORREF CEditWindow::GetReplyBkColor() { return m_crBkColor; }

COLORREF CEditWindow::GetReplyTextColor() { return m_crTextColor; }

void CEditWindow::ClearOwnerSlot() {
    // The slot is nulled only while it still points here; a different editor stored there since
    // must stay.
    if (m_ppOwnerSlot && *m_ppOwnerSlot == this) *m_ppOwnerSlot = nullptr;
    m_ppOwnerSlot = nullptr;
}

// --- editor ---

void CEditWindow::Init(MControlFont* owner, MRect rect) {
    AttachOwner(owner);
    if (owner && rect.IsRectEmpty()) rect = OneLineRect(owner->GetRect(), owner->GetFontWidth());

    EditSetup setup;
    if (owner) {
        UINT h = 0, v = 0;
        owner->GetAlignment(h, v);
        // Centre wins if both bits are set; with neither, the text stays left-aligned.
        if (h & DT_CENTER) setup.style |= ES_CENTER;
        else if (h & DT_RIGHT) setup.style |= ES_RIGHT;
    }
    if (m_bPassword) setup.style |= ES_PASSWORD;
    setup.popupOnLayered = true;
    setup.font = GetDefaultFont();
    setup.limit = m_nLimitText;
    setup.password = m_bPassword != 0;
    setup.passwordChar = (WCHAR)(m_nPasswordChar & 0xFFFF);
    MString title = owner ? owner->GetTitle() : MString();
    setup.text = title;
    setup.enabled = owner && owner->IsEnabled() == 1;
    setup.readOnly = m_bReadOnly == 1;
    setup.numberOnly = m_bNumberOnly != 0;
    CreateEdit(rect, setup);
}

HFONT CEditWindow::GetDefaultFont() {
    // The font is made once and kept, so later changes to the owner's font have no effect while
    // m_hFont is set.
    if (m_hFont) return m_hFont;
    MControlFont* owner = GetOwner();
    if (!owner) return nullptr;
    LOGFONTW lf = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    const size_t room = sizeof(lf.lfFaceName) / sizeof(lf.lfFaceName[0]);
    MString family = owner->GetTextFont();
    // wcsncpy adds no terminator when the name fills the room, hence the explicit one below; a
    // longer name is cut to 31 characters.
    wcsncpy(lf.lfFaceName, family.GetString(), room - 1);
    lf.lfFaceName[room - 1] = 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = owner->GetFontWidth() + EDIT_WINDOW_FONT_EXTRA;  // positive: the cell height
    const int style = owner->GetFontStyle();
    if (style & Gdiplus::FontStyleBold) lf.lfWeight += BOLD_WEIGHT_INCREMENT;
    if (style & Gdiplus::FontStyleItalic) lf.lfItalic = 1;
    if (style & Gdiplus::FontStyleUnderline) lf.lfUnderline = 1;
    m_hFont.Reset(::CreateFontIndirectW(&lf));
    return m_hFont;
}

int CEditWindow::SetColors(COLORREF background, COLORREF text) {
    m_crBkColor = background;
    m_crTextColor = text;
    return 1;
}

} // namespace Qelvo
