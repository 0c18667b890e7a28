// NumberEdit and NumberEdit2: one numeric box with step buttons, two styles.
#include "Edits.h"
#include "EditField.h"
#include "InPlaceEditOwner.h"
#include "SlotCache.h"
#include "TitleText.h"
#include "MRender.h"
#include "PaintManager.h"
#include "ValueConvert.h"

namespace Qelvo {

namespace {
// Default text rectangle: inset from the sides, font size + 6 high.
constexpr int TEXT_SIDE_INSET = 17;
constexpr int TEXT_BAND_EXTRA = 6;
// DT_VCENTER takes effect only together with DT_SINGLELINE.
constexpr UINT VALUE_FORMAT = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;

// A button place gives the side it hangs on, then x1, y1, x2, y2 from that side and from the
// middle line. Here up sits at the left and down at the right, both 15 by 15; the last number is
// the floor for stepping down, 0.
const NumberEditStyle NUMBER_EDIT_STYLE = {
    L"img_btn_addvalue.png", L"img_btn_subtract.png",
    {0, 2, -7, 17, 8}, {1, -17, -7, -2, 8},
    0,
};
// Both buttons hang on the right edge, one above the middle line and one below, and stepping down
// stops at 1.
const NumberEditStyle NUMBER_EDIT2_STYLE = {
    L"img_btn_value_up.png", L"img_btn_value_down.png",
    {1, -13, -10, -3, 0}, {1, -13, 0, -3, 10},
    1,
};

NumberEditWndBase* MakeNumberBox() { return new CNumberEditWnd(); }
NumberEditWndBase* MakeNumberBox2() { return new CNumberEditWnd2(); }

} // namespace

NumberEditBase::NumberEditBase(MObject* parent, UINT id, MRect rect, int visible, const NumberEditStyle& style,
                               NumberEditWndBase* (*makeBox)())
    : MPanel(parent, id, rect, visible, 1),
      m_style(style),
      m_makeBox(makeBox),
      m_crEditBk(NUMBER_EDIT_BK_COLOR),
      m_nCorner(NUMBER_EDIT_BACK_CORNER),
      m_bTextRectGiven(0),
      m_nState(EDIT_STATE_NORMAL),
      m_nStepResult(0),
      m_pUp(nullptr),
      m_pDown(nullptr),
      m_edit(new InPlaceEditor<NumberEditWndBase>()) {
    m_bTabStop = 1;
    SetTextColor(Gdiplus::Color(NUMBER_EDIT_TEXT_COLOR));
    m_uAlignment = DT_LEFT;
}

// The box goes first (detached, so it reports nothing); the panel deletes the buttons.
NumberEditBase::~NumberEditBase() { m_edit.reset(); }

NumberEdit::NumberEdit(MObject* parent, UINT id, MRect rect, int visible)
    : NumberEditBase(parent, id, rect, visible, NUMBER_EDIT_STYLE, &MakeNumberBox) {}

NumberEdit2::NumberEdit2(MObject* parent, UINT id, MRect rect, int visible)
    : NumberEditBase(parent, id, rect, visible, NUMBER_EDIT2_STYLE, &MakeNumberBox2) {}

// --- MControlFont ---

void NumberEditBase::SetControlTitle(LPCWSTR text) { EditField::SetTitle(*this, m_strTitle, *m_edit, text, GetDefaultFont()); }

// Reading the title this way ends the edit and clears m_bFocused; GetEditText leaves the focus
// flag alone. The text travels in a local, so no member is needed after EndEdit.
MString NumberEditBase::GetControlTitle() {
    MString title;
    EndEdit(&title);
    return title;
}

// --- MControl ---

void NumberEditBase::InitControl(PaintManager* manager) {
    MPanel::InitControl(manager);
    if (!manager || m_pUp || m_pDown) return;
    m_pUp = EditField::MakeImageButton(*this, ID_NUMBER_EDIT_UP, m_style.upImage);
    m_pDown = EditField::MakeImageButton(*this, ID_NUMBER_EDIT_DOWN, m_style.downImage);
    // The rectangle may have been set before the buttons existed, so they are placed now.
    PlaceButtons();
}

void NumberEditBase::SetControlRect(MRect rect) {
    if (rect == m_rcControl) return;
    m_rcControl = rect;
    PlaceButtons();
}

// With left 100, right 180, top 50 and bottom 74 the middle is 62, so the first style puts up at
// 102, 55 to 117, 70 and down at 163, 55 to 178, 70.
MRect NumberEditBase::ButtonRect(const NumberEditButtonPlace& place) {
    const int edge = place.fromRight ? m_rcControl.right : m_rcControl.left;
    const int m = m_rcControl.top + (m_rcControl.bottom - m_rcControl.top) / 2;
    return MRect(edge + place.x1, m + place.y1, edge + place.x2, m + place.y2);
}

void NumberEditBase::PlaceButtons() {
    if (m_pUp) m_pUp->SetRect(ButtonRect(m_style.up));
    if (m_pDown) m_pDown->SetRect(ButtonRect(m_style.down));
}

void NumberEditBase::SetControlEnabled(int enabled) {
    if (enabled == m_bEnabled) return;
    // The buttons follow, so a disabled edit cannot be stepped.
    MPanel::SetControlEnabled(enabled);
    m_nState = enabled ? EDIT_STATE_NORMAL : EDIT_STATE_DISABLED;
    UpdateControl(0, 0);
}

// Gaining focus opens the box, and ShowEdit sets m_bFocused itself. On loss, a false answer from
// EndEdit returns at once, before another member is touched.
int NumberEditBase::SetControlFocus(int focus) {
    if (!m_bEnabled) return 0;
    if (focus)
        ShowEdit();
    else if (!EndEdit(nullptr))
        return 1;
    if (!focus) MPanel::SetControlFocus(0);
    UpdateControl(1, 0);
    return 1;
}

LRESULT NumberEditBase::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    if ((id == ID_NUMBER_EDIT_UP || id == ID_NUMBER_EDIT_DOWN) && code == NOTIFY_CLICK) {
        // A button click is used up here even while disabled, when it does nothing; other messages
        // go on to the parent.
        if (m_bEnabled) Step(id == ID_NUMBER_EDIT_UP ? 1 : -1);
        return 1;
    }
    return m_pParent ? m_pParent->OnBaseMessage(id, code, wParam, lParam) : 0;
}

void NumberEditBase::Step(int delta) {
    // Widened to long long, so a step from the largest int does not overflow before the clamp.
    long long v = (long long)ReadDecimal(m_strTitle) + delta;
    // Clamps only in the direction of the step: a number above the ceiling that is stepped down
    // loses one and is not pulled to the ceiling.
    if (delta > 0 && v > NUMBER_EDIT_CEILING) v = NUMBER_EDIT_CEILING;
    if (delta < 0 && v < m_style.floor) v = m_style.floor;
    m_nStepResult = (int)v;
    MString text;
    text.Format(L"%d", m_nStepResult);
    // Compared as text: at the floor a step down changes nothing and nothing is sent, but "00"
    // becoming "0" counts as a change.
    if (text.Compare(m_strTitle) == 0) return;
    m_strTitle = text;
    // An open box shows the stepped value, so the end of the edit keeps it.
    if (m_edit->SetText(text) == EditResult::OwnerGone) return;
    SendMessageW(NOTIFY_CLICK, 0, 0);
    UpdateControl(1, 0);
}

int NumberEditBase::OnControlMouseMove(UINT, MPoint) {
    if (!m_bEnabled || m_nState == EDIT_STATE_NORMAL) return 0;
    m_nState = EDIT_STATE_NORMAL;
    UpdateControl(0, 0);
    return 1;
}

int NumberEditBase::OnControlLButtonUp(UINT flags, MPoint pt) { return OnControlMouseMove(flags, pt); }

int NumberEditBase::OnControlLButtonDown(UINT, MPoint pt) {
    if (m_bEnabled && m_rcControl.PtInRect(pt)) ShowEdit();
    return 0;
}

int NumberEditBase::OnControlKeyDown(UINT key, UINT count, UINT modifiers) {
    if (EditField::Space(*this, m_bFocused, key, modifiers)) return 1;
    return MControl::OnControlKeyDown(key, count, modifiers);
}

// --- value and box ---

void NumberEditBase::SetEditText(LPCWSTR text) { EditField::Store(m_strTitle, text); }

MString NumberEditBase::GetEditText() { return EditField::Text(m_strTitle, *m_edit); }

void NumberEditBase::SetTextRect(MRect rect) {
    m_rcText = rect;
    m_bTextRectGiven = 1;
}

MRect NumberEditBase::GetTextRect() { return m_bTextRectGiven ? m_rcText : CalcTextRect(0); }

MRect NumberEditBase::CalcTextRect(int) {
    const MRect& rc = m_rcControl;
    // Centres the band: height 30 and font size 12 give (30 - 12 - 6) / 2 = 6, so the text takes
    // up 18 px from 6 below the top.
    const int top = rc.top + (rc.Height() - m_nFontSize - TEXT_BAND_EXTRA) / 2;
    m_rcText = MRect(rc.left + TEXT_SIDE_INSET, top, rc.right - TEXT_SIDE_INSET, top + m_nFontSize + TEXT_BAND_EXTRA);
    return m_rcText;
}

HFONT NumberEditBase::GetDefaultFont() { return GetGDIFont(); }

void NumberEditBase::SetEditFont(LPCWSTR face, int size, int bold, int underline, int italic) {
    const int style = (bold ? Gdiplus::FontStyleBold : 0) | (italic ? Gdiplus::FontStyleItalic : 0) |
                      (underline ? Gdiplus::FontStyleUnderline : 0);
    const LOGFONTW lf = MakeLogFont(face, size, style);
    m_hFont.Reset(::CreateFontIndirectW(&lf));
    // The box changes to the new font before its copy of the old one goes.
    if (m_edit->HasWindow()) m_edit->KeepFont(m_hFont);
}

void NumberEditBase::SetEditFont() {
    // The masked style bits go in as flags, where nonzero means on.
    SetEditFont(m_strFontName, m_nFontSize, m_nFontStyle & Gdiplus::FontStyleBold,
                m_nFontStyle & Gdiplus::FontStyleUnderline, m_nFontStyle & Gdiplus::FontStyleItalic);
}

COLORREF NumberEditBase::GetEditTextColor() { return ArgbToColorref(m_dwTextColor); }

void NumberEditBase::SetEditBKColor(COLORREF colour) { m_crEditBk = colour; }

// Just writes the slot that m_edit keeps; a box is neither made nor destroyed here.
void NumberEditBase::SetEditWindow(NumberEditWndBase* edit) { *m_edit->Slot() = edit; }

NumberEditWndBase* NumberEditBase::GetEditWindow() { return m_edit->Get(); }

HFONT NumberEditBase::GetBoxFont() { return m_edit->KeepFont(GetDefaultFont()); }

void NumberEditBase::ShowEdit() {
    if (!m_bEnabled) return;
    const MRect rect = m_bTextRectGiven ? GetTextRect() : CalcTextRect(0);
    const EditResult opened =
        m_edit->Open(rect, m_strTitle, GetDefaultFont(), [this](NumberEditWndBase** slot) {
            NumberEditWndBase* box = m_makeBox();
            // The slot is filled before Init, because Init calls GetBoxFont, GetTitleEx and
            // GetTextRect on this control and creates the window; code running during that can
            // already find the box.
            box->m_ppOwnerSlot = slot;
            *slot = box;
            box->Init(this);
            return box;
        });
    // Opening a window can run other code that destroys this control, and then no member may be
    // touched.
    if (opened == EditResult::OwnerGone) return;
    m_bFocused = 1;
    SendMessageW(NOTIFY_EDITSHOW, 0, 0);
}

void NumberEditBase::HideEdit() { EndEdit(nullptr); }

bool NumberEditBase::EndEdit(MString* title) {
    // Cleared before End runs, so nothing of the control is touched after it; callers that go on
    // using the control must look at the result first.
    m_bFocused = 0;
    return EditField::End(*this, m_strTitle, *m_edit, title);
}

// --- drawing ---

int NumberEditBase::DrawControl(HDC& hdc, MRect) {
    const MRect rc = m_rcControl;
    if (m_edit->HasWindow()) m_edit->KeepFont(GetDefaultFont());
    return DrawThroughSlots(*this, hdc, EDIT_STATE_FRAMES, m_nState, [&](HDC cache, int w, int h) {
        if (m_pImage && m_nImageWidth > 0 && m_nImageHeight > 0) {
            // The Graphics lives in this block, so GDI+ lets go of the DC before the GDI text
            // calls below use it.
            Gdiplus::Graphics g(cache);
            for (int i = 0; i < EDIT_STATE_FRAMES; ++i)
                MRender::DrawImageFrame(g, m_pImage, MRect(i * w, 0, (i + 1) * w, h), i * m_nImageWidth, 0,
                                        m_nImageWidth, m_nImageHeight, m_nCorner);
        }
        if (!m_strTitle.IsEmpty()) {
            MRect text = CalcTextRect(0);
            // From window coordinates to cache coordinates: with the control at x 100 and slots 80
            // wide, text at 117 moves to 17, and in slot 2 to 177.
            text.OffsetRect(-rc.left, -rc.top);
            ::SetBkMode(cache, TRANSPARENT);
            HFONT font = GetDefaultFont();
            for (int i = 0; i < EDIT_STATE_FRAMES; ++i) {
                const COLORREF colour = i == EDIT_STATE_DISABLED ? TITLE_DISABLED_COLORREF : GetEditTextColor();
                MRect slot = text;
                slot.OffsetRect(i * w, 0);
                MRender::DrawTextW(cache, slot, m_strTitle, colour, font, VALUE_FORMAT);
            }
        }
    });
}

} // namespace Qelvo
