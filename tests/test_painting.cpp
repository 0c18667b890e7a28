// Painting of a paint manager's window: background colours and images, the
// drawing order of areas and controls, repaint requests, the overlay message
// box with its progress and fade timers, and the painted caret.
#include "TestSupport.h"
#include "PaintInternals.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace Qelvo {
void PrintTo(const MRect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
} // namespace Qelvo

namespace {

// A paint manager with its protected state in reach of the tests.
struct ProbeManager : PaintManager {
    using PaintManager::OnTimerMessage;
    using PaintManager::m_nOverlayAlpha;
    using PaintManager::m_nProgressShown;
    using PaintManager::m_nProgressTarget;
    using PaintManager::m_rcOverlay;
    using PaintManager::m_strOverlay;
    using PaintManager::m_rcCaret;
    using PaintManager::m_nCaretPhase;
    using PaintManager::m_bCaretShown;
    // Registers a control the way the factories do.
    void AddArea(MControl* c) {
        c->SetManager(this);
        Lock lock(m_csAreas);
        m_areas.push_back(c);
    }
    void AddControl(MControl* c) {
        c->SetManager(this);
        Lock lock(m_csControls);
        m_controls.push_back(c);
    }
};

// The frame's part as parent of top-level controls: passes repaint requests on.
struct FrameParent : MObject {
    PaintManager* pm;
    explicit FrameParent(PaintManager* p) : pm(p) {}
    LPCWSTR GetClassNameW() const override { return L"MDialog"; }
    LRESULT OnControlUpdate(MRect rect, int flag, MControl* control) override {
        return pm->OnControlUpdate(rect, flag, control);
    }
};

// Fills its rectangle with one colour; logs its drawing and its re-marks.
struct FillControl : MControl {
    COLORREF colour;
    std::vector<UINT>* drawLog = nullptr;
    int marks = 0;
    FillControl(MObject* parent, UINT id, MRect rect, COLORREF c, int visible = 1)
        : MControl(parent, id, rect, visible, 1, 1), colour(c) {}
    int DrawControl(HDC& hdc, MRect) override {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(hdc, &m_rcControl, brush);
        DeleteObject(brush);
        if (drawLog) drawLog->push_back(m_uID);
        return 1;
    }
    void SetUpdate(int update, DWORD c) override {
        if (update == 0) ++marks;
        MControl::SetUpdate(update, c);
    }
};

// A popup window whose procedure hands everything to its paint manager.
struct Host {
    ProbeManager pm;
    FrameParent frame{&pm};
    HWND hwnd = nullptr;
    int width, height;

    Host(int w, int h, DWORD exStyle = 0) : width(w), height(h) {
        hwnd = QelvoTest::CreateManagedWindow(pm, 40, 40, w, h, exStyle);
    }
    ~Host() {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }
    // Paints everything now.
    void Repaint() {
        ::InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
    }
    // Clears the pending update region.
    void Validate() { ValidateRect(hwnd, nullptr); }
    // The bounding rectangle of the pending update region (empty when none).
    MRect Pending() {
        RECT rc = {};
        if (!GetUpdateRect(hwnd, &rc, FALSE)) return MRect();
        return MRect(rc);
    }
    FillControl* Area(UINT id, MRect rc, COLORREF c, int visible = 1) {
        auto* f = new FillControl(&frame, id, rc, c, visible);
        pm.AddArea(f);
        return f;
    }
    FillControl* Control(UINT id, MRect rc, COLORREF c, int visible = 1) {
        auto* f = new FillControl(&frame, id, rc, c, visible);
        pm.AddControl(f);
        return f;
    }
};

// The client area as COLORREF pixels, read in one copy.
struct Capture {
    int w, h;
    std::vector<DWORD> px;
    explicit Capture(const Host& host) : w(host.width), h(host.height), px((size_t)w * h) {
        HDC screen = GetDC(host.hwnd);
        HDC mem = CreateCompatibleDC(screen);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(mem, dib);
        BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
        GdiFlush();
        memcpy(px.data(), bits, px.size() * 4);
        SelectObject(mem, old);
        DeleteObject(dib);
        DeleteDC(mem);
        ReleaseDC(host.hwnd, screen);
    }
    // The raw 0xAARRGGBB value.
    DWORD Raw(int x, int y) const { return px[(size_t)y * w + x]; }
    COLORREF At(int x, int y) const {
        DWORD v = px[(size_t)y * w + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
};

MRect Union(std::initializer_list<MRect> rects) {
    MRect out;
    for (const MRect& r : rects) {
        MRect u;
        u.UnionRect(out, r);
        out = u;
    }
    return out;
}

constexpr COLORREF kBorder = 0x120F0A;
constexpr COLORREF kBack = 0x110B06;
const MRect kNoRect;

// Every test here paints many times; the pause only slows them down.
struct Painting : testing::Test {
    void SetUp() override { SetPaintPauseForBench(0); }
    void TearDown() override { SetPaintPauseForBench(DEFAULT_PAINT_PAUSE_MS); }
};

} // namespace

// ---------------------------------------------------------------- background

TEST_F(Painting, ColoursDrawAOnePixelBorderAroundTheFill) {
    struct Case {
        COLORREF back, border;
    } cases[] = {{kBack, kBorder}, {RGB(200, 30, 60), RGB(10, 220, 90)}};
    for (const Case& c : cases) {
        Host host(100, 50);
        if (c.back != kBack) host.pm.SetBackColor(c.back, c.border);
        host.Repaint();
        Capture cap(host);
        for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 49}, {99, 49}, {50, 0}, {0, 25}})
            EXPECT_TRUE(ColourNear(cap.At(x, y), c.border, 3)) << x << "," << y << " " << std::hex << cap.At(x, y);
        for (auto [x, y] : {std::pair{1, 1}, {98, 48}, {50, 25}})
            EXPECT_TRUE(ColourNear(cap.At(x, y), c.back, 3)) << x << "," << y << " " << std::hex << cap.At(x, y);
    }
}

TEST_F(Painting, BackgroundImageByMode) {
    // 20 x 10 opaque red, and a 12 x 12 grid with blue 4-pixel corners on green.
    ASSERT_TRUE(MakeSkinPng(L"pmpaint_red.png", 20, 10, [](int, int) { return 0xFFFF0000u; }));
    ASSERT_TRUE(MakeSkinPng(L"pmpaint_grid.png", 12, 12, [](int x, int y) {
        bool corner = (x < 4 || x >= 8) && (y < 4 || y >= 8);
        return corner ? 0xFF0000FFu : 0xFF00FF00u;
    }));
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), green = RGB(0, 255, 0), black = 0;

    {
        // Mode 0: natural size at the origin; the rest is not filled at all.
        Host host(100, 50);
        ASSERT_EQ(1, host.pm.LoadBKImage(MString(L"pmpaint_red.png")));
        host.pm.SetBackMode(BACK_MODE_NORMAL, 4);
        host.Repaint();
        Capture cap(host);
        EXPECT_TRUE(ColourNear(cap.At(0, 0), red)) << std::hex << cap.At(0, 0);
        EXPECT_TRUE(ColourNear(cap.At(18, 8), red));
        EXPECT_EQ(black, cap.At(30, 5));
        EXPECT_EQ(black, cap.At(50, 25));
        EXPECT_EQ(black, cap.At(99, 49));
    }
    {
        // Mode 1: nine-grid over the client, corners keep the corner size.
        Host host(100, 50);
        ASSERT_EQ(1, host.pm.LoadBKImage(MString(L"pmpaint_grid.png")));
        host.pm.SetBackMode(BACK_MODE_NINEGRID, 4);
        host.Repaint();
        Capture cap(host);
        for (auto [x, y] : {std::pair{1, 1}, {98, 1}, {1, 48}, {98, 48}})
            EXPECT_TRUE(ColourNear(cap.At(x, y), blue, 8)) << x << "," << y << " " << std::hex << cap.At(x, y);
        for (auto [x, y] : {std::pair{50, 25}, {50, 1}, {1, 25}, {98, 25}, {50, 48}})
            EXPECT_TRUE(ColourNear(cap.At(x, y), green, 8)) << x << "," << y << " " << std::hex << cap.At(x, y);
    }
    {
        // Another mode draws neither the image nor the colours.
        Host host(100, 50);
        ASSERT_EQ(1, host.pm.LoadBKImage(MString(L"pmpaint_red.png")));
        host.pm.SetBackMode((enumBackMode)2, 4);
        host.Repaint();
        Capture cap(host);
        EXPECT_EQ(black, cap.At(5, 5));
        EXPECT_EQ(black, cap.At(0, 0));
    }
    {
        // A failed load leaves no image: the colours come back.
        Host host(100, 50);
        ASSERT_EQ(1, host.pm.LoadBKImage(MString(L"pmpaint_red.png")));
        EXPECT_EQ(0, host.pm.LoadBKImage(MString(L"pmpaint_missing.png")));
        host.Repaint();
        Capture cap(host);
        EXPECT_TRUE(ColourNear(cap.At(0, 0), kBorder, 3));
        EXPECT_TRUE(ColourNear(cap.At(5, 5), kBack, 3));
    }
}

// ---------------------------------------------------------------- drawing order

TEST_F(Painting, AreasThenControlsInListOrderVisibleOnly) {
    Host host(120, 60);
    std::vector<UINT> log;
    // Registered controls first, areas afterwards: areas are still drawn first.
    FillControl* c1 = host.Control(11, MRect(40, 0, 100, 60), RGB(0, 200, 0));
    FillControl* c2 = host.Control(12, MRect(80, 0, 120, 60), RGB(0, 0, 200));
    FillControl* hidden = host.Control(13, MRect(0, 0, 120, 60), RGB(250, 250, 0), 0);
    FillControl* a1 = host.Area(1, MRect(0, 0, 60, 60), RGB(200, 0, 0));
    FillControl* a2 = host.Area(2, MRect(20, 0, 50, 60), RGB(200, 0, 200));
    for (FillControl* f : {c1, c2, hidden, a1, a2}) f->drawLog = &log;
    host.Repaint();
    EXPECT_EQ((std::vector<UINT>{1, 2, 11, 12}), log);
    Capture cap(host);
    EXPECT_EQ(RGB(200, 0, 0), cap.At(10, 30));
    EXPECT_EQ(RGB(200, 0, 200), cap.At(30, 30));   // later area over earlier area
    EXPECT_EQ(RGB(0, 200, 0), cap.At(45, 30));     // control over both areas
    EXPECT_EQ(RGB(0, 0, 200), cap.At(90, 30));     // later control over earlier

    // An ordinary window draws only what the update rectangle meets.
    log.clear();
    host.Validate();
    MRect left(0, 0, 30, 60);
    ::InvalidateRect(host.hwnd, &left, FALSE);
    UpdateWindow(host.hwnd);
    EXPECT_EQ((std::vector<UINT>{1, 2}), log);
}

TEST_F(Painting, PaintWithoutUpdateRegionDrawsNothing) {
    Host host(60, 40);
    std::vector<UINT> log;
    host.Control(1, MRect(0, 0, 60, 40), RGB(1, 2, 3))->drawLog = &log;
    host.Validate();
    EXPECT_EQ(0, host.pm.OnPaint());
    EXPECT_TRUE(log.empty());
    // Minimised: validated, not drawn.
    ShowWindow(host.hwnd, SW_MINIMIZE);
    ::InvalidateRect(host.hwnd, nullptr, FALSE);
    EXPECT_EQ(1, host.pm.OnPaint());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(host.Pending().IsRectNull());
}

TEST_F(Painting, LayeredWindowRepairsAlphaOverTheWholeBuffer) {
    // A red window behind shows through wherever the layered image is
    // transparent (alpha 0), so the screen tells which pixels are opaque.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PmPaintBackdrop";
        wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
        RegisterClassW(&wc);
        registered = true;
    }
    HWND backdrop = CreateWindowExW(0, L"PmPaintBackdrop", L"", WS_POPUP, 40, 40, 120, 60, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    ShowWindow(backdrop, SW_SHOWNOACTIVATE);
    UpdateWindow(backdrop);
    {
        Host host(120, 60);
        host.pm.SetLayeredWindow(1);
        // A background image of one transparent pixel: the rest stays black with alpha 0.
        ASSERT_TRUE(MakeSkinPng(L"pmpaint_clear.png", 1, 1, [](int, int) { return 0u; }));
        ASSERT_EQ(1, host.pm.LoadBKImage(MString(L"pmpaint_clear.png")));
        // GDI fills leave alpha 0; painting makes them opaque.
        host.Control(1, MRect(0, 0, 40, 60), RGB(255, 255, 255));
        host.Control(2, MRect(80, 0, 120, 60), RGB(10, 20, 30));
        // Only a corner of the first control is pending; the whole image is pushed.
        host.Validate();
        MRect corner(0, 0, 20, 20);
        ::InvalidateRect(host.hwnd, &corner, FALSE);
        UpdateWindow(host.hwnd);
        PumpFor(50);
        EXPECT_TRUE(GetWindowLongW(host.hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
        HDC screen = GetDC(nullptr);
        COLORREF inside = GetPixel(screen, 40 + 10, 40 + 30);
        COLORREF outside = GetPixel(screen, 40 + 100, 40 + 30);
        COLORREF empty = GetPixel(screen, 40 + 60, 40 + 30);
        ReleaseDC(nullptr, screen);
        EXPECT_EQ(RGB(255, 255, 255), inside) << std::hex << inside;
        EXPECT_EQ(RGB(10, 20, 30), outside) << std::hex << outside << " (outside the update rectangle)";
        EXPECT_EQ(RGB(255, 0, 0), empty) << std::hex << empty << " (transparent black stays transparent)";
    }
    DestroyWindow(backdrop);
}

// ---------------------------------------------------------------- repaint requests

TEST_F(Painting, ControlUpdateReMarksLaterOverlappingEntriesAndInvalidatesTheirUnion) {
    Host host(200, 100);
    FillControl* a1 = host.Area(1, MRect(0, 0, 100, 50), 0);
    FillControl* a2 = host.Area(2, MRect(30, 0, 80, 40), 0);
    FillControl* a3 = host.Area(3, MRect(150, 0, 200, 50), 0);    // misses the request
    FillControl* c1 = host.Control(11, MRect(20, 5, 70, 35), 0);
    FillControl* c2 = host.Control(12, MRect(50, 20, 120, 60), 0);
    FillControl* c3 = host.Control(13, MRect(45, 15, 55, 25), 0, 0); // invisible
    FillControl* c4 = host.Control(14, MRect(0, 60, 30, 90), 0);    // misses the request
    FillControl stranger(&host.frame, 99, MRect(40, 10, 60, 30), 0);
    std::vector<FillControl*> all = {a1, a2, a3, c1, c2, c3, c4, &stranger};
    const MRect request(40, 10, 60, 30);

    struct Case {
        const char* name;
        FillControl* requester;
        int flag;
        std::vector<FillControl*> marked;
        MRect dirty;
    } cases[] = {
        {"area, flag 0", a1, 0, {a2, c1, c2}, Union({request, a2->GetRect(), c1->GetRect(), c2->GetRect()})},
        {"area, flag 1", a1, 1, {a1, a2, c1, c2}, Union({request, a2->GetRect(), c1->GetRect(), c2->GetRect()})},
        {"control, flag 0", c1, 0, {c2}, Union({request, c2->GetRect()})},
        {"last meeting control, flag 1", c2, 1, {c2}, request},
        {"in neither list, flag 1", &stranger, 1, {&stranger}, request},
        {"in neither list, flag 0", &stranger, 0, {}, request},
    };
    for (const Case& c : cases) {
        for (FillControl* f : all) f->marks = 0;
        host.Validate();
        EXPECT_EQ(0, host.pm.OnControlUpdate(request, c.flag, c.requester));
        for (FillControl* f : all) {
            bool expected = std::find(c.marked.begin(), c.marked.end(), f) != c.marked.end();
            EXPECT_EQ(expected ? 1 : 0, f->marks) << c.name << ": control " << f->GetControlID();
        }
        EXPECT_EQ(c.dirty, host.Pending()) << c.name;
    }

    // A null requester does nothing; a layered window is invalidated whole.
    host.Validate();
    EXPECT_EQ(0, host.pm.OnControlUpdate(request, 1, nullptr));
    EXPECT_TRUE(host.Pending().IsRectNull());
    host.pm.SetLayeredWindow(1);
    host.pm.OnControlUpdate(request, 0, c4);
    EXPECT_EQ(MRect(0, 0, 200, 100), host.Pending());
    host.pm.SetLayeredWindow(0);
    host.Validate();
}

TEST_F(Painting, InvalidateRules) {
    Host host(100, 60);
    host.Validate();
    host.pm.InvalidateRect(MRect(10, 10, 20, 20), FALSE);
    EXPECT_EQ(MRect(10, 10, 20, 20), host.Pending());
    host.pm.Invalidate();
    EXPECT_EQ(MRect(0, 0, 100, 60), host.Pending());
    host.Validate();
    host.pm.SetLayeredWindow(1);
    host.pm.InvalidateRect(MRect(10, 10, 20, 20), FALSE);
    EXPECT_EQ(MRect(0, 0, 100, 60), host.Pending());
    host.pm.SetLayeredWindow(0);
    host.Validate();
    // Without a window nothing happens (and nothing crashes).
    ProbeManager lone;
    lone.InvalidateRect(MRect(0, 0, 5, 5), TRUE);
    lone.Invalidate();
    EXPECT_EQ(0, lone.OnPaint());
}

// ---------------------------------------------------------------- overlay

TEST_F(Painting, OverlayBoxIsDrawnWithCentredWhiteText) {
    Host host(200, 100);
    const MRect box(20, 10, 180, 90);
    host.pm.SetMessage(MString(L"Line one\nLine two"), box, 14);
    EXPECT_EQ(255, host.pm.m_nOverlayAlpha);
    EXPECT_EQ(box, host.pm.m_rcOverlay);
    host.pm.m_nOverlayAlpha = 0; // drawn whatever its alpha
    host.Repaint();
    Capture cap(host);
    EXPECT_TRUE(ColourNear(cap.At(24, 14), RGB(0x14, 0x14, 0x14), 3)) << std::hex << cap.At(24, 14);
    EXPECT_TRUE(ColourNear(cap.At(176, 86), RGB(0x14, 0x14, 0x14), 3));
    EXPECT_TRUE(ColourNear(cap.At(20, 50), RGB(0x6D, 0x6D, 0x6D), 40)) << std::hex << cap.At(20, 50);
    EXPECT_TRUE(ColourNear(cap.At(10, 50), kBack, 3)); // outside the box
    int top = -1, bottom = -1, left = 1000, right = -1;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            COLORREF p = cap.At(x, y);
            if (GetRValue(p) > 0xC0 && GetGValue(p) > 0xC0 && GetBValue(p) > 0xC0) {
                if (top < 0) top = y;
                bottom = y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    ASSERT_GE(top, 0) << "no white text in the overlay";
    EXPECT_GT(bottom - top, 14) << "two lines expected";
    EXPECT_NEAR(50, (top + bottom) / 2, 4) << "block centred vertically";
    EXPECT_NEAR(100, (left + right) / 2, 4) << "lines centred horizontally";

    // An empty text removes the overlay.
    host.pm.SetMessage(MString(), box, 14);
    host.Repaint();
    Capture gone(host);
    EXPECT_TRUE(ColourNear(gone.At(24, 14), kBack, 3));
    EXPECT_TRUE(ColourNear(gone.At(100, 50), kBack, 3));
}

TEST_F(Painting, SetProgressJumpsCountsUpAndFades) {
    Host host(200, 100);
    ProbeManager& pm = host.pm;
    auto fadeArmed = [&] { return KillTimer(host.hwnd, TIMER_ID_OVERLAY_FADE) != 0; };

    // From nothing to 50 counts up; the overlay is the default strip above the bottom edge.
    pm.SetProgress(50, MString(L"fifty"), kNoRect);
    EXPECT_EQ(0, pm.m_nProgressShown);
    EXPECT_EQ(MRect(0, 40, 200, 98), pm.m_rcOverlay);
    EXPECT_EQ(255, pm.m_nOverlayAlpha);
    ASSERT_TRUE(PumpUntil([&] { return pm.m_nProgressShown >= 50; }, 3000));
    EXPECT_EQ(50, pm.m_nProgressShown);
    // A step below 6 jumps at once; the current target changes nothing, not even the text.
    host.Validate();
    pm.SetProgress(53, MString(L"fifty-three"), kNoRect);
    EXPECT_EQ(53, pm.m_nProgressShown);
    EXPECT_EQ(MRect(0, 40, 200, 98), host.Pending());
    pm.SetProgress(53, MString(L"other"), MRect(1, 1, 5, 5));
    EXPECT_EQ(MString(L"fifty-three"), pm.m_strOverlay);
    EXPECT_EQ(MRect(0, 40, 200, 98), pm.m_rcOverlay);

    // A bigger step counts up by 2 on timer 99 and stops once it reaches the target.
    std::vector<int> seen;
    pm.SetProgress(81, MString(L"up"), kNoRect);
    EXPECT_EQ(53, pm.m_nProgressShown);
    ASSERT_TRUE(PumpUntil([&] {
        if (seen.empty() || seen.back() != pm.m_nProgressShown) seen.push_back(pm.m_nProgressShown);
        return pm.m_nProgressShown >= 81;
    }, 3000));
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(0, (seen[i] - 53) % 2) << testing::PrintToString(seen);
    EXPECT_GE(seen.size(), 3u) << "counted up, not jumped";
    PumpFor(60);
    EXPECT_EQ(81, pm.m_nProgressShown);
    EXPECT_FALSE(KillTimer(host.hwnd, TIMER_ID_OVERLAY_PROGRESS)) << "count-up timer stopped";
    EXPECT_FALSE(fadeArmed());

    // Reaching 100 starts the fade, which ends with nothing shown.
    pm.SetProgress(100, MString(L"done"), kNoRect);
    ASSERT_TRUE(PumpUntil([&] { return pm.m_nProgressShown >= 100; }, 3000));
    ASSERT_TRUE(PumpUntil([&] { return pm.m_nOverlayAlpha == 0; }, 5000));
    EXPECT_EQ(0, pm.m_nProgressShown);
    EXPECT_FALSE(fadeArmed()) << "fade timer stopped";

    // The fade is 24 ticks of 50 ms from full alpha; the last one clears all.
    pm.SetProgress(100, MString(L"again"), kNoRect); // target unchanged: ignored
    EXPECT_EQ(0, pm.m_nOverlayAlpha);
    pm.SetMessage(MString(L"msg"), MRect(0, 0, 50, 20), 12);
    pm.m_nProgressShown = 100;
    for (int i = 1; i < 24; ++i) pm.OnTimerMessage(TIMER_ID_OVERLAY_FADE);
    EXPECT_EQ(25, pm.m_nOverlayAlpha);
    EXPECT_EQ(100, pm.m_nProgressShown);
    host.Validate();
    pm.OnTimerMessage(TIMER_ID_OVERLAY_FADE);
    EXPECT_EQ(0, pm.m_nOverlayAlpha);
    EXPECT_EQ(0, pm.m_nProgressShown);
    EXPECT_EQ(MRect(0, 0, 200, 100), host.Pending()) << "the whole window repaints at the end";

    // The host's timer 66 hands over to the fade; a value below 5 stops a fade.
    pm.OnTimerMessage(TIMER_ID_OVERLAY_HOST);
    EXPECT_TRUE(fadeArmed());
    SetTimer(host.hwnd, TIMER_ID_OVERLAY_FADE, 50, nullptr);
    pm.SetProgress(3, MString(L"low"), kNoRect);
    EXPECT_FALSE(fadeArmed());
    EXPECT_EQ(3, pm.m_nProgressShown) << "a step back is shown at once";
}

// ---------------------------------------------------------------- caret

TEST_F(Painting, CaretPositionShowAndRetirement) {
    Host host(200, 100);
    ProbeManager& pm = host.pm;
    // An unbound rich edit: no host, never focused.
    MRichEdit richEdit(nullptr, 1, MRect(), L"", 1, 1);
    MRichEdit* edit = &richEdit;
    auto blinkArmed = [&] {
        bool armed = KillTimer(host.hwnd, TIMER_ID_CARET) != 0;
        if (armed) SetTimer(host.hwnd, TIMER_ID_CARET, GetCaretBlinkTime(), nullptr);
        return armed;
    };

    EXPECT_EQ(nullptr, pm.GetCurrentCaretObject());
    EXPECT_EQ(1, pm.CreateCaret(nullptr, 2, 14));
    EXPECT_EQ(MRect(0, 0, 2, 14), pm.m_rcCaret);
    host.Validate();
    EXPECT_EQ(1, pm.SetCaretPos(edit, 30, 20));
    EXPECT_EQ(edit, pm.GetCurrentCaretObject());
    EXPECT_EQ(MRect(30, 20, 32, 34), pm.m_rcCaret);
    EXPECT_EQ(MRect(0, 0, 32, 34), host.Pending()) << "old and new rectangles";

    // Showing twice arms the blink and invalidates once.
    host.Validate();
    EXPECT_EQ(1, pm.ShowCaret(1));
    EXPECT_EQ(MRect(30, 20, 32, 34), host.Pending());
    EXPECT_EQ(1, pm.m_nCaretPhase);
    EXPECT_TRUE(blinkArmed());
    host.Validate();
    KillTimer(host.hwnd, TIMER_ID_CARET);
    EXPECT_EQ(1, pm.ShowCaret(1));
    EXPECT_TRUE(host.Pending().IsRectNull());
    EXPECT_FALSE(blinkArmed());
    SetTimer(host.hwnd, TIMER_ID_CARET, GetCaretBlinkTime(), nullptr);

    // Each blink tick toggles the phase and repaints the caret.
    pm.OnTimerMessage(TIMER_ID_CARET);
    EXPECT_EQ(0, pm.m_nCaretPhase);
    EXPECT_EQ(MRect(30, 20, 32, 34), host.Pending());
    pm.OnTimerMessage(TIMER_ID_CARET);
    EXPECT_EQ(1, pm.m_nCaretPhase);

    // Painting without a focused rich edit retires the caret; it stays "shown",
    // so only a hide and a show bring the blink back.
    host.Repaint();
    EXPECT_EQ(0, pm.m_nCaretPhase);
    EXPECT_FALSE(blinkArmed());
    EXPECT_EQ(1, pm.m_bCaretShown);
    pm.ShowCaret(1);
    EXPECT_FALSE(blinkArmed());
    pm.ShowCaret(0);
    pm.ShowCaret(1);
    EXPECT_TRUE(blinkArmed());
    EXPECT_EQ(1, pm.m_nCaretPhase);
    pm.ShowCaret(0);
    EXPECT_FALSE(blinkArmed());
    EXPECT_EQ(0, pm.m_nCaretPhase);
    DestroyCaret();
}

// ---------------------------------------------------------------- overlay font

TEST_F(Painting, OverlayFontFollowsTheMessageSize) {
    Host host(100, 50);
    HFONT first = host.pm.GetGDIFont();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, host.pm.GetGDIFont()) << "cached";
    LOGFONTW lf = {};
    GetObjectW(first, sizeof(lf), &lf);
    EXPECT_EQ(-16, lf.lfHeight);
    EXPECT_EQ(DEFAULT_CHARSET, lf.lfCharSet);
    EXPECT_EQ(0, wcscmp(lf.lfFaceName, Manager::GetFontName()));
    host.pm.SetMessage(MString(L"x"), MRect(0, 0, 10, 10), 22);
    GetObjectW(host.pm.GetGDIFont(), sizeof(lf), &lf);
    EXPECT_EQ(-22, lf.lfHeight);
    host.pm.ClearGDIFont();
    EXPECT_NE(nullptr, host.pm.GetGDIFont());
}
