// The device page: DPI stage cards (three of one group in their colours, one
// checked, one with its value box open; one card of another group), the DPI
// slider at a right-half value, and a macro record list with delay and
// down/up rows, icons, "more" buttons, a highlighted pair and a scroll bar.
#include "Gallery.h"
#include <cmath>

using namespace Qelvo;

namespace Gallery {

namespace {

const int PAGE_W = 940, PAGE_H = 520;
enum { ID_PANEL = 700, ID_CARD = 710, ID_SLIDER = 730, ID_RECORDS = 740 };

std::wstring SkinPath(const wchar_t* name) { return std::wstring(GetSkinFolder().GetString()) + name; }

// The slider's thumb, the list's event icons (five frames) and "more" buttons (four frames).
void WriteDeviceSkins() {
    CreateDirectoryW(SkinPath(L"gallery").c_str(), nullptr);
    WritePng(SkinPath(L"gallery\\dpi_thumb.png").c_str(), 16, 13, [](int x, int y) -> DWORD {
        const double d = std::hypot(x - 7.5, y - 6);
        return d > 6.5 ? 0 : (d > 4.5 ? 0xFFFFFFFF : 0xFFFFC94A);
    });
    const DWORD iconColours[5] = {0xFF5AA0E6, 0, 0xFFE6A05A, 0, 0xFF8A9AB0};
    WritePng(SkinPath(L"gallery\\record_icons.png").c_str(), 5 * 16, 16, [&](int x, int y) -> DWORD {
        const int frame = x / 16, cx = x % 16;
        const double d = std::hypot(cx - 7.5, y - 7.5);
        return d > 7 ? 0 : iconColours[frame];
    });
    WritePng(SkinPath(L"gallery\\record_more.png").c_str(), 4 * 18, 18, [](int x, int y) -> DWORD {
        const int frame = x / 18, cx = x % 18;
        const bool dot = (cx == 4 || cx == 9 || cx == 14) && y >= 8 && y <= 9;
        const bool dotWide = (cx >= 3 && cx <= 5) || (cx >= 8 && cx <= 10) || (cx >= 13 && cx <= 15);
        if (!(dot || (dotWide && y >= 8 && y <= 10))) return 0;
        return frame == 2 ? 0xFFFFC94A : 0xFFB8D3EF;
    });
}

void BuildDevicePage(MDialog& frame, MRect client) {
    PaintManager* pm = frame.GetPaintManager();
    pm->SetBackColor(RGB(0x16, 0x1B, 0x24), RGB(0x2E, 0x3A, 0x4C));
    WriteDeviceSkins();
    MPanel* panel = new MPanel(&frame, ID_PANEL, client, 1, 1);
    AddOwnControl(frame, panel);

    // Stage cards: three of group "stages" and one of group "profile".
    const COLORREF colours[4] = {RGB(0xE6, 0x4A, 0x4A), RGB(0x4A, 0xC0, 0x6A), RGB(0x4A, 0x8A, 0xE6),
                                 RGB(0xE6, 0xC0, 0x4A)};
    const int values[4] = {800, 1600, 3200, 400};
    const wchar_t* titles[4] = {L"Stage 1", L"Stage 2", L"Stage 3", L"Profile"};
    for (int i = 0; i < 4; ++i) {
        const int x = 20 + i * 120 + (i == 3 ? 40 : 0);
        auto* card = static_cast<DPIControl*>(
            panel->CreateControl(L"DPIControl", ID_CARD + i, MRect(x, 20, x + 100, 120), L"", 1, 0));
        if (!card) continue;
        card->SetTitle(titles[i]);
        card->SetColor(colours[i]);
        card->SetDPIValue(values[i]);
        card->SetGroupName(i == 3 ? L"profile" : L"stages");
        card->SetDPIEditEnable(1);
        if (i == 0 || i == 3) card->SetCheckStateEx(1);
    }

    auto* slider = static_cast<DPISlider*>(
        panel->CreateControl(L"DPISlider", ID_SLIDER, MRect(0, 140, 920, 220), L"", 1, 1));
    if (slider) {
        slider->SetImage(L"gallery\\dpi_thumb.png", 1);
        slider->SetProgress(96);  // 9600 DPI, on the right half
        slider->SetControlRect(MRect(0, 140, 920, 220));
    }

    auto* records = static_cast<CRecordList*>(
        panel->CreateControl(L"CRecordList", ID_RECORDS, MRect(20, 240, 520, 480), L"", 1, 0));
    if (records) {
        records->SetImage(L"gallery\\record_icons.png", 5);
        records->SetMoreImage(L"gallery\\record_more.png", 4);
        records->SetRect(MRect(20, 240, 520, 480));
        const struct { const wchar_t* text; int type, key, time; } rows[] = {
            {L"A  down", 2, 65, 1}, {L"Delay 120 ms", 1, 0, 2}, {L"A  up", 3, 65, 1}, {L"Shift  down", 4, 16, 3},
            {L"Delay 40 ms", 1, 0, 4}, {L"Shift  up", 5, 16, 3}, {L"Left button  down", 2, 1, 5},
            {L"Delay 80 ms", 1, 0, 6}, {L"Left button  up", 3, 1, 5}, {L"Delay 200 ms", 1, 0, 7},
        };
        for (const auto& r : rows) records->AddString(r.text, r.type, r.key, r.time);
        records->SetTimeStampSelect(3);  // the Shift pair
        records->SetCurSel(3);
        if (CScrollVertical* bar = records->GetScrollVertical()) {
            bar->SetScrollCurrentPos(0);
            bar->SetRange();
        }
    }
}

// Opens the first card's value box, as a user's click on it does.
void OpenStageBox(MDialog& frame) {
    auto* card = static_cast<DPIControl*>(frame.GetPaintManager()->GetControl(ID_CARD));
    if (!card) return;
    const MRect r = card->GetRect();
    card->OnControlLButtonDown(MK_LBUTTON, MPoint(r.left + 30, r.top + 60));
}

PageRegistrar g_device({40, L"device", PAGE_W, PAGE_H, BuildDevicePage, OpenStageBox});

} // namespace
} // namespace Gallery
