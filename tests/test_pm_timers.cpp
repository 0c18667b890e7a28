// Timers of a paint manager: control window timers and their ids, the
// WM_TIMER dispatch, the window's multimedia ticks, and the tooltip.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// A paint manager with its protected state in reach of the tests.
struct ProbeManager : PaintManager {
    using PaintManager::OnTimerMessage;
    using PaintManager::m_timers;
    using PaintManager::m_uLastTimerId;
    using PaintManager::m_mtimerControls;
    using PaintManager::m_uMTimerId;
    using PaintManager::m_hTooltip;
    void AddControl(MControl* c) {
        c->SetManager(this);
        Lock lock(m_csControls);
        m_controls.push_back(c);
    }
    // The Win32 ids of a control's records, in list order.
    std::vector<UINT> IdsOf(MControl* c) {
        std::vector<UINT> ids;
        // The killed flag is not looked at, so a killed record's id is still listed. The tests use
        // this to show that a re-armed timer keeps its record, and to send a killed id through
        // OnTimerMessage.
        for (ControlTimer* t : m_timers)
            if (t->control == c) ids.push_back(t->timerId);
        return ids;
    }
};

// The frame's part as parent of top-level controls.
struct FrameParent : MObject {
    LPCWSTR GetClassNameW() const override { return L"MDialog"; }
};

// Counts its ticks and remembers the thread they ran on.
struct TickControl : MControl {
    // Atomic because multimedia ticks write these from the timer thread while the test's thread
    // polls them.
    std::atomic<int> ticks{0};
    std::atomic<DWORD> thread{0};
    TickControl(MObject* parent, UINT id, int visible = 1, int runTimer = 1)
        : MControl(parent, id, MRect(0, 0, 10, 10), visible, 1, 1) {
        SetRunTimer(runTimer);
    }
    int DrawControl(HDC&, MRect) override { return 1; }
    int OnControlTimer() override {
        // The count rises before the thread id is stored. A reader on another thread should
        // therefore wait for more than one tick before it reads thread; the multimedia test waits
        // for five.
        ++ticks;
        thread = GetCurrentThreadId();
        return 1;
    }
};

// A popup window whose procedure hands everything to its paint manager.
struct Host {
    ProbeManager pm;
    FrameParent frame;
    HWND hwnd = nullptr;

    Host() {
        hwnd = QelvoTest::CreateManagedWindow(pm, 60, 60, 120, 80);
    }
    ~Host() {
        // This body runs before the members are destroyed, so pm is still alive for the messages
        // that DestroyWindow sends. A window that is already gone is left alone.
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }
    TickControl* Control(UINT id, int visible = 1, int runTimer = 1) {
        auto* c = new TickControl(&frame, id, visible, runTimer);
        pm.AddControl(c);
        return c;
    }
    // True when the window has a Win32 timer of this id (which is then gone).
    bool TakeTimer(UINT id) { return KillTimer(hwnd, id) != 0; }
};

} // namespace

// ---------------------------------------------------------------- control timers

TEST(ControlTimers, IdsStartAt17AndAKilledTimerIsReArmedWithItsId) {
    Host host;
    TickControl* a = host.Control(1);
    TickControl* b = host.Control(2);
    // A timer is known by its control and the caller's id together; the Win32 id is handed out
    // separately. Here a/5 gets 17 and keeps it through kill and re-arm, b/5 gets 18 and a/6 gets
    // 19.
    EXPECT_EQ(1, host.pm.SetTimer(a, 5, 100));
    EXPECT_EQ(std::vector<UINT>{17}, host.pm.IdsOf(a));
    EXPECT_EQ(0, host.pm.SetTimer(a, 5, 100)) << "already running";
    EXPECT_EQ(1, host.pm.KillTimer(a, 5));
    EXPECT_EQ(0, host.pm.KillTimer(a, 5)) << "no live record left";
    // Asks the window itself: a record marked killed would not prove that the Win32 timer has
    // stopped.
    EXPECT_FALSE(host.TakeTimer(17));
    EXPECT_EQ(1, host.pm.SetTimer(a, 5, 100));
    EXPECT_EQ(std::vector<UINT>{17}, host.pm.IdsOf(a)) << "same record, same id";
    EXPECT_EQ(0, host.pm.m_timers.front()->killed);
    EXPECT_EQ(1, host.pm.SetTimer(b, 5, 100));
    EXPECT_EQ(1, host.pm.SetTimer(a, 6, 100));
    EXPECT_EQ((std::vector<UINT>{17, 19}), host.pm.IdsOf(a));
    EXPECT_EQ(std::vector<UINT>{18}, host.pm.IdsOf(b));
    EXPECT_EQ(0, host.pm.SetTimer(nullptr, 1, 100));
    EXPECT_EQ(0, host.pm.KillTimer(b, 99));
}

TEST(ControlTimers, WmTimerRunsTheControlOfThatTimerOnly) {
    Host host;
    TickControl* a = host.Control(1);
    TickControl* b = host.Control(2);
    ASSERT_EQ(1, host.pm.SetTimer(a, 1, 15));
    ASSERT_EQ(1, host.pm.SetTimer(b, 2, 15));
    // WM_TIMER arrives only while this thread pumps messages, so the wait has to pump; a plain
    // sleep would see no tick.
    ASSERT_TRUE(PumpUntil([&] { return a->ticks >= 3 && b->ticks >= 3; }, 3000));
    EXPECT_EQ(GetCurrentThreadId(), a->thread.load());
    host.pm.KillTimer(a, 1);
    // Win32 does not take back a WM_TIMER that is already queued when its timer is killed, so the
    // queue is drained before the counts are read.
    PumpFor(20);
    int aTicks = a->ticks, bTicks = b->ticks;
    PumpFor(150);
    EXPECT_EQ(aTicks, a->ticks) << "killed timer is silent";
    EXPECT_GT(b->ticks, bTicks) << "the other one keeps running";
    // A killed record is not dispatched even when its id arrives.
    host.pm.OnTimerMessage(host.pm.IdsOf(a).front());
    EXPECT_EQ(aTicks, a->ticks);
    // An id nobody holds reaches nobody.
    bTicks = b->ticks;
    // 200 lies in the range of ids the manager hands out, but no record holds it here: only 17 and
    // 18 are in use.
    host.pm.OnTimerMessage(200);
    EXPECT_EQ(aTicks, a->ticks);
    EXPECT_EQ(bTicks, b->ticks);
}

TEST(ControlTimers, KillTimerOfAControlRemovesOnlyItsRecords) {
    Host host;
    TickControl* a = host.Control(1);
    TickControl* b = host.Control(2);
    // Consecutive records of the same control: the walk must not skip any.
    host.pm.SetTimer(a, 1, 1000);
    host.pm.SetTimer(b, 1, 1000);
    // This record and the next sit side by side in the list, with a holding 17, 19 and 20 and b 18
    // and 21. A walk that erases 19 and then still steps forward would miss 20.
    host.pm.SetTimer(a, 2, 1000);
    host.pm.SetTimer(a, 3, 1000);
    host.pm.SetTimer(b, 2, 1000);
    host.pm.KillTimer(a, 2); // a killed record goes too
    // Copied now because KillTimer(a) deletes the records, after which a's ids could no longer be
    // read from the list.
    std::vector<UINT> aIds = host.pm.IdsOf(a), bIds = host.pm.IdsOf(b);
    host.pm.KillTimer(a);
    EXPECT_TRUE(host.pm.IdsOf(a).empty());
    EXPECT_EQ(bIds, host.pm.IdsOf(b));
    EXPECT_EQ(2u, host.pm.m_timers.size());
    for (UINT id : aIds) EXPECT_FALSE(host.TakeTimer(id)) << id;
    for (UINT id : bIds) EXPECT_TRUE(host.TakeTimer(id)) << id;
}

TEST(ControlTimers, ClearTimersKillsAndDeletesEveryRecord) {
    Host host;
    TickControl* a = host.Control(1);
    host.pm.SetTimer(a, 1, 1000);
    host.pm.SetTimer(a, 2, 1000);
    std::vector<UINT> ids = host.pm.IdsOf(a);
    host.pm.ClearTimers();
    EXPECT_TRUE(host.pm.m_timers.empty());
    for (UINT id : ids) EXPECT_FALSE(host.TakeTimer(id)) << id;
}

TEST(ControlTimers, NewIdsSkipTheManagersOwnIdsAndIdsStillHeld) {
    Host host;
    TickControl* a = host.Control(1);
    ASSERT_EQ(1, host.pm.SetTimer(a, 0, 1000)); // holds 17
    // Each case sets the last id used and names the one that must follow. After 65 comes 67
    // because 66 is reserved, and 88 and 99 are passed over likewise; after 239 the count wraps to
    // 1, not to 17; after 16 comes 18 because the first timer holds 17. The records stay, so later
    // cases run with the earlier ids taken.
    struct Case {
        UINT last, expected;
    } cases[] = {
        {64, 65}, {65, 67}, {87, 89}, {98, 100}, {238, 239}, {239, 1}, {16, 18},
    };
    UINT key = 1;
    for (const Case& c : cases) {
        host.pm.m_uLastTimerId = c.last;
        ASSERT_EQ(1, host.pm.SetTimer(a, key, 1000)) << c.last;
        EXPECT_EQ(c.expected, host.pm.m_timers.back()->timerId) << "after " << c.last;
        ++key;
    }
    // Every id taken: no timer, no record.
    for (int i = 0; i < 300; ++i) host.pm.SetTimer(a, 1000 + i, 1000);
    // Eight records exist before the loop, so 228 of its 300 calls find a free id and the other 72
    // are refused without leaving a record.
    EXPECT_EQ(236u, host.pm.m_timers.size()) << "ids 1 to 239 less 66, 88 and 99";
    EXPECT_EQ(0, host.pm.SetTimer(a, 5000, 1000));
    for (ControlTimer* t : host.pm.m_timers) {
        EXPECT_NE(t->timerId, (UINT)TIMER_ID_OVERLAY_HOST);
        EXPECT_NE(t->timerId, (UINT)TIMER_ID_OVERLAY_FADE);
        EXPECT_NE(t->timerId, (UINT)TIMER_ID_OVERLAY_PROGRESS);
    }
    host.pm.KillTimer(a);
    EXPECT_TRUE(host.pm.m_timers.empty());
}

// ---------------------------------------------------------------- multimedia ticks

TEST(MultimediaTicks, ReachRegisteredVisibleControlsOnTheTimerThread) {
    Host host;
    // A tick needs four things: the control is visible, its run timer flag is set, it is
    // registered with AddMTimer, and its parents are visible. hidden, noRun, unregistered and
    // orphan each lack just one of them, so only shown may count.
    TickControl* shown = host.Control(1);
    TickControl* hidden = host.Control(2, 0);
    TickControl* noRun = host.Control(3, 1, 0);
    TickControl* unregistered = host.Control(4);
    // A visible child of a hidden control: its parent chain is not visible.
    TickControl* hiddenParent = host.Control(5, 0, 0);
    auto* orphan = new TickControl(hiddenParent, 6);
    orphan->SetManager(&host.pm);
    hiddenParent->GetControls()->push_back(orphan);

    for (TickControl* c : {shown, hidden, noRun, orphan}) EXPECT_EQ(1, host.pm.AddMTimer(c));
    EXPECT_EQ(1, host.pm.AddMTimer(shown));
    EXPECT_EQ(4u, host.pm.m_mtimerControls.size()) << "registered once";

    host.pm.SetMTimer(5);
    ASSERT_NE(0u, host.pm.m_uMTimerId);
    ASSERT_TRUE(PumpUntil([&] { return shown->ticks >= 5; }, 3000));
    EXPECT_NE(0u, shown->thread.load());
    EXPECT_NE(GetCurrentThreadId(), shown->thread.load()) << "ticks run on the timer thread";
    for (TickControl* c : {hidden, noRun, unregistered, orphan}) EXPECT_EQ(0, c->ticks.load()) << c->GetControlID();

    // A second timer takes over: ticks of the first id are ignored.
    UINT first = host.pm.m_uMTimerId;
    // SetMTimer does not stop the timer before it; it puts a new id in m_uMTimerId. Killing the
    // second one leaves the first running with an id that OnMTimer no longer accepts.
    host.pm.SetMTimer(5);
    UINT second = host.pm.m_uMTimerId;
    host.pm.KillMTimer(second);
    PumpFor(20);
    int before = shown->ticks;
    PumpFor(100);
    EXPECT_EQ(before, shown->ticks.load()) << "the first timer still runs but no longer drives ticks";
    host.pm.OnMTimer(first);
    EXPECT_EQ(before, shown->ticks.load());

    // Unregistering stops the ticks; after KillMTimer none arrives.
    host.pm.SetMTimer(5);
    ASSERT_TRUE(PumpUntil([&] { return shown->ticks >= before + 3; }, 3000));
    EXPECT_EQ(1, host.pm.DeleteTimer(shown));
    EXPECT_EQ(0, host.pm.DeleteTimer(shown));
    // Read straight after DeleteTimer with no pause, so the test requires that no tick of this
    // control is still to come once DeleteTimer has returned.
    before = shown->ticks;
    PumpFor(60);
    EXPECT_EQ(before, shown->ticks.load());
    host.pm.AddMTimer(shown);
    ASSERT_TRUE(PumpUntil([&] { return shown->ticks >= before + 3; }, 3000));
    host.pm.KillMTimer();
    // Here too there is no pause: KillMTimer must not return while a tick could still raise the
    // count.
    before = shown->ticks;
    PumpFor(60);
    EXPECT_EQ(before, shown->ticks.load());
}

// ---------------------------------------------------------------- tooltip

namespace {
std::wstring ToolText(HWND tip, HWND owner) {
    wchar_t buf[256] = {};
    TOOLINFOW ti = {};
    // The V2 size leaves out the structure's last field, which older common controls do not
    // accept. hwnd and uId together name the tool, so both must match what the manager registered.
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = owner;
    ti.uId = TOOLTIP_TOOL_ID;
    ti.lpszText = buf;
    SendMessageW(tip, TTM_GETTEXTW, 256, (LPARAM)&ti);
    return buf;
}
} // namespace

TEST(Tooltip, OneWindowOneToolItsTextFollowsSetAndClear) {
    Host host;
    EXPECT_EQ(nullptr, host.pm.m_hTooltip);
    host.pm.SetTooltip(L"", MRect());
    EXPECT_EQ(nullptr, host.pm.m_hTooltip) << "an empty text makes no window";
    host.pm.SetTooltip(L"hello", MRect());
    HWND tip = host.pm.m_hTooltip;
    ASSERT_TRUE(IsWindow(tip));
    wchar_t cls[64] = {};
    GetClassNameW(tip, cls, 64);
    EXPECT_STREQ(L"tooltips_class32", cls);
    EXPECT_EQ(host.hwnd, GetWindow(tip, GW_OWNER));
    EXPECT_EQ(1, (int)SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
    EXPECT_EQ(L"hello", ToolText(tip, host.hwnd));
    EXPECT_EQ(256, (int)SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0));
    EXPECT_EQ(0xF5F5F5u, (COLORREF)SendMessageW(tip, TTM_GETTIPBKCOLOR, 0, 0));

    host.pm.SetTooltip(L"second", MRect());
    EXPECT_EQ(tip, host.pm.m_hTooltip);
    EXPECT_EQ(1, (int)SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
    EXPECT_EQ(L"second", ToolText(tip, host.hwnd));
    host.pm.SetTooltip(nullptr, MRect());
    EXPECT_EQ(L"", ToolText(tip, host.hwnd));

    host.pm.SetTooltip(L"third", MRect());
    // The control id is stored apart from the text; ClearTooltip resets both.
    host.pm.SetTooltipCtrlID(7);
    EXPECT_EQ(7, host.pm.GetTooltipCtrlID());
    host.pm.ClearTooltip();
    EXPECT_EQ(0, host.pm.GetTooltipCtrlID());
    EXPECT_EQ(L"", ToolText(tip, host.hwnd));
    EXPECT_TRUE(IsWindow(tip)) << "kept for the next tooltip";
}

TEST(Tooltip, LivesUntilTheManagersDestructor) {
    static bool registered = false;
    // A module can register a class name only once, so a repeated run of this test in the same
    // process must skip it.
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PmTimerPlain";
        RegisterClassW(&wc);
        registered = true;
    }
    HWND window = CreateWindowExW(0, L"PmTimerPlain", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    // On the heap so that it can be deleted while the window lives. Destroying the window first
    // would take the owned tooltip along and prove nothing about the destructor.
    auto* pm = new ProbeManager();
    pm->Init(window, nullptr);
    pm->SetTooltip(L"tip", MRect());
    HWND tip = pm->m_hTooltip;
    ASSERT_TRUE(IsWindow(tip));
    pm->DestroyData();
    EXPECT_TRUE(IsWindow(tip));
    delete pm;
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_TRUE(IsWindow(window));
    DestroyWindow(window);
}
