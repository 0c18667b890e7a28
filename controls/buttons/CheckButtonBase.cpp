/*
 * Holds the shared behaviour of check boxes, radio buttons and select buttons; m_kind decides how
 * they differ. The check and the mouse look are combined by SlotFor into m_nState, the number of
 * the cached slot to show. Mouse input goes through MoveTo, which repaints only on a change of
 * slot. Toggles flip their check, while the other kinds set it to 1 and run the group rule.
 * RenderBoxLooks paints the eight slots for the box kinds.
 */
#include "Buttons.h"
#include "ButtonFaces.h"
#include "GroupCheck.h"
#include "MRender.h"
#include "PushButtonStates.h"
#include "SlotCache.h"
#include "TitleText.h"
#include "ValueConvert.h"

namespace Qelvo {

CheckButtonBase::CheckButtonBase(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled,
                                 CheckKind kind)
    : MControlFont(parent, id, rect, title, visible, enabled, 1),
      m_kind(kind),
      m_nState(PUSH_STATE_NORMAL),
      m_nCheck(0),
      m_bPressedIn(0),
      m_bFocusFlag(0) {
    m_bTabStop = 1;
}

CheckButtonBase::~CheckButtonBase() = default;

int CheckButtonBase::SlotFor(int look, int check) const {
    // A select button has no checked slots: checked shows as pressed, except that disabled wins.
    if (m_kind == CHECK_KIND_SELECT) return look == PUSH_STATE_DISABLED ? look : (check ? PUSH_STATE_PRESSED : look);
    // The checked looks follow the unchecked ones, so disabled is slot 3 unchecked and 3 + 4 = 7
    // checked.
    return look + (check ? CHECK_SLOT_CHECKED : 0);
}

// The result tells the mouse handlers' caller whether the look changed.
int CheckButtonBase::MoveTo(int slot) {
    if (slot == m_nState) return 0;
    m_nState = slot;
    UpdateControl(0, 0);
    return 1;
}

int CheckButtonBase::GroupCheck() {
    return RunGroupCheck(this, m_strGroupName, m_kind == CHECK_KIND_SELECT ? GROUP_RULE_SELECT : GROUP_RULE_RADIO);
}

void CheckButtonBase::StoreCheck(int check) {
    // Stores the check without the enabled test, group rule or notification that the other paths
    // have.
    m_nCheck = check;
    m_nState = SlotFor(PUSH_STATE_NORMAL, check);
    UpdateControl(0, 0);
}

// --- MControl ---

int CheckButtonBase::SetControlFocus(int focus) {
    // The base class gets the focus change even when the button is hidden or disabled.
    MControl::SetControlFocus(focus);
    if (!m_bVisible || !m_bEnabled) return 0;
    m_bFocusFlag = focus;
    UpdateControl(1, 0);
    return 1;
}

void CheckButtonBase::SetControlEnabled(int enabled) {
    // Tested before the base call, which is given the new value; a repeated call leaves the
    // current look alone.
    if (enabled == m_bEnabled) return;
    MControl::SetControlEnabled(enabled);
    m_nState = SlotFor(enabled ? PUSH_STATE_NORMAL : PUSH_STATE_DISABLED, m_nCheck);
    UpdateControl(0, 0);
}

int CheckButtonBase::OnControlMouseMove(UINT, MPoint pt) {
    // A held button keeps its pressed look until the release, even if the mouse moves off it.
    if (!m_bEnabled || m_bPressedIn) return 0;
    return MoveTo(SlotFor(m_rcControl.PtInRect(pt) ? PUSH_STATE_HOVER : PUSH_STATE_NORMAL, m_nCheck));
}

int CheckButtonBase::OnControlLButtonDown(UINT, MPoint pt) {
    if (!m_bEnabled || !m_rcControl.PtInRect(pt)) return 0;
    m_bPressedIn = 1;
    // Pressing a button that is already checked turns on the flag that lets the space key act on
    // it.
    if (m_nCheck) m_bFocusFlag = 1;
    return MoveTo(SlotFor(PUSH_STATE_PRESSED, m_nCheck));
}

int CheckButtonBase::OnControlLButtonUp(UINT, MPoint pt) {
    int changed = 0;
    if (m_bEnabled) {
        const bool inside = m_rcControl.PtInRect(pt);
        if (inside && m_bPressedIn) {
            if (m_kind == CHECK_KIND_TOGGLE) {
                m_nCheck = !m_nCheck;
            } else {
                m_nCheck = 1;
                // The group rule runs after the check is set and before the click is sent, so the
                // group is settled when the click is reported.
                GroupCheck();
            }
            SendMessageW(NOTIFY_CLICK, 0, 0);
        }
        // Reads m_nCheck after the notification, so the slot matches a check changed during it.
        changed = MoveTo(SlotFor(inside ? PUSH_STATE_HOVER : PUSH_STATE_NORMAL, m_nCheck));
    }
    // Cleared on a release outside as well, so a later release inside without a new press is no
    // click.
    m_bPressedIn = 0;
    return changed;
}

int CheckButtonBase::OnControlKeyDown(UINT key, UINT count, UINT modifiers) {
    // Plain space counts when the focus flag is set; for other keys the base class decides whether
    // they act as a check.
    const bool space = m_bFocusFlag && key == VK_SPACE && modifiers == 0;
    if (!space && !MControl::OnControlKeyDown(key, count, modifiers)) return 0;
    if (m_kind == CHECK_KIND_TOGGLE) {
        SetCheck(!m_nCheck);
    } else if (m_bEnabled) {
        const int was = m_nCheck;
        m_nCheck = 1;
        m_nState = SlotFor(PUSH_STATE_NORMAL, 1);
        // A button that was already checked has nothing to change in its group and asks for no
        // repaint.
        if (!was) {
            GroupCheck();
            UpdateControl(0, 0);
        }
    }
    SendMessageW(NOTIFY_KEYCHECK, 0, m_nCheck);
    return 1;
}

// --- MControlFont ---

int CheckButtonBase::SetImage(UINT id, MString type, int count) { return LoadStrip(id, type, count); }

int CheckButtonBase::SetImage(LPCWSTR path, int count) { return LoadStrip(path, count); }

// --- check ---

int CheckButtonBase::SetCheck(int check) {
    if (!m_bEnabled) return m_nCheck;
    const int was = m_nCheck;
    // Stored before GroupCheck runs, so the rule works on the new value. No notification is sent
    // from here.
    m_nCheck = check;
    m_nState = SlotFor(PUSH_STATE_NORMAL, check);
    if (check != was) {
        if (m_kind != CHECK_KIND_TOGGLE) GroupCheck();
        UpdateControl(0, 0);
    }
    return m_nCheck;
}

// ===== GroupedCheckButton =====

GroupedCheckButton::GroupedCheckButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible,
                                       int enabled, CheckKind kind)
    : CheckButtonBase(parent, id, rect, title, visible, enabled, kind) {}

GroupedCheckButton::~GroupedCheckButton() = default;

// Returns the button to slot 0, unchecked, without asking for a repaint itself.
void GroupedCheckButton::ClearGroupCheck() { m_nCheck = m_nState = 0; }

// --- drawing ---

namespace {
// Space between the box and the title.
constexpr int BOX_TITLE_GAP = 8;
// The GDI+ title's layout: two pixels lower, three short of the right edge.
constexpr int BOX_TITLE_TOP = 2;
constexpr int BOX_TITLE_RIGHT_MARGIN = 3;
} // namespace

// Renders the unchecked and checked looks together, so a later change of check needs only another
// slot. It does nothing while the cached slots are still valid.
void CheckButtonBase::RenderBoxLooks(HDC& hdc, Gdiplus::ARGB checkedColour) {
    if (GetUpdate()) return;
    HDC cache = PrepareSlots(*this, hdc, CHECK_SLOT_COUNT);
    if (!cache) return;
    const int w = m_rcControl.Width(), h = m_rcControl.Height();
    const int fw = m_nImageWidth, fh = m_nImageHeight;
    {
        // This Graphics ends with the block, so its drawing is finished before GDI text goes to
        // the same DC.
        Gdiplus::Graphics g(cache);
        DrawNaturalSlots(g, m_pImage, fw, fh, w, (h - fh) / 2, CHECK_SLOT_COUNT);
    }
    if (m_strTitle.IsEmpty()) return;
    SetBkMode(cache, TRANSPARENT);
    // Slots 3 and 7 grey, 4 to 6 the checked colour, 0 to 2 the text colour.
    Gdiplus::ARGB colours[CHECK_SLOT_COUNT];
    for (int i = 0; i < CHECK_SLOT_COUNT; ++i)
        colours[i] = (i % CHECK_SLOT_CHECKED == PUSH_STATE_DISABLED) ? TITLE_DISABLED_ARGB
                   : i >= CHECK_SLOT_CHECKED                        ? checkedColour
                                                                    : m_dwTextColor;
    if (m_bGDIText) {
        COLORREF refs[CHECK_SLOT_COUNT];
        for (int i = 0; i < CHECK_SLOT_COUNT; ++i) refs[i] = ArgbToColorref(colours[i]);
        // The text starts after the box and the gap, at 24 for a box 16 wide. GDI aligns it within
        // the rectangle from the flags.
        DrawGdiTitles(cache, m_strTitle, GetGDIFont(), refs, CHECK_SLOT_COUNT, w, h, MRect(fw + BOX_TITLE_GAP, 0, w, h),
                      m_uAlignment | m_uVAlignment | DT_SINGLELINE | DT_WORD_ELLIPSIS);
        return;
    }
    TitleFont font(*this, m_nFontSize);
    if (!font.Ok()) return;
    Gdiplus::Graphics g(cache);
    g.SetTextRenderingHint((Gdiplus::TextRenderingHint)m_nTextRenderingHint);
    // The GDI+ title is laid out from the top left, and its alignment is worked out below from the
    // measured size.
    const TitleFormat format(TITLE_NEAR);
    const Gdiplus::Size size = MRender::GetTextBounds(font.Font(), format.Get(), m_strTitle);
    const int tw = size.Width, th = size.Height;
    // Alignments other than centre and right count as left, with dx = 0.
    const int dx = m_uAlignment == DT_CENTER ? (w - tw) / 2 : m_uAlignment == DT_RIGHT ? w - tw : 0;
    const int dy = m_uVAlignment == DT_VCENTER ? (h - th) / 2 : m_uVAlignment == DT_BOTTOM ? h - th : 0;
    // For a left-aligned title and fw = 16, left is 8 + 0 + 16 = 24. Centred vertically with h =
    // 30 and th = 16, dy is 7 and top is 9.
    const int left = BOX_TITLE_GAP + dx + fw, top = dy + BOX_TITLE_TOP;
    DrawPlusTitles(g, font, format, m_strTitle, colours, CHECK_SLOT_COUNT, w, h,
                   MRect(left, top, left + w - dx - fw - BOX_TITLE_RIGHT_MARGIN, top + th), 0, -1);
}

} // namespace Qelvo
