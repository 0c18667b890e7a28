// The drop shadow: setter limits, the computed soft shadow, the image
// shadow, the shadow window against its parent, and unhooking.
#include "TestSupport.h"
#include "ShadowMath.h"
#include <gtest/gtest.h>
#include <vector>

using namespace Qelvo;
using namespace Qelvo::ShadowMath;
using QelvoTest::PumpFor;
using QelvoTest::PumpUntil;

namespace {

// A paint manager bound to a plain window without the rest of Init.
class BoundPaintManager : public PaintManager {
public:
    // CreateShadow hooks whatever window this handle names, so Bind must come before it, and again
    // when a test replaces its parent.
    void Bind(HWND hwnd) { m_hWnd = hwnd; }
};

// DWORD is unsigned, so the shift brings in zeros and the result is 0 to 255: 0x9600964B gives
// 0x96 = 150.
DWORD AlphaOf(DWORD pixel) { return pixel >> 24; }

// ---- the parent windows of the window tests ----

constexpr UINT WM_TEST_PING = WM_APP + 1;
// DefWindowProcW answers an unknown message with 0, so a non-zero reply proves that the ping got
// down to ParentTestProc.
constexpr LRESULT PING_ANSWER = 77;
// Runs on across tests and is never reset, so a test saves it first and checks for the saved value
// plus one.
int g_parentPings = 0;

LRESULT CALLBACK ParentTestProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_TEST_PING) {
        ++g_parentPings;
        return PING_ANSWER;
    }
    return DefWindowProcW(h, m, w, l);
}

// Subclassed over the shadow by the chaining test.
WNDPROC g_underOverlay = nullptr;
int g_overlayPings = 0;
// The ping is counted here but not answered: it goes on down the chain, so one message raises this
// counter and, further down, g_parentPings as well.
LRESULT CALLBACK OverlayProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_TEST_PING) ++g_overlayPings;
    return CallWindowProcW(g_underOverlay, h, m, w, l);
}

// The class is registered on the first call and kept for the process, since a second registration
// under the same name would fail. Returns null when the window can't be created, and the caller
// owns the handle.
HWND MakeParent(int x, int y, int w, int h, bool visible = true) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        // With both redraw styles a change of width or height invalidates the whole client area,
        // so a WM_PAINT follows. The growth test waits for that paint.
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ParentTestProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QelvoShadowTestParent";
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        RegisterClassW(&wc);
        registered = true;
    }
    // A bare WS_POPUP has no border or caption, so the window rectangle is exactly w by h. The
    // expected shadow sizes rest on this: 200 x 100 with size 10 must give 220 x 120.
    HWND hwnd = CreateWindowExW(0, L"QelvoShadowTestParent", L"parent", WS_POPUP, x, y, w, h, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    // Shown without activation: Wine then treats it as unmanaged and does
    // not wait for a window manager when it goes.
    if (hwnd && visible) {
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        // Sends the first WM_PAINT now rather than leaving it queued for a later pump.
        UpdateWindow(hwnd);
    }
    return hwnd;
}

// In screen coordinates, as the shadow placements are. The rectangle starts at zero so that a
// failed call does not return random values.
RECT WindowRectOf(HWND hwnd) {
    RECT r = {};
    GetWindowRect(hwnd, &r);
    return r;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

::testing::AssertionResult RectIs(const RECT& actual, const RECT& expected) {
    if (SameRect(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.left << "," << actual.top << "," << actual.right << ","
                                         << actual.bottom << ") expected (" << expected.left << "," << expected.top
                                         << "," << expected.right << "," << expected.bottom << ")";
}

// The computed shadow's rectangle for a parent rectangle (size, offsets).
RECT ComputedRect(const RECT& p, int size, int ox, int oy) {
    // The size widens every side and the offsets only shift the result. For a parent
    // (200,150,400,250), size 10 and offsets 5, 5: left 200 + 5 - 10 = 195, top 145, right 400 + 5
    // + 10 = 415, bottom 265.
    return RECT{p.left + ox - size, p.top + oy - size, p.right + ox + size, p.bottom + oy + size};
}

// Carries the owner to look for into the enumeration callback and the tally back out, through its
// LPARAM.
struct OwnedCount {
    HWND owner;
    int n;
};

// A popup's owner is read with GW_OWNER. The class name is compared too, so that other windows
// owned by the same parent don't count. TRUE keeps the enumeration going after a match, otherwise
// a second shadow would stay unnoticed.
BOOL CALLBACK CountOwnedShadow(HWND h, LPARAM p) {
    auto* c = (OwnedCount*)p;
    wchar_t name[32] = {};
    GetClassNameW(h, name, 32);
    if (wcscmp(name, L"ShadowWnd") == 0 && GetWindow(h, GW_OWNER) == c->owner) ++c->n;
    return TRUE;
}

// Sees only windows of the calling thread, so it must run on the thread that made the shadow. The
// enumeration ends before the call returns, which lets the count live on the stack.
int ShadowWindowsOwnedBy(HWND owner) {
    OwnedCount count{owner, 0};
    EnumThreadWindows(GetCurrentThreadId(), CountOwnedShadow, (LPARAM)&count);
    return count.n;
}

} // namespace

// ===== pure computations =====

TEST(ShadowMath, PreMultiplyScalesEachColourByteAndDropsTheTop) {
    // The top bytes 0xFF and 0xAB must not reach the result, which holds colour only. In the third
    // row 0x80 * 128 / 255 = 64.25 becomes 0x40 and 0x40 * 128 / 255 = 32.1 becomes 0x20.
    struct Case {
        DWORD colour;
        BYTE alpha;
        DWORD expected;
    } cases[] = {
        {0x00FFFFFF, 255, 0x00FFFFFF},
        {0xFF102030, 0, 0x00000000},
        {0xAB806040, 128, 0x00403020},  // 0x60 * 128 / 255 = 48.2 -> 48 (cut)
        {0x000000FF, 150, 0x00000096},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShadowMath::PreMultiply(c.colour, c.alpha), c.expected) << std::hex << c.colour;
        // The static member has to agree with the free function for the same input.
        EXPECT_EQ(MShadow::PreMultiply(c.colour, c.alpha), c.expected);
    }
}

TEST(ShadowMath, ParentSpansMatchThePixelsOfTheRegion) {
    // The window is narrower than the region: the second rectangle runs to x = 90, so on rows 10
    // to 13 the span has to end at 60.
    const int W = 60, H = 40;
    // An ellipse with a hole cut out of one side and a rectangle off to the
    // right (two runs on some rows, rows without any).
    GdiObject<HRGN> region(CreateEllipticRgn(5, 3, 50, 30));
    GdiObject<HRGN> extra(CreateRectRgn(52, 10, 90, 14));
    // Rows 10 to 13 now hold the ellipse, a gap and the rectangle. A span reaches from the first
    // to the last pixel of its row, so it takes in the gap.
    CombineRgn(region, region, extra, RGN_OR);
    std::vector<Span> spans = ParentSpans(region, W, H);
    // Rows without a pixel still get an entry, because the spans are indexed by y.
    ASSERT_EQ((int)spans.size(), H);
    for (int y = 0; y < H; ++y) {
        // The reference answer comes from asking the region about each pixel of the row. Both stay
        // -1 when the row has none.
        int first = -1, last = -1;
        for (int x = 0; x < W; ++x)
            if (PtInRegion(region, x, y)) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) {
            EXPECT_TRUE(spans[y].IsEmpty()) << "row " << y;
        } else {
            EXPECT_EQ(spans[y].left, first) << "row " << y;
            EXPECT_EQ(spans[y].right, last + 1) << "row " << y;  // clipped to the window width
        }
    }
    // No region means no shape, not a full rectangle. The list still has its rows, so it can be
    // indexed.
    EXPECT_TRUE(ParentSpans(nullptr, W, H)[0].IsEmpty());
}

// Every setting combination at the limits writes only inside the bitmap,
// never above the darkness, and leaves the parent's own area clear.
TEST(ShadowMath, SoftShadowStaysInsideItsBitmapAtTheLimits) {
    const int W = 80, H = 90;
    GdiObject<HRGN> ellipse(CreateEllipticRgn(0, 0, W, H));
    GdiObject<HRGN> rect(CreateRectRgn(0, 0, W, H));
    const std::vector<Span> shapes[] = {ParentSpans(rect, W, H), ParentSpans(ellipse, W, H)};
    // Sizes, offsets and sharpness are taken to their limits of 35 together. A negative size makes
    // the bitmap smaller than the parent, so with large offsets the parent's area lies partly or
    // wholly outside it.
    struct Case {
        int size, sharpness, dx, dy;
    } cases[] = {
        {35, 0, -35, 35}, {-35, 35, 35, -35}, {-3, 5, 0, 0},  {1, 35, 0, 0},
        {35, 35, 35, 35}, {-10, 0, -35, -35}, {10, 5, 5, 5},  {2, 0, 0, 0},
    };
    const DWORD guard = 0xDEADBEEF;
    for (const auto& spans : shapes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "size " << c.size << " sharpness " << c.sharpness << " offsets "
                                              << c.dx << "," << c.dy);
            const SIZE s = ComputedShadowSize(W, H, c.size);
            const size_t n = (size_t)s.cx * s.cy;
            // The guard zone on each side is many rows deep. The widest bitmap here is 80 + 2 * 35
            // = 150 pixels, so 4096 covers 27 rows and also catches writes that are whole rows
            // off.
            const size_t pad = 4096;
            std::vector<DWORD> buffer(n + 2 * pad, guard);
            // The bitmap itself starts clear. A guard value left in it would read as alpha 0xDE =
            // 222 and break the darkness check below, even if the computation never wrote there.
            std::fill(buffer.begin() + pad, buffer.begin() + pad + n, 0);
            DWORD* pixels = buffer.data() + pad;
            ComputeSoftShadow(spans, W, H, SoftShadowParams{c.size, c.sharpness, 200, c.dx, c.dy, 0x00FFFFFF},
                              pixels);
            for (size_t i = 0; i < pad; ++i) {
                ASSERT_EQ(buffer[i], guard) << "written before the bitmap";
                ASSERT_EQ(buffer[pad + n + i], guard) << "written after the bitmap";
            }
            DWORD maxAlpha = 0;
            for (size_t i = 0; i < n; ++i) maxAlpha = std::max(maxAlpha, AlphaOf(pixels[i]));
            EXPECT_LE(maxAlpha, 200u);
            // A solid rim (size beyond the sharpness) shows outside the parent.
            if (c.size - c.sharpness >= 2) {
                // Reached by the cases with size and sharpness 35/0, 10/5 and 2/0. For the others
                // only the upper bound on alpha is checked.
                EXPECT_EQ(maxAlpha, 200u) << "no solid part";
            }
            // The parent's pixels, seen through the offsets, are clear.
            for (int py = 0; py < H; ++py) {
                // Parent row py lies at py + size - dy in the shadow: with size 10 and offset 5,
                // row 0 is bitmap row 5. Rows that fall outside the bitmap have nothing to check.
                int y = py + c.size - c.dy;
                if (y < 0 || y >= s.cy) continue;
                // Clamped to the bitmap, since a small shadow or a large offset pushes part of the
                // span out of it. The buffer is stored bottom row first, hence the row index cy -
                // 1 - y.
                for (int x = std::max(0, spans[py].left + c.size - c.dx);
                     x < std::min<int>(s.cx, spans[py].right + c.size - c.dx); ++x)
                    ASSERT_EQ(pixels[(size_t)(s.cy - 1 - y) * s.cx + x], 0u) << "under the parent at " << x << "," << y;
            }
        }
    }
}

TEST(ShadowMath, ShadowWindowRectAgainstTheParent) {
    const RECT parent = {100, 200, 300, 300};
    EXPECT_TRUE(RectIs(ShadowWindowRect(parent, false, RECT{}, 10, 5, 5), RECT{95, 195, 315, 315}));
    // A negative size pulls the edges inwards: left 100 - 3 + 4 = 101, right 300 - 3 - 4 = 293,
    // top 200 + 7 + 4 = 211, bottom 300 + 7 - 4 = 303.
    EXPECT_TRUE(RectIs(ShadowWindowRect(parent, false, RECT{}, -4, -3, 7), RECT{101, 211, 293, 303}));
    // In image mode each side grows by its own margin, 100 - 1 = 99 up to 300 + 4 = 304, and size
    // and offsets play no part.
    EXPECT_TRUE(RectIs(ShadowWindowRect(parent, true, RECT{1, 2, 3, 4}, 10, 5, 5), RECT{99, 198, 303, 304}));
}

// ===== setters through the paint manager =====

TEST(ShadowSetters, OutOfRangeValuesAreRefusedAndChangeNothing) {
    // No window is bound, so the setters have to work on the stored values alone.
    BoundPaintManager pm;
    MShadow* shadow = pm.GetShadow();
    EXPECT_EQ(shadow->GetSize(), 0);
    EXPECT_EQ(shadow->GetSharpness(), 5u);
    EXPECT_EQ(shadow->GetDarkness(), 150u);
    EXPECT_EQ(shadow->GetXOffset(), 5);
    EXPECT_EQ(shadow->GetYOffset(), 5);

    struct IntCase {
        int value, result;
    };
    // 7 is accepted first, so the refused 36 and -36 must leave 7 behind, which tells a kept value
    // from a reset to the default 0.
    for (IntCase c : {IntCase{7, 1}, IntCase{36, 0}, IntCase{-36, 0}, IntCase{35, 1}, IntCase{-35, 1}}) {
        int before = shadow->GetSize();
        EXPECT_EQ(pm.SetSize(c.value), c.result) << c.value;
        EXPECT_EQ(shadow->GetSize(), c.result ? c.value : before) << c.value;
    }
    // The setter takes a UINT, so -1 arrives as 4294967295 and must fail the upper limit.
    for (IntCase c : {IntCase{36, 0}, IntCase{35, 1}, IntCase{0, 1}, IntCase{-1, 0}}) {
        UINT before = shadow->GetSharpness();
        EXPECT_EQ(pm.SetSharpness((UINT)c.value), c.result) << c.value;
        EXPECT_EQ(shadow->GetSharpness(), c.result ? (UINT)c.value : before) << c.value;
    }
    // 256 has to be refused rather than cut to a byte, where it would become 0.
    for (IntCase c : {IntCase{255, 1}, IntCase{256, 0}, IntCase{0, 1}}) {
        UINT before = shadow->GetDarkness();
        EXPECT_EQ(pm.SetDarkness((UINT)c.value), c.result) << c.value;
        EXPECT_EQ(shadow->GetDarkness(), c.result ? (UINT)c.value : before) << c.value;
    }
    struct PosCase {
        int x, y, result;
    };
    // The pair is taken or refused as a whole: (0, -36) has a valid x, yet both offsets must stay
    // at -35, 35.
    for (PosCase c : {PosCase{-35, 35, 1}, PosCase{0, -36, 0}, PosCase{36, 0, 0}, PosCase{3, 4, 1}}) {
        int bx = shadow->GetXOffset(), by = shadow->GetYOffset();
        EXPECT_EQ(pm.SetPosition(c.x, c.y), c.result) << c.x << "," << c.y;
        EXPECT_EQ(shadow->GetXOffset(), c.result ? c.x : bx);
        EXPECT_EQ(shadow->GetYOffset(), c.result ? c.y : by);
    }

    // A COLORREF reaches the bitmap as red, green, blue.
    EXPECT_EQ(pm.SetShadowColor(RGB(0x11, 0x22, 0x33)), 1);
    // RGB packs red into the low byte, giving 0x00332211. The stored colour has red and blue
    // exchanged, as a 32-bit bitmap pixel needs.
    EXPECT_EQ(shadow->GetColor(), 0x00112233u);

    // Negative margins are refused; the image setting still switches to image mode.
    pm.SetShadowImage(L"shadow_none.png", MRect(1, 2, 3, 4));
    // One negative side is enough to refuse all four, so the margins of the call before remain.
    pm.SetShadowImage(L"shadow_none.png", MRect(5, -1, 5, 5));
    RECT m = shadow->GetShadowCorner();
    EXPECT_TRUE(RectIs(m, RECT{1, 2, 3, 4}));
    EXPECT_EQ(shadow->IsUseImage(), 1);
    EXPECT_EQ(shadow->SetImage((LPCWSTR) nullptr), 0);
}

TEST(ShadowSetters, CopyShadowGivesTheSettings) {
    MShadow a, b;
    // Size, sharpness, darkness and offsets all differ from the defaults 0, 5, 150 and 5, 5, so a
    // setting that was not copied would show.
    a.SetSize(12);
    a.SetSharpness(3);
    a.SetDarkness(90);
    a.SetColor(0x00405060);
    a.SetPosition(-2, 9);
    a.ShowShadow(1);
    EXPECT_EQ(a.CopyShadow(&b), 1);
    EXPECT_EQ(b.GetSize(), 12);
    EXPECT_EQ(b.GetSharpness(), 3u);
    EXPECT_EQ(b.GetDarkness(), 90u);
    EXPECT_EQ(b.GetColor(), 0x00405060u);
    EXPECT_EQ(b.GetXOffset(), -2);
    EXPECT_EQ(b.GetYOffset(), 9);
    EXPECT_EQ(b.IsShowShadow(), 1);
    EXPECT_EQ(b.IsUseImage(), 0);
}

// ===== the shadow window =====

class ShadowWindow : public ::testing::Test {
protected:
    // originalProc is read before any shadow exists, because CreateShadow puts its own procedure
    // in that place. The manager is on the heap so that a test can delete it while the parent
    // lives.
    void SetUp() override {
        parent = MakeParent(200, 150, 200, 100);
        ASSERT_TRUE(parent);
        originalProc = (WNDPROC)GetWindowLongPtrW(parent, GWLP_WNDPROC);
        pm = new BoundPaintManager();
        pm->Bind(parent);
    }
    // The manager goes first, so its shadow is removed while the parent still exists. Tests that
    // delete it themselves set pm to null, and those that destroy the parent are covered by
    // IsWindow. The pump drains leftover messages before the next test.
    void TearDown() override {
        delete pm;
        if (IsWindow(parent)) DestroyWindow(parent);
        PumpFor(20);
    }
    MShadow* Shadow() { return pm->GetShadow(); }
    HWND ShadowWnd() { return Shadow()->GetShadowWnd(); }

    HWND parent = nullptr;
    WNDPROC originalProc = nullptr;
    BoundPaintManager* pm = nullptr;
};

TEST_F(ShadowWindow, ShowZeroMakesNothing) {
    pm->CreateShadow(0, false);
    EXPECT_EQ(ShadowWnd(), nullptr);
    EXPECT_EQ((WNDPROC)GetWindowLongPtrW(parent, GWLP_WNDPROC), originalProc);
    // count is used because operator[] would add the entry whose absence is being checked.
    EXPECT_EQ(MShadow::GetShadowMap().count(parent), 0u);
}

TEST_F(ShadowWindow, CreateMakesAClickThroughLayeredPopupAroundTheParent) {
    // Needs no size to make the window: with size 0 the window exists, but there is nothing to
    // draw and DrawShadowBitmap returns 0.
    pm->CreateShadow(1, false);
    HWND wnd = ShadowWnd();
    ASSERT_TRUE(IsWindow(wnd));
    {
        MemorySurface surface;
        RECT placement = {};
        EXPECT_EQ(Shadow()->DrawShadowBitmap(parent, surface, placement), 0) << "defaults: size 0, no image";
    }
    pm->SetSize(10);  // reaches the shown shadow at once
    wchar_t name[32] = {};
    GetClassNameW(wnd, name, 32);
    EXPECT_STREQ(name, L"ShadowWnd");
    LONG_PTR ex = GetWindowLongPtrW(wnd, GWL_EXSTYLE);
    // WS_EX_TRANSPARENT lets mouse clicks fall through to what lies below, and both bits must be
    // set, hence the comparison with the full mask.
    EXPECT_EQ(ex & (WS_EX_LAYERED | WS_EX_TRANSPARENT), (LONG_PTR)(WS_EX_LAYERED | WS_EX_TRANSPARENT));
    EXPECT_TRUE(GetWindowLongPtrW(wnd, GWL_STYLE) & WS_POPUP);
    EXPECT_EQ(GetWindow(wnd, GW_OWNER), parent);
    EXPECT_TRUE(IsWindowVisible(wnd));
    EXPECT_EQ(Shadow()->GetStatus(), STATUS_ENABLED | STATUS_SHOWN | STATUS_PARENT_VISIBLE);
    EXPECT_TRUE(RectIs(WindowRectOf(wnd), ComputedRect(WindowRectOf(parent), 10, 5, 5)));
    // The parent is subclassed with a static procedure, and the map below ties the window handle
    // to its shadow object.
    EXPECT_EQ((WNDPROC)GetWindowLongPtrW(parent, GWLP_WNDPROC), &MShadow::ParentProc);
    EXPECT_EQ(MShadow::GetShadowMap()[parent], Shadow());
    // The parent's own procedure still answers.
    EXPECT_EQ(SendMessageW(parent, WM_TEST_PING, 0, 0), PING_ANSWER);

    // A second Create for the same parent changes nothing.
    pm->CreateShadow(1, true);
    EXPECT_EQ(ShadowWnd(), wnd);
    EXPECT_EQ(ShadowWindowsOwnedBy(parent), 1);
    EXPECT_EQ((WNDPROC)GetWindowLongPtrW(parent, GWLP_WNDPROC), &MShadow::ParentProc);
    // Exactly one ping more: the second CreateShadow must not have put the hook over itself, which
    // would repeat the message or send it round in circles.
    int before = g_parentPings;
    EXPECT_EQ(SendMessageW(parent, WM_TEST_PING, 0, 0), PING_ANSWER);
    EXPECT_EQ(g_parentPings, before + 1);
}

TEST_F(ShadowWindow, HiddenParentGetsAHiddenShadowUntilShown) {
    // Nothing is hooked yet, so the visible parent from SetUp can simply be replaced. Bind has to
    // follow, since the manager still holds the old handle.
    DestroyWindow(parent);
    parent = MakeParent(50, 60, 120, 80, false);
    pm->Bind(parent);
    pm->SetSize(4);
    pm->CreateShadow(1, false);
    ASSERT_TRUE(IsWindow(ShadowWnd()));
    EXPECT_EQ(Shadow()->GetStatus(), STATUS_ENABLED);
    EXPECT_FALSE(IsWindowVisible(ShadowWnd()));
    // Visibility follows within the ShowWindow call, so it is checked without pumping. The redraw
    // waits for the parent's paint, which needs the message loop below.
    ShowWindow(parent, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(IsWindowVisible(ShadowWnd()));
    EXPECT_TRUE(PumpUntil([&] { return !Shadow()->IsUpdatePending(); }));
    EXPECT_TRUE(RectIs(WindowRectOf(ShadowWnd()), ComputedRect(WindowRectOf(parent), 4, 5, 5)));
}

// The 100 x 50 rectangular parent with size 10, sharpness 5, darkness 150,
// offsets (5, 5): a 120 x 70 bitmap at (left - 5, top - 5), clear under the
// parent, solid 150 beside it and fading over the last pixels
// (150 x (1 - (r - 5) / 6), cut: 125, 100, 75, 50, 24).
TEST_F(ShadowWindow, ComputedShadowOfARectangularRegion) {
    MoveWindow(parent, 300, 200, 100, 50, TRUE);
    pm->SetSize(10);
    pm->SetSharpness(5);
    pm->SetDarkness(150);
    pm->SetPosition(5, 5);
    // As bitmap colour this is green 0xFF and blue 0x80. At alpha 150 they become 150 and 75.
    pm->SetShadowColor(RGB(0x00, 0xFF, 0x80));  // bitmap order 0x0000FF80
    pm->CreateShadow(1, false);

    MemorySurface surface;
    RECT placement = {};
    // Without a window region the parent has no shape: a clear shadow.
    ASSERT_EQ(Shadow()->DrawShadowBitmap(parent, surface, placement), 1);
    // The call succeeds with a bitmap of full size but no ink, the same as an empty span for every
    // row.
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            ASSERT_EQ(QelvoTest::DibPixel(surface.Bitmap(), x, y), 0u) << "no region " << x << "," << y;

    SetWindowRgn(parent, CreateRectRgn(0, 0, 100, 50), TRUE);  // the window owns the region
    ASSERT_EQ(Shadow()->DrawShadowBitmap(parent, surface, placement), 1);
    // 300 + 5 - 10 = 295 and 200 + 5 - 10 = 195, then 400 + 15 = 415 and 250 + 15 = 265.
    EXPECT_TRUE(RectIs(placement, RECT{295, 195, 415, 265}));
    EXPECT_TRUE(RectIs(WindowRectOf(ShadowWnd()), placement));
    ASSERT_EQ(surface.Width(), 120);
    ASSERT_EQ(surface.Height(), 70);
    HBITMAP dib = surface.Bitmap();

    // Nothing under the parent (bitmap columns 5..104, rows 5..54).
    for (int y = 5; y < 55; ++y)
        for (int x = 5; x < 105; ++x) ASSERT_EQ(QelvoTest::DibPixel(dib, x, y), 0u) << x << "," << y;
    // The solid part, premultiplied: alpha 150, green 150, blue 0x80 * 150 / 255 = 75.
    EXPECT_EQ(QelvoTest::DibPixel(dib, 108, 30), 0x9600964Bu);
    // The unshifted shape fills bitmap columns 10 to 109 and rows 10 to 59, and r is the distance
    // from it. Column 114 has r = 5 and is solid, column 115 has r = 6: 150 * (1 - 1/6) = 125. On
    // the left the offset hides the solid part under the parent, so column 4 already has r = 6.
    // Row 2 has r = 8, giving 75. The corners are about 14 away, beyond the size of 10, and stay
    // clear.
    struct Case {
        int x, y;
        DWORD alpha;
    } cases[] = {
        {114, 30, 150}, {115, 30, 125}, {116, 30, 100}, {117, 30, 75}, {118, 30, 50}, {119, 30, 24},  // right edge
        {4, 30, 125},   {0, 30, 24},                                                                  // left edge
        {60, 2, 75},    {60, 0, 24},                                                                  // above
        {60, 64, 150},  {60, 65, 125},  {60, 69, 24},                                                 // below
        {119, 69, 0},   {0, 0, 0},                                                                    // corners
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlphaOf(QelvoTest::DibPixel(dib, c.x, c.y)), c.alpha) << c.x << "," << c.y;
}

TEST_F(ShadowWindow, FollowsTheParentsMovesSizesAndVisibility) {
    pm->SetSize(10);
    pm->CreateShadow(1, false);
    HWND wnd = ShadowWnd();
    ASSERT_TRUE(IsWindow(wnd));
    // Lets the redraw left from creation finish, so that the pending flag further down can only
    // come from the growth.
    PumpUntil([&] { return !Shadow()->IsUpdatePending(); });

    // A plain move is followed inside the call, so the rectangle is compared without pumping.
    MoveWindow(parent, 320, 240, 200, 100, TRUE);
    EXPECT_TRUE(RectIs(WindowRectOf(wnd), ComputedRect(WindowRectOf(parent), 10, 5, 5))) << "move";

    // Growing waits for the parent's paint; shrinking redraws at once.
    SetWindowPos(parent, nullptr, 0, 0, 260, 140, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Between the resize and the paint the shadow keeps its old width, 200 + 2 * 10 = 220, and
    // only the flag tells that a redraw is due.
    EXPECT_EQ(Shadow()->IsUpdatePending(), 1);
    RECT r = WindowRectOf(wnd);
    EXPECT_EQ(r.right - r.left, 220) << "redrawn before the paint";
    EXPECT_TRUE(PumpUntil([&] { return !Shadow()->IsUpdatePending(); }));
    EXPECT_TRUE(RectIs(WindowRectOf(wnd), ComputedRect(WindowRectOf(parent), 10, 5, 5))) << "grown";

    // No pump follows: the new rectangle must be in place when SetWindowPos returns.
    SetWindowPos(parent, nullptr, 0, 0, 150, 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(Shadow()->IsUpdatePending(), 0);
    EXPECT_TRUE(RectIs(WindowRectOf(wnd), ComputedRect(WindowRectOf(parent), 10, 5, 5))) << "shrunk";

    ShowWindow(parent, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(wnd));
    // Hiding the parent clears both flags, and showing it has to bring the same shadow window
    // back.
    EXPECT_EQ(Shadow()->GetStatus() & (STATUS_SHOWN | STATUS_PARENT_VISIBLE), 0);
    ShowWindow(parent, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(IsWindowVisible(wnd));
    EXPECT_TRUE(PumpUntil([&] { return !Shadow()->IsUpdatePending(); }));

    // A minimised window still has WS_VISIBLE, so this is a separate case from SW_HIDE above: the
    // shadow has to hide although the parent counts as visible.
    ShowWindow(parent, SW_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(wnd)) << "minimised";
    ShowWindow(parent, SW_RESTORE);
    EXPECT_TRUE(IsWindowVisible(wnd)) << "restored";
    EXPECT_TRUE(PumpUntil([&] { return !Shadow()->IsUpdatePending(); }));
    EXPECT_TRUE(RectIs(WindowRectOf(wnd), ComputedRect(WindowRectOf(parent), 10, 5, 5))) << "restored";
}

TEST_F(ShadowWindow, DisabledShadowIsHiddenAndIgnoresTheParent) {
    pm->SetSize(6);
    pm->CreateShadow(1, false);
    HWND wnd = ShadowWnd();
    pm->DisableShadow(1);
    EXPECT_FALSE(IsWindowVisible(wnd));
    RECT before = WindowRectOf(wnd);
    MoveWindow(parent, 400, 300, 200, 100, TRUE);
    // A disabled shadow misses the move and keeps its old place, so enabling it again has to catch
    // up at once.
    EXPECT_TRUE(RectIs(WindowRectOf(wnd), before));
    pm->DisableShadow(0);
    EXPECT_TRUE(IsWindowVisible(wnd));
    EXPECT_TRUE(RectIs(WindowRectOf(wnd), ComputedRect(WindowRectOf(parent), 6, 5, 5)));
}

TEST_F(ShadowWindow, ImageShadowIsStretchedAroundTheParent) {
    // Half-transparent red: the premultiplied bitmap keeps the image's alpha.
    ASSERT_TRUE(QelvoTest::MakeSkinPng(L"shadow_test\\frame.png", 30, 30, [](int, int) { return 0x80FF0000u; }));
    pm->SetSize(10);  // ignored in image mode
    pm->CreateShadow(1, false);
    // The four margins all differ, so swapped sides would show. The shadow is already on screen,
    // and the new geometry must reach its window within this call.
    pm->SetShadowImage(L"shadow_test\\frame.png", MRect(8, 6, 12, 14));
    EXPECT_EQ(Shadow()->IsUseImage(), 1);
    const RECT p = WindowRectOf(parent);
    const RECT expected = {p.left - 8, p.top - 6, p.right + 12, p.bottom + 14};
    EXPECT_TRUE(RectIs(WindowRectOf(ShadowWnd()), expected));

    MemorySurface surface;
    RECT placement = {};
    ASSERT_EQ(Shadow()->DrawShadowBitmap(parent, surface, placement), 1);
    EXPECT_TRUE(RectIs(placement, expected));
    // 200 + 8 + 12 = 220 and 100 + 6 + 14 = 120.
    EXPECT_EQ(surface.Width(), 220);
    EXPECT_EQ(surface.Height(), 120);
    // One point in each margin and one in the middle. Unlike the computed shadow, the image also
    // fills the area under the parent.
    for (POINT pt : {POINT{3, 60}, POINT{110, 2}, POINT{215, 60}, POINT{110, 117}, POINT{110, 60}}) {
        DWORD px = QelvoTest::DibPixel(surface.Bitmap(), pt.x, pt.y);
        EXPECT_NEAR((int)AlphaOf(px), 0x80, 3) << pt.x << "," << pt.y;
        // Full red times alpha 0x80 gives about 0x80 again. The small tolerance allows for
        // rounding when the image is stretched.
        EXPECT_NEAR((int)((px >> 16) & 0xFF), 0x80, 3) << "premultiplied red";
        EXPECT_EQ(px & 0xFFFF, 0u);
    }

    // Moves follow the image geometry.
    MoveWindow(parent, 260, 210, 200, 100, TRUE);
    const RECT q = WindowRectOf(parent);
    EXPECT_TRUE(RectIs(WindowRectOf(ShadowWnd()), RECT{q.left - 8, q.top - 6, q.right + 12, q.bottom + 14}));
    QelvoTest::RemoveSkinFile(L"shadow_test\\frame.png");
}

// An image that does not load leaves image mode on: the bitmap has the image
// geometry and stays clear; the computed shadow is not drawn into it.
TEST_F(ShadowWindow, ImageModeWithoutAnImageDrawsNothing) {
    // Size 10 with sharpness 0 would give a computed shadow with a broad solid rim, so a clear
    // bitmap proves that it was not drawn as a substitute.
    pm->SetSize(10);
    pm->SetSharpness(0);
    pm->CreateShadow(1, false);
    // Without a region the computed shadow would be clear anyway and the test would prove nothing.
    SetWindowRgn(parent, CreateRectRgn(0, 0, 200, 100), TRUE);
    const RECT p = WindowRectOf(parent);
    struct Source {
        const char* what;
        // A plain function pointer lets one loop run both SetImage overloads. The suffix in 4242u
        // selects the resource form.
        int (*set)(MShadow*);
    } sources[] = {
        {"missing file", [](MShadow* s) { return s->SetImage(L"shadow_test\\missing.png"); }},
        {"missing resource", [](MShadow* s) { return s->SetImage(4242u); }},
    };
    for (const Source& src : sources) {
        SCOPED_TRACE(src.what);
        EXPECT_EQ(src.set(Shadow()), 0);
        EXPECT_TRUE(Shadow()->SetShadowCorner(RECT{2, 3, 4, 5}));
        MemorySurface surface;
        RECT placement = {};
        ASSERT_EQ(Shadow()->DrawShadowBitmap(parent, surface, placement), 1);
        EXPECT_TRUE(RectIs(placement, RECT{p.left - 2, p.top - 3, p.right + 4, p.bottom + 5}));
        // 200 + 2 + 4 = 206 and 100 + 3 + 5 = 108: the margins count even without an image.
        ASSERT_EQ(surface.Width(), 206);
        ASSERT_EQ(surface.Height(), 108);
        for (int y = 0; y < surface.Height(); ++y)
            for (int x = 0; x < surface.Width(); ++x)
                ASSERT_EQ(QelvoTest::DibPixel(surface.Bitmap(), x, y), 0u) << x << "," << y;
        EXPECT_TRUE(RectIs(WindowRectOf(ShadowWnd()), placement));
    }
}

TEST_F(ShadowWindow, DestroyingTheParentTakesTheShadowWindowAndMapEntry) {
    pm->SetSize(10);
    pm->CreateShadow(1, false);
    HWND wnd = ShadowWnd();
    ASSERT_TRUE(IsWindow(wnd));
    // The destroy messages are handled inside the call, so all traces must be gone without
    // pumping. The stored handle has to be null too, or later setters would act on a dead window.
    DestroyWindow(parent);
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(ShadowWnd(), nullptr);
    EXPECT_EQ(MShadow::GetShadowMap().count(parent), 0u);
    // Setters after the parent went do nothing harmful.
    EXPECT_EQ(pm->SetSize(12), 1);
    pm->DisableShadow(0);
}

TEST_F(ShadowWindow, DestructorUnhooksALiveParent) {
    pm->SetSize(10);
    pm->CreateShadow(1, false);
    // Saved now, because the shadow object that knows this handle is gone after the delete.
    HWND wnd = ShadowWnd();
    ASSERT_EQ((WNDPROC)GetWindowLongPtrW(parent, GWLP_WNDPROC), &MShadow::ParentProc);
    delete pm;
    // Keeps TearDown from deleting the manager a second time.
    pm = nullptr;
    EXPECT_EQ((WNDPROC)GetWindowLongPtrW(parent, GWLP_WNDPROC), originalProc);
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(MShadow::GetShadowMap().count(parent), 0u);
    // The parent lives on normally.
    MoveWindow(parent, 330, 260, 240, 120, TRUE);
    ShowWindow(parent, SW_HIDE);
    ShowWindow(parent, SW_SHOWNOACTIVATE);
    PumpFor(30);
    EXPECT_EQ(SendMessageW(parent, WM_TEST_PING, 0, 0), PING_ANSWER);
}

// Another procedure subclassed over the shadow keeps working after the
// shadow goes, and a new shadow for that parent reuses the hook.
TEST_F(ShadowWindow, DestructorUnderAnotherSubclassKeepsTheChain) {
    pm->SetSize(10);
    pm->CreateShadow(1, false);
    // The order from the top is now OverlayProc, MShadow::ParentProc, ParentTestProc.
    g_underOverlay = (WNDPROC)SetWindowLongPtrW(parent, GWLP_WNDPROC, (LONG_PTR)&OverlayProc);
    ASSERT_EQ(g_underOverlay, &MShadow::ParentProc);
    delete pm;
    pm = nullptr;
    // The shadow is no longer the top procedure, so it can't put the original back: that would cut
    // the overlay out of the chain.
    EXPECT_EQ((WNDPROC)GetWindowLongPtrW(parent, GWLP_WNDPROC), &OverlayProc);
    int overlay = g_overlayPings, own = g_parentPings;
    EXPECT_EQ(SendMessageW(parent, WM_TEST_PING, 0, 0), PING_ANSWER);
    EXPECT_EQ(g_overlayPings, overlay + 1);
    // ParentProc is still in the chain without a shadow and has to pass the message on to the
    // parent's own procedure exactly once.
    EXPECT_EQ(g_parentPings, own + 1);
    MoveWindow(parent, 310, 250, 200, 100, TRUE);
    PumpFor(20);

    pm = new BoundPaintManager();
    pm->Bind(parent);
    pm->SetSize(8);
    pm->CreateShadow(1, false);
    ASSERT_TRUE(IsWindow(ShadowWnd()));
    // Hooking again would put ParentProc above the overlay while it is also below it, and a
    // message could then circle without end.
    EXPECT_EQ((WNDPROC)GetWindowLongPtrW(parent, GWLP_WNDPROC), &OverlayProc) << "not subclassed twice";
    own = g_parentPings;
    EXPECT_EQ(SendMessageW(parent, WM_TEST_PING, 0, 0), PING_ANSWER);
    EXPECT_EQ(g_parentPings, own + 1) << "answered once";
    MoveWindow(parent, 280, 220, 200, 100, TRUE);
    EXPECT_TRUE(RectIs(WindowRectOf(ShadowWnd()), ComputedRect(WindowRectOf(parent), 8, 5, 5)));
    // Destroying the parent through the overlay must still reach the hook underneath and clear the
    // new shadow.
    DestroyWindow(parent);
    EXPECT_EQ(ShadowWnd(), nullptr);
}

// Margins are bounded: past the limit (and at INT_MAX, whose sums with the
// parent's size would wrap) they are refused and the shadow keeps its old
// ones; the largest accepted margins give a bitmap of the parent plus them.
TEST_F(ShadowWindow, MarginsPastTheLimitAreRefused) {
    ASSERT_TRUE(QelvoTest::MakeSkinPng(L"shadow_test\\limits.png", 30, 30, [](int, int) { return 0x80000000u; }));
    pm->CreateShadow(1, false);
    // Known margins to fall back on: each refusal below must leave these four untouched.
    pm->SetShadowImage(L"shadow_test\\limits.png", MRect(2, 3, 4, 5));
    const LONG M = kMaxShadowMargin;
    // Covers one past the limit on the first and on the last side, INT_MAX on all sides and on one
    // alone, and a negative side.
    for (RECT bad : {RECT{M + 1, 0, 0, 0}, RECT{0, 0, 0, M + 1}, RECT{INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                     RECT{0, INT_MAX, 0, 0}, RECT{-1, 0, 0, 0}}) {
        EXPECT_EQ(Shadow()->SetShadowCorner(bad), 0) << bad.left << "," << bad.top;
        EXPECT_TRUE(RectIs(Shadow()->GetShadowCorner(), RECT{2, 3, 4, 5}));
    }
    // The limit itself is still accepted, so the range is 0 to kMaxShadowMargin inclusive.
    EXPECT_EQ(Shadow()->SetShadowCorner(RECT{M, M, M, M}), 1);
    MemorySurface surface;
    RECT placement = {};
    ASSERT_EQ(Shadow()->DrawShadowBitmap(parent, surface, placement), 1);
    EXPECT_EQ(surface.Width(), 200 + 2 * M);
    EXPECT_EQ(surface.Height(), 100 + 2 * M);
    QelvoTest::RemoveSkinFile(L"shadow_test\\limits.png");
}

namespace {
// In a child process: margins of INT_MAX offered to an image shadow whose
// window is shown, then moves and a redraw; exits 0 when they were refused
// and nothing died.
void HugeMarginsInAChild() {
    HWND parent = MakeParent(200, 150, 200, 100);
    BoundPaintManager pm;
    pm.Bind(parent);
    QelvoTest::MakeSkinPng(L"shadow_test\\huge.png", 30, 30, [](int, int) { return 0x80000000u; });
    pm.CreateShadow(1, false);
    pm.SetShadowImage(L"shadow_test\\huge.png", MRect(INT_MAX, INT_MAX, INT_MAX, INT_MAX));
    // No margins were set before, so a refusal leaves the left one at 0.
    const bool refused = pm.GetShadow()->GetShadowCorner().left == 0;
    // The new size makes the last check meaningful: with zero margins the bitmap must be exactly
    // 210 x 110.
    MoveWindow(parent, 220, 160, 210, 110, TRUE);
    PumpFor(30);
    MemorySurface surface;
    RECT placement = {};
    pm.GetShadow()->DrawShadowBitmap(parent, surface, placement);
    // The child has to end through exit, since a plain return counts as a failure in EXPECT_EXIT.
    // It also skips the local destructors, so the manager is not torn down here.
    std::exit(refused && surface.Width() == 210 && surface.Height() == 110 ? 0 : 1);
}
} // namespace

TEST(ShadowLimits, HugeMarginsNeitherDrawNorDie) {
    // A crash or a hang-up in the child ends with another status and fails only this test. The
    // empty pattern accepts whatever the child prints.
    EXPECT_EXIT(HugeMarginsInAChild(), testing::ExitedWithCode(0), "");
}
