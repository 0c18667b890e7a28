// The text page: areas (plain, framed, washed, both gradients) over a
// background image, a round area, one- and multi-line labels, both sliders
// with their captions, text fields (tip, text, mask and icon, one box open),
// both number edits (one disabled) and a focused spin field. The frame's
// multimedia timer runs, so a drag of a slider's thumb follows the pointer
// on its ticks.
#include "Gallery.h"
#include <cstdlib>

using namespace Qelvo;

namespace Gallery {

namespace {

// The page is four bands built from top to bottom: areas, labels, sliders and edits, the last
// three each on a backing area made before the controls that lie on it. Skin files are written
// before anything names them. Make creates a control by class name, and Label, Slider and Field
// add the settings their kind shares; these three return null when the result is not of the
// expected class. Classes that only panels create sit in an MPanel added to the frame first. After
// the build, OpenOneBox finds two controls by their IDs.
const wchar_t* const BACK_FILE = L"gallery_text_back.png";     // diagonal stripes
const wchar_t* const THUMB_FILE = L"gallery_slider_thumb.png";  // 4 frames of 24 x 24
const wchar_t* const LINE_TRACK_FILE = L"gallery_slider_line.png";
const wchar_t* const LIGHT_TRACK_FILE = L"gallery_slider_light.png";  // empty row over filled row
const int PAGE_W = 720, PAGE_H = 640;
const wchar_t* const EDIT_FILE = L"gallery_edit.png";          // 4 looks of 32 x 32, corner 10
const wchar_t* const EDIT_ICON_FILE = L"gallery_edit_icon.png"; // 4 frames of 16 x 16
const wchar_t* const NUMBER_FILE = L"gallery_number.png";       // 4 looks of 24 x 24, corner 6
const wchar_t* const SPIN_FILE = L"gallery_spin.png";           // 4 looks of 24 x 24, corner 6
const UINT MTIMER_MS = 15;
const COLORREF LABEL_BACK = RGB(0x18, 0x1E, 0x28);

void WritePageSkins() {
    const MString skins = GetSkinFolder();
    WritePng(skins + BACK_FILE, PAGE_W, PAGE_H, [](int x, int y) -> DWORD {
        // x + y is constant along a diagonal and is cut into steps of 24, so stripes alternate:
        // (0, 0) gives 0, the lighter colour, and (24, 0) gives 1, the darker.
        const bool stripe = ((x + y) / 24) % 2 == 0;
        return stripe ? 0xFF2A3A52 : 0xFF1A2433;
    });
    WritePng(skins + THUMB_FILE, 4 * 24, 24, [](int x, int y) -> DWORD {
        // d is a squared distance, which avoids a root: 121 is a radius of 11 and 81 one of 9, so
        // the rim is about two pixels wide. Nothing depends on x / 24, so the four frames are
        // identical.
        const int cx = x % 24 - 12, cy = y - 12, d = cx * cx + cy * cy;
        if (d > 121) return 0x00000000;
        return d > 81 ? 0xFF2E6FB0 : 0xFFE8F0FA;
    });
    // A box with a one-pixel border: the border colour says the state.
    auto box = [](int size, const DWORD (&border)[4], const DWORD (&fill)[4]) {
        // Everything is captured by value, the two colour arrays included, so the returned
        // function does not refer to the parameters of the finished call.
        return [size, border, fill](int x, int y) -> DWORD {
            // For size 32, x = 40 is frame 1, column 8. The sheet must be no wider than 4 * size,
            // or i would run past the four colours.
            const int i = x / size, lx = x % size;
            const bool edge = lx == 0 || y == 0 || lx == size - 1 || y == size - 1;
            return edge ? border[i] : fill[i];
        };
    };
    const DWORD borders[4] = {0xFF9AA6B4, 0xFF5A8FD0, 0xFF2E6FB0, 0xFFC4CAD2};
    const DWORD fills[4] = {0xFFF7F9FC, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFE4E8EE};
    WritePng(skins + EDIT_FILE, 4 * 32, 32, box(32, borders, fills));
    WritePng(skins + NUMBER_FILE, 4 * 24, 24, box(24, borders, fills));
    WritePng(skins + SPIN_FILE, 4 * 24, 24, box(24, borders, fills));
    WritePng(skins + EDIT_ICON_FILE, 4 * 16, 16, [](int x, int y) -> DWORD {
        const int i = x / 16, cx = x % 16 - 6, cy = y - 6, d = cx * cx + cy * cy;
        const DWORD ink = i == 2 ? 0xFF2E6FB0 : (i == 1 ? 0xFF5A8FD0 : 0xFF7A8694);
        if (d >= 12 && d <= 25) return ink;                       // the lens
        if (x % 16 == y && y >= 10 && y <= 14) return ink;        // the handle
        return 0x00000000;
    });
    // The step and arrow buttons the number edits and the spin field make.
    auto glyph = [](int size, int kind) {
        return [size, kind](int x, int y) -> DWORD {
            // An odd size such as 15 gives an exact middle: c is 7, and the plus arms cover
            // columns 3 to 11.
            const int i = x / size, lx = x % size, c = size / 2;
            const DWORD ink = i == 3 ? 0xFFB0B8C2 : (i == 2 ? 0xFF2E6FB0 : (i == 1 ? 0xFF5A8FD0 : 0xFF55606C));
            bool on = false;
            if (kind == 0) on = (y == c && lx > 2 && lx < size - 3) || (lx == c && y > 2 && y < size - 3);  // plus
            if (kind == 1) on = y == c && lx > 2 && lx < size - 3;                                       // minus
            // Integer halving widens the triangle every second row: at size 10, c is 5, row 2 is
            // one pixel wide and row 7 is five. The next line counts from the bottom instead and
            // gives the mirror image.
            if (kind == 2) on = y >= 2 && y < size - 2 && abs(lx - c) <= (y - 2) / 2;                   // up
            if (kind == 3) on = y >= 2 && y < size - 2 && abs(lx - c) <= (size - 3 - y) / 2;            // down
            return on ? ink : 0x00000000;
        };
    };
    // No SetImage call on this page names these six files; the controls' own buttons use them, so
    // the names must stay as they are.
    WritePng(skins + L"img_btn_addvalue.png", 4 * 15, 15, glyph(15, 0));
    WritePng(skins + L"img_btn_subtract.png", 4 * 15, 15, glyph(15, 1));
    WritePng(skins + L"img_btn_value_up.png", 4 * 10, 10, glyph(10, 2));
    WritePng(skins + L"img_btn_value_down.png", 4 * 10, 10, glyph(10, 3));
    WritePng(skins + L"img_spin_up.png", 4 * 12, 12, glyph(12, 2));
    WritePng(skins + L"img_spin_down.png", 4 * 12, 12, glyph(12, 3));
    WritePng(skins + LINE_TRACK_FILE, 4, 4, [](int, int) -> DWORD { return 0xFF394451; });
    WritePng(skins + LIGHT_TRACK_FILE, 64, 12, [](int x, int y) -> DWORD {
        if (y < 6) return 0xFF3A4250;
        // The lowest hex digit repeats every 8 columns: x = 7 adds 14, x = 8 adds 0. The sum ends
        // in 0xFE at most, so the blue channel never carries into green.
        return 0xFF40A0F0 + (DWORD)((x * 2) & 0x0F);
    });
}

MControl* Make(MDialog& frame, LPCWSTR name, UINT id, MRect rect, LPCWSTR text = L"") {
    return frame.CreateControl(name, id, rect, text, 1, 1);
}

MText* Label(MDialog& frame, UINT id, MRect rect, LPCWSTR text, Gdiplus::ARGB colour = 0xFFB8D3EF) {
    auto* label = dynamic_cast<MText*>(Make(frame, L"MText", id, rect, text));
    if (label) label->SetTextColor(Gdiplus::Color(colour));
    return label;
}

void BuildAreas(MDialog& frame) {
    // Captions of the area row.
    const wchar_t* captions[] = {L"plain", L"framed", L"wash (default)", L"top to bottom", L"bottom to top", L"round"};
    // Columns are 115 apart and 105 wide, so the sixth spans 595 to 700. The areas use the same
    // grid, and the round area repeats these numbers by hand.
    for (int i = 0; i < 6; ++i) Label(frame, 300 + i, MRect(20 + i * 115, 20, 125 + i * 115, 40), captions[i]);
    auto area = [&](int i, UINT id) { return dynamic_cast<CArea*>(Make(frame, L"CArea", id, MRect(20 + i * 115, 44, 125 + i * 115, 124))); };
    if (CArea* a = area(0, 10)) a->SetTransparent(0, 0, RGB(0xE0, 0x80, 0x3A));
    if (CArea* a = area(1, 11)) {
        a->SetFrame(1, Gdiplus::Color(0xFFFFFFFF), 1);
        a->SetTransparent(0, 0, RGB(0x30, 0x60, 0x90));
    }
    area(2, 12);
    // This and the next area differ from the plain one in the first two arguments, 0 and 100,
    // whose order turns the gradient round.
    if (CArea* a = area(3, 13)) a->SetTransparent(0, 100, RGB(0x80, 0xE0, 0xFF));
    if (CArea* a = area(4, 14)) a->SetTransparent(100, 0, RGB(0xFF, 0xD0, 0x60));
    // A round area lives in panels only: a plain panel holds it.
    auto* panel = new MPanel(&frame, 15, MRect(595, 44, 700, 124), 1, 1);
    // The panel joins the frame before it creates its child. The child's rectangle is in frame
    // coordinates too, here equal to the panel's own.
    AddOwnControl(frame, panel);
    if (auto* round = dynamic_cast<CRoundArea*>(panel->CreateControl(L"CRoundArea", 16, MRect(595, 44, 700, 124), L"", 1, 1)))
        round->SetColor(Gdiplus::Color(0xFF5AB46E));
}

void BuildLabels(MDialog& frame) {
    if (CArea* back = dynamic_cast<CArea*>(Make(frame, L"CArea", 20, MRect(20, 140, 700, 230)))) back->SetTransparent(0, 0, LABEL_BACK);
    Label(frame, 21, MRect(30, 146, 330, 170), L"A label on one line");
    if (MText* t = Label(frame, 22, MRect(30, 172, 200, 196),
                         L"A label far too long for its box ends in an ellipsis", 0xFFE0E0E0))
        t->SetAlignment(DT_LEFT);
    if (MText* t = Label(frame, 23, MRect(360, 146, 690, 226),
                         L"A multi-line label wraps its words and sits centred vertically in its box, "
                         L"whatever its vertical alignment says.",
                         0xFFFFE0A0)) {
        t->EnableMultiLine(1);
        t->SetAlignment(DT_CENTER);
    }
}

// Sets what both slider kinds share. The maximum precedes the progress, so 64 of 200 is set
// against its own range; the rectangle is given again after the images, and the progress comes
// last.
SliderBase* Slider(MDialog& frame, LPCWSTR name, UINT id, MRect rect, LPCWSTR track, int progress, int maximum) {
    auto* s = dynamic_cast<SliderBase*>(Make(frame, name, id, rect));
    if (!s) return nullptr;
    s->SetImage(track, 1);
    s->SetThumbImage(THUMB_FILE);
    s->SetMaxProgress(maximum);
    s->SetRect(rect);
    s->SetProgress(progress);
    return s;
}

void BuildSliders(MDialog& frame) {
    if (CArea* back = dynamic_cast<CArea*>(Make(frame, L"CArea", 40, MRect(20, 246, 700, 440)))) back->SetTransparent(0, 0, RGB(0xDC, 0xE4, 0xEE));
    Label(frame, 41, MRect(30, 252, 330, 272), L"MSlider with its caption", 0xFF1A2433);
    if (auto* s = dynamic_cast<MSlider*>(Slider(frame, L"MSlider", 42, MRect(30, 280, 330, 330), LINE_TRACK_FILE, 37, 100))) {
        s->SetTitle(L"Volume ");
        s->SetShowText(1);
    }
    if (auto* s = dynamic_cast<MSlider*>(Slider(frame, L"MSlider", 43, MRect(30, 350, 330, 400), LINE_TRACK_FILE, 64, 200))) {
        s->SetTitle(L"Scale 10: ");
        s->SetScale(10);
        s->SetShowText(1);
    }
    Label(frame, 44, MRect(380, 252, 690, 272), L"LightSlider", 0xFF1A2433);
    Slider(frame, L"LightSlider", 45, MRect(380, 280, 690, 320), LIGHT_TRACK_FILE, 3, 10);
    if (SliderBase* s = Slider(frame, L"LightSlider", 46, MRect(380, 340, 690, 380), LIGHT_TRACK_FILE, 8, 10)) s->SetEnabled(0);
    Label(frame, 47, MRect(380, 386, 690, 406), L"disabled", 0xFF505A68);
}

// The tip is passed as the creation text and the content through SetTitle. A null text leaves the
// title unset, so the field shows its tip, as field 62 does; fields with content and no need of a
// tip pass an empty one.
MEdit* Field(MDialog& frame, UINT id, MRect rect, LPCWSTR tip, LPCWSTR text) {
    auto* edit = dynamic_cast<MEdit*>(Make(frame, L"MEdit", id, rect, tip));
    if (!edit) return nullptr;
    edit->SetImage(EDIT_FILE, 4);
    edit->SetEditBKColor(RGB(0xFF, 0xFF, 0xFF));
    if (text) edit->SetTitle(text);
    return edit;
}

void BuildEdits(MDialog& frame) {
    if (CArea* back = dynamic_cast<CArea*>(Make(frame, L"CArea", 60, MRect(20, 456, 700, 626)))) back->SetTransparent(0, 0, RGB(0xEE, 0xF1, 0xF5));
    Label(frame, 61, MRect(30, 460, 240, 480), L"MEdit: tip, text, mask, icon", 0xFF1A2433);
    Field(frame, 62, MRect(30, 484, 230, 516), L"Search devices", nullptr);
    Field(frame, 63, MRect(30, 526, 230, 558), L"", L"Left button");
    if (MEdit* e = Field(frame, 64, MRect(30, 568, 230, 600), L"Password", L"secret")) {
        e->EnablePassWord(1);
        e->SetPassWordChar(0x2022);  // a bullet the gallery's font has
        e->SetIconImage(EDIT_ICON_FILE, 4);
    }
    Label(frame, 65, MRect(250, 460, 450, 480), L"a box open", 0xFF1A2433);
    // OpenOneBox looks this field up by ID 66, and the spin field below by 68, so the numbers must
    // change together.
    Field(frame, 66, MRect(250, 484, 450, 516), L"", L"typing here");
    Label(frame, 67, MRect(250, 540, 450, 560), L"MSpinButton, focused", 0xFF1A2433);
    if (auto* spin = dynamic_cast<MSpinButton*>(Make(frame, L"MSpinButton", 68, MRect(250, 568, 340, 598)))) {
        spin->SetImage(SPIN_FILE, 4);
        spin->SetCurValue(42);
    }
    // The number edits are made by panels only.
    Label(frame, 69, MRect(480, 460, 690, 480), L"number edits, one disabled", 0xFF1A2433);
    auto* panel = new MPanel(&frame, 70, MRect(470, 484, 700, 540), 1, 1);
    AddOwnControl(frame, panel);
    if (auto* n = dynamic_cast<NumberEditBase*>(panel->CreateControl(L"NumberEdit", 71, MRect(480, 490, 580, 516), L"", 1, 1))) {
        n->SetImage(NUMBER_FILE, 4);
        n->SetTitle(L"12");
    }
    if (auto* n = dynamic_cast<NumberEditBase*>(panel->CreateControl(L"NumberEdit2", 72, MRect(600, 490, 690, 516), L"", 1, 1))) {
        n->SetImage(NUMBER_FILE, 4);
        n->SetTitle(L"7");
        n->SetEnabled(0);
    }
}

// Opens the box of one field and focuses the spin field.
void OpenOneBox(MDialog& frame) {
    PaintManager* pm = frame.GetPaintManager();
    // The two take focus in different ways: the field becomes the manager's focus control, then
    // the spin field is told directly, without a second SetFocusControl that would name another
    // control in the field's place.
    if (MControl* field = pm->GetControl(66)) pm->SetFocusControl(field);
    if (MControl* spin = pm->GetControl(68)) spin->SetControlFocus(1);
}

const PageRegistrar kTextPage(Page{
    20, L"text", PAGE_W, PAGE_H,
    [](MDialog& frame, MRect) {
        WritePageSkins();
        frame.GetPaintManager()->LoadBKImage(BACK_FILE);
        BuildAreas(frame);
        BuildLabels(frame);
        BuildSliders(frame);
        BuildEdits(frame);
        // Ticks for the sliders' polled drags.
        frame.GetPaintManager()->SetMTimer(MTIMER_MS);
    },
    OpenOneBox,
});

} // namespace
} // namespace Gallery
