// MEdit: the windowless text field and its native box.
#include "Edits.h"
#include "EditField.h"
#include "InPlaceEditOwner.h"
#include "SlotCache.h"
#include "TitleText.h"
#include "Folders.h"
#include "MRender.h"
#include "PaintManager.h"
#include "ValueConvert.h"

namespace Qelvo {

namespace {
// Text rectangle: inset from the sides, and from top and bottom in multi-line mode.
constexpr int TEXT_SIDE_INSET = 6;
constexpr int TEXT_MULTILINE_INSET = 5;
// One-line text bands of the font sizes that have their own; others get size + 6.
constexpr int BAND_EXTRA = 6;
// Pairs a font size with the height of the one-line text rectangle that CalcTextRect centres in
// the control.
struct FontBand { int size, band; };
constexpr FontBand FONT_BANDS[] = {{10, 14}, {12, 18}};
// Space between the icon and the text, and between the icon and the right edge.
constexpr int ICON_TEXT_GAP = 6;
constexpr int ICON_RIGHT_INSET = 9;
// Drawing formats of the text.
constexpr UINT CENTRED_FORMAT = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;
constexpr UINT MULTI_LINE_FORMAT = DT_EDITCONTROL | DT_WORDBREAK | DT_VCENTER;
constexpr UINT SINGLE_LINE_FORMAT = DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;

// Size 12 is in the table and gives 18; size 16 is not, so it gives 16 + 6 = 22.
int BandFor(int size) {
    for (const FontBand& b : FONT_BANDS)
        if (b.size == size) return b.band;
    return size + BAND_EXTRA;
}
} // namespace

// The editor holder is allocated here and released only in the destructor, so the other methods
// use m_edit without a null test. The native box itself is made later, when ShowEdit opens it.
MEdit::MEdit(MObject* parent, UINT id, MRect rect, LPCWSTR tip, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1),
      m_strTip(tip),
      m_bPassword(0),
      m_bMultiLine(0),
      m_bReadOnly(0),
      m_bNumberOnly(0),
      m_bCharMessage(1),
      m_nLimitText(MEDIT_TEXT_LIMIT),
      m_wPasswordChar(MEDIT_PASSWORD_CHAR),
      m_crEditBk(MEDIT_EDIT_BK_COLOR),
      m_nState(EDIT_STATE_NORMAL),
      m_nCorner(MEDIT_BACK_CORNER),
      m_nIconWidth(0),
      m_nIconHeight(0),
      m_nIconCount(EDIT_STATE_FRAMES),
      m_nIconState(0),
      m_bTextRectGiven(0),
      m_edit(new InPlaceEditor<CEditWnd>()) {
    m_bTabStop = 1;
    SetTextColor(Gdiplus::Color(MEDIT_TEXT_COLOR));
    m_uAlignment = DT_LEFT;
}

// The box goes first (detached, so it reports nothing), then the icon.
MEdit::~MEdit() {
    m_edit.reset();
    m_pIcon.reset();
}

// --- MControlFont ---

void MEdit::SetControlTitle(LPCWSTR text) { EditField::SetTitle(*this, m_strTitle, *m_edit, text, GetGDIFont()); }

// Reading the title this way ends an open edit, with its commit and its NOTIFY_EDITHIDE. The text
// comes back through the local, so no member is read after host code may have deleted the field.
// GetEditText reads the text without closing the box.
MString MEdit::GetControlTitle() {
    MString title;
    EndEdit(&title);
    return title;
}

// --- texts ---

void MEdit::SetTipInfo(LPCWSTR text) { m_strTip = text; }

// Changes the stored title only: an open box keeps its text and no repaint is requested, unlike
// SetControlTitle.
void MEdit::SetEditText(LPCWSTR text) { EditField::Store(m_strTitle, text); }

MString MEdit::GetEditText() { return EditField::Text(m_strTitle, *m_edit); }

// --- modes ---

void MEdit::EnablePassWord(int on) {
    m_bPassword = on;
    SyncMask();
    UpdateControl(1, 0);
}

// A box takes this mode from Init when it is created; one that already exists keeps its style.
void MEdit::EnableMultLine(int on) { m_bMultiLine = on; }

void MEdit::SetReadOnly(int on) { m_bReadOnly = on; }

void MEdit::SetNumberOnly(int on) { m_bNumberOnly = on; }

void MEdit::EnableCharMessage(int allowed) { m_bCharMessage = allowed; }

void MEdit::SetPassWordChar(WCHAR mask) {
    m_wPasswordChar = mask;
    // Outside password mode the character is only remembered, and EnablePassWord applies it later.
    if (!m_bPassword) return;
    SyncMask();
    UpdateControl(1, 0);
}

// ShowEdit hands the limit to the box, so a new value takes effect the next time the box is shown.
void MEdit::SetLimitText(int limit) { m_nLimitText = limit; }

void MEdit::SyncMask() {
    CEditWnd* box = m_edit->Get();
    if (!box || !m_edit->HasWindow()) return;
    // A zero character takes the mask off. The edit does not redraw its text on this message, so
    // the whole box is invalidated afterwards.
    box->SendMessageW(EM_SETPASSWORDCHAR, m_bPassword ? (WPARAM)GetMaskChar() : 0, 0);
    ::InvalidateRect(box->GetSafeHwnd(), nullptr, TRUE);
}

// --- colours ---

void MEdit::SetEditBKColor(COLORREF colour) { m_crEditBk = colour; }

COLORREF MEdit::GetEditTextColor() { return ArgbToColorref(m_dwTextColor); }

// --- layout ---

void MEdit::SetTextRect(MRect rect) {
    m_rcText = rect;
    m_bTextRectGiven = 1;
}

MRect MEdit::GetTextRect() { return m_bTextRectGiven ? m_rcText : CalcTextRect(1); }

// With force 0 a non-empty rectangle is returned as it stands, which is how DrawControl asks for
// it; with force 1 it is worked out again from the control's bounds and replaces the stored one.
MRect MEdit::CalcTextRect(int force) {
    if (!m_rcText.IsRectEmpty() && !force) return m_rcText;
    const MRect& rc = m_rcControl;
    MRect text(rc.left + TEXT_SIDE_INSET, 0, rc.right - TEXT_SIDE_INSET, 0);
    if (m_bMultiLine) {
        text.top = rc.top + TEXT_MULTILINE_INSET;
        text.bottom = rc.bottom - TEXT_MULTILINE_INSET;
    } else {
        const int band = BandFor(m_nFontSize);
        // A control with top 100 and height 30 at font size 12 has a band of 18, so the text runs
        // from 100 + 6 = 106 to 124.
        text.top = rc.top + (rc.Height() - band) / 2;
        text.bottom = text.top + band;
    }
    // With a right edge of 200 and an icon 16 wide, the text ends at 194 - 22 = 172, and PlaceIcon
    // starts the icon at 200 - 9 - 16 = 175.
    if (m_pIcon) text.right -= ICON_TEXT_GAP + m_nIconWidth;
    m_rcText = text;
    return m_rcText;
}

int MEdit::SetIconImage(LPCWSTR fileName, int count) {
    // The old icon is dropped before anything is loaded, so a null name or a failed load leaves
    // the field without an icon.
    m_pIcon.reset();
    m_nIconWidth = m_nIconHeight = 0;
    m_rcIcon.SetRectEmpty();
    if (!fileName) return 0;
    std::unique_ptr<Gdiplus::Image> image(MRender::LoadImageFromFile(GetSkinFolder() + fileName));
    if (!image || image->GetWidth() == 0) return 0;
    // Guards the division below. An image 64 wide with a count of 4 gives frames 16 wide.
    if (count < 1) count = 1;
    m_nIconCount = count;
    m_nIconWidth = (int)image->GetWidth() / count;
    m_nIconHeight = (int)image->GetHeight();
    m_pIcon = std::move(image);
    PlaceIcon();
    return 1;
}

void MEdit::PlaceIcon() {
    // Without a control rectangle there is nothing to align to; SetControlRect places the icon
    // once there is one.
    if (!m_pIcon || m_rcControl.IsRectEmpty()) return;
    const MRect& rc = m_rcControl;
    const int top = rc.top + (rc.Height() - m_nIconHeight) / 2;
    m_rcIcon = MRect(rc.right - ICON_RIGHT_INSET - m_nIconWidth, top, rc.right - ICON_RIGHT_INSET, top + m_nIconHeight);
}

// --- the box ---

CEditWnd* MEdit::GetEditWindow() { return m_edit->Get(); }

void MEdit::SetEditWindow(CEditWnd* edit) { *m_edit->Slot() = edit; }

HFONT MEdit::GetBoxFont() { return m_edit->KeepFont(GetGDIFont()); }

int MEdit::IsEditFocused() {
    CEditWnd* box = m_edit->Get();
    return m_edit->IsOpen() && ::GetFocus() == box->GetSafeHwnd() ? 1 : 0;
}

void MEdit::ShowEdit() {
    if (m_bReadOnly || !m_bEnabled) return;
    const MRect rect = m_bTextRectGiven ? GetTextRect() : CalcTextRect(1);
    const EditResult opened = m_edit->Open(rect, m_strTitle, GetGDIFont(), [this](CEditWnd** slot) {
        CEditWnd* box = new CEditWnd();
        box->m_ppOwnerSlot = slot;
        *slot = box;
        // The slot is filled before Init creates the window, so code that runs during creation can
        // already find the box through it.
        box->Init(this);
        return box;
    });
    // The field was deleted while the box opened, so no member may be used from here on.
    if (opened == EditResult::OwnerGone) return;
    if (CEditWnd* box = m_edit->Get()) box->SetLimitText(m_nLimitText);
    // OnControlKeyDown reads this flag to decide whether a space counts as a press and click;
    // EndEdit clears it.
    m_bFocused = 1;
    SendMessageW(NOTIFY_EDITSHOW, 0, 0);
}

void MEdit::HideEdit() { EndEdit(nullptr); }

bool MEdit::EndEdit(MString* title) {
    // Cleared before the edit ends, because host code that runs in End may delete the field. A
    // false result tells the caller to return without touching any member.
    m_bFocused = 0;
    return EditField::End(*this, m_strTitle, *m_edit, title);
}

// --- MControl ---

bool MEdit::SetStates(int state, int iconState) {
    // Compared before the new values are stored, so that callers can skip the repaint when nothing
    // changed.
    const bool changed = state != m_nState || iconState != m_nIconState;
    m_nState = state;
    m_nIconState = iconState;
    return changed;
}

int MEdit::SetControlFocus(int focus) {
    if (!m_bEnabled) return 0;
    const int state = focus ? EDIT_STATE_PRESSED : EDIT_STATE_NORMAL;
    const bool changed = state != m_nState;
    m_nState = state;
    if (focus)
        ShowEdit();
    else if (!EndEdit(nullptr))
        return 0;
    // A field that a mouse press already put into the pressed state still goes through ShowEdit,
    // but reports 0 here.
    if (!changed) return 0;
    UpdateControl(1, 0);
    return 1;
}

void MEdit::SetControlRect(MRect rect) {
    // An unchanged rectangle must not end an edit in progress.
    if (rect == m_rcControl) return;
    m_rcControl = rect;
    PlaceIcon();
    // The edit is ended before the window is destroyed, so the typed text is committed first. The
    // window was laid out for the old rectangle, and the next ShowEdit opens one for the new.
    if (!EndEdit(nullptr)) return;
    m_edit->Destroy();
    CalcTextRect(1);
}

void MEdit::SetControlEnabled(int enabled) {
    if (enabled == m_bEnabled) return;
    m_bEnabled = enabled;
    m_nState = enabled ? EDIT_STATE_NORMAL : EDIT_STATE_DISABLED;
    UpdateControl(0, 0);
}

int MEdit::OnControlMouseMove(UINT, MPoint pt) {
    // The pressed look stays while the mouse moves, so hovering cannot replace it during an edit.
    if (!m_bEnabled || m_nState == EDIT_STATE_PRESSED) return 0;
    const bool inside = m_rcControl.PtInRect(pt);
    const bool onIcon = inside && m_pIcon && m_rcIcon.PtInRect(pt);
    if (!SetStates(inside ? EDIT_STATE_HOVER : EDIT_STATE_NORMAL, onIcon ? 1 : 0)) return 0;
    UpdateControl(0, 0);
    return 1;
}

int MEdit::OnControlLButtonDown(UINT, MPoint pt) {
    if (!m_bEnabled || !m_rcControl.PtInRect(pt)) return 0;
    bool changed;
    if (m_pIcon && m_rcIcon.PtInRect(pt)) {
        // A press on the icon leaves the field's own state alone and ends an open edit instead of
        // starting one.
        changed = SetStates(m_nState, 2);
        if (!EndEdit(nullptr)) return 1;
        SendMessageW(NOTIFY_SUBCLICK, 0, 0);
    } else {
        changed = SetStates(EDIT_STATE_PRESSED, m_nIconState);
        ShowEdit();
        SendMessageW(NOTIFY_PRESS, 0, 0);
    }
    // The result reports a change of look, not whether the press was handled: a second press on
    // the text sends NOTIFY_PRESS again but returns 0.
    if (!changed) return 0;
    UpdateControl(0, 0);
    return 1;
}

int MEdit::OnControlLButtonUp(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    // A release outside resets both states and sends no click.
    if (!m_rcControl.PtInRect(pt)) {
        if (!SetStates(EDIT_STATE_NORMAL, 0)) return 0;
        UpdateControl(0, 0);
        return 1;
    }
    // Saved now because SetStates below overwrites it. A hovered field pressed on its icon stays
    // hovered, so the release sends NOTIFY_ICONUP without NOTIFY_CLICK; a field already pressed
    // sends both.
    const bool wasPressed = m_nState == EDIT_STATE_PRESSED;
    int iconState = 0;
    if (m_pIcon && m_rcIcon.PtInRect(pt)) {
        iconState = 1;
        m_nIconState = iconState;
        if (!EndEdit(nullptr)) return 1;
        SendMessageW(NOTIFY_ICONUP, 0, 0);
    }
    const bool changed = SetStates(EDIT_STATE_HOVER, iconState);
    if (changed) UpdateControl(0, 0);
    if (wasPressed) SendMessageW(NOTIFY_CLICK, 0, 0);
    return changed ? 1 : 0;
}

int MEdit::OnControlKeyDown(UINT key, UINT count, UINT modifiers) {
    if (EditField::Space(*this, m_bFocused, key, modifiers)) return 1;
    return MControlFont::OnControlKeyDown(key, count, modifiers);
}

int MEdit::DrawControl(HDC& hdc, MRect) {
    const MRect rc = m_rcControl;
    // A font the host replaced reaches an open box first.
    if (m_edit->HasWindow()) m_edit->KeepFont(GetGDIFont());
    // The callback paints the four states side by side, state i starting at i * w, and m_nState
    // selects the one shown.
    DrawThroughSlots(*this, hdc, EDIT_STATE_FRAMES, m_nState, [&](HDC cache, int w, int h) {
        if (m_pImage && m_nImageWidth > 0 && m_nImageHeight > 0) {
            Gdiplus::Graphics g(cache);
            for (int i = 0; i < EDIT_STATE_FRAMES; ++i)
                MRender::DrawImageFrame(g, m_pImage, MRect(i * w, 0, (i + 1) * w, h), i * m_nImageWidth, 0,
                                        m_nImageWidth, m_nImageHeight, m_nCorner);
        }
        const bool empty = m_strTitle.IsEmpty();
        if (!empty || !m_strTip.IsEmpty()) {
            // The mask, never the clear text, in password mode.
            const MString shown = empty ? m_strTip
                                        : (m_bPassword ? MString(GetMaskChar(), m_strTitle.GetLength()) : m_strTitle);
            UINT format = SINGLE_LINE_FORMAT;
            // Centring wins over multi-line mode and draws a single line.
            if (m_uAlignment == DT_CENTER) format = CENTRED_FORMAT;
            else if (m_bMultiLine) format = MULTI_LINE_FORMAT;
            MRect text = CalcTextRect(0);
            // The cache starts at the control's corner, not the window's. With the control at 100,
            // text at 106 and w = 200, the text starts at 6 in state 0 and at 406 in state 2.
            text.OffsetRect(-rc.left, -rc.top);
            ::SetBkMode(cache, TRANSPARENT);
            HFONT font = GetGDIFont();
            for (int i = 0; i < EDIT_STATE_FRAMES; ++i) {
                COLORREF colour = empty ? MEDIT_TIP_COLOR : GetEditTextColor();
                // The disabled colour replaces the tip's colour as well as the text's.
                if (i == EDIT_STATE_DISABLED) colour = TITLE_DISABLED_COLORREF;
                MRect slot = text;
                slot.OffsetRect(i * w, 0);
                MRender::DrawTextW(cache, slot, shown, colour, font, format);
            }
        }
    });
    // Drawn straight onto hdc, over the finished state, because the icon changes independently of
    // the field. Icon state 2 with a width of 16 takes its pixels from x = 32 in the strip.
    if (m_pIcon && m_nIconWidth > 0) {
        Gdiplus::Graphics g(hdc);
        g.DrawImage(m_pIcon.get(), Gdiplus::Rect(m_rcIcon.left, m_rcIcon.top, m_nIconWidth, m_nIconHeight),
                    m_nIconState * m_nIconWidth, 0, m_nIconWidth, m_nIconHeight, Gdiplus::UnitPixel);
    }
    return 1;
}

} // namespace Qelvo
