// The panel container: its bars as children 1 and 2, layout by content size,
// point translation through the dispatch, the wheel, notifications up to a
// frame, the enable cascade, repaint requests and their shifted invalidation,
// the search by id and the panel's factory.
#include "TestSupport.h"
#include "ControlFactory.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace Qelvo {
// googletest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of MRect. With it a failed comparison shows the four edges.
void PrintTo(const MRect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
} // namespace Qelvo

namespace {

// A panel's parent: records notifications and repaint requests.
struct Recorder : MObject {
    // One notification as it arrived. HostFrame stores the same type, so checks read alike for a
    // bare parent and for a frame.
    struct Note {
        UINT id, code, wParam;
        LONG lParam;
    };
    struct Update {
        MRect rect;
        int flag;
        MControl* control;
    };
    std::vector<Note> notes;
    std::vector<Update> updates;
    // The unusual answer 42 lets a test tell that the parent's result came back through the panel,
    // and not a default 0 or 1.
    LRESULT OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) override {
        notes.push_back({id, code, wParam, lParam});
        return 42;
    }
    // The request ends here and nothing is painted, so a test can count requests without a window.
    LRESULT OnControlUpdate(MRect rect, int flag, MControl* control) override {
        updates.push_back({rect, flag, control});
        return 0;
    }
};

// A child that records what reaches it.
struct Probe : MControl {
    // Points are stored as they arrive, after whatever translation the panel made on the way down.
    std::vector<MPoint> presses;
    std::vector<MPoint> wheels;
    int marks = 0;          // SetUpdate(0) calls
    int enableCalls = 0;    // SetControlEnabled calls
    int windowMessages = 0;
    // Zero means the message was not taken. A test sets another value to end the panel's offering
    // at this child.
    LRESULT windowAnswer = 0;
    Probe(MObject* parent, UINT id, MRect rect, int enabled = 1) : MControl(parent, id, rect, 1, enabled, 1) {}
    int DrawControl(HDC&, MRect) override { return 1; }
    int OnControlLButtonDown(UINT, MPoint pt) override {
        presses.push_back(pt);
        return 1;
    }
    int OnControlScroll(int, UINT, MPoint pt) override {
        wheels.push_back(pt);
        return 1;
    }
    // Counts just the calls with 0, the ones that drop the rendered look, then hands every call on
    // so that the control's real state still changes.
    void SetUpdate(int update, DWORD colour) override {
        if (update == 0) ++marks;
        MControl::SetUpdate(update, colour);
    }
    // Counted before the base call, so a test can tell a child that was skipped from one that was
    // called.
    void SetControlEnabled(int enabled) override {
        ++enableCalls;
        MControl::SetControlEnabled(enabled);
    }
    LRESULT OnWindowMessage(UINT, UINT, LONG) override {
        ++windowMessages;
        return windowAnswer;
    }
};

// A panel that can take children the way its factory registers them.
struct TestPanel : MPanel {
    TestPanel(MObject* parent, MRect rect, UINT id = 7) : MPanel(parent, id, rect, 1, 1) {}
    // Binds the child first if the panel already has a manager, then appends it under the list's
    // lock. Order matters to the tests: the last child sets the content size, and later siblings
    // are re-marked on a repaint. The child's own type is returned so that a test can read a
    // Probe's records.
    template <class T>
    T* Add(T* child) {
        if (m_pManager) child->SetManager(m_pManager);
        Lock lock(m_csControls);
        m_controls.push_back(child);
        return child;
    }
    // Areas have their own list and lock. Unlike Add, this binds no manager, so an area added here
    // stays unbound even in a bound panel.
    template <class T>
    T* AddArea(T* child) {
        Lock lock(m_csAreas);
        m_areas.push_back(child);
        return child;
    }
};

// A frame host that records what its OnMessage receives.
struct HostFrame : MDialog {
    std::vector<Recorder::Note> notes;
    // Takes the place of the frame's own handler. What a panel sends up through OnBaseMessage is
    // seen here once it has reached the frame.
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override {
        notes.push_back({id, code, wParam, lParam});
        return 0;
    }
};

// A content child of height 40 whose bottom is bottom (window coordinates).
MRect RowEndingAt(int left, int bottom, int right) { return MRect(left, bottom - 40, right, bottom); }

} // namespace

// A fresh panel already has two children, so tests that count children start from 2, and ids 1 and
// 2 are taken in every panel.
TEST(Panel, NewPanelOwnsItsBarsAsChildrenOneAndTwo) {
    Recorder parent;
    TestPanel panel(&parent, MRect(10, 20, 110, 220));
    std::list<MControl*>* children = panel.GetControls();
    ASSERT_EQ(children->size(), 2u);
    EXPECT_EQ(children->front(), panel.GetScrollVertical());
    EXPECT_EQ(children->back(), panel.GetScrollHorizontal());
    EXPECT_EQ(children->front()->GetControlID(), 1u);
    EXPECT_EQ(children->back()->GetControlID(), 2u);
    // The bars lie inside the panel's right and bottom edges, 5 pixels thick: 110 - 5 = 105 and
    // 220 - 5 = 215. They share the corner square, as neither is shortened for the other.
    EXPECT_EQ(panel.GetScrollVertical()->GetRect(), MRect(105, 20, 110, 220));
    EXPECT_EQ(panel.GetScrollHorizontal()->GetRect(), MRect(10, 215, 110, 220));
    // No content: both bars hidden, nothing to scroll.
    EXPECT_EQ(panel.GetScrollVertical()->IsVisible(), 0);
    EXPECT_EQ(panel.GetScrollHorizontal()->IsVisible(), 0);
    EXPECT_EQ(panel.GetScrollVertical()->GetScrollMaxRange(), 0);
    EXPECT_EQ(panel.GetScrollVertical()->IsScrollShown(), 0);
    EXPECT_EQ(panel.GetDblClk(), 1);
    EXPECT_STREQ(panel.GetClassNameW(), L"MControl");
    EXPECT_EQ(panel.IsInitialised(), 0);
    EXPECT_EQ(panel.GetBarWidth(), 5);
    EXPECT_EQ(panel.GetEnableScroll(), 1);
    EXPECT_EQ(panel.GetRresponse(), 1);
    EXPECT_EQ(panel.OnControlKeyUp(1, 1, 0), 0);
    EXPECT_TRUE(parent.notes.empty());
}

// Content height is the last child's bottom minus the panel's top, and width its right minus the
// panel's left. A bar shows only when the content is strictly larger than the panel, so 200 in a
// panel 200 high leaves it hidden.
TEST(Panel, LayoutTakesTheContentSizeFromTheLastChild) {
    struct Case {
        const char* name;
        std::vector<int> bottoms;  // of the content children, from the panel's top
        int expHeight, expShown;
    };
    const Case cases[] = {
        {"one child ends 400 below the top", {400}, 400, 1},
        {"the last decides, not the largest", {300, 100}, 100, 0},
        {"ends exactly at the bottom", {200}, 200, 0},
        {"grows to the last", {100, 300}, 300, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder parent;
        TestPanel panel(&parent, MRect(10, 20, 110, 220));
        // Children use window coordinates, so the panel's top of 20 is added. For 400 the row
        // spans 380 to 420, and 420 - 20 gives back 400.
        for (int b : c.bottoms) panel.Add(new Probe(&panel, 50, RowEndingAt(10, 20 + b, 60)));
        // Add merely puts the child on the list. Setting the same rectangle again makes the panel
        // measure its content.
        panel.SetRect(MRect(10, 20, 110, 220));
        EXPECT_EQ(panel.GetVirtualHeight(), c.expHeight);
        EXPECT_EQ(panel.GetVirtualWidth(), 50);
        CScrollVertical* v = panel.GetScrollVertical();
        EXPECT_EQ(v->IsVisible(), c.expShown);
        // The range is the whole content height, not the part that overflows: 400, not 400 - 200.
        // It is set even when the bar stays hidden.
        EXPECT_EQ(v->GetScrollMaxRange(), c.expHeight);
        EXPECT_EQ(panel.GetScrollHorizontal()->IsVisible(), 0);
    }

    // Content that shrinks hides the bar again; the bars follow a moved panel.
    Recorder parent;
    TestPanel panel(&parent, MRect(10, 20, 110, 220));
    // The row ends at 420 and 300, so the content is 400 high and 300 - 10 = 290 wide. Both exceed
    // the panel's 200 by 100.
    Probe* row = panel.Add(new Probe(&panel, 50, RowEndingAt(10, 420, 300)));
    panel.SetRect(MRect(10, 20, 110, 220));
    EXPECT_EQ(panel.GetScrollVertical()->IsVisible(), 1);
    EXPECT_EQ(panel.GetScrollHorizontal()->IsVisible(), 1);
    EXPECT_EQ(panel.GetScrollHorizontal()->GetScrollMaxRange(), 290);
    row->SetControlRect(RowEndingAt(10, 120, 60));
    // Moving the panel does not move its children. The row still ends at 120, and with the top now
    // at 0 the height is 120, not the 100 it would be from the old top.
    panel.SetRect(MRect(0, 0, 150, 300));
    EXPECT_EQ(panel.GetScrollVertical()->IsVisible(), 0);
    EXPECT_EQ(panel.GetScrollHorizontal()->IsVisible(), 0);
    EXPECT_EQ(panel.GetScrollVertical()->GetRect(), MRect(145, 0, 150, 300));
    EXPECT_EQ(panel.GetScrollHorizontal()->GetRect(), MRect(0, 295, 150, 300));
    EXPECT_EQ(panel.GetVirtualHeight(), 120);
}

// The offset on each axis is the overflow scaled by the bar: (content - panel) * position / range.
// A position equal to the range therefore shows the very end of the content. The return value
// tells whether the content exceeds the panel, not whether the point moved.
TEST(Panel, PointOffsetFollowsTheBars) {
    Recorder parent;
    TestPanel panel(&parent, MRect(10, 20, 110, 220));
    panel.Add(new Probe(&panel, 50, RowEndingAt(10, 420, 310)));  // 400 high, 300 wide
    panel.SetRect(MRect(10, 20, 110, 220));

    MPoint pt(50, 50);
    EXPECT_EQ(panel.OnMousePointChange(pt), 1);  // content exceeds the panel, offset still 0
    EXPECT_EQ(pt, MPoint(50, 50));
    panel.GetScrollVertical()->SetScrollCurrentPos(400);
    panel.GetScrollHorizontal()->SetScrollCurrentPos(150);
    EXPECT_EQ(panel.OnMousePointChange(pt), 1);
    EXPECT_EQ(pt, MPoint(150, 250));  // dx = 200 * 150 / 300, dy = 200 * 400 / 400

    panel.SetEnableScroll(0);
    // The point is changed in place, so it must be set anew before the next check.
    pt = MPoint(50, 50);
    EXPECT_EQ(panel.OnMousePointChange(pt), 0);
    EXPECT_EQ(pt, MPoint(50, 50));

    // Content that fits is never offset, whatever the bars say.
    Recorder p2;
    TestPanel fits(&p2, MRect(10, 20, 110, 220));
    fits.Add(new Probe(&fits, 50, RowEndingAt(10, 120, 60)));
    fits.SetRect(MRect(10, 20, 110, 220));
    // The bar is given values by hand to show that the content size decides: 100 by 50 fits in 100
    // by 200, so the offset stays 0 on both axes.
    fits.GetScrollVertical()->SetScrollInfo(100, 50, 10, 0);
    EXPECT_EQ(fits.OnMousePointChange(pt), 0);
    // Starting at -1 proves that the zeros below are written by the call.
    int dx = -1, dy = -1;
    fits.GetScrollOffset(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

// Content moves with the offset but the bars stay in place. Translated by 200, the point (107,
// 150) would fall at y 350, far below the bar's end at 220, so the bars must be tested with the
// raw point first.
TEST(Panel, DispatchTranslatesPointsButGivesTheBarsTheRawPoint) {
    Recorder parent;
    TestPanel panel(&parent, MRect(10, 20, 110, 220));
    // This row must not be added last, or its bottom at 360 would set the content height in place
    // of 420.
    Probe* deep = panel.Add(new Probe(&panel, 60, MRect(10, 320, 90, 360)));
    panel.Add(new Probe(&panel, 61, RowEndingAt(10, 420, 90)));  // content 400 high
    panel.SetRect(MRect(10, 20, 110, 220));
    CScrollVertical* bar = panel.GetScrollVertical();
    // The thumb takes the visible share of the track, 200 * 200 / 400 = 100 pixels, which leaves
    // 100 pixels of travel. At the full position it starts at 20 + 100 = 120.
    bar->SetScrollCurrentPos(400);  // offset 200, thumb at 120..220

    // A press shown at y 140 lands on content at y 340.
    EXPECT_EQ(panel.OnLButtonDown(MK_LBUTTON, MPoint(50, 140)), 1);
    panel.OnLButtonUp(0, MPoint(50, 140));
    ASSERT_EQ(deep->presses.size(), 1u);
    EXPECT_EQ(deep->presses[0], MPoint(50, 340));

    // The bar is found by the move (raw point) and keeps the press.
    EXPECT_EQ(panel.OnMouseMove(0, MPoint(107, 150)), 1);
    EXPECT_EQ(panel.GetHotChild(), bar);
    EXPECT_EQ(bar->GetThumbState(), SCROLL_THUMB_HOVER);
    EXPECT_EQ(panel.OnLButtonDown(MK_LBUTTON, MPoint(107, 150)), 1);
    EXPECT_EQ(bar->GetThumbState(), SCROLL_THUMB_DRAG);
    // The 100 pixels of travel stand for 400 positions, so 50 pixels up take away 200 and leave
    // 400 - 200 = 200.
    EXPECT_EQ(panel.OnMouseMove(MK_LBUTTON, MPoint(107, 100)), 1);  // drag up 50 px
    EXPECT_EQ(bar->GetScrollCurrentPos(), 200);
    panel.OnLButtonUp(0, MPoint(107, 100));

    // The bar's code 8 travels up with the bar's id.
    ASSERT_EQ(parent.notes.size(), 1u);
    EXPECT_EQ(parent.notes[0].id, 1u);
    EXPECT_EQ(parent.notes[0].code, (UINT)NOTIFY_POSCHANGE);
    EXPECT_EQ(parent.notes[0].wParam, 200u);
    int dx = 0, dy = 0;
    panel.GetScrollOffset(dx, dy);
    // Position 200 of 400 over an overflow of 200 gives 200 * 200 / 400 = 100.
    EXPECT_EQ(dy, 100);
}

// The second argument is the direction: 1 goes down, 0 goes up, and one line is 10 positions.
// While the panel can scroll it takes the wheel itself, ahead of the child under the pointer.
TEST(Panel, WheelScrollsTheVerticalBarByOneLine) {
    Recorder parent;
    TestPanel panel(&parent, MRect(10, 20, 110, 220));
    Probe* child = panel.Add(new Probe(&panel, 50, MRect(10, 40, 60, 80)));
    panel.Add(new Probe(&panel, 51, RowEndingAt(10, 420, 60)));  // content 400 high
    panel.SetRect(MRect(10, 20, 110, 220));
    CScrollVertical* bar = panel.GetScrollVertical();
    // Drops any request made while the panel was set up, so the count below belongs to the wheel
    // alone.
    parent.updates.clear();

    // Towards the user: down one line, one repaint request for the panel.
    EXPECT_EQ(panel.OnScroll(1, 1, MPoint(30, 60)), 1);
    EXPECT_EQ(bar->GetScrollCurrentPos(), 10);
    ASSERT_EQ(parent.updates.size(), 1u);
    EXPECT_EQ(parent.updates[0].rect, panel.GetRect());
    EXPECT_EQ(parent.updates[0].flag, 1);
    EXPECT_EQ(parent.updates[0].control, &panel);
    EXPECT_TRUE(parent.notes.empty());  // no notification
    EXPECT_EQ(panel.OnScroll(1, 0, MPoint(30, 60)), 1);
    EXPECT_EQ(bar->GetScrollCurrentPos(), 0);

    // At either end the wheel is consumed without a repaint.
    parent.updates.clear();
    EXPECT_EQ(panel.OnScroll(1, 0, MPoint(30, 60)), 1);
    bar->SetScrollCurrentPos(400);
    EXPECT_EQ(panel.OnScroll(1, 1, MPoint(30, 60)), 1);
    EXPECT_EQ(bar->GetScrollCurrentPos(), 400);
    EXPECT_TRUE(parent.updates.empty());
    EXPECT_TRUE(child->wheels.empty());

    // Scrolling off: the child under the pointer gets the wheel.
    panel.SetEnableScroll(0);
    // With scrolling off the point is not translated either, although the bar still stands at 400.
    // An offset of 200 would look for a child at y 260, where there is none, so (30, 60) has to be
    // used as it is.
    EXPECT_EQ(panel.OnScroll(1, 1, MPoint(30, 60)), 1);
    EXPECT_EQ(child->wheels.size(), 1u);
    EXPECT_EQ(bar->GetScrollCurrentPos(), 400);
    panel.SetEnableScroll(1);

    // A disabled panel takes no wheel at all.
    panel.SetEnabled(0);
    // Up is the direction that could still move from 400, so an unchanged position shows that the
    // disabled state stopped it.
    EXPECT_EQ(panel.OnScroll(1, 0, MPoint(30, 60)), 0);
    EXPECT_EQ(bar->GetScrollCurrentPos(), 400);

    // Content shorter than the panel: the wheel is not the panel's.
    Recorder p2;
    TestPanel fits(&p2, MRect(10, 20, 110, 220));
    fits.Add(new Probe(&fits, 50, RowEndingAt(10, 120, 60)));
    fits.SetRect(MRect(10, 20, 110, 220));
    // Answering 0 leaves the wheel unconsumed, so a caller can offer it elsewhere.
    EXPECT_EQ(fits.OnControlScroll(1, 1, MPoint(30, 60)), 0);
}

// Each panel passes a child's notification to its own parent with the sender's id. The frame thus
// sees 77, not 71 or 70, and can tell controls apart at any depth shown here.
TEST(Panel, NotificationsReachTheFrameUnchanged) {
    // Declared before the panels so that it is destroyed after them, since the outer panel keeps
    // it as its parent. No window is needed for notifications.
    HostFrame frame;
    TestPanel outer(&frame, MRect(0, 0, 300, 300), 70);
    TestPanel* inner = outer.Add(new TestPanel(&outer, MRect(10, 10, 200, 200), 71));
    Probe* button = inner->Add(new Probe(inner, 77, MRect(20, 20, 60, 40)));
    button->SendMessageW(NOTIFY_CLICK, 5, 6);
    ASSERT_EQ(frame.notes.size(), 1u);
    EXPECT_EQ(frame.notes[0].id, 77u);
    EXPECT_EQ(frame.notes[0].code, (UINT)NOTIFY_CLICK);
    EXPECT_EQ(frame.notes[0].wParam, 5u);
    EXPECT_EQ(frame.notes[0].lParam, 6);

    // The answer of the parent comes back; a panel without a parent answers 0.
    Recorder parent;
    TestPanel panel(&parent, MRect(0, 0, 100, 100));
    EXPECT_EQ(panel.OnBaseMessage(3, NOTIFY_PRESS, 0, 0), 42);
    // Without a parent the chain ends at the panel, which must answer 0 and not follow the null
    // pointer.
    TestPanel orphan(nullptr, MRect(0, 0, 100, 100));
    Probe* child = orphan.Add(new Probe(&orphan, 5, MRect(0, 0, 10, 10)));
    EXPECT_EQ(child->SendMessageW(NOTIFY_CLICK, 0, 0), 0);
    EXPECT_EQ(orphan.OnMessage(5, NOTIFY_CLICK, 0, 0), 0);
}

// The cascade calls SetControlEnabled only on children whose state differs from the new one, and
// nested panels repeat it for their own children and bars.
TEST(Panel, EnablingCascadesToChildrenThatDiffer) {
    Recorder parent;
    TestPanel outer(&parent, MRect(0, 0, 300, 300));
    TestPanel* inner = outer.Add(new TestPanel(&outer, MRect(10, 10, 200, 200)));
    Probe* leaf = inner->Add(new Probe(inner, 80, MRect(20, 20, 60, 40)));
    Probe* off = inner->Add(new Probe(inner, 81, MRect(20, 50, 60, 70), 0));  // already disabled

    outer.SetEnabled(0);
    EXPECT_EQ(outer.IsEnabled(), 0);
    EXPECT_EQ(inner->IsEnabled(), 0);
    EXPECT_EQ(leaf->IsEnabled(), 0);
    EXPECT_EQ(outer.GetScrollVertical()->IsEnabled(), 0);
    EXPECT_EQ(inner->GetScrollHorizontal()->IsEnabled(), 0);
    EXPECT_EQ(leaf->enableCalls, 1);
    EXPECT_GE(leaf->marks, 1);  // its look changed: re-rendered
    EXPECT_EQ(off->enableCalls, 0);
    // The children change their look too, yet the parent gets a single request, because the
    // panel's own covers them.
    ASSERT_EQ(parent.updates.size(), 1u);  // the outer panel's own request
    EXPECT_EQ(parent.updates[0].control, &outer);

    outer.SetEnabled(1);
    EXPECT_EQ(leaf->IsEnabled(), 1);
    // The state before the cascade is not remembered: this child was disabled on its own, and
    // enabling the panel enables it as well.
    EXPECT_EQ(off->IsEnabled(), 1);
    EXPECT_EQ(off->enableCalls, 1);
}

// A repaint request from a child also re-marks siblings that come later in the list, are visible
// and overlap it. Each of the other probes fails exactly one of these conditions.
TEST(Panel, RepaintRequestsReMarkLaterSiblingsOnlyOnceInitialised) {
    PaintManager pm;  // outlives the panel it binds
    Recorder parent;
    TestPanel panel(&parent, MRect(0, 0, 300, 300));
    // Overlaps the requester from 20 to 60 on both axes, so its earlier place in the list is all
    // that spares it.
    Probe* before = panel.Add(new Probe(&panel, 60, MRect(20, 20, 70, 70)));
    Probe* requester = panel.Add(new Probe(&panel, 61, MRect(10, 10, 60, 60)));
    Probe* over = panel.Add(new Probe(&panel, 62, MRect(30, 30, 80, 80)));
    Probe* apart = panel.Add(new Probe(&panel, 63, MRect(10, 200, 60, 240)));
    Probe* hidden = panel.Add(new Probe(&panel, 64, MRect(30, 30, 80, 80)));
    hidden->SetControlVisible(0);
    // Binding and earlier requests may leave marks, so the counts are cleared before each step
    // that is measured.
    auto reset = [&] {
        for (Probe* p : {before, requester, over, apart, hidden}) p->marks = 0;
    };

    requester->UpdateControl(1, 0);
    EXPECT_EQ(requester->marks, 1);
    EXPECT_EQ(over->marks, 0);  // not initialised: later siblings are left alone

    panel.SetManager(&pm);
    ASSERT_EQ(panel.IsInitialised(), 1);
    reset();
    requester->UpdateControl(1, 0);
    EXPECT_EQ(requester->marks, 1);
    EXPECT_EQ(over->marks, 1);
    EXPECT_EQ(apart->marks, 0);
    EXPECT_EQ(before->marks, 0);
    EXPECT_EQ(hidden->marks, 0);

    // Flag 0 keeps the requester's cache, not the later sibling's.
    reset();
    requester->UpdateControl(0, 0);
    EXPECT_EQ(requester->marks, 0);
    EXPECT_EQ(over->marks, 1);
    EXPECT_TRUE(parent.updates.empty());  // the request goes no further up
    // A request that names no control must be accepted as well.
    EXPECT_EQ(panel.OnControlUpdate(MRect(0, 0, 10, 10), 1, nullptr), 0);
}

// Children keep unscrolled coordinates, so the area to invalidate is their rectangle minus the
// offset. With 400 of content in a panel of 200, the offset is 200 * position / 400.
TEST(Panel, InvalidationIsShiftedBackByTheScrollOffset) {
    HostFrame frame;
    // The popup has no border, so its client area is 300 by 400 and the row's bottom at 360 is not
    // clipped from the update area.
    HWND hwnd = frame.Create(nullptr, L"panel", WS_POPUP, 0, MRect(40, 40, 340, 440));
    ASSERT_NE(hwnd, nullptr);
    // A hidden window gathers no update area, so it must be shown. This way of showing it leaves
    // the focus where it was.
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    TestPanel* panel = new TestPanel(&frame, MRect(20, 20, 220, 220));
    // The panel goes straight onto the frame's list, past the factory, so it has to be bound by
    // hand. The children added next get their manager from it.
    panel->SetManager(frame.GetPaintManager());
    frame.GetControls()->push_back(panel);
    Probe* row = panel->Add(new Probe(panel, 60, MRect(30, 320, 200, 360)));
    panel->Add(new Probe(panel, 61, RowEndingAt(30, 420, 200)));  // content 400 high
    panel->SetRect(MRect(20, 20, 220, 220));
    // Lets the first paint messages run out before anything is measured.
    PumpFor(50);

    auto pending = [&] {
        RECT rc = {};
        // Returns the box around the whole update area, which is why the panel and the row show up
        // as one united rectangle. FALSE sends no erase message.
        GetUpdateRect(hwnd, &rc, FALSE);
        return MRect(rc);
    };
    struct Case {
        int pos;
        MRect expected;
    };
    const Case cases[] = {
        {0, MRect(20, 20, 220, 360)},    // unscrolled: the row below the panel, united with it
        {400, MRect(20, 20, 220, 220)},  // offset 200: the row shows at 120..160, inside the panel
        {200, MRect(20, 20, 220, 260)},  // offset 100: shows at 220..260
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        panel->GetScrollVertical()->SetScrollCurrentPos(c.pos);
        // Comes after the position is set, as that may invalidate too. What is pending afterwards
        // stems from the row's request alone.
        ValidateRect(hwnd, nullptr);
        row->UpdateControl(1, 0);
        EXPECT_EQ(pending(), c.expected);
    }
    frame.DestroyWindow();
}

// Ids need not be unique: 20 and 10 are each used twice here, and the search order decides which
// control is returned.
TEST(Panel, GetControlSearchesChildrenDepthFirstThenAreas) {
    Recorder parent;
    TestPanel panel(&parent, MRect(0, 0, 300, 300));
    TestPanel* box = panel.Add(new TestPanel(&panel, MRect(0, 0, 100, 100), 10));
    Probe* grandchild = box->Add(new Probe(box, 20, MRect(0, 0, 10, 10)));
    Probe* sibling = panel.Add(new Probe(&panel, 20, MRect(0, 20, 10, 30)));
    Probe* area = panel.AddArea(new Probe(&panel, 30, MRect(0, 0, 300, 300)));
    Probe* shadowed = panel.AddArea(new Probe(&panel, 10, MRect(0, 0, 300, 300)));

    EXPECT_EQ(panel.GetControl(10), box);
    EXPECT_EQ(panel.GetControl(20), grandchild);  // inside the first child before its later sibling
    EXPECT_EQ(panel.GetControl(30), area);
    // The nested panel has a bar with id 1 too, but the outer panel's own bar stands first in the
    // list and wins.
    EXPECT_EQ(panel.GetControl(1), panel.GetScrollVertical());
    EXPECT_EQ(panel.GetControl(99), nullptr);
    (void)sibling;
    (void)shadowed;
}

// Names must match exactly, including case and spaces. MPanel and CScrollVertical are real
// classes, yet this factory does not build them by name.
TEST(Panel, FactoryRefusesNamesItDoesNotKnow) {
    Recorder parent;
    TestPanel panel(&parent, MRect(0, 0, 300, 300));
    const wchar_t* names[] = {nullptr, L"", L"mbutton", L"MButton ", L" CArea", L"Unknown", L"MPanel",
                              L"CScrollVertical"};
    for (const wchar_t* name : names) {
        // The refusal must hold for each kind, whether the control would become a child, an area
        // or neither.
        for (UINT kind : {0u, 1u, 2u}) {
            SCOPED_TRACE(kind);
            EXPECT_EQ(panel.CreateControl(kind, &panel, name, 9, MRect(0, 0, 10, 10), L"t", 1, 1), nullptr);
        }
        EXPECT_EQ(panel.CreateControl(name, 9, MRect(0, 0, 10, 10), L"t", 1, 1), nullptr);
        EXPECT_EQ(panel.CreateArea(name, 9, MRect(0, 0, 10, 10), L"t", 1, 1), nullptr);
    }
    // Just the two bars are left, so a refused name puts nothing on either list, not even a null
    // entry.
    EXPECT_EQ(panel.GetControls()->size(), 2u);
    EXPECT_TRUE(panel.GetAreas()->empty());
}

TEST(Panel, FactoryRegistersByKindAndBindsOnlyWhenBound) {
    // Simple classes of the panel's table, as far as they are built yet.
    for (const wchar_t* name : {L"CRoundArea", L"CArea", L"MText"}) {
        // Asks the class table directly, without a panel. A name it does not know gives null and
        // is skipped, and the pointer frees the trial control.
        std::unique_ptr<MControl> probe(CreatePanelControl(name, nullptr, 1, MRect(), L"", 1, 1));
        if (!probe) continue;
        SCOPED_TRACE(testing::Message() << "class " << name);
        PaintManager pm;
        Recorder parent;
        TestPanel panel(&parent, MRect(0, 0, 300, 300));
        MControl* unbound = panel.CreateControl(name, 40, MRect(0, 0, 10, 10), L"", 1, 1);
        ASSERT_NE(unbound, nullptr);
        // The panel has no manager yet, so the child gets none. The area created after the binding
        // below receives it at once.
        EXPECT_EQ(unbound->GetManager(), nullptr);
        EXPECT_EQ(unbound->GetParantObject(), &panel);
        EXPECT_EQ(panel.GetControls()->back(), unbound);

        panel.SetManager(&pm);
        MControl* area = panel.CreateArea(name, 41, MRect(0, 0, 10, 10), L"", 1, 1);
        EXPECT_EQ(area->GetManager(), &pm);
        EXPECT_EQ(panel.GetAreas()->back(), area);
        // Kind 2 creates without registering: the control takes the parent passed in and goes on
        // neither list. The caller owns it, hence the unique_ptr. The child count stays at 3, two
        // bars and one control.
        std::unique_ptr<MControl> loose(panel.CreateControl(2, &parent, name, 42, MRect(), L"", 1, 1));
        ASSERT_NE(loose, nullptr);
        EXPECT_EQ(loose->GetParantObject(), &parent);
        EXPECT_EQ(panel.GetControls()->size(), 3u);
        EXPECT_EQ(panel.GetAreas()->size(), 1u);
    }
}

// Children are asked in list order, and the first answer other than 0 ends the round.
TEST(Panel, WindowMessagesAreOfferedInOrderUntilOneTakesThem) {
    Recorder parent;
    TestPanel panel(&parent, MRect(0, 0, 300, 300));
    Probe* a = panel.Add(new Probe(&panel, 60, MRect()));
    Probe* b = panel.Add(new Probe(&panel, 61, MRect()));
    Probe* c = panel.Add(new Probe(&panel, 62, MRect()));
    EXPECT_EQ(panel.OnWindowMessage(WM_COMMAND, 1, 2), 0);
    EXPECT_EQ(a->windowMessages + b->windowMessages + c->windowMessages, 3);
    b->windowAnswer = 5;
    // The child's 5 is reduced to 1: the panel reports that the message was taken, not the child's
    // own result. The last probe is not asked again, so its count stays at 1.
    EXPECT_EQ(panel.OnWindowMessage(WM_COMMAND, 1, 2), 1);
    EXPECT_EQ(a->windowMessages, 2);
    EXPECT_EQ(b->windowMessages, 2);
    EXPECT_EQ(c->windowMessages, 1);
}

// The panel keeps pointers to its bars besides the list, so removing a bar must clear its pointer
// too. Otherwise layout and scrolling would use a control that is gone.
TEST(Panel, RemovedBarsAreNoLongerUsed) {
    PaintManager pm;
    Recorder parent;
    TestPanel panel(&parent, MRect(10, 20, 110, 220));
    panel.RemoveControl(panel.GetScrollHorizontal());
    EXPECT_EQ(panel.GetScrollHorizontal(), nullptr);
    EXPECT_NE(panel.GetScrollVertical(), nullptr);
    panel.RemoveAllControl();
    EXPECT_EQ(panel.GetScrollVertical(), nullptr);
    EXPECT_EQ(panel.GetControl(1), nullptr);

    // Layout, wheel, points and repaints go on without bars.
    Probe* row = panel.Add(new Probe(&panel, 50, RowEndingAt(10, 420, 300)));
    panel.SetRect(MRect(10, 20, 110, 220));
    EXPECT_EQ(panel.GetVirtualHeight(), 400);
    // The content overflows by 200, but with no vertical bar there is nothing to move, so the
    // wheel is left unconsumed.
    EXPECT_EQ(panel.OnControlScroll(1, 1, MPoint(20, 30)), 0);
    MPoint pt(20, 30);
    // The return value is not checked. What counts is that the point stays put, since without bars
    // the offset is 0.
    panel.OnMousePointChange(pt);
    EXPECT_EQ(pt, MPoint(20, 30));
    row->UpdateControl(1, 0);
    // Binding must work with no bars on the list and still leave the panel initialised.
    panel.SetManager(&pm);
    EXPECT_EQ(panel.IsInitialised(), 1);
}
