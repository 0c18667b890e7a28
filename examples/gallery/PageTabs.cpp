// The tabs page: a tab strip switching two pages, one screenshot each.
// "tabs" shows the pictures page: the six show modes, a hovered photo frame,
// a playing GIF and a picture caught mid-slide. "tabs-panels" shows the
// panel-only controls on their MTabLayout page, a hovered tab and its tooltip.
#include "Gallery.h"
#include "GifBytes.h"
#include <cmath>

using namespace Qelvo;

namespace Gallery {

namespace {

// Two registrars at the end each hand the gallery a build step and a posing step, and both build
// steps call BuildStrip with a different tab selected. BuildStrip writes the skin images to disk,
// then creates the tab control, fills one panel per tab and inserts it as an item. Control
// rectangles are in frame coordinates, so the page builders take the page's top edge and add their
// own offsets to it. The posing steps keep no pointers from the build: they look controls up again
// by ID through the paint manager, or compute a point from the strip's geometry.
const int PAGE_W = 780, PAGE_H = 440;
const MRect STRIP(20, 20, PAGE_W - 20, PAGE_H - 20);
const int TAB_W = 130, TAB_H = 34, TAB_FRAMES = 3;
const COLORREF BACK = RGB(0x16, 0x1B, 0x24), BORDER = RGB(0x2E, 0x3A, 0x4C);
const Gdiplus::ARGB TAB_FILL[TAB_FRAMES] = {0xFF222B38, 0xFF2F3C4F, 0xFF3D6FA8};
const Gdiplus::ARGB TAB_TEXT[TAB_FRAMES] = {0xFF8A9AB0, 0xFFD8E2EE, 0xFFFFFFFF};
const wchar_t* const TAB_LABELS[] = {L"Pictures", L"Panels", L"About"};
const wchar_t* const MODE_NAMES[] = {L"aligned", L"tiled", L"stretched", L"nine-grid", L"margins", L"custom"};
enum { ID_STRIP = 500, ID_PAGE = 510, ID_PICTURE = 520, ID_LABEL = 540, ID_PHOTO = 560, ID_GIF = 561, ID_SLIDER = 562 };

std::wstring SkinPath(const wchar_t* name) { return std::wstring(GetSkinFolder().GetString()) + name; }

// Saves a GDI+ bitmap as a PNG of the skin folder.
void SavePng(Gdiplus::Bitmap& bitmap, const wchar_t* name) {
    CLSID clsid;
    if (PngEncoder(&clsid)) bitmap.Save(SkinPath(name).c_str(), &clsid, nullptr);
}

// One tab strip: three frames (normal, hover, selected), the label on each.
void WriteTabStrip(const wchar_t* name, const wchar_t* label, Gdiplus::FontFamily* family) {
    Gdiplus::Bitmap strip(TAB_W * TAB_FRAMES, TAB_H, PixelFormat32bppARGB);
    Gdiplus::Graphics g(&strip);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    // A null family falls back to the generic sans serif, and the size of 14 is in pixels, so the
    // label keeps its size at any DPI setting.
    Gdiplus::Font font(family ? family : Gdiplus::FontFamily::GenericSansSerif(), 14, Gdiplus::FontStyleRegular,
                       Gdiplus::UnitPixel);
    Gdiplus::StringFormat centre;
    centre.SetAlignment(Gdiplus::StringAlignmentCenter);
    centre.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    for (int f = 0; f < TAB_FRAMES; ++f) {
        const int x = f * TAB_W;
        MRender::DrawRoundRectange(g, (float)x + 1, 1, TAB_W - 6.0f, TAB_H - 4.0f, 6.0f, Gdiplus::Color(TAB_FILL[f]));
        if (f == 2) {
            Gdiplus::SolidBrush bar{Gdiplus::Color(0xFFFFC94A)};
            // Selected frame only: x is 260, so the bar runs from 272 to 374 at y 28, centred
            // under the label and still inside the shape, which ends at y 31.
            g.FillRectangle(&bar, x + 12, TAB_H - 6, TAB_W - 28, 2);
        }
        Gdiplus::SolidBrush text{Gdiplus::Color(TAB_TEXT[f])};
        g.DrawString(label, -1, &font, Gdiplus::RectF((float)x, 0, TAB_W - 4.0f, TAB_H - 4.0f), &centre, &text);
    }
    SavePng(strip, name);
}

// Mixes two colours channel by channel: t = 0 gives a, t = 1 gives b, and the result is opaque
// whatever alpha the inputs have. Callers must keep t within 0 to 1, or a channel leaves its eight
// bits.
DWORD Blend(DWORD a, DWORD b, double t) {
    // The mix is cut to a whole number before the shift, so no fraction spills into the channel
    // below: 0x5A and 0x1E at t = 0.5 give 60, or 0x3C.
    auto ch = [&](int s) { return (DWORD)((1 - t) * ((a >> s) & 0xFF) + t * ((b >> s) & 0xFF)) << s; };
    return 0xFF000000 | ch(16) | ch(8) | ch(0);
}

void WriteTabSkins(PaintManager* pm) {
    // The tab labels are written with the library's own font.
    Gdiplus::FontFamily* family = pm->AddTempFont(BUILTIN_FONT_FAMILY, LIB_RES_BUILTIN_FONT);
    // Must come before the first file is written, as the images below lie in this folder. The call
    // fails when the folder exists already, which does no harm, so its result is ignored.
    CreateDirectoryW(SkinPath(L"gallery").c_str(), nullptr);
    for (int i = 0; i < 3; ++i) {
        // One digit is appended, so this works for indexes 0 to 9. BuildStrip forms the same name
        // again, and both must change together.
        std::wstring name = std::wstring(L"gallery\\tab") + (wchar_t)(L'0' + i) + L".png";
        WriteTabStrip(name.c_str(), TAB_LABELS[i], family);
    }
    // A round badge for the aligned and stretched modes.
    WritePng(SkinPath(L"gallery\\badge.png").c_str(), 44, 44, [](int x, int y) -> DWORD {
        const double d = std::hypot(x - 21.5, y - 21.5);
        if (d > 21) return 0;
        return d > 18 ? 0xFFFFC94A : Blend(0xFF5AA0E6, 0xFF1E3F66, d / 18);
    });
    // A two-colour tile.
    WritePng(SkinPath(L"gallery\\tile.png").c_str(), 20, 20, [](int x, int y) -> DWORD {
        // Squares of 10 pixels, two each way, so the pattern continues without a seam when the
        // tile is repeated: (0, 0) sums to 0 and is blue, (10, 0) sums to 1 and is dark.
        return ((x / 10) + (y / 10)) % 2 ? 0xFF2A3546 : 0xFF3C6EA6;
    });
    // A framed panel for the nine-grid modes: border, inner shade.
    WritePng(SkinPath(L"gallery\\frame.png").c_str(), 24, 24, [](int x, int y) -> DWORD {
        const int edge = std::min(std::min(x, y), std::min(23 - x, 23 - y));
        return edge < 2 ? 0xFFFFC94A : edge < 4 ? 0xFF8A6A20 : Blend(0xFF304A6A, 0xFF1B2636, y / 23.0);
    });
    // Two frames side by side; the custom mode shows only the right one.
    WritePng(SkinPath(L"gallery\\pair.png").c_str(), 40, 20, [](int x, int y) -> DWORD {
        return x < 20 ? 0xFF555555 : Blend(0xFFE65A5A, 0xFF5A2A8A, (x - 20 + y) / 40.0);
    });
    // A photo strip of three state frames, each with a clear margin where
    // the frame image shows, and its frame.
    WritePng(SkinPath(L"gallery\\photo.png").c_str(), 3 * 60, 60, [](int x, int y) -> DWORD {
        const int f = x / 60, lx = x % 60;
        if (lx < 5 || lx >= 55 || y < 5 || y >= 55) return 0;
        const DWORD sky[3] = {0xFF4A7FB5, 0xFF6AA8E0, 0xFF3A6090};
        // The ridge is a sawtooth: green starts below y 40 where lx is a multiple of 20 and below
        // y 34 at lx 19, since 19 / 3 is 6. Testing it before the sky lets the ground cover it.
        if (y > 40 - (lx % 20) / 3) return Blend(0xFF2E6B3A, 0xFF1F4A28, y / 60.0);
        return std::hypot(lx - 44, y - 14) < 7 ? 0xFFFFE38A : sky[f];
    });
    WritePng(SkinPath(L"gallery\\photoframe.png").c_str(), 30, 30, [](int x, int y) -> DWORD {
        const int edge = std::min(std::min(x, y), std::min(29 - x, 29 - y));
        return edge < 2 ? 0xFFFFC94A : 0xFFE8E0D0;
    });
    // A function-button strip: normal, hover, pressed (and checked), disabled.
    WritePng(SkinPath(L"gallery\\button.png").c_str(), 4 * 40, 40, [](int x, int y) -> DWORD {
        const DWORD fills[4] = {0xFF243246, 0xFF31486A, 0xFF3D6FA8, 0xFF4A4E55};
        const int fx = x % 40;
        return fx < 2 || fx > 37 || y < 2 || y > 37 ? 0xFF0C1118 : fills[x / 40];
    });
    // A wide picture that slides in.
    WritePng(SkinPath(L"gallery\\wide.png").c_str(), 220, 90, [](int x, int y) -> DWORD {
        return (x / 22) % 2 ? Blend(0xFF3D6FA8, 0xFF1E3F66, y / 90.0) : Blend(0xFFFFC94A, 0xFFB07A10, y / 90.0);
    });
    // A spinner GIF: four frames, a quarter lit in each.
    const std::string gif = QelvoTest::AnimatedGif(
        64, 64, {0xFF161B24, 0xFF2E3A4C, 0xFFFFC94A, 0xFF5AA0E6}, 4, [](int f, int x, int y) {
            const double dx = x - 31.5, dy = y - 31.5, d = std::hypot(dx, dy);
            if (d < 16 || d > 28) return 0;
            // Quarters are numbered clockwise from the top right: 0 top right, 1 bottom right, 2
            // bottom left, 3 top left. With the centre at 31.5 neither dx nor dy is ever zero, so
            // no pixel lies between two quarters.
            const int quarter = (dx >= 0 ? (dy < 0 ? 0 : 1) : (dy >= 0 ? 2 : 3));
            // The results are indexes into the colour list above: 2 for the lit quarter, 3 for the
            // one lit a frame earlier, 1 for the rest. In frame 0 the trailing quarter is (0 + 3)
            // % 4 = 3, so the wrap-around needs no special case.
            return quarter == f ? 2 : quarter == (f + 3) % 4 ? 3 : 1;
        });
    HANDLE file = CreateFileW(SkinPath(L"gallery\\spinner.gif").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, gif.data(), (DWORD)gif.size(), &written, nullptr);
        CloseHandle(file);
    }
}

// Takes the page as an MControl but casts it to MPanel unchecked, so callers must pass a panel.
// Returns null when the control could not be made as an MText.
MControl* Label(MControl* page, UINT id, MRect rect, const wchar_t* text) {
    auto* label = dynamic_cast<MText*>(static_cast<MPanel*>(page)->CreateControl(L"MText", id, rect, text, 1, 0));
    if (label) {
        label->SetTextColor(Gdiplus::Color(0xFF8A9AB0));
        label->SetAlignment(DT_CENTER, DT_VCENTER);
    }
    return label;
}

// The pictures page: the six modes in a row, then a photo frame, a GIF and a sliding picture.
void BuildPicturesPage(MPanel* page, int top) {
    // The loop index is the place in the row, the index into these arrays and MODE_NAMES, and the
    // enumShowMode value itself. The arrays must therefore follow the order of the enum.
    const wchar_t* images[] = {L"gallery\\badge.png", L"gallery\\tile.png",  L"gallery\\badge.png",
                               L"gallery\\frame.png", L"gallery\\frame.png", L"gallery\\pair.png"};
    const int frames[] = {1, 1, 1, 1, 1, 2};
    for (int m = 0; m < 6; ++m) {
        const MRect rect(40 + m * 120, top + 20, 40 + m * 120 + 100, top + 100);
        auto* picture = dynamic_cast<MPicture*>(page->CreateControl(L"MPicture", ID_PICTURE + m, rect, L"", 1, 1));
        if (!picture) continue;
        picture->SetImage(images[m], frames[m]);
        picture->SetAlignment(DT_CENTER, DT_VCENTER);
        // The margins mode takes four separate values and so has its own setter; the other modes
        // share one setter with a single value.
        if (m == SHOW_MODE_MARGINS) picture->SetShowModeMID(6, 4, 6, 12);
        else picture->SetShowMode((enumShowMode)m, 6);
        if (m == SHOW_MODE_CUSTOM) picture->SetCustomRect(MRect(20, 0, 40, 20));
        Label(page, ID_LABEL + m, MRect(rect.left - 10, rect.bottom + 4, rect.right + 10, rect.bottom + 24), MODE_NAMES[m]);
    }
    const int row = top + 150;
    auto* photo = dynamic_cast<CPhotoFrame*>(page->CreateControl(L"CPhotoFrame", ID_PHOTO, MRect(40, row, 170, row + 130), L"", 1, 1));
    if (photo) {
        photo->SetPhotoFrame(L"gallery\\photoframe.png", 1);
        photo->SetShowMode(SHOW_MODE_NINEGRID, 4);
        photo->SetImage(L"gallery\\photo.png", 3);
    }
    Label(page, ID_LABEL + 6, MRect(20, row + 134, 200, row + 154), L"photo frame, hovered");
    auto* gif = dynamic_cast<CGifPicture*>(page->CreateControl(L"CGifPicture", ID_GIF, MRect(230, row + 20, 326, row + 116), L"", 1, 1));
    // This only loads the image; the posing step starts the animation and its timer later.
    if (gif) gif->SetImage(L"gallery\\spinner.gif", 1);
    Label(page, ID_LABEL + 7, MRect(200, row + 134, 360, row + 154), L"GIF, playing");
    auto* slider = dynamic_cast<CSliderPicture*>(page->CreateControl(L"CSliderPicture", ID_SLIDER, MRect(400, row + 10, 700, row + 120), L"", 1, 1));
    if (slider) {
        slider->SetImage(L"gallery\\wide.png", 1);
        slider->SetShowMode(SHOW_MODE_STRETCHED, 0);
    }
    Label(page, ID_LABEL + 8, MRect(400, row + 134, 700, row + 154), L"sliding in from the left");
}

// The panel-only controls on their page, each made by the page's own factory.
void BuildPanelsPage(MPanel* page, int top) {
    const Gdiplus::ARGB colours[] = {0xFF3D6FA8, 0xFFFFC94A, 0xFF5AA06A, 0xFFC05A5A};
    Label(page, ID_LABEL, MRect(40, top + 12, 740, top + 32), L"CRoundArea");
    for (int i = 0; i < 4; ++i) {
        const MRect rect(40 + i * 175, top + 36, 40 + i * 175 + 150, top + 96);
        if (auto* area = dynamic_cast<CRoundArea*>(page->CreateControl(L"CRoundArea", ID_PICTURE + i, rect, L"", 1, 1)))
            area->SetColor(Gdiplus::Color(colours[i]));
    }
    Label(page, ID_LABEL + 1, MRect(40, top + 110, 740, top + 130), L"MButton2 (one group, one checked) and MButton3 (on)");
    const wchar_t* titles[] = {L"Click", L"DPI", L"Scroll", L"Macro"};
    for (int i = 0; i < 4; ++i) {
        const MRect rect(40 + i * 120, top + 136, 140 + i * 120, top + 176);
        auto* b = dynamic_cast<MButton2*>(page->CreateControl(L"MButton2", ID_PICTURE + 10 + i, rect, L"", 1, 1));
        if (!b) continue;
        b->SetImage(L"gallery\\button.png", 4);
        b->SetTitle(titles[i]);
        if (i == 1) b->SetCheck(1);
    }
    if (auto* t = dynamic_cast<MButton3*>(page->CreateControl(L"MButton3", ID_PICTURE + 20, MRect(540, top + 136, 640, top + 176), L"", 1, 1))) {
        t->SetImage(L"gallery\\button.png", 4);
        t->SetTitle(L"On");
        t->SetCheck(1);
    }
    Label(page, ID_LABEL + 2, MRect(40, top + 190, 740, top + 210), L"ColorButtonEx (one group, one checked)");
    const Gdiplus::ARGB stages[] = {0xFFE04040, 0xFF40C060, 0xFF4080F0};
    const int values[] = {800, 1600, 3200};
    for (int i = 0; i < 3; ++i) {
        const MRect rect(40 + i * 230, top + 216, 40 + i * 230 + 210, top + 246);
        auto* r = dynamic_cast<ColorButtonEx*>(page->CreateControl(L"ColorButtonEx", ID_PICTURE + 30 + i, rect, L"", 1, 1));
        if (!r) continue;
        // The shared name ties the three buttons together. It is set before SetCheck, so a button
        // already belongs to its group when it is checked.
        r->SetGroupName(L"stages");
        r->SetColor(Gdiplus::Color(stages[i]));
        r->SetShowEdit(1);
        r->SetValue(values[i]);
        if (i == 1) r->SetCheck(1);
    }
    if (auto* text = dynamic_cast<MText*>(page->CreateControl(L"MText", ID_LABEL + 3, MRect(40, top + 280, 740, top + 320),
                                                              L"One MTabLayout page per tab: only the selected page shows.", 1, 0))) {
        text->SetTextColor(Gdiplus::Color(0xFFD8E2EE));
        text->SetFont(Manager::GetFontName(), 16, Gdiplus::FontStyleRegular);
    }
}

// Returns null when the tab control cannot be created; the skins are written by then but no page
// exists. Both callers ignore the result, and the posing steps test the controls they look up.
MTabCtrl* BuildStrip(MDialog& frame, int selected) {
    frame.GetPaintManager()->SetBackColor(BACK, BORDER);
    WriteTabSkins(frame.GetPaintManager());
    auto* strip = dynamic_cast<MTabCtrl*>(frame.CreateControl(L"MTabCtrl", ID_STRIP, STRIP, L"", 1, 1));
    if (!strip) return nullptr;
    // Without padding the first tab starts at STRIP.left, which the hover point of the panels page
    // counts on.
    strip->SetLeftRightPading(0, 0);
    const MRect pageRect(STRIP.left, STRIP.top + TAB_H, STRIP.right, STRIP.bottom);
    for (int i = 0; i < 3; ++i) {
        auto* page = static_cast<MPanel*>(strip->CreatePanel(L"MTabLayout", ID_PAGE + i, pageRect));
        if (i == 0) BuildPicturesPage(page, pageRect.top);
        if (i == 1) BuildPanelsPage(page, pageRect.top);
        if (i == 2) Label(page, ID_LABEL + 20, MRect(40, pageRect.top + 40, 740, pageRect.top + 70), L"Qelvo tabs and pictures");
        std::wstring image = std::wstring(L"gallery\\tab") + (wchar_t)(L'0' + i) + L".png";
        const wchar_t* tips[] = {L"Pictures in six show modes", L"Controls made by a page", L"About this page"};
        strip->InsertItem(ID_PAGE + i, tips[i], image.c_str(), page, TAB_FRAMES, 0);
    }
    // Selected last, when all three items exist, so either index passed in is valid.
    strip->SetSelectItem(selected);
    return strip;
}

// Puts the pointer over a client point of the frame and moves it there twice
// (the second move is the one that keeps a hover and shows a tooltip).
void HoverAt(MDialog& frame, int x, int y) {
    HWND hwnd = frame.GetSafeHwnd();
    // SetCursorPos wants screen coordinates while WM_MOUSEMOVE carries client ones, so a copy is
    // converted and x and y stay as they are.
    POINT at = {x, y};
    ClientToScreen(hwnd, &at);
    SetCursorPos(at.x, at.y);
    // SendMessage returns only after the move is handled. The second move lies one pixel lower, so
    // it reports a new position.
    for (int i = 0; i < 2; ++i) SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y + i));
}

PageRegistrar g_picturesTab({60, L"tabs", PAGE_W, PAGE_H,
    [](MDialog& frame, MRect) { BuildStrip(frame, 0); },
    [](MDialog& frame) {
        PaintManager* pm = frame.GetPaintManager();
        if (auto* gif = dynamic_cast<CGifPicture*>(pm->GetControl(ID_GIF))) {
            gif->SetRunState(1, 0);
            pm->AddMTimer(gif);
            pm->SetMTimer(10);
        }
        if (auto* slider = dynamic_cast<CSliderPicture*>(pm->GetControl(ID_SLIDER))) {
            slider->SetVisible(1);  // it hid itself at the first paint, before it ran
            slider->SetRun(1, SLIDER_MODE_LEFT);
            // The steps are made by hand, so how far these calls move the picture depends on their
            // number and not on elapsed time.
            for (int i = 0; i < 62; ++i) slider->OnControlTimer();  // caught part of the way in
        }
        if (MControl* photo = pm->GetControl(ID_PHOTO)) {
            const MRect r = photo->GetRect();
            HoverAt(frame, r.left + 40, r.top + 40);
        }
        PumpFor(400);
    }});

// The third tab starts at 20 + 2 * 130 = 280, so the pointer lands at (320, 32), well inside it,
// while the second tab is the selected one.
PageRegistrar g_panelsTab({61, L"tabs-panels", PAGE_W, PAGE_H,
    [](MDialog& frame, MRect) { BuildStrip(frame, 1); },
    [](MDialog& frame) { HoverAt(frame, STRIP.left + 2 * TAB_W + 40, STRIP.top + 12); }});

} // namespace

} // namespace Gallery
