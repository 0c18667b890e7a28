// Benchmark of the HSL field: a repaint that draws the field again from its
// kept map, against what any window showing such a field must do: one
// HALFTONE StretchBlt of a 360 x 180 map over the field's area plus a paint
// of that area. The map is built once per layout, so the repaint should cost
// about the stretch; a repaint from the field's own cache is set against the
// bare paint alone.
#include "BenchSupport.h"

using namespace Qelvo;
using namespace Bench;

namespace {

constexpr int FIELD_W = 233, FIELD_H = 160;  // a 195-pixel field beside its bar
constexpr int MAP_W = 360, MAP_H = 180;

struct PaletteFrame : MDialog {
    MPalette* palette = nullptr;
    HWND Open() {
        HWND hwnd = Create(nullptr, L"bench", WS_POPUP | WS_VISIBLE, 0, MRect(0, 0, FIELD_W, FIELD_H));
        palette = static_cast<MPalette*>(CreateControl(L"MPalette", 1, MRect(0, 0, FIELD_W, FIELD_H), L"", 1, 1));
        UpdateWindow(hwnd);
        Pump();
        return hwnd;
    }
};

// A map of the field's size class: a 32-bit DIB in a memory DC, and a target of the field's area.
struct StretchFloor {
    HDC mapDC = nullptr, targetDC = nullptr;
    HBITMAP map = nullptr, target = nullptr;
    HGDIOBJ oldMap = nullptr, oldTarget = nullptr;
    StretchFloor() {
        HDC screen = GetDC(nullptr);
        mapDC = CreateCompatibleDC(screen);
        targetDC = CreateCompatibleDC(screen);
        BITMAPINFO mapInfo = Argb32BitmapInfo(MAP_W, MAP_H), targetInfo = Argb32BitmapInfo(FIELD_W, FIELD_H);
        void* bits = nullptr;
        map = CreateDIBSection(screen, &mapInfo, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bits)
            for (int i = 0; i < MAP_W * MAP_H; ++i) static_cast<DWORD*>(bits)[i] = 0xFF000000u | (i * 2654435761u >> 8);
        target = CreateDIBSection(screen, &targetInfo, DIB_RGB_COLORS, &bits, nullptr, 0);
        ReleaseDC(nullptr, screen);
        oldMap = SelectObject(mapDC, map);
        oldTarget = SelectObject(targetDC, target);
        SetStretchBltMode(targetDC, HALFTONE);
        SetBrushOrgEx(targetDC, 0, 0, nullptr);
    }
    ~StretchFloor() {
        SelectObject(mapDC, oldMap);
        SelectObject(targetDC, oldTarget);
        DeleteObject(map);
        DeleteObject(target);
        DeleteDC(mapDC);
        DeleteDC(targetDC);
    }
    void Stretch() {
        StretchBlt(targetDC, 0, 0, FIELD_W, FIELD_H, mapDC, 0, 0, MAP_W, MAP_H, SRCCOPY);
        GdiFlush();
    }
};

void Run() {
    PaletteFrame frame;
    HWND hwnd = frame.Open();
    BareWindow bare;
    StretchFloor floor;
    const RECT area = {0, 0, FIELD_W, FIELD_H};
    auto barePaint = [&] {
        InvalidateRect(bare.Handle(), &area, FALSE);
        UpdateWindow(bare.Handle());
    };
    Header("HSL field repaint (233 x 160 MPalette; medians)");
    double floorUs, oursUs;
    Interleaved(7, 40,
                [&] {
                    floor.Stretch();
                    barePaint();
                },
                [&] {
                    frame.palette->UpdateControl(1, 0);
                    UpdateWindow(hwnd);
                },
                floorUs, oursUs);
    Row("MPalette repaint, drawn again", oursUs, "one StretchBlt + paint", floorUs, "<= 3");
    Interleaved(7, 40, barePaint,
                [&] {
                    InvalidateRect(hwnd, &area, FALSE);
                    UpdateWindow(hwnd);
                },
                floorUs, oursUs);
    Row("MPalette repaint, from its cache", oursUs, "bare paint of the area", floorUs, "<= 3");
    frame.DestroyWindow();
}

const Section s_section(Run);

} // namespace
