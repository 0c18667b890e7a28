// The combo box checked within a group of function buttons.
#include "Combo.h"
#include "Buttons.h"
#include "GroupCheck.h"
#include "SlotCache.h"
#include "ValueConvert.h"
#include "buttons/PushButtonStates.h"

namespace Qelvo {

namespace {
constexpr const wchar_t* CLASS_NAME = L"MComboBox2";
// The state SetCheck and SetControlCheck store while checked; never a frame of its own.
constexpr int STATE_CHECKED = 4;
// GDI text colour of frames 0..2 whatever the text colours: the function buttons' lit text.
constexpr Gdiplus::ARGB FUNCTION_COMBO_GDI_TEXT = ColorrefToArgb(FUNCTION_BUTTON_LIT_TEXT);
} // namespace

MComboBox2::MComboBox2(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MComboBox(parent, id, rect, visible, enabled),
      m_nCheck(0),
      m_bFocusFlag(0),
      m_strGroupName(FUNCTION_BUTTON_DEFAULT_GROUP) {}

MComboBox2::~MComboBox2() = default;

// --- MObject ---

LPCWSTR MComboBox2::GetClassNameW() const { return CLASS_NAME; }

// --- MControl ---

int MComboBox2::DrawControl(HDC& hdc, MRect) {
    if (!GetUpdate()) {
        const Gdiplus::ARGB gdi[PUSH_STATE_COUNT] = {FUNCTION_COMBO_GDI_TEXT, FUNCTION_COMBO_GDI_TEXT,
                                                     FUNCTION_COMBO_GDI_TEXT, m_dwDisabledText};
        const Gdiplus::ARGB plus[PUSH_STATE_COUNT] = {m_dwTextColor, m_dwHoverText, m_dwPressedText, m_dwDisabledText};
        RenderFace(hdc, gdi, plus);
    }
    // The checked state 4 has no frame: a checked combo shows the pressed one.
    int frame = m_nCheck ? PUSH_STATE_PRESSED : m_nState;
    if (frame < 0 || frame >= PUSH_STATE_COUNT) frame = PUSH_STATE_NORMAL;
    ShowSlot(*this, hdc, frame);
    return 1;
}

int MComboBox2::SetControlFocus(int focus) {
    if (!m_bVisible || !m_bEnabled) return 0;
    m_bFocusFlag = focus;
    UpdateControl(1, 0);
    return 1;
}

int MComboBox2::OnControlLButtonUp(UINT, MPoint pt) {
    return FaceRelease(pt, [](MControl& control) {
        MComboBox2& combo = static_cast<MComboBox2&>(control);
        combo.m_nCheck = 1;
        combo.ResetGroupCheck();
        combo.OnMessage(COMBO_OPEN_ID, NOTIFY_CLICK, 0, 0);
    });
}

// --- IGroupMember ---

void MComboBox2::ClearGroupCheck() {
    m_nCheck = 0;
    m_nState = UncheckedState();
}

// --- MComboBox2 ---

int MComboBox2::SetCheck(int check) {
    if (!m_bEnabled) return m_nCheck;
    const int old = m_nCheck;
    m_nCheck = check;
    m_nState = check ? STATE_CHECKED : PUSH_STATE_NORMAL;
    if (check != old) {
        ResetGroupCheck();
        RepaintState();
    }
    return m_nCheck;
}

void MComboBox2::SetControlCheck(int check) {
    m_nCheck = check;
    m_nState = check ? STATE_CHECKED : UncheckedState();
    RepaintState();
}

int MComboBox2::ResetGroupCheck() { return RunGroupCheck(this, m_strGroupName, GROUP_RULE_FUNCTION); }

// A disabled combo box keeps its disabled look when it loses its check.
int MComboBox2::UncheckedState() const { return m_bEnabled ? PUSH_STATE_NORMAL : PUSH_STATE_DISABLED; }

} // namespace Qelvo
