// Paint manager registry and lifetime: defaults and accessors, Init and
// DestroyData, the search order, removal, forgetting a control, deferred
// deletion during a walk, and multimedia ticks racing removals.
#include "TestSupport.h"
#include "ControlFactory.h"
#include <gtest/gtest.h>
#include <atomic>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// What happened to one test control, kept outside it so it can be read after
// the control is gone.
struct Life {
    int inits = 0;
    int deaths = 0;
    // Compared with GetCurrentThreadId() in the tests, because a control removed on another thread
    // still has to be deleted on the window's thread.
    DWORD deathThread = 0;
    // Atomic, like the tick counters, because the destructor writes it on one thread while a tick
    // may read it on the timer thread.
    std::atomic<bool> dead{false};
    std::atomic<int> ticks{0};
    // Raised when a tick finds the control already destroyed, either as it starts or as it ends.
    // The race test expects it to stay 0.
    std::atomic<int> ticksAfterDeath{0};
    // Run on a tick (on the timer thread) when set.
    PaintManager* removeOnTick = nullptr;
    // Each tick of the control takes a while.
    bool spin = false;
};

struct TestControl : MControl {
    // Not owned. It must outlive the control, because the destructor writes the last results into
    // it. Null turns the counting off.
    Life* life;
    TestControl(MObject* parent, UINT id, Life* l = nullptr)
        : MControl(parent, id, MRect(0, 0, 10, 10), 1, 1, 1), life(l) {}
    ~TestControl() override {
        if (!life) return;
        ++life->deaths;
        life->deathThread = GetCurrentThreadId();
        // This body runs before the MControl destructor, so the flag is up before the base part of
        // the control is torn down.
        life->dead = true;
    }
    void InitControl(PaintManager*) override {
        if (life) ++life->inits;
    }
    int DrawControl(HDC&, MRect) override { return 0; }
    // Looks at the dead flag twice: on entry, for a tick that starts after the deletion, and after
    // the spin, for a deletion that happened while the tick was running.
    int OnControlTimer() override {
        if (!life) return 0;
        if (life->dead) ++life->ticksAfterDeath;
        ++life->ticks;
        // Stay a while, so removals on the window's thread meet ticks in progress.
        if (life->spin) {
            // Busy wait by performance counter. With a frequency of 10,000,000 per second, the
            // loop ends once 1000 counts have passed, since 1000 * 10000 is no longer less than
            // the frequency; that is 0.1 ms.
            LARGE_INTEGER f, start, now;
            QueryPerformanceFrequency(&f);
            QueryPerformanceCounter(&start);
            do QueryPerformanceCounter(&now);
            while ((now.QuadPart - start.QuadPart) * 10000 < f.QuadPart);  // 0.1 ms
        }
        if (life->dead) ++life->ticksAfterDeath;
        if (PaintManager* pm = life->removeOnTick) {
            // Cleared before the removal, so a further tick cannot ask for it a second time and
            // nothing in the control is touched once RemoveControl has returned.
            life->removeOnTick = nullptr;
            pm->RemoveControl(this);
        }
        return 0;
    }
    void SetHotChild(MControl* child) { m_pHotChild = child; }
    // Adds a child the way a factory does.
    TestControl* AddChild(UINT id, Life* l = nullptr) {
        // The child belongs to this control's own list and goes when this control is deleted. Only
        // the push needs the list lock, as nobody else knows the child before that.
        TestControl* child = new TestControl(this, id, l);
        child->SetManager(m_pManager);
        Lock lock(m_csControls);
        m_controls.push_back(child);
        return child;
    }
};

// A paint manager whose protected state the tests may read and drive.
struct ProbeManager : PaintManager {
    using PaintManager::EnterDispatch;
    using PaintManager::LeaveDispatch;
    using PaintManager::m_bDragArmed;
    using PaintManager::m_csControls;
    using PaintManager::m_fontResources;
    using PaintManager::m_graveyard;
    using PaintManager::m_imagesByPath;
    using PaintManager::m_mtimerControls;
    using PaintManager::m_nTooltipOwner;
    using PaintManager::m_pCaretOwner;
    using PaintManager::m_pDragSource;
    using PaintManager::m_pFocus;
    using PaintManager::m_pHover;
    using PaintManager::m_timers;
    using PaintManager::m_unregistered;

    // Adds a top-level control or area the way the factory does.
    TestControl* Add(bool area, UINT id, Life* life = nullptr, MObject* parent = nullptr) {
        // The chosen list takes ownership: the manager deletes the control on removal, on clearing
        // or in its destructor. The push itself takes no lock.
        TestControl* c = new TestControl(parent, id, life);
        c->SetManager(this);
        (area ? GetAreas() : GetControls())->push_back(c);
        return c;
    }
};

// A hidden window (120 x 80) whose procedure answers WM_APP with 4321 and
// counts posts of WM_APP + 1.
int g_posted = 0;
LRESULT CALLBACK AnswerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_APP) return 4321;
    if (m == WM_APP + 1) { ++g_posted; return 0; }
    return DefWindowProcW(h, m, w, l);
}
HWND MakeHiddenWindow() {
    static bool registered = false;
    if (!registered) {
        // A class name can be registered only once per process, so the static flag lets later
        // tests reuse the class.
        WNDCLASSW wc = {};
        wc.lpfnWndProc = AnswerProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QelvoTestAnswer";
        RegisterClassW(&wc);
        registered = true;
    }
    // A plain popup has no border or caption, so the client area is the full 120 x 80 that
    // GetClientSize is expected to report.
    return CreateWindowExW(0, L"QelvoTestAnswer", L"", WS_POPUP, 0, 0, 120, 80, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// The first class the window's factory can build, or null while none is built.
LPCWSTR FirstBuiltFrameClass() {
    // An entry counts only if it has a make function and its factories bits include FACTORY_FRAME.
    // Other entries are passed over, and the first match in table order wins.
    int count = 0;
    const ControlFactoryEntry* table = GetControlFactoryTable(count);
    for (int i = 0; i < count; ++i)
        if (table[i].make && (table[i].factories & FACTORY_FRAME)) return table[i].name;
    return nullptr;
}

// ===== state and window calls =====

TEST(PaintManagerState, DefaultsAccessorsAndCallsWithoutWindow) {
    ProbeManager pm;
    EXPECT_EQ(pm.IsInitialised(), 0);
    EXPECT_EQ(pm.GetPaintWnd(), nullptr);
    EXPECT_EQ(pm.GetPaintDC(), nullptr);
    EXPECT_EQ(pm.GetMDialog(), nullptr);
    // A COLORREF holds blue, green, red from high to low byte, so this is red 0x06, green 0x0B,
    // blue 0x11.
    EXPECT_EQ(pm.GetBackColor(), (COLORREF)0x110B06);
    EXPECT_EQ(pm.GetDefaultEnabledColor(), (COLORREF)0x808080);
    EXPECT_EQ(pm.GetScrollVID(), 0u);
    EXPECT_EQ(pm.GetScrollHID(), 0u);
    EXPECT_EQ(pm.IsCaptured(), 0);
    EXPECT_EQ(pm.IsLayered(), 0);
    EXPECT_EQ(pm.GetFocusControl(), nullptr);
    EXPECT_EQ(pm.GetHoverControl(), nullptr);

    // Without a window the window calls answer 0 or null.
    EXPECT_EQ(pm.SendMessageW(WM_APP, 0, 0), 0);
    EXPECT_EQ(pm.PostMessageW(WM_APP, 0, 0), 0);
    EXPECT_EQ(pm.SetCapture(), nullptr);
    EXPECT_EQ(pm.ReleaseCapture(), FALSE);
    // Starting at -1 shows that GetClientSize really writes zeros when there is no window, instead
    // of leaving the arguments alone.
    int w = -1, h = -1;
    pm.GetClientSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);

    // SetWindowMaxSize is read back through GetWindowManSize, and SetWindowMixSize through
    // GetWindowMinSize. Different numbers in each pair would expose a mix-up between the two.
    pm.SetWindowMaxSize(800, 600);
    pm.SetWindowMixSize(320, 200);
    pm.GetWindowManSize(w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    pm.GetWindowMinSize(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    pm.SetCaptionRect(MRect(1, 2, 30, 40));
    MRect caption;
    pm.GetCaptionRect(caption);
    EXPECT_TRUE(caption == MRect(1, 2, 30, 40));
    pm.SetScrollResID(7, 8);
    EXPECT_EQ(pm.GetScrollVID(), 7u);
    EXPECT_EQ(pm.GetScrollHID(), 8u);
    pm.SetDefaultEnabledColor(0x123456);
    EXPECT_EQ(pm.GetDefaultEnabledColor(), (COLORREF)0x123456);
    pm.SetLayeredWindow(1);
    EXPECT_EQ(pm.IsLayered(), 1);
}

TEST(PaintManagerState, InitBindsALiveWindowOnly) {
    ProbeManager pm;
    pm.Init(nullptr, nullptr);
    EXPECT_EQ(pm.IsInitialised(), 0);
    // A destroyed window leaves a handle that is not null but no longer valid, so a null check
    // alone in Init would not pass this part.
    HWND dead = MakeHiddenWindow();
    DestroyWindow(dead);
    pm.Init(dead, nullptr);
    EXPECT_EQ(pm.IsInitialised(), 0);
    EXPECT_EQ(pm.GetPaintWnd(), nullptr);

    HWND hwnd = MakeHiddenWindow();
    MWindow owner;
    pm.Init(hwnd, &owner);
    EXPECT_EQ(pm.IsInitialised(), 1);
    EXPECT_EQ(pm.GetPaintWnd(), hwnd);
    EXPECT_EQ(pm.GetToolTipWnd(), hwnd);
    EXPECT_NE(pm.GetPaintDC(), nullptr);
    EXPECT_EQ(pm.GetMDialog(), &owner);
    // Both ids are 0 in a fresh manager; binding a window is what sets them to 102 and 101.
    EXPECT_EQ(pm.GetScrollVID(), 102u);
    EXPECT_EQ(pm.GetScrollHID(), 101u);
    int w = 0, h = 0;
    pm.GetClientSize(w, h);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 80);

    // Send returns the window's answer; post returns before it is handled.
    EXPECT_EQ(pm.SendMessageW(WM_APP, 0, 0), 4321);
    // The counter is shared by the whole process, so it is reset before it is used.
    g_posted = 0;
    EXPECT_NE(pm.PostMessageW(WM_APP + 1, 0, 0), 0);
    // A posted message waits in the queue until this thread pumps, so the count must still be 0
    // here and 1 after PumpFor.
    EXPECT_EQ(g_posted, 0);
    PumpFor(20);
    EXPECT_EQ(g_posted, 1);

    pm.DestroyData();
    EXPECT_EQ(pm.IsInitialised(), 0);
    EXPECT_EQ(pm.GetPaintDC(), nullptr);
    DestroyWindow(hwnd);
}

TEST(PaintManagerState, InitMakesTheBuiltInFontAvailableToGdi) {
    HWND hwnd = MakeHiddenWindow();
    ProbeManager pm;
    pm.Init(hwnd, nullptr);
    // The process holds the font, once for every window, not the manager.
    EXPECT_TRUE(pm.m_fontResources.empty());

    HDC dc = GetDC(hwnd);
    // CreateFontW succeeds even for a face that is not installed, and GDI then quietly picks a
    // substitute. Asking the DC for the face it really selected is what tells the two cases apart.
    HFONT font = CreateFontW(-14, 0, 0, 0, FW_SEMIBOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Open Sans Semibold");
    HGDIOBJ old = SelectObject(dc, font);
    WCHAR face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    // The old font goes back first, because a GDI object should not be deleted while it is
    // selected into a DC.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(hwnd, dc);
    EXPECT_STREQ(face, L"Open Sans Semibold");

    pm.DestroyData();
    DestroyWindow(hwnd);
}

// ===== registry =====

TEST(PaintManagerRegistry, CreateControlRefusesUnknownNames) {
    ProbeManager pm;
    // Four names times three kinds makes twelve refused calls. None of them may leave a control in
    // either list or among the unregistered ones.
    for (LPCWSTR name : {(LPCWSTR) nullptr, L"", L"NoSuchControlClass", L"mbutton"}) {
        for (int kind : {0, 1, 2}) EXPECT_EQ(pm.CreateControl(kind, nullptr, name, 1, MRect(), L"", 0, 0), nullptr);
    }
    EXPECT_TRUE(pm.GetControls()->empty());
    EXPECT_TRUE(pm.GetAreas()->empty());
    EXPECT_TRUE(pm.m_unregistered.empty());
}

TEST(PaintManagerRegistry, CreateControlPlacesEachKind) {
    LPCWSTR name = FirstBuiltFrameClass();
    if (!name) GTEST_SKIP() << "no control class is built into the window's factory yet";
    HWND hwnd = MakeHiddenWindow();
    // Declared outside the block so that the pointer outlives the manager.
    MControl* free = nullptr;
    {
        ProbeManager pm;
        pm.Init(hwnd, nullptr);
        MControl* area = pm.CreateArea(nullptr, name, 1, MRect(0, 0, 10, 10), L"", 0, 0);
        MControl* control = pm.CreateControl(nullptr, name, 2, MRect(0, 0, 10, 10), L"", 0, 0);
        // Kind 2 binds the control to the manager but puts it in neither list, which is why the
        // two list checks below each find exactly one entry.
        free = pm.CreateControl(2, nullptr, name, 3, MRect(0, 0, 10, 10), L"", 0, 0);
        ASSERT_TRUE(area && control && free);
        for (MControl* c : {area, control, free}) EXPECT_EQ(c->GetManager(), &pm);
        EXPECT_EQ(*pm.GetAreas(), std::list<MControl*>{area});
        EXPECT_EQ(*pm.GetControls(), std::list<MControl*>{control});
    }
    // The free control is the caller's: alive, and no longer bound to the dead manager.
    EXPECT_EQ(free->GetManager(), nullptr);
    delete free;
    DestroyWindow(hwnd);
}

TEST(PaintManagerRegistry, GetControlSearchesControlsAndTheirChildrenBeforeAreas) {
    ProbeManager pm;
    // The area shares id 5 with a nested child and is added first, so finding the child shows that
    // the search order decides, not the order of adding.
    TestControl* area = pm.Add(true, 5);
    TestControl* control = pm.Add(false, 1);
    TestControl* child = control->AddChild(5);
    TestControl* grandchild = child->AddChild(9);
    EXPECT_EQ(pm.GetControl(1), control);
    EXPECT_EQ(pm.GetControl(5), child);
    EXPECT_EQ(pm.GetControl(9), grandchild);
    EXPECT_EQ(pm.GetControl(77), nullptr);
    // Removing the control takes its child with id 5 along, so the same search now gets as far as
    // the area.
    pm.RemoveControl(control);
    EXPECT_EQ(pm.GetControl(5), area);
}

TEST(PaintManagerRegistry, RemoveAndClearDeleteOwnedControlsOnce) {
    Life areaLife, controlLife, childLife, otherLife;
    ProbeManager pm;
    TestControl* area = pm.Add(true, 1, &areaLife);
    TestControl* control = pm.Add(false, 2, &controlLife);
    control->AddChild(3, &childLife);
    pm.Add(false, 4, &otherLife);

    pm.RemoveControl(area);  // areas are not searched
    EXPECT_EQ(areaLife.deaths, 0);
    EXPECT_EQ(pm.GetAreas()->size(), 1u);
    pm.RemoveControl(nullptr);
    // No walk is running and this thread holds no lock, so the control and its child are deleted
    // before the call returns.
    pm.RemoveControl(control);
    EXPECT_EQ(controlLife.deaths, 1);
    EXPECT_EQ(childLife.deaths, 1);
    EXPECT_EQ(pm.GetControls()->size(), 1u);

    pm.ClearAllControls();
    EXPECT_EQ(areaLife.deaths, 1);
    EXPECT_EQ(otherLife.deaths, 1);
    EXPECT_TRUE(pm.GetAreas()->empty());
    EXPECT_TRUE(pm.GetControls()->empty());
}

TEST(PaintManagerRegistry, DestroyDataReleasesOnceAndTheDestructorFreesTheRest) {
    MakeSkinPng(L"pm_registry.png", 4, 4, [](int, int) { return 0xFF00FF00; });
    HWND hwnd = MakeHiddenWindow();
    Life a, b;
    {
        ProbeManager pm;
        pm.Init(hwnd, nullptr);
        pm.Add(true, 1, &a);
        pm.Add(false, 2, &b);
        // Gives the path map an entry to release; otherwise the later check that it is empty would
        // prove nothing.
        ASSERT_NE(pm.AddImgResInfo(L"pm_registry.png", 1), nullptr);
        pm.DestroyData();
        // The second call must find nothing left to delete. The counts are checked again after the
        // block, when the destructor has run as well.
        pm.DestroyData();
        EXPECT_EQ(a.deaths, 1);
        EXPECT_EQ(b.deaths, 1);
        EXPECT_TRUE(pm.m_imagesByPath.empty());
        EXPECT_EQ(pm.IsInitialised(), 0);
    }
    EXPECT_EQ(a.deaths, 1);
    EXPECT_EQ(b.deaths, 1);

    // Never initialised: the destructor still deletes what the manager owns,
    // and unbinds the controls it only made for its caller.
    Life c, d, kept;
    TestControl* free = new TestControl(nullptr, 9, &kept);
    {
        ProbeManager pm;
        pm.Add(true, 1, &c);
        pm.Add(false, 2, &d);
        free->SetManager(&pm);
        // Entered by hand, so this part works even when the factory can build no class.
        pm.m_unregistered.insert(free);
    }
    EXPECT_EQ(c.deaths, 1);
    EXPECT_EQ(d.deaths, 1);
    EXPECT_EQ(kept.deaths, 0);
    EXPECT_EQ(free->GetManager(), nullptr);
    delete free;
    DestroyWindow(hwnd);
}

// ===== forgetting and deferred deletion =====

TEST(PaintManagerLifetime, ForgetControlDropsEveryReferenceToTheTree) {
    HWND hwnd = MakeHiddenWindow();
    ProbeManager pm;
    pm.Init(hwnd, nullptr);
    MObject frame;
    // The tree is frame, then parent (1), child (2) and grandchild (3). Only the child is
    // forgotten below, yet most references point at the grandchild, so the whole subtree has to be
    // covered.
    TestControl* parent = pm.Add(false, 1, nullptr, &frame);
    TestControl* child = parent->AddChild(2);
    TestControl* grandchild = child->AddChild(3);
    TestControl* other = pm.Add(false, 4, nullptr, &frame);
    child->SetHotChild(grandchild);
    parent->SetHotChild(child);

    pm.m_pHover = grandchild;
    // The tooltip owner is kept as a control id, not a pointer; 3 is the grandchild.
    pm.m_nTooltipOwner = 3;
    pm.m_pFocus = child;
    // Only the address matters here. The control is not an MRichEdit, so nothing may use this
    // pointer as one.
    pm.m_pCaretOwner = reinterpret_cast<MRichEdit*>(grandchild);
    pm.m_pDragSource = grandchild;
    pm.m_bDragArmed = 1;
    // The unrelated control is added between the two that must go, so the clean-up has to keep an
    // entry with dropped ones around it.
    for (MControl* c : {(MControl*)grandchild, (MControl*)other, (MControl*)child}) pm.AddMTimer(c);
    pm.m_mtimerControls.push_back(grandchild);  // a duplicate entry goes too
    // Both timers have the number 5, so only the control tells them apart when one is dropped.
    ASSERT_EQ(pm.SetTimer(grandchild, 5, 1000), 1);
    ASSERT_EQ(pm.SetTimer(other, 5, 1000), 1);

    // Forgetting deletes nothing: the child stays in its parent's list and is still read below.
    pm.ForgetControl(child);

    EXPECT_EQ(pm.m_pHover, nullptr);
    EXPECT_EQ(pm.m_nTooltipOwner, 0);
    EXPECT_EQ(pm.m_pFocus, nullptr);
    EXPECT_EQ(pm.m_pCaretOwner, nullptr);
    EXPECT_EQ(pm.m_pDragSource, nullptr);
    EXPECT_EQ(pm.m_bDragArmed, 0);
    EXPECT_EQ(pm.m_mtimerControls, std::list<MControl*>{other});
    ASSERT_EQ(pm.m_timers.size(), 1u);
    EXPECT_EQ(pm.m_timers.front()->control, other);
    EXPECT_EQ(parent->GetHotChild(), nullptr);
    // The child's own tree is left as it was; only the manager forgot it.
    EXPECT_EQ(child->GetHotChild(), grandchild);

    // Hover and focus of an unrelated control stay.
    pm.m_pHover = other;
    pm.m_pFocus = other;
    pm.m_nTooltipOwner = 4;
    // Nothing refers to the new control 8, so forgetting it must leave the state of control 4
    // untouched.
    pm.ForgetControl(parent->AddChild(8));
    EXPECT_EQ(pm.m_pHover, other);
    EXPECT_EQ(pm.m_pFocus, other);
    EXPECT_EQ(pm.m_nTooltipOwner, 4);
    // The frame is declared after the manager and so is destroyed before it. This call deletes the
    // controls while their parent object still exists.
    pm.DestroyData();
    DestroyWindow(hwnd);
}

TEST(PaintManagerLifetime, DisposalDuringAWalkWaitsForTheOutermostWalk) {
    Life life;
    ProbeManager pm;
    TestControl* control = pm.Add(false, 1, &life);
    // Two nested walks: the first LeaveDispatch leaves one open, so the control survives it, and
    // the second closes the last one and deletes. The list drops the control at once either way.
    pm.EnterDispatch();
    pm.EnterDispatch();
    pm.RemoveControl(control);
    EXPECT_TRUE(pm.GetControls()->empty());
    EXPECT_EQ(life.deaths, 0);
    pm.LeaveDispatch();
    EXPECT_EQ(life.deaths, 0);
    pm.LeaveDispatch();
    EXPECT_EQ(life.deaths, 1);
    EXPECT_TRUE(pm.m_graveyard.empty());

    // Not under a lock the thread holds either; the next walk deletes it.
    Life held;
    control = pm.Add(false, 2, &held);
    // Stands for a caller that already holds the list lock. RemoveControl may unlink the control
    // here but must put off running its destructor.
    pm.m_csControls.Enter();
    pm.RemoveControl(control);
    EXPECT_EQ(held.deaths, 0);
    pm.m_csControls.Leave();
    pm.EnterDispatch();
    pm.LeaveDispatch();
    EXPECT_EQ(held.deaths, 1);
}

DWORD WINAPI RemoveOnThread(LPVOID param) {
    // The pair lives on the test's stack; it stays valid because the test waits for this thread to
    // end.
    auto* args = static_cast<std::pair<PaintManager*, MControl*>*>(param);
    args->first->RemoveControl(args->second);
    return 0;
}

TEST(PaintManagerLifetime, ControlsAreDeletedOnTheWindowsThread) {
    HWND hwnd = MakeHiddenWindow();
    ProbeManager pm;
    pm.Init(hwnd, nullptr);
    Life life;
    std::pair<PaintManager*, MControl*> args(&pm, pm.Add(false, 1, &life));
    HANDLE thread = CreateThread(nullptr, 0, RemoveOnThread, &args, 0, nullptr);
    // This thread pumps no messages while it waits, so a RemoveControl that waited for the
    // window's thread would hang both.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_TRUE(pm.GetControls()->empty());
    EXPECT_EQ(life.deaths, 0);
    // The window thread's next walk deletes it.
    pm.EnterDispatch();
    pm.LeaveDispatch();
    EXPECT_EQ(life.deaths, 1);
    EXPECT_EQ(life.deathThread, GetCurrentThreadId());
    pm.DestroyData();
    DestroyWindow(hwnd);
}

TEST(PaintManagerLifetime, NoTickReachesARemovedControl) {
    HWND hwnd = MakeHiddenWindow();
    // A deadlock between the timer thread and the removals would otherwise hang the test run; the
    // watchdog limits it to 20 seconds.
    WithWatchdog(20000, [&] {
        ProbeManager pm;
        pm.Init(hwnd, nullptr);
        MObject frame;
        const int count = 24;
        // Sized once and left alone: the controls keep pointers to the elements, and the atomics
        // make Life impossible to copy or move.
        std::vector<Life> lives(count);
        std::vector<TestControl*> controls;
        for (int i = 0; i < count; ++i) {
            // Controls 1, 7, 13 and 19 get slow ticks, which makes it likelier that a removal
            // meets one in progress. Control 0, which removes itself, is not among them.
            lives[i].spin = i % 6 == 1;
            TestControl* c = pm.Add(false, i + 1, &lives[i], &frame);
            TestControl* child = c->AddChild(100 + i, nullptr);
            child->SetRunTimer(1);
            c->SetRunTimer(1);
            pm.AddMTimer(c);
            controls.push_back(c);
        }
        // One control removes itself from inside its own tick.
        lives[0].removeOnTick = &pm;
        // Started last, because the lists and removeOnTick are filled without a lock and the timer
        // thread reads them from here on.
        pm.SetMTimer(2);
        // Waits until the last control has ticked more than three times, so the removals are sure
        // to compete with a running timer.
        ASSERT_TRUE(PumpUntil([&] { return lives[count - 1].ticks > 3; }, 5000));
        // Starts at 1, since control 0 removes itself on the timer thread.
        for (int i = 1; i < count; ++i) {
            pm.RemoveControl(controls[i]);
            // Pauses of 1, 2 and 0 ms in turn shift the removals against the timer, so they fall
            // at different points of a tick.
            Sleep(i % 3);
        }
        // Leaves time for a late tick to arrive and be counted in ticksAfterDeath.
        Sleep(50);
        PumpFor(20);
        pm.EnterDispatch();  // deletes what the tick thread handed over
        pm.LeaveDispatch();
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(lives[i].deaths, 1) << i;
            EXPECT_EQ(lives[i].ticksAfterDeath, 0) << i;
            // Holds for control 0 too: it was removed on the timer thread, but its deletion had to
            // wait for this thread.
            EXPECT_EQ(lives[i].deathThread, GetCurrentThreadId()) << i;
        }
        pm.DestroyData();
    }, "ticks racing removals");
    DestroyWindow(hwnd);
}

} // namespace
