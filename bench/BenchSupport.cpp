// Timing, the bare window, the library frame and resource counts of the benchmark.
#include "BenchSupport.h"
#include <cstdio>
#include <algorithm>
#include <cmath>

using namespace Qelvo;

namespace Bench {

// The counter is turned into a double before it is scaled, so the multiplication by a million
// can't overflow an integer. At 10,000,000 ticks a second, 25 ticks come out as 2.5 microseconds.
double Now() {
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart * 1e6 / (double)freq.QuadPart;
}

// An even number of values gives the mean of the middle two: {4, 1, 3, 2} sorts to 1, 2, 3, 4 and
// yields 2.5. No values yield 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void Header(const char* title) {
    printf("\n%s\n", title);
    printf("%-52s %12s   %-34s %12s %9s   %s\n", "measure", "library", "floor", "floor", "ratio", "target");
}

// A floor of 0 prints a ratio of 0.00 instead of dividing by it. The target is printed as text and
// never compared with the ratio.
void Row(const char* what, double ours, const char* floorName, double floor, const char* target) {
    printf("%-52s %9.1f us   %-34s %9.1f us %9.2f   %s\n", what, ours, floorName, floor, floor > 0 ? ours / floor : 0.0,
           target);
    // Shows each row as soon as it is measured, even when the output goes to a pipe or a file.
    fflush(stdout);
}

namespace {
// The list is a static inside a function because Section objects in other files register during
// static initialization, whose order across files is not fixed. The first call builds it,
// whichever file comes first.
std::vector<void (*)()>& Sections() {
    static std::vector<void (*)()> sections;
    return sections;
}
} // namespace

Section::Section(void (*run)()) { Sections().push_back(run); }

void RunSections() {
    for (void (*run)() : Sections()) run();
}

void Interleaved(int reps, int batch, const std::function<void()>& floor, const std::function<void()>& ours,
                 double& floorUs, double& oursUs) {
    // These two calls stay untimed, so first-use costs don't count. A callable that keeps state,
    // such as a toggle, has already advanced once when timing starts.
    floor();  // warm up both
    ours();
    std::vector<double> a, b;
    // Floor and library take turns within each repetition, so a slow spell of the machine tends to
    // touch both figures rather than one.
    for (int r = 0; r < reps; ++r) {
        double t0 = Now();
        for (int i = 0; i < batch; ++i) floor();
        double t1 = Now();
        for (int i = 0; i < batch; ++i) ours();
        double t2 = Now();
        a.push_back((t1 - t0) / batch);
        b.push_back((t2 - t1) / batch);
    }
    floorUs = Median(a);
    oursUs = Median(b);
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

size_t CommittedPrivateBytes() {
    size_t total = 0;
    MEMORY_BASIC_INFORMATION info;
    // Steps from region to region until VirtualQuery fails past the end of the address space.
    // Mapped files and loaded images are left out by the MEM_PRIVATE test.
    for (const BYTE* p = nullptr; VirtualQuery(p, &info, sizeof(info)) == sizeof(info);
         p = (const BYTE*)info.BaseAddress + info.RegionSize) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) total += info.RegionSize;
        if ((const BYTE*)info.BaseAddress + info.RegionSize <= p) break;  // no progress: the end
    }
    return total;
}

namespace {
constexpr int CELL_GAP = 4;
constexpr int WIDE_CELL_W = 64, WIDE_CELL_H = 32;

void Grid(int count, int& cols, int& cellW, int& cellH) {
    // Up to 20 x 25 = 500 controls use the fixed 64 x 32 cells, so the control size stays the same
    // for all those counts.
    if (count <= (FRAME_W / WIDE_CELL_W) * (FRAME_H / WIDE_CELL_H)) {
        cols = FRAME_W / WIDE_CELL_W;
        cellW = WIDE_CELL_W;
        cellH = WIDE_CELL_H;
        return;
    }
    // Picks columns in proportion to the frame's shape. 1000 controls give sqrt(1600) = 40 columns
    // and 25 rows of 32 x 32; 10,000 give 127 columns and 79 rows of 10 x 10. The minimum cell of
    // 6 leaves a control at least 2 pixels, so a very large count can run past the frame.
    cols = std::max(1, (int)std::ceil(std::sqrt((double)count * FRAME_W / FRAME_H)));
    const int rows = std::max(1, (count + cols - 1) / cols);
    cellW = std::max(CELL_GAP + 2, FRAME_W / cols);
    cellH = std::max(CELL_GAP + 2, FRAME_H / rows);
}
} // namespace

MRect Cell(int i, int count) {
    int cols, w, h;
    Grid(count, cols, w, h);
    // Cell 21 of 200 is column 1, row 1: (64, 32)-(124, 60) once the gap is taken off.
    const int x = (i % cols) * w, y = (i / cols) * h;
    return MRect(x, y, x + w - CELL_GAP, y + h - CELL_GAP);
}

MPoint GapPoint(int i, int count) {
    const MRect rc = Cell(i % count, count);
    return MPoint(rc.right + 1, rc.bottom + 1);  // in the gap after the cell
}

// ===== bare window =====

BareWindow::BareWindow() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QelvoBenchBare";
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        RegisterClassW(&wc);
        registered = true;
    }
    HDC screen = GetDC(nullptr);
    m_memDC = CreateCompatibleDC(screen);
    BITMAPINFO bi = Argb32BitmapInfo(FRAME_W, FRAME_H);
    void* bits = nullptr;
    m_dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The previous bitmap is kept because the DIB must be selected out again before it can be
    // deleted.
    m_old = SelectObject(m_memDC, m_dib);
    ReleaseDC(nullptr, screen);
    RECT fill = {0, 0, FRAME_W, FRAME_H};
    FillRect(m_memDC, &fill, (HBRUSH)GetStockObject(DKGRAY_BRUSH));
    m_hwnd = CreateWindowExW(0, L"QelvoBenchBare", L"floor", WS_POPUP | WS_VISIBLE, FRAME_X, FRAME_Y, FRAME_W,
                             FRAME_H, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    // Messages sent during creation find no pointer yet and go to DefWindowProcW. It must be set
    // before UpdateWindow, or the first paint would not come from the DIB.
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, (LONG_PTR)this);
    UpdateWindow(m_hwnd);
}

BareWindow::~BareWindow() {
    // The window goes first, while the DC its paint handler reads still exists.
    DestroyWindow(m_hwnd);
    SelectObject(m_memDC, m_old);
    DeleteObject(m_dib);
    DeleteDC(m_memDC);
}

LRESULT CALLBACK BareWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = (BareWindow*)GetWindowLongPtrW(hwnd, GWLP_USERDATA);
    if (self) {
        switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            const RECT& r = ps.rcPaint;
            BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, self->m_memDC, r.left, r.top, SRCCOPY);
            EndPaint(hwnd, &ps);
            return 0;
        }
        // Claims the background is erased, so no brush fill adds to the floor.
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEMOVE: {
            // The casts to short keep the sign of coordinates left of or above the client area.
            POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
            int hits = 0;
            for (const RECT& r : self->rects) hits += PtInRect(&r, pt) ? 1 : 0;
            // Storing the sum in a volatile member keeps the compiler from dropping the loop being
            // timed.
            self->hits = self->hits + hits;
            return 0;
        }
        default:
            break;
        }
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// ===== library side =====

int CachedControl::DrawControl(HDC& hdc, MRect) {
    const int w = m_rcControl.Width(), h = m_rcControl.Height();
    if (!m_bUpdate) {
        // Two slots side by side: slot 0 for the normal look, slot 1 for hover. The final blit
        // picks one by the offset m_hover * w, so a hover change needs no new drawing.
        UpdateMemDC(hdc, w * 2, h);
        HDC mem = GetMemDC();
        for (int slot = 0; slot < 2; ++slot) {
            ::BitBlt(mem, slot * w, 0, w, h, hdc, m_rcControl.left, m_rcControl.top, SRCCOPY);
            // Inset by one pixel, so the background copied just before shows as a rim. With w =
            // 60, slot 1 is filled from x = 61 up to but not including 119.
            RECT fill = {slot * w + 1, 1, slot * w + w - 1, h - 1};
            MRender::FillSolidRect(mem, &fill, slot ? RGB(0x78, 0xA6, 0xD8) : RGB(0x3A, 0x4A, 0x60));
        }
    }
    ::BitBlt(hdc, m_rcControl.left, m_rcControl.top, w, h, GetMemDC(), m_hover * w, 0, SRCCOPY);
    return 1;
}

int CachedControl::OnControlMouseMove(UINT, MPoint pt) {
    if (MControl* gone = victim) {
        // Cleared before the removal, so one arming removes one control and the stale pointer is
        // not used again.
        victim = nullptr;
        m_pManager->RemoveControl(gone);
    }
    const int inside = m_rcControl.PtInRect(pt) ? 1 : 0;
    // Returns 1 only when the pointer has crossed the control's edge, and 0 for moves that stay
    // inside or outside.
    if (inside == m_hover) return 0;
    m_hover = inside;
    return 1;
}

HWND BenchFrame::Open() {
    HWND hwnd = Create(nullptr, L"bench", WS_POPUP | WS_VISIBLE, 0, MRect(FRAME_X, FRAME_Y, FRAME_W, FRAME_H));
    UpdateWindow(hwnd);
    Pump();
    return hwnd;
}

// The cell depends on m_count, not on how many controls exist now, so a control added after a
// removal can take the freed cell. It joins the list at the end, whatever its i.
CachedControl* BenchFrame::Add(int i) {
    auto* c = new CachedControl(this, 1000 + i, Cell(i, m_count));
    c->SetManager(GetPaintManager());
    GetControls()->push_back(c);
    return c;
}

void BenchFrame::InitUI(MRect) {
    if (!m_populate) return;
    for (int i = 0; i < m_count; ++i) Add(i);
}

void NativeButtons::Make() {
    for (int i = 0; i < m_count; ++i) {
        const MRect rc = Cell(i, m_count);
        m_buttons.push_back(CreateWindowExW(0, L"BUTTON", m_text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rc.left,
                                            rc.top, rc.Width(), rc.Height(), m_parent.Handle(), nullptr,
                                            GetModuleHandleW(nullptr), nullptr));
    }
    // RDW_ALLCHILDREN brings the buttons into the repaint, and RDW_UPDATENOW finishes it before
    // Make returns, so a caller's timing includes it.
    RedrawWindow(m_parent.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void NativeButtons::Clear() {
    for (HWND b : m_buttons) DestroyWindow(b);
    m_buttons.clear();
}

void CreateDestroyMedians(int reps, const std::function<void()>& oursRun, const std::function<void()>& oursEnd,
                          const std::function<void()>& nativeRun, const std::function<void()>& nativeEnd,
                          double& oursUs, double& nativeUs) {
    std::vector<double> native, ours;
    for (int r = 0; r < reps; ++r) {
        const double t0 = Now();
        nativeRun();
        nativeEnd();
        const double t1 = Now();
        oursRun();
        oursEnd();
        const double t2 = Now();
        native.push_back(t1 - t0);
        ours.push_back(t2 - t1);
        // Runs after t2 is taken, so leftover messages count for neither side and don't pile up
        // into the next repetition.
        Pump();
    }
    oursUs = Median(ours);
    nativeUs = Median(native);
}

void ResourcesPerControl(int count, const std::function<void()>& run, const std::function<void()>& end,
                         double& handles, double& bytes) {
    Pump();
    const int freeBefore = FreeGdiHandles();
    const size_t before = CommittedPrivateBytes();
    run();
    // Lets pending messages finish before the counts, while the controls are still alive; end
    // comes after both readings.
    Pump();
    const size_t after = CommittedPrivateBytes();
    const int freeAfter = FreeGdiHandles();
    end();
    Pump();
    // Counts free handles, so use is before minus after: 9000 free falling to 8000 over 500
    // controls is 2.00 each.
    handles = (double)(freeBefore - freeAfter) / count;
    // The sizes are unsigned, so a drop in memory is reported as 0 rather than wrapping to a huge
    // number.
    bytes = after >= before ? (double)(after - before) / count : 0.0;
}

} // namespace Bench
