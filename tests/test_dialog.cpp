// Frame dialog: message map, close protocol through the modal loop, size
// handling with the caption area, translucency, balloon points.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// A frame that records what the dialog base calls on it. InitUI and UISize both write lastSize, so
// it holds the rectangle of whichever ran last. The small setters and Caption reach members that
// the tests can't use from outside.
struct TestFrame : MDialog {
    int initUI = 0, uiSize = 0, closes = 0, userClose = 0;
    MRect lastSize;
    std::vector<UINT> notifications;
    void InitUI(MRect rect) override { ++initUI; lastSize = rect; }
    void UISize(MRect rect) override { ++uiSize; lastSize = rect; }
    LRESULT OnClose() override { ++closes; return 1; }
    // Packs control id and code into one number: id 7 with code 2 becomes 702. This stays readable
    // as long as the codes are below 100.
    LRESULT OnMessage(UINT id, UINT code, UINT, LONG) override { notifications.push_back(id * 100 + code); return 0; }
    MRect Caption() { MRect rc; m_paintManager.GetCaptionRect(rc); return rc; }
    void SetAlpha(int alpha) { m_nAlpha = alpha; }
    void SetColorKey(COLORREF key) { m_crColorKey = key; }
};

// The window is visible and has a client area of w x h, as its caption and sizing frame are
// removed. The short pumping lets the first messages pass before a test counts anything.
HWND Open(TestFrame& f, int w = 200, int h = 120) {
    HWND hwnd = f.Create(nullptr, L"frame", WS_POPUP | WS_VISIBLE, 0, MRect(30, 30, 30 + w, 30 + h));
    PumpFor(20);
    return hwnd;
}

} // namespace

TEST(Dialog, CloseResultsThroughShowModal) {
    // The expected numbers are the Win32 results IDOK, IDCANCEL, IDYES and IDNO. DoClose gives the
    // same 2 as DoCancel, so a caller of ShowModal can't tell the two apart.
    struct Case { const char* name; void (MDialog::*close)(); UINT expected; };
    const Case cases[] = {{"DoOK", &MDialog::DoOK, 1},   {"DoCancel", &MDialog::DoCancel, 2},
                          {"DoClose", &MDialog::DoClose, 2}, {"DoYes", &MDialog::DoYes, 6},
                          {"DoNo", &MDialog::DoNo, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFrame f;
        ASSERT_NE(Open(f), nullptr);
        (f.*c.close)();
        // The close function has run before the modal loop starts. Its result must be kept until
        // the loop picks it up, and the loop must end instead of waiting for a further close.
        EXPECT_EQ(f.ShowModal(SW_SHOW), c.expected);
        EXPECT_EQ(f.closes, 1);
        EXPECT_EQ(f.GetSafeHwnd(), nullptr);
    }
    TestFrame none;
    none.DoOK(); // no window: nothing happens
}

TEST(Dialog, CreateInitialisesThePaintManagerAndBuildsOnce) {
    TestFrame f;
    HWND hwnd = Open(f);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(f.initUI, 1);
    // The rectangle given to InitUI has the full window width of 200, which fits a frame without
    // borders.
    EXPECT_EQ(f.lastSize.Width(), 200);
    EXPECT_EQ(f.GetPaintManager()->GetPaintWnd(), hwnd);
    EXPECT_TRUE(f.GetPaintManager()->IsInitialised());
    EXPECT_STREQ(f.GetClassNameW(), L"MDialog");
    // The style rewrite removed caption and sizing frame.
    DWORD style = (DWORD)GetWindowLongW(hwnd, GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME), 0u);
    EXPECT_TRUE(style & WS_CLIPCHILDREN);
    f.DestroyWindow();
    // Destroying the window also takes down the paint manager's state, although the frame object
    // itself lives on.
    EXPECT_FALSE(f.GetPaintManager()->IsInitialised());
}

TEST(Dialog, MessageMapAnswersEraseAndUserCloseDirectly) {
    TestFrame f;
    HWND hwnd = Open(f);
    // 1 tells Windows that the background is dealt with, so it is not erased before painting.
    EXPECT_EQ(SendMessageW(hwnd, WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(SendMessageW(hwnd, WM_USERCLOSEWINDOW, 2, 0), 1);
    EXPECT_TRUE(IsWindow(hwnd)); // only posted a WM_CLOSE
    // The posted WM_CLOSE is handled only while messages are pumped. OnClose then runs exactly
    // once, so the user message itself must not call it too.
    PumpUntil([&] { return !IsWindow(hwnd); });
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(f.closes, 1);
}

TEST(Dialog, SizeSetsCaptionToClientAndCallsUISize) {
    TestFrame f;
    HWND hwnd = Open(f);
    SetWindowPos(hwnd, nullptr, 0, 0, 300, 150, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_GE(f.uiSize, 1);
    // The caption area covers the whole client, not just a strip at the top, and follows each
    // accepted size.
    EXPECT_EQ(f.Caption(), MRect(0, 0, 300, 150));
    int before = f.uiSize;
    // Both the layout call and the caption update are skipped: the caption area keeps the 300 x
    // 150 of the last usable size, so it can differ from the real client.
    SetWindowPos(hwnd, nullptr, 0, 0, 1, 150, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(f.uiSize, before); // a 1-pixel-wide client skips the layout
    EXPECT_EQ(f.Caption(), MRect(0, 0, 300, 150));
    f.DestroyWindow();
}

TEST(Dialog, TranslucencyAtSizeChanges) {
    struct Case { int alpha; COLORREF key; bool layered; DWORD flags; BYTE alphaOut; COLORREF keyOut; };
    // Alpha below 255 chooses LWA_ALPHA, and with full alpha a key other than 0xFFFFFF chooses
    // LWA_COLORKEY. White stands for "no key", so the third row leaves the window unlayered.
    const Case cases[] = {{200, 0xFFFFFF, true, LWA_ALPHA, 200, 0}, {255, 0xFF00FF, true, LWA_COLORKEY, 255, 0xFF00FF},
                          {255, 0xFFFFFF, false, 0, 0, 0}};
    for (const Case& c : cases) {
        TestFrame f;
        // Set before the window exists; the resize after Open makes sure that a size change has
        // applied them.
        f.SetAlpha(c.alpha);
        f.SetColorKey(c.key);
        HWND hwnd = Open(f);
        SetWindowPos(hwnd, nullptr, 0, 0, 210, 130, SWP_NOMOVE | SWP_NOZORDER);
        bool layered = (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
        EXPECT_EQ(layered, c.layered) << c.alpha;
        if (layered) {
            COLORREF key = 0; BYTE alpha = 0; DWORD flags = 0;
            ASSERT_TRUE(GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags));
            EXPECT_EQ(flags, c.flags);
            // Only the value whose flag is set is compared, as the other one has no effect on the
            // window.
            if (flags & LWA_ALPHA) { EXPECT_EQ(alpha, c.alphaOut); }
            if (flags & LWA_COLORKEY) { EXPECT_EQ(key, c.keyOut); }
        }
        f.DestroyWindow();
    }
}

TEST(Dialog, AirBladderPointAndRefusedPoints) {
    TestFrame f;
    HWND hwnd = Open(f);
    struct PointControl : MControl {
        PointControl(MObject* p) : MControl(p, 5, MRect(10, 20, 110, 40), 1, 1, 1) {}
        int DrawControl(HDC&, MRect) override { return 0; }
    } control(&f);
    // Position 1 is the middle of the control's lower edge: x is (10 + 110) / 2 = 60 and y is 40.
    // Position 2 keeps y and takes the right edge at 110. Both come back in screen coordinates,
    // hence the conversion of the expected points.
    POINT expected = {60, 40};
    ClientToScreen(hwnd, &expected);
    POINT p = f.GetAirBladderPoint(&control, 1);
    EXPECT_EQ(p.x, expected.x);
    EXPECT_EQ(p.y, expected.y);
    POINT right = f.GetAirBladderPoint(&control, 2);
    POINT rightExpected = {110, 40};
    ClientToScreen(hwnd, &rightExpected);
    EXPECT_EQ(right.x, rightExpected.x);
    POINT none = f.GetAirBladderPoint(nullptr, 1);
    EXPECT_EQ(none.x, 0);
    // A zero in either coordinate is refused with 0. A point obtained for a null control has x 0,
    // so it is turned away here and no balloon is placed from it.
    EXPECT_EQ(f.SetAirBladderMsg(L"x", POINT{0, 50}, AIRBLADDER_TYPE_DEFAULT), 0);
    EXPECT_EQ(f.SetAirBladderMsg(L"x", POINT{50, 0}, AIRBLADDER_TYPE_DEFAULT), 0);
    f.DestroyWindow();
}

TEST(Dialog, NotificationsOfTopLevelControlsReachOnMessage) {
    TestFrame f;
    Open(f);
    struct Sender : MControl {
        Sender(MObject* p) : MControl(p, 7, MRect(0, 0, 10, 10), 1, 1, 1) {}
        int DrawControl(HDC&, MRect) override { return 0; }
    } sender(&f);
    // The control has the frame itself as its parent, so the notice arrives in OnMessage during
    // this call and no pumping is needed.
    sender.SendMessageW(NOTIFY_CLICK, 0, 0);
    ASSERT_EQ(f.notifications.size(), 1u);
    EXPECT_EQ(f.notifications[0], 702u);
    f.DestroyWindow();
}

TEST(Dialog, MessageMapCallsHandlersWithSignedPointsAndKeepsExtendedStyle) {
    struct MapFrame : MDialog {
        std::vector<std::pair<UINT, MPoint>> seen;
        // The handlers store message and point in order of arrival, so one vector shows both which
        // of them ran and how the coordinates were unpacked.
        LRESULT OnLButtonDown(UINT, MPoint pt) override { seen.emplace_back(WM_LBUTTONDOWN, pt); return 1; }
        LRESULT OnRButtonUp(UINT, MPoint pt) override { seen.emplace_back(WM_RBUTTONUP, pt); return 1; }
        LRESULT OnMouseMove(UINT, MPoint pt) override { seen.emplace_back(WM_MOUSEMOVE, pt); return 1; }
        // Never reached by the map: a host overrides them for its own use.
        LRESULT OnKeyDown(UINT, UINT, UINT) override { seen.emplace_back(WM_KEYDOWN, MPoint()); return 1; }
        LRESULT OnNcHitTest(MPoint pt) override { seen.emplace_back(WM_NCHITTEST, pt); return 1; }
    } f;
    HWND hwnd = f.Create(nullptr, L"frame", WS_POPUP | WS_VISIBLE, WS_EX_APPWINDOW, MRect(30, 30, 230, 150));
    ASSERT_NE(hwnd, nullptr);
    PumpFor(20);
    // The frame keeps its extended style (only the library's tool windows replace it).
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_FALSE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    // Opening and pumping may already have brought mouse messages; only those sent below are to
    // count.
    f.seen.clear();
    // MAKELPARAM stores -5 as the word 0xFFFB. Read without its sign it would come back as 65531,
    // so negative points, which occur when the mouse is outside the client, need a signed
    // conversion.
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, 7));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(-5, 7));
    SendMessageW(hwnd, WM_RBUTTONUP, 0, MAKELPARAM(12, -3));
    // The override would record this key if the map called it; the expected list has no entry for
    // it.
    SendMessageW(hwnd, WM_KEYDOWN, 'A', 0);
    const std::vector<std::pair<UINT, MPoint>> expected = {{WM_LBUTTONDOWN, MPoint(-5, 7)},
                                                           {WM_RBUTTONUP, MPoint(12, -3)}};
    std::vector<std::pair<UINT, MPoint>> got;
    for (const auto& s : f.seen)
        if (s.first != WM_MOUSEMOVE && s.first != WM_NCHITTEST) got.push_back(s);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, expected[i].first) << i;
        EXPECT_EQ(got[i].second.x, expected[i].second.x) << i;
        EXPECT_EQ(got[i].second.y, expected[i].second.y) << i;
    }
    // Hit tests were filtered out above and are checked here on their own, over everything
    // recorded since the clearing.
    for (const auto& s : f.seen) EXPECT_NE(s.first, (UINT)WM_NCHITTEST);
    f.DestroyWindow();
}
