// The grouped buttons page: a row of function buttons of one group (one
// checked, one disabled), a toggle button on and off, and colour swatch rows
// of one group (one checked, one disabled, one with its number being typed
// into its open edit box).
#include "Gallery.h"

using namespace Qelvo;

namespace Gallery {

namespace {

const wchar_t* const STRIP_FILE = L"gallery_function_button.png";  // 4 frames of 40 x 40
const int PAGE_W = 560, PAGE_H = 360;
const UINT TYPED_ROW_ID = 42;

// Normal, hover, pressed (also checked), disabled.
const DWORD STRIP_FILLS[4] = {0xFF243246, 0xFF31486A, 0xFFC87A2A, 0xFF4A4E55};

void WritePageSkins() {
    WritePng(GetSkinFolder() + STRIP_FILE, 4 * 40, 40, [](int x, int y) -> DWORD {
        const int fx = x % 40;
        const bool edge = fx < 2 || fx > 37 || y < 2 || y > 37;
        return edge ? 0xFF0C1118 : STRIP_FILLS[x / 40];
    });
}

MText* Caption(MDialog& frame, UINT id, MRect rect, LPCWSTR text) {
    auto* label = dynamic_cast<MText*>(frame.CreateControl(L"MText", id, rect, text, 1, 1));
    if (label) label->SetTextColor(Gdiplus::Color(0xFFB8D3EF));
    return label;
}

// Function buttons and swatch rows are made by panels: a plain panel holds each row.
MPanel* Holder(MDialog& frame, UINT id, MRect rect) {
    auto* panel = new MPanel(&frame, id, rect, 1, 1);
    AddOwnControl(frame, panel);
    return panel;
}

void BuildFunctionButtons(MDialog& frame) {
    Caption(frame, 1, MRect(20, 14, 540, 34), L"MButton2: one group (one checked, one disabled)");
    MPanel* row = Holder(frame, 2, MRect(20, 40, 540, 80));
    const wchar_t* titles[] = {L"Click", L"DPI", L"Scroll", L"Macro"};
    for (int i = 0; i < 4; ++i) {
        const MRect rect(20 + i * 110, 40, 120 + i * 110, 80);
        auto* b = dynamic_cast<MButton2*>(row->CreateControl(L"MButton2", 10 + i, rect, L"", 1, 1));
        if (!b) continue;
        b->SetImage(STRIP_FILE, 4);
        b->SetTitle(titles[i]);
        if (i == 1) b->SetCheck(1);
        if (i == 3) b->SetEnabled(0);
    }
    Caption(frame, 3, MRect(20, 92, 540, 112), L"MButton3: a toggle on and off");
    MPanel* toggles = Holder(frame, 4, MRect(20, 118, 540, 158));
    for (int i = 0; i < 2; ++i) {
        const MRect rect(20 + i * 110, 118, 120 + i * 110, 158);
        auto* t = dynamic_cast<MButton3*>(toggles->CreateControl(L"MButton3", 20 + i, rect, L"", 1, 1));
        if (!t) continue;
        t->SetImage(STRIP_FILE, 4);
        t->SetTitle(i == 0 ? L"On" : L"Off");
        if (i == 0) t->SetCheck(1);
    }
}

void BuildSwatchRows(MDialog& frame) {
    Caption(frame, 5, MRect(20, 172, 540, 192),
            L"ColorButtonEx: one group (checked, disabled, a number being typed)");
    MPanel* rows = Holder(frame, 6, MRect(20, 198, 300, 350));
    const Gdiplus::ARGB colours[] = {0xFFE04040, 0xFF40C060, 0xFF4080F0, 0xFFF0C030};
    const int values[] = {400, 800, 1600, 3200};
    for (int i = 0; i < 4; ++i) {
        const MRect rect(20, 198 + i * 38, 300, 198 + i * 38 + 30);
        const UINT id = i == 2 ? TYPED_ROW_ID : 30 + i;
        auto* r = dynamic_cast<ColorButtonEx*>(rows->CreateControl(L"ColorButtonEx", id, rect, L"", 1, 1));
        if (!r) continue;
        r->SetGroupName(L"stages");
        r->SetColor(Gdiplus::Color(colours[i]));
        r->SetShowEdit(1);
        r->SetValue(values[i]);
        if (i == 1) r->SetCheck(1);
        if (i == 3) r->SetEnabled(0);
    }
}

// Opens the third row's box and types a number into it.
void TypeIntoRow(MDialog& frame) {
    auto* row = dynamic_cast<ColorButtonEx*>(frame.GetPaintManager()->GetControl(TYPED_ROW_ID));
    if (!row) return;
    SetForegroundWindow(frame.GetSafeHwnd());
    row->SetControlFocus(1);
    ValueEditWnd* box = row->GetEditWindow();
    if (!box) return;
    for (wchar_t ch : {L'\b', L'\b', L'5', L'0'}) box->SendMessageW(WM_CHAR, ch, 1);
}

const PageRegistrar kGroupedButtonsPage(Page{
    31, L"buttons-grouped", PAGE_W, PAGE_H,
    [](MDialog& frame, MRect) {
        WritePageSkins();
        BuildFunctionButtons(frame);
        BuildSwatchRows(frame);
    },
    [](MDialog& frame) { TypeIntoRow(frame); }});

} // namespace

} // namespace Gallery
