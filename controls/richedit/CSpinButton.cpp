// CSpinButton: a number field whose two image buttons step the value through
// its range, wrapping at both ends; typed numbers are clamped to the range.
#include "RichEdit.h"
#include "CTxtWinHost.h"
#include "ValueConvert.h"

namespace Qelvo {

namespace {

// Keeps one integer and its displayed text in step while both clicks and typing change it. A click
// reaches OnMessage, and Step works out the next number and passes it through SetCurValue to
// ShowValue, which writes the text. Typing runs the other way: OnTxNotify reads the text, stores
// the clamped number and calls ShowValue only if the text has to differ. m_bSyncing marks text
// written by ShowValue, so that it is not read back as typing.
MString Decimal(int value) {
    wchar_t text[16] = {};
    swprintf(text, 16, L"%d", value);
    return MString(text);
}

} // namespace

CSpinButton::CSpinButton(MObject* parent, UINT id, MRect rect, int visible, int /*enabled*/)
    : MRichEdit(parent, id, rect, L"", visible, 1),
      m_nValue(0),
      m_nMin(0),
      m_nMax(SPIN_DEFAULT_MAX),
      m_pUp(nullptr),
      m_pDown(nullptr),
      m_bSyncing(0) {
    m_dwTextColor = SPIN_TEXT_COLOR;
    m_dwStyle = SPIN_EDIT_STYLE;
    // A new spin shows its value.
    m_strTitle = Decimal(m_nValue);
}

void CSpinButton::InitControl(PaintManager* manager) {
    if (m_bRichInitialised) return;
    MRichEdit::InitControl(manager);
    // The buttons come from the panel factory; a library without the class gives none.
    struct Part { UINT id; LPCWSTR image; MControlFont** slot; };
    const Part parts[] = {{ID_SPIN_UP, SPIN_UP_IMAGE, &m_pUp}, {ID_SPIN_DOWN, SPIN_DOWN_IMAGE, &m_pDown}};
    for (const Part& part : parts) {
        // The buttons start with an empty rectangle. SetControlRect places them at the end of this
        // method, because it needs the image size that SetImage provides first.
        MControl* made = CreateControl(SPIN_BUTTON_CLASS, part.id, MRect(0, 0, 0, 0), L"", 1, 1);
        MControlFont* button = dynamic_cast<MControlFont*>(made);
        // The slot stays null here, so code using m_pUp or m_pDown has to test the pointer first.
        if (!button) continue;
        button->SetImage(part.image, RICHEDIT_FRAME_COUNT);
        *part.slot = button;
    }
    SetControlRect(m_rcControl);
}

void CSpinButton::SetControlEnabled(int enabled) {
    m_bEnabled = enabled;
    for (MControlFont* button : {m_pUp, m_pDown}) {
        if (!button || button->IsEnabled() == enabled) continue;
        button->SetControlEnabled(enabled);
        if (button->IsVisible()) button->UpdateControl(1, 0);
    }
}

void CSpinButton::SetControlRect(MRect rect) {
    m_rcControl = rect;
    if (!m_pHost) return;
    // Leaves a text band of fixed height around the middle: with a height of 40 and a half band of
    // 10, 10 pixels stay free above and below.
    const int band = rect.Height() / 2 - EDITEX_HALF_BAND;
    m_rcPadding.top = band;
    m_rcPadding.bottom = band;
    m_pHost->SetViewRect(MRect(rect.left + m_rcPadding.left, rect.top + band,
                               rect.right - m_rcPadding.right - SPIN_BUTTON_ROOM, rect.bottom - band));
    // The upper button ends one pixel above the middle and the lower one starts one below. With
    // top 0 and height 40 they meet the gap at 19 and 21.
    const int middle = rect.top + rect.Height() / 2;
    if (m_pUp) {
        const Gdiplus::Size size = m_pUp->GetImageSize();
        m_pUp->SetRect(MRect(rect.right - size.Width - SPIN_BUTTON_MARGIN, middle - size.Height - 1,
                             rect.right - SPIN_BUTTON_MARGIN, middle - 1));
    }
    if (m_pDown) {
        const Gdiplus::Size size = m_pDown->GetImageSize();
        m_pDown->SetRect(MRect(rect.right - size.Width - SPIN_BUTTON_MARGIN, middle + 1,
                               rect.right - SPIN_BUTTON_MARGIN, middle + 1 + size.Height));
    }
}

LRESULT CSpinButton::OnMessage(UINT id, UINT code, UINT, LONG) {
    if (code != NOTIFY_CLICK) return 0;
    if (id == ID_SPIN_UP) {
        Step(1);
        return 1;
    }
    if (id == ID_SPIN_DOWN) {
        Step(-1);
        return 1;
    }
    return 0;
}

void CSpinButton::Step(int delta) {
    // 64 bits: stepping past INT_MAX or INT_MIN wraps to the other end, not over.
    long long next = (long long)m_nValue + delta;
    // With a range of 0 to 9, a step up from 9 gives 10 and becomes 0; a step down from 0 gives -1
    // and becomes 9.
    if (delta > 0 && next > m_nMax) next = m_nMin;
    if (delta < 0 && next < m_nMin) next = m_nMax;
    SetCurValue((int)next);
    // Sent after the value is stored, so a receiver that asks for it gets the new one. It is sent
    // even if wrapping led back to the same value.
    SendMessageW(NOTIFY_SPINCHANGE, 0, 0);
}

int CSpinButton::DrawControl(HDC& hdc, MRect clip) {
    DrawFrame(hdc, m_rcControl.Width() - SPIN_BUTTON_ROOM, false, false);
    DrawServices(hdc, clip);
    return 1;
}

void CSpinButton::SetCurValue(int value) {
    if (value == m_nValue) return;
    m_nValue = value;
    ShowValue();
}

void CSpinButton::ShowValue() {
    const MString text = Decimal(m_nValue);
    ClearGDIFont();
    // The earlier state is put back instead of 0, so a nested call cannot end the guard of an
    // outer one.
    const int outer = m_bSyncing;
    m_bSyncing = 1;
    SetControlTitle(text);
    m_bSyncing = outer;
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
}

void CSpinButton::SetRange(int minimum, int maximum) {
    m_nMin = minimum;
    m_nMax = maximum;
}

void CSpinButton::OnTxNotify(DWORD code, void* data) {
    MRichEdit::OnTxNotify(code, data);
    // The base class has handled the notification by now; only a change that did not come from
    // ShowValue goes on to be parsed.
    if (code != EN_CHANGE || m_bSyncing) return;
    const MString typed = GetControlTitle();
    // Empty text counts as 0 and is then clamped: with a range of 5 to 20 it becomes 5, while a
    // typed 30 becomes 20.
    int value = ReadDecimal(typed.IsEmpty() ? L"0" : typed.GetString());
    if (value < m_nMin)
        value = m_nMin;
    else if (value > m_nMax)
        value = m_nMax;
    // Must come before ShowValue, which formats m_nValue and not the local value.
    m_nValue = value;
    // An empty, out-of-range or not plainly decimal entry shows the value it became.
    if (typed != Decimal(value)) ShowValue();
}

} // namespace Qelvo
