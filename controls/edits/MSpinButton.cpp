// MSpinButton: the painted spin field.
#include "Edits.h"
#include "EditField.h"
#include "SlotCache.h"
#include "TitleText.h"
#include "MRender.h"
#include "ValueConvert.h"

namespace Qelvo {

namespace {
// Shows an integer as painted text with an up and a down image button, and changes it by clicks on
// the buttons, arrow keys, typed digits and backspace. The paths meet in StoreValue, which
// repaints when the value really changes; Step, CalcValue and backspace then send
// NOTIFY_SPINCHANGE, while SetCurValue stays silent. InitControl makes the buttons once a manager
// exists, and their clicks come back through OnMessage. DrawControl paints a slot for each state
// side by side and passes m_nState along to choose the one shown.
constexpr const wchar_t* UP_IMAGE = L"img_spin_up.png";
constexpr const wchar_t* DOWN_IMAGE = L"img_spin_down.png";
// Space between the buttons and the right edge.
constexpr int BUTTON_RIGHT_INSET = 4;
// The focus highlight: from x 5, 14 px high around the middle, 28 px short of the width.
constexpr int HIGHLIGHT_LEFT = 5;
constexpr int HIGHLIGHT_HALF_HEIGHT = 7;
constexpr int HIGHLIGHT_WIDTH_CUT = 28;
// The value's layout box: from x 4, 18 px short of the width.
constexpr int VALUE_LEFT = 4;
constexpr int VALUE_WIDTH_CUT = 18;
} // namespace

MSpinButton::MSpinButton(MObject* parent, UINT id, MRect rect, int visible, int)
    : MPanel(parent, id, rect, visible, 1),
      m_nState(EDIT_STATE_NORMAL),
      m_nValue(0),
      m_nMinimum(SPIN_DEFAULT_MINIMUM),
      m_nMaximum(SPIN_DEFAULT_MAXIMUM),
      m_nDigits(SPIN_DEFAULT_DIGITS),
      m_pUp(nullptr),
      m_pDown(nullptr) {
    SetTextColor(Gdiplus::Color(MSPIN_TEXT_COLOR));
}

MSpinButton::~MSpinButton() = default;

// --- value ---

void MSpinButton::SetCurValue(int value) { StoreValue(value); }

// The current value is not moved into the new range here; the limits act on the next Step or typed
// digit.
void MSpinButton::SetRange(int minimum, int maximum) {
    m_nMinimum = minimum;
    m_nMaximum = maximum;
}

void MSpinButton::SetLimitLength(int digits) { m_nDigits = digits; }

// Does no range check itself. The result tells backspace whether there is a change to report.
bool MSpinButton::StoreValue(int value) {
    if (value == m_nValue) return false;
    m_nValue = value;
    UpdateControl(1, 0);
    return true;
}

// Just the sign of delta counts, and the value wraps at the ends: with a range of 0 to 23, up from
// 23 gives 0 and down from 0 gives 23.
void MSpinButton::Step(int delta) {
    // Compared before stepping: no overflow at the int limits.
    int value;
    if (delta > 0)
        value = m_nValue >= m_nMaximum ? m_nMinimum : m_nValue + 1;
    else
        value = m_nValue <= m_nMinimum ? m_nMaximum : m_nValue - 1;
    StoreValue(value);
    // Sent after the store, so the field holds the new value when a handler runs. It goes out even
    // if minimum and maximum are equal and nothing moved.
    SendMessageW(NOTIFY_SPINCHANGE, 0, 0);
}

void MSpinButton::CalcValue(int digit) {
    MString text;
    text.Format(L"%d%d", m_nValue, digit);
    // Typing appends until the text is too long, then starts over: with a limit of 2, 1 and 2 give
    // 12, and a following 5 makes "125", three characters, so the value becomes 5.
    int value = text.GetLength() > m_nDigits ? digit : ReadDecimal(text);
    // A typed value beyond a limit jumps to the opposite end: in 0 to 23, 2 followed by 9 gives 29
    // and ends as 0.
    if (value > m_nMaximum)
        value = m_nMinimum;
    else if (value < m_nMinimum)
        value = m_nMaximum;
    StoreValue(value);
    SendMessageW(NOTIFY_SPINCHANGE, 0, 0);
}

// --- MControl ---

void MSpinButton::InitControl(PaintManager* manager) {
    MPanel::InitControl(manager);
    if (!manager || m_pUp || m_pDown) return;
    m_pUp = EditField::MakeImageButton(*this, ID_SPIN_UP, UP_IMAGE);
    m_pDown = EditField::MakeImageButton(*this, ID_SPIN_DOWN, DOWN_IMAGE);
    // Places the new buttons; SetControlRect calls made earlier found null pointers and skipped
    // them.
    SetControlRect(m_rcControl);
}

void MSpinButton::SetControlRect(MRect rect) {
    MPanel::SetControlRect(rect);
    // Both buttons meet at the middle line: for a top of 100, a bottom of 130 and frames 10 high,
    // up covers 105 to 115 and down 115 to 125.
    const int m = rect.top + (rect.bottom - rect.top) / 2;
    const int right = rect.right - BUTTON_RIGHT_INSET;
    auto place = [&](MControl* button, bool up) {
        auto* skinned = dynamic_cast<MControlFont*>(button);
        if (!skinned) return;
        const Gdiplus::Size frame = skinned->GetImageSize();
        const int top = up ? m - frame.Height : m;
        button->SetRect(MRect(right - frame.Width, top, right, top + frame.Height));
    };
    place(m_pUp, true);
    place(m_pDown, false);
}

int MSpinButton::SetControlFocus(int focus) {
    if (!m_bEnabled) return 0;
    if (m_bFocused == focus) return 1;
    m_bFocused = focus;
    UpdateControl(1, 0);
    return 1;
}

void MSpinButton::SetControlEnabled(int enabled) {
    // Ahead of the early return, so the buttons follow even when the panel's own flag already has
    // this value.
    if (m_pUp) m_pUp->SetEnabled(enabled);
    if (m_pDown) m_pDown->SetEnabled(enabled);
    if (enabled == m_bEnabled) return;
    m_bEnabled = enabled;
    m_nState = enabled ? EDIT_STATE_NORMAL : EDIT_STATE_DISABLED;
    UpdateControl(0, 0);
}

LRESULT MSpinButton::OnMessage(UINT id, UINT code, UINT, LONG) {
    if ((id == ID_SPIN_UP || id == ID_SPIN_DOWN) && code == NOTIFY_CLICK) {
        Step(id == ID_SPIN_UP ? 1 : -1);
        return 1;
    }
    return 0;
}

int MSpinButton::SetState(int state) {
    if (state == m_nState) return 0;
    m_nState = state;
    UpdateControl(0, 0);
    return 1;
}

int MSpinButton::OnControlMouseMove(UINT, MPoint pt) {
    // The pressed look holds until the button is released, however the mouse moves.
    if (!m_bEnabled || m_nState == EDIT_STATE_PRESSED) return 0;
    return SetState(m_rcControl.PtInRect(pt) ? EDIT_STATE_HOVER : EDIT_STATE_NORMAL);
}

int MSpinButton::OnControlLButtonDown(UINT, MPoint pt) {
    if (!m_bEnabled || !m_rcControl.PtInRect(pt)) return 0;
    return SetState(EDIT_STATE_PRESSED);
}

int MSpinButton::OnControlLButtonUp(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    return SetState(m_rcControl.PtInRect(pt) ? EDIT_STATE_HOVER : EDIT_STATE_NORMAL);
}

int MSpinButton::OnControlKeyDown(UINT key, UINT, UINT) {
    if (!m_bFocused) return 0;
    switch (key) {
    case VK_BACK:
        // Dividing by ten drops the last digit, 47 to 4; one digit or a negative number becomes 0.
        // At 0 already, nothing is sent.
        if (StoreValue(m_nValue > 9 ? m_nValue / 10 : 0)) SendMessageW(NOTIFY_SPINCHANGE, 0, 0);
        return 1;
    case VK_LEFT:
    case VK_RIGHT:
        return 1;
    case VK_UP:
    case VK_ADD:
        Step(1);
        return 1;
    case VK_DOWN:
    case VK_SUBTRACT:
        Step(-1);
        return 1;
    default:
        break;
    }
    if (key >= '0' && key <= '9') {
        CalcValue((int)(key - '0'));
        return 1;
    }
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        CalcValue((int)(key - VK_NUMPAD0));
        return 1;
    }
    return 0;
}

int MSpinButton::DrawControl(HDC& hdc, MRect) {
    // Written straight into the field: SetTitle would ask for another render.
    m_strTitle.Format(L"%d", m_nValue);
    return DrawThroughSlots(*this, hdc, EDIT_STATE_FRAMES, m_nState, [&](HDC cache, int w, int h) {
        Gdiplus::Graphics g(cache);
        g.SetTextRenderingHint((Gdiplus::TextRenderingHint)m_nTextRenderingHint);
        TitleFont font(*this, m_nFontSize);
        const TitleFormat format(TITLE_NEAR_CENTRE);
        Gdiplus::SolidBrush highlight{Gdiplus::Color(SPIN_FOCUS_COLOR)};
        for (int i = 0; i < EDIT_STATE_FRAMES; ++i) {
            if (m_pImage && m_nImageWidth > 0 && m_nImageHeight > 0)
                MRender::DrawImageFrame(g, m_pImage, MRect(i * w, 0, (i + 1) * w, h), i * m_nImageWidth, 0,
                                        m_nImageWidth, m_nImageHeight, SPIN_BACK_CORNER);
            if (m_bFocused)
                g.FillRectangle(&highlight, i * w + HIGHLIGHT_LEFT, h / 2 - HIGHLIGHT_HALF_HEIGHT,
                                w - HIGHLIGHT_WIDTH_CUT, 2 * HIGHLIGHT_HALF_HEIGHT);
            if (font.Ok()) {
                const Gdiplus::RectF box((float)(i * w + VALUE_LEFT), 0.0f, (float)(w - VALUE_WIDTH_CUT), (float)h);
                font.Draw(g, m_strTitle, box, format, i == EDIT_STATE_DISABLED ? TITLE_DISABLED_ARGB : m_dwTextColor);
            }
        }
    });
}

} // namespace Qelvo
