// The colour page: the HSL field with its ring and thumb, the composite
// picker, the preset column with one swatch checked, the colour wheel with a
// picked point, the hue bar and a disabled field; below them the progress
// bars in their three styles, one running on the multimedia timer and one
// with its caption.
#include "Gallery.h"
#include "colour/ColourModel.h"
#include <cmath>

using namespace Qelvo;

namespace Gallery {

namespace {

const int PAGE_W = 760, PAGE_H = 480;
enum {
    ID_FIELD = 800, ID_PICKER = 801, ID_PRESETS = 802, ID_WHEEL = 803, ID_HUE_HOLDER = 804, ID_HUE = 805,
    ID_PLAIN = 806, ID_STRIP = 807, ID_IMAGE = 808, ID_FIELD_OFF = 809, ID_FIRST_LABEL = 820
};
const MRect FIELD_RECT(20, 44, 253, 204);
const MRect PICKER_RECT(280, 44, 610, 274);
const MRect PRESETS_RECT(650, 44, 680, 224);
const MRect FIELD_OFF_RECT(620, 254, 750, 354);  // a 92-pixel field beside its bar
const int WHEEL_SIZE = 170;
const MRect WHEEL_RECT(20, 270, 20 + WHEEL_SIZE, 270 + WHEEL_SIZE);
const MRect HUE_RECT(230, 310, 600, 340);
const MRect PLAIN_RECT(230, 372, 600, 396), STRIP_RECT(230, 410, 600, 424), IMAGE_RECT(230, 440, 600, 460);
const COLORREF FIELD_PICK = RGB(0xE0, 0x50, 0x70);
const int PRESET_CHECKED = 3;
const int PICKER_PRESET = 1;  // the composite picker's preset pressed for the screenshot
const int WHEEL_PICK_DX = 40, WHEEL_PICK_DY = -30;  // from the wheel's centre
const int HUE_PICK_X = 250;                         // from the bar's left edge
const UINT MTIMER_MS = 10;
const Gdiplus::ARGB LABEL_INK = 0xFF1A2433;

const wchar_t* const FIELD_THUMB_FILE = L"gallery\\palette_thumb.png";  // four 10 x 12 looks
const wchar_t* const SPIN_FILE = L"gallery\\colour_spin.png";           // four 24 x 24 looks
const wchar_t* const WHEEL_FILE = L"gallery\\colour_wheel.png";
const wchar_t* const HUE_THUMB_FILE = L"gallery\\hue_thumb.png";
const wchar_t* const STRIP_FILE = L"gallery\\progress_strip.png";       // track and fill, 24 x 14 each
const wchar_t* const TRACK_FILE = L"gallery\\progress_track.png";
const wchar_t* const FILL_FILE = L"gallery\\progress_fill.png";

std::wstring SkinPath(const wchar_t* name) { return std::wstring(GetSkinFolder().GetString()) + name; }

DWORD Argb(COLORREF c) { return 0xFF000000 | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// A rounded box of w x h: border colour outside, fill inside, transparent corners.
DWORD RoundedBox(int x, int y, int w, int h, int corner, DWORD border, DWORD fill) {
    const int cx = std::max(corner - x, x - (w - 1 - corner)), cy = std::max(corner - y, y - (h - 1 - corner));
    const double d = (cx > 0 && cy > 0) ? std::hypot(cx, cy) : std::max(cx, cy);
    if (d > corner + 0.5) return 0;
    return d > corner - 1.0 || x == 0 || y == 0 || x == w - 1 || y == h - 1 ? border : fill;
}

void WriteColourSkins() {
    CreateDirectoryW(SkinPath(L"gallery").c_str(), nullptr);
    // The field's thumb beside the bar: a small arrow pointing at the bar; four looks.
    WritePng(SkinPath(FIELD_THUMB_FILE).c_str(), 4 * 10, 12, [](int x, int y) -> DWORD {
        const int lx = x % 10, half = 6 - std::abs(y - 6);
        return lx <= half * 3 / 2 ? (x / 10 == 0 ? 0xFF2A3546 : 0xFF2E6FB0) : 0;
    });
    // The composite picker loads its field thumb under a fixed name.
    WritePng(SkinPath(COLOR_PALETTE_THUMB).c_str(), 4 * 10, 12, [](int x, int y) -> DWORD {
        const int lx = x % 10, half = 6 - std::abs(y - 6);
        return lx <= half * 3 / 2 ? 0xFF2A3546 : 0;
    });
    // Spin fields and the hex box: normal, hover, pressed, disabled.
    const DWORD borders[4] = {0xFF8A96A6, 0xFF5A8FD0, 0xFF2E6FB0, 0xFFC0C6CE};
    const DWORD fills[4] = {0xFFFFFFFF, 0xFFF4F8FD, 0xFFE8F0FA, 0xFFEEF0F2};
    WritePng(SkinPath(SPIN_FILE).c_str(), 4 * 24, 24, [&](int x, int y) -> DWORD {
        return RoundedBox(x % 24, y, 24, 24, 5, borders[x / 24], fills[x / 24]);
    });
    // The wheel: hue round the centre, white at the centre to full colour at the rim.
    const double c = (WHEEL_SIZE - 1) / 2.0, rim = WHEEL_SIZE / 2.0 - 1;
    WritePng(SkinPath(WHEEL_FILE).c_str(), WHEEL_SIZE, WHEEL_SIZE, [c, rim](int x, int y) -> DWORD {
        const double dx = x - c, dy = y - c, r = std::hypot(dx, dy);
        if (r > rim) return 0;
        double hue = std::atan2(-dy, dx) / (2 * M_PI);
        if (hue < 0) hue += 1;
        return Argb(HSLToRGB((float)hue, 1.0f, (float)(1.0 - 0.5 * r / rim)));
    });
    // The hue bar's thumb: a ring as high as the bar, open in the middle.
    WritePng(SkinPath(HUE_THUMB_FILE).c_str(), 11, 30, [](int x, int y) -> DWORD {
        const DWORD ring = RoundedBox(x, y, 11, 30, 5, 0xFF2A3546, 0xFFFFFFFF);
        return (x >= 3 && x <= 7 && y >= 4 && y <= 25) ? 0 : ring;
    });
    WritePng(SkinPath(STRIP_FILE).c_str(), 2 * 24, 14, [](int x, int y) -> DWORD {
        return x < 24 ? RoundedBox(x, y, 24, 14, 4, 0xFFB0B8C2, 0xFFD8DEE6)
                      : RoundedBox(x - 24, y, 24, 14, 4, 0xFF1F7A4A, y < 7 ? 0xFF4CC98A : 0xFF36B174);
    });
    WritePng(SkinPath(TRACK_FILE).c_str(), 40, 20, [](int x, int y) -> DWORD {
        return RoundedBox(x, y, 40, 20, 9, 0xFF8A96A6, 0xFFF4F6F9);
    });
    WritePng(SkinPath(FILL_FILE).c_str(), 40, 20, [](int x, int y) -> DWORD {
        return RoundedBox(x, y, 40, 20, 9, 0xFF1E5FA8, y < 10 ? 0xFF5A9AE6 : 0xFF3A7FD0);
    });
}

template <class T> T* Make(MDialog& frame, LPCWSTR name, UINT id, MRect rect, LPCWSTR text = L"") {
    return dynamic_cast<T*>(frame.CreateControl(name, id, rect, text, 1, 1));
}

void Label(MDialog& frame, UINT id, MRect rect, LPCWSTR text) {
    if (auto* label = Make<MText>(frame, L"MText", id, rect, text)) label->SetTextColor(Gdiplus::Color(LABEL_INK));
}

void BuildColourPage(MDialog& frame, MRect) {
    WriteColourSkins();
    frame.GetPaintManager()->SetBackColor(RGB(0xEC, 0xEF, 0xF3), RGB(0xD6, 0xDC, 0xE4));
    UINT label = ID_FIRST_LABEL;
    Label(frame, label++, MRect(20, 14, 260, 36), L"MPalette: field, ring, bar, thumb");
    Label(frame, label++, MRect(280, 14, 620, 36), L"CColorPalette: presets, field, channels, hex");
    Label(frame, label++, MRect(630, 14, 750, 36), L"CColorSelect");
    Label(frame, label++, MRect(20, 244, 200, 266), L"CirclePalette");
    Label(frame, label++, MRect(620, 230, 750, 252), L"MPalette, disabled");
    Label(frame, label++, MRect(230, 284, 600, 306), L"PaletteBar");
    Label(frame, label++, MRect(620, 374, 750, 396), L"caption");
    Label(frame, label++, MRect(620, 406, 750, 428), L"running");
    Label(frame, label++, MRect(620, 438, 750, 460), L"three-part images");

    if (auto* field = Make<MPalette>(frame, L"MPalette", ID_FIELD, FIELD_RECT)) {
        field->SetThumbImage(FIELD_THUMB_FILE);
        field->SetSelectColor(FIELD_PICK);
    }
    if (auto* off = Make<MPalette>(frame, L"MPalette", ID_FIELD_OFF, FIELD_OFF_RECT)) {
        off->SetPalletHeight(FIELD_OFF_RECT.Height());
        off->SetThumbImage(FIELD_THUMB_FILE);
        off->SetEnabled(0);
    }
    if (auto* picker = Make<CColorPalette>(frame, L"CColorPalette", ID_PICKER, PICKER_RECT)) {
        picker->SetImage(SPIN_FILE, 4);
        picker->SetControlRect(PICKER_RECT);  // the layout with the selected swatch above the channels
    }
    if (auto* presets = Make<CColorSelect>(frame, L"CColorSelect", ID_PRESETS, PRESETS_RECT))
        presets->SetColorIndex(PRESET_CHECKED);
    if (auto* wheel = Make<CirclePalette>(frame, L"CirclePalette", ID_WHEEL, WHEEL_RECT))
        wheel->SetImage(WHEEL_FILE, 1);
    // The hue bar is made by panels only.
    auto* holder = new MPanel(&frame, ID_HUE_HOLDER, HUE_RECT, 1, 1);
    AddOwnControl(frame, holder);
    if (auto* hue = dynamic_cast<PaletteBar*>(holder->CreateControl(L"PaletteBar", ID_HUE, HUE_RECT, L"", 1, 1)))
        hue->SetImage(HUE_THUMB_FILE, 1);

    if (auto* plain = Make<MProgress>(frame, L"MProgress", ID_PLAIN, PLAIN_RECT)) {
        plain->EnableShowText(1);
        plain->SetProgress(64);
    }
    if (auto* strip = Make<MProgress>(frame, L"MProgress", ID_STRIP, STRIP_RECT)) {
        strip->SetImage(STRIP_FILE, 2);
        strip->SetProgress(20);
    }
    if (auto* image = Make<MProgress>(frame, L"MProgress", ID_IMAGE, IMAGE_RECT)) {
        image->SetBackGroundImage(TRACK_FILE);
        image->SetForeGroundImage(FILL_FILE);
        image->SetProgress(80);
    }
}

// A real press and release at a client point, with the pointer there (the
// wheel reads the colour under the cursor).
void ClickAt(MDialog& frame, int x, int y) {
    HWND hwnd = frame.GetSafeHwnd();
    POINT at = {x, y};
    ClientToScreen(hwnd, &at);
    SetCursorPos(at.x, at.y);
    ::UpdateWindow(hwnd);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void PickAndRun(MDialog& frame) {
    // A preset press brings field, swatch, channels and hex into step.
    ClickAt(frame, PICKER_RECT.left + COLOR_SWATCH_STEP * PICKER_PRESET + COLOR_SWATCH_SIZE / 2, PICKER_RECT.top + 15);
    const int cx = WHEEL_RECT.left + WHEEL_SIZE / 2, cy = WHEEL_RECT.top + WHEEL_SIZE / 2;
    ClickAt(frame, cx + WHEEL_PICK_DX, cy + WHEEL_PICK_DY);
    ClickAt(frame, HUE_RECT.left + HUE_PICK_X, (HUE_RECT.top + HUE_RECT.bottom) / 2);
    // Park the pointer where it hovers nothing.
    HWND hwnd = frame.GetSafeHwnd();
    POINT park = {PAGE_W - 10, PAGE_H - 10};
    ClientToScreen(hwnd, &park);
    SetCursorPos(park.x, park.y);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(PAGE_W - 10, PAGE_H - 10));
    PaintManager* pm = frame.GetPaintManager();
    if (auto* strip = dynamic_cast<MProgress*>(pm->GetControl(ID_STRIP))) {
        strip->SetRunTimer(1);
        pm->AddMTimer(strip);
        pm->SetMTimer(MTIMER_MS);
        strip->SetRun(1, -1);
    }
    PumpFor(400);
}

const PageRegistrar colourPage(Page{75, L"colour", PAGE_W, PAGE_H, BuildColourPage, PickAndRun});

} // namespace

} // namespace Gallery
