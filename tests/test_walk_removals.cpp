// Walks of control lists while controls are removed: by a handler of the
// walk itself, by another window on its own thread and by multimedia ticks
// on the timer thread. A walk visits every control that was listed when it
// began and was not removed before its turn exactly once, and no other.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// Where the controls of a walk live: the window's list or one control's children.
enum Level { TOP, CHILDREN };

// The plan of one walk: who removes whom when its turn comes, and what the
// walk saw.
struct Script {
    PaintManager* pm = nullptr;
    MControl* parent = nullptr;  // CHILDREN: the control whose children walk
    std::map<int, std::vector<int>> removes;
    std::map<int, bool> clears;  // this control empties the whole list
    std::vector<MControl*> byIndex;
    std::vector<int> visited;
    void Remove(int index) {
        MControl* c = byIndex[index];
        if (!c) return;
        byIndex[index] = nullptr;
        if (parent) parent->RemoveControl(c);
        else pm->RemoveControl(c);
    }
    void Visit(int index) {
        visited.push_back(index);
        if (clears.count(index)) {
            for (MControl*& c : byIndex) c = nullptr;
            if (parent) parent->RemoveAllControl();
            else pm->ClearControls();
            return;
        }
        auto it = removes.find(index);
        if (it != removes.end())
            for (int victim : it->second) Remove(victim);
    }
    // What the walk must see: list order, minus what went before its turn.
    std::vector<int> Expected(int count) const {
        std::set<int> gone;
        std::vector<int> out;
        for (int i = 0; i < count; ++i) {
            if (gone.count(i)) continue;
            out.push_back(i);
            if (clears.count(i)) break;
            auto it = removes.find(i);
            if (it != removes.end()) gone.insert(it->second.begin(), it->second.end());
        }
        return out;
    }
};

// Reports every mouse move to its script; placed away from the pointer.
struct Probe : MControl {
    Script* script;
    int index;
    Probe(MObject* parent, Script* s, int i) : MControl(parent, 1, MRect(0, 0, 4, 4), 1, 1, 1), script(s), index(i) {}
    int DrawControl(HDC&, MRect) override { return 1; }
    int OnControlMouseMove(UINT, MPoint) override {
        if (script) script->Visit(index);
        return 0;
    }
};

struct Container : MControl {
    Container(MObject* parent) : MControl(parent, 2, MRect(0, 0, 4, 4), 1, 1, 1) {}
    int DrawControl(HDC&, MRect) override { return 1; }
    void Add(MControl* child) {
        child->SetManager(m_pManager);
        Lock lock(m_csControls);
        m_controls.push_back(child);
    }
};

struct WalkManager : PaintManager {
    void AddControl(MControl* c) {
        c->SetManager(this);
        Lock lock(m_csControls);
        m_controls.push_back(c);
    }
};

// A managed window whose controls one walk at a time runs through.
struct Walker {
    WalkManager pm;
    HWND hwnd;
    MObject owner;
    std::vector<MControl*> leftovers;  // top-level controls of the last walk
    explicit Walker(int x) { hwnd = CreateManagedWindow(pm, x, 40, 120, 80); }
    ~Walker() {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }
    // Lists count probes at the level and runs one mouse move over them.
    std::vector<int> Run(Script& script, Level level, int count) {
        for (MControl* c : leftovers) pm.RemoveControl(c);
        leftovers.clear();
        script.pm = &pm;
        script.visited.clear();
        script.byIndex.assign(count, nullptr);
        Container* box = nullptr;
        if (level == CHILDREN) {
            box = new Container(&owner);
            pm.AddControl(box);
            script.parent = box;
        }
        for (int i = 0; i < count; ++i) {
            auto* p = new Probe(box ? (MObject*)box : &owner, &script, i);
            script.byIndex[i] = p;
            if (box) box->Add(p);
            else pm.AddControl(p);
        }
        // Outside every control: nothing holds the hover, every control sees it.
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(100, 60));
        for (MControl* c : script.byIndex)
            if (c) static_cast<Probe*>(c)->script = nullptr;
        if (box) leftovers.push_back(box);  // emptied or not, it stays listed
        else
            for (MControl* c : script.byIndex)
                if (c) leftovers.push_back(c);
        return script.visited;
    }
};

} // namespace

TEST(WalkRemovals, AWalkSkipsExactlyWhatItsHandlersRemoved) {
    Walker w(40);
    struct Case {
        const char* name;
        Level level;
        int count;
        std::map<int, std::vector<int>> removes;
        std::map<int, bool> clears;
    };
    std::vector<int> everyLaterButSevens;
    for (int i = 1; i < 5000; ++i)
        if (i % 7) everyLaterButSevens.push_back(i);
    const Case cases[] = {
        {"later controls", TOP, 40, {{3, {10, 20}}, {10, {30}}}, {}},
        {"itself and an earlier one", TOP, 20, {{5, {5, 2}}, {6, {19}}}, {}},
        {"one after another", TOP, 30, {{0, {1}}, {2, {3}}, {4, {5}}, {29, {28}}}, {}},
        // More removals than the unlink log holds: the walk checks its list.
        {"thousands at once", TOP, 5000, {{0, everyLaterButSevens}}, {}},
        {"the whole list", TOP, 20, {{1, {4}}}, {{6, true}}},
        {"children: later and earlier", CHILDREN, 30, {{3, {12, 1}}, {12, {13}}, {14, {29}}}, {}},
        {"children: all of them", CHILDREN, 10, {}, {{4, true}}},
    };
    for (const Case& c : cases) {
        Script script;
        script.removes = c.removes;
        script.clears = c.clears;
        EXPECT_EQ(script.Expected(c.count), w.Run(script, c.level, c.count)) << c.name;
    }
}

namespace {

// A control that empties and refills its children on every multimedia tick,
// on the timer thread.
struct Churner : MControl {
    std::atomic<int> ticks{0};
    MObject owner;
    Churner(MObject* parent) : MControl(parent, 3, MRect(0, 0, 4, 4), 1, 1, 1) { SetRunTimer(1); }
    int DrawControl(HDC&, MRect) override { return 1; }
    int OnControlTimer() override {
        std::vector<MControl*> old;
        {
            Lock lock(m_csControls);
            old.assign(m_controls.begin(), m_controls.end());
        }
        for (MControl* c : old) RemoveControl(c);
        for (int i = 0; i < 20; ++i) {
            auto* p = new Probe(this, nullptr, i);
            Lock lock(m_csControls);
            m_controls.push_back(p);
        }
        ++ticks;
        return 0;
    }
};

// A second window on its own thread: its walks remove controls, its
// multimedia ticks churn children on the timer thread.
struct OtherWindow {
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::atomic<int> wrong{0};
    std::atomic<int> churns{0};
    HANDLE thread = nullptr;

    static DWORD WINAPI Main(LPVOID p) {
        auto* self = static_cast<OtherWindow*>(p);
        Walker w(200);
        MObject owner;
        auto* churner = new Churner(&owner);
        w.pm.AddControl(churner);
        w.pm.AddMTimer(churner);
        w.pm.SetMTimer(1);
        for (int round = 0; !self->stop; ++round) {
            Script script;
            for (int i = 0; i < 60; i += 3) script.removes[i] = {(i * 7 + round) % 60, (i + 1) % 60};
            const std::vector<int> seen = w.Run(script, TOP, 60);
            if (seen != script.Expected(60)) ++self->wrong;
            ++self->rounds;
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        }
        self->churns = churner->ticks.load();
        w.pm.KillMTimer();
        return 0;
    }
    void Start() { thread = CreateThread(nullptr, 0, Main, this, 0, nullptr); }
    void Finish() {
        stop = true;
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
};

} // namespace

TEST(WalkRemovals, AStormFromTheTimerThreadAndAnotherWindowLeavesEveryWalkExact) {
    WithWatchdog(60000, [] {
        OtherWindow other;
        other.Start();
        Walker w(40);
        int wrong = 0;
        for (int round = 0; round < 300; ++round) {
            Script script;
            const int count = 200;
            for (int i = 0; i < count; i += 5) script.removes[i] = {(i * 13 + round) % count, (i + 2) % count};
            if (round % 50 == 49) script.clears[count - 10] = true;
            const Level level = round % 2 ? CHILDREN : TOP;
            const std::vector<int> seen = w.Run(script, level, count);
            if (seen != script.Expected(count)) ++wrong;
            // Let the other window's unlinks land between the steps of these walks.
            if (round % 10 == 0) Sleep(1);
        }
        other.Finish();
        EXPECT_EQ(0, wrong) << "walks of this window";
        EXPECT_EQ(0, other.wrong.load()) << "walks of the other window";
        EXPECT_GT(other.rounds.load(), 0);
        EXPECT_GT(other.churns.load(), 0) << "the timer thread churned";
    }, "removal storm");
}
