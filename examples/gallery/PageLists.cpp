// The lists page: the three list boxes side by side. DListBox is scrolled
// with a row hovered and one selected; MListBox shows icons, a hovered and a
// selected row and a row being renamed; MacroList shows its action buttons
// with the selected row's third frame.
#include "Gallery.h"
#include <cmath>

using namespace Qelvo;

namespace Gallery {

namespace {

const int PAGE_W = 700, PAGE_H = 300;
const MRect D_RECT(20, 40, 220, 280), M_RECT(250, 40, 450, 280), A_RECT(480, 40, 680, 280);
enum { ID_DLIST = 700, ID_MLIST = 701, ID_MACRO = 702 };
const int ICON = 16, ICONS = 3, ACTION = 20;
const wchar_t* const ICON_FILE = L"gallery\\list_icon%d.png";
const wchar_t* const FRAME_FILE = L"gallery\\list_edit_frame.png";
const wchar_t* const ACTION_FILE = L"gallery\\list_action.png";

std::wstring SkinPath(const wchar_t* name) { return std::wstring(GetSkinFolder().GetString()) + name; }

// Lives as long as the process: its images must outlast the lists that draw them.
MImageList* g_icons = nullptr;
DListBox* g_dlist = nullptr;
MListBox* g_mlist = nullptr;
MacroList* g_macro = nullptr;

void WriteListSkins() {
    CreateDirectoryW(SkinPath(L"gallery").c_str(), nullptr);
    const DWORD colours[ICONS] = {0xFFE6A23C, 0xFF5AA0E6, 0xFF67C23A};
    for (int i = 0; i < ICONS; ++i) {
        wchar_t name[64];
        swprintf(name, 64, ICON_FILE, i);
        const DWORD c = colours[i];
        WritePng(SkinPath(name).c_str(), ICON, ICON, [c](int x, int y) -> DWORD {
            return std::hypot(x - 7.5, y - 7.5) <= 7.5 ? c : 0;
        });
    }
    // Two 24 x 24 frames; the edited row uses the second: a light border.
    WritePng(SkinPath(FRAME_FILE).c_str(), 48, 24, [](int x, int y) -> DWORD {
        const int fx = x % 24;
        const int edge = std::min(std::min(fx, y), std::min(23 - fx, 23 - y));
        return edge < 2 ? 0xFFFFC94A : 0xFF2A3546;
    });
    // Three action frames: normal, hover, selected (a play triangle).
    const DWORD fills[3] = {0xFF8A9AB0, 0xFFD8E2EE, 0xFFFFC94A};
    WritePng(SkinPath(ACTION_FILE).c_str(), ACTION * 3, ACTION, [&fills](int x, int y) -> DWORD {
        const int fx = x % ACTION;
        const bool inside = fx >= 6 && fx <= 15 && std::abs(y - 10) <= (15 - fx) / 2 + 1;
        return inside ? fills[x / ACTION] : 0;
    });
}

void BuildListsPage(MDialog& frame, MRect) {
    WriteListSkins();
    frame.GetPaintManager()->SetBackColor(RGB(0x16, 0x1B, 0x24), RGB(0x2E, 0x3A, 0x4C));
    if (!g_icons) {
        g_icons = new MImageList;
        for (int i = 0; i < ICONS; ++i) {
            wchar_t name[64];
            swprintf(name, 64, ICON_FILE, i);
            g_icons->AddImage(SkinPath(name).c_str(), i, 1);
        }
        g_icons->SetDrawImgSize(ICON, ICON);
    }

    g_dlist = static_cast<DListBox*>(frame.CreateControl(L"DListBox", ID_DLIST, D_RECT, L"", 1, 1));
    for (int i = 0; i < 14; ++i) {
        wchar_t text[32];
        swprintf(text, 32, L"Profile %d", i + 1);
        g_dlist->AddString(text, (long)i, -1);
    }
    g_dlist->GetScrollVertical()->SetScrollCurrentPos(150);
    g_dlist->SetCurSel(6);

    g_mlist = static_cast<MListBox*>(frame.CreateControl(L"MListBox", ID_MLIST, M_RECT, L"", 1, 1));
    g_mlist->SetImageList(g_icons);
    g_mlist->SetImage(FRAME_FILE, 2);
    g_mlist->EnableShowEdit(1);
    const wchar_t* names[] = {L"Shooter", L"Strategy", L"Office", L"Browser", L"Drawing", L"Video"};
    for (int i = 0; i < 6; ++i) g_mlist->AddString(names[i], (long)i, i % ICONS);
    g_mlist->SetCurSel(1);

    g_macro = new MacroList(&frame, ID_MACRO, MRect(), 1);
    AddOwnControl(frame, g_macro);
    g_macro->SetImage(ACTION_FILE, 3);
    g_macro->SetRect(A_RECT);
    const wchar_t* macros[] = {L"Copy and paste", L"Burst fire", L"Open browser", L"Mute", L"Screenshot"};
    for (int i = 0; i < 5; ++i) g_macro->AddString(macros[i], (long)i, -1);
    g_macro->SetCurSel(2);
}

void HoverAt(MDialog& frame, int x, int y) {
    ::UpdateWindow(frame.GetSafeHwnd());
    ::SendMessageW(frame.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

void ShowHoversAndRename(MDialog& frame) {
    // Hover rows of each list (the last drawing is what is hit-tested).
    HoverAt(frame, D_RECT.left + 40, D_RECT.top + 60);
    HoverAt(frame, M_RECT.left + 60, M_RECT.top + 15);
    // Rename the MListBox's selected row.
    if (g_mlist) {
        g_mlist->SetCurSel(3);
        g_mlist->ShowEdit();
        if (CEditWindow* box = g_mlist->GetEditWindow()) ::SetWindowTextW(box->GetSafeHwnd(), L"Browser (work)");
        g_mlist->SetCurSel(1);
    }
    HoverAt(frame, A_RECT.left + 60, A_RECT.top + 54);
    PumpFor(100);
}

const PageRegistrar listsPage(Page{70, L"lists", PAGE_W, PAGE_H, BuildListsPage, ShowHoversAndRename});

} // namespace

} // namespace Gallery
