// Stopping the window's multimedia tick from inside a handler, while a tick
// is waiting for the control lock the handler's walk holds: the kill must not
// wait for that tick under the lock, and no tick runs the controls after it.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <atomic>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

constexpr UINT MSG_STOP = WM_APP + 7;

struct FrameParent : MObject {
    LPCWSTR GetClassNameW() const override { return L"MDialog"; }
};

// Tells the test when a tick has arrived, before it takes the control lock.
struct ArrivalManager : PaintManager {
    using PaintManager::m_uMTimerId;
    HANDLE arrived = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~ArrivalManager() override {
        KillMTimer();
        CloseHandle(arrived);
    }
    void OnMTimer(UINT id) override {
        SetEvent(arrived);
        PaintManager::OnMTimer(id);
    }
    void AddControl(MControl* c) {
        c->SetManager(this);
        Lock lock(m_csControls);
        m_controls.push_back(c);
    }
};

// Counts its ticks; on MSG_STOP (inside the router's walk, so with the
// control lock held) it waits for a tick to queue behind the lock, then runs
// the stop action.
struct StopControl : MControl {
    std::atomic<int> ticks{0};
    ArrivalManager* pm;
    std::function<void()> stop;
    StopControl(MObject* parent, ArrivalManager* manager)
        : MControl(parent, 1, MRect(0, 0, 10, 10), 1, 1, 1), pm(manager) {
        SetRunTimer(1);
    }
    int DrawControl(HDC&, MRect) override { return 1; }
    int OnControlTimer() override {
        ++ticks;
        return 1;
    }
    LRESULT OnWindowMessage(UINT msg, UINT, LONG) override {
        if (msg != MSG_STOP) return 0;
        ResetEvent(pm->arrived);
        WaitForSingleObject(pm->arrived, 2000);
        Sleep(30);  // the tick is now blocked on the control lock
        stop();
        return 1;
    }
};

LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_NCCREATE) SetWindowLongPtrW(h, GWLP_USERDATA, (LONG_PTR)((CREATESTRUCTW*)l)->lpCreateParams);
    auto* pm = (ArrivalManager*)GetWindowLongPtrW(h, GWLP_USERDATA);
    if (m == WM_ERASEBKGND) return 1;
    if (pm && pm->IsInitialised() && pm->OnWindowMessage(m, w, l)) return 0;
    return DefWindowProcW(h, m, w, l);
}

HWND MakeHost(ArrivalManager* pm) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = HostProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TickKillHost";
        RegisterClassW(&wc);
        registered = true;
    }
    HWND hwnd = CreateWindowExW(0, L"TickKillHost", L"", WS_POPUP, 60, 60, 120, 80, nullptr, nullptr,
                                GetModuleHandleW(nullptr), pm);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    pm->Init(hwnd, nullptr);
    return hwnd;
}

} // namespace

TEST(TickStop, FromAHandlerWhileATickWaitsForTheLock) {
    struct Case {
        const char* what;
        void (*stop)(ArrivalManager& pm, HWND hwnd);
    };
    const Case cases[] = {
        {"KillMTimer(id)", [](ArrivalManager& pm, HWND) { pm.KillMTimer(pm.m_uMTimerId); }},
        {"KillMTimer()", [](ArrivalManager& pm, HWND) { pm.KillMTimer(); }},
        {"the window closed", [](ArrivalManager&, HWND hwnd) { DestroyWindow(hwnd); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArrivalManager pm;
        FrameParent frame;
        HWND hwnd = MakeHost(&pm);
        auto* control = new StopControl(&frame, &pm);
        pm.AddControl(control);
        std::atomic<int>* ticks = &control->ticks;
        control->stop = [&pm, hwnd, &c] { c.stop(pm, hwnd); };
        pm.AddMTimer(control);
        pm.SetMTimer(2);
        const UINT id = pm.m_uMTimerId;
        ASSERT_NE(0u, id);
        ASSERT_TRUE(PumpUntil([&] { return ticks->load() >= 3; }));

        WithWatchdog(10000, [&] { SendMessageW(hwnd, MSG_STOP, 0, 0); }, c.what);
        EXPECT_EQ(0, pm.GetTimerIsRun(id)) << "killed once the walk was over";
        if (IsWindow(hwnd)) {
            const int before = ticks->load();
            PumpFor(60);
            EXPECT_EQ(before, ticks->load()) << "no tick after the kill";
            DestroyWindow(hwnd);
        }
    }
}

TEST(TickStop, AStartAfterAKillInsideAHandlerKeepsItsOrder) {
    ArrivalManager pm;
    FrameParent frame;
    HWND hwnd = MakeHost(&pm);
    auto* control = new StopControl(&frame, &pm);
    pm.AddControl(control);
    control->stop = [&pm] {
        pm.KillMTimer();
        pm.SetMTimer(2);
    };
    pm.AddMTimer(control);
    pm.SetMTimer(2);
    const UINT first = pm.m_uMTimerId;
    ASSERT_TRUE(PumpUntil([&] { return control->ticks.load() >= 3; }));

    WithWatchdog(10000, [&] { SendMessageW(hwnd, MSG_STOP, 0, 0); }, "kill then start");
    EXPECT_EQ(0, pm.GetTimerIsRun(first));
    ASSERT_NE(0u, pm.m_uMTimerId) << "the start survives the kill made before it";
    const int before = control->ticks.load();
    EXPECT_TRUE(PumpUntil([&] { return control->ticks.load() >= before + 3; }));
    DestroyWindow(hwnd);
}
