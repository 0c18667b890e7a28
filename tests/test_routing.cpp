// Paint manager message routing: controls answering first, hover, press,
// capture and focus, caption drag, wheel, keys, Tab order, size limits,
// deactivation, reflection to child windows, drag arming and handlers that
// remove controls while a message walks the list.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <atomic>
#include <thread>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

using Log = std::vector<std::string>;

// A control that logs every hook the router reaches and answers as told.
struct Probe : MControl {
    std::string name;
    Log* log;
    // Points at a counter in the test that several probes can share. It grows when a probe is
    // really deleted, which may be later than its removal from the list.
    int* deaths = nullptr;
    UINT answerMessage = 0;  // OnWindowMessage answers this message
    bool logMoves = false;   // log the moves offered through OnWindowMessage
    // A press and a scroll count as handled by default, while a key is declined, so that the
    // router goes on to offer it to the other controls.
    int downResult = 1, scrollResult = 1, keyResult = 0;
    std::function<void()> onDown, onMove, onKey, onWindowMessage;
    Probe(const std::string& n, Log* l, MRect rect) : MControl(nullptr, 0, rect, 1, 1, 1), name(n), log(l) {}
    ~Probe() override {
        if (deaths) ++*deaths;
    }
    void Say(const std::string& what) { log->push_back(name + ":" + what); }
    static std::string At(MPoint pt) { return "(" + std::to_string(pt.x) + "," + std::to_string(pt.y) + ")"; }

    int DrawControl(HDC&, MRect) override { return 1; }
    // The offer made to the controls before any hit test. Presses are logged without condition,
    // but moves only on request, because tests compare whole logs. The hook runs before the
    // logging, so a control that removes others from its hook still logs its own entry.
    LRESULT OnWindowMessage(UINT msg, UINT, LONG) override {
        if (onWindowMessage && msg == WM_MOUSEMOVE) onWindowMessage();
        if (msg == WM_LBUTTONDOWN) Say("msg-down");
        if (msg == WM_MOUSEMOVE && logMoves) Say("msg-move");
        return answerMessage && msg == answerMessage ? 1 : 0;
    }
    int SetControlFocus(int focus) override {
        Say("focus" + std::to_string(focus));
        // The override replaces the base behaviour, so it has to keep the focus flag up to date
        // itself.
        m_bFocused = focus;
        return 0;
    }
    int OnControlMouseMove(UINT, MPoint pt) override {
        if (onMove) onMove();
        // Only the move to (-1,-1), which tells a control that the pointer has left, has a
        // negative x here. Ordinary moves stay out of the log.
        if (pt.x < 0) Say("move" + At(pt));
        return 0;
    }
    int OnControlLButtonDown(UINT, MPoint pt) override {
        Say("down" + At(pt));
        // The hook may remove this very probe, and downResult is read after it returns. That works
        // only because the manager puts off the deletion until the handler is done.
        if (onDown) onDown();
        return downResult;
    }
    int OnControlLButtonUp(UINT, MPoint pt) override {
        Say("up" + At(pt));
        return 1;
    }
    int OnControlRButtonDown(UINT, MPoint pt) override {
        Say("rdown" + At(pt));
        return 1;
    }
    int OnControlRButtonUp(UINT, MPoint pt) override {
        Say("rup" + At(pt));
        return 1;
    }
    int OnControlScroll(int type, UINT direction, MPoint) override {
        Say("scroll" + std::to_string(type) + "/" + std::to_string(direction));
        return scrollResult;
    }
    int OnControlKeyDown(UINT key, UINT, UINT modifiers) override {
        Say("key" + std::to_string(key) + "/" + std::to_string(modifiers));
        if (onKey) onKey();
        return keyResult;
    }
    // Gives the drag something to show: the arming test expects a drag image to be held while a
    // drag is armed.
    HBITMAP GetControlDropBitmap() override { return CreateBitmap(8, 8, 1, 32, nullptr); }
};

// A paint manager with its protected state open to the tests.
struct TestManager : PaintManager {
    using PaintManager::m_bCaptured;
    using PaintManager::m_bDragArmed;
    using PaintManager::m_bLeftPressed;
    using PaintManager::m_bMouseTracking;
    using PaintManager::m_hDragImage;
    using PaintManager::m_pDragSource;
    using PaintManager::OnWindowPosChanged;
};

// A plain window whose procedure hands every message to its paint manager.
struct RoutedWindow {
    TestManager pm;
    HWND hwnd = nullptr;
    std::vector<MSG> seen;  // caption drags, moves and sizes the window received

    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
        auto* self = (RoutedWindow*)GetWindowLongPtrW(h, GWLP_USERDATA);
        // Messages sent during CreateWindowExW arrive before the constructor has stored the
        // pointer, so they go to the default procedure and never reach a manager that has no
        // window yet.
        if (!self) return DefWindowProcW(h, msg, w, l);
        if (msg == WM_NCLBUTTONDOWN || msg == WM_MOVE || msg == WM_SIZE) {
            // Recording does not consume a move or a size: both go on to the manager below. Only
            // the caption press ends here.
            self->seen.push_back(MSG{h, msg, w, l, 0, {}});
            if (msg == WM_NCLBUTTONDOWN) return 0;  // no system move loop in tests
        }
        // A zero answer means the default procedure runs too. Tests that need the router's own
        // zero call pm.OnWindowMessage directly instead of Send.
        if (LRESULT r = self->pm.OnWindowMessage(msg, w, l)) return r;
        return DefWindowProcW(h, msg, w, l);
    }

    RoutedWindow() {
        // The window class lasts for the whole process while each test makes its own window, so it
        // is registered once.
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = Proc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"QelvoRoutingTest";
            wc.style = CS_DBLCLKS;
            RegisterClassW(&wc);
            registered = true;
        }
        hwnd = CreateWindowExW(0, L"QelvoRoutingTest", L"routing", WS_POPUP | WS_VISIBLE, 10, 10, 400, 300,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, (LONG_PTR)this);
        pm.Init(hwnd, nullptr);
    }
    ~RoutedWindow() {
        // Runs while pm is still alive, since members are destroyed after the destructor's body.
        // The manager can therefore still handle the messages that DestroyWindow sends.
        if (IsWindow(hwnd)) DestroyWindow(hwnd);  // WM_NCDESTROY releases the controls
    }

    // The manager's list owns the probe, so the returned pointer is dead once the control is
    // removed and deleted. The order of the Add calls is the order in which the router offers
    // messages.
    Probe* Add(const std::string& name, Log* log, MRect rect) {
        auto* probe = new Probe(name, log, rect);
        pm.GetControls()->push_back(probe);
        probe->SetManager(&pm);
        return probe;
    }
    LRESULT Send(UINT msg, WPARAM w, LPARAM l) { return SendMessageW(hwnd, msg, w, l); }
    // A move with the real pointer put there too, so leave tracking holds.
    LRESULT Move(int x, int y, WPARAM keys = 0) {
        PointerAt(hwnd, x, y);
        return Send(WM_MOUSEMOVE, keys, MAKELPARAM(x, y));
    }
    LRESULT Down(int x, int y) { return Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    LRESULT Up(int x, int y) { return Send(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    // Counts only what Proc records, that is WM_NCLBUTTONDOWN, WM_MOVE and WM_SIZE. The result is
    // zero for any other message.
    int Count(UINT msg) const {
        int n = 0;
        for (const MSG& m : seen) n += m.message == msg;
        return n;
    }
};


bool Contains(const Log& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

} // namespace

// ---------------------------------------------------------------- hover

TEST(RoutingHover, LastControlUnderThePointerWinsAndStaysWhileInside) {
    RoutedWindow w;
    Log log;
    Probe* a = w.Add("a", &log, MRect(10, 10, 110, 110));
    Probe* b = w.Add("b", &log, MRect(60, 60, 160, 160));
    Probe* deaf = w.Add("deaf", &log, MRect(0, 0, 400, 300));
    // It covers the whole window and is last in the list, so it would win each hit test below if
    // this flag were ignored.
    deaf->SetRresponse(0);  // never the hover

    // (80,80) lies in all three rectangles, and b is the last of them that responds.
    EXPECT_EQ(w.Move(80, 80), 1);
    EXPECT_EQ(w.pm.m_bMouseTracking, 1);
    EXPECT_EQ(w.pm.GetHoverControl(), b);
    w.Move(65, 65);  // over both: b keeps it
    EXPECT_EQ(w.pm.GetHoverControl(), b);
    w.Move(30, 30);  // out of b: hit test again
    EXPECT_EQ(w.pm.GetHoverControl(), a);
    w.Move(300, 250);
    EXPECT_EQ(w.pm.GetHoverControl(), nullptr);
}

TEST(RoutingHover, MouseLeaveDropsTheHoverUnlessAPressHoldsIt) {
    RoutedWindow w;
    Log log;
    Probe* a = w.Add("a", &log, MRect(10, 10, 110, 110));
    w.Move(50, 50);
    ASSERT_EQ(w.pm.GetHoverControl(), a);
    w.Down(50, 50);
    // The press keeps the hover, but tracking ends all the same: the system reports a leave once
    // per request, so the flag must drop for a later move to ask again.
    w.Send(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(w.pm.GetHoverControl(), a);
    EXPECT_EQ(w.pm.m_bMouseTracking, 0);
    w.Up(50, 50);
    w.Move(50, 50);
    log.clear();
    w.Send(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(w.pm.GetHoverControl(), nullptr);
    // The control learns of the leave as a move to (-1,-1), a point outside its rectangle.
    EXPECT_TRUE(Contains(log, "a:move(-1,-1)"));
}

// ---------------------------------------------------------------- press, capture, focus

TEST(RoutingPress, PressCapturesAndFocusesAndAReleaseOutsideDropsTheHover) {
    RoutedWindow w;
    Log log;
    Probe* a = w.Add("a", &log, MRect(10, 10, 110, 110));
    Probe* b = w.Add("b", &log, MRect(200, 10, 300, 110));
    // Focus starts on b, so that the press has to take it away and the order of the calls shows in
    // the log.
    w.pm.SetFocusControl(b);
    w.Move(50, 50);
    log.clear();

    EXPECT_EQ(w.Down(50, 50), 1);
    EXPECT_EQ(GetCapture(), w.hwnd);
    EXPECT_EQ(w.pm.IsCaptured(), 1);
    EXPECT_EQ(w.pm.m_bLeftPressed, 1);
    EXPECT_EQ(w.pm.GetFocusControl(), a);
    // The press is first offered to every control in list order, then the old focus is told, then
    // the hover gets the press. There is no "a:focus1": a becomes the focus control without a
    // SetControlFocus(1) call, unlike with Tab.
    EXPECT_EQ(log, (Log{"a:msg-down", "b:msg-down", "b:focus0", "a:down(50,50)"}));

    w.Move(250, 50, MK_LBUTTON);  // a press keeps its hover
    EXPECT_EQ(w.pm.GetHoverControl(), a);
    // The release goes to a although the pointer is over b. The hover is then empty, not b,
    // because a new hover is found only by a move.
    w.Up(250, 50);
    EXPECT_TRUE(Contains(log, "a:up(250,50)"));
    EXPECT_EQ(w.pm.GetHoverControl(), nullptr);
    EXPECT_EQ(w.pm.IsCaptured(), 0);
    EXPECT_NE(GetCapture(), w.hwnd);
    EXPECT_EQ(w.pm.m_bLeftPressed, 0);
}

TEST(RoutingPress, RightButtonFocusesAndCapturesWithoutPressOrDrag) {
    RoutedWindow w;
    Log log;
    Probe* a = w.Add("a", &log, MRect(10, 10, 110, 110));
    // Makes a a drag source, so the check on m_bDragArmed shows that the right button does not arm
    // a drag even where the left one would.
    a->SetDragDrop(1);
    w.Move(50, 50);
    EXPECT_EQ(w.Send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 40)), 1);
    EXPECT_TRUE(Contains(log, "a:rdown(40,40)"));
    EXPECT_EQ(w.pm.GetFocusControl(), a);
    EXPECT_EQ(w.pm.IsCaptured(), 1);
    EXPECT_EQ(w.pm.m_bLeftPressed, 0);
    EXPECT_EQ(w.pm.m_bDragArmed, 0);
    w.Send(WM_RBUTTONUP, 0, MAKELPARAM(40, 40));
    EXPECT_TRUE(Contains(log, "a:rup(40,40)"));
    EXPECT_EQ(w.pm.IsCaptured(), 0);
    EXPECT_EQ(w.pm.GetHoverControl(), a);  // released inside
}

TEST(RoutingPress, ControlAnsweringTheMessageStopsTheRouting) {
    RoutedWindow w;
    Log log;
    // The gate lies far from the pointer, which shows that the offer is made without a hit test.
    // It also stands before a in the list, so its answer keeps a from being offered the press at
    // all.
    Probe* gate = w.Add("gate", &log, MRect(300, 200, 310, 210));
    Probe* a = w.Add("a", &log, MRect(10, 10, 110, 110));
    w.Move(50, 50);
    ASSERT_EQ(w.pm.GetHoverControl(), a);
    gate->answerMessage = WM_LBUTTONDOWN;
    log.clear();
    // The router answers 0 so the default procedure still sees the press.
    EXPECT_EQ(w.pm.OnWindowMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50)), 0);
    EXPECT_EQ(log, (Log{"gate:msg-down"}));
    EXPECT_EQ(w.pm.GetFocusControl(), nullptr);
    EXPECT_EQ(w.pm.IsCaptured(), 0);
}

TEST(RoutingPress, PressOnNothingDragsTheWindowByItsCaption) {
    RoutedWindow w;
    Log log;
    w.Add("a", &log, MRect(10, 10, 110, 110));
    w.pm.SetCaptionRect(MRect(0, 0, 400, 40));
    // The point is inside the caption and right of a, so there is no hover to take the press and
    // the window gets a caption press instead.
    w.Move(200, 20);
    w.Down(200, 20);
    ASSERT_EQ(w.Count(WM_NCLBUTTONDOWN), 1);
    EXPECT_EQ(w.seen.back().wParam, (WPARAM)HTCAPTION);
    EXPECT_EQ(w.seen.back().lParam, MAKELPARAM(200, 20));
    w.Up(200, 20);

    w.Down(200, 100);  // outside the caption
    w.Up(200, 100);
    w.pm.EnableWndDrag(0);
    w.Down(200, 20);
    w.Up(200, 20);
    w.pm.EnableWndDrag(1);
    w.Move(50, 20);
    w.Down(50, 20);  // a control took it
    // Still the one drag from the start: a press below the caption, one with dragging switched off
    // and one on a control inside the caption added none.
    EXPECT_EQ(w.Count(WM_NCLBUTTONDOWN), 1);
}

// ---------------------------------------------------------------- wheel and keys

TEST(RoutingWheel, EachNotchIsOneStepAndSmallDeltasDoNothing) {
    RoutedWindow w;
    Log log;
    Probe* a = w.Add("a", &log, MRect(10, 10, 110, 110));
    w.Move(50, 50);
    // Wheel messages carry screen coordinates, unlike the button messages, which carry client
    // ones.
    POINT screen = {50, 50};
    ClientToScreen(w.hwnd, &screen);
    const LPARAM at = MAKELPARAM(screen.x, screen.y);
    struct Case { short delta; LRESULT result; Log expected; };
    // The number of steps is the delta divided by 120 without its remainder: -240 gives two steps
    // in direction 1, 120 one step in direction 0, and 60 or -119 none. The answer is 1 only when
    // a step was taken.
    const Case cases[] = {
        {-240, 1, {"a:scroll1/1", "a:scroll1/1"}},
        {120, 1, {"a:scroll1/0"}},
        {60, 0, {}},
        {-119, 0, {}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(w.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, c.delta), at), c.result) << c.delta;
        EXPECT_EQ(log, c.expected) << c.delta;
    }
    a->scrollResult = 0;  // nobody scrolls: no step taken
    EXPECT_EQ(w.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, -120), at), 0);
}

TEST(RoutingKeys, KeysCarryTheModifierCodeAndReachHoverFirst) {
    RoutedWindow w;
    Log log;
    Probe* a = w.Add("a", &log, MRect(10, 10, 110, 110));
    Probe* b = w.Add("b", &log, MRect(200, 10, 300, 110));
    (void)a;
    w.Move(250, 50);
    ASSERT_EQ(w.pm.GetHoverControl(), b);
    struct Case { std::initializer_list<int> keys; UINT code; };
    // The code is a single number, not a set of flags. Control and Alt together have their own
    // value, 19, and Shift is lost beside either of them.
    const Case cases[] = {
        {{}, 0},
        {{VK_SHIFT}, 16},
        {{VK_CONTROL}, 17},
        {{VK_MENU}, 18},
        {{VK_CONTROL, VK_SHIFT}, 17},
        {{VK_MENU, VK_SHIFT}, 18},
        {{VK_CONTROL, VK_MENU}, 19},
    };
    for (const Case& c : cases) {
        HeldKeys held(c.keys);
        log.clear();
        EXPECT_EQ(w.Send(WM_KEYDOWN, 'K', 0), 1);
        // b (the hover) declines, so every control is offered it in list order.
        const std::string k = std::to_string('K') + "/" + std::to_string(c.code);
        // b appears twice, first as the hover and then in its place in the list. The message is
        // still answered with 1 although nobody took the key.
        EXPECT_EQ(log, (Log{"b:key" + k, "a:key" + k, "b:key" + k})) << c.code;
    }
    b->keyResult = 1;
    log.clear();
    // WM_SYSKEYDOWN is answered, so the default procedure never sees Alt+F4.
    EXPECT_EQ(w.pm.OnWindowMessage(WM_SYSKEYDOWN, VK_F4, 0), 1);
    // The hover took the key, so the walk over the list never started.
    EXPECT_EQ(log.size(), 1u);
    // Key releases are not routed to the controls.
    EXPECT_EQ(w.pm.OnWindowMessage(WM_KEYUP, 'K', 0), 0);
}

TEST(RoutingKeys, TabMovesTheFocusInsideTheModalLoop) {
    RoutedWindow w;
    Log log;
    Probe* a = w.Add("a", &log, MRect(0, 0, 10, 10));
    Probe* skip = w.Add("skip", &log, MRect(0, 0, 10, 10));  // not a tab stop
    Probe* b = w.Add("b", &log, MRect(0, 0, 10, 10));
    Probe* hidden = w.Add("hidden", &log, MRect(0, 0, 10, 10));
    Probe* c = w.Add("c", &log, MRect(0, 0, 10, 10));
    (void)skip;
    // All the rectangles are the same, so the Tab order can come only from the list. That leaves
    // a, b and c: skip is no tab stop and hidden is made invisible below.
    for (Probe* p : {a, b, hidden, c}) p->SetTabStop(1);
    hidden->SetControlVisible(0);

    MSG tab = {w.hwnd, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    struct Step { std::initializer_list<int> keys; int consumed; Probe* focus; };
    // The steps build on each other, each starting from the focus the one before it left. With
    // Control or Alt held, Tab is not consumed and the focus stays on b.
    const Step steps[] = {
        {{}, 1, a},          // no focus: the first eligible
        {{}, 1, b},
        {{}, 1, c},
        {{}, 1, a},          // wraps
        {{VK_SHIFT}, 1, c},  // backward, wrapping
        {{VK_SHIFT}, 1, b},
        {{VK_CONTROL}, 0, b},
        {{VK_MENU, VK_SHIFT}, 0, b},
    };
    for (const Step& s : steps) {
        HeldKeys held(s.keys);
        EXPECT_EQ(w.pm.PreTranslateMessage(&tab), s.consumed);
        EXPECT_EQ(w.pm.GetFocusControl(), s.focus) << s.focus->name;
    }
    EXPECT_TRUE(Contains(log, "b:focus0"));
    EXPECT_TRUE(Contains(log, "c:focus1"));
    MSG other = {w.hwnd, WM_KEYDOWN, 'A', 0, 0, {}};
    EXPECT_EQ(w.pm.PreTranslateMessage(&other), 0);

    // A focus that is no top-level control gives no Tab target.
    Probe child("child", &log, MRect(0, 0, 1, 1));
    w.pm.SetFocusControl(&child);
    EXPECT_EQ(w.pm.GetNextFocusableControl(), nullptr);
    EXPECT_EQ(w.pm.GetPrevFocusableControl(), nullptr);
    w.pm.SetFocusControl(nullptr);
}

// ---------------------------------------------------------------- window messages

TEST(RoutingWindow, SizeLimitsLeaveTheMaximisedWindowOnTheWorkArea) {
    RoutedWindow w;
    w.pm.SetWindowMaxSize(800, 600);
    // This sets the smallest size, the one that comes back as ptMinTrackSize.
    w.pm.SetWindowMixSize(200, 100);
    MINMAXINFO info = {};
    // A value above the limit, so the checks can tell a field that was written from one that was
    // left alone.
    info.ptMaxTrackSize = {5000, 5000};
    EXPECT_EQ(w.Send(WM_GETMINMAXINFO, 0, (LPARAM)&info), 1);
    RECT work = {};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(info.ptMaxTrackSize.x, 800);
    EXPECT_EQ(info.ptMaxTrackSize.y, 600);
    EXPECT_EQ(info.ptMinTrackSize.x, 200);
    EXPECT_EQ(info.ptMinTrackSize.y, 100);
    // The track sizes bound resizing by the user, while ptMaxSize and ptMaxPosition place the
    // maximised window. They follow the work area and ignore the 800 by 600 limit.
    EXPECT_EQ(info.ptMaxSize.x, work.right - work.left);
    EXPECT_EQ(info.ptMaxSize.y, work.bottom - work.top);
    EXPECT_EQ(info.ptMaxPosition.x, work.left);
    EXPECT_EQ(info.ptMaxPosition.y, work.top);

    w.pm.SetWindowMaxSize(0, 0);  // no limit: the system's value stays
    info.ptMaxTrackSize = {5000, 5000};
    w.Send(WM_GETMINMAXINFO, 0, (LPARAM)&info);
    EXPECT_EQ(info.ptMaxTrackSize.x, 5000);
}

TEST(RoutingWindow, DeactivationReleasesAHeldPressNowhere) {
    RoutedWindow w;
    Log log;
    Probe* a = w.Add("a", &log, MRect(10, 10, 110, 110));
    a->SetDragDrop(1);
    w.Move(50, 50);
    w.Down(50, 50);
    ASSERT_EQ(w.pm.m_bDragArmed, 1);
    log.clear();
    // Windows carries on with a deactivation only when this message is answered with a non-zero
    // value.
    EXPECT_EQ(w.pm.OnWindowMessage(WM_NCACTIVATE, FALSE, 0), 1);
    // The held control gets its release at (-1,-1), outside its rectangle, so it does not look
    // like a release on the control. No separate leave move follows.
    EXPECT_EQ(log, (Log{"a:up(-1,-1)"}));
    EXPECT_EQ(w.pm.GetHoverControl(), nullptr);
    EXPECT_EQ(w.pm.m_bLeftPressed, 0);
    EXPECT_EQ(w.pm.IsCaptured(), 0);
    EXPECT_NE(GetCapture(), w.hwnd);
    EXPECT_EQ(w.pm.m_bMouseTracking, 0);
    EXPECT_EQ(w.pm.m_bDragArmed, 0);

    w.pm.OnWindowMessage(WM_NCACTIVATE, TRUE, 0);
    w.Move(50, 50);
    log.clear();
    w.pm.OnWindowMessage(WM_NCACTIVATE, FALSE, 0);
    // With no button held there is no release to deliver, and the hover gets the leave move
    // instead.
    EXPECT_EQ(log, (Log{"a:move(-1,-1)"}));
    EXPECT_EQ(w.pm.GetHoverControl(), nullptr);
}

TEST(RoutingWindow, PositionChangeSendsMoveAndSize) {
    RoutedWindow w;
    // A made-up position handed straight to the handler; the window itself does not move. The
    // handler has to pass on x and y as a move to (5,6) and cx and cy as a size of 70 by 80.
    WINDOWPOS pos = {w.hwnd, nullptr, 5, 6, 70, 80, 0};
    // Drops the moves and sizes recorded so far, so that only those of this call are searched.
    w.seen.clear();
    EXPECT_EQ(w.pm.OnWindowPosChanged(&pos), 1);
    bool move = false, size = false;
    for (const MSG& m : w.seen) {
        if (m.message == WM_MOVE && m.lParam == MAKELPARAM(5, 6)) move = true;
        if (m.message == WM_SIZE && m.lParam == MAKELPARAM(70, 80)) size = true;
    }
    EXPECT_TRUE(move);
    EXPECT_TRUE(size);
    EXPECT_EQ(w.pm.OnWindowPosChanged(nullptr), 1);
}

// ---------------------------------------------------------------- reflection

namespace {
// Stands in for a native child control. It records the messages in the reflected range and answers
// them with 0x77, which lets the test see that the child's answer travels back to the sender of
// the original message.
struct ReflectSink {
    std::vector<MSG> got;
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
        if (msg >= WM_REFLECT_BASE && msg < WM_REFLECT_BASE + 0x1000) {
            auto* self = (ReflectSink*)GetWindowLongPtrW(h, GWLP_USERDATA);
            if (self) self->got.push_back(MSG{h, msg, w, l, 0, {}});
            return 0x77;
        }
        return DefWindowProcW(h, msg, w, l);
    }
    static HWND Make(ReflectSink* sink, DWORD style, HWND parent) {
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = Proc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"QelvoReflectSink";
            RegisterClassW(&wc);
            registered = true;
        }
        // Without WS_EX_NOPARENTNOTIFY, a child would send WM_PARENTNOTIFY to its parent when it
        // is created and destroyed.
        HWND h = CreateWindowExW(WS_EX_NOPARENTNOTIFY, L"QelvoReflectSink", L"", style, 0, 0, 20, 20, parent,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(h, GWLP_USERDATA, (LONG_PTR)sink);
        return h;
    }
};
} // namespace

TEST(RoutingReflection, OnlyChildrenAndOwnedWindowsOfTheThreadGetTheirMessagesBack) {
    RoutedWindow w;
    ReflectSink sink;
    HWND child = ReflectSink::Make(&sink, WS_CHILD | WS_VISIBLE, w.hwnd);
    ASSERT_TRUE(child) << GetLastError();
    // A popup given a parent handle becomes a window owned by it, not a child. The next window has
    // no owner at all.
    HWND owned = ReflectSink::Make(&sink, WS_POPUP, w.hwnd);
    HWND stranger = ReflectSink::Make(&sink, WS_POPUP, nullptr);

    const WPARAM cmd = MAKEWPARAM(5, EN_CHANGE);
    EXPECT_EQ(w.Send(WM_COMMAND, cmd, (LPARAM)child), 0x77);
    ASSERT_EQ(sink.got.size(), 1u);
    // The reflected number is the base 0x2000 plus the original: WM_COMMAND is 0x111,
    // WM_CTLCOLOREDIT 0x133 and WM_CTLCOLORSTATIC 0x138. Both parameters are passed on as they
    // were.
    EXPECT_EQ(sink.got[0].message, 0x2111u);
    EXPECT_EQ(sink.got[0].wParam, cmd);
    EXPECT_EQ(sink.got[0].lParam, (LPARAM)child);
    EXPECT_EQ(w.Send(WM_CTLCOLOREDIT, 1, (LPARAM)owned), 0x77);
    EXPECT_EQ(w.Send(WM_CTLCOLORSTATIC, 1, (LPARAM)child), 0x77);
    ASSERT_EQ(sink.got.size(), 3u);
    EXPECT_EQ(sink.got[1].message, 0x2133u);
    EXPECT_EQ(sink.got[2].message, 0x2138u);

    // None of these handles may be sent to: an unrelated window of the same thread, no window, and
    // a number that is not expected to be a window.
    EXPECT_EQ(w.pm.OnWindowMessage(WM_COMMAND, cmd, (LPARAM)stranger), 0);
    EXPECT_EQ(w.pm.OnWindowMessage(WM_COMMAND, cmd, 0), 0);
    EXPECT_EQ(w.pm.OnWindowMessage(WM_COMMAND, cmd, (LPARAM)0x12345678), 0);
    EXPECT_EQ(sink.got.size(), 3u);

    // A child made by another thread that is not pumping: sending to it
    // would hang, so it must not be sent to.
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND foreign = nullptr;
    std::atomic<bool> finished{false};
    std::thread other([&] {
        HWND h = ReflectSink::Make(&sink, WS_CHILD, w.hwnd);
        // The handle is handed to the main thread with an interlocked write and read there in the
        // same way.
        InterlockedExchangePointer((PVOID*)&foreign, h);
        WaitForSingleObject(release, INFINITE);
        DestroyWindow(h);
        finished = true;
    });
    // The main thread has to pump while it waits, because creating a child of its window from
    // another thread can send messages to it.
    ASSERT_TRUE(PumpUntil([&] { return InterlockedCompareExchangePointer((PVOID*)&foreign, nullptr, nullptr); }));
    // If the router did send to the other thread, the call would not return while that thread
    // waits for the event. The watchdog bounds the wait.
    WithWatchdog(10000, [&] { EXPECT_EQ(w.pm.OnWindowMessage(WM_COMMAND, cmd, (LPARAM)foreign), 0); },
                 "reflection to another thread");
    SetEvent(release);
    // Destroying the child can again involve the parent's thread, so the test pumps until that is
    // done and only then joins.
    PumpUntil([&] { return finished.load(); });
    other.join();
    CloseHandle(release);
    EXPECT_EQ(sink.got.size(), 3u);
    // It has no owner, so it would outlive w. The child and the owned popup go with w's window.
    DestroyWindow(stranger);
}

// ---------------------------------------------------------------- drag arming

TEST(RoutingDrag, NoArmedDragOutlivesARelease) {
    RoutedWindow w;
    Log log;
    Probe* drag = w.Add("drag", &log, MRect(10, 10, 110, 110));
    Probe* plain = w.Add("plain", &log, MRect(200, 10, 300, 110));
    drag->SetDragDrop(1);
    (void)plain;

    w.Move(50, 50);
    w.Down(50, 50);
    EXPECT_EQ(w.pm.m_bDragArmed, 1);
    EXPECT_EQ(w.pm.m_pDragSource, drag);
    EXPECT_NE(w.pm.m_hDragImage.Get(), nullptr);
    w.Up(50, 50);
    EXPECT_EQ(w.pm.m_bDragArmed, 0);
    EXPECT_EQ(w.pm.m_pDragSource, nullptr);
    EXPECT_EQ(w.pm.m_hDragImage.Get(), nullptr);
    // A later held move does not start a drag: the window keeps routing it.
    w.Move(51, 50, MK_LBUTTON);
    EXPECT_EQ(w.pm.GetHoverControl(), drag);

    struct Case { const char* name; int x; std::function<void()> prepare; };
    const Case cases[] = {
        {"press on a plain control", 250, [] {}},
        {"press on nothing", 350, [] {}},
        {"press on a disabled drag control", 50, [&] { drag->SetControlEnabled(0); }},
    };
    for (const Case& c : cases) {
        // The last case disables the control, so each pass begins by enabling it again.
        drag->SetControlEnabled(1);
        w.Move(50, 50);
        w.Down(50, 50);  // armed, and the release never came
        ASSERT_EQ(w.pm.m_bDragArmed, 1) << c.name;
        // While a press is held the hover does not change. Clearing the flag by hand imitates the
        // lost release and lets the next move find the control at c.x, so that the second press
        // meets an armed drag left over from the first.
        w.pm.m_bLeftPressed = 0;  // let the hit test move the hover
        // Has to come after the arming press, because a disabled control would not arm the drag.
        c.prepare();
        w.Move(c.x, 50);
        w.Down(c.x, 50);
        EXPECT_EQ(w.pm.m_bDragArmed, 0) << c.name;
        EXPECT_EQ(w.pm.m_pDragSource, nullptr) << c.name;
        w.Up(c.x, 50);
    }
}

TEST(RoutingDrag, ArmedDragStartsAtTheFirstShortStepAndEnds) {
    RoutedWindow w;
    Log log;
    Probe* drag = w.Add("drag", &log, MRect(10, 10, 110, 110));
    drag->SetDragDrop(1);
    w.Move(50, 50);
    w.Down(50, 50);
    ASSERT_EQ(w.pm.m_bDragArmed, 1);
    // Long steps on both axes only move the drag point.
    w.Move(20, 20, MK_LBUTTON);
    w.Move(60, 60, MK_LBUTTON);
    EXPECT_EQ(w.pm.m_bDragArmed, 1);
    // The whole drag runs inside this one message, so the checks that follow see the state after
    // its end. The watchdog guards against a drag that does not finish.
    WithWatchdog(20000, [&] { EXPECT_EQ(w.Move(61, 60, MK_LBUTTON), 1); }, "control drag");
    EXPECT_EQ(w.pm.m_bDragArmed, 0);
    EXPECT_EQ(w.pm.m_bLeftPressed, 0);
    EXPECT_EQ(w.pm.IsCaptured(), 0);
    RECT clip = {}, screen = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)};
    screen.right = screen.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    screen.bottom = screen.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    GetClipCursor(&clip);
    // A clip rectangle equal to the whole virtual screen means that the pointer is no longer
    // confined.
    EXPECT_TRUE(EqualRect(&clip, &screen));
}

// ---------------------------------------------------------------- removal during routing

TEST(RoutingRemoval, HandlersMayRemoveControlsWhileAMessageWalksTheList) {
    RoutedWindow w;
    Log log;
    int deaths = 0;
    Probe* first = w.Add("first", &log, MRect(10, 10, 110, 110));
    Probe* killer = w.Add("killer", &log, MRect(200, 10, 300, 110));
    // It shares its rectangle with first and lies under the pointer, so either could become the
    // hover if the router did not notice that they were removed.
    Probe* last = w.Add("last", &log, MRect(10, 10, 110, 110));
    for (Probe* p : {first, killer, last}) {
        p->deaths = &deaths;
        p->logMoves = true;
    }

    // During the offer of a move: the earlier and the later control go.
    bool fired = false;
    killer->onWindowMessage = [&] {
        // The hook runs for every later move as well, when both pointers are already dead.
        if (fired) return;
        fired = true;
        w.pm.RemoveControl(first);
        w.pm.RemoveControl(last);
        EXPECT_EQ(deaths, 0);  // nothing is deleted under the walk
    };
    log.clear();
    w.Move(50, 50);
    // Both are deleted once the message has been routed, before Send returns to the test.
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(w.pm.GetControls()->size(), 1u);
    EXPECT_EQ(w.pm.GetHoverControl(), nullptr);  // no hover from a dead control
    EXPECT_EQ(log, (Log{"first:msg-move", "killer:msg-move"}));  // the removed later one is skipped
    killer->logMoves = false;

    // During the hit test: a control under the pointer goes after it was found.
    Probe* target = w.Add("target", &log, MRect(10, 10, 110, 110));
    // It lies away from the pointer, yet its move handler runs during the hit test. Being after
    // target in the list, it removes a control that the test has already picked.
    Probe* remover = w.Add("remover", &log, MRect(300, 200, 310, 210));
    target->deaths = remover->deaths = &deaths;
    remover->onMove = [&] {
        if (target) w.pm.RemoveControl(target);
        // Cleared so that later moves do not remove a control that is already deleted.
        target = nullptr;
    };
    w.Move(60, 60);
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(w.pm.GetHoverControl(), nullptr);

    // A press handler that removes its own control.
    Probe* self = w.Add("self", &log, MRect(10, 10, 110, 110));
    self->deaths = &deaths;
    self->SetDragDrop(1);
    w.Move(50, 50);
    ASSERT_EQ(w.pm.GetHoverControl(), self);
    // The manager has to drop the hover, the focus and the drag source of a control that goes away
    // in its own press handler, and must not arm a drag with it afterwards.
    self->onDown = [&] { w.pm.RemoveControl(self); };
    EXPECT_EQ(w.Down(50, 50), 1);
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(w.pm.GetHoverControl(), nullptr);
    EXPECT_EQ(w.pm.GetFocusControl(), nullptr);
    EXPECT_EQ(w.pm.m_pDragSource, nullptr);
    EXPECT_EQ(w.pm.m_bDragArmed, 0);
    // Ends the press before the next part.
    w.Up(50, 50);

    // A key handler that clears every control.
    Probe* k1 = w.Add("k1", &log, MRect(0, 0, 1, 1));
    Probe* k2 = w.Add("k2", &log, MRect(0, 0, 1, 1));
    k1->deaths = k2->deaths = &deaths;
    k1->onKey = [&] { w.pm.ClearControls(); };
    log.clear();
    EXPECT_EQ(w.Send(WM_KEYDOWN, 'Q', 0), 1);
    // k2 comes after k1 in the list, so it must be skipped once k1 has cleared it; 81 is the code
    // of 'Q'. The log is not compared as a whole because killer and remover stand earlier in the
    // list and log the key too.
    EXPECT_FALSE(Contains(log, "k2:key81/0"));
    EXPECT_EQ(w.pm.GetControls()->size(), 0u);
    // The four already gone plus the four still listed when the key arrived.
    EXPECT_EQ(deaths, 8);  // killer, remover, k1 and k2
}
