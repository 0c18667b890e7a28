// Dispatch through a control tree: hot child, pressed flag, focus on press,
// double clicks, the focus chain of keys, the wheel and timer ticks.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

using Log = std::vector<std::string>;

// A parent that is not a control: records notifications.
struct RecordingParent : MObject {
    struct Note { UINT id, code, wParam; LONG lParam; POINT pt; };
    std::vector<Note> notes;
    LRESULT OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) override {
        Note n{id, code, wParam, lParam, {0, 0}};
        if (code == NOTIFY_DBLCLICK && lParam) n.pt = *(const POINT*)(LONG_PTR)lParam;
        notes.push_back(n);
        return 0;
    }
};

// A control that logs every hook as "<id> <hook> x,y" and answers as told.
struct Probe : MControl {
    Log* log;
    int moveResult = -1;  // -1: handled when the point is inside, like real controls
    int downResult = 0, upResult = 0, dblResult = 0, scrollResult = 0, keyResult = 0, timerResult = 0;
    MPoint offset;        // added by OnMousePointChange, like a scrolled container
    int lockHeldInTimer = -1;

    Probe(Log* l, MObject* parent, UINT id, MRect rect) : MControl(parent, id, rect, 1, 1, 1), log(l) {}
    Probe* Add(UINT id, MRect rect) {
        auto* c = new Probe(log, this, id, rect);
        m_controls.push_back(c);
        return c;
    }
    void Note(const char* hook, MPoint pt) {
        log->push_back(std::to_string(GetControlID()) + " " + hook + " " + std::to_string(pt.x) + "," +
                       std::to_string(pt.y));
    }
    void Note(const char* hook) { log->push_back(std::to_string(GetControlID()) + " " + hook); }

    // --- MControl ---
    int DrawControl(HDC&, MRect) override { return 1; }
    // Takes the focus like a focus-taking control; logs changes only.
    int SetControlFocus(int focus) override {
        if (focus != m_bFocused) Note(focus ? "focus" : "blur");
        m_bFocused = focus;
        return MControl::SetControlFocus(focus);
    }
    int OnMousePointChange(MPoint& pt) override {
        pt.x += offset.x;
        pt.y += offset.y;
        return 1;
    }
    int OnControlMouseMove(UINT, MPoint pt) override {
        Note("move", pt);
        return moveResult < 0 ? m_rcControl.PtInRect(pt) : moveResult;
    }
    int OnControlLButtonDown(UINT, MPoint pt) override { Note("down", pt); return downResult; }
    int OnControlLButtonUp(UINT, MPoint pt) override { Note("up", pt); return upResult; }
    int OnControlLButtonDblClk(UINT, MPoint pt) override { Note("dbl", pt); return dblResult; }
    int OnControlRButtonDown(UINT, MPoint pt) override { Note("rdown", pt); return downResult; }
    int OnControlRButtonUp(UINT, MPoint pt) override { Note("rup", pt); return upResult; }
    int OnControlRButtonDblClk(UINT, MPoint pt) override { Note("rdbl", pt); return dblResult; }
    int OnControlScroll(int, UINT, MPoint pt) override { Note("scroll", pt); return scrollResult; }
    int OnControlKeyDown(UINT, UINT, UINT) override { Note("key"); return keyResult; }
    int OnControlTimer() override {
        Note("timer");
        if (auto* p = dynamic_cast<Probe*>(GetParantObject())) lockHeldInTimer = p->ControlsLockHeld();
        return timerResult;
    }

    // Test access to protected state.
    int Pressed() const { return m_bPressed; }
    int MouseOutside() const { return m_bMouseOutside; }
    bool ControlsLockHeld() const { return m_csControls.IsHeldByCaller(); }
    CriticalSection& ControlsLock() { return m_csControls; }
    void SetFlags(int dblClk, int dblNotify, int keyNotify, int leaveTrack) {
        m_bDblClk = dblClk;
        m_bDblClkNotify = dblNotify;
        m_bKeyNotify = keyNotify;
        m_bLeaveTrack = leaveTrack;
    }
    void SetFocusedFlag(int f) { m_bFocused = f; }
};

// A root (id 11) of 200 x 200 with children a (12) at (10,10)-(50,50) and
// b (13) at (60,10)-(100,50). Ids 1 and 2 are avoided: they mean scroll bars.
struct Tree {
    Log log;
    RecordingParent top;
    Probe root{&log, &top, 11, MRect(0, 0, 200, 200)};
    Probe* a;
    Probe* b;
    Tree() {
        root.moveResult = 0;
        a = root.Add(12, MRect(10, 10, 50, 50));
        b = root.Add(13, MRect(60, 10, 100, 50));
    }
    Log Take() { Log l; l.swap(log); return l; }
};

} // namespace

// ---------------------------------------------------------------- moves

TEST(DispatchMove, HotChildIsStickyAndEmptySpaceClearsItOnce) {
    Tree t;
    EXPECT_EQ(t.root.OnMouseMove(0, MPoint(20, 20)), 1);
    EXPECT_EQ(t.Take(), (Log{"11 move 20,20", "12 move 20,20", "13 move 20,20"}));
    EXPECT_EQ(t.root.GetHotChild(), t.a);

    // Inside the hot child only the hot child sees the move.
    EXPECT_EQ(t.root.OnMouseMove(0, MPoint(25, 25)), 1);
    EXPECT_EQ(t.Take(), (Log{"12 move 25,25"}));

    // Empty space: everyone sees it, the hot child goes, 1 once for leaving it.
    EXPECT_EQ(t.root.OnMouseMove(0, MPoint(150, 150)), 1);
    EXPECT_EQ(t.Take(), (Log{"11 move 150,150", "12 move 150,150", "13 move 150,150"}));
    EXPECT_EQ(t.root.GetHotChild(), nullptr);
    EXPECT_EQ(t.root.OnMouseMove(0, MPoint(150, 150)), 0);
    t.root.moveResult = 1;
    EXPECT_EQ(t.root.OnMouseMove(0, MPoint(150, 150)), 1);

    // Moving straight from a to b hands the hot child over.
    t.root.OnMouseMove(0, MPoint(20, 20));
    t.Take();
    EXPECT_EQ(t.root.OnMouseMove(0, MPoint(70, 20)), 1);
    EXPECT_EQ(t.root.GetHotChild(), t.b);
    EXPECT_EQ(t.Take(), (Log{"11 move 70,20", "12 move 70,20", "13 move 70,20"}));
}

TEST(DispatchMove, AChildThatAnswersOutsideItselfDoesNotBecomeHot) {
    Tree t;
    t.b->moveResult = 1;  // answers every move
    EXPECT_EQ(t.root.OnMouseMove(0, MPoint(150, 150)), 1);
    EXPECT_EQ(t.root.GetHotChild(), nullptr);
    // Overlapping children that both answer: the last one wins.
    Probe* c = t.root.Add(14, MRect(10, 10, 50, 50));
    t.root.OnMouseMove(0, MPoint(20, 20));
    EXPECT_EQ(t.root.GetHotChild(), c);
}

TEST(DispatchMove, PressedFlagKeepsMovesOnTheHotChild) {
    Tree t;
    EXPECT_EQ(t.root.OnLButtonDown(0, MPoint(20, 20)), 0);
    EXPECT_EQ(t.root.Pressed(), 1);
    EXPECT_EQ(t.a->Pressed(), 1);
    EXPECT_EQ(t.root.GetHotChild(), t.a);
    t.Take();
    // A drag outside a keeps going to a, even over b.
    EXPECT_EQ(t.root.OnMouseMove(0, MPoint(70, 20)), 0);
    EXPECT_EQ(t.Take(), (Log{"12 move 70,20"}));
    // The release goes to the hot child only.
    t.root.OnLButtonUp(0, MPoint(70, 20));
    EXPECT_EQ(t.Take(), (Log{"12 up 70,20"}));
    EXPECT_EQ(t.root.Pressed(), 0);
    EXPECT_EQ(t.a->Pressed(), 0);
    t.root.OnMouseMove(0, MPoint(70, 20));
    EXPECT_EQ(t.root.GetHotChild(), t.b);

    // Pressed on empty space: the control's own hook sees moves, the children do not.
    t.root.OnMouseMove(0, MPoint(150, 150));
    t.root.OnLButtonDown(0, MPoint(150, 150));
    t.Take();
    t.root.moveResult = 1;
    EXPECT_EQ(t.root.OnMouseMove(0, MPoint(20, 20)), 1);
    EXPECT_EQ(t.Take(), (Log{"11 move 20,20"}));
    EXPECT_EQ(t.root.GetHotChild(), nullptr);
}

TEST(DispatchMove, LeaveTrackingFollowsThePoint) {
    Tree t;
    t.root.SetFlags(0, 0, 0, 1);
    EXPECT_EQ(t.root.MouseOutside(), 1);
    t.root.OnMouseMove(0, MPoint(150, 150));
    EXPECT_EQ(t.root.MouseOutside(), 0);
    t.root.OnMouseMove(0, MPoint(250, 150));
    EXPECT_EQ(t.root.MouseOutside(), 1);
}

TEST(DispatchMove, InvisibleOrUnresponsiveControlsIgnoreTheMouse) {
    Tree t;
    for (int visible : {0, 1}) {
        t.root.SetVisible(visible, 0);
        t.root.SetRresponse(!visible);
        const MPoint p(20, 20);
        EXPECT_EQ(t.root.OnMouseMove(0, p), 0);
        EXPECT_EQ(t.root.OnLButtonDown(0, p), 0);
        EXPECT_EQ(t.root.OnLButtonUp(0, p), 0);
        EXPECT_EQ(t.root.OnLButtonDblClk(0, p), 0);
        EXPECT_EQ(t.root.OnRButtonDown(0, p), 0);
        EXPECT_EQ(t.root.OnRButtonUp(0, p), 0);
        EXPECT_EQ(t.root.OnRButtonDblClk(0, p), 0);
        EXPECT_EQ(t.root.OnScroll(1, 1, p), 0);
        EXPECT_EQ(t.root.OnKeyDown('A', 1, 0), 0);
        EXPECT_TRUE(t.Take().empty());
    }
}

// ---------------------------------------------------------------- presses

TEST(DispatchPress, TargetIsTheLastVisibleEnabledResponsiveChildUnderThePoint) {
    Tree t;
    Probe* over = t.root.Add(14, MRect(10, 10, 50, 50));  // on top of a
    t.root.OnLButtonDown(0, MPoint(20, 20));
    EXPECT_EQ(t.root.GetHotChild(), over);
    for (int which = 0; which < 3; ++which) {
        over->SetEnabled(which != 0);
        over->SetVisible(which != 1, 0);
        over->SetRresponse(which != 2);
        t.root.OnLButtonUp(0, MPoint(20, 20));
        t.root.OnLButtonDown(0, MPoint(20, 20));
        EXPECT_EQ(t.root.GetHotChild(), t.a) << which;
    }
}

TEST(DispatchPress, ADisabledChildLeavesThePressWithTheHotChild) {
    Tree t;
    t.b->SetEnabled(0);
    t.root.OnMouseMove(0, MPoint(20, 20));
    ASSERT_EQ(t.root.GetHotChild(), t.a);
    t.Take();
    t.a->downResult = 1;
    EXPECT_EQ(t.root.OnLButtonDown(0, MPoint(70, 20)), 1);
    EXPECT_EQ(t.Take(), (Log{"12 down 70,20"}));
    EXPECT_EQ(t.root.Pressed(), 1);
    EXPECT_EQ(t.a->Pressed(), 0);  // not inside a
    // The right button goes the same way, and the release likewise.
    EXPECT_EQ(t.root.OnRButtonDown(0, MPoint(70, 20)), 1);
    t.root.OnRButtonUp(0, MPoint(70, 20));
    EXPECT_EQ(t.Take(), (Log{"12 rdown 70,20", "12 rup 70,20"}));
}


TEST(DispatchPress, WithoutATargetChildTheControlsOwnHooksRun) {
    Tree t;
    t.root.downResult = 1;
    EXPECT_EQ(t.root.OnLButtonDown(0, MPoint(150, 150)), 1);
    EXPECT_EQ(t.root.OnLButtonUp(0, MPoint(150, 150)), 0);
    EXPECT_EQ(t.Take(), (Log{"11 down 150,150", "11 up 150,150"}));
    // A press outside the control's rectangle does not mark it pressed.
    t.root.OnLButtonDown(0, MPoint(250, 150));
    EXPECT_EQ(t.root.Pressed(), 0);
}

TEST(DispatchPress, ScrollBarsSeeTheRawPointOtherChildrenTheTranslatedOne) {
    Log log;
    Probe root(&log, nullptr, 100, MRect(0, 0, 200, 200));
    root.moveResult = 0;
    root.offset = MPoint(0, 300);  // content scrolled by 300
    Probe* bar = root.Add(ID_PANEL_VSCROLL, MRect(190, 0, 200, 200));
    Probe* content = root.Add(7, MRect(0, 300, 180, 500));
    root.OnMouseMove(0, MPoint(195, 50));
    EXPECT_EQ(log, (Log{"100 move 195,350", "1 move 195,50", "7 move 195,350"}));
    EXPECT_EQ(root.GetHotChild(), bar);
    log.clear();
    // The bar is tested with the translated point and misses; as hot child
    // of the last move it still gets the press, with the raw point.
    root.OnLButtonDown(0, MPoint(195, 50));
    EXPECT_EQ(log, (Log{"1 down 195,50"}));
    root.OnLButtonUp(0, MPoint(195, 50));
    log.clear();
    root.OnLButtonDown(0, MPoint(50, 50));
    EXPECT_EQ(root.GetHotChild(), content);
    EXPECT_EQ(log, (Log{"7 down 50,350"}));
}

// ---------------------------------------------------------------- focus and tooltip (with a manager)

TEST(DispatchFocus, APressMovesTheFocusToTheDeepestControlWithoutATarget) {
    PaintManager pm;
    Tree t;
    for (MControl* c : std::vector<MControl*>{&t.root, t.a, t.b}) c->SetManager(&pm);
    Probe* g = t.a->Add(15, MRect(20, 20, 30, 30));
    g->SetManager(&pm);

    t.root.OnLButtonDown(0, MPoint(150, 150));
    EXPECT_EQ(t.Take(), (Log{"11 focus", "11 down 150,150"}));
    EXPECT_EQ(pm.GetFocusControl(), &t.root);
    EXPECT_EQ(t.root.IsFocusControl(), 1);

    t.root.OnLButtonDown(0, MPoint(15, 15));  // inside a, beside g
    EXPECT_EQ(t.Take(), (Log{"11 blur", "12 focus", "12 down 15,15"}));
    EXPECT_EQ(pm.GetFocusControl(), t.a);

    t.root.OnLButtonDown(0, MPoint(15, 15));  // already the focus: no change
    EXPECT_EQ(t.Take(), (Log{"12 down 15,15"}));

    t.root.OnRButtonDown(0, MPoint(25, 25));  // the right button moves it too
    EXPECT_EQ(t.Take(), (Log{"12 blur", "15 focus", "15 rdown 25,25"}));
    t.root.OnRButtonUp(0, MPoint(25, 25));

    // A double click that degrades to a press does not move the focus.
    t.root.OnMouseMove(0, MPoint(150, 150));
    t.Take();
    t.root.OnLButtonDblClk(0, MPoint(150, 150));
    EXPECT_EQ(t.Take(), (Log{"11 down 150,150"}));
    EXPECT_EQ(pm.GetFocusControl(), g);
}

TEST(DispatchFocus, RemovingTheFocusOrItsAncestorClearsTheFocus) {
    PaintManager pm;
    Tree t;
    for (MControl* c : std::vector<MControl*>{&t.root, t.a, t.b}) c->SetManager(&pm);
    Probe* g = t.a->Add(15, MRect(20, 20, 30, 30));
    g->SetManager(&pm);

    t.root.OnLButtonDown(0, MPoint(70, 20));
    ASSERT_EQ(pm.GetFocusControl(), t.b);
    t.Take();
    t.root.RemoveControl(t.b);
    EXPECT_EQ(t.Take(), (Log{"13 blur"}));
    EXPECT_EQ(pm.GetFocusControl(), nullptr);
    EXPECT_EQ(t.root.GetHotChild(), nullptr);

    t.root.OnLButtonDown(0, MPoint(25, 25));
    ASSERT_EQ(pm.GetFocusControl(), g);
    t.root.RemoveAllControl();
    EXPECT_EQ(pm.GetFocusControl(), nullptr);
    EXPECT_EQ(t.root.GetHotChild(), nullptr);

    // A host that deletes a focused control directly leaves no focus behind.
    Probe* loose = new Probe(&t.log, nullptr, 19, MRect(0, 0, 10, 10));
    loose->SetManager(&pm);
    pm.SetFocusControl(loose);
    delete loose;
    EXPECT_EQ(pm.GetFocusControl(), nullptr);
}

TEST(DispatchTooltip, AMoveInsideShowsTheTooltipOnceAndOwnsIt) {
    PaintManager pm;
    Tree t;
    t.root.SetManager(&pm);
    t.root.OnMouseMove(0, MPoint(150, 150));
    EXPECT_EQ(pm.GetTooltipCtrlID(), 0);  // no text, no tooltip
    t.root.SetTooltip(L"tip");
    t.root.OnMouseMove(0, MPoint(250, 150));
    EXPECT_EQ(pm.GetTooltipCtrlID(), 0);  // outside
    t.root.OnMouseMove(0, MPoint(150, 150));
    EXPECT_EQ(pm.GetTooltipCtrlID(), 11);
    t.root.ClearTooltip();
    EXPECT_EQ(pm.GetTooltipCtrlID(), 0);
    t.root.SetTooltip(MString(L"now"), MRect(0, 0, 5, 5));
    EXPECT_EQ(pm.GetTooltipCtrlID(), 11);
    t.root.InvalidateRect(nullptr, FALSE);  // the manager has no window: nothing
}

// ---------------------------------------------------------------- double clicks

TEST(DispatchDblClk, AHotChildWithoutTheFlagSeesASecondPress) {
    Tree t;
    t.root.OnMouseMove(0, MPoint(20, 20));
    t.Take();
    t.a->downResult = 1;
    EXPECT_EQ(t.root.OnLButtonDblClk(0, MPoint(20, 20)), 1);
    EXPECT_EQ(t.Take(), (Log{"12 down 20,20"}));
    // A press the child does not take is offered again as a press.
    t.a->downResult = 0;
    EXPECT_EQ(t.root.OnLButtonDblClk(0, MPoint(20, 20)), 0);
    EXPECT_EQ(t.Take(), (Log{"12 down 20,20", "12 down 20,20"}));
    EXPECT_EQ(t.a->Pressed(), 1);

    // With the flag the child gets the double click and nothing else.
    t.a->SetFlags(1, 0, 0, 0);
    for (int handled : {1, 0}) {
        t.a->dblResult = handled;
        EXPECT_EQ(t.root.OnLButtonDblClk(0, MPoint(20, 20)), handled);
        EXPECT_EQ(t.Take(), (Log{"12 dbl 20,20"}));
    }
    EXPECT_EQ(t.root.Pressed(), 0);
    EXPECT_EQ(t.a->Pressed(), 0);

    // The right button alike.
    t.a->SetFlags(0, 0, 0, 0);
    EXPECT_EQ(t.root.OnRButtonDblClk(0, MPoint(20, 20)), 0);
    EXPECT_EQ(t.Take(), (Log{"12 rdown 20,20", "12 rdown 20,20"}));
    t.a->SetFlags(1, 0, 0, 0);
    t.root.OnRButtonDblClk(0, MPoint(20, 20));
    EXPECT_EQ(t.Take(), (Log{"12 rdbl 20,20"}));
}

TEST(DispatchDblClk, NotificationNeedsBothFlagsAndAPointInside) {
    struct Case { int dblClk, notify; MPoint pt; Log log; bool note; };
    const Case cases[] = {
        {1, 1, MPoint(150, 150), {"11 dbl 150,150"}, true},
        {1, 1, MPoint(250, 150), {"11 dbl 250,150"}, false},
        {1, 0, MPoint(150, 150), {"11 dbl 150,150"}, false},
        {0, 1, MPoint(150, 150), {"11 down 150,150"}, false},
    };
    for (const Case& tc : cases) {
        Tree t;
        t.root.SetFlags(tc.dblClk, tc.notify, 0, 0);
        t.root.OnLButtonDown(0, tc.pt);
        t.Take();
        t.root.OnLButtonDblClk(MK_LBUTTON, tc.pt);
        EXPECT_EQ(t.root.Pressed(), 0);
        EXPECT_EQ(t.Take(), tc.log);
        ASSERT_EQ(t.top.notes.size(), tc.note ? 1u : 0u);
        if (tc.note) {
            EXPECT_EQ(t.top.notes[0].id, 11u);
            EXPECT_EQ(t.top.notes[0].code, (UINT)NOTIFY_DBLCLICK);
            EXPECT_EQ(t.top.notes[0].wParam, (UINT)MK_LBUTTON);
            EXPECT_TRUE(MPoint(t.top.notes[0].pt) == tc.pt);
        }
        // The right double click never notifies.
        t.root.OnRButtonDblClk(MK_RBUTTON, tc.pt);
        EXPECT_EQ(t.Take(), (Log{tc.dblClk ? "11 rdbl " + std::to_string(tc.pt.x) + ",150"
                                           : "11 rdown " + std::to_string(tc.pt.x) + ",150"}));
        EXPECT_EQ(t.top.notes.size(), tc.note ? 1u : 0u);
    }
}

// ---------------------------------------------------------------- keys

TEST(DispatchKey, TheDeepestFocusedControlGetsTheKey) {
    Tree t;
    Probe* g = t.a->Add(15, MRect(20, 20, 30, 30));
    t.a->SetFocusedFlag(1);
    g->SetFocusedFlag(1);
    g->keyResult = 1;
    EXPECT_EQ(t.root.OnKeyDown('A', 1, 0), 1);
    EXPECT_EQ(t.Take(), (Log{"15 key"}));
    g->keyResult = 0;
    EXPECT_EQ(t.root.OnKeyDown('A', 1, 0), 0);  // nobody above it is asked
    EXPECT_EQ(t.Take(), (Log{"15 key"}));

    // A focused child that cannot take keys ends the key there.
    g->SetVisible(0, 0);
    EXPECT_EQ(t.root.OnKeyDown('A', 1, 0), 0);
    g->SetVisible(1, 0);
    t.a->SetRresponse(0);
    EXPECT_EQ(t.root.OnKeyDown('A', 1, 0), 0);
    EXPECT_TRUE(t.Take().empty());
}

TEST(DispatchKey, CodeFourteenFromTheLevelWhereTheChainStops) {
    struct Case {
        const char* name;
        int own, a, b;  // key results
        bool hotA;
        int result;
        Log log;
        bool note;
    };
    const Case cases[] = {
        {"own hook", 1, 1, 1, false, 1, {"11 key"}, true},
        {"nobody", 0, 0, 0, false, 0, {"11 key", "12 key", "13 key"}, true},
        {"first child", 0, 1, 1, false, 1, {"11 key", "12 key"}, true},
        {"second child", 0, 0, 1, false, 1, {"11 key", "12 key", "13 key"}, true},
        {"hot child", 1, 1, 0, true, 1, {"12 key"}, false},
        {"hot child declines", 0, 0, 0, true, 0, {"12 key", "11 key", "12 key", "13 key"}, true},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Tree t;
        t.root.SetFlags(0, 0, 1, 0);
        t.root.keyResult = tc.own;
        t.a->keyResult = tc.a;
        t.b->keyResult = tc.b;
        if (tc.hotA) t.root.OnMouseMove(0, MPoint(20, 20));
        t.Take();
        EXPECT_EQ(t.root.OnKeyDown('K', 1, 17), tc.result);
        EXPECT_EQ(t.Take(), tc.log);
        ASSERT_EQ(t.top.notes.size(), tc.note ? 1u : 0u);
        if (tc.note) {
            EXPECT_EQ(t.top.notes[0].id, 11u);
            EXPECT_EQ(t.top.notes[0].code, (UINT)NOTIFY_KEYDOWN);
            EXPECT_EQ(t.top.notes[0].wParam, (UINT)'K');
            EXPECT_EQ(t.top.notes[0].lParam, 17);
        }
    }
}

// ---------------------------------------------------------------- wheel

TEST(DispatchWheel, HotChildThenOwnHookThenFirstChildUnderThePoint) {
    Tree t;
    Probe* over = t.root.Add(14, MRect(60, 10, 100, 50));  // on top of b
    t.a->scrollResult = 1;
    t.b->scrollResult = 1;
    over->scrollResult = 1;
    t.root.offset = MPoint(0, 300);  // the wheel is not translated
    t.root.OnMouseMove(0, MPoint(20, 20 - 300));
    ASSERT_EQ(t.root.GetHotChild(), t.a);
    t.Take();

    EXPECT_EQ(t.root.OnScroll(1, 1, MPoint(20, 20)), 1);
    EXPECT_EQ(t.Take(), (Log{"12 scroll 20,20"}));

    // Not the hot child: the container first, then the first child that takes it.
    EXPECT_EQ(t.root.OnScroll(1, 0, MPoint(70, 20)), 1);
    EXPECT_EQ(t.Take(), (Log{"11 scroll 70,20", "13 scroll 70,20"}));
    t.b->scrollResult = 0;
    EXPECT_EQ(t.root.OnScroll(1, 0, MPoint(70, 20)), 1);
    EXPECT_EQ(t.Take(), (Log{"11 scroll 70,20", "13 scroll 70,20", "14 scroll 70,20"}));
    t.root.scrollResult = 1;
    EXPECT_EQ(t.root.OnScroll(1, 0, MPoint(70, 20)), 1);
    EXPECT_EQ(t.Take(), (Log{"11 scroll 70,20"}));

    EXPECT_EQ(t.root.OnScroll(1, 0, MPoint(250, 20)), 0);  // outside
    t.root.SetEnabled(0);
    EXPECT_EQ(t.root.OnScroll(1, 0, MPoint(70, 20)), 0);  // disabled
    EXPECT_TRUE(t.Take().empty());
}

// ---------------------------------------------------------------- timers

TEST(DispatchTimer, TicksReachVisibleRunTimerChildrenUnderTheLock) {
    Tree t;
    Probe* g = t.a->Add(15, MRect(20, 20, 30, 30));
    Probe* c = t.root.Add(14, MRect(0, 0, 5, 5));
    Probe* d = t.root.Add(16, MRect(0, 0, 5, 5));
    t.a->SetRunTimer(1);
    g->SetRunTimer(1);
    t.b->SetRunTimer(1);
    t.b->SetVisible(0, 0);
    d->SetRunTimer(1);
    (void)c;  // no run-timer flag
    EXPECT_EQ(t.root.OnTimer(), 0);
    EXPECT_EQ(t.Take(), (Log{"11 timer", "12 timer", "15 timer", "16 timer"}));
    EXPECT_EQ(t.a->lockHeldInTimer, 1);
    EXPECT_EQ(g->lockHeldInTimer, 1);
    g->timerResult = 1;
    EXPECT_EQ(t.root.OnTimer(), 1);
    g->timerResult = 0;
    t.root.timerResult = 1;
    EXPECT_EQ(t.root.OnTimer(), 1);
}

TEST(DispatchTimer, ATickFromAnotherThreadWaitsForTheListLock) {
    Tree t;
    t.a->SetRunTimer(1);
    std::atomic<int> done{0};
    t.root.ControlsLock().Enter();
    std::thread tick([&] {
        t.root.OnTimer();
        done = 1;
    });
    PumpFor(100);
    EXPECT_EQ(done.load(), 0);
    t.root.ControlsLock().Leave();
    tick.join();
    EXPECT_EQ(done.load(), 1);
    EXPECT_EQ(t.Take(), (Log{"11 timer", "12 timer"}));
}
