// Hosts for the device-control tests: a frame with one bound plain panel
// (the panel factory makes the panel-only classes), mouse messages sent to
// it, the window tooltip's text, an off-screen canvas to draw a control into,
// and a leak check by the GDI slots new objects take.
#pragma once
#include "TestSupport.h"
#include <set>
#include <string>
#include <utility>

namespace QelvoTest {

// A RecorderFrame with a plain panel over its whole client area, bound to the
// frame's paint manager before build runs, so the panel's factory makes
// initialised children. Notices of the panel's children reach frame.log.
struct PanelHost {
    RecorderFrame frame;
    Qelvo::MPanel* panel = nullptr;
    HWND hwnd = nullptr;
    std::function<void(PanelHost&)> build;

    // Opens the frame at (x, y) with a client of w x h.
    HWND Open(int x, int y, int w, int h) {
        frame.build = [this](RecorderFrame& f, Qelvo::MRect client) {
            panel = new Qelvo::MPanel(&f, 900, client, 1, 1);
            panel->SetManager(f.GetPaintManager());
            f.GetControls()->push_back(panel);
            if (build) build(*this);
        };
        hwnd = frame.Open(x, y, w, h);
        PumpFor(60);
        return hwnd;
    }
    ~PanelHost() {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        PumpFor(10);
    }
    // Makes a child of the panel through its factory.
    Qelvo::MControl* Make(LPCWSTR className, UINT id, Qelvo::MRect rect, int a = 1, int b = 1) {
        return panel->CreateControl(className, id, rect, L"", a, b);
    }
    void Move(int x, int y) { SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
    void Down(int x, int y) { SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Up(int x, int y) { SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    // A move to the point, a press and a release there.
    void Click(int x, int y) { Move(x, y); Down(x, y); Up(x, y); }
    // Lets the window paint what was asked for.
    void Paint() {
        UpdateWindow(hwnd);
        PumpFor(30);
    }
    COLORREF Pixel(int x, int y) { return WindowPixel(hwnd, x, y); }
};

// The text of the window tooltip of owner (the paint manager's one tool); empty without one.
inline std::wstring TooltipText(HWND owner) {
    HWND tip = nullptr;
    for (HWND w = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); w;
         w = FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr))
        if (GetWindow(w, GW_OWNER) == owner) tip = w;
    if (!tip) return L"";
    wchar_t buf[256] = {};
    TOOLINFOW ti = {};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = owner;
    ti.uId = Qelvo::TOOLTIP_TOOL_ID;
    ti.lpszText = buf;
    SendMessageW(tip, TTM_GETTEXTW, 256, (LPARAM)&ti);
    return buf;
}

// An off-screen 32-bit surface filled with one colour, to draw controls into.
struct Canvas {
    Qelvo::MemorySurface surface;
    HDC dc = nullptr;
    Canvas(int w, int h, COLORREF fill) {
        Qelvo::WindowDC screen(nullptr);
        BYTE* bits = nullptr;
        surface.CreateDIB(screen, w, h, &bits);
        dc = surface.DC();
        Qelvo::GdiObject<HBRUSH> brush(CreateSolidBrush(fill));
        RECT rc = {0, 0, w, h};
        FillRect(dc, &rc, brush);
    }
    // Draws the control (its cache marked stale first).
    void Draw(Qelvo::MControl& control) {
        control.SetUpdate(0, 0);
        control.DrawControl(dc, control.GetRect());
        GdiFlush();
    }
    COLORREF At(int x, int y) {
        GdiFlush();
        return GetPixel(dc, x, y);
    }
    // True when some pixel of rc satisfies pred.
    template <class Pred>
    bool Any(const Qelvo::MRect& rc, Pred pred) {
        GdiFlush();
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                if (pred(GetPixel(dc, x, y))) return true;
        return false;
    }
};

// A move to down, a press, a move to up and a release on a control, called
// directly: the wParam of its NOTIFY_PRESS and of its NOTIFY_CLICK (-2 for none).
template <class Control>
std::pair<int, int> PressRelease(Control& c, RecorderParent& parent, Qelvo::MPoint down, Qelvo::MPoint up) {
    parent.log.Clear();
    c.OnControlMouseMove(0, down);
    c.OnControlLButtonDown(0, down);
    c.OnControlMouseMove(0, up);
    c.OnControlLButtonUp(0, up);
    int press = -2, click = -2;
    for (const Notice& n : parent.log.Notices()) {
        if (n.code == Qelvo::NOTIFY_PRESS) press = (int)n.wParam;
        if (n.code == Qelvo::NOTIFY_CLICK) click = (int)n.wParam;
    }
    return {press, click};
}

// Runs round until the process's GDI slots settle (first uses of system
// objects), then rounds more times: true when no slot stays taken.
template <class Fn>
bool LeavesNoGdiObjects(Fn round, int rounds = 30) {
    std::set<WORD> settled = NextGdiSlots(64);
    for (int i = 0; i < 5; ++i) {
        round();
        std::set<WORD> now = NextGdiSlots(64);
        if (now == settled) break;
        settled = now;
    }
    for (int i = 0; i < rounds; ++i) round();
    return NextGdiSlots(64) == settled;
}

} // namespace QelvoTest
