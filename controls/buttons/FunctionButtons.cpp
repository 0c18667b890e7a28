#include "Buttons.h"
#include "ButtonFaces.h"
#include "GroupCheck.h"
#include "PushButtonStates.h"
#include "SlotCache.h"
#include "TitleText.h"
#include "ValueConvert.h"

namespace Qelvo {

namespace {

constexpr const wchar_t* CLASS_NAME = L"MButton2";
// The state SetCheck and SetControlCheck store while checked (replaced by the
// next move or press); never a slot of its own.
constexpr int STATE_CHECKED = 4;

// The slot shown: the pressed look while checked, else the state's (a state
// beyond the four slots shows the normal look).
int CheckedSlot(int check, int state) {
    if (check) return PUSH_STATE_PRESSED;
    return (state >= 0 && state < PUSH_STATE_COUNT) ? state : PUSH_STATE_NORMAL;
}

// How a checked button's four looks differ: the strip's nine-grid corner,
// the title colours by slot for GDI and GDI+, and where GDI+ puts the title
// (empty: the whole slot; GDI titles always take the whole slot).
struct ButtonLooks {
    int corner;
    COLORREF gdi[PUSH_STATE_COUNT];
    Gdiplus::ARGB plus[PUSH_STATE_COUNT];
    MRect plusTextRect;
};

// Renders the four looks into the stale cache: strip frames nine-grid, then
// the title (one pixel lower right in the pressed slot with GDI+).
void RenderLooksInto(MControlFont& button, HDC& hdc, Gdiplus::Image* strip, int fw, int fh, bool gdiText, int hint,
                     const ButtonLooks& looks) {
    HDC cache = PrepareSlots(button, hdc, PUSH_STATE_COUNT);
    if (!cache) return;
    const int w = button.GetRect().Width(), h = button.GetRect().Height();
    {
        Gdiplus::Graphics g(cache);
        DrawNineGridSlots(g, strip, fw, fh, looks.corner, w, h, PUSH_STATE_COUNT);
    }
    const MString title = button.GetTitle();
    if (title.IsEmpty()) return;
    SetBkMode(cache, TRANSPARENT);
    if (gdiText) {
        DrawGdiTitles(cache, title, button.GetGDIFont(), looks.gdi, PUSH_STATE_COUNT, w, h, MRect(),
                      TITLE_GDI_CENTRED);
        return;
    }
    TitleFont font(button, button.GetFontWidth());
    if (!font.Ok()) return;
    Gdiplus::Graphics g(cache);
    g.SetTextRenderingHint((Gdiplus::TextRenderingHint)hint);
    DrawPlusTitles(g, font, TitleFormat(TITLE_CENTRED), title, looks.plus, PUSH_STATE_COUNT, w, h,
                   looks.plusTextRect, 0, PUSH_STATE_PRESSED);
}

// A release: hover inside (then toggle, the caller's work, and NOTIFY_CLICK),
// normal outside; a state-only repaint and 1 when the state or the slot
// shown changed.
template <class OnClick>
int ReleaseChecked(MControl& button, int& state, int& check, MPoint pt, OnClick onClick) {
    const int shown = CheckedSlot(check, state);
    const int old = state;
    if (button.GetRect().PtInRect(pt)) {
        state = PUSH_STATE_HOVER;
        onClick();
        button.SendMessageW(NOTIFY_CLICK, 0, 0);
    } else {
        state = PUSH_STATE_NORMAL;
    }
    if (state == old && CheckedSlot(check, state) == shown) return 0;
    if (button.IsVisible()) button.UpdateControl(0, 0);
    return 1;
}

} // namespace

// ===== MButton2 =====

MButton2::MButton2(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MButton(parent, id, rect, L"", visible, enabled),
      m_nCheck(0),
      m_bFocusFlag(0),
      m_strGroupName(FUNCTION_BUTTON_DEFAULT_GROUP) {}

MButton2::~MButton2() = default;

// --- MObject ---

LPCWSTR MButton2::GetClassNameW() const { return CLASS_NAME; }

// --- MControl ---

int MButton2::DrawControl(HDC& hdc, MRect) {
    if (!GetUpdate()) {
        const COLORREF text = ArgbToColorref(m_dwTextColor);
        const ButtonLooks looks = {FUNCTION_BUTTON_CORNER,
                                   {text, text, FUNCTION_BUTTON_LIT_TEXT, FUNCTION_BUTTON_LIT_TEXT},
                                   {m_dwTextColor, m_dwTextColor, m_dwTextColor, TITLE_DISABLED_ARGB},
                                   m_rcText};
        RenderLooksInto(*this, hdc, m_pImage, m_nImageWidth, m_nImageHeight, m_bGDIText != 0,
                        m_nTextRenderingHint, looks);
    }
    ShowSlot(*this, hdc, CheckedSlot(m_nCheck, m_nState));
    return 1;
}

int MButton2::SetControlFocus(int focus) {
    if (!m_bVisible || !m_bEnabled) return 0;
    m_bFocusFlag = focus;
    RequestUpdate(m_rcControl, 1);
    return 1;
}

int MButton2::OnControlLButtonUp(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    return ReleaseChecked(*this, m_nState, m_nCheck, pt, [this] {
        m_nCheck = 1;
        ResetGroupCheck();
    });
}

// --- IGroupMember ---

int MButton2::GetCheck() { return m_nCheck; }

MString MButton2::GetGroupName() { return m_strGroupName; }

void MButton2::ClearGroupCheck() {
    m_nCheck = 0;
    m_nState = UncheckedState();
}

// --- MButton2 ---

int MButton2::SetCheck(int check) {
    if (!m_bEnabled) return m_nCheck;
    const int old = m_nCheck;
    m_nCheck = check;
    m_nState = check ? STATE_CHECKED : PUSH_STATE_NORMAL;
    if (check != old) {
        ResetGroupCheck();
        if (m_bVisible) RequestUpdate(m_rcControl, 0);
    }
    return m_nCheck;
}

void MButton2::SetControlCheck(int check) {
    m_nCheck = check;
    m_nState = check ? STATE_CHECKED : UncheckedState();
    if (m_bVisible) RequestUpdate(m_rcControl, 0);
}

// A disabled button keeps its disabled look when it loses its check.
int MButton2::UncheckedState() const { return m_bEnabled ? PUSH_STATE_NORMAL : PUSH_STATE_DISABLED; }

int MButton2::ResetGroupCheck() { return RunGroupCheck(this, m_strGroupName, GROUP_RULE_FUNCTION); }

void MButton2::SetGroupName(LPCWSTR name) { m_strGroupName = name; }

// ===== MButton3 =====

MButton3::MButton3(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MButton(parent, id, rect, L"", visible, enabled), m_nCheck(0) {}

MButton3::~MButton3() = default;

// --- MControl ---

int MButton3::DrawControl(HDC& hdc, MRect) {
    if (!GetUpdate()) {
        const COLORREF text = ArgbToColorref(m_dwTextColor);
        const ButtonLooks looks = {m_nFrameSize,
                                   {text, text, TOGGLE_BUTTON_PRESSED_TEXT, TITLE_DISABLED_COLORREF},
                                   {m_dwTextColor, m_dwTextColor, TOGGLE_BUTTON_PRESSED_ARGB, TITLE_DISABLED_ARGB},
                                   MRect()};
        RenderLooksInto(*this, hdc, m_pImage, m_nImageWidth, m_nImageHeight, m_bGDIText != 0,
                        m_nTextRenderingHint, looks);
    }
    ShowSlot(*this, hdc, CheckedSlot(m_nCheck, m_nState));
    return 1;
}

int MButton3::OnControlLButtonUp(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    return ReleaseChecked(*this, m_nState, m_nCheck, pt, [this] { m_nCheck = !m_nCheck; });
}

// --- MButton3 ---

int MButton3::GetCheck() { return m_nCheck; }

int MButton3::SetCheck(int check) {
    if (!m_bEnabled || check == m_nCheck) return m_nCheck;
    m_nCheck = check;
    if (m_bVisible) RequestUpdate(m_rcControl, 0);
    return m_nCheck;
}

} // namespace Qelvo
