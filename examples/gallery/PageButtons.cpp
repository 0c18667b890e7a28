// The buttons page: push buttons in their four states, every push-button
// variant, the check types in two groups each, and the switch. The skins are
// drawn here at run time.
#include "Gallery.h"
#include <cmath>
#include <vector>

using namespace Qelvo;

namespace Gallery {

namespace {

// The page paints its skins pixel by pixel into PNG files and then builds rows of buttons that use
// them. BuildPage writes the files first, then calls the three row builders, each of which takes
// the top y of its block and returns the y where the next one starts. BuildPushButtons leaves two
// buttons in g_shown, and AfterShow later presses one and moves the mouse over the other, which
// needs the window to exist. The registrar at the end hands both functions over together with the
// page size.
constexpr int PAGE_WIDTH = 900, PAGE_HEIGHT = 330;
constexpr int MARGIN = 20, CAPTION_HEIGHT = 20, ROW_GAP = 12;
constexpr int BUTTON_W = 120, BUTTON_H = 32;
constexpr int FONT_SIZE = 13;
constexpr Gdiplus::ARGB CAPTION_ARGB = 0xFF8FB3DA;
const wchar_t* const SKIN_DIR = L"gallery_buttons\\";

// ----- art, made at run time -----

DWORD Argb(int a, int r, int g, int b) { return ((DWORD)a << 24) | ((DWORD)r << 16) | ((DWORD)g << 8) | (DWORD)b; }

// 1 inside a rounded rectangle of w x h with corner radius rad (x, y pixel centres).
bool InRound(int x, int y, int w, int h, int rad) {
    const double px = x + 0.5, py = y + 0.5;
    // The point is clamped to the rectangle left after taking rad off each side, and its distance
    // to that nearest point is compared with rad. In the straight parts the distance on that axis
    // is 0. For 40 x 28 with radius 7, pixel (0, 0) is 6.5 away on both axes, 84.5 against 49, so
    // it is outside; pixel (3, 3) gives 24.5 and is inside.
    const double cx = px < rad ? rad : (px > w - rad ? w - rad : px);
    const double cy = py < rad ? rad : (py > h - rad ? h - rad : py);
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= (double)rad * rad;
}

MString SkinPath(const wchar_t* name) { return GetSkinFolder() + SKIN_DIR + name; }

// A strip of frames of fw x fh; pixel(frame, x, y) gives ARGB.
void WriteStrip(const wchar_t* name, int frames, int fw, int fh, const std::function<DWORD(int, int, int)>& pixel) {
    // The image column is split into a frame number and a column within the frame: with fw 40, x
    // 85 becomes frame 2, column 5.
    WritePng(SkinPath(name), frames * fw, fh, [&](int x, int y) { return pixel(x / fw, x % fw, y); });
}

void WriteButtonSkins() {
    CreateDirectoryW(GetSkinFolder(), nullptr);
    // CreateDirectoryW makes only the last folder of a path, so the parent is created first. A
    // folder that already exists makes the call fail without harm to the writes that follow.
    CreateDirectoryW(GetSkinFolder() + SKIN_DIR, nullptr);
    // Push button: rounded face per state with a lighter rim.
    const DWORD face[4] = {Argb(255, 0x2B, 0x3E, 0x5A), Argb(255, 0x3A, 0x58, 0x84), Argb(255, 0x1B, 0x29, 0x3C),
                           Argb(255, 0x3A, 0x3D, 0x42)};
    const DWORD rim[4] = {Argb(255, 0x4F, 0x74, 0xA8), Argb(255, 0x7F, 0xB0, 0xF0), Argb(255, 0x3C, 0x5C, 0x88),
                          Argb(255, 0x55, 0x58, 0x5E)};
    WriteStrip(L"button.png", 4, 40, 28, [&](int f, int x, int y) {
        // The cast matters: a lambda with several returns and no declared type needs the same type
        // from each of them.
        if (!InRound(x, y, 40, 28, 7)) return (DWORD)0;
        // The second shape is one pixel smaller on each side. What lies in the outer shape but not
        // in this one becomes the one-pixel rim.
        return InRound(x - 1, y - 1, 38, 26, 6) && x > 0 && y > 0 ? face[f] : rim[f];
    });
    // Download: frame 0 the slot, frame 1 the fill, 2 and 3 pressed and disabled.
    const DWORD dl[4] = {Argb(255, 0x24, 0x2C, 0x38), Argb(255, 0x2E, 0xA0, 0x5A), Argb(255, 0x1B, 0x29, 0x3C),
                         Argb(255, 0x3A, 0x3D, 0x42)};
    WriteStrip(L"download.png", 4, 40, 28, [&](int f, int x, int y) { return InRound(x, y, 40, 28, 7) ? dl[f] : 0u; });
    // Image button: a round tile per state; its icon a white plus.
    WriteStrip(L"tile.png", 4, 36, 36, [&](int f, int x, int y) { return InRound(x, y, 36, 36, 18) ? face[f] : 0u; });
    // The plus is two crossing bars four pixels thick, columns 6 to 9 and rows 6 to 9, each
    // running the full 16 pixels.
    WritePng(SkinPath(L"plus.png"), 16, 16, [](int x, int y) {
        return (x >= 6 && x < 10) || (y >= 6 && y < 10) ? Argb(255, 0xF0, 0xF4, 0xFA) : 0u;
    });
    // Icon strip of four frames: a dot in the state's colour.
    const DWORD dot[4] = {Argb(255, 0xF0, 0xC0, 0x40), Argb(255, 0xFF, 0xE0, 0x70), Argb(255, 0xC0, 0x90, 0x20),
                          Argb(255, 0x80, 0x80, 0x80)};
    WriteStrip(L"dot4.png", 4, 14, 14, [&](int f, int x, int y) { return InRound(x, y, 14, 14, 7) ? dot[f] : 0u; });
    // Check box and radio: eight frames, the second four with a mark.
    const DWORD boxRim[4] = {Argb(255, 0x8F, 0xB3, 0xDA), Argb(255, 0xC8, 0xE0, 0xFF), Argb(255, 0x5F, 0x83, 0xAA),
                             Argb(255, 0x60, 0x60, 0x60)};
    const DWORD mark[4] = {Argb(255, 0x4C, 0xD0, 0x7A), Argb(255, 0x7C, 0xF0, 0xA0), Argb(255, 0x3C, 0xA0, 0x5A),
                           Argb(255, 0x70, 0x70, 0x70)};
    WriteStrip(L"box8.png", 8, 16, 16, [&](int f, int x, int y) {
        // The frame number holds two things: f % 4 is the state and f >= 4 means marked, so frame
        // 6 is state 2 with its mark.
        const int s = f % 4;
        // The tests run from the outside in: a clear margin of one pixel, the rim at 1 and 14,
        // then the mark from 4 to 11, which leaves two pixels of dark face around it.
        if (x < 1 || y < 1 || x > 14 || y > 14) return (DWORD)0;
        if (x == 1 || y == 1 || x == 14 || y == 14) return boxRim[s];
        if (f >= 4 && x >= 4 && x <= 11 && y >= 4 && y <= 11) return mark[s];
        return Argb(255, 0x16, 0x1E, 0x2A);
    });
    WriteStrip(L"radio8.png", 8, 16, 16, [&](int f, int x, int y) {
        const int s = f % 4;
        // The centre (8, 8) lies between pixels 7 and 8, hence the half-pixel shift. In row 7,
        // column 1 is about 6.52 away and falls on the rim, column 2 is about 5.52 away and is
        // face, and column 5 is about 2.55 away and carries the mark in frames 4 to 7.
        const double d = std::hypot(x + 0.5 - 8, y + 0.5 - 8);
        if (d > 7) return (DWORD)0;
        if (d > 5.8) return boxRim[s];
        if (f >= 4 && d < 3.5) return mark[s];
        return Argb(255, 0x16, 0x1E, 0x2A);
    });
    // Select button: a square tile at the left, pressed frame lit.
    WriteStrip(L"select4.png", 4, 28, 28, [&](int f, int x, int y) {
        return InRound(x, y, 28, 28, 6) ? (f == 2 ? mark[0] : face[f]) : 0u;
    });
    // Switch: a pill with its knob right (on) or left (off).
    auto pill = [&](bool on) {
        // The inner lambda copies what it uses, because it is called after pill has returned and a
        // reference to the parameter on would dangle.
        return [=](int f, int x, int y) {
            if (!InRound(x, y, 40, 20, 10)) return (DWORD)0;
            // The knob's centre is 10 pixels from its end of the pill, the same as the end's
            // radius, so a knob of radius 7.5 keeps an even border of 2.5.
            const double kx = on ? 30 : 10;
            if (std::hypot(x + 0.5 - kx, y + 0.5 - 10) < 7.5) return f == 3 ? Argb(255, 0x90, 0x90, 0x90) : Argb(255, 0xF4, 0xF6, 0xFA);
            if (f == 3) return Argb(255, 0x44, 0x46, 0x4A);
            // The knob has already returned by now, so these are the pill's own colours. Frame 1
            // is brighter, while frames 0 and 2 look the same.
            return on ? (f == 1 ? Argb(255, 0x5C, 0xE0, 0x8A) : Argb(255, 0x2E, 0xB0, 0x60))
                      : (f == 1 ? Argb(255, 0x5A, 0x64, 0x74) : Argb(255, 0x44, 0x4C, 0x5A));
        };
    };
    WriteStrip(L"switch_on.png", 4, 40, 20, pill(true));
    WriteStrip(L"switch_off.png", 4, 40, 20, pill(false));
    // Help: a round badge.
    WritePng(SkinPath(L"help.png"), 18, 18, [](int x, int y) {
        const double d = std::hypot(x + 0.5 - 9, y + 0.5 - 9);
        if (d > 8.5) return (DWORD)0;
        // Columns 8 and 9 form a letter i: a dot in row 4, a gap in rows 5 and 6, and a stem from
        // row 7 to 13.
        if (x >= 8 && x <= 9 && (y == 4 || (y >= 7 && y <= 13))) return Argb(255, 0x16, 0x1E, 0x2A);
        return Argb(255, 0x8F, 0xB3, 0xDA);
    });
}

// Controls get the name with the subfolder but without the skin folder; SkinPath's full path is
// for writing the files.
MString Skin(const wchar_t* name) { return MString(SKIN_DIR) + name; }

// ----- building -----

template <class T> T* Add(MDialog& frame, T* control) {
    AddOwnControl(frame, control);
    control->SetFont(BUILTIN_FONT_FAMILY, FONT_SIZE, Gdiplus::FontStyleRegular);
    return control;
}

void Caption(MDialog& frame, int y, LPCWSTR text) {
    MText* t = Add(frame, new MText(&frame, 0, MRect(MARGIN, y, PAGE_WIDTH - MARGIN, y + CAPTION_HEIGHT), text, 1));
    t->SetTextColor(Gdiplus::Color(CAPTION_ARGB));
}

MRect Cell(int column, int y, int w = BUTTON_W, int h = BUTTON_H) {
    // The column step depends on w, so columns line up only between cells of equal width. With the
    // default width, column 2 starts at 20 + 2 * 132 = 284.
    const int x = MARGIN + column * (w + ROW_GAP);
    return MRect(x, y, x + w, y + h);
}

// Controls the page drives once it is shown.
struct Shown {
    MButton* hovered = nullptr;
    MButton* pressed = nullptr;
};
// Filled by BuildPushButtons and read by AfterShow. The pointers are not owned here and are not
// cleared, so they must not be used after the window's controls are gone.
Shown g_shown;

int BuildPushButtons(MDialog& frame, int y) {
    Caption(frame, y, L"Push buttons: normal, hovered, pressed, disabled");
    y += CAPTION_HEIGHT + 4;
    const wchar_t* titles[4] = {L"Normal", L"Hovered", L"Pressed", L"Disabled"};
    MButton* buttons[4];
    for (int i = 0; i < 4; ++i) {
        buttons[i] = Add(frame, new MButton(&frame, 100 + i, Cell(i, y), titles[i], 1, 1));
        buttons[i]->SetImage(Skin(L"button.png"), 4);
        buttons[i]->SetTextColor(Gdiplus::Color(0xFFE8F0FA));
    }
    buttons[3]->SetEnabled(0);
    g_shown.hovered = buttons[1];
    g_shown.pressed = buttons[2];
    return y + BUTTON_H + ROW_GAP;
}

int BuildVariants(MDialog& frame, int y) {
    Caption(frame, y, L"Variants: image, long press, text, upgrade, download at half, icon, countdown, help");
    y += CAPTION_HEIGHT + 4;
    CImageButton* image = Add(frame, new CImageButton(&frame, 200, Cell(0, y, 36, 36), L"Image button", 1, 1));
    image->SetImage(Skin(L"tile.png"), 4);
    image->SetIconImage(Skin(L"plus.png"), 1);
    image->SetAlrBladderMode(AIRBLADDER_MODE_1);
    // Placed by hand to follow the image button: that one covers 20 to 56, and a gap of 12 gives
    // 68.
    LongPressButton* hold = Add(frame, new LongPressButton(&frame, 201, MRect(68, y, 104, y + 36), L"", 1, 1));
    hold->SetImage(Skin(L"tile.png"), 4);
    hold->SetIconImage(Skin(L"plus.png"), 1);
    int x = 124;
    // Each call moves x on, so the order of the calls below is the order on the row: next(90)
    // covers 124 to 214 and the following button starts at 226. The 2 added to y centres a 32-high
    // button beside the 36-high tiles.
    auto next = [&](int w) {
        MRect r(x, y + 2, x + w, y + 2 + BUTTON_H);
        x += w + ROW_GAP;
        return r;
    };
    Add(frame, new CTextButton(&frame, 202, next(90), L"Text button", 1, 1));
    UpgradeButton* up = Add(frame, new UpgradeButton(&frame, 203, next(110), L"Upgrade", 1, 1));
    up->SetImage(Skin(L"button.png"), 4);
    up->SetUpgradeStatus(1);
    up->SetTextColor(Gdiplus::Color(0xFFE8F0FA));
    DownloadButton* dl = Add(frame, new DownloadButton(&frame, 204, next(130), L"Download", 1, 1));
    dl->SetImage(Skin(L"download.png"), 4);
    dl->SetTextColor(Gdiplus::Color(0xFFE8F0FA));
    dl->SetDownloadProcess(50);
    CIconButton* icon = Add(frame, new CIconButton(&frame, 205, next(110), L"Icon", 1, 1));
    icon->SetImage(Skin(L"button.png"), 4);
    icon->SetIconImage(Skin(L"dot4.png"), 4);
    // Both rectangles are in the button's own coordinates. The icon's span of 12 to 26 matches the
    // 14-pixel dot, the text begins 4 pixels after it, and 110 repeats the width passed to next,
    // so the two must change together.
    icon->SetTextRect(MRect(30, 0, 110, BUTTON_H), MRect(12, 0, 26, 0));
    CTimerButton* timer = Add(frame, new CTimerButton(&frame, 206, next(130), L"Resend", 1, 1));
    timer->SetImage(Skin(L"button.png"), 4);
    timer->SetTextColor(Gdiplus::Color(0xFFE8F0FA));
    timer->SetRun(1);
    CHelpButton* help = Add(frame, new CHelpButton(&frame, 207, next(18), L"Help shows in the balloon", 1, 1));
    // next gives a 32-high rectangle; this cuts it down to the 18 x 18 badge and centres it in the
    // 36-high row, with 9 pixels above and below.
    help->SetRect(help->GetRect().left, y + 9, 18, 18);
    help->SetImage(Skin(L"help.png"), 1);
    return y + 36 + ROW_GAP;
}

int BuildCheckTypes(MDialog& frame, int y) {
    Caption(frame, y, L"Check types: radio groups A and B, check boxes, text checks, select and swatch groups, switches");
    y += CAPTION_HEIGHT + 4;
    const int h = 22;
    // Two radio groups side by side, each with its own checked member.
    for (int g = 0; g < 2; ++g) {
        for (int i = 0; i < 3; ++i) {
            wchar_t title[16];
            swprintf(title, 16, L"%c%d", g ? L'B' : L'A', i + 1);
            // Both groups share one row of six columns 90 apart: group B's first button is column
            // 3 and starts at 20 + 270 = 290.
            CRadioButton* r = Add(frame, new CRadioButton(&frame, 300 + g * 10 + i,
                                                          MRect(MARGIN + (g * 3 + i) * 90, y, MARGIN + (g * 3 + i) * 90 + 80, y + h),
                                                          title, 1, 1));
            r->SetImage(Skin(L"radio8.png"), 8);
            r->SetGroupName(g ? L"B" : L"A");
            // The first member of A and the third of B start checked, so a check crossing from one
            // group to the other would show.
            if (i == (g ? 2 : 0)) r->SetCheck(1);
        }
    }
    y += h + 8;
    const wchar_t* boxes[3] = {L"Unchecked", L"Checked", L"Disabled checked"};
    for (int i = 0; i < 3; ++i) {
        CCheckButton* c = Add(frame, new CCheckButton(&frame, 320 + i, MRect(MARGIN + i * 150, y, MARGIN + i * 150 + 140, y + h), boxes[i], 1, 1));
        c->SetImage(Skin(L"box8.png"), 8);
        if (i) c->SetCheck(1);
        if (i == 2) c->SetEnabled(0);
    }
    for (int i = 0; i < 2; ++i) {
        // y has not moved, so these sit on the check boxes' row. The last box ends at 460 and the
        // first text check starts at 500; longer boxes would run into them.
        TextCheckButton* t = Add(frame, new TextCheckButton(&frame, 330 + i, MRect(500 + i * 110, y, 600 + i * 110, y + h),
                                                            i ? L"Text on" : L"Text off", 1, 1));
        if (i) t->SetCheck(1);
    }
    y += h + 8;
    for (int i = 0; i < 3; ++i) {
        // The select buttons, swatches and switches share one row 28 high: the first end at 400,
        // the swatches run from 430 to 592 and the switches from 620 to 740. The offsets of 2 and
        // 4 centre the lower ones.
        CSelectButton* s = Add(frame, new CSelectButton(&frame, 340 + i, MRect(MARGIN + i * 130, y, MARGIN + i * 130 + 120, y + 28),
                                                        i == 1 ? L"Selected" : L"Select", 1, 1));
        s->SetImage(Skin(L"select4.png"), 4);
        s->SetGroupName(L"S");
        if (i == 1) s->SetCheck(1);
    }
    const COLORREF swatches[5] = {RGB(0xE0, 0x40, 0x40), RGB(0xF0, 0xB0, 0x30), RGB(0x40, 0xC0, 0x70),
                                  RGB(0x40, 0x90, 0xE0), RGB(0xA0, 0x60, 0xE0)};
    for (int i = 0; i < 5; ++i) {
        CColorButton* c = Add(frame, new CColorButton(&frame, 350 + i, MRect(430 + i * 34, y + 2, 456 + i * 34, y + 26), 1, 1));
        c->SetColor(swatches[i]);
        c->SetGroupName(L"C");
        if (i == 3) c->SetCheck(1);
    }
    for (int i = 0; i < 2; ++i) {
        CSwitchButton* s = Add(frame, new CSwitchButton(&frame, 360 + i, MRect(620 + i * 60, y + 4, 660 + i * 60, y + 24), 1, 1));
        // Unlike the check boxes, which keep both states in one strip of eight, the switch takes a
        // strip of four frames for each state.
        s->SetImage(Skin(L"switch_on.png"), Skin(L"switch_off.png"), 4);
        s->SetCheck(i == 0);
    }
    return y + 28 + ROW_GAP;
}

void BuildPage(MDialog& frame, MRect) {
    // The skins have to be on disk before the builders run, since those name the files in
    // SetImage.
    WriteButtonSkins();
    // GDI+ titles need the family in the window's font cache.
    frame.GetPaintManager()->AddTempFont(BUILTIN_FONT_FAMILY, LIB_RES_BUILTIN_FONT);
    // The blocks stack from here: 20 becomes 88 after the push buttons, 160 after the variants and
    // 284 after the check types, which fits the page height of 330. A taller row has to be checked
    // against that height.
    int y = MARGIN;
    y = BuildPushButtons(frame, y);
    y = BuildVariants(frame, y);
    y = BuildCheckTypes(frame, y);
}

// Hover through the window's routing; the press straight on the button, so
// the hover stays where it is.
void AfterShow(MDialog& frame) {
    if (g_shown.pressed) {
        const MRect r = g_shown.pressed->GetRect();
        g_shown.pressed->OnControlLButtonDown(0, MPoint(r.left + 5, r.top + 5));
    }
    if (g_shown.hovered) {
        const MRect r = g_shown.hovered->GetRect();
        // WM_MOUSEMOVE carries client coordinates, so the button's rectangle is used as it is.
        // SendMessageW returns only after the window has handled the move, whereas a posted
        // message could still be waiting when this function ends. The hovered button starts at
        // (152, 44), so the point sent is (162, 54).
        SendMessageW(frame.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(r.left + 10, r.top + 10));
    }
}

// Built during static initialisation, before any window exists, so it is given only constants and
// function pointers.
const PageRegistrar g_page(Page{30, L"buttons", PAGE_WIDTH, PAGE_HEIGHT, BuildPage, AfterShow});

} // namespace

} // namespace Gallery
