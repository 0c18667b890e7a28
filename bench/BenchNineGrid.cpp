// Benchmark of a frame's background image: a small repaint of a large frame
// whose background is a nine-grid skin, against the same repaint with the
// image drawn at its natural size (no stretching).
#include "BenchSupport.h"
#include "Folders.h"
#include <cstdio>

using namespace Qelvo;
using namespace Bench;

namespace {

constexpr int SIDE = 1000;                  // the frame's client, square
constexpr int SKIN = 48, CORNER = 12;       // the skin and its corner
const wchar_t* const SKIN_FILE = L"bench_ninegrid.bmp";

// Writes a SKIN x SKIN bitmap of shaded cells into the skin folder.
bool WriteSkin() {
    CreateDirectoryW(GetSkinFolder(), nullptr);
    BYTE* bits = nullptr;
    MemorySurface surface;
    if (!surface.CreateDIB(nullptr, SKIN, SKIN, &bits) || !bits) return false;
    for (int y = 0; y < SKIN; ++y)
        for (int x = 0; x < SKIN; ++x) ((DWORD*)bits)[y * SKIN + x] = 0xFF000000 | (x * 5) << 16 | (y * 5) << 8 | 0x40;
    return MRender::SaveBitmapToFile(surface.Bitmap(), GetSkinFolder() + SKIN_FILE) == 1;
}

// A frame of SIDE x SIDE with the skin as its background.
struct SkinnedFrame : MDialog {
    HWND Open(enumBackMode mode) {
        HWND hwnd = Create(nullptr, L"bench", WS_POPUP | WS_VISIBLE, 0, MRect(0, 0, SIDE, SIDE));
        GetPaintManager()->LoadBKImage(MString(SKIN_FILE));
        GetPaintManager()->SetBackMode(mode, CORNER);
        UpdateWindow(hwnd);
        Pump();
        return hwnd;
    }
};

// Invalidates rect and paints it at once.
void Repaint(HWND hwnd, const RECT& rect) {
    InvalidateRect(hwnd, &rect, FALSE);
    UpdateWindow(hwnd);
}

void Run() {
    if (!WriteSkin()) {
        printf("\nnine-grid background: the skin could not be written\n");
        return;
    }
    SkinnedFrame normal, nineGrid;
    HWND plain = normal.Open(BACK_MODE_NORMAL);
    HWND stretched = nineGrid.Open(BACK_MODE_NINEGRID);
    Header("Background image (1000 x 1000 frame; medians)");
    // A rectangle inside the stretched centre, and one across a corner's edge.
    const RECT centre = {495, 495, 505, 505}, border = {5, 5, 15, 15};
    const RECT whole = {0, 0, SIDE, SIDE};
    double floorUs, oursUs;
    Interleaved(7, 40, [&] { Repaint(plain, centre); }, [&] { Repaint(stretched, centre); }, floorUs, oursUs);
    Row("nine-grid background: 10 x 10 repaint in the centre", oursUs, "the same, image at natural size", floorUs,
        "<= 3");
    Interleaved(7, 40, [&] { Repaint(plain, border); }, [&] { Repaint(stretched, border); }, floorUs, oursUs);
    Row("nine-grid background: 10 x 10 repaint at a corner", oursUs, "the same, image at natural size", floorUs,
        "<= 3");
    Interleaved(3, 2, [&] { Repaint(plain, whole); }, [&] { Repaint(stretched, whole); }, floorUs, oursUs);
    Row("nine-grid background: whole 1000 x 1000 client", oursUs, "the same, image at natural size", floorUs);
    normal.DestroyWindow();
    nineGrid.DestroyWindow();
    DeleteFileW(GetSkinFolder() + SKIN_FILE);
}

const Section s_section(Run);

} // namespace
