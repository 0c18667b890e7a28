// Multimedia timers: ticks on the timer thread, entry bookkeeping, owner
// lookup, the resolution clamp, and the guarantee that no tick runs after a
// kill or a destruction.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <atomic>

using Qelvo::MString;
using QelvoTest::PumpUntil;
using QelvoTest::WithWatchdog;

namespace {

// Counts its ticks; optionally sleeps in the tick so kills meet a tick in
// progress, and reports any tick of an id the test has declared dead.
class CountingTimer final : public CMTimer {
public:
    // Kills before the handlers below go away (ticks call them).
    ~CountingTimer() { KillTimer(); }

    void OnMTimer(UINT id) override {
        inTick = true;
        tickThread = GetCurrentThreadId();
        if (id == deadId) ++ticksAfterKill;
        ++idTicks;
        if (sleepMs) Sleep(sleepMs);
        if (id == deadId) ++ticksAfterKill;
        if (killSelfInTick) KillTimer(id);
        inTick = false;
    }
    void OnMTimer(UINT id, MString name) override {
        // Every named call follows the plain call of the same tick.
        if (namedTicks.load() >= idTicks.load()) ++badOrder;
        if (name != expectedName) ++wrongName;
        ++namedTicks;
    }

    std::atomic<int> idTicks{0}, namedTicks{0}, badOrder{0}, wrongName{0}, ticksAfterKill{0};
    std::atomic<bool> inTick{false};
    std::atomic<DWORD> tickThread{0};
    std::atomic<UINT> deadId{0};
    DWORD sleepMs = 0;
    bool killSelfInTick = false;
    MString expectedName;
};

// The handler of a destroyed object must never run: it reports itself here.
std::atomic<uintptr_t> g_destroyed{0};
std::atomic<int> g_ticksOfDestroyed{0};

class WatchedTimer final : public CMTimer {
public:
    ~WatchedTimer() { KillTimer(); }
    void OnMTimer(UINT) override {
        if (g_destroyed.load() == reinterpret_cast<uintptr_t>(this)) ++g_ticksOfDestroyed;
        started = true;
        Sleep(1);
        if (g_destroyed.load() == reinterpret_cast<uintptr_t>(this)) ++g_ticksOfDestroyed;
    }
    std::atomic<bool> started{false};
};

} // namespace

TEST(MTimer, TicksRunOnTheTimerThreadAndTheApplicationFlagAddsTheNamedCall) {
    struct Case { int flag; const wchar_t* name; bool named; } cases[] = {
        {0, L"plain", false},
        {1, L"app", true},
        {-3, L"negative", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        CountingTimer t;
        t.expectedName = c.name;
        UINT id = t.SetTimer(10, c.name, c.flag);
        ASSERT_NE(0u, id);
        EXPECT_TRUE(PumpUntil([&] { return t.idTicks >= 4; }, 3000));
        EXPECT_EQ(0, t.KillTimer(id));
        EXPECT_NE(GetCurrentThreadId(), t.tickThread.load());
        EXPECT_EQ(c.named ? t.idTicks.load() : 0, t.namedTicks.load());
        EXPECT_EQ(0, t.badOrder.load());
        EXPECT_EQ(0, t.wrongName.load());
    }
}

TEST(MTimer, EntriesAreFoundAndKilledByIdAndByName) {
    CountingTimer t;
    UINT first = t.SetTimer(5000, L"a", 0);
    UINT second = t.SetTimer(5000, L"b", 3);
    UINT third = t.SetTimer(5000, L"a", 5);
    UINT refused = t.SetTimer(0, L"zero", 9);  // a 0 ms period is refused
    ASSERT_NE(0u, first);
    ASSERT_NE(0u, second);
    ASSERT_NE(0u, third);
    EXPECT_EQ(0u, refused);

    EXPECT_EQ(1, t.GetTimerIsRun(second));
    EXPECT_EQ(1, t.GetTimerIsRun(MString(L"b")));
    EXPECT_EQ(0, t.GetTimerIsRun(MString(L"B")));  // names match exactly
    EXPECT_EQ(MString(L"b"), t.GetTimerName(second));
    EXPECT_EQ(3, t.IsAppTimer(second));
    EXPECT_EQ(5, t.IsAppTimer(third));
    EXPECT_EQ(1, t.GetTimerIsRun(0u));  // the refused timer keeps an entry

    // Unknown id or name: nothing changes, the count is returned.
    EXPECT_EQ(4, t.KillTimer(second + third + 1000));
    EXPECT_EQ(4, t.KillTimer(MString(L"A")));
    // Of two entries named "a" only the first goes.
    EXPECT_EQ(3, t.KillTimer(MString(L"a")));
    EXPECT_EQ(0, t.GetTimerIsRun(first));
    EXPECT_EQ(1, t.GetTimerIsRun(third));
    EXPECT_EQ(1, t.GetTimerIsRun(MString(L"a")));
    EXPECT_EQ(MString(L""), t.GetTimerName(first));
    EXPECT_EQ(0, t.IsAppTimer(first));
    EXPECT_EQ(2, t.KillTimer(0u));
    EXPECT_EQ(1, t.KillTimer(second));
    EXPECT_EQ(0, t.KillTimer(third));
    EXPECT_EQ(0, t.GetTimerIsRun(MString(L"a")));

    t.SetTimer(5000, L"x", 0);
    t.SetTimer(5000, L"y", 0);
    t.KillTimer();
    EXPECT_EQ(0, t.GetTimerIsRun(MString(L"x")));
    EXPECT_EQ(0, t.GetTimerIsRun(MString(L"y")));
}

TEST(MTimer, GetMTimerFindsTheOwnerAmongLiveObjects) {
    CountingTimer one;
    UINT id1 = one.SetTimer(5000, L"one", 0);
    UINT id2 = 0;
    {
        CountingTimer two;
        id2 = two.SetTimer(5000, L"two", 0);
        ASSERT_NE(0u, id2);
        EXPECT_EQ(&one, CMTimer::GetMTimer(id1));
        EXPECT_EQ(&two, CMTimer::GetMTimer(id2));
    }
    EXPECT_EQ(nullptr, CMTimer::GetMTimer(id2));
    one.KillTimer(id1);
    EXPECT_EQ(nullptr, CMTimer::GetMTimer(id1));
}

TEST(MTimer, ResolutionIsTheDevicesMinimumOfAtLeastOneCappedByItsMaximum) {
    struct Case { UINT min, max, expected; } cases[] = {
        {0, 1000000, 1}, {1, 1000000, 1}, {5, 1000000, 5}, {5, 3, 3}, {0, 0, 0}, {2, 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CMTimer::ResolutionFromCaps(c.min, c.max)) << c.min << " " << c.max;

    CountingTimer t;
    t.SetTimer(5000, L"r", 0);
    TIMECAPS caps = {};
    ASSERT_EQ((MMRESULT)TIMERR_NOERROR, timeGetDevCaps(&caps, sizeof(caps)));
    EXPECT_EQ(1, CMTimer::m_bIsTmierOK);
    EXPECT_EQ(CMTimer::ResolutionFromCaps(caps.wPeriodMin, caps.wPeriodMax), CMTimer::m_uAccuracy);
}

TEST(MTimer, NoTickRunsAfterKillTimerReturns) {
    CountingTimer t;
    t.sleepMs = 2;
    int killedMidTick = 0;
    WithWatchdog(60000, [&] {
        for (int i = 0; i < 300; ++i) {
            t.deadId = 0;
            UINT id = t.SetTimer(1, L"fast", i & 1);
            ASSERT_NE(0u, id);
            DWORD start = GetTickCount();
            while (!t.inTick && GetTickCount() - start < 1000) Sleep(0);
            if (t.inTick) ++killedMidTick;
            if (i % 3 == 2)
                EXPECT_EQ(0, t.KillTimer(MString(L"fast")));
            else
                EXPECT_EQ(0, t.KillTimer(id));
            t.deadId = id;
            Sleep(3);  // a late tick would show here
        }
    }, "kill loop");
    EXPECT_EQ(0, t.ticksAfterKill.load());
    EXPECT_GT(killedMidTick, 100);  // the loop did meet ticks in progress
}

TEST(MTimer, HandlerMayKillItsOwnTimerOnTheTimerThread) {
    CountingTimer t;
    t.killSelfInTick = true;
    WithWatchdog(20000, [&] {
        UINT id = t.SetTimer(1, L"self", 0);
        ASSERT_NE(0u, id);
        EXPECT_TRUE(PumpUntil([&] { return t.GetTimerIsRun(id) == 0; }, 3000));
        Sleep(20);
    }, "kill from tick");
    EXPECT_EQ(1, t.idTicks.load());
}

TEST(MTimer, DestroyingAnObjectWhileItTicksStopsItsTicks) {
    WithWatchdog(60000, [&] {
        for (int i = 0; i < 300; ++i) {
            g_destroyed = 0;
            auto* w = new WatchedTimer;
            UINT id = w->SetTimer(1, L"dying", 0);
            ASSERT_NE(0u, id);
            DWORD start = GetTickCount();
            while (!w->started && GetTickCount() - start < 1000) Sleep(0);
            uintptr_t address = reinterpret_cast<uintptr_t>(w);
            delete w;
            g_destroyed = address;
            EXPECT_EQ(nullptr, CMTimer::GetMTimer(id));
            Sleep(2);
        }
    }, "destroy loop");
    EXPECT_EQ(0, g_ticksOfDestroyed.load());
}
