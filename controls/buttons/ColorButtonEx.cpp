/*
 * Draws a row with a colour strip at its left and a number beside it; the row can be checked
 * within a group and can open an edit box over the number. Mouse, key, focus and check calls boil
 * down to m_nCheck and m_nState, and m_nState picks one of the looks that RenderLooks paints side
 * by side in a cache. The title is the real store of the number: SetValue writes it, GetValue
 * parses it, and committed edit text lands there too. ShowEdit and HideEdit return false when the
 * control went away during the call, so a caller must not touch members after that.
 */
#include "Buttons.h"
#include "SlotCache.h"
#include "GroupCheck.h"
#include "InPlaceEditOwner.h"
#include "MRender.h"
#include "ValueConvert.h"

namespace Qelvo {

namespace {

constexpr const wchar_t* CLASS_NAME = L"ColorButtonEx";
constexpr UINT NUMBER_FORMAT = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;
// Slots of the eight looks.
enum { SLOT_NORMAL = 0, SLOT_HOVER = 1, SLOT_PRESSED = 2, SLOT_DISABLED = 3, SLOT_CHECKED = 4 };

// True for slots 3 and 7, the disabled looks of the unchecked and the checked half.
bool IsDisabledSlot(int i) { return i == SLOT_DISABLED || i == SLOT_CHECKED + SLOT_DISABLED; }

// Slot 0 gets the normal fill, 3 and 7 the disabled one, and the rest (1, 2, 4, 5, 6) the lit one,
// so a checked row stays lit without the mouse.
Gdiplus::ARGB SlotFill(int i) {
    if (i == SLOT_NORMAL) return COLOR_BUTTON_EX_FILL_NORMAL;
    return IsDisabledSlot(i) ? COLOR_BUTTON_EX_FILL_DISABLED : COLOR_BUTTON_EX_FILL_LIT;
}

// The look of an enabled row: checked rows add SLOT_CHECKED.
int Look(int check, int base) { return (check ? SLOT_CHECKED : 0) + base; }

} // namespace

// The edit box, the font it shows and its lifetime.
class ColorButtonEx::EditSlot : public InPlaceEditor<ValueEditWnd> {
public:
    using InPlaceEditor::Forget;
};

// m_pEdit exists from here until the destructor resets it, so methods test IsOpen for a box and
// never test the slot itself for null.
ColorButtonEx::ColorButtonEx(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1),
      m_dwColor(COLOR_BUTTON_EX_DEFAULT_COLOR),
      m_nState(SLOT_NORMAL),
      m_nCheck(0),
      m_bDown(0),
      m_bFocusFlag(0),
      m_nValue(0),
      m_crEditBk(COLOR_BUTTON_EX_EDIT_BK_COLOR),
      m_bShowEdit(0),
      m_pEdit(new EditSlot) {
    m_bTabStop = 1;
    m_nImageCount = 0;
}

// The edit slot goes first: the box is detached and destroyed (deleting
// itself), then its font copy, then the cached edit font with MControlFont.
ColorButtonEx::~ColorButtonEx() { m_pEdit.reset(); }

// --- MObject ---

LPCWSTR ColorButtonEx::GetClassNameW() const { return CLASS_NAME; }

// --- MControl ---

int ColorButtonEx::DrawControl(HDC& hdc, MRect) {
    if (!hdc) return 1;
    // A disabled row shows slot 3 whatever m_nState holds, because check calls can store another
    // state while the row is disabled.
    return DrawThroughSlots(*this, hdc, COLOR_BUTTON_EX_SLOTS, m_bEnabled ? m_nState : SLOT_DISABLED,
                            [&](HDC cache, int w, int h) { RenderLooks(cache, w, h); });
}

// Paints every look in one pass; slot i starts at i * w, so with w = 100 slot 5 covers x from 500
// to 599. The swatch goes over the fill and has the same colour in each slot.
void ColorButtonEx::RenderLooks(HDC cache, int w, int h) {
    {
        Gdiplus::Graphics g(cache);
        Gdiplus::SolidBrush swatch{Gdiplus::Color(m_dwColor)};
        for (int i = 0; i < COLOR_BUTTON_EX_SLOTS; ++i) {
            Gdiplus::SolidBrush fill{Gdiplus::Color(SlotFill(i))};
            g.FillRectangle(&fill, i * w, 0, w, h);
            g.FillRectangle(&swatch, i * w, 0, COLOR_BUTTON_EX_STRIP_WIDTH, h);
        }
        // GDI+ may batch its drawing. The flush and the end of this scope finish it before GDI
        // writes text to the same DC, otherwise a fill could land on top of the title.
        g.Flush(Gdiplus::FlushIntentionSync);
    }
    if (m_strTitle.IsEmpty()) return;
    ::SetBkMode(cache, TRANSPARENT);
    HFONT font = GetDefaultFont();
    // A font remade since the box opened reaches the box before the old copy goes.
    if (m_pEdit->IsOpen()) m_pEdit->KeepFont(font);
    GetTextRect();
    const int s = m_nFontSize;
    // Same vertical centring as GetTextRect, but relative to the slot and without the edit box's
    // drop.
    const int top = (h - s - COLOR_BUTTON_EX_TEXT_EXTRA) / 2;
    for (int i = 0; i < COLOR_BUTTON_EX_SLOTS; ++i) {
        MRect box(i * w + COLOR_BUTTON_EX_TEXT_LEFT, top, i * w + w - COLOR_BUTTON_EX_TEXT_RIGHT,
                  top + s + COLOR_BUTTON_EX_TEXT_EXTRA);
        const COLORREF colour = IsDisabledSlot(i) ? COLOR_BUTTON_EX_TEXT_DISABLED : COLOR_BUTTON_EX_TEXT;
        MRender::DrawTextW(cache, box, m_strTitle, colour, font, NUMBER_FORMAT);
    }
}

// Call it after m_nState is set, with the previous value. The result reports the change even for a
// hidden row, which gets no repaint request.
int ColorButtonEx::StateChanged(int old) {
    if (m_nState == old) return 0;
    if (m_bVisible) RequestUpdate(m_rcControl, 0);
    return 1;
}

int ColorButtonEx::SetControlFocus(int focus) {
    MControl::SetControlFocus(focus);
    if (!m_bVisible || !m_bEnabled) return 0;
    if (focus) {
        // False means the control is gone, so this returns before m_bFocusFlag or anything else is
        // touched; the HideEdit branch does the same.
        if (!ShowEdit()) return 1;
    } else {
        if (!HideEdit()) return 1;
    }
    m_bFocusFlag = focus;
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
    return 1;
}

void ColorButtonEx::SetControlEnabled(int enabled) {
    if (enabled == m_bEnabled) return;
    m_bEnabled = enabled;
    // The check survives disabling: a checked row goes to slot 3 and comes back as 4 + 0 = 4.
    m_nState = enabled ? Look(m_nCheck, SLOT_NORMAL) : SLOT_DISABLED;
    // A disabled row takes no typing: an open edit ends.
    if (!enabled && !HideEdit()) return;
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
}

int ColorButtonEx::OnControlMouseMove(UINT, MPoint pt) {
    // While the button is held the pressed look stays, wherever the mouse goes; the release
    // decides the next state.
    if (!m_bEnabled || m_bDown) return 0;
    const int old = m_nState;
    m_nState = Look(m_nCheck, m_rcControl.PtInRect(pt) ? SLOT_HOVER : SLOT_NORMAL);
    return StateChanged(old);
}

int ColorButtonEx::OnControlLButtonDown(UINT, MPoint pt) {
    if (!m_bEnabled || !m_rcControl.PtInRect(pt)) return 0;
    const int old = m_nState;
    m_bDown = 1;
    m_nState = Look(m_nCheck, SLOT_PRESSED);
    if (m_nCheck) m_bFocusFlag = 1;
    StateChanged(old);
    MRect number = m_rcControl;
    number.left += COLOR_BUTTON_EX_STRIP_WIDTH;
    // Only a press right of the colour strip opens the edit box. No member is used after this
    // call, so its result needs no test.
    if (number.PtInRect(pt)) ShowEdit();
    return 1;
}

int ColorButtonEx::OnControlLButtonUp(UINT, MPoint pt) {
    if (!m_bEnabled) {
        m_bDown = 0;
        return 0;
    }
    const int old = m_nState;
    // Kept before m_bDown is cleared, because a release inside counts only if the press began on
    // this row. An unchecked row goes from slot 2 to 4 + 1 = 5 when released inside, and back to 0
    // when released outside.
    const bool pressed = m_bDown != 0;
    m_bDown = 0;
    if (m_rcControl.PtInRect(pt)) {
        if (!pressed) return 0;
        m_nCheck = 1;
        ResetGroupCheck();
        m_nState = Look(1, SLOT_HOVER);
        SendMessageW(NOTIFY_CLICK, 0, 0);
    } else {
        m_nState = Look(m_nCheck, SLOT_NORMAL);
    }
    return StateChanged(old);
}

int ColorButtonEx::OnControlKeyDown(UINT key, UINT, UINT modifiers) {
    // The test for a nonzero key keeps an unset accelerator from matching. An accelerator works
    // without focus, while space needs m_bFocusFlag and no modifiers.
    const bool accelerator = m_uAccelKey != 0 && key == m_uAccelKey && modifiers == m_uAccelModifiers;
    const bool space = m_bFocusFlag && key == VK_SPACE && modifiers == 0;
    if (!accelerator && !space) return 0;
    if (m_bEnabled) {
        // A key can check the row but never uncheck it, so the group pass and the repaint are
        // needed only when the check was off before.
        const int was = m_nCheck;
        m_nCheck = 1;
        m_nState = Look(1, SLOT_NORMAL);
        if (!was) {
            ResetGroupCheck();
            if (m_bVisible) RequestUpdate(m_rcControl, 0);
        }
    }
    SendMessageW(NOTIFY_KEYCHECK, 0, m_nCheck);
    return 1;
}

// --- IGroupMember ---

int ColorButtonEx::GetCheck() { return m_nCheck; }

MString ColorButtonEx::GetGroupName() { return m_strGroupName; }

// Asks for no repaint itself. Storing the normal state is fine for a disabled row too, since
// DrawControl picks the disabled slot from m_bEnabled.
void ColorButtonEx::ClearGroupCheck() {
    m_nCheck = 0;
    m_nState = SLOT_NORMAL;
}

void ColorButtonEx::EndGroupEdit() { HideEdit(); }

// --- ColorButtonEx ---

void ColorButtonEx::SetColor(Gdiplus::Color colour) {
    m_dwColor = colour.GetValue();
    // The swatch is painted into the cached slots, so this passes 1 where a mere change of slot
    // passes 0.
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
}

void ColorButtonEx::SetValue(int value) {
    // Compared with what the title holds now: typing may have changed it.
    if (value == GetValue()) return;
    m_nValue = value;
    MString text;
    text.Format(L"%d", value);
    SetControlTitle(text);
    // An open box must show the new number as well, or a later commit would compare its old text
    // with the new title.
    if (m_pEdit->IsOpen() && m_pEdit->SetText(text) == EditResult::OwnerGone) return;
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
}

// Parses the title on each call and refreshes m_nValue from it, so m_nValue alone may lag behind
// typed text.
int ColorButtonEx::GetValue() {
    m_nValue = ReadDecimal(m_strTitle);
    return m_nValue;
}

// Does nothing on a disabled row and returns the check in force. Both checking and unchecking run
// the group pass, and only when the value differs.
int ColorButtonEx::SetCheck(int check) {
    if (!m_bEnabled) return m_nCheck;
    const int old = m_nCheck;
    m_nCheck = check;
    m_nState = check ? Look(1, SLOT_NORMAL) : SLOT_NORMAL;
    if (check != old) {
        ResetGroupCheck();
        if (m_bVisible) RequestUpdate(m_rcControl, 0);
    }
    return m_nCheck;
}

// Unlike SetCheck, this also works on a disabled row and runs no group pass. Unchecking ends an
// open edit first, while the members can still be used.
void ColorButtonEx::SetControlCheck(int check) {
    if (!check && !HideEdit()) return;
    m_nCheck = check;
    m_nState = check ? Look(1, SLOT_NORMAL) : SLOT_NORMAL;
    if (m_bVisible) RequestUpdate(m_rcControl, 0);
}

// Callers store m_nCheck before this, so the group rule can read the new check through GetCheck.
int ColorButtonEx::ResetGroupCheck() { return RunGroupCheck(this, m_strGroupName, GROUP_RULE_SWATCH_EDIT); }

void ColorButtonEx::SetGroupName(LPCWSTR name) { m_strGroupName = name; }

void ColorButtonEx::SetShowEdit(int show) {
    m_bShowEdit = show;
    if (show) SetTextFont(COLOR_BUTTON_EX_FONT);
}

void ColorButtonEx::SetTextRect(MRect rect) { m_rcText = rect; }

// Gives the edit box's place in the control's own coordinates, not a slot's. With top 100, height
// 30 and a text band of 20, the band runs from 105 to 125 before the drop is added. The result
// also replaces m_rcText.
MRect ColorButtonEx::GetTextRect() {
    const MRect rc = m_rcControl;
    const int s = m_nFontSize;
    MRect text(rc.left + COLOR_BUTTON_EX_TEXT_LEFT, 0, rc.right - COLOR_BUTTON_EX_TEXT_RIGHT, 0);
    text.top = rc.top + (rc.Height() - s - COLOR_BUTTON_EX_TEXT_EXTRA) / 2;
    text.bottom = text.top + s + COLOR_BUTTON_EX_TEXT_EXTRA;
    text.OffsetRect(0, COLOR_BUTTON_EX_EDIT_DROP);
    m_rcText = text;
    return text;
}

MRect ColorButtonEx::CalcTextRect(int) { return GetTextRect(); }

void ColorButtonEx::SetEditText(LPCWSTR text) {
    if (m_strTitle.Compare(text) != 0) SetControlTitle(text);
}

// Text being typed wins over the title; the title is the fallback when no box is open or the read
// fails.
MString ColorButtonEx::GetEditText() {
    MString text;
    if (m_pEdit->IsOpen() && m_pEdit->ReadText(text)) return text;
    return m_strTitle;
}

MString ColorButtonEx::GetTitleEx() { return m_strTitle; }

HFONT ColorButtonEx::GetDefaultFont() { return GetCachedGDIFont(COLOR_BUTTON_EX_FONT); }

HFONT ColorButtonEx::GetEditBoxFont() { return m_pEdit->KeepFont(GetDefaultFont()); }

COLORREF ColorButtonEx::GetEditTextColor() { return VALUE_EDIT_TEXT_COLOR; }

COLORREF ColorButtonEx::GetEditBKColor() { return m_crEditBk; }

void ColorButtonEx::SetEditBKColor(COLORREF colour) { m_crEditBk = colour; }

void ColorButtonEx::SetEditWindow(ValueEditWnd* editor) {
    // Setting the box already held must end here, since the path below destroys the held box
    // before storing the new one.
    if (editor == m_pEdit->Get()) return;
    if (!editor) {
        m_pEdit->Forget();
        return;
    }
    m_pEdit->Destroy();
    *m_pEdit->Slot() = editor;
    // Box and slot point at each other; both links must be set together.
    editor->m_ppOwnerSlot = m_pEdit->Slot();
}

ValueEditWnd* ColorButtonEx::GetEditWindow() const { return m_pEdit->Get(); }

bool ColorButtonEx::ShowEdit() {
    if (!m_bShowEdit || !m_bEnabled) return true;
    // A local copy, so the text handed to Open does not depend on a member of a control that may
    // vanish during the call.
    const MString title = m_strTitle;
    const EditResult opened =
        m_pEdit->Open(GetTextRect(), title, GetDefaultFont(), [this](ValueEditWnd** slot) {
            // The box is stored in the slot before Init, so a call back into this control during
            // Init already finds it through GetEditWindow.
            auto* box = new ValueEditWnd;
            *slot = box;
            box->m_ppOwnerSlot = slot;
            box->Init(this);
            return box;
        });
    if (opened == EditResult::OwnerGone) return false;
    m_bFocusFlag = 1;
    SendMessageW(NOTIFY_EDITSHOW, 0, 0);
    return true;
}

bool ColorButtonEx::HideEdit() {
    if (!m_bShowEdit) return true;
    // Cleared before Commit, because the control may no longer exist afterwards. Commit gets the
    // current title, an action that stores new text and an action that sends NOTIFY_EDITHIDE.
    m_bFocusFlag = 0;
    const EditResult ended = m_pEdit->Commit(
        m_strTitle,
        [this](const MString& text) {
            SetControlTitle(text);
            if (m_bVisible) RequestUpdate(m_rcControl, 1);
        },
        [this] { SendMessageW(NOTIFY_EDITHIDE, 0, 0); });
    return ended != EditResult::OwnerGone;
}

} // namespace Qelvo
