// Gallery page of the text-services family: a focused rich edit with styled
// lines, its bar and painted caret; an empty one showing its tip; single-line
// edits; a masked logon field with its caption; a spin box.
#include "Gallery.h"

using namespace Qelvo;

namespace Gallery {
namespace {

constexpr const wchar_t* FRAME_SKIN = L"gallery_richedit_frame.png";
constexpr const wchar_t* LOGON_ICON = L"gallery_logon_icon.png";
constexpr int FRAME_CELL = 24;
// Text of the flat logon fields over the page's dark back.
constexpr Gdiplus::ARGB LOGON_TEXT = 0xFFE4EAF2;

// Four 24 x 24 frames: normal, hover, focused, disabled; a rounded border over a light fill.
void WriteFrameSkin() {
    const DWORD borders[4] = {0xFFB4BCC8, 0xFF7E9CC4, 0xFF3C78D8, 0xFFD0D0D0};
    const DWORD fills[4] = {0xFFFFFFFF, 0xFFF6F9FF, 0xFFFFFFFF, 0xFFEDEDED};
    WritePng(GetSkinFolder() + FRAME_SKIN, FRAME_CELL * 4, FRAME_CELL, [&](int x, int y) {
        const int frame = x / FRAME_CELL, cx = x % FRAME_CELL;
        const bool corner = (cx == 0 || cx == FRAME_CELL - 1) && (y == 0 || y == FRAME_CELL - 1);
        if (corner) return 0x00000000u;
        const bool edge = cx == 0 || cx == FRAME_CELL - 1 || y == 0 || y == FRAME_CELL - 1;
        return (unsigned)(edge ? borders[frame] : fills[frame]);
    });
    // The spin's arrows: four 10 x 8 frames each, pointing up and down.
    const DWORD arrows[4] = {0xFF6A7686, 0xFF3C78D8, 0xFF2A5AA8, 0xFFC0C0C0};
    for (int up = 0; up < 2; ++up)
        WritePng(GetSkinFolder() + (up ? SPIN_UP_IMAGE : SPIN_DOWN_IMAGE), 40, 8, [&](int x, int y) {
            const int cx = x % 10, row = up ? y : 7 - y;
            const int half = row / 2 + 1;
            return (unsigned)(cx >= 5 - half && cx < 5 + half && row < 8 ? arrows[x / 10] : 0x00000000u);
        });
    // A key-shaped icon: a ring and a stem.
    WritePng(GetSkinFolder() + LOGON_ICON, 20, 20, [](int x, int y) {
        const int dx = x - 6, dy = y - 10;
        const int d = dx * dx + dy * dy;
        if (d <= 25 && d >= 9) return 0xFF3C78D8u;
        if (y >= 9 && y <= 11 && x >= 10 && x <= 18) return 0xFF3C78D8u;
        if (x >= 15 && x <= 16 && y >= 11 && y <= 14) return 0xFF3C78D8u;
        return 0x00000000u;
    });
}

template <class T>
T* Make(MDialog& frame, LPCWSTR name, UINT id, MRect rect, LPCWSTR text) {
    return dynamic_cast<T*>(frame.GetPaintManager()->CreateControl(&frame, name, id, rect, text, 1, 1));
}

MRichEdit* g_focused = nullptr;

void Build(MDialog& frame, MRect) {
    WriteFrameSkin();
    PaintManager* pm = frame.GetPaintManager();
    // Layered: the manager paints the caret itself.
    pm->SetLayeredWindow(1);

    MRichEdit* rich = Make<MRichEdit>(frame, L"MRichEdit", 1, MRect(20, 20, 300, 150), L"");
    if (rich) {
        rich->SetImage(FRAME_SKIN, 4);
        rich->SetLimitText(4000);
        rich->SetControlTitle(L"Rich text on the text services\rBold and coloured words\rA third line\r"
                              L"A fourth line\rA fifth line\rA sixth line\rA seventh line\rThe last line");
        CHARFORMAT2W cf = {};
        cf.dwMask = CFM_BOLD | CFM_COLOR;
        cf.dwEffects = CFE_BOLD;
        cf.crTextColor = RGB(0x3C, 0x78, 0xD8);
        rich->SetSel(31, 35);
        rich->SetSelectionCharFormat(cf);
        cf.dwMask = CFM_ITALIC | CFM_COLOR;
        cf.dwEffects = CFE_ITALIC;
        cf.crTextColor = RGB(0xC0, 0x40, 0x30);
        rich->SetSel(40, 48);
        rich->SetSelectionCharFormat(cf);
        rich->SetSel(0, 0);
        g_focused = rich;
    }
    if (MRichEdit* empty = Make<MRichEdit>(frame, L"MRichEdit", 2, MRect(320, 20, 500, 150), L"Write a note here"))
        empty->SetImage(FRAME_SKIN, 4);

    if (MEditEx* single = Make<MEditEx>(frame, L"MEditEx", 3, MRect(20, 170, 240, 200), L"Single line, tip"))
        single->SetImage(FRAME_SKIN, 4);
    if (MEditEx* filled = Make<MEditEx>(frame, L"MEditEx", 4, MRect(260, 170, 500, 200), L"")) {
        filled->SetImage(FRAME_SKIN, 4);
        filled->SetControlTitle(L"Single line, typed");
    }
    if (MEditEx* disabled = Make<MEditEx>(frame, L"MEditEx", 5, MRect(20, 215, 240, 245), L"")) {
        disabled->SetImage(FRAME_SKIN, 4);
        disabled->SetControlTitle(L"Disabled");
        disabled->SetEnabled(0);
    }

    auto* logon = new CLogonEdit(&frame, 6, MRect(20, 260, 240, 310), L"Password", 1, 1);
    AddOwnControl(frame, logon);
    logon->SetIconImage(LOGON_ICON, 1);
    logon->SetPassword(1);
    // The gallery's font has no U+25CF circle: a bullet masks the text here.
    logon->SetPassWordChar(0x2022);
    logon->SetControlTitle(L"hunter22");
    logon->SetTextColor(Gdiplus::Color(LOGON_TEXT));
    auto* account = new CLogonEdit(&frame, 7, MRect(260, 260, 500, 310), L"Account name", 1, 1);
    AddOwnControl(frame, account);
    account->SetIconImage(LOGON_ICON, 1);
    account->SetTextColor(Gdiplus::Color(LOGON_TEXT));

    if (CSpinButton* spin = Make<CSpinButton>(frame, L"CSpinButton", 8, MRect(260, 215, 380, 245), L"")) {
        spin->SetImage(FRAME_SKIN, 4);
        spin->SetRange(0, 400);
        spin->SetCurValue(120);
    }
}

void AfterShow(MDialog& frame) {
    ::SetFocus(frame.GetSafeHwnd());
    if (g_focused) frame.GetPaintManager()->SetFocusControl(g_focused);
}

const PageRegistrar kPage(Page{150, L"richedit", 520, 330, &Build, &AfterShow});

} // namespace
} // namespace Gallery
