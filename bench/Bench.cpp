// Benchmark of the paint manager's hot paths. Every figure is the median of
// several repetitions that alternate with a floor measured in the same run:
// a bare window that only paints from a kept DIB (paints), a PtInRect loop in
// a window's own WM_MOUSEMOVE (routing), plain allocation (create, destroy),
// a plain move (a move with a removal), native buttons (windowless controls).
// Prints a table; it asserts nothing.
#include "BenchSupport.h"
#include <cstdio>
#include <vector>

using namespace Qelvo;
using namespace Bench;

namespace {

// Points spread over the frame, the same sequence for floor and library.
MPoint Spread(int i) { return MPoint((i * 37) % FRAME_W, (i * 53) % FRAME_H); }

LPARAM At(MPoint pt) { return MAKELPARAM(pt.x, pt.y); }

// The routing, full paint and one-repaint figures of a frame of count controls.
struct FrameFigures {
    double route, routeFloor, full, fullFloor, repaint, repaintFloor;
};

FrameFigures Measure(int count, int reps) {
    FrameFigures f = {};
    BareWindow bare;
    BenchFrame frame(count);
    HWND hwnd = frame.Open();
    for (MControl* c : *frame.GetControls()) bare.rects.push_back(c->GetRect());
    Pump();

    int a = 0, b = 0;
    const int routeBatch = count >= 10000 ? 20 : 200;
    Interleaved(reps, routeBatch, [&] { SendMessageW(bare.Handle(), WM_MOUSEMOVE, 0, At(Spread(a++))); },
                [&] { SendMessageW(hwnd, WM_MOUSEMOVE, 0, At(Spread(b++))); }, f.routeFloor, f.route);

    const int fullBatch = count >= 10000 ? 3 : 20;
    Interleaved(
        reps, fullBatch,
        [&] {
            InvalidateRect(bare.Handle(), nullptr, FALSE);
            UpdateWindow(bare.Handle());
        },
        [&] {
            InvalidateRect(hwnd, nullptr, FALSE);
            UpdateWindow(hwnd);
        },
        f.fullFloor, f.full);

    MControl* target = nullptr;
    int index = 0;
    for (MControl* c : *frame.GetControls())
        if (index++ == count / 2) target = c;
    const MRect rc = target->GetRect();
    Interleaved(
        reps, 200,
        [&] {
            InvalidateRect(bare.Handle(), &rc, FALSE);
            UpdateWindow(bare.Handle());
        },
        [&] {
            frame.OnControlUpdate(rc, 0, target);
            UpdateWindow(hwnd);
        },
        f.repaintFloor, f.repaint);
    frame.DestroyWindow();
    return f;
}

// Creating count controls in a live window and destroying them, against
// allocating and freeing as many objects of the same size in a list.
void CreateDestroy(int count, int reps, double& create, double& createFloor, double& destroy, double& destroyFloor) {
    BenchFrame frame(count, false);
    frame.Open();
    std::vector<double> c, cf, d, df;
    for (int r = 0; r < reps; ++r) {
        std::list<void*> plain;
        double t0 = Now();
        for (int i = 0; i < count; ++i) plain.push_back(::operator new(sizeof(CachedControl)));
        double t1 = Now();
        for (void* p : plain) ::operator delete(p);
        plain.clear();
        double t2 = Now();
        for (int i = 0; i < count; ++i) frame.Add(i);
        double t3 = Now();
        frame.Manager()->ClearControls();
        double t4 = Now();
        cf.push_back(t1 - t0);
        df.push_back(t2 - t1);
        c.push_back(t3 - t2);
        d.push_back(t4 - t3);
    }
    create = Median(c);
    createFloor = Median(cf);
    destroy = Median(d);
    destroyFloor = Median(df);
    frame.DestroyWindow();
}

// One move over count controls in which the first control's handler removes
// the middle one, against the same move without a removal.
void MoveWithRemoval(int count, int reps, double& removal, double& plain) {
    BenchFrame frame(count);
    HWND hwnd = frame.Open();
    auto* first = static_cast<CachedControl*>(frame.GetControls()->front());
    std::vector<double> withRemoval, without;
    for (int r = 0; r < reps; ++r) {
        const MPoint pt = GapPoint(r, count);
        double t0 = Now();
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, At(pt));
        double t1 = Now();
        int index = 0;
        for (MControl* c : *frame.GetControls())
            if (index++ == count / 2) first->victim = c;
        double t2 = Now();
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, At(pt));
        double t3 = Now();
        frame.Add(count / 2);  // back to count controls
        without.push_back(t1 - t0);
        withRemoval.push_back(t3 - t2);
    }
    removal = Median(withRemoval);
    plain = Median(without);
    frame.DestroyWindow();
}

// 500 windowless controls created, added, painted once and destroyed,
// against 500 native buttons in a window; resources per painted control.
void WindowlessAgainstNative(int reps) {
    const int count = 500;
    BenchFrame frame(count, false);
    HWND hwnd = frame.Open();
    NativeButtons natives(count, L"Button");
    auto nativeRun = [&] { natives.Make(); };
    auto nativeEnd = [&] { natives.Clear(); };
    auto oursRun = [&] {
        for (int i = 0; i < count; ++i) frame.Add(i);
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
    };
    auto oursEnd = [&] { frame.Manager()->ClearControls(); };

    double ours, native;
    CreateDestroyMedians(reps, oursRun, oursEnd, nativeRun, nativeEnd, ours, native);
    Row("500 windowless: create, add, first paint, destroy", ours, "500 native BUTTON windows", native, "<= 0.05");

    double oursHandles, oursBytes, nativeHandles, nativeBytes;
    ResourcesPerControl(count, oursRun, oursEnd, oursHandles, oursBytes);
    ResourcesPerControl(count, nativeRun, nativeEnd, nativeHandles, nativeBytes);
    printf("%-52s %9.2f      %-34s %9.2f    %9s   %s\n", "  GDI handles per painted control", oursHandles,
           "per native button", nativeHandles, "", "<= 2");
    printf("%-52s %9.0f B    %-34s %9.0f B  %9s\n", "  committed private bytes per control", oursBytes,
           "per native button", nativeBytes, "");
    fflush(stdout);
    frame.DestroyWindow();
}

} // namespace

int main() {
    Manager::SetInstance(GetModuleHandleW(nullptr));
    Manager::InitGdiplus();
    SetPaintPauseForBench(0);
    // The pointer rests inside the windows, so mouse tracking stays armed.
    SetCursorPos(FRAME_X + FRAME_W / 2, FRAME_Y + FRAME_H / 2);
    const int reps = 7;

    Header("Paint and routing (1280 x 800; library against its floor in the same run; medians)");
    {
        const FrameFigures f = Measure(200, reps);
        Row("state-only repaint of one 60 x 28 control among 200", f.repaint, "bare window, same rectangle",
            f.repaintFloor, "<= 1.2");
        Row("full paint, 200 cached controls", f.full, "bare window, whole client", f.fullFloor, "<= 2.5");
    }
    FrameFigures byCount[3];
    const int counts[3] = {100, 1000, 10000};
    for (int i = 0; i < 3; ++i) byCount[i] = Measure(counts[i], i == 2 ? 5 : reps);
    Row("WM_MOUSEMOVE routed through 1000 controls", byCount[1].route, "PtInRect loop in WM_MOUSEMOVE",
        byCount[1].routeFloor, "<= 5");

    Header("By control count");
    char what[96];
    for (int i = 0; i < 3; ++i) {
        const FrameFigures& f = byCount[i];
        snprintf(what, sizeof(what), "%5d controls: routing (one WM_MOUSEMOVE)", counts[i]);
        Row(what, f.route, "PtInRect loop in WM_MOUSEMOVE", f.routeFloor);
        snprintf(what, sizeof(what), "%5d controls: full paint", counts[i]);
        Row(what, f.full, "bare window, whole client", f.fullFloor);
        snprintf(what, sizeof(what), "%5d controls: one state-only repaint", counts[i]);
        Row(what, f.repaint, "bare window, same rectangle", f.repaintFloor);
        double create, createFloor, destroy, destroyFloor;
        CreateDestroy(counts[i], i == 2 ? 5 : reps, create, createFloor, destroy, destroyFloor);
        snprintf(what, sizeof(what), "%5d controls: create and add", counts[i]);
        Row(what, create, "as many allocations in a list", createFloor);
        snprintf(what, sizeof(what), "%5d controls: destroy", counts[i]);
        Row(what, destroy, "as many frees", destroyFloor);
    }

    Header("Removal during a walk");
    for (int count : {1000, 10000}) {
        double removal, plain;
        MoveWithRemoval(count, 15, removal, plain);
        snprintf(what, sizeof(what), "%5d controls: move whose handler removes one", count);
        Row(what, removal, "the same move, no removal", plain, count == 10000 ? "<= 1.5" : "");
    }

    Header("Windowless controls against native windows");
    WindowlessAgainstNative(5);

    RunSections();

    Manager::UnInitGdiplus();
    return 0;
}
