// The combo page: a combo box with a chosen item, a disabled one, a row of
// function buttons with a checked function combo box of their group, colour
// combos (one disabled), and a filled drop-down list placed on the page
// itself (the open drop-down is a layered popup and stays out of screenshots
// under a virtual display).
#include "Gallery.h"

using namespace Qelvo;

namespace Gallery {

namespace {

const wchar_t* const FACE_FILE = L"gallery_combo_face.png";       // 4 frames of 60 x 30
const wchar_t* const BUTTON_FILE = L"gallery_combo_button.png";   // 4 frames of 40 x 30
const int PAGE_W = 560, PAGE_H = 380;
const int FACE_W = 60, FACE_H = 30, BUTTON_W = 40;

// Normal, hover, pressed (also checked), disabled.
const DWORD FACE_FILLS[4] = {0xFF243246, 0xFF31486A, 0xFF1B5E8C, 0xFF4A4E55};
const DWORD BUTTON_FILLS[4] = {0xFF243246, 0xFF31486A, 0xFF1B5E8C, 0xFF4A4E55};

// A face frame: a dark edge, the fill, and a small down arrow in the right margin.
DWORD FacePixel(int x, int y) {
    const int frame = x / FACE_W, fx = x % FACE_W;
    if (fx < 1 || fx > FACE_W - 2 || y < 1 || y > FACE_H - 2) return 0xFF0C1118;
    const int ax = fx - (FACE_W - 20), ay = y - 12;
    if (ax >= 0 && ax < 9 && ay >= 0 && ay < 5 && ax >= ay && ax <= 8 - ay) return 0xFFB8D3EF;
    return FACE_FILLS[frame];
}

void WritePageSkins() {
    WritePng(GetSkinFolder() + FACE_FILE, 4 * FACE_W, FACE_H, FacePixel);
    WritePng(GetSkinFolder() + BUTTON_FILE, 4 * BUTTON_W, FACE_H, [](int x, int y) -> DWORD {
        const int fx = x % BUTTON_W;
        const bool edge = fx < 1 || fx > BUTTON_W - 2 || y < 1 || y > FACE_H - 2;
        return edge ? 0xFF0C1118 : BUTTON_FILLS[x / BUTTON_W];
    });
}

MText* Caption(MDialog& frame, UINT id, MRect rect, LPCWSTR text) {
    auto* label = dynamic_cast<MText*>(frame.CreateControl(L"MText", id, rect, text, 1, 1));
    if (label) label->SetTextColor(Gdiplus::Color(0xFFB8D3EF));
    return label;
}

const wchar_t* const FUNCTIONS[] = {L"Left click", L"Right click", L"Middle click", L"Back", L"Forward",
                                    L"DPI up", L"DPI down", L"Scroll up", L"Scroll down", L"Macro"};

void Fill(MComboBox* combo, int count) {
    for (int i = 0; i < count; ++i) combo->AddItem(FUNCTIONS[i % 10], i, nullptr, 0xFF000000);
}

void BuildComboBoxes(MDialog& frame) {
    Caption(frame, 1, MRect(20, 12, 540, 32), L"MComboBox: a chosen item; disabled");
    auto* chosen = dynamic_cast<MComboBox*>(frame.CreateControl(L"MComboBox", 2, MRect(20, 38, 220, 70), L"", 1, 1));
    if (chosen) {
        chosen->SetImage(FACE_FILE, 4);
        Fill(chosen, 10);
        chosen->SetCurSel(5);
    }
    auto* disabled = dynamic_cast<MComboBox*>(frame.CreateControl(L"MComboBox", 3, MRect(240, 38, 440, 70), L"", 1, 1));
    if (disabled) {
        disabled->SetImage(FACE_FILE, 4);
        Fill(disabled, 3);
        disabled->SetCurSel(2);
        disabled->SetEnabled(0);
    }
}

// Function buttons and a function combo box of their group, in one panel.
void BuildFunctionRow(MDialog& frame) {
    Caption(frame, 4, MRect(20, 84, 540, 104), L"MButton2 row with a checked MComboBox2 of their group");
    auto* row = new MPanel(&frame, 5, MRect(20, 110, 540, 142), 1, 1);
    AddOwnControl(frame, row);
    const wchar_t* titles[] = {L"Click", L"DPI", L"Scroll"};
    for (int i = 0; i < 3; ++i) {
        const MRect rect(20 + i * 90, 110, 100 + i * 90, 142);
        auto* b = dynamic_cast<MButton2*>(row->CreateControl(L"MButton2", 10 + i, rect, L"", 1, 1));
        if (!b) continue;
        b->SetImage(BUTTON_FILE, 4);
        b->SetTitle(titles[i]);
        if (i == 0) b->SetCheck(1);
    }
    auto* combo = dynamic_cast<MComboBox2*>(row->CreateControl(L"MComboBox2", 13, MRect(290, 110, 480, 142), L"", 1, 1));
    if (combo) {
        combo->SetImage(FACE_FILE, 4);
        Fill(combo, 10);
        combo->SetCurSel(9);
        combo->SetCheck(1);  // unchecks "Click"
    }
}

// Colour combos are made by the host itself: constructed, bound, appended.
void BuildColourCombos(MDialog& frame) {
    Caption(frame, 6, MRect(20, 156, 540, 176), L"CColorCombo: three colours; disabled");
    const Gdiplus::ARGB colours[] = {0xFFE04040, 0xFF40C060, 0xFF4080F0, 0xFFF0C030};
    for (int i = 0; i < 4; ++i) {
        auto* swatch = new CColorCombo(&frame, 20 + i, MRect(20 + i * 70, 182, 80 + i * 70, 212), 1, 1);
        AddOwnControl(frame, swatch);
        swatch->SetAreaColor(colours[i]);
        if (i == 3) swatch->SetEnabled(0);
    }
}

// The list of a drop-down, filled and scrolled, with a hovered and a chosen row.
void BuildList(MDialog& frame) {
    Caption(frame, 7, MRect(20, 226, 540, 246), L"CComboBoxList: ten rows, hovered and chosen rows, its bar");
    auto* list = dynamic_cast<CComboBoxList*>(
        frame.CreateControl(L"CComboBoxList", COMBO_LIST_ID, MRect(20, 252, 220, 372), L"", 1, 1));
    if (!list) return;
    for (int i = 0; i < 10; ++i) list->AddItem(FUNCTIONS[i], i, nullptr, 0xFF000000);
}

// Marks rows of the page's list the way the pointer would.
void MarkRows(MDialog& frame) {
    auto* list = dynamic_cast<CComboBoxList*>(frame.GetPaintManager()->GetControl(COMBO_LIST_ID));
    if (!list) return;
    UpdateWindow(frame.GetSafeHwnd());
    list->OnControlMouseMove(0, list->GetItemRect(1).CenterPoint());
    list->OnControlLButtonDown(0, list->GetItemRect(1).CenterPoint());
    list->OnControlMouseMove(0, list->GetItemRect(3).CenterPoint());
}

const PageRegistrar kComboPage(Page{
    40, L"combo", PAGE_W, PAGE_H,
    [](MDialog& frame, MRect) {
        WritePageSkins();
        BuildComboBoxes(frame);
        BuildFunctionRow(frame);
        BuildColourCombos(frame);
        BuildList(frame);
    },
    [](MDialog& frame) { MarkRows(frame); }});

} // namespace

} // namespace Gallery
