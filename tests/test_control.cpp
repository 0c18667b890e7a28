// Control object model: repaint requests, search, placement, cursor, class
// tests, the frame cache, drawing order, parent visibility and child lifetime.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// One repaint request as the parent received it.
struct Request {
    // The rectangle exactly as the sender passed it, so a test can tell a control's own area from
    // a union or a caller's rectangle.
    MRect rect;
    int flag;
    // Not owned. The tests compare this address with the sending control and do not look inside
    // it.
    MControl* control;
};

// A parent that is not a control: records what its children send upward.
struct RecordingParent : MObject {
    // Kept in order of arrival, so a test can compare both the number of requests and their
    // sequence.
    std::vector<Request> requests;
    struct Note { UINT id, code, wParam; LONG lParam; };
    std::vector<Note> notes;
    LRESULT OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) override {
        notes.push_back({id, code, wParam, lParam});
        return 0;
    }
    LRESULT OnControlUpdate(MRect rect, int flag, MControl* control) override {
        requests.push_back({rect, flag, control});
        return 0;
    }
};

// A frame-like parent that answers the frame's class name.
struct DialogLikeParent : MObject {
    // Gives the upward visibility walk a named end point that is not a control, in contrast to
    // RecordingParent, whose class name is null.
    LPCWSTR GetClassNameW() const override { return L"MDialog"; }
};

// A concrete control that logs its drawing and counts its destruction.
struct TestControl : MControl {
    // Shared by all instances, nested children and stack objects included. A test that counts must
    // set it to 0 first, because earlier tests leave their own total behind.
    static int destroyed;
    // Not owned, and null means that drawing logs nothing. Add copies the pointer when it is
    // called, so the log must be set on a parent before its children are added.
    std::vector<std::string>* drawLog = nullptr;
    // An empty function stands for a timer result of 0, so a test needs to set it only where it
    // wants to see or influence a tick.
    std::function<int()> onTimer;
    TestControl(MObject* parent, UINT id, MRect rect, int visible = 1)
        : MControl(parent, id, rect, visible, 1, 1) {}
    // This body runs before the base destructor, so a parent is counted before the children that
    // the base then deletes.
    ~TestControl() override { ++destroyed; }
    // Nothing is painted. The id goes into the log as decimal text, so the log shows the order in
    // which the base's Draw reached the controls.
    int DrawControl(HDC&, MRect) override {
        if (drawLog) drawLog->push_back(std::to_string(GetControlID()));
        return 1;
    }
    int OnControlTimer() override { return onTimer ? onTimer() : 0; }
    // Test access to protected state.
    using MControl::PositionItem2Value;
    int Animate() const { return m_bAnimate; }
    // Returns the bare handle, so a test can compare it with the one that LoadCursorW gives.
    HCURSOR Cursor() const { return m_hCursor; }
    void SetCursorField(HCURSOR c) { m_hCursor = c; }
    // Adds a child control or area the way a factory does.
    TestControl* Add(UINT id, MRect rect, int visible = 1, bool area = false) {
        // Ownership passes to the list the control is pushed into below. Tests must not delete the
        // result, and a pointer to it dangles once the parent removes it or is destroyed.
        auto* c = new TestControl(this, id, rect, visible);
        c->drawLog = drawLog;
        (area ? m_areas : m_controls).push_back(c);
        // Returning the child lets calls be chained to build deeper levels: root.Add(5, r)->Add(6,
        // r) puts 6 below 5, not beside it.
        return c;
    }
};
int TestControl::destroyed = 0;

// 100 wide and 40 high. The right and bottom edges do not belong to it, so x = 109 is inside and x
// = 110 is outside.
const MRect kRect(10, 20, 110, 60);

} // namespace

// ---------------------------------------------------------------- repaint senders

TEST(ControlRepaint, SendersSendExactlyTheirRequests) {
    // One row is one action on a fresh control. An empty expected list demands silence, which is
    // as much a part of the contract as the requests themselves.
    struct Case {
        const char* name;
        // The state the control is constructed with, so reaching it sends no request that would
        // have to be discounted.
        int visible;
        std::function<void(TestControl&)> act;
        // Pairs of rectangle and flag in sending order. The sender's address is checked
        // separately, since the control does not exist yet when the table is built.
        std::vector<std::pair<MRect, int>> expected;
    };
    // Overlaps kRect without containing it, so the union (10, 20, 150, 90) differs from both the
    // old and the new rectangle. Sending just one of them would leave part of the screen stale.
    const MRect moved(50, 50, 150, 90);
    // Lies wholly outside kRect, so a request carrying it must come from the caller's argument and
    // cannot be the control's own rectangle.
    const MRect other(1, 2, 3, 4);
    // Argument order matters in these rows. UpdateControl(a, b) takes the flag first and the force
    // second, but with a rectangle in front the force comes before the flag: (other, 0, 1) sends
    // flag 1 when visible and nothing when hidden. UpdateAControl(1, 0) sends flag 0, so its first
    // argument is not the flag.
    const std::vector<Case> cases = {
        {"SetVisible unchanged", 1, [](TestControl& c) { c.SetVisible(1); }, {}},
        {"SetVisible hide", 1, [](TestControl& c) { c.SetVisible(0); }, {{kRect, 1}}},
        {"SetVisible show", 0, [](TestControl& c) { c.SetVisible(1); }, {{kRect, 1}}},
        {"SetVisible no notify", 1, [](TestControl& c) { c.SetVisible(0, 0); }, {}},
        {"SetVisible notify", 0, [](TestControl& c) { c.SetVisible(1, 1); }, {{kRect, 1}}},
        {"SetRect invisible", 0, [&](TestControl& c) { c.SetRect(moved); }, {}},
        {"SetRect union", 1, [&](TestControl& c) { c.SetRect(moved); }, {{MRect(10, 20, 150, 90), 1}}},
        {"SetRect xywh", 1, [](TestControl& c) { c.SetRect(0, 0, 5, 5); }, {{MRect(0, 0, 110, 60), 1}}},
        {"SetEnabled unchanged", 1, [](TestControl& c) { c.SetEnabled(1); }, {}},
        {"SetEnabled visible", 1, [](TestControl& c) { c.SetEnabled(0); }, {{kRect, 1}}},
        {"SetEnabled invisible", 0, [](TestControl& c) { c.SetEnabled(0); }, {}},
        {"UpdateControl flag 0", 1, [](TestControl& c) { c.UpdateControl(0, 0); }, {{kRect, 0}}},
        {"UpdateControl flag 1", 1, [](TestControl& c) { c.UpdateControl(1, 0); }, {{kRect, 1}}},
        {"UpdateControl invisible", 0, [](TestControl& c) { c.UpdateControl(1, 0); }, {}},
        {"UpdateControl forced", 0, [](TestControl& c) { c.UpdateControl(0, 1); }, {{kRect, 0}}},
        {"UpdateControl rect: force, flag", 1, [&](TestControl& c) { c.UpdateControl(other, 0, 1); }, {{other, 1}}},
        {"UpdateControl rect invisible", 0, [&](TestControl& c) { c.UpdateControl(other, 0, 1); }, {}},
        {"UpdateControl rect forced", 0, [&](TestControl& c) { c.UpdateControl(other, 1, 0); }, {{other, 0}}},
        {"UpdateAControl", 1, [](TestControl& c) { c.UpdateAControl(1, 0); }, {{kRect, 0}}},
        {"UpdateAControl invisible", 0, [](TestControl& c) { c.UpdateAControl(0, 0); }, {}},
        {"UpdateAControl forced", 0, [](TestControl& c) { c.UpdateAControl(0, 1); }, {{kRect, 0}}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        RecordingParent parent;
        // Declared after the parent and therefore destroyed before it, so the control's parent
        // pointer stays valid for its whole life.
        TestControl c(&parent, 7, kRect, tc.visible);
        tc.act(c);
        // An assertion rather than an expectation: it ends the test on a wrong count, so the loop
        // below cannot index past the recorded requests.
        ASSERT_EQ(parent.requests.size(), tc.expected.size());
        for (size_t i = 0; i < tc.expected.size(); ++i) {
            EXPECT_TRUE(parent.requests[i].rect == tc.expected[i].first);
            EXPECT_EQ(parent.requests[i].flag, tc.expected[i].second);
            EXPECT_EQ(parent.requests[i].control, &c);
        }
    }
}

TEST(ControlRepaint, StateIsAppliedWhetherOrNotARequestIsSent) {
    RecordingParent parent;
    // Starts hidden, so the setters below have no reason to send a request and the stored values
    // are tested on their own.
    TestControl c(&parent, 7, kRect, 0);
    c.SetRect(MRect(1, 1, 2, 2));
    EXPECT_TRUE(c.GetRect() == MRect(1, 1, 2, 2));
    // The second argument 0 suppresses the request that showing the control would otherwise send.
    // Without it the check for an empty list further down would fail.
    c.SetVisible(1, 0);
    EXPECT_EQ(c.IsVisible(), 1);
    c.SetVisible(0, 0);
    c.SetEnabled(0);
    EXPECT_EQ(c.IsEnabled(), 0);
    EXPECT_TRUE(parent.requests.empty());
    // The force argument overrides the hidden state, so this call and the next are the two that
    // reach the parent. The first argument works inversely on the animation flag: 0 sets it and 1
    // clears it.
    c.UpdateAControl(0, 1);
    EXPECT_EQ(c.Animate(), 1);
    c.UpdateAControl(1, 1);
    EXPECT_EQ(c.Animate(), 0);
    EXPECT_EQ(parent.requests.size(), 2u);
}

TEST(ControlRepaint, UpwardCallsWithoutParentDoNothing) {
    // With a null parent, a missing pointer check in one of these senders would crash the test
    // rather than fail an expectation.
    TestControl c(nullptr, 7, kRect);
    c.SetVisible(0);
    c.SetVisible(1);
    c.SetRect(MRect(0, 0, 1, 1));
    c.SetEnabled(0);
    c.UpdateControl(1, 1);
    c.UpdateControl(kRect, 1, 1);
    c.UpdateAControl(0, 1);
    // The result is 0 when there is nobody to ask, the same value a parent gives that ignores the
    // notification.
    EXPECT_EQ(c.SendMessageW(NOTIFY_CLICK, 1, 2), 0);
    // The setter has still done its work: a missing parent suppresses the request, not the change
    // of state.
    EXPECT_EQ(c.IsEnabled(), 0);
}

TEST(ControlRepaint, AControlParentDropsRequestsAndNotifications) {
    RecordingParent top;
    TestControl plain(&top, 1, kRect);
    // The chain is top, plain, child. A control used as parent is the end of the path, because it
    // does not hand its children's requests on to its own parent.
    TestControl* child = plain.Add(2, kRect);
    child->SetVisible(0);
    // The child is hidden by now, so the force argument is needed to make it send at all.
    // Otherwise the empty list would prove nothing about the parent.
    child->UpdateControl(1, 1);
    EXPECT_EQ(child->SendMessageW(NOTIFY_CLICK, 0, 0), 0);
    EXPECT_TRUE(top.requests.empty());
    EXPECT_TRUE(top.notes.empty());
}

TEST(ControlNotify, SendMessageCarriesOwnId) {
    RecordingParent parent;
    TestControl c(&parent, 42, kRect);
    // The negative value shows that the last argument travels as a signed number and is not cut or
    // converted on the way.
    c.SendMessageW(NOTIFY_CLICK, 5, -6);
    ASSERT_EQ(parent.notes.size(), 1u);
    // The caller passes no id. The control adds the one from its constructor, which is how a
    // parent tells its children apart.
    EXPECT_EQ(parent.notes[0].id, 42u);
    EXPECT_EQ(parent.notes[0].code, (UINT)NOTIFY_CLICK);
    EXPECT_EQ(parent.notes[0].wParam, 5u);
    EXPECT_EQ(parent.notes[0].lParam, -6);
}

// ---------------------------------------------------------------- identity

TEST(ControlIdentity, IsClassComparesExactly) {
    TestControl c(nullptr, 1, kRect);
    // TestControl does not override the class name, so the base's own name is the one that
    // matches.
    EXPECT_EQ(c.IsClass(L"MControl"), 1);
    EXPECT_EQ(c.IsClass(L"mcontrol"), 0);
    EXPECT_EQ(c.IsClass(L"MControl "), 0);
    EXPECT_EQ(c.IsClass(nullptr), 0);
    // This parent has no class name at all. An empty string and a null pointer must both fail to
    // match it, so two nulls do not count as equal.
    RecordingParent plain;
    EXPECT_EQ(plain.GetClassNameW(), nullptr);
    EXPECT_EQ(plain.IsClass(L""), 0);
    EXPECT_EQ(plain.IsClass(nullptr), 0);
}

// ---------------------------------------------------------------- children

TEST(ControlChildren, GetControlSearchesDepthFirstControlsBeforeAreas) {
    // Ids 7 and 5 occur twice in this tree, so which object comes back reveals the search order.
    TestControl root(nullptr, 100, kRect);
    TestControl* a = root.Add(1, kRect);
    TestControl* grand = a->Add(7, kRect);
    TestControl* b = root.Add(7, kRect);  // same id as the grandchild
    TestControl* area = root.Add(5, kRect, 1, true);
    TestControl* deep = a->Add(5, kRect);  // same id as the area
    TestControl* areaChild = area->Add(9, kRect);
    // The subtree of a is finished before its sibling b is looked at, so the deeper object wins
    // over the direct child.
    EXPECT_EQ(root.GetControl(7), grand);
    // The area was added to the root before deep existed. It still loses, because the controls and
    // their descendants are searched before the area list.
    EXPECT_EQ(root.GetControl(5), deep);
    // Areas are searched in depth as well, so a control below an area can be found from the root.
    EXPECT_EQ(root.GetControl(9), areaChild);
    EXPECT_EQ(root.GetControl(1), a);
    EXPECT_EQ(root.GetControl(100), nullptr);  // not itself
    EXPECT_EQ(root.GetControl(12345), nullptr);
    (void)b;
}

TEST(ControlChildren, RemoveControlClearsHotChildAndDeletesOnlyOwnChildren) {
    TestControl::destroyed = 0;
    TestControl root(nullptr, 1, MRect(0, 0, 200, 200));
    TestControl* a = root.Add(2, MRect(0, 0, 50, 50));
    // Does not overlap a, so the press at (70, 10) can hit b alone.
    TestControl* b = root.Add(3, MRect(60, 0, 100, 50));
    TestControl* grand = a->Add(4, MRect(0, 0, 10, 10));
    // A press inside b makes it the hot child.
    root.OnLButtonDown(0, MPoint(70, 10));
    // A precondition: without a hot child, the null check after the removal would pass for the
    // wrong reason.
    ASSERT_EQ(root.GetHotChild(), b);
    EXPECT_EQ(root.RemoveControl(b), 0);
    EXPECT_EQ(TestControl::destroyed, 1);
    // The hot child pointer must be cleared together with the deletion, or the next mouse message
    // would go to freed memory.
    EXPECT_EQ(root.GetHotChild(), nullptr);
    EXPECT_EQ(root.GetControls()->size(), 1u);
    // A grandchild is not in this list: nothing happens.
    root.RemoveControl(grand);
    EXPECT_EQ(TestControl::destroyed, 1);
    // Found through a, which still owns it. Deleting it here would have left a stale pointer in
    // a's list.
    EXPECT_EQ(root.GetControl(4), grand);
    // A child with its own children takes them with it.
    root.RemoveControl(a);
    // One for b before, then a and its child grand: 1 + 2 = 3.
    EXPECT_EQ(TestControl::destroyed, 3);
    EXPECT_TRUE(root.GetControls()->empty());
    // A null argument on a list that is already empty must be harmless too.
    root.RemoveControl(nullptr);
}

TEST(ControlChildren, RemoveAllAndDestructorDeleteEveryAreaAndControl) {
    TestControl::destroyed = 0;
    {
        TestControl root(nullptr, 1, MRect(0, 0, 200, 200));
        TestControl* a = root.Add(2, MRect(0, 0, 50, 50));
        a->Add(3, MRect(0, 0, 5, 5));
        root.Add(4, MRect(0, 0, 5, 5), 1, true);
        // The point lies in a but outside the area, which ends at 5, so a becomes the hot child
        // and there is a pointer for RemoveAllControl to clear.
        root.OnLButtonDown(0, MPoint(10, 10));
        ASSERT_EQ(root.GetHotChild(), a);
        root.RemoveAllControl();
        // The control a, its own child and the area. The root lives on and is not counted yet.
        EXPECT_EQ(TestControl::destroyed, 3);
        EXPECT_EQ(root.GetHotChild(), nullptr);
        EXPECT_TRUE(root.GetControls()->empty());
        EXPECT_TRUE(root.GetAreas()->empty());
        // Filling the lists again shows that the root stays usable after RemoveAllControl, and
        // gives the destructor a nested control and an area to delete.
        root.Add(5, MRect(0, 0, 5, 5))->Add(6, MRect(0, 0, 5, 5));
        root.Add(7, MRect(0, 0, 5, 5), 1, true);
    }
    EXPECT_EQ(TestControl::destroyed, 7);  // three more children and the root
}

TEST(ControlChildren, AWalkSkipsASiblingRemovedDuringIt) {
    TestControl::destroyed = 0;
    // The three children share one rectangle, so position plays no part in which of them gets a
    // tick.
    TestControl root(nullptr, 1, MRect(0, 0, 200, 200));
    TestControl* a = root.Add(2, MRect(0, 0, 50, 50));
    TestControl* b = root.Add(3, MRect(0, 0, 50, 50));
    TestControl* c = root.Add(4, MRect(0, 0, 50, 50));
    std::vector<UINT> ticked;
    a->SetRunTimer(1);
    b->SetRunTimer(1);
    c->SetRunTimer(1);
    // Deletes b while the root is still walking its children. It removes a sibling and not a
    // itself, so the std::function being executed stays alive until it returns.
    a->onTimer = [&] { ticked.push_back(2); root.RemoveControl(b); return 0; };
    // Would log a 3 if the walk still reached b. By then b and this function object are destroyed,
    // so such a call would use freed memory.
    b->onTimer = [&] { ticked.push_back(3); return 1; };
    c->onTimer = [&] { ticked.push_back(4); return 0; };
    EXPECT_EQ(root.OnTimer(), 0);
    // The 4 matters as much as the missing 3: taking b out must not shift the walk so that c is
    // passed over.
    EXPECT_EQ(ticked, (std::vector<UINT>{2, 4}));
    EXPECT_EQ(TestControl::destroyed, 1);
}

// ---------------------------------------------------------------- parent visibility

TEST(ControlParents, IsParentVisibleWalksUpToAFrameOrNonControl) {
    DialogLikeParent dialog;
    RecordingParent popup;  // null class name, as popups and menus answer
    TestControl orphan(nullptr, 1, kRect);
    // Without a parent there is nothing that could show the control, so the answer is 0 even
    // though its own flag is 1.
    EXPECT_EQ(orphan.IsParentVisible(), 0);

    // Created hidden, so the answer 1 can come from the parent alone.
    TestControl onDialog(&dialog, 1, kRect, 0);
    EXPECT_EQ(onDialog.IsParentVisible(), 1);
    TestControl onPopup(&popup, 1, kRect, 0);
    EXPECT_EQ(onPopup.IsParentVisible(), 1);

    TestControl top(&dialog, 1, kRect);
    TestControl* mid = top.Add(2, kRect);
    TestControl* leaf = mid->Add(3, kRect);
    EXPECT_EQ(leaf->IsParentVisible(), 1);
    // Hides the outermost control, two levels above the leaf. The walk must go beyond the direct
    // parent to notice it.
    top.SetVisible(0, 0);
    EXPECT_EQ(leaf->IsParentVisible(), 0);
    top.SetVisible(1, 0);
    mid->SetVisible(0, 0);
    // One hidden ancestor is enough, wherever it stands in the chain.
    EXPECT_EQ(leaf->IsParentVisible(), 0);
    EXPECT_EQ(mid->IsParentVisible(), 1);  // its own flag does not count

    // A chain that ends at a parentless control is not shown.
    TestControl loose(nullptr, 1, kRect);
    // The direct parent is visible here, so the 0 comes from the end of the chain: there is no
    // frame or other owner above it.
    EXPECT_EQ(loose.Add(2, kRect)->IsParentVisible(), 0);
}

// ---------------------------------------------------------------- placement

TEST(ControlLayout, PositionItem2Value) {
    // The bounds low and high are positions, not sizes, and expected is a position on the same
    // axis, except for unknown types, which give 0.
    struct Case { int type, farFlag; float value; int low, high, expected; };
    // The percent rows trace as low plus a share of the span: 100 + 200 * 50 / 100 = 200. At 150
    // percent that would be 400, which is cut to high, 300. At 33.3 percent of 0 to 10 the result
    // 3.33 is truncated to 3.
    const Case cases[] = {
        {0, 0, 5.9f, 100, 300, 105},   // near edge, value truncated
        {0, 1, 5.9f, 100, 300, 295},   // far edge
        {1, 0, 10.f, 100, 301, 210},   // centre: (301-100)/2 = 100
        {1, 1, 10.f, 100, 301, 190},
        {1, 0, -3.f, 0, 5, -1},        // centre truncates toward zero
        {2, 0, 50.f, 100, 300, 200},
        {2, 0, 150.f, 100, 300, 300},  // never beyond high
        {2, 1, 33.3f, 0, 10, 3},       // far flag does not matter for percent
        {2, 0, 100.f, 0, 7, 7},
        {3, 0, 50.f, 100, 300, 0},     // unknown type
        {-1, 0, 50.f, 100, 300, 0},
    };
    TestControl c(nullptr, 1, kRect);
    for (const Case& tc : cases) {
        POSITION_ITEM item{tc.type, tc.farFlag, tc.value};
        EXPECT_EQ(c.PositionItem2Value(item, tc.low, tc.high), tc.expected)
            << "type " << tc.type << " far " << tc.farFlag << " value " << tc.value;
    }
}

// ---------------------------------------------------------------- cursor

TEST(ControlCursor, SetCursorExLoadsNamedSystemCursors) {
    struct Case { const wchar_t* name; LPCWSTR id; };
    const Case cases[] = {
        {L"arrow", IDC_ARROW}, {L"wait", IDC_WAIT},     {L"cross", IDC_CROSS}, {L"sizewe", IDC_SIZEWE},
        {L"sizens", IDC_SIZENS}, {L"hand", IDC_HAND}, {L"help", IDC_HELP},
    };
    for (const Case& tc : cases) {
        // A new control for each name, so a name that is not recognised leaves a null cursor and
        // cannot hide behind the one loaded before it.
        TestControl c(nullptr, 1, kRect);
        // The name is compared by its text, not by where it lives.
        std::wstring copy(tc.name);
        // The result is 0 although the name is known, so a caller cannot read it as a failure.
        EXPECT_EQ(c.SetCursorEx(copy.c_str()), 0);
        // System cursors are shared: loading one again gives the same handle, so the handles can
        // be compared directly and need no destruction.
        EXPECT_EQ(c.Cursor(), LoadCursorW(nullptr, tc.id)) << std::string(copy.begin(), copy.end());
        EXPECT_NE(c.Cursor(), nullptr);
    }
    TestControl c(nullptr, 1, kRect);
    c.SetCursorEx(L"hand");
    HCURSOR hand = c.Cursor();
    // The match is exact in case and length. A name that does not match leaves the present cursor
    // in place instead of resetting it.
    for (const wchar_t* other : {L"Hand", L"HAND", L"pointer", L"", L"hand "}) c.SetCursorEx(other);
    c.SetCursorEx(nullptr);
    EXPECT_EQ(c.Cursor(), hand);
}

TEST(ControlCursor, OnControlSetCursorOnlyInsideWithACursor) {
    TestControl c(nullptr, 1, kRect);
    // The point is inside the control, so the 0 is due to the missing cursor and not to the
    // position.
    EXPECT_EQ(c.OnControlSetCursor(0, MPoint(20, 30)), 0);  // no cursor
    c.SetCursorEx(L"cross");
    EXPECT_EQ(c.OnControlSetCursor(0, MPoint(20, 30)), 1);
    // Checks the real system state, since the result 1 alone would not prove that the cursor was
    // changed.
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_CROSS));
    EXPECT_EQ(c.OnControlSetCursor(0, MPoint(110, 30)), 0);  // right edge is outside
}

// ---------------------------------------------------------------- tooltip and manager-free paths

TEST(ControlManagerless, ServicesWithoutAManagerDoNothing) {
    TestControl c(nullptr, 1, kRect);
    c.SetTooltip(L"tip");
    EXPECT_TRUE(c.GetTooltip() == L"tip");
    // The cast fixes the argument type for overload resolution. A null text empties the tooltip
    // and is not an error.
    c.SetTooltip((LPCWSTR)nullptr);
    EXPECT_TRUE(c.GetTooltip().IsEmpty());
    c.SetTooltip(MString(L"shown"), kRect);
    c.ClearTooltip();
    c.SetTooltipCtrlID(9);
    // The 9 is not kept: with no manager set, the getter answers 0.
    EXPECT_EQ(c.GetTooltipCtrlID(), 0);
    c.AddMTimer();
    EXPECT_EQ(c.IsFocusControl(), 0);
    c.InvalidateRect(&kRect, TRUE);
    EXPECT_EQ(c.OnFocus(1), 0);
    EXPECT_EQ(c.IsFocused(), 0);  // the base never takes the focus itself
}

TEST(ControlKeys, AcceleratorNeedsKeyAndModifiers) {
    // A local subclass, because the accelerator fields are protected and no other test needs to
    // set them.
    struct Accel : TestControl {
        using TestControl::TestControl;
        void Set(UINT key, UINT mods) { m_uAccelKey = key; m_uAccelModifiers = mods; }
    };
    Accel c(nullptr, 1, kRect);
    EXPECT_EQ(c.OnControlKeyDown(0, 1, 0), 0);  // no accelerator: key 0 is not a match
    c.Set('S', 17);
    EXPECT_EQ(c.OnControlKeyDown('S', 1, 17), 1);
    // The key is right but the modifiers are 0 instead of 17. Both must match, or a plain letter
    // would trigger the accelerator.
    EXPECT_EQ(c.OnControlKeyDown('S', 1, 0), 0);
    EXPECT_EQ(c.OnControlKeyDown('T', 1, 17), 0);
}

// ---------------------------------------------------------------- frame cache

namespace {
SIZE BitmapSize(HBITMAP bitmap) {
    // Zeroed first, so a handle that GetObjectW rejects gives a size of 0 by 0 and not stray stack
    // values.
    BITMAP bm = {};
    GetObjectW(bitmap, sizeof(bm), &bm);
    return SIZE{bm.bmWidth, bm.bmHeight};
}
} // namespace

TEST(ControlFrameCache, UpdateMemDCKeepsSameSizeAndReplacesOtherSize) {
    HDC screen = GetDC(nullptr);
    TestControl c(nullptr, 1, kRect);
    EXPECT_EQ(c.GetMemDC(), nullptr);
    // Starts at 0, so the 1 after the first UpdateMemDC comes from that call.
    EXPECT_EQ(c.GetUpdate(), 0);
    c.UpdateMemDC(screen, 40, 10);
    EXPECT_EQ(c.GetUpdate(), 1);
    HDC dc = c.GetMemDC();
    HBITMAP bitmap = c.GetMemBitmap();
    ASSERT_NE(dc, nullptr);
    ASSERT_NE(bitmap, nullptr);
    // The bitmap must be selected into the DC, or drawing would land on the DC's default bitmap.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap);
    EXPECT_EQ(BitmapSize(bitmap).cx, 40);
    EXPECT_EQ(BitmapSize(bitmap).cy, 10);

    // Lowers the flag again, so the next check shows that the path which keeps the surface raises
    // it as well.
    c.SetUpdate(0, 0);
    c.UpdateMemDC(screen, 40, 10);
    EXPECT_EQ(c.GetUpdate(), 1);
    // Equal handles mean that the surface was reused, which is the point of the cache when the
    // size has not changed.
    EXPECT_EQ(c.GetMemDC(), dc);
    EXPECT_EQ(c.GetMemBitmap(), bitmap);

    // Just the width differs, and one differing dimension must be enough. The new handles are
    // checked by size and not against the old ones, since GDI may hand out a freed handle value
    // again.
    c.UpdateMemDC(screen, 80, 10);
    ASSERT_NE(c.GetMemDC(), nullptr);
    EXPECT_EQ(BitmapSize(c.GetMemBitmap()).cx, 80);
    EXPECT_EQ(GetCurrentObject(c.GetMemDC(), OBJ_BITMAP), c.GetMemBitmap());
    ReleaseDC(nullptr, screen);
}

TEST(ControlFrameCache, UpdateAnimateDCAlwaysRemakesItsSurface) {
    HDC screen = GetDC(nullptr);
    TestControl c(nullptr, 1, kRect);
    c.UpdateAnimateDC(screen, 30, 30);
    EXPECT_EQ(c.Animate(), 1);
    ASSERT_NE(c.GetAnimateDC(), nullptr);
    // Draw into it, remake at the same size: the new bitmap is fresh (black).
    RECT r = {0, 0, 30, 30};
    // A stock object, so it must not be deleted.
    HBRUSH white = (HBRUSH)GetStockObject(WHITE_BRUSH);
    FillRect(c.GetAnimateDC(), &r, white);
    // Proves that the fill reached the surface. Without this the black pixel below could simply
    // mean that nothing had been drawn.
    EXPECT_EQ(GetPixel(c.GetAnimateDC(), 5, 5), RGB(255, 255, 255));
    c.UpdateAnimateDC(screen, 30, 30);
    ASSERT_NE(c.GetAnimateDC(), nullptr);
    EXPECT_EQ(GetPixel(c.GetAnimateDC(), 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(c.GetMemDC(), nullptr);  // the frame cache is a separate surface
    ReleaseDC(nullptr, screen);
}

TEST(ControlFrameCache, SetUpdateReachesOverlappingChildrenOnly) {
    TestControl root(nullptr, 1, MRect(0, 0, 100, 100));
    TestControl* inside = root.Add(2, MRect(10, 10, 50, 50));
    TestControl* outside = root.Add(3, MRect(200, 0, 250, 50));
    TestControl* edge = root.Add(4, MRect(100, 0, 150, 50));  // touches only the right edge
    TestControl* grand = inside->Add(5, MRect(20, 20, 30, 30));
    TestControl* grandOut = inside->Add(6, MRect(60, 60, 90, 90));  // meets root, not its parent
    // Sets the flags one by one, so the starting state does not depend on the propagation under
    // test.
    for (MControl* c : std::vector<MControl*>{&root, inside, outside, edge, grand, grandOut}) c->SetUpdate(1, 0);
    root.SetUpdate(0, 0x123456);
    EXPECT_EQ(root.GetUpdate(), 0);
    // The rectangle from 10 to 50 meets the root's 0 to 100, so the change is passed on to this
    // child and from it to grand.
    EXPECT_EQ(inside->GetUpdate(), 0);
    EXPECT_EQ(grand->GetUpdate(), 0);
    EXPECT_EQ(grandOut->GetUpdate(), 1);
    EXPECT_EQ(outside->GetUpdate(), 1);
    // Its left edge, 100, equals the root's right edge. Right edges are exclusive, so the two
    // share no pixel and the flag stays 1.
    EXPECT_EQ(edge->GetUpdate(), 1);
}

TEST(ControlFrameCache, SurfacesDoNotLeak) {
    // 150,000 surfaces made and freed: a leak would exhaust the GDI heap.
    HDC screen = GetDC(nullptr);
    {
        TestControl c(nullptr, 1, kRect);
        for (int i = 0; i < 50000; ++i) {
            // The width alternates 8, 16, 8, so no pass finds its size in the cache and each one
            // must free the old surface and make a new one.
            c.UpdateMemDC(screen, (i & 1) ? 16 : 8, 8);
            if (!c.GetMemDC() || !c.GetMemBitmap()) FAIL() << "surface failed at iteration " << i;
        }
    }
    // Covers the other way out: two surfaces per control, freed by its destructor, give 100,000 on
    // top of the 50,000 above.
    for (int i = 0; i < 50000; ++i) {
        TestControl c(nullptr, 1, kRect);
        c.UpdateMemDC(screen, 8, 8);
        c.UpdateAnimateDC(screen, 4, 4);
        if (!c.GetMemDC() || !c.GetAnimateDC()) FAIL() << "control surface failed at iteration " << i;
    }
    ReleaseDC(nullptr, screen);
}

// ---------------------------------------------------------------- drawing

TEST(ControlDraw, AreasThenSelfThenVisibleChildrenInsideClip) {
    std::vector<std::string> log;
    TestControl root(nullptr, 1, MRect(0, 0, 100, 100));
    // Must come before the Add calls, which copy the pointer into each child. Set later, only the
    // root would log.
    root.drawLog = &log;
    root.Add(10, MRect(0, 0, 20, 20), 1, true);       // area meeting the control
    root.Add(11, MRect(300, 300, 310, 310), 1, true); // area away from the control
    root.Add(12, MRect(0, 0, 20, 20), 0, true);       // invisible area
    TestControl* a = root.Add(2, MRect(10, 10, 40, 40));
    a->Add(5, MRect(12, 12, 20, 20));
    root.Add(3, MRect(20, 20, 30, 30), 0);            // invisible child
    root.Add(4, MRect(150, 0, 180, 30));              // outside the parent, inside the clip
    root.Add(6, MRect(400, 400, 410, 410));           // outside the clip
    HDC screen = GetDC(nullptr);
    // DrawControl receives the DC by reference, so a copy is handed in and screen keeps the handle
    // that ReleaseDC needs.
    HDC dc = screen;
    root.Draw(dc, MRect(0, 0, 200, 200));
    // The 4 shows that a child is tested against the clip and not against its parent: it starts at
    // x = 150, beyond the root's 100 but within the clip's 200. The 5 directly after the 2 shows
    // that a child's own children are drawn before its next sibling.
    EXPECT_EQ(log, (std::vector<std::string>{"10", "1", "2", "5", "4"}));

    log.clear();
    // Starts exactly where the root ends. Right and bottom edges are exclusive, so a shared corner
    // is no overlap.
    root.Draw(dc, MRect(100, 100, 200, 200));  // clip does not meet the control
    EXPECT_TRUE(log.empty());
    root.SetVisible(0, 0);
    // Its children are still flagged visible. Hiding the parent is enough to keep the whole
    // subtree from being drawn.
    root.Draw(dc, MRect(0, 0, 200, 200));
    EXPECT_TRUE(log.empty());
    ReleaseDC(nullptr, screen);
}

// ---------------------------------------------------------------- invalidation (with a manager)

TEST(ControlInvalidate, InvalidatesTheRectOrTheWholeLayeredWindow) {
    struct Bound : TestControl {
        using TestControl::TestControl;
        // Stays null until InitControl runs, so the check below shows that SetManager calls it and
        // passes its own argument on.
        PaintManager* initWith = nullptr;
        void InitControl(PaintManager* pm) override { initWith = pm; }
    };
    HWND hwnd = MakePlainWindow(200, 150);
    ASSERT_NE(hwnd, nullptr);
    PaintManager pm;
    pm.Init(hwnd, nullptr);
    Bound c(nullptr, 1, kRect);
    c.SetManager(&pm);
    EXPECT_EQ(c.GetManager(), &pm);
    EXPECT_EQ(c.initWith, &pm);

    // Lets pending messages run and then empties the update region, so that what is read below
    // comes from the InvalidateRect call alone.
    PumpFor(50);
    ValidateRect(hwnd, nullptr);
    const MRect part(10, 10, 30, 40);
    c.InvalidateRect(&part, FALSE);
    RECT update = {};
    // FALSE keeps the query free of side effects: it does not erase the background.
    GetUpdateRect(hwnd, &update, FALSE);
    EXPECT_TRUE(MRect(update) == part);

    // Removes the first rectangle. Left in place, it would be merged with the next one and blur
    // the comparison.
    ValidateRect(hwnd, nullptr);
    pm.SetLayeredWindow(1);
    c.InvalidateRect(&part, FALSE);
    GetUpdateRect(hwnd, &update, FALSE);
    RECT client;
    GetClientRect(hwnd, &client);
    // The same small rectangle was passed, yet in layered mode the whole client area becomes
    // invalid.
    EXPECT_TRUE(MRect(update) == client);

    DestroyWindow(hwnd);
    c.InvalidateRect(&part, FALSE);  // the window is gone: nothing
}
