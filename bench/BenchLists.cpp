// Benchmark of list scrolling: a wheel step with its repaint on a list of
// 10,000 rows against the same on a list of 20 (only visible rows are drawn,
// so the two should cost about the same).
#include "BenchSupport.h"
#include <cstdio>

using namespace Qelvo;
using namespace Bench;

namespace {

constexpr int W = 300, H = 300;

struct ListFrame : MDialog {
    DListBox* list = nullptr;
    HWND Open(int rows) {
        HWND hwnd = Create(nullptr, L"bench", WS_POPUP | WS_VISIBLE, 0, MRect(0, 0, W, H));
        list = static_cast<DListBox*>(CreateControl(L"DListBox", 1, MRect(0, 0, W, H), L"", 1, 1));
        for (int i = 0; i < rows; ++i) list->AddString(L"a row of the list", (long)i, -1);
        UpdateWindow(hwnd);
        Pump();
        return hwnd;
    }
    // One wheel step (turning back at either end), painted at once.
    void Step(HWND hwnd) {
        CScrollVertical* bar = list->GetScrollVertical();
        if (!bar) return;
        const bool atEnd = bar->GetScrollCurrentPos() >= bar->GetScrollMaxRange();
        m_down = atEnd ? 0 : bar->GetScrollCurrentPos() == 0 ? 1 : m_down;
        list->OnControlScroll(0, m_down, MPoint(10, 10));
        UpdateWindow(hwnd);
    }
    UINT m_down = 1;
};

void Run() {
    ListFrame small, large;
    HWND smallWnd = small.Open(20);
    HWND largeWnd = large.Open(10000);
    Header("List wheel step with repaint (300 x 300 list; medians)");
    double floorUs, oursUs;
    Interleaved(7, 40, [&] { small.Step(smallWnd); }, [&] { large.Step(largeWnd); }, floorUs, oursUs);
    Row("DListBox wheel step, 10,000 rows", oursUs, "the same, 20 rows", floorUs, "<= 1.5");
    small.DestroyWindow();
    large.DestroyWindow();
}

const Section s_section(Run);

} // namespace
