// The drawing functions section: image strips, nine-grid, gradients, rounded
// rectangles, transitions and text, all drawn by one control of the gallery.
#include "Gallery.h"
#include <vector>

using namespace Qelvo;

namespace Gallery {

namespace {

// One control paints samples of the library's image, shape, gradient, transition and text drawing
// at fixed offsets from its own top left corner. WriteSkins has to run before BuildRenderSection
// for the image samples to appear, because the constructor loads both PNG files once and the
// drawing code skips an image that is null. DrawControl goes through the samples from top to
// bottom, using Label for headings and DrawTransitions for the pair that needs an off-screen
// source. The headings and the boxed text share the font made in the constructor.
const wchar_t* const STRIP_FILE = L"gallery_strip.png";   // 4 frames of 32 x 32
const wchar_t* const FRAME_FILE = L"gallery_frame.png";   // 24 x 24 nine-grid, corner 8

// One control that draws every kind of picture the drawing functions make.
class RenderShowcase : public MControl {
public:
    RenderShowcase(MObject* parent, MRect rect) : MControl(parent, 100, rect, 1, 1, 0) {
        m_strip.reset(MRender::LoadImageFromFile(GetSkinFolder() + STRIP_FILE));
        m_frame.reset(MRender::LoadImageFromFile(GetSkinFolder() + FRAME_FILE));
        LOGFONTW lf = {};
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
        lstrcpynW(lf.lfFaceName, Manager::GetFontName(), LF_FACESIZE);
        // A negative height asks GDI for a character height of 15 units; a positive one would
        // count the internal leading as well and give smaller glyphs.
        lf.lfHeight = -15;
        m_font.Reset(CreateFontIndirectW(&lf));
    }

    // --- MControl ---
    int DrawControl(HDC& hdc, MRect) override {
        const MRect& r = m_rcControl;
        int x = r.left, y = r.top;
        Label(hdc, x, y, L"Image strip: 4 states");
        {
            // The Graphics object lives only in this block, so it is gone before the gradients
            // below draw on the same DC.
            Gdiplus::Graphics g(hdc);
            // A null strip ends the loop before its first pass. Frame 2 is read from x 64 of the
            // strip and lands 88 pixels right of the control's edge.
            for (int i = 0; m_strip && i < 4; ++i)
                MRender::DrawImageFrame(g, m_strip.get(), MRect(x + i * 44, y + 24, x + i * 44 + 32, y + 56), i * 32, 0, 32, 32, 0);
            Label(hdc, x + 220, y, L"Nine-grid skin");
            if (m_frame) MRender::DrawImageFrame(g, m_frame.get(), MRect(x + 220, y + 24, x + 420, y + 110), 0, 0, 24, 24, 8);
            Label(hdc, x + 450, y, L"Rounded rectangles");
            g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
            MRender::DrawRoundRectange(g, (float)x + 450, (float)y + 24, 120.f, 60.f, 6.f, Gdiplus::Color(0xFF78A6D8), 2.f, true,
                                       Gdiplus::Color(0xFF1E2A3A));
            MRender::DrawRoundRectange(g, (float)x + 590, (float)y + 24, 120.f, 60.f, 12.f, Gdiplus::Color(0xFFE0803A));
        }
        Label(hdc, x, y + 130, L"Gradients (vertical, horizontal, half transparent)");
        MRect g1(x, y + 154, x + 200, y + 234), g2(x + 220, y + 154, x + 420, y + 234), g3(x + 440, y + 154, x + 640, y + 234);
        MRender::DrawGradient(hdc, g1, 0xFF2050A0, 0xFF80E0FF, true, 64);
        MRender::DrawGradient(hdc, g2, 0xFFA02050, 0xFFFFC080, false, 8);
        // Both ends are white and only the alpha falls, from 0xFF to 0, so the fade does not
        // darken on its way to transparent.
        MRender::DrawGradient(hdc, g3, 0xFFFFFFFF, 0x00FFFFFF, true, 64);
        Label(hdc, x, y + 250, L"Transitions");
        DrawTransitions(hdc, x, y + 274);
        Label(hdc, x + 440, y + 250, L"GDI text, centred in a box");
        MRect box(x + 440, y + 274, x + 700, y + 340);
        MRender::FillSolidRect(hdc, &box, RGB(0x22, 0x2A, 0x36));
        MRender::DrawTextW(hdc, box, L"Open Sans Semibold", RGB(0xFF, 0xFF, 0xFF), m_font, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return 1;
    }

private:
    void Label(HDC hdc, int x, int y, LPCWSTR text) {
        // The box is 400 wide although the neighbouring heading may start 220 further right, so a
        // heading's text has to stay shorter than that gap.
        MRect rc(x, y, x + 400, y + 20);
        MRender::DrawTextW(hdc, rc, text, RGB(0xB8, 0xD3, 0xEF), m_font, DT_LEFT | DT_SINGLELINE);
    }

    void DrawTransitions(HDC& hdc, int x, int y) {
        const int w = 200, h = 60;
        MemorySurface src;
        // Without the off-screen surface only the two transitions are left out; the rest of the
        // control still draws.
        if (!src.CreateCompatible(hdc, w, h)) return;
        HDC sdc = src.DC();
        MRender::DrawGradient(sdc, MRect(0, 0, w, h), 0xFFFFD040, 0xFFFF6020, false, 64);
        HDC dst = hdc;
        MRender::DrawVerticalTransition(dst, sdc, MRect(x, y, x + w, y + h), MRect(0, 0, w, h), 0, 100);
        MRender::DrawHorizontalTransition(dst, sdc, MRect(x + 220, y, x + 220 + w, y + h), MRect(0, 0, w, h), 0, 100);
    }

    struct ImageDeleter { void operator()(Gdiplus::Image* i) const { delete i; } };
    // The control owns both images, so it must be destroyed before GDI+ is shut down.
    std::unique_ptr<Gdiplus::Image, ImageDeleter> m_strip, m_frame;
    GdiObject<HFONT> m_font;
};

} // namespace

void WriteSkins() {
    MString skin = GetSkinFolder();
    CreateDirectoryW(skin, nullptr);
    const DWORD states[4] = {0xFF3A4A60, 0xFF4F6A8A, 0xFF78A6D8, 0xFF555555};
    WritePng(skin + STRIP_FILE, 128, 32, [&](int x, int y) {
        // Coordinates are taken from the frame's centre, and 196 is a radius of 14 squared. Pixel
        // (40, 16) is column 8 of frame 1: cx is -8 and cy is 0, 64 is within 196, so it gets
        // states[1].
        int cx = x % 32 - 16, cy = y - 16;
        return (cx * cx + cy * cy <= 196) ? states[x / 32] : 0u;
    });
    WritePng(skin + FRAME_FILE, 24, 24, [](int x, int y) {
        bool edge = x < 2 || y < 2 || x > 21 || y > 21;
        bool corner = (x < 8 || x > 15) && (y < 8 || y > 15);
        // The edge is tested first because pixel (0, 0) is both edge and corner and has to take
        // the border colour.
        return edge ? 0xFF78A6D8u : corner ? 0xFF2A3A50u : 0xFF1A2230u;
    });
}

void BuildRenderSection(MDialog& frame, MRect area) {
    AddOwnControl(frame, new RenderShowcase(&frame, area));
}

} // namespace Gallery
