/*
 * Builds a colour picker panel from preset swatches, a palette field, a selected-colour swatch,
 * channel spins and a hex box, and keeps them on one colour. A change in a child arrives in
 * OnMessage, which copies the colour to the other children and then calls SetSelItemColor to tell
 * the parent. InitControl has to run with a manager first, since it creates the children; until
 * then their pointers are null and the other methods skip them. Child positions are offsets from
 * the panel's edges, laid out again by SetControlRect.
 */
#include "Colour.h"
#include "Edits.h"
#include "Text.h"
#include "PaintManager.h"
#include <cwchar>
#include <cwctype>

namespace Qelvo {

namespace {
// A COLORREF keeps red in its lowest byte, so 0x001B55 is red 0x55, green 0x1B and blue 0, the
// reverse of the order used in the hex box.
const COLORREF PRESETS[COLOR_PALETTE_PRESETS] = {0x001B55, 0x23A2F9, 0x31FEFE, 0x29FF4C,
                                                  0xFEFF50, 0xFC1517, 0x7F007C, 0xFC00F7};
const wchar_t* const LABELS[4] = {L"R", L"G", L"B", L"#"};
constexpr int CHANNEL_MAX = 255;

// One hex pair: its leading hexadecimal digits only ("%x" would also take a
// sign and "0x"); 0 when it starts with none.
int ReadHexPair(const wchar_t* pair) {
    // Reading stops at the first character that is not a hex digit, including the terminator: "7F"
    // gives 7 * 16 + 15 = 127, "1G" gives 1 and "G1" gives 0.
    int value = 0;
    for (int i = 0; i < 2 && std::iswxdigit(pair[i]); ++i) {
        const wchar_t c = (wchar_t)std::towupper(pair[i]);
        value = value * 16 + (c <= L'9' ? c - L'0' : c - L'A' + 10);
    }
    return value;
}

MString HexText(COLORREF colour) {
    // Six digits and the terminator need seven characters, so eight are enough. GetRValue and its
    // siblings return bytes, so no channel prints more than two digits.
    wchar_t text[8];
    swprintf(text, 8, L"%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return MString(text);
}

// The smallest rectangle around both; when one of them is empty the result is the other.
MRect Union(const MRect& a, const MRect& b) {
    RECT u;
    ::UnionRect(&u, &a, &b);
    return MRect(u);
}
} // namespace

CColorPalette::CColorPalette(MObject* parent, UINT id, MRect rect, int visible)
    : ColourPanel(parent, id, rect, visible),
      m_pPalette(nullptr),
      m_pSelected(nullptr),
      m_pPresets{},
      m_pSpins{},
      m_pHex(nullptr),
      m_pLabels{} {}

CColorPalette::~CColorPalette() {}

void CColorPalette::InitControl(PaintManager* manager) {
    MPanel::InitControl(manager);
    if (m_pPalette || !manager) return;  // a second binding keeps the children
    const int L = m_rcControl.left, T = m_rcControl.top, B = m_rcControl.bottom;
    // Each swatch is 20 pixels wide in a 25-pixel step, so number 2 runs from L + 50 to L + 70.
    // SetControlRect repeats this formula, and the two must stay equal or the row shifts on the
    // first layout.
    for (int k = 0; k < COLOR_PALETTE_PRESETS; ++k) {
        // The cast is unchecked, so the class name in the string and the cast type have to be
        // changed together.
        auto* swatch = static_cast<CColorButton*>(CreateControl(
            L"CColorButton", COLOR_PALETTE_FIRST_PRESET_ID + k, MRect(L + 25 * k, T + 5, L + 25 * k + 20, T + 25), L"", 1, 1));
        // A swatch that could not be created leaves a null entry, which is why later loops test
        // each pointer.
        if (!swatch) continue;
        swatch->SetColor(PRESETS[k]);
        swatch->SetGroupName(COLOR_PRESET_GROUP);
        m_pPresets[k] = swatch;
    }
    // The field is 31 pixels shorter than the panel: a panel 200 high gives a field of 169 and a
    // palette height of 167.
    const MRect field(L, T + 27, L + 233, B - 4);
    m_pPalette = static_cast<MPalette*>(CreateControl(L"MPalette", COLOR_PALETTE_FIELD_ID, field, L"", 1, 1));
    if (m_pPalette) {
        m_pPalette->SetPalletHeight(field.Height() - 2);
        // The hit areas follow the drawn height only after a layout.
        m_pPalette->SetControlRect(field);
        m_pPalette->SetThumbImage(COLOR_PALETTE_THUMB);
    }
    m_pSelected = static_cast<CColorButton*>(
        CreateControl(L"CColorButton", COLOR_PALETTE_SELECTED_ID, MRect(L + 235, T + 27, L + 285, T + 102), L"", 1, 1));
    if (m_pSelected) {
        m_pSelected->SetColor(COLOR_PALETTE_SELECTED_START);
        m_pSelected->SetGroupName(COLOR_SELECTED_GROUP);
        // SetSelItemColor recolours this swatch only while it is checked, so it has to start
        // checked to follow the first colour change.
        m_pSelected->SetCheck(1);
    }
    for (int k = 0; k < 4; ++k) {
        MControl* label = CreateArea(L"MText", COLOR_PALETTE_FIRST_LABEL_ID + k,
                                     MRect(L + 235, T + 52 + 28 * k, L + 255, T + 76 + 28 * k), LABELS[k], 1, 0);
        // The checked cast gives null both for a failed creation and for a label that has no font
        // settings, and either way the styling is skipped.
        if (auto* text = dynamic_cast<MControlFont*>(label)) {
            text->SetTextColor(Gdiplus::Color(COLOR_PALETTE_LABEL_TEXT));
            text->SetAlignment(DT_RIGHT);
        }
        m_pLabels[k] = label;
    }
    for (int k = 0; k < 3; ++k) {
        auto* spin = static_cast<MSpinButton*>(CreateControl(
            L"MSpinButton", COLOR_PALETTE_FIRST_SPIN_ID + k, MRect(L + 260, T + 52 + 28 * k, L + 320, T + 76 + 28 * k), L"", 1, 1));
        if (!spin) continue;
        spin->SetRange(0, CHANNEL_MAX);
        spin->SetCurValue(CHANNEL_MAX);
        m_pSpins[k] = spin;
    }
    m_pHex = static_cast<MEdit*>(CreateControl(L"MEdit", COLOR_PALETTE_HEX_ID, MRect(L + 260, T + 136, L + 320, T + 160), L"", 1, 1));
    if (m_pHex) {
        m_pHex->SetFontWidth(COLOR_PALETTE_HEX_FONT);
        m_pHex->SetEditBKColor(COLOR_PALETTE_HEX_BACK);
        m_pHex->SetLimitText(COLOR_PALETTE_HEX_DIGITS);
        // The first hex text is read from the palette field, so this has to come after the field
        // is created; without a field it shows 000000.
        SetHexTitle(GetSelectColor(), false);
    }
}

// --- colour ---

COLORREF CColorPalette::GetSelectColor() { return m_pPalette ? m_pPalette->GetSelectColor() : 0; }

void CColorPalette::SetSelectColor(COLORREF colour) {
    if (m_pPalette) m_pPalette->SetSelectColor(colour);
}

int CColorPalette::SetThumbImage(LPCWSTR path) { return m_pPalette ? m_pPalette->SetThumbImage(path) : 0; }

// With controlTitleOnly the text goes through SetControlTitle and the repaint is requested here;
// otherwise SetTitle is used alone. The spin handler is the caller that asks for the first form.
void CColorPalette::SetHexTitle(COLORREF colour, bool controlTitleOnly) {
    if (!m_pHex) return;
    const MString text = HexText(colour);
    if (controlTitleOnly) {
        m_pHex->SetControlTitle(text);
        m_pHex->UpdateControl(1, 0);
    } else {
        m_pHex->SetTitle(text);
    }
}

// Writes only the spins whose value differs, so channels that already match are not set again.
void CColorPalette::TakeChannels(COLORREF colour) {
    const int channels[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    for (int k = 0; k < 3; ++k)
        if (m_pSpins[k] && m_pSpins[k]->GetCurValue() != channels[k]) m_pSpins[k]->SetCurValue(channels[k]);
}

void CColorPalette::SetSelItemColor(COLORREF colour) {
    // An unchecked selected swatch keeps its colour, yet the parent is told below in either case,
    // even when the colour has not changed.
    if (m_pSelected && m_pSelected->GetCheck() && m_pSelected->GetColor() != colour) m_pSelected->SetColor(colour);
    if (m_pParent) m_pParent->OnBaseMessage(m_uID, NOTIFY_COLORCHANGE, 0, (LONG)colour);
}

// Handles a child's notice by pushing its colour to the other children, leaving out the child it
// came from where that one already shows it. Apart from the field branch and a hex text of the
// wrong length, which return at once, a message goes on to the base class afterwards.
LRESULT CColorPalette::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    if (id == COLOR_PALETTE_FIELD_ID && code == NOTIFY_COLORCHANGE) {
        const COLORREF colour = GetSelectColor();
        TakeChannels(colour);
        SetHexTitle(colour, false);
        SetSelItemColor(colour);
        return 1;  // the parent learns the colour from the panel's own notice
    }
    if (id >= COLOR_PALETTE_FIRST_SPIN_ID && id < COLOR_PALETTE_FIRST_SPIN_ID + 3 && code == NOTIFY_SPINCHANGE) {
        // The colour needs all three channels, so nothing is updated if any spin is missing.
        if (m_pSpins[0] && m_pSpins[1] && m_pSpins[2]) {
            const COLORREF colour = RGB(m_pSpins[0]->GetCurValue(), m_pSpins[1]->GetCurValue(), m_pSpins[2]->GetCurValue());
            SetSelectColor(colour);
            SetHexTitle(colour, true);
            SetSelItemColor(colour);
        }
    } else if (id >= COLOR_PALETTE_FIRST_PRESET_ID && id < COLOR_PALETTE_FIRST_PRESET_ID + COLOR_PALETTE_PRESETS &&
               code == NOTIFY_PRESS) {
        // The pressed preset is found by its check mark and not by the message's id, and the
        // search ends at the first checked one.
        for (CColorButton* preset : m_pPresets) {
            if (!preset || !preset->GetCheck()) continue;
            const COLORREF colour = preset->GetColor();
            // Zero, which is also black, changes nothing here, while the selected swatch below
            // passes black on.
            if (colour != 0) {
                TakeChannels(colour);
                SetSelectColor(colour);
                SetHexTitle(colour, false);
                SetSelItemColor(colour);
            }
            break;
        }
    } else if (id == COLOR_PALETTE_SELECTED_ID && code == NOTIFY_PRESS && m_pSelected) {
        const COLORREF colour = m_pSelected->GetColor();
        TakeChannels(colour);
        SetSelectColor(colour);
        SetHexTitle(colour, false);
        SetSelItemColor(colour);
    } else if (id == COLOR_PALETTE_HEX_ID && code == NOTIFY_EDITCHANGE && m_pHex) {
        const MString text = m_pHex->GetEditText();
        // A partly typed value is ignored, so the other children change only once the text has its
        // full length.
        if (text.GetLength() != COLOR_PALETTE_HEX_DIGITS) return 0;  // not passed on
        // The pairs start at characters 0, 2 and 4: "FF8000" gives red 255, green 128 and blue 0.
        // The hex box is not rewritten afterwards, so the user's text stays as typed.
        const COLORREF colour = RGB(ReadHexPair(text.GetString()), ReadHexPair(text.GetString() + 2),
                                    ReadHexPair(text.GetString() + 4));
        TakeChannels(colour);
        SetSelectColor(colour);
        SetSelItemColor(colour);
    }
    return MPanel::OnMessage(id, code, wParam, lParam);
}

// --- layout and state ---

void CColorPalette::SetControlRect(MRect rect) {
    m_rcControl = rect;
    const int L = rect.left, T = rect.top, B = rect.bottom;
    // Repainting the union of the old and new rectangles also covers the area the child has just
    // left.
    auto place = [](MControl* child, MRect to) {
        if (!child) return;
        const MRect old = child->GetRect();
        child->SetControlRect(to);
        child->UpdateControl(Union(old, to), 0, 1);
    };
    for (int k = 0; k < COLOR_PALETTE_PRESETS; ++k) place(m_pPresets[k], MRect(L + 25 * k, T + 5, L + 25 * k + 20, T + 25));
    const MRect field(L, T + 27, L + 233, B - 4);
    if (m_pPalette) {
        // The height is set before the field is placed, because the layout inside place is what
        // brings the hit areas in line with it.
        m_pPalette->SetPalletHeight(field.Height() - 2);
        place(m_pPalette, field);
    }
    place(m_pSelected, MRect(L + 235, T + 5, L + 320, T + 57));
    for (int k = 0; k < 4; ++k) place(m_pLabels[k], MRect(L + 235, T + 62 + 28 * k, L + 255, T + 86 + 28 * k));
    for (int k = 0; k < 3; ++k) place(m_pSpins[k], MRect(L + 260, T + 62 + 28 * k, L + 320, T + 86 + 28 * k));
    place(m_pHex, MRect(L + 260, T + 146, L + 320, T + 170));
    UpdateControl(1, 0);
}

// Hands the state to each child that does not have it yet and repaints just those. The labels are
// left out and look the same in both states.
void CColorPalette::SetControlEnabled(int enabled) {
    m_bEnabled = enabled;
    MControl* children[] = {m_pPalette, m_pSpins[0], m_pSpins[1], m_pSpins[2], m_pHex, m_pSelected};
    auto pass = [enabled](MControl* child) {
        if (!child || child->IsEnabled() == enabled) return;
        child->SetControlEnabled(enabled);
        child->UpdateControl(1, 0);
    };
    for (MControl* child : children) pass(child);
    for (CColorButton* preset : m_pPresets) pass(preset);
}

// Repaints the panel and its children with the same flag, labels included.
void CColorPalette::UpdateControlEx(int flag) {
    UpdateControl(flag, 0);
    for (CColorButton* preset : m_pPresets)
        if (preset) preset->UpdateControl(flag, 0);
    MControl* rest[] = {m_pPalette, m_pSelected, m_pLabels[0], m_pLabels[1], m_pLabels[2], m_pLabels[3],
                        m_pSpins[0], m_pSpins[1], m_pSpins[2], m_pHex};
    for (MControl* child : rest)
        if (child) child->UpdateControl(flag, 0);
}

// Reaches the controls that show text: labels, spins and the hex box. The cast skips labels that
// are null or have no font.
void CColorPalette::SetTextColor(Gdiplus::Color colour) {
    for (MControl* label : m_pLabels)
        if (auto* text = dynamic_cast<MControlFont*>(label)) text->SetTextColor(colour);
    for (MSpinButton* spin : m_pSpins)
        if (spin) spin->SetTextColor(colour);
    if (m_pHex) m_pHex->SetTextColor(colour);
}

// The strip goes to the spins and the hex box alone, and the result is 1 whatever their own calls
// return.
int CColorPalette::SetImage(LPCWSTR path, int count) {
    for (MSpinButton* spin : m_pSpins)
        if (spin) spin->SetImage(path, count);
    if (m_pHex) m_pHex->SetImage(path, count);
    return 1;
}

} // namespace Qelvo
