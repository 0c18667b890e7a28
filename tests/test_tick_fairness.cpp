// The window's thread against multimedia ticks that leave it little room: a
// 1 ms tick whose handler works for a whole period, and 40 controls that ask
// for a repaint on every 1 ms tick. Meanwhile the window's thread adds
// controls through the factory, removes them and handles its messages for
// 10 s. No single step may wait long for the control lock, and the ticks
// keep arriving.
#include "TestSupport.h"
#include "PaintInternals.h"
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

constexpr DWORD kRunMs = 10000;
constexpr double kWorstStepMs = 50.0;
constexpr int kMinTicksPerSecond = 100;

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A ticking control: works busyMs on each tick and/or asks for a repaint.
struct TickingControl : MControl {
    std::atomic<int> ticks{0};
    double busyMs;
    bool repaint;
    TickingControl(MObject* parent, UINT id, MRect rect, double busy, bool repaints)
        : MControl(parent, id, rect, 1, 1, 1), busyMs(busy), repaint(repaints) {
        SetRunTimer(1);
    }
    int DrawControl(HDC& hdc, MRect) override {
        FillRect(hdc, &m_rcControl, (HBRUSH)GetStockObject(GRAY_BRUSH));
        return 1;
    }
    int OnControlTimer() override {
        ++ticks;
        if (busyMs > 0) {
            const double end = NowMs() + busyMs;
            while (NowMs() < end) {
            }
        }
        if (repaint) UpdateControl(1, 0);
        return 1;
    }
};

struct LoadResult {
    double worstStepMs = 0;
    int steps = 0;
    int fewestTicks = 0;
    LONG skipped = 0;
};

// Runs the window's side for kRunMs against controls ticking at 1 ms.
LoadResult RunLoad(int controls, double busyMs, bool repaint) {
    LoadResult result;
    std::vector<TickingControl*> ticking;
    RecorderFrame frame;
    frame.build = [&](RecorderFrame& f, MRect) {
        // Listed before the ticks start, as a frame's InitUI lists its controls.
        PaintManager* manager = f.GetPaintManager();
        for (int i = 0; i < controls; ++i) {
            auto* c = new TickingControl(&f, 100 + i, MRect(5 * i, 5, 5 * i + 30, 40), busyMs, repaint);
            c->SetManager(manager);
            manager->GetControls()->push_back(c);
            manager->AddMTimer(c);
            ticking.push_back(c);
        }
    };
    frame.Open(40, 40, 400, 300);
    PaintManager& pm = *frame.GetPaintManager();
    const LONG skippedBefore = MTimerSkippedTurns();
    pm.SetMTimer(1);
    const double start = NowMs();
    std::vector<MControl*> made;
    // Each call the window's thread makes is one step: a control made, one
    // removed, one message handled.
    auto step = [&](auto&& fn) {
        const double stepStart = NowMs();
        fn();
        const double took = NowMs() - stepStart;
        if (took > result.worstStepMs) result.worstStepMs = took;
        ++result.steps;
    };
    while (NowMs() - start < kRunMs) {
        step([&] {
            if (MControl* item = pm.CreateControl(1, &frame, L"MenuItem", 900 + result.steps % 50,
                                                  MRect(0, 0, 80, 20), L"item", 1, 1))
                made.push_back(item);
        });
        if (made.size() > 8) {
            step([&] { pm.RemoveControl(made.front()); });
            made.erase(made.begin());
        }
        MSG msg;
        for (int i = 0; i < 5 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            step([&] {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            });
        }
    }
    const double elapsed = NowMs() - start;
    pm.KillMTimer();
    result.skipped = MTimerSkippedTurns() - skippedBefore;
    result.fewestTicks = ticking.empty() ? 0 : ticking.front()->ticks.load();
    for (TickingControl* c : ticking)
        if (c->ticks < result.fewestTicks) result.fewestTicks = c->ticks;
    // Ticks per second over the whole run, for the check below.
    result.fewestTicks = (int)(result.fewestTicks * 1000.0 / elapsed);
    frame.DestroyWindow();  // deletes the controls
    return result;
}

void Report(const char* name, const LoadResult& r) {
    printf("%s: %d steps, worst step %.1f ms, fewest ticks %d per second, %ld turns skipped\n", name, r.steps,
           r.worstStepMs, r.fewestTicks, (long)r.skipped);
}

} // namespace

// The two loads: one handler that works for a whole period, and forty
// controls that ask for a repaint on every tick.
struct Load {
    const char* name;
    int controls;
    double busyMs;
    bool repaint;
};

class TickFairness : public testing::TestWithParam<Load> {
protected:
    void SetUp() override { SetPaintPauseForBench(0); }
    void TearDown() override { SetPaintPauseForBench(DEFAULT_PAINT_PAUSE_MS); }
};

TEST_P(TickFairness, WindowThreadKeepsItsTurnAndTicksKeepComing) {
    const Load load = GetParam();
    WithWatchdog(60000, [&] {
        const LoadResult r = RunLoad(load.controls, load.busyMs, load.repaint);
        Report(load.name, r);
        EXPECT_LT(r.worstStepMs, kWorstStepMs);
        EXPECT_GE(r.fewestTicks, kMinTicksPerSecond);
        EXPECT_GT(r.steps, 100);
    }, load.name);
}

INSTANTIATE_TEST_SUITE_P(Ticks, TickFairness,
                         testing::Values(Load{"one 1 ms handler on a 1 ms tick", 1, 1.0, false},
                                         Load{"40 controls repainting on a 1 ms tick", 40, 0.0, true}));
