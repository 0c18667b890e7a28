// The push button and the image button: the state table case by case, the
// order of notifications and repaint requests, the cursor, accelerators, the
// slot shown for each state (and that state changes never re-render), icons
// and their failures, the image button's balloon, and GDI use over many buttons.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <set>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// The button covers 60 x 30 pixels. P_OUT keeps the y of P_IN but lies past the right edge at x =
// 70, so the two differ in the hit test alone.
const MRect RECT_BTN(10, 10, 70, 40);
const MPoint P_IN(30, 20), P_OUT(200, 20);
// Negative values mark the repaint requests among the notification codes, so that one vector of
// ints can hold both and their order can be compared. REPAINT0 is the state-only request that
// keeps the cache, REPAINT1 the one that renders again.
enum { REPAINT0 = -1, REPAINT1 = -2 };  // NoticeLog::Events codes of repaint requests

// The four strip frames' colours (ARGB), 20 x 20 each.
const DWORD FRAME_ARGB[4] = {0xFF204080, 0xFF30A050, 0xFFC04020, 0xFF606060};
const wchar_t* STRIP = L"btn_test\\strip4.png";

// A COLORREF keeps red in its low byte while ARGB keeps blue there, so the channels are taken
// apart and put together again: 0xFF204080 becomes 0x00804020. Alpha is dropped.
COLORREF ToRef(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// Column x belongs to frame x / 20, so x = 45 gets colour 2, 0xFFC04020. The helper returns void
// because ASSERT_TRUE leaves the function with a plain return.
void MakeStrip() {
    ASSERT_TRUE(MakeSkinPng(STRIP, 80, 20, [](int x, int) { return FRAME_ARGB[x / 20]; }));
}

// A button that draws its title with GDI+ in the built-in family.
struct PlusButton : MButton {
    PlusButton(MObject* parent, MRect rect) : MButton(parent, 1, rect, L"Plus", 1, 1) {
        m_bGDIText = 0;
        SetFontName(BUILTIN_FONT_FAMILY);
    }
};

// A button whose icon fields a test can read.
struct ProbeButton : MButton {
    using MButton::MButton;
    const IconStrip& Icon() { return m_icon; }
};

using Canvas = ControlCanvas;

// Drives a button from state 0 to a wanted state through its own handlers.
void Reach(MButton& b, int state) {
    // The branches are not steps of one path: from state 0, state 2 is reached by a press alone,
    // with no hover before it. State 0 needs no event. The handlers send their usual notifications
    // and repaint requests, so a caller that checks the log clears it after this call.
    if (state == 1) b.OnControlMouseMove(0, P_IN);
    if (state == 2) b.OnControlLButtonDown(0, P_IN);
    if (state == 3) b.SetEnabled(0);
}

} // namespace

// Every row of the state table: from a state, one event, the new state, the
// handler's answer, and what the parent saw in order.
TEST(MButtonStates, TableCaseByCase) {
    enum Ev { MOVE, DOWN, UP };
    // In these rows the answer is 1 exactly when the state changes. Events are a separate matter:
    // a second press stays in state 2 and answers 0, yet NOTIFY_PRESS goes out again, and a
    // release inside without a press moves 0 to 1 without NOTIFY_CLICK.
    struct Row {
        const char* what;
        int from;
        Ev ev;
        MPoint pt;
        int to, answer;
        std::vector<int> events;
    } rows[] = {
        {"move in", 0, MOVE, P_IN, 1, 1, {REPAINT0}},
        {"move in while hovered", 1, MOVE, P_IN, 1, 0, {}},
        {"move out of hover", 1, MOVE, P_OUT, 0, 1, {REPAINT0}},
        {"move outside", 0, MOVE, P_OUT, 0, 0, {}},
        {"move while pressed", 2, MOVE, P_OUT, 2, 0, {}},
        {"press", 0, DOWN, P_IN, 2, 1, {NOTIFY_PRESS, REPAINT0}},
        {"press while pressed notifies again", 2, DOWN, P_IN, 2, 0, {NOTIFY_PRESS}},
        {"press outside", 0, DOWN, P_OUT, 0, 0, {}},
        {"release inside after a press", 2, UP, P_IN, 1, 1, {REPAINT0, NOTIFY_CLICK}},
        {"release inside without a press", 0, UP, P_IN, 1, 1, {REPAINT0}},
        {"release inside while hovered", 1, UP, P_IN, 1, 0, {}},
        {"release outside after a press", 2, UP, P_OUT, 0, 1, {REPAINT0}},
        {"disabled move", 3, MOVE, P_IN, 3, 0, {}},
        {"disabled press", 3, DOWN, P_IN, 3, 0, {}},
        {"disabled release", 3, UP, P_IN, 3, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RecorderParent parent;
        MButton b(&parent, 4, RECT_BTN, L"OK", 1, 1);
        Reach(b, row.from);
        // Without the right starting state the row would check some other transition, so a miss
        // here ends the test.
        ASSERT_EQ(row.from, b.GetVisualState());
        // Reaching state 2 has already logged NOTIFY_PRESS and REPAINT0; from here on the log
        // holds the row's own event alone.
        parent.log.Clear();
        int answer = row.ev == MOVE ? b.OnControlMouseMove(0, row.pt)
                   : row.ev == DOWN ? b.OnControlLButtonDown(0, row.pt)
                                    : b.OnControlLButtonUp(0, row.pt);
        EXPECT_EQ(row.to, b.GetVisualState());
        EXPECT_EQ(row.answer, answer);
        EXPECT_EQ(row.events, parent.log.Events());
        // Notifications carry the id from the constructor, 4, and zero parameters.
        for (const Notice& n : parent.log.Notices()) {
            EXPECT_EQ(4u, n.id);
            EXPECT_EQ(0u, n.wParam);
            EXPECT_EQ(0, n.lParam);
        }
    }
}

// State 3 is entered by a change from enabled to disabled, not by being disabled: a button
// constructed disabled still shows state 0 while refusing input.
TEST(MButtonStates, EnablingAndConstructedDisabled) {
    RecorderParent parent;
    MButton b(&parent, 1, RECT_BTN, L"", 1, 1);
    b.OnControlMouseMove(0, P_IN);
    parent.log.Clear();
    b.SetEnabled(0);
    EXPECT_EQ(3, b.GetVisualState());
    // The state-only request, then MControl::SetEnabled's re-render.
    EXPECT_EQ((std::vector<int>{REPAINT0, REPAINT1}), parent.log.Events());
    b.SetEnabled(1);
    EXPECT_EQ(0, b.GetVisualState()) << "normal until the next move, even under the pointer";

    MButton off(&parent, 2, RECT_BTN, L"", 1, 0);
    EXPECT_EQ(0, off.GetVisualState()) << "constructed disabled shows normal";
    parent.log.Clear();
    EXPECT_EQ(0, off.OnControlLButtonDown(0, P_IN));
    // The flag does not change, so neither the look nor the log moves; enabling and disabling
    // again below makes the change that leads to state 3.
    off.SetEnabled(0);
    EXPECT_EQ(0, off.GetVisualState());
    EXPECT_TRUE(parent.log.Events().empty());
    off.SetEnabled(1);
    off.SetEnabled(0);
    EXPECT_EQ(3, off.GetVisualState());

    // Hidden: states change, no repaint request goes out.
    MButton hidden(&parent, 3, RECT_BTN, L"", 0, 1);
    parent.log.Clear();
    hidden.OnControlLButtonDown(0, P_IN);
    hidden.OnControlLButtonUp(0, P_IN);
    EXPECT_EQ(1, hidden.GetVisualState());
    EXPECT_EQ((std::vector<int>{NOTIFY_PRESS, NOTIFY_CLICK}), parent.log.Events());
}

TEST(MButtonInput, CursorAndAccelerator) {
    RecorderParent parent;
    MButton b(&parent, 1, RECT_BTN, L"", 1, 1);
    HCURSOR hand = LoadCursorW(nullptr, IDC_HAND), arrow = LoadCursorW(nullptr, IDC_ARROW);
    // Clearing the cursor first makes sure that a hand found afterwards was set by the handler
    // just called.
    SetCursor(nullptr);
    b.OnControlMouseMove(0, P_IN);
    EXPECT_EQ(hand, GetCursor());
    SetCursor(nullptr);
    b.OnControlMouseMove(0, P_IN);
    EXPECT_EQ(hand, GetCursor()) << "set on every move, also without a change";
    b.OnControlMouseMove(0, P_OUT);
    EXPECT_EQ(arrow, GetCursor());
    SetCursor(nullptr);
    b.OnControlLButtonDown(0, P_IN);
    EXPECT_EQ(hand, GetCursor());
    b.OnControlLButtonUp(0, P_IN);
    b.SetEnabled(0);
    SetCursor(arrow);
    b.OnControlMouseMove(0, P_IN);
    EXPECT_EQ(arrow, GetCursor()) << "a disabled button leaves the cursor alone";

    struct Accel : MButton {
        using MButton::MButton;
        void Set(UINT key, UINT mods) { m_uAccelKey = key; m_uAccelModifiers = mods; }
    } a(&parent, 2, RECT_BTN, L"", 1, 1);
    a.Set('K', MODIFIER_CTRL);
    parent.log.Clear();
    // Key and modifiers must both match. The handler merely answers 1: no notification, no repaint
    // request and no pressed state follow from it.
    EXPECT_EQ(1, a.OnControlKeyDown('K', 1, MODIFIER_CTRL));
    EXPECT_EQ(0, a.OnControlKeyDown('K', 1, MODIFIER_ALT));
    EXPECT_EQ(0, a.OnControlKeyDown('K', 1, 0));
    EXPECT_EQ(0, a.OnControlKeyDown('L', 1, MODIFIER_CTRL));
    EXPECT_TRUE(parent.log.Events().empty());
    EXPECT_EQ(0, a.GetVisualState());
}

// The slot of each state is the strip frame of that state; a state change
// copies another slot without rendering again.
TEST(MButtonDrawing, SlotOfEachStateAndNoReRenderOnStateChange) {
    MakeStrip();
    RecorderParent parent;
    PaintManager pm;
    MButton b(&parent, 1, RECT_BTN, L"", 1, 1);
    b.SetManager(&pm);
    ASSERT_EQ(1, b.SetImage(STRIP, 4));
    Canvas canvas;
    const MPoint centre(40, 25);
    EXPECT_TRUE(ColourNear(ToRef(FRAME_ARGB[0]), canvas.Draw(b, centre)));
    // 1 after a draw means the cached slots are current; the loop below needs this start to show
    // that hover and press leave it so.
    ASSERT_EQ(1, b.GetUpdate());
    for (int s : {1, 2}) {
        Reach(b, s);
        EXPECT_TRUE(ColourNear(ToRef(FRAME_ARGB[s]), canvas.Draw(b, centre))) << s;
        EXPECT_EQ(1, b.GetUpdate()) << "state-only repaint keeps the cache";
    }
    b.OnControlLButtonUp(0, P_OUT);
    b.SetEnabled(0);
    EXPECT_TRUE(ColourNear(ToRef(FRAME_ARGB[3]), canvas.Draw(b, centre)));

    // No strip: the background shows.
    MButton bare(&parent, 2, MRect(100, 10, 160, 40), L"", 1, 1);
    EXPECT_EQ(RGB(1, 2, 3), canvas.Draw(bare, MPoint(130, 25)));
    EXPECT_EQ(0, bare.SetImage(STRIP, 4)) << "no manager";
    bare.SetManager(&pm);
    EXPECT_EQ(0, bare.SetImage(L"btn_test\\missing.png", 4));
}

// Pressed look and click through the window's own routing.
TEST(MButtonDrawing, RoutedMouseShowsSlotsInTheWindow) {
    MakeStrip();
    MButton* b = nullptr;
    RecorderFrame frame;
    // The button is made inside Open, when the frame calls build; b stays null until then.
    frame.build = [&](RecorderFrame& f, MRect) {
        b = static_cast<MButton*>(f.GetPaintManager()->CreateControl(&f, L"MButton", 9, RECT_BTN, L"Go", 1, 1));
        b->SetImage(STRIP, 4);
    };
    HWND hwnd = frame.Open(100, 100, 200, 100);
    ASSERT_NE(nullptr, b);
    // RDW_UPDATENOW paints what is already invalid and invalidates nothing itself, so the colour
    // seen after an event depends on the button's own repaint request reaching the window. The
    // sampled point differs from the mouse point but lies in the same button.
    auto pixel = [&] {
        RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW);
        return WindowPixel(hwnd, 40, 35);
    };
    EXPECT_TRUE(PumpUntil([&] { return ColourNear(ToRef(FRAME_ARGB[0]), pixel()); }));
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(30, 20));
    EXPECT_TRUE(PumpUntil([&] { return ColourNear(ToRef(FRAME_ARGB[1]), pixel()); }));
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 20));
    EXPECT_TRUE(PumpUntil([&] { return ColourNear(ToRef(FRAME_ARGB[2]), pixel()); }));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(30, 20));
    EXPECT_TRUE(PumpUntil([&] { return ColourNear(ToRef(FRAME_ARGB[1]), pixel()); }));
    EXPECT_EQ((std::vector<UINT>{NOTIFY_PRESS, NOTIFY_CLICK}), frame.log.Codes());
    DestroyWindow(hwnd);
}

TEST(MButtonIcon, FramesAndFailures) {
    ASSERT_TRUE(MakeSkinPng(L"btn_test\\icon90.png", 90, 12, [](int, int) { return 0xFFFFFFFF; }));
    RecorderParent parent;
    ProbeButton b(&parent, 1, RECT_BTN, L"", 1, 1);
    EXPECT_EQ(4, b.Icon().FrameCount());
    struct Row { LPCWSTR name; int frames, result, fw, fh, count; } rows[] = {
        {L"btn_test\\icon90.png", 3, 1, 30, 12, 3},
        {L"btn_test\\icon90.png", 0, 1, 90, 12, 1},   // below 1 frame: 1
        {L"btn_test\\icon90.png", -5, 1, 90, 12, 1},
        {L"btn_test\\nothing.png", 3, 0, 0, 0, 1},    // failed: no icon, count kept
        {nullptr, 2, 0, 0, 0, 1},
    };
    // One button runs through the rows in order, so the failing rows also show that the earlier
    // icon is dropped while the count of 1 from the row before stays, not the 3 or 2 asked for.
    for (const Row& row : rows) {
        EXPECT_EQ(row.result, b.SetIconImage(row.name, row.frames));
        EXPECT_EQ(row.result == 1, b.Icon().Image() != nullptr);
        EXPECT_EQ(row.fw, b.Icon().FrameWidth());
        EXPECT_EQ(row.fh, b.Icon().FrameHeight());
        EXPECT_EQ(row.count, b.Icon().FrameCount());
    }
    EXPECT_TRUE(parent.log.Events().empty()) << "no repaint request";
}

TEST(CImageButton, DrawsNaturalFramesAndCentredIcon) {
    // 10 x 10 frames at (0, 0) of a 40 x 30 button; an 8 x 8 icon centred +2, -4.
    ASSERT_TRUE(MakeSkinPng(L"btn_test\\small4.png", 40, 10, [](int x, int) { return FRAME_ARGB[x / 10]; }));
    ASSERT_TRUE(MakeSkinPng(L"btn_test\\dot.png", 16, 8, [](int x, int) { return x < 8 ? 0xFFFFFF00 : 0xFF00FFFF; }));
    RecorderParent parent;
    PaintManager pm;
    CImageButton b(&parent, 1, MRect(0, 0, 40, 30), L"tip", 1, 1);
    b.SetManager(&pm);
    ASSERT_EQ(1, b.SetImage(L"btn_test\\small4.png", 4));
    ASSERT_EQ(1, b.SetIconImage(L"btn_test\\dot.png", 2));
    for (int s = 0; s < 3; ++s) {
        Reach(b, s);
        // A new canvas for each state starts from the background colour, so pixels of the last
        // state cannot satisfy the checks.
        Canvas canvas(100, 60, RGB(1, 2, 3));
        EXPECT_TRUE(ColourNear(ToRef(FRAME_ARGB[s]), canvas.Draw(b, MPoint(3, 3)))) << s;
        EXPECT_EQ(RGB(1, 2, 3), DcPixel(canvas.dc, 12, 3)) << "natural size, not stretched";
        // Icon's first frame at x (40 - 8) / 2 + 2 = 18, y (30 - 8) / 2 - 4 = 7.
        EXPECT_TRUE(ColourNear(RGB(0xFF, 0xFF, 0), DcPixel(canvas.dc, 18, 7)));
        // The icon's last pixel: 18 + 8 - 1 = 25 and 7 + 8 - 1 = 14. One column further, the
        // second frame's cyan would show if the whole strip were drawn.
        EXPECT_TRUE(ColourNear(RGB(0xFF, 0xFF, 0), DcPixel(canvas.dc, 25, 14)));
        EXPECT_EQ(RGB(1, 2, 3), DcPixel(canvas.dc, 26, 7)) << "only the first icon frame";
    }
}

// The balloon follows the hover of an image button with a mode and a title.
TEST(CImageButton, BalloonByMoves) {
    struct Row { AIRBLADDER_MODE mode; LPCWSTR title; bool shows; } rows[] = {
        {AIRBLADDER_MODE_1, L"right", true},
        {AIRBLADDER_MODE_2, L"left", true},
        {(AIRBLADDER_MODE)0, L"none", false},
        {AIRBLADDER_MODE_1, L"", false},
    };
    LONG centreX[2] = {0, 0};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        CImageButton* b = nullptr;
        RecorderFrame frame;
        frame.build = [&](RecorderFrame& f, MRect) {
            b = static_cast<CImageButton*>(
                f.GetPaintManager()->CreateControl(&f, L"CImageButton", 3, MRect(60, 20, 100, 50), row.title, 1, 1));
            b->SetAlrBladderMode(row.mode);
        };
        HWND hwnd = frame.Open(300, 200, 240, 100);
        PaintManager* pm = frame.GetPaintManager();
        // GetAirBladder can be null when no balloon has been asked for, hence the null test before
        // its window is read.
        auto balloonShown = [&] {
            return pm->GetAirBladder() && IsWindowVisible(pm->GetAirBladder()->GetSafeHwnd());
        };
        b->OnControlMouseMove(0, MPoint(70, 30));
        EXPECT_EQ(row.shows, balloonShown());
        if (!row.shows) {
            EXPECT_EQ(nullptr, pm->GetAirBladder()) << "never touched";
            DestroyWindow(hwnd);
            continue;
        }
        RECT wr;
        GetWindowRect(pm->GetAirBladder()->GetSafeHwnd(), &wr);
        // The frames open at the same screen position in each row, so the two centres can be
        // compared after the loop.
        centreX[row.mode == AIRBLADDER_MODE_1 ? 0 : 1] = (wr.left + wr.right) / 2;
        b->OnControlLButtonDown(0, MPoint(70, 30));
        EXPECT_TRUE(balloonShown()) << "a press does not hide it";
        b->OnControlLButtonUp(0, MPoint(70, 30));
        b->OnControlMouseMove(0, MPoint(5, 5));
        EXPECT_FALSE(balloonShown()) << "moving off hides it";
        DestroyWindow(hwnd);
    }
    EXPECT_GT(centreX[0], centreX[1]) << "mode 1 anchors at the right edge, mode 2 at the left";
}

// Buttons made, drawn (with replaced icons) and deleted in a loop keep the
// process's GDI count flat.
TEST(MButtonResources, NoGdiLeakOverManyButtons) {
    MakeStrip();
    ASSERT_TRUE(MakeSkinPng(L"btn_test\\icon90.png", 90, 12, [](int, int) { return 0xFFFFFFFF; }));
    RecorderParent parent;
    PaintManager pm;
    ASSERT_NE(nullptr, pm.AddTempFont(BUILTIN_FONT_FAMILY, LIB_RES_BUILTIN_FONT));
    Canvas canvas;
    // One round makes 21 buttons, seven of each class. Loading the same icon twice and then a
    // missing one takes the icon through replacement and failure before the button is deleted.
    auto round = [&] {
        for (int i = 0; i < 21; ++i) {
            std::unique_ptr<MButton> b(i % 3 == 0   ? new CImageButton(&parent, 1, RECT_BTN, L"x", 1, 1)
                                       : i % 3 == 1 ? new PlusButton(&parent, RECT_BTN)
                                                    : new MButton(&parent, 1, RECT_BTN, L"x", 1, 1));
            b->SetManager(&pm);
            b->SetImage(STRIP, 4);
            b->SetIconImage(L"btn_test\\icon90.png", 3);
            b->SetIconImage(L"btn_test\\icon90.png", 3);
            b->SetIconImage(L"btn_test\\missing.png", 3);
            // The sample at (11, 38) is near the lower left corner. CImageButton draws its 20 x 20
            // frame at natural size and does not reach it, so that class is let off; Draw stands
            // first in the condition and therefore still runs.
            EXPECT_TRUE(ColourNear(ToRef(FRAME_ARGB[0]), canvas.Draw(*b, MPoint(RECT_BTN.left + 1, RECT_BTN.bottom - 2))) ||
                        i % 3 == 0);
            b->OnControlMouseMove(0, P_IN);
            canvas.Draw(*b, P_IN);
        }
    };
    // This first round takes up whatever is created once and kept, so that the baseline after it
    // is steady; the three later rounds, 63 buttons, must leave the same set.
    round();
    const std::set<WORD> before = NextGdiSlots();
    for (int i = 0; i < 3; ++i) round();
    EXPECT_EQ(before, NextGdiSlots());
}
