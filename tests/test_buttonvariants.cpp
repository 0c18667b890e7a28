// The push-button variants: the state machine's differences as a table over
// the classes (click before or after the repaint, cursor, enabling), their
// drawing (download fill and back, icon by frame count, natural frames), the
// long press on real ticks from the timer thread (count, first delay, early
// release, release outside, a press/release storm), the help button's balloon
// owner ids, bad input and GDI use.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <set>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

const MRect RC(10, 10, 70, 40);
const MPoint P_IN(30, 20), P_OUT(300, 20);
enum { REPAINT0 = -1, REPAINT1 = -2 };
const DWORD FRAME_ARGB[4] = {0xFF204080, 0xFF30A050, 0xFFC04020, 0xFF606060};
const wchar_t* STRIP = L"var_test\\strip4.png";

COLORREF ToRef(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

void MakeStrip() {
    ASSERT_TRUE(MakeSkinPng(STRIP, 80, 20, [](int x, int) { return FRAME_ARGB[x / 20]; }));
}

// Renders afresh: the recorder parents do not mark caches stale.
struct Canvas : ControlCanvas {
    using ControlCanvas::ControlCanvas;
    // Passes true as the third argument, so a draw after a setter or an event renders anew. This
    // two-argument form hides the base class's Draw, so tests in this file get the fresh render
    // without asking for it.
    COLORREF Draw(MControl& c, MPoint at) { return ControlCanvas::Draw(c, at, true); }
};

using Make = std::function<MControl*(MObject*, MRect)>;
// Binds one class into a factory, so tables can hold different classes as one type. The controls
// get id 4 and are made visible and enabled; the caller owns the returned pointer.
template <class T> Make Maker() {
    return [](MObject* p, MRect r) { return new T(p, 4, r, L"t", 1, 1); };
}

// Adds a control the test made to a frame's top-level list.
template <class T> T* AddTo(RecorderFrame& f, T* c) {
    // CreateControl is not used here, so the manager is set by hand. Being in the frame's list is
    // what lets window messages find the control; the tests do not delete it themselves.
    c->SetManager(f.GetPaintManager());
    f.GetControls()->push_back(c);
    return c;
}

} // namespace

// The variants of the push button's state machine, class by class.
TEST(ButtonVariants, StateMachineDifferencesByClass) {
    // clickFirst says that NOTIFY_CLICK goes out before the repaint request on release; the cursor
    // flags tell whether the hand is set or the cursor left alone. CTextButton is the one class
    // here that clicks first, and CIconButton the one that sets the cursor on a move but not on a
    // press.
    struct Row {
        const char* what;
        Make make;
        bool clickFirst, cursorOnMove, cursorOnPress;
    } rows[] = {
        {"MButton", Maker<MButton>(), false, true, true},
        {"CImageButton", Maker<CImageButton>(), false, true, true},
        {"LongPressButton", Maker<LongPressButton>(), false, true, true},
        {"CTextButton", Maker<CTextButton>(), true, false, false},
        {"UpgradeButton", Maker<UpgradeButton>(), false, false, false},
        {"DownloadButton", Maker<DownloadButton>(), false, false, false},
        {"CIconButton", Maker<CIconButton>(), false, true, false},
        {"CTimerButton", Maker<CTimerButton>(), false, false, false},
    };
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RecorderParent parent;
        std::unique_ptr<MControl> b(row.make(&parent, RC));
        SetCursor(nullptr);
        EXPECT_EQ(1, b->OnControlMouseMove(0, P_IN));
        EXPECT_EQ(row.cursorOnMove ? hand : nullptr, GetCursor());
        // Cleared again, or the hand left from the move would hide that a press sets none.
        SetCursor(nullptr);
        parent.log.Clear();
        EXPECT_EQ(1, b->OnControlLButtonDown(0, P_IN));
        EXPECT_EQ(row.cursorOnPress ? hand : nullptr, GetCursor());
        EXPECT_EQ((std::vector<int>{NOTIFY_PRESS, REPAINT0}), parent.log.Events());
        parent.log.Clear();
        EXPECT_EQ(1, b->OnControlLButtonUp(0, P_IN));
        EXPECT_EQ(row.clickFirst ? (std::vector<int>{NOTIFY_CLICK, REPAINT0}) : (std::vector<int>{REPAINT0, NOTIFY_CLICK}),
                  parent.log.Events());
        // The release inside left the button hovered; this press brings it back to state 2, so
        // that the release outside has a press to cancel.
        b->OnControlLButtonDown(0, P_IN);
        parent.log.Clear();
        EXPECT_EQ(1, b->OnControlLButtonUp(0, P_OUT));
        EXPECT_EQ((std::vector<int>{REPAINT0}), parent.log.Events()) << "release outside: no click";
        parent.log.Clear();
        b->SetEnabled(0);
        EXPECT_EQ((std::vector<int>{REPAINT0, REPAINT1}), parent.log.Events());
        parent.log.Clear();
        EXPECT_EQ(0, b->OnControlLButtonDown(0, P_IN));
        EXPECT_EQ(0, b->OnControlMouseMove(0, P_OUT));
        EXPECT_TRUE(parent.log.Events().empty());
    }
}

TEST(ButtonVariants, DownloadFillAndBack) {
    MakeStrip();
    RecorderParent parent;
    PaintManager pm;
    DownloadButton b(&parent, 1, MRect(0, 0, 200, 30), L"", 1, 1);
    b.SetManager(&pm);
    ASSERT_EQ(1, b.SetImage(STRIP, 4));
    Canvas canvas;
    EXPECT_TRUE(ColourNear(ToRef(FRAME_ARGB[0]), canvas.Draw(b, MPoint(100, 15))));
    parent.log.Clear();
    // The fill covers that percentage of the 200 pixel width: 50 gives 100 pixels, so x = 50 shows
    // frame 1 and x = 150 still shows frame 0. The second call changes nothing and must send no
    // request.
    b.SetDownloadProcess(50);
    b.SetDownloadProcess(50);
    EXPECT_EQ((std::vector<int>{1}), parent.log.Updates()) << "one re-render for one change";
    EXPECT_TRUE(ColourNear(ToRef(FRAME_ARGB[1]), canvas.Draw(b, MPoint(50, 15))));
    EXPECT_TRUE(ColourNear(ToRef(FRAME_ARGB[0]), canvas.Draw(b, MPoint(150, 15))));
    b.OnControlMouseMove(0, MPoint(50, 15));
    b.OnControlLButtonDown(0, MPoint(50, 15));
    EXPECT_TRUE(ColourNear(ToRef(FRAME_ARGB[0]), canvas.Draw(b, MPoint(150, 15)))) << "state does not change the look";
    b.SetDownloadProcess(150);
    EXPECT_TRUE(ColourNear(ToRef(FRAME_ARGB[1]), canvas.Draw(b, MPoint(195, 15)))) << "fill clamps to the slot";
    // At 0 the button leaves the download look and shows its state again. It was pressed above and
    // not released, hence frame 2; a negative value below has the same effect.
    b.SetDownloadProcess(0);
    EXPECT_TRUE(ColourNear(ToRef(FRAME_ARGB[2]), canvas.Draw(b, MPoint(150, 15)))) << "back to the pressed slot";
    b.SetDownloadProcess(-3);
    EXPECT_TRUE(ColourNear(ToRef(FRAME_ARGB[2]), canvas.Draw(b, MPoint(150, 15))));
}

TEST(ButtonVariants, IconByFrameCountAndNaturalFrames) {
    MakeStrip();
    // The icon's colours run in reverse, so icon frame s has colour 3 - s: state 1, for example,
    // shows FRAME_ARGB[2].
    ASSERT_TRUE(MakeSkinPng(L"var_test\\icon4.png", 32, 8, [](int x, int) { return FRAME_ARGB[3 - x / 8]; }));
    RecorderParent parent;
    PaintManager pm;
    // A title of one space: the icon needs a title, and a space draws no pixels.
    CIconButton b(&parent, 1, MRect(0, 0, 60, 30), L" ", 1, 1);
    b.SetManager(&pm);
    b.SetTextRect(MRect(30, 0, 60, 30), MRect(4, 0, 0, 0));
    const MPoint icon(6, 13);  // (4, (30 - 8) / 2) and in
    // With 4 frames the icon follows the state. With 1 frame the whole 32 pixel image is that
    // frame, and the sample, 2 pixels into it, falls on colour 3 in each state.
    for (int frames : {4, 1}) {
        SCOPED_TRACE(frames);
        ASSERT_EQ(1, b.SetIconImage(L"var_test\\icon4.png", frames));
        for (int s = 0; s < 3; ++s) {
            RecorderParent p2;
            CIconButton c(&p2, 1, MRect(0, 0, 60, 30), L" ", 1, 1);
            c.SetManager(&pm);
            c.SetTextRect(MRect(30, 0, 60, 30), MRect(4, 0, 0, 0));
            c.SetIconImage(L"var_test\\icon4.png", frames);
            if (s >= 1) c.OnControlMouseMove(0, MPoint(5, 5));
            if (s == 2) c.OnControlLButtonDown(0, MPoint(5, 5));
            Canvas canvas;
            EXPECT_TRUE(ColourNear(ToRef(FRAME_ARGB[frames == 1 ? 3 : 3 - s]), canvas.Draw(c, icon))) << s;
        }
    }
    CIconButton untitled(&parent, 2, MRect(0, 0, 60, 30), L"", 1, 1);
    untitled.SetManager(&pm);
    untitled.SetTextRect(MRect(), MRect(4, 0, 0, 0));
    untitled.SetIconImage(L"var_test\\icon4.png", 4);
    Canvas canvas;
    EXPECT_EQ(RGB(1, 2, 3), canvas.Draw(untitled, icon)) << "no title: no icon";

    ASSERT_TRUE(MakeSkinPng(L"var_test\\small4.png", 40, 10, [](int x, int) { return FRAME_ARGB[x / 10]; }));
    LongPressButton lp(&parent, 3, MRect(0, 0, 40, 30), L"", 1, 1);
    lp.SetManager(&pm);
    ASSERT_EQ(1, lp.SetImage(L"var_test\\small4.png", 4));
    EXPECT_TRUE(ColourNear(ToRef(FRAME_ARGB[0]), canvas.Draw(lp, MPoint(3, 3))));
    EXPECT_EQ(RGB(1, 2, 3), DcPixel(canvas.dc, 20, 20)) << "drawn at natural size like the image button";
}

TEST(ButtonVariants, SettersAndBadInput) {
    RecorderParent parent;
    UpgradeButton up(&parent, 1, RC, nullptr, 1, 1);
    EXPECT_TRUE(up.GetTitle().IsEmpty());
    // 0 is the status from the start, so this is no change; going to 1 is one, and costs a
    // re-render.
    up.SetUpgradeStatus(0);
    EXPECT_TRUE(parent.log.Updates().empty());
    up.SetUpgradeStatus(1);
    EXPECT_EQ((std::vector<int>{1}), parent.log.Updates());
    EXPECT_EQ(1, up.GetUpgradeStatus());

    CTimerButton timer(&parent, 2, RC, L"Go", 1, 0);
    EXPECT_EQ(0, timer.SetRun(1)) << "disabled: the running flag, nothing started";
    EXPECT_EQ(0, timer.GetRun());
    EXPECT_EQ(MString(L"Go"), timer.GetCaption());
    EXPECT_EQ(0, timer.SetControlFocus(1));
    timer.SetEnabled(1);
    EXPECT_EQ(1, timer.SetRun(1));
    // The countdown starts at 10, and the caption is the title followed by the seconds in
    // brackets.
    EXPECT_EQ(MString(L"Go(10s)"), timer.GetCaption());
    EXPECT_EQ(1, timer.SetControlFocus(1));
    parent.log.Clear();
    EXPECT_EQ(1, timer.SetControlFocus(1));
    EXPECT_TRUE(parent.log.Updates().empty()) << "unchanged focus";
    {
        timer.OnControlLButtonDown(0, P_IN);
        timer.OnControlLButtonUp(0, P_IN);
    }
    EXPECT_EQ(0, timer.GetRun()) << "a click stops the countdown";
    EXPECT_EQ(0, timer.OnControlTimer());

    // Long titles grow the caption.
    std::wstring longTitle(300, L'x');
    CTimerButton big(&parent, 3, RC, longTitle.c_str(), 1, 1);
    big.SetRun(1);
    // 300 characters of title plus the five of (10s).
    EXPECT_EQ((int)longTitle.size() + 5, big.GetCaption().GetLength());

    DownloadButton dl(&parent, 4, RC, nullptr, 1, 1);
    EXPECT_EQ(0, dl.SetIconImage(nullptr, 0));
    EXPECT_EQ(0, dl.SetIconImage(L"var_test\\none.png", 2));
    CIconButton icon(&parent, 5, RC, nullptr, 1, 1);
    EXPECT_EQ(0, icon.SetIconImage(L"var_test\\none.png", 2));
    CTextButton text(&parent, 6, RC, nullptr, 1, 1);
    CHelpButton help(&parent, 7, RC, nullptr, 1, 1);
    EXPECT_EQ(0, help.OnControlMouseMove(0, P_IN)) << "no title";
    EXPECT_EQ(0, help.OnControlLButtonDown(0, P_IN)) << "no press";
    Canvas canvas;
    // None of the six has a manager or an image. The sample lies 2 pixels inside the corner of RC,
    // clear of the timer's title text.
    for (MControl* c : std::initializer_list<MControl*>{&up, &timer, &dl, &icon, &text, &help})
        EXPECT_EQ(RGB(1, 2, 3), canvas.Draw(*c, MPoint(12, 12))) << "nothing set: nothing drawn";
}

// The help button's balloon: its id becomes the owner; id 0 hides any balloon.
TEST(HelpButton, BalloonOwnerIds) {
    RecorderFrame frame;
    CHelpButton *five = nullptr, *zero = nullptr;
    frame.build = [&](RecorderFrame& f, MRect) {
        five = static_cast<CHelpButton*>(f.GetPaintManager()->CreateControl(&f, L"CHelpButton", 5, MRect(10, 10, 30, 30), L"five", 1, 1));
        zero = static_cast<CHelpButton*>(f.GetPaintManager()->CreateControl(&f, L"CHelpButton", 0, MRect(50, 10, 70, 30), L"zero", 1, 1));
    };
    frame.Open(300, 300, 120, 60);
    PaintManager* pm = frame.GetPaintManager();
    auto shown = [&] { return pm->GetAirBladder() && IsWindowVisible(pm->GetAirBladder()->GetSafeHwnd()); };
    EXPECT_EQ(1, five->OnControlMouseMove(0, MPoint(15, 15)));
    EXPECT_TRUE(shown());
    // Owner 7 now holds the balloon. Control 5 may hide it again only after a move inside has made
    // it the owner once more, as the next moves show.
    pm->ShowAirBladder(1, 7);  // someone else takes the balloon
    EXPECT_EQ(0, five->OnControlMouseMove(0, MPoint(100, 50)));
    EXPECT_TRUE(shown()) << "id 5 leaves a balloon it does not own";
    five->OnControlMouseMove(0, MPoint(15, 15));
    five->OnControlMouseMove(0, MPoint(100, 50));
    EXPECT_FALSE(shown()) << "id 5 hides its own";
    pm->ShowAirBladder(1, 7);
    zero->OnControlMouseMove(0, MPoint(100, 50));
    EXPECT_FALSE(shown()) << "id 0 hides whoever showed it";
    five->SetEnabled(0);
    EXPECT_EQ(0, five->OnControlMouseMove(0, MPoint(15, 15)));
    EXPECT_FALSE(shown());
    DestroyWindow(frame.GetSafeHwnd());
}

// Long press on a real 10 ms tick: repeats after more than 300 ms, from the
// timer thread; none for an early release; none after a release outside.
TEST(LongPress, RepeatsOnRealTicks) {
    RecorderFrame frame;
    LongPressButton* b = nullptr;
    frame.build = [&](RecorderFrame& f, MRect) { b = AddTo(f, new LongPressButton(&f, 8, RC, L"", 1, 1)); };
    HWND hwnd = frame.Open(100, 100, 200, 80);
    PaintManager* pm = frame.GetPaintManager();
    // The button is registered before the ticks start. The 10 ms tick is short against the repeat
    // delay, so it sets how finely the delay is measured, not how long it is.
    pm->AddMTimer(b);
    pm->SetMTimer(10);
    const LPARAM in = MAKELPARAM(30, 20), out = MAKELPARAM(150, 60);
    // The press goes to the control under the last move (else the frame would start a window drag).
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, in);

    // Held: three repeats in about a second.
    const DWORD pressed = GetTickCount();
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, in);
    // Pumping while waiting keeps this thread serving messages as the repeats arrive from the
    // timer thread; 3000 ms leaves ample room for three of them.
    ASSERT_TRUE(PumpUntil([&] { return frame.log.Count(NOTIFY_LONGPRESS) >= 3; }, 3000));
    const DWORD third = GetTickCount();
    SendMessageW(hwnd, WM_LBUTTONUP, 0, in);
    // Longer than the 300 ms delay, so a repeat that survived the release would show up in the
    // count.
    PumpFor(350);
    std::vector<Notice> n = frame.log.Notices();
    // One press, three repeats and one click make at least five notices; n[0] and n.back() below
    // rely on the list not being empty.
    ASSERT_GE(n.size(), 5u);
    EXPECT_EQ((UINT)NOTIFY_PRESS, n[0].code);
    EXPECT_EQ((UINT)NOTIFY_CLICK, n.back().code);
    EXPECT_EQ(3, frame.log.Count(NOTIFY_LONGPRESS)) << "none after the release";
    EXPECT_GE(third - pressed, 900u) << "each repeat waits more than 300 ms";
    for (const Notice& x : n)
        if (x.code == NOTIFY_LONGPRESS) {
            EXPECT_NE(GetCurrentThreadId(), x.thread) << "sent from the timer thread";
        }

    // Released early: no repeat.
    frame.log.Clear();
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, in);
    // Half the delay; the longer pump after the release gives a wrongly kept repeat time to come.
    PumpFor(150);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, in);
    PumpFor(350);
    EXPECT_EQ(0, frame.log.Count(NOTIFY_LONGPRESS));
    EXPECT_EQ(1, frame.log.Count(NOTIFY_CLICK));

    // Released outside after a repeat: no click, no more repeats.
    frame.log.Clear();
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, in);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, in);
    // A pressed button ignores moves, so leaving it does not end the press and the repeats go on
    // until the mouse button is released.
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, out);
    ASSERT_TRUE(PumpUntil([&] { return frame.log.Count(NOTIFY_LONGPRESS) >= 1; }, 2000)) << "repeats also outside";
    SendMessageW(hwnd, WM_LBUTTONUP, 0, out);
    // Counted after the release, since a repeat may still come in between the wait above and
    // WM_LBUTTONUP.
    const int repeats = frame.log.Count(NOTIFY_LONGPRESS);
    PumpFor(350);
    EXPECT_EQ(repeats, frame.log.Count(NOTIFY_LONGPRESS));
    EXPECT_EQ(0, frame.log.Count(NOTIFY_CLICK));
    // The ticks stop before the window and its control go away.
    pm->KillMTimer();
    DestroyWindow(hwnd);
}

// Under 1 ms ticks, presses and releases in a storm (some held past the
// repeat delay): no long press ever follows its release's click.
TEST(LongPress, StormNeverRepeatsAfterTheClick) {
    RecorderFrame frame;
    LongPressButton* b = nullptr;
    frame.build = [&](RecorderFrame& f, MRect) { b = AddTo(f, new LongPressButton(&f, 8, RC, L"", 1, 1)); };
    HWND hwnd = frame.Open(100, 100, 200, 80);
    PaintManager* pm = frame.GetPaintManager();
    pm->AddMTimer(b);
    pm->SetMTimer(1);
    const LPARAM in = MAKELPARAM(30, 20);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, in);
    // Presses and ticks run on two threads; the 15 s limit is there in case they block each other.
    WithWatchdog(15000, [&] {
        for (int i = 0; i < 60; ++i) {
            SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, in);
            // i = 19, 39 and 59 are held for 305 ms, just past the repeat delay, so that the
            // release falls close to a repeat. The other presses last 0, 1 or 2 ms.
            PumpFor(i % 20 == 19 ? 305 : (DWORD)(i % 3));
            SendMessageW(hwnd, WM_LBUTTONUP, 0, in);
        }
        PumpFor(350);
    }, "press storm");
    pm->KillMTimer();
    bool released = false;
    int clicks = 0;
    // Replays the log in order: a press opens a new span, a click closes it, and a long press is
    // allowed only inside an open one.
    for (const Notice& n : frame.log.Notices()) {
        if (n.code == NOTIFY_PRESS) released = false;
        if (n.code == NOTIFY_CLICK) released = true, ++clicks;
        if (n.code == NOTIFY_LONGPRESS) {
            EXPECT_FALSE(released) << "a long press after its click";
        }
    }
    // Each release is inside, so each of the 60 presses must end in one click, and none may be
    // lost.
    EXPECT_EQ(60, clicks);
    DestroyWindow(hwnd);
}

// Every variant made, drawn (icons replaced) and deleted in a loop keeps the GDI slots.
TEST(ButtonVariants, NoGdiLeak) {
    MakeStrip();
    ASSERT_TRUE(MakeSkinPng(L"var_test\\icon4.png", 32, 8, [](int, int) { return 0xFFFFFFFF; }));
    PaintManager pm;
    RecorderParent parent;
    Canvas canvas;
    // MButton and CImageButton are left out; the push button's own resource test covers them.
    const Make makers[] = {Maker<LongPressButton>(), Maker<CTextButton>(),  Maker<UpgradeButton>(),
                           Maker<DownloadButton>(),  Maker<CIconButton>(),  Maker<CTimerButton>(),
                           Maker<CHelpButton>()};
    auto round = [&] {
        for (const Make& make : makers) {
            std::unique_ptr<MControl> c(make(&parent, RC));
            c->SetManager(&pm);
            // The factories return MControl pointers, so the casts find out which setters a class
            // offers; a class without them skips the step.
            if (auto* f = dynamic_cast<MControlFont*>(c.get())) f->SetImage(STRIP, 4);
            if (auto* d = dynamic_cast<DownloadButton*>(c.get())) {
                d->SetIconImage(L"var_test\\icon4.png", 4);
                // The second load replaces the first, whose image must be freed.
                d->SetIconImage(L"var_test\\icon4.png", 4);
                d->SetDownloadProcess(40);
            }
            if (auto* i = dynamic_cast<CIconButton*>(c.get())) {
                i->SetIconImage(L"var_test\\icon4.png", 4);
                i->SetIconImage(L"var_test\\missing.png", 4);
            }
            if (auto* t = dynamic_cast<CTimerButton*>(c.get())) t->SetRun(1);
            canvas.Draw(*c, P_IN);
            c->OnControlMouseMove(0, P_IN);
            canvas.Draw(*c, P_IN);
        }
    };
    round();
    // Taken after one round, so what is made once and kept is already in the baseline and a
    // difference means that the later rounds held on to something.
    const std::set<WORD> before = NextGdiSlots();
    for (int i = 0; i < 3; ++i) round();
    EXPECT_EQ(before, NextGdiSlots());
}
