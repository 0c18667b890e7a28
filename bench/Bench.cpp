// Benchmark of the paint manager's hot paths, each measured side by side with
// the plain GDI or loop work it must stay close to. Prints absolute times and
// ratios; it asserts nothing.
#include "Qelvo.h"
#include "PaintInternals.h"
#include <cstdio>
#include <vector>

using namespace Qelvo;

namespace {

const int FRAME_W = 1280, FRAME_H = 800;
const int CELL_W = 60, CELL_H = 36;

// A control with a two-slot frame cache, like a skinned button.
class CachedControl : public MControl {
public:
    CachedControl(MObject* parent, UINT id, MRect rc) : MControl(parent, id, rc, 1, 1, 1) {}
    // --- MControl ---
    int DrawControl(HDC& hdc, MRect) override {
        int w = m_rcControl.Width(), h = m_rcControl.Height();
        if (!m_bUpdate) {
            UpdateMemDC(hdc, w * 2, h);
            HDC mem = GetMemDC();
            for (int slot = 0; slot < 2; ++slot) {
                ::BitBlt(mem, slot * w, 0, w, h, hdc, m_rcControl.left, m_rcControl.top, SRCCOPY);
                RECT fill = {slot * w + 2, 2, slot * w + w - 2, h - 2};
                MRender::FillSolidRect(mem, &fill, slot ? RGB(0x78, 0xA6, 0xD8) : RGB(0x3A, 0x4A, 0x60));
            }
        }
        ::BitBlt(hdc, m_rcControl.left, m_rcControl.top, w, h, GetMemDC(), m_hover * w, 0, SRCCOPY);
        return 1;
    }
    int OnControlMouseMove(UINT, MPoint pt) override {
        int inside = m_rcControl.PtInRect(pt) ? 1 : 0;
        if (inside == m_hover) return 0;
        m_hover = inside;
        return 1;
    }
    int m_hover = 0;
};

class BenchFrame : public MDialog {
public:
    int count = 0;
    // --- MDialog ---
    void InitUI(MRect) override {
        for (int i = 0; i < count; ++i) {
            int col = i % (FRAME_W / CELL_W), row = i / (FRAME_W / CELL_W);
            MRect rc(col * CELL_W, row * CELL_H, col * CELL_W + CELL_W - 4, row * CELL_H + CELL_H - 4);
            auto* c = new CachedControl(this, 1000 + i, rc);
            c->SetManager(GetPaintManager());
            GetControls()->push_back(c);
        }
    }
};

double Now() {
    static LARGE_INTEGER freq = [] { LARGE_INTEGER f; QueryPerformanceFrequency(&f); return f; }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart * 1e6 / (double)freq.QuadPart; // microseconds
}

template <class F>
double PerCall(int n, F f) {
    f(); // warm up
    double start = Now();
    for (int i = 0; i < n; ++i) f();
    return (Now() - start) / n;
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Report(const char* what, double ours, const char* against, double base) {
    printf("%-58s %9.2f us | %-34s %9.2f us | ratio %7.2f\n", what, ours, against, base, base > 0 ? ours / base : 0.0);
}

} // namespace

int main() {
    Manager::SetInstance(GetModuleHandleW(nullptr));
    Manager::InitGdiplus();
    SetPaintPauseForBench(0);
    {
        BenchFrame frame;
        frame.count = 200;
        HWND hwnd = frame.Create(nullptr, L"bench", WS_POPUP | WS_VISIBLE, 0, MRect(0, 0, FRAME_W, FRAME_H));
        UpdateWindow(hwnd);
        Pump();
        MControl* target = frame.GetControls()->front();
        for (auto* c : *frame.GetControls())
            if (c->GetControlID() == 1100) target = c;
        MRect rc = target->GetRect();
        HDC wdc = GetDC(hwnd);
        MemorySurface copy;
        copy.CreateCompatible(wdc, FRAME_W, FRAME_H);

        double repaint = PerCall(2000, [&] {
            frame.OnControlUpdate(rc, 0, target);
            UpdateWindow(hwnd);
        });
        double blitRect = PerCall(2000, [&] { ::BitBlt(wdc, rc.left, rc.top, rc.Width(), rc.Height(), copy.DC(), rc.left, rc.top, SRCCOPY); GdiFlush(); });
        Report("state-only repaint of 1 of 200 controls (1280x800)", repaint, "BitBlt of the same rectangle", blitRect);

        double full = PerCall(300, [&] {
            InvalidateRect(hwnd, nullptr, FALSE);
            UpdateWindow(hwnd);
        });
        double blitFull = PerCall(300, [&] { ::BitBlt(wdc, 0, 0, FRAME_W, FRAME_H, copy.DC(), 0, 0, SRCCOPY); GdiFlush(); });
        Report("full paint, 200 cached controls, no paint pause", full, "BitBlt of the whole client", blitFull);
        ReleaseDC(hwnd, wdc);
        frame.DestroyWindow();
    }
    {
        BenchFrame frame;
        frame.count = 1000;
        HWND hwnd = frame.Create(nullptr, L"bench", WS_POPUP | WS_VISIBLE, 0, MRect(0, 0, FRAME_W, FRAME_H));
        Pump();
        std::vector<RECT> rects;
        for (auto* c : *frame.GetControls()) rects.push_back(c->GetRect());
        int i = 0;
        double route = PerCall(5000, [&] {
            int x = (i * 37) % FRAME_W, y = (i * 53) % FRAME_H;
            ++i;
            SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        });
        volatile int hits = 0;
        int j = 0;
        double loop = PerCall(5000, [&] {
            POINT pt = {(j * 37) % FRAME_W, (j * 53) % FRAME_H};
            ++j;
            for (const RECT& r : rects) hits = hits + (PtInRect(&r, pt) ? 1 : 0);
        });
        Report("WM_MOUSEMOVE routed through 1000 top-level controls", route, "PtInRect over the 1000 rectangles", loop);
        frame.DestroyWindow();
    }
    Manager::UnInitGdiplus();
    return 0;
}
