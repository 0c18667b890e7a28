// Multimedia ticks against control churn: a 1 ms tick drives registered
// controls (repaint requests, walks of their children) on the timer thread
// while the window's thread creates, removes and clears them and opens and
// destroys other managed windows. Nothing may crash or deadlock, and no tick
// may reach a control once it has been destroyed.
#include "TestSupport.h"
#include "PaintInternals.h"
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <random>
#include <set>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

constexpr DWORD kAlive = 0xA11CE5ED;
constexpr DWORD kPoisoned = 0xDEADBEEF;

std::atomic<int> g_ticks{0};
std::atomic<int> g_badTicks{0};
std::atomic<int> g_childVisits{0};
// Every test control that exists, so a tick can tell a dead one even after
// its memory was reused.
std::mutex g_liveMutex;
std::set<const void*> g_live;

bool IsLive(const void* p) {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    return g_live.count(p) != 0;
}

// A ticking control: asks for a repaint and walks its children on each tick.
struct StressControl : MControl {
    volatile DWORD state = kAlive;
    StressControl(MObject* parent, UINT id, MRect rect) : MControl(parent, id, rect, 1, 1, 1) {
        SetRunTimer(1);
        std::lock_guard<std::mutex> lock(g_liveMutex);
        g_live.insert(this);
    }
    ~StressControl() override {
        {
            std::lock_guard<std::mutex> lock(g_liveMutex);
            g_live.erase(this);
        }
        state = kPoisoned;
    }
    int DrawControl(HDC& hdc, MRect) override {
        FillRect(hdc, &m_rcControl, (HBRUSH)GetStockObject(GRAY_BRUSH));
        return 1;
    }
    int OnControlTimer() override {
        if (state != kAlive || !IsLive(this)) {
            ++g_badTicks;
            return 0;
        }
        ++g_ticks;
        UpdateControl(1, 0);
        Lock lock(m_csControls);
        for (MControl* child : m_controls) {
            auto* c = static_cast<StressControl*>(child);
            if (c->state != kAlive || !IsLive(c)) ++g_badTicks;
            ++g_childVisits;
            c->UpdateControl(0, 0);
        }
        return 1;
    }
    StressControl* AddChild(UINT id) {
        MRect rc = m_rcControl;
        rc.DeflateRect(2, 2);
        auto* child = new StressControl(this, id, rc);
        child->SetManager(m_pManager);
        Lock lock(m_csControls);
        m_controls.push_back(child);
        return child;
    }
    // The first child, for a removal through the parent.
    MControl* FirstChild() {
        Lock lock(m_csControls);
        return m_controls.empty() ? nullptr : m_controls.front();
    }
};

struct ProbeManager : PaintManager {
    // Runs fn the way host code runs inside the router's dispatch: under the
    // control lock, so changes of child lists never meet a tick's walk.
    template <class Fn>
    void Dispatched(Fn fn) {
        Lock lock(m_csControls);
        fn();
    }
    UINT MTimerId() const { return m_uMTimerId; }
    void AddControl(MControl* c) {
        c->SetManager(this);
        Lock lock(m_csControls);
        m_controls.push_back(c);
    }
    size_t ControlCount() {
        Lock lock(m_csControls);
        return m_controls.size();
    }
    MControl* ControlAt(size_t i) {
        Lock lock(m_csControls);
        if (i >= m_controls.size()) return nullptr;
        auto it = m_controls.begin();
        std::advance(it, i);
        return *it;
    }
};

struct FrameParent : MObject {
    PaintManager* pm;
    explicit FrameParent(PaintManager* p) : pm(p) {}
    LPCWSTR GetClassNameW() const override { return L"MDialog"; }
    LRESULT OnControlUpdate(MRect rect, int flag, MControl* control) override {
        return pm->OnControlUpdate(rect, flag, control);
    }
};

struct Host {
    ProbeManager pm;
    FrameParent frame{&pm};
    HWND hwnd = nullptr;
    explicit Host(int x) {
        hwnd = QelvoTest::CreateManagedWindow(pm, x, 50, 160, 120);
    }
    ~Host() {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }
    StressControl* AddTicking(UINT id, MRect rect, int children) {
        // Built whole before it is listed: repaint walks read child lists
        // without their locks.
        auto* c = new StressControl(&frame, id, rect);
        c->SetManager(&pm);
        for (int i = 0; i < children; ++i) c->AddChild(id * 10 + i);
        pm.AddControl(c);
        pm.AddMTimer(c);
        return c;
    }
};

// Handles what is queued, at most a few messages: the ticks keep the windows
// invalid, so there is always another WM_PAINT.
void Pump() {
    MSG msg;
    for (int i = 0; i < 20 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace

TEST(StressTicks, ChurnUnderAOneMillisecondTick) {
    SetPaintPauseForBench(0); // paints interleave with the churn as fast as they can
    WithWatchdog(60000, [] {
        std::mt19937 rng(12345);
        auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
        Host host(40);
        host.pm.SetMTimer(1);
        ASSERT_NE(0u, host.pm.MTimerId());

        DWORD start = GetTickCount();
        int made = 0, removed = 0, cleared = 0, windows = 0;
        for (int round = 0; round < 1000 && GetTickCount() - start < 6000; ++round) {
            int n = (int)host.pm.ControlCount();
            int action = pick(10);
            if ((action < 4 || n < 3) && n < 10) {
                MRect rc(pick(120), pick(80), 0, 0);
                rc.right = rc.left + 10 + pick(30);
                rc.bottom = rc.top + 10 + pick(30);
                host.AddTicking(100 + round, rc, pick(3));
                ++made;
            } else if (action < 7) {
                host.pm.RemoveControl(host.pm.ControlAt((size_t)pick(n)));
                ++removed;
            } else if (action < 8) {
                host.pm.Dispatched([&] {
                    auto* c = static_cast<StressControl*>(host.pm.ControlAt((size_t)pick(n)));
                    if (!c) return;
                    if (MControl* child = c->FirstChild()) c->RemoveControl(child);
                    c->AddChild(9000 + round);
                });
            } else if (action < 9 && round % 7 == 0) {
                host.pm.ClearControls();
                ++cleared;
            } else if (round % 20 == 0) {
                // Another managed window with its own 1 ms tick, opened and destroyed.
                Host* other = new Host(260);
                other->pm.SetMTimer(1);
                for (int i = 0; i < 3; ++i) other->AddTicking(500 + i, MRect(10 * i, 10, 10 * i + 40, 60), 2);
                Sleep(3);
                Pump();
                delete other;
                ++windows;
            }
            if (round % 3 == 0) Pump();
            if (round % 50 == 0) Sleep(2);
        }
        host.pm.KillMTimer();
        Pump();
        int ticksAtKill = g_ticks;
        Sleep(20);
        EXPECT_EQ(ticksAtKill, g_ticks.load()) << "no tick after KillMTimer";
        host.pm.ClearControls();
        Pump();
        printf("made %d removed %d cleared %d windows %d ticks %d child visits %d\n", made, removed, cleared,
               windows, g_ticks.load(), g_childVisits.load());
        EXPECT_GT(made, 150);
        EXPECT_GE(windows, 5);
        EXPECT_GT(g_ticks.load(), 100) << "the ticks did run";
        EXPECT_GT(g_childVisits.load(), 0);
    }, "multimedia ticks against control churn");
    SetPaintPauseForBench(DEFAULT_PAINT_PAUSE_MS);
    EXPECT_EQ(0, g_badTicks.load()) << "a tick reached a destroyed control";
    std::lock_guard<std::mutex> lock(g_liveMutex);
    EXPECT_TRUE(g_live.empty()) << g_live.size() << " test controls were never destroyed";
}
