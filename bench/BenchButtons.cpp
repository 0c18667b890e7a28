// The button family's rows: hovering one push button among 200 against the
// bare window's paint of the same rectangle, and 500 push buttons made,
// painted and destroyed against 500 native buttons, with GDI handles each.
#include "BenchSupport.h"
#include "Folders.h"
#include <cstdio>
#include <vector>

using namespace Qelvo;

namespace Bench {

namespace {

const wchar_t* const BENCH_STRIP = L"bench_button.bmp";

// A four-frame strip (solid frames) in the skin folder, as a host ships one.
void WriteStrip() {
    CreateDirectoryW(GetSkinFolder(), nullptr);
    const int fw = 40, fh = 28;
    // One solid colour per frame. The strip is 4 x 40 = 160 pixels wide, so pixel column 85 falls
    // in frame 85 / 40 = 2.
    const DWORD frames[4] = {0xFF2B3E5A, 0xFF3A5884, 0xFF1B293C, 0xFF3A3D42};
    WindowDC screen(nullptr);
    BYTE* bits = nullptr;
    GdiObject<HBITMAP> dib(MRender::CreateARGB32Bitmap(screen, 4 * fw, fh, &bits));
    // Without a bitmap no strip is written, and the rows below still run.
    if (!dib || !bits) return;
    DWORD* px = reinterpret_cast<DWORD*>(bits);
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < 4 * fw; ++x) px[y * 4 * fw + x] = frames[x / fw];
    MRender::SaveBitmapToFile(dib, GetSkinFolder() + BENCH_STRIP);
}

// Puts one button in cell i of a count-cell grid and hands the raw pointer to the frame's control
// list. The 500-button run empties that list again through ClearControls.
MButton* AddButton(BenchFrame& frame, int i, int count) {
    auto* b = new MButton(&frame, 2000 + i, Cell(i, count), L"OK", 1, 1);
    b->SetManager(frame.Manager());
    b->SetImage(BENCH_STRIP, 4);
    frame.GetControls()->push_back(b);
    return b;
}

void ButtonRows() {
    const int reps = 7;
    Header("Buttons");
    WriteStrip();
    {
        // Hover: a move into the button and one out of it, each a state change.
        const int count = 200;
        BareWindow bare;
        // Passing false leaves out the cached controls, so the frame holds nothing but the
        // MButtons added below.
        BenchFrame frame(count, false);
        HWND hwnd = frame.Open();
        MButton* target = nullptr;
        for (int i = 0; i < count; ++i) {
            MButton* b = AddButton(frame, i, count);
            if (i == count / 2) target = b;
        }
        // Open painted the frame while it was still empty. This paint draws the buttons before
        // timing starts, so their first draw stays out of the hover figure.
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        Pump();
        const MRect rc = target->GetRect();
        // For i = 100 of 200 the cell is (0, 160)-(60, 188), which puts the gap point at (61,
        // 189), outside every button.
        const MPoint gap = GapPoint(count / 2, count);
        bool inside = false;
        double floor = 0, ours = 0;
        Interleaved(
            reps, 200,
            [&] {
                InvalidateRect(bare.Handle(), &rc, FALSE);
                UpdateWindow(bare.Handle());
            },
            [&] {
                // The flag flips on each call, so every move crosses the button's edge. A batch of
                // 200 is 100 entries and 100 exits; a move that stayed on one side would change no
                // state.
                inside = !inside;
                const MPoint pt = inside ? MPoint(rc.left + 5, rc.top + 5) : gap;
                SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
                // Paints whatever the move invalidated at once, so that the repaint falls inside
                // the timed call.
                UpdateWindow(hwnd);
            },
            floor, ours);
        Row("hover one MButton among 200 (move, state repaint)", ours, "bare window, same rectangle", floor,
            "<= 1.5");
        frame.DestroyWindow();
    }
    {
        const int count = 500;
        BenchFrame frame(count, false);
        HWND hwnd = frame.Open();
        NativeButtons natives(count, L"OK");
        auto nativeRun = [&] { natives.Make(); };
        auto nativeEnd = [&] { natives.Clear(); };
        auto oursRun = [&] {
            for (int i = 0; i < count; ++i) AddButton(frame, i, count);
            InvalidateRect(hwnd, nullptr, FALSE);
            UpdateWindow(hwnd);
        };
        // Empties the frame after each run, so every repetition and the resource count start from
        // no buttons.
        auto oursEnd = [&] { frame.Manager()->ClearControls(); };
        double ours, native;
        CreateDestroyMedians(reps, oursRun, oursEnd, nativeRun, nativeEnd, ours, native);
        Row("500 MButtons: create, skin, first paint, destroy", ours, "500 native BUTTON windows", native);
        double oursHandles, oursBytes, nativeHandles, nativeBytes;
        ResourcesPerControl(count, oursRun, oursEnd, oursHandles, oursBytes);
        ResourcesPerControl(count, nativeRun, nativeEnd, nativeHandles, nativeBytes);
        printf("%-52s %9.2f      %-34s %9.2f\n", "  GDI handles per painted MButton", oursHandles, "per native button",
               nativeHandles);
        fflush(stdout);
        frame.DestroyWindow();
    }
}

} // namespace

// Constructed before main, which is how ButtonRows gets into the list that RunSections walks.
const Section g_buttons(&ButtonRows);

} // namespace Bench
