/*
 * Draws a selectable card with a title, a colour and a number that can be edited in a box laid
 * over it. A press runs the group check and checks the card; a press inside the value box also
 * opens the editor through ShowEdit. HideEdit takes the typed text into m_nDPIValue and, if the
 * card was checked, reports the end of the edit. CDPIEditWnd is that box: it gets place, font and
 * start text from its card and tells it about changed text. Both looks of the card are painted
 * into one cached bitmap, and the check state picks the half to show.
 */
#include "DeviceDpi.h"
#include "InPlaceEditOwner.h"
#include "GroupCheck.h"
#include "ValueConvert.h"
#include "PaintManager.h"
#include "MRender.h"
#include "Manager.h"
#include <cwchar>

namespace Qelvo {

namespace {
constexpr UINT CARD_TEXT_FORMAT = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;
constexpr BYTE EDIT_FONT_CHARSET = DEFAULT_CHARSET;
// The box's text is shown a moment after the box is hidden.
constexpr DWORD HIDE_SETTLE_MS = 8;
// Frame 0 is the unchecked look, frame 1 the checked one, side by side in the cached bitmap.
constexpr int CARD_FRAMES = 2;

MString Decimal(int value) {
    // Room enough for the longest int, -2147483648, with its 11 characters and the terminator.
    wchar_t text[16];
    swprintf(text, 16, L"%d", value);
    return MString(text);
}
} // namespace

// --- CDPIEditWnd ---

CDPIEditWnd::CDPIEditWnd() : InPlaceEditBase(true), m_ppOwnerSlot(nullptr) {}

// The card's slot must not keep pointing at a destroyed box.
CDPIEditWnd::~CDPIEditWnd() { ClearOwnerSlot(); }

LPCWSTR CDPIEditWnd::GetWindowClassName() const { return DPI_EDIT_WINDOW_CLASS; }

int CDPIEditWnd::OnEditChanged() {
    // The cast holds because Init attaches a DPIControl as the owner.
    auto* owner = static_cast<DPIControl*>(m_pEditOwner);
    if (!m_bActive || !owner) return 0;
    EditTextBuffer text;
    text.ReadFrom(m_hWnd);
    // Compares the text with the card's stored number, so setting the box to the current value
    // raises no report. The typed number is not stored here; GetDPIValue and HideEdit do that.
    if (owner->GetTitleEx().Compare(text.Text()) == 0) return 0;
    // After a false answer the owner is not used again, so the repaint is skipped.
    if (!NotifyOwner(NOTIFY_EDITCHANGE)) return 1;
    RepaintOwner();
    return 1;
}

COLORREF CDPIEditWnd::GetReplyBkColor() { return DPI_CARD_EDIT_BACK; }

COLORREF CDPIEditWnd::GetReplyTextColor() { return DPI_CARD_VALUE_TEXT; }

void CDPIEditWnd::ClearOwnerSlot() {
    // The slot is cleared only while it still names this box; if a newer box has taken it, that
    // entry stays.
    if (m_ppOwnerSlot && *m_ppOwnerSlot == this) *m_ppOwnerSlot = nullptr;
    m_ppOwnerSlot = nullptr;
}

void CDPIEditWnd::Init(DPIControl* owner) {
    AttachOwner(owner);
    if (!owner) return;
    EditSetup setup;
    setup.style = ES_CENTER;
    setup.popupOnLayered = false;  // always a child in frame coordinates
    setup.font = owner->GetDefaultFont();
    setup.limit = DPI_CARD_EDIT_LIMIT;
    // Held in a local so that the characters live until CreateEdit has returned.
    const MString text = owner->GetTitleEx();
    setup.text = text;
    setup.enabled = owner->IsEnabled() != 0;
    setup.numberOnly = true;
    CreateEdit(owner->GetTextRect(), setup);
}

// --- DPIControl ---

DPIControl::DPIControl(MObject* parent, UINT id, MRect rect, int visible)
    : MPanel(parent, id, rect, visible, 1),
      m_bEditEnable(1),
      m_nCheckState(0),
      m_nDPIValue(DPI_CARD_DEFAULT_VALUE),
      m_crColor(DPI_CARD_DEFAULT_COLOR),
      m_strGroupName(L"DPIControl"),
      m_edit(new InPlaceEditor<CDPIEditWnd>()) {
    m_nFontSize = DPI_CARD_FONT_SIZE;
}

// The editor member tears the box down first (detached, so it never reports
// to this dying card); the font goes with its owner object.
DPIControl::~DPIControl() { m_edit.reset(); }

LPCWSTR DPIControl::GetClassNameW() const { return L"DPIControl"; }

CDPIEditWnd* DPIControl::GetEditWindow() { return m_edit->Get(); }

// Replaces the pointer in the slot without closing a box that was there before.
void DPIControl::SetEditWindow(CDPIEditWnd* edit) { *m_edit->Slot() = edit; }

void DPIControl::SetEditText(LPCWSTR) {}

// Gives the number as text, not the title: a value of 800 gives "800". The editor starts from this
// text and is compared with it.
MString DPIControl::GetTitleEx() { return Decimal(m_nDPIValue); }

void DPIControl::SetGroupName(LPCWSTR name) { m_strGroupName = name ? name : L""; }

void DPIControl::SetColor(COLORREF colour) {
    m_crColor = colour;
    Rerender();
}

int DPIControl::GetDPIValue() {
    MString text;
    // Asking for the value has a side effect: while the box is open, its present text becomes the
    // stored value, without closing the box or redrawing the card. If reading fails, the stored
    // value is returned.
    if (m_edit->IsOpen() && m_edit->ReadText(text)) m_nDPIValue = ReadDecimal(text);
    return m_nDPIValue;
}

void DPIControl::SetDPIValue(int value) {
    if (value == m_nDPIValue) return;
    // Stored before the box gets its text, so a change report raised by SetText finds text and
    // value equal and stays quiet.
    m_nDPIValue = value;
    if (m_edit->IsOpen() && m_edit->SetText(GetTitleEx()) == EditResult::OwnerGone) return;
    Rerender();
}

int DPIControl::SetCheckState(int state) {
    if (state == m_nCheckState) return 1;
    // Runs while this card still has its old state, and for clearing as well as for setting.
    ResetGroupCheck();
    // Closed while still checked: an open box reports NOTIFY_EDITHIDE.
    if (state == 0) HideEdit();
    m_nCheckState = state;
    Rerender();
    return 1;
}

int DPIControl::SetCheckStateEx(int state) {
    if (state == m_nCheckState) return 1;
    // Stored before HideEdit, the reverse of SetCheckState. A card being unchecked here commits
    // its box without sending NOTIFY_EDITHIDE, and the group check is not run.
    m_nCheckState = state;
    if (state == 0) HideEdit();
    Rerender();
    return 1;
}

int DPIControl::ResetGroupCheck() { return RunGroupCheck(this, m_strGroupName, GROUP_RULE_DPI_STAGE); }

void DPIControl::EndGroupEdit() {
    // Cleared first so that HideEdit still takes over the typed value but sends no
    // NOTIFY_EDITHIDE.
    m_nCheckState = 0;
    HideEdit();
}

HFONT DPIControl::GetDefaultFont() {
    // Built once and kept by the member. A font name, size or style set after the first call
    // therefore has no effect on this handle, and callers must not delete it.
    if (m_hEditFont) return m_hEditFont;
    LOGFONTW lf = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    wcsncpy(lf.lfFaceName, m_strFontName, LF_FACESIZE - 1);
    // wcsncpy leaves the name without a terminator when it fills the 31 characters allowed.
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    lf.lfCharSet = EDIT_FONT_CHARSET;
    lf.lfHeight = -m_nFontSize;
    // Added to the weight of the GUI font, not set as a fixed weight.
    if (m_nFontStyle & Gdiplus::FontStyleBold) lf.lfWeight += BOLD_WEIGHT_INCREMENT;
    lf.lfItalic = (m_nFontStyle & Gdiplus::FontStyleItalic) ? 1 : 0;
    lf.lfUnderline = (m_nFontStyle & Gdiplus::FontStyleUnderline) ? 1 : 0;
    m_hEditFont.Reset(::CreateFontIndirectW(&lf));
    return m_hEditFont;
}

MRect DPIControl::CalcTextRect(int recalculate) {
    if (!recalculate && !m_rcText.IsRectEmpty()) return m_rcText;
    MRect rc(DPI_CARD_BOX_LEFT, DPI_CARD_BOX_TOP, DPI_CARD_BOX_RIGHT, DPI_CARD_BOX_BOTTOM);
    rc.left += DPI_CARD_EDIT_INSET;
    rc.right -= DPI_CARD_EDIT_INSET;
    rc.OffsetRect(m_rcControl.left, m_rcControl.top);
    const int s = m_nFontSize;
    // Sets a line of font size plus inset into the value box. Were the box to run from 40 to 64
    // with inset 2 and font size 12, the top would be 40 - 2 + (64 - 12 - 40) / 2 = 44 and the
    // bottom 58.
    rc.top = rc.top - DPI_CARD_EDIT_INSET + (rc.bottom - s - rc.top) / 2;
    rc.bottom = rc.top + s + DPI_CARD_EDIT_INSET;
    m_rcText = rc;
    return m_rcText;
}

// Worked out anew at each call, because the card may have moved since the last one.
MRect DPIControl::GetTextRect() { return CalcTextRect(1); }

void DPIControl::ShowEdit() {
    if (!m_bEnabled || !m_bEditEnable) return;
    if (!m_pManager || !::IsWindow(m_pManager->GetPaintWnd())) return;
    const EditResult opened =
        m_edit->Open(GetTextRect(), GetTitleEx(), GetDefaultFont(), [this](CDPIEditWnd** slot) {
            auto* edit = new CDPIEditWnd();
            // The slot is filled before Init, so the card can already reach its box while Init
            // creates the window.
            edit->m_ppOwnerSlot = slot;
            *slot = edit;
            edit->Init(this);
            return edit;
        });
    // The card may have been deleted while the box opened, so its members must not be touched
    // here.
    if (opened == EditResult::OwnerGone) return;
    m_bFocused = 1;
    SendMessageW(NOTIFY_EDITSHOW, 0, 0);
}

void DPIControl::HideEdit() {
    m_bFocused = 0;
    if (!m_edit->IsOpen()) return;
    // Copied before the commit, so the report depends on the state at the start even if a handler
    // changes it meanwhile.
    const int checked = m_nCheckState;
    // The first callback stores the number, the second redraws, waits and then reports. The wait
    // blocks the calling thread for 8 ms. Nothing after Commit uses the card, so its result needs
    // no check even if a handler has deleted the card.
    const EditResult result = m_edit->Commit(
        GetTitleEx(), [this](const MString& text) { m_nDPIValue = ReadDecimal(text); },
        [this, checked]() {
            // The value taken from the box is drawn, changed or not.
            Rerender();
            ::Sleep(HIDE_SETTLE_MS);
            if (checked) SendMessageW(NOTIFY_EDITHIDE, 0, 0);
        });
    (void)result;
}

MString DPIControl::GetControlTitle() {
    // Reading the title ends an open edit, which can send NOTIFY_EDITHIDE. A caller must expect
    // that handler to run inside this call.
    HideEdit();
    return m_strTitle;
}

// --- MControl ---

int DPIControl::SetControlFocus(int focus) {
    if (!m_bEnabled) return 0;
    // Losing focus commits the typed value; it is not thrown away.
    if (!focus) HideEdit();
    Rerender();
    return 1;
}

void DPIControl::SetControlRect(MRect rect) {
    m_rcControl = rect;
    Rerender();
}

int DPIControl::OnControlMouseMove(UINT, MPoint) { return 0; }

int DPIControl::OnControlLButtonDown(UINT, MPoint pt) {
    if (!m_bEnabled || !m_rcControl.PtInRect(pt)) return 0;
    if (!m_nCheckState) {
        // The group check runs before this card is marked, while its own state is still 0.
        ResetGroupCheck();
        m_nCheckState = 1;
        Rerender();
    }
    // DrawControl keeps the box relative to the card, so it is moved to window coordinates before
    // the test.
    MRect box = m_rcValueBox;
    box.OffsetRect(m_rcControl.left, m_rcControl.top);
    if (box.PtInRect(pt)) {
        m_nCheckState = 1;
        Rerender();
        ShowEdit();
    }
    return 0;
}

int DPIControl::OnControlLButtonUp(UINT, MPoint pt) {
    if (m_bEnabled && m_rcControl.PtInRect(pt)) SendMessageW(NOTIFY_CLICK, 0, 0);
    return 0;
}

int DPIControl::OnControlRButtonUp(UINT, MPoint pt) {
    if (m_bEnabled && m_rcControl.PtInRect(pt)) SendMessageW(NOTIFY_RCLICK, 0, 0);
    return 0;
}

int DPIControl::DrawControl(HDC& hdc, MRect) {
    const int w = m_rcControl.Width(), h = m_rcControl.Height();
    if (w <= 0 || h <= 0 || !hdc) return 0;
    const bool cached = CacheCurrent(CARD_FRAMES * w, h);
    if (!cached) {
        UpdateMemDC(hdc, CARD_FRAMES * w, h);
        HDC mem = GetMemDC();
        if (!mem) return 0;
        const Gdiplus::Color stage(ColorrefToArgb(m_crColor));
        {
            Gdiplus::Graphics g(mem);
            g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
            for (int i = 0; i < CARD_FRAMES; ++i) {
                // With a card 120 wide, the frames start at 0 and 120 in a bitmap of 240.
                const int x0 = i * w;
                ::BitBlt(mem, x0, 0, w, h, hdc, m_rcControl.left, m_rcControl.top, SRCCOPY);
                g.Flush(Gdiplus::FlushIntentionSync);
                // Outline and value box are alike in both frames; the fill is what tells a checked
                // card from an unchecked one.
                const Gdiplus::Color fill(i == 0 ? DPI_CARD_FILL : Manager::GetSelectColor());
                MRender::DrawRoundRectange(g, (float)(x0 + 2), 2.0f, (float)(w - 5), (float)(h - 5),
                                           DPI_CARD_CORNER_RATIO, stage, DPI_CARD_OUTLINE, true, fill);
                MRender::DrawRoundRectange(g, (float)(x0 + DPI_CARD_BOX_LEFT), (float)DPI_CARD_BOX_TOP,
                                           (float)(DPI_CARD_BOX_RIGHT - DPI_CARD_BOX_LEFT),
                                           (float)(DPI_CARD_BOX_BOTTOM - DPI_CARD_BOX_TOP), DPI_CARD_BOX_RADIUS,
                                           stage);
            }
            // Ends the GDI+ drawing before GDI writes the texts, so that the fills can't cover
            // them.
            g.Flush(Gdiplus::FlushIntentionSync);
        }
        m_rcValueBox = MRect(DPI_CARD_BOX_LEFT, DPI_CARD_BOX_TOP, DPI_CARD_BOX_RIGHT, DPI_CARD_BOX_BOTTOM);
        // Without a title the value is left out too, and just the shapes are drawn.
        if (!m_strTitle.IsEmpty()) {
            HFONT font = GetGDIFont();
            const MString value = GetTitleEx();
            for (int i = 0; i < CARD_FRAMES; ++i) {
                const int x0 = i * w;
                MRect title(x0, DPI_CARD_TITLE_TOP, x0 + w, DPI_CARD_TITLE_BOTTOM);
                MRender::DrawTextW(mem, title, m_strTitle, m_crColor, font, CARD_TEXT_FORMAT);
                MRect box(x0 + DPI_CARD_BOX_LEFT, DPI_CARD_BOX_TOP, x0 + DPI_CARD_BOX_RIGHT, DPI_CARD_BOX_BOTTOM);
                MRender::DrawTextW(mem, box, value, DPI_CARD_VALUE_TEXT, font, CARD_TEXT_FORMAT);
            }
        }
        ::GdiFlush();
    }
    // Fetched again because a valid cache skips the block above. A change of check state alone
    // needs no new painting, since both frames are in the bitmap.
    HDC mem = GetMemDC();
    if (!mem) return 0;
    // Any state but 0 shows the checked frame.
    const int frame = m_nCheckState ? 1 : 0;
    ::BitBlt(hdc, m_rcControl.left, m_rcControl.top, w, h, mem, frame * w, 0, SRCCOPY);
    return 1;
}

} // namespace Qelvo
