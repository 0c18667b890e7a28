// The back buffer a window keeps between paints: it follows the client size,
// an ordinary window's partial paint changes nothing outside the update
// rectangle, a layered window starts every frame transparent, and the buffer
// goes with its window.
#include "TestSupport.h"
#include "PaintInternals.h"
#include <gtest/gtest.h>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// A paint manager whose kept buffer the tests can read.
struct BufferManager : PaintManager {
    using PaintManager::m_backBuffer;
    void AddControl(MControl* c) {
        c->SetManager(this);
        Lock lock(m_csControls);
        m_controls.push_back(c);
    }
};

// Fills its rectangle with one colour (GDI: alpha 0, repaired when layered).
struct Fill : MControl {
    COLORREF colour;
    Fill(MObject* parent, MRect rect, COLORREF c) : MControl(parent, 1, rect, 1, 1, 1), colour(c) {}
    int DrawControl(HDC& hdc, MRect) override {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(hdc, &m_rcControl, brush);
        DeleteObject(brush);
        return 1;
    }
};

struct Host {
    BufferManager pm;
    ManagerParent frame{&pm};
    HWND hwnd;
    Host(int w, int h, DWORD exStyle = 0) { hwnd = CreateManagedWindow(pm, 40, 40, w, h, exStyle); }
    ~Host() {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }
    Fill* Control(MRect rc, COLORREF c) {
        auto* f = new Fill(&frame, rc, c);
        pm.AddControl(f);
        return f;
    }
    void PaintAll() {
        ::InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
    }
    void Paint(MRect rc) {
        ::InvalidateRect(hwnd, &rc, FALSE);
        UpdateWindow(hwnd);
    }
    SIZE BufferSize() {
        BITMAP bm = {};
        GetObjectW(pm.m_backBuffer.Bitmap(), sizeof(bm), &bm);
        return {bm.bmWidth, bm.bmHeight};
    }
    // The raw 0xAARRGGBB value of the kept buffer at client (x, y).
    DWORD Buffer(int x, int y) { return DibPixel(pm.m_backBuffer.Bitmap(), x, y); }
};

constexpr COLORREF kBorder = 0x120F0A;
constexpr COLORREF kBack = 0x110B06;
constexpr COLORREF kMarker = RGB(250, 0, 250);

struct BackBuffer : testing::Test {
    void SetUp() override { SetPaintPauseForBench(0); }
    void TearDown() override { SetPaintPauseForBench(DEFAULT_PAINT_PAUSE_MS); }
};

} // namespace

TEST_F(BackBuffer, KeptWhileTheSizeStaysAndRemadeAtTheNewSize) {
    Host host(120, 80);
    host.PaintAll();
    const HBITMAP first = host.pm.m_backBuffer.Bitmap();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(120, host.BufferSize().cx);
    EXPECT_EQ(80, host.BufferSize().cy);
    host.PaintAll();
    EXPECT_EQ(first, host.pm.m_backBuffer.Bitmap()) << "same size: the same buffer";

    SetWindowPos(host.hwnd, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    host.PaintAll();
    EXPECT_EQ(200, host.BufferSize().cx);
    EXPECT_EQ(150, host.BufferSize().cy);
    // The new size is what reaches the screen: the border sits at the new edges.
    EXPECT_TRUE(ColourNear(WindowPixel(host.hwnd, 199, 149), kBorder, 3)) << std::hex << WindowPixel(host.hwnd, 199, 149);
    EXPECT_TRUE(ColourNear(WindowPixel(host.hwnd, 198, 148), kBack, 3));
    EXPECT_TRUE(ColourNear(WindowPixel(host.hwnd, 119, 79), kBack, 3)) << "the old edge is inside now";

    // A window that goes frees it; a manager bound again starts without one.
    DestroyWindow(host.hwnd);
    EXPECT_EQ(nullptr, host.pm.m_backBuffer.Bitmap());
    EXPECT_EQ(nullptr, host.pm.m_backBuffer.DC());
}

TEST_F(BackBuffer, PartialPaintOfAnOrdinaryWindowChangesNothingOutsideTheUpdateRectangle) {
    Host host(120, 60);
    Fill* control = host.Control(MRect(10, 10, 110, 50), RGB(0, 200, 0));
    host.PaintAll();
    // The screen outside the next update rectangle gets a marker; the
    // control changes its colour without asking for a repaint.
    HDC dc = GetDC(host.hwnd);
    RECT all = {0, 0, 120, 60};
    HBRUSH marker = CreateSolidBrush(kMarker);
    FillRect(dc, &all, marker);
    DeleteObject(marker);
    ReleaseDC(host.hwnd, dc);
    control->colour = RGB(0, 0, 200);
    host.Paint(MRect(40, 20, 80, 40));
    for (auto [x, y] : {std::pair{40, 20}, {79, 39}, {60, 30}})
        EXPECT_EQ(RGB(0, 0, 200), WindowPixel(host.hwnd, x, y)) << x << "," << y;
    for (auto [x, y] : {std::pair{39, 30}, {80, 30}, {60, 19}, {60, 40}, {0, 0}, {119, 59}})
        EXPECT_EQ(kMarker, WindowPixel(host.hwnd, x, y)) << x << "," << y;

    // With a background image that leaves most of the client bare, what a
    // hidden control leaves behind is transparent black, as in a new buffer.
    ASSERT_TRUE(MakeSkinPng(L"backbuffer_red.png", 8, 8, [](int, int) { return 0xFFFF0000u; }));
    ASSERT_EQ(1, host.pm.LoadBKImage(MString(L"backbuffer_red.png")));
    host.PaintAll();
    EXPECT_EQ(RGB(0, 0, 200), WindowPixel(host.hwnd, 60, 30));
    control->SetVisible(0);
    UpdateWindow(host.hwnd);
    EXPECT_EQ(RGB(0, 0, 0), WindowPixel(host.hwnd, 60, 30));
    EXPECT_EQ(RGB(255, 0, 0), WindowPixel(host.hwnd, 2, 2));
}

TEST_F(BackBuffer, LayeredWindowShowsNoTraceOfWhereControlsWere) {
    Host host(120, 60);
    host.pm.SetLayeredWindow(1);
    host.pm.SetBackMode((enumBackMode)2, 0);  // no background: bare pixels stay transparent
    ASSERT_TRUE(MakeSkinPng(L"backbuffer_dot.png", 1, 1, [](int, int) { return 0u; }));
    ASSERT_EQ(1, host.pm.LoadBKImage(MString(L"backbuffer_dot.png")));
    Fill* a = host.Control(MRect(0, 0, 40, 30), RGB(255, 255, 255));
    Fill* b = host.Control(MRect(0, 30, 40, 60), RGB(10, 20, 30));
    host.PaintAll();
    EXPECT_EQ(0xFFFFFFFFu, host.Buffer(10, 10));
    EXPECT_EQ(0xFF0A141Eu, host.Buffer(10, 40));

    // Both move right; the window is redrawn whole, from a clear buffer.
    a->SetRect(MRect(80, 0, 120, 30));
    b->SetRect(MRect(80, 30, 120, 60));
    UpdateWindow(host.hwnd);
    for (auto [x, y] : {std::pair{10, 10}, {10, 40}, {0, 0}, {39, 59}, {60, 30}})
        EXPECT_EQ(0u, host.Buffer(x, y)) << x << "," << y;
    EXPECT_EQ(0xFFFFFFFFu, host.Buffer(100, 10));
    EXPECT_EQ(0xFF0A141Eu, host.Buffer(100, 40));
}

namespace {
// A child window whose messages go to the paint manager given at creation:
// child windows cost the display server nothing, so thousands open quickly.
LRESULT CALLBACK ChildProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_NCCREATE) SetWindowLongPtrW(h, GWLP_USERDATA, (LONG_PTR)((CREATESTRUCTW*)l)->lpCreateParams);
    auto* pm = (PaintManager*)GetWindowLongPtrW(h, GWLP_USERDATA);
    if (m == WM_ERASEBKGND) return 1;
    if (pm && pm->OnWindowMessage(m, w, l)) return 0;
    return DefWindowProcW(h, m, w, l);
}
} // namespace

TEST_F(BackBuffer, FreedWithItsWindowOverTenThousandWindows) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ChildProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QelvoTestBufferChild";
    RegisterClassW(&wc);
    HWND parent = MakePlainWindow(64, 64);
    BufferManager pm;
    auto openPaintClose = [&] {
        HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, 32, 24, parent, nullptr,
                                    wc.hInstance, &pm);
        pm.Init(hwnd, nullptr);
        UpdateWindow(hwnd);
        ASSERT_NE(nullptr, pm.m_backBuffer.Bitmap()) << "painted into a kept buffer";
        DestroyWindow(hwnd);
        ASSERT_EQ(nullptr, pm.m_backBuffer.Bitmap());
    };
    openPaintClose();  // the first window sets up what every window shares
    PumpFor(20);
    // Counted by failure: how many more GDI objects the process can make.
    const int before = FreeGdiHandles();
    WithWatchdog(60000, [&] {
        for (int i = 0; i < 10000 && !HasFatalFailure(); ++i) openPaintClose();
    }, "10 000 windows");
    PumpFor(20);
    // A buffer left behind per window would take 20 000 objects.
    EXPECT_GE(FreeGdiHandles(), before - 16);
    DestroyWindow(parent);
}
