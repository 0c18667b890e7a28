// Popup window: tool-window styles, building once, closing on activation
// loss and on request with the object kept, no caption drag, resizing,
// messages to and from the owner, a second window, deletion while open.
#include "TestSupport.h"
#include "LibraryWindow.h"
#include <gtest/gtest.h>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

constexpr UINT ITEM_ID = 7;
const MRect ITEM_RECT(10, 10, 110, 40);

struct TestPopup : MPopupWnd {
    int initUI = 0, uiSize = 0, closes = 0, posDepth = 0, maxPosDepth = 0, posCalls = 0, ncDown = 0;
    MRect lastSize;
    std::vector<std::vector<UINT>> messages;
    void InitUI(MRect rect) override {
        ++initUI;
        lastSize = rect;
        CreateControl(L"MenuItem", ITEM_ID, ITEM_RECT, L"Item", 1, 0);
    }
    void UISize(MRect rect) override { ++uiSize; lastSize = rect; }
    LRESULT OnClose() override { ++closes; return MPopupWnd::OnClose(); }
    LRESULT OnMessage(UINT id, UINT code, WPARAM w, LPARAM l) override {
        messages.push_back({id, code, (UINT)w, (UINT)l});
        return 0;
    }
    LRESULT OnWindowPosChanged(WINDOWPOS* pos) override {
        ++posCalls;
        maxPosDepth = std::max(maxPosDepth, ++posDepth);
        LRESULT r = MPopupWnd::OnWindowPosChanged(pos);
        --posDepth;
        return r;
    }
    LRESULT OnWindowMessage(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == WM_NCLBUTTONDOWN) { ++ncDown; return 0; }  // no system move loop in tests
        return MPopupWnd::OnWindowMessage(msg, w, l);
    }
    HWND Open(HWND parent = nullptr, MRect rect = MRect(50, 50, 250, 150)) {
        HWND hwnd = Create(parent, L"popup", WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                           WS_EX_TOOLWINDOW, rect);
        PumpFor(20);
        return hwnd;
    }
    void SetAlphaAndKey(int alpha, COLORREF key) { m_nAlpha = alpha; m_crColorKey = key; }
};

// A control that owns a popup: records what reaches its OnMessage.
struct OwnerControl : MControl {
    std::vector<std::vector<UINT>> got;
    OwnerControl() : MControl(nullptr, 99, MRect(), 1, 1, 1) {}
    int DrawControl(HDC&, MRect) override { return 0; }
    LRESULT OnMessage(UINT id, UINT code, UINT w, LONG l) override {
        got.push_back({id, code, w, (UINT)l});
        return 42;
    }
};

} // namespace

TEST(Popup, CreateMakesAToolWindowAndBuildsOnce) {
    struct Case { const char* name; DWORD style; DWORD exStyle; };
    // A plain overlapped style gets a caption from the system; the rewrite removes it.
    const Case cases[] = {{"popup", 0x96000000, WS_EX_TOOLWINDOW},
                          {"overlapped", DEFAULT_WINDOW_STYLE, WS_EX_APPWINDOW | WS_EX_CLIENTEDGE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPopup p;
        HWND hwnd = p.Create(nullptr, L"popup", c.style, c.exStyle, MRect(40, 40, 240, 140));
        ASSERT_NE(hwnd, nullptr);
        p.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        const DWORD style = (DWORD)GetWindowLongW(hwnd, GWL_STYLE);
        EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU), 0u);
        EXPECT_EQ(style & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN), (DWORD)(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
        EXPECT_EQ((DWORD)GetWindowLongW(hwnd, GWL_EXSTYLE) & ~(DWORD)WS_EX_LAYERED, (DWORD)WS_EX_TOOLWINDOW);
        RECT client = {}, window = {};
        GetClientRect(hwnd, &client);
        GetWindowRect(hwnd, &window);
        EXPECT_EQ(client.right, window.right - window.left);  // no frame left
        EXPECT_EQ(p.initUI, 1);
        EXPECT_EQ(p.GetPaintManager()->GetPaintWnd(), hwnd);
        EXPECT_NE(p.GetControl(ITEM_ID), nullptr);
        EXPECT_EQ(p.Create(nullptr, L"again", c.style, 0, MRect(0, 0, 10, 10)), hwnd);  // live window: no rebuild
        EXPECT_EQ(p.initUI, 1);
        EXPECT_EQ(p.GetParent(), nullptr);
        EXPECT_EQ(p.GetClassNameW(), nullptr);
    }
}

TEST(Popup, WithoutAWindowInitUIGetsAnEmptyRectangle) {
    TestPopup p;
    p.OnInitDialog();
    EXPECT_EQ(p.initUI, 1);
    EXPECT_TRUE(p.lastSize.IsRectEmpty());
    p.CloseWindow();  // nothing to close
    EXPECT_EQ(p.OnUserCloseWindow(0, 0), 1);
    EXPECT_NE(p.GetControl(ITEM_ID), nullptr);  // controls are made without a window too
}

TEST(Popup, ClosesOnActivationLossAndOnRequestKeepingObjectAndControls) {
    struct Case { const char* name; void (*close)(TestPopup&, HWND); };
    const Case cases[] = {
        {"activation lost", [](TestPopup&, HWND h) { SendMessageW(h, WM_NCACTIVATE, FALSE, 0); }},
        {"user close message", [](TestPopup&, HWND h) { EXPECT_EQ(SendMessageW(h, WM_USERCLOSEWINDOW, 3, 4), 1); }},
        {"CloseWindow", [](TestPopup& p, HWND) { p.CloseWindow(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPopup p;
        HWND hwnd = p.Open();
        ASSERT_NE(hwnd, nullptr);
        c.close(p, hwnd);
        EXPECT_TRUE(IsWindow(hwnd));  // only posted
        EXPECT_EQ(p.closes, 0);
        PumpUntil([&] { return !IsWindow(hwnd); });
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_EQ(p.closes, 1);
        EXPECT_EQ(p.GetSafeHwnd(), nullptr);
        MControl* item = p.GetControl(ITEM_ID);
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(item->GetClassNameW(), L"MenuItem");
    }
    // Gaining activation does not close.
    TestPopup p;
    HWND hwnd = p.Open();
    SendMessageW(hwnd, WM_NCACTIVATE, TRUE, 0);
    PumpFor(50);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(p.closes, 0);
}

TEST(Popup, EraseIsAnsweredAndAPressInTheCaptionDoesNotDrag) {
    TestPopup p;
    HWND hwnd = p.Open();
    EXPECT_EQ(SendMessageW(hwnd, WM_ERASEBKGND, 0, 0), 1);
    p.GetPaintManager()->SetCaptionRect(MRect(0, 0, 200, 100));
    PointerMove(hwnd, 150, 70);  // outside the item
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 70));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(150, 70));
    EXPECT_EQ(p.ncDown, 0);
    // The same press with window drag on would start a caption drag.
    p.GetPaintManager()->EnableWndDrag(1);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 70));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(150, 70));
    EXPECT_EQ(p.ncDown, 1);
}

TEST(Popup, AResizeReachesUISizeAndRepaintsWithoutRecursion) {
    TestPopup p;
    HWND hwnd = p.Open();
    ValidateRect(hwnd, nullptr);
    p.uiSize = 0;
    p.posCalls = 0;
    WithWatchdog(5000, [&] { SetWindowPos(hwnd, nullptr, 0, 0, 150, 90, SWP_NOMOVE | SWP_NOZORDER); }, "resize");
    EXPECT_GE(p.uiSize, 1);
    EXPECT_EQ(p.lastSize, MRect(0, 0, 150, 90));
    // The handler's own SetWindowPos comes back once and is not handled again.
    EXPECT_EQ(p.maxPosDepth, 2);
    EXPECT_LE(p.posCalls, 3);
    RECT update = {};
    ASSERT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    EXPECT_EQ(MRect(update), MRect(0, 0, 150, 90));
    // Raised to the top of the Z order.
    HWND other = MakePlainWindow(50, 50);
    SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(hwnd, nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(other, GW_HWNDPREV) == hwnd || GetTopWindow(nullptr) == hwnd, true);
    DestroyWindow(other);
}

TEST(Popup, MessagesToAndFromTheOwner) {
    TestPopup p;
    EXPECT_EQ(p.SendMessageToParent(2, 5, 0), 0);  // no owner
    OwnerControl owner;
    p.SetParent(&owner);
    EXPECT_EQ(p.GetParent(), &owner);
    EXPECT_EQ(p.SendMessageToParent(2, 5, 0), 42);
    ASSERT_EQ(owner.got.size(), 1u);
    EXPECT_EQ(owner.got[0], (std::vector<UINT>{0, 2, 5, 0}));
    // An owner that is not a control has no side channel.
    TestPopup notAControl;
    p.SetParent(&notAControl);
    EXPECT_EQ(p.SendMessageToParent(2, 5, 0), 0);
    EXPECT_TRUE(notAControl.messages.empty());

    // Controls of the popup: their notifications reach OnMessage, as does a real click.
    HWND hwnd = p.Open();
    MControl* item = p.GetControl(ITEM_ID);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetParantObject(), static_cast<MObject*>(&p));
    item->GetParantObject()->OnBaseMessage(7, 2, 0, 0);
    PointerClick(hwnd, 50, 25);
    ASSERT_EQ(p.messages.size(), 2u);
    EXPECT_EQ(p.messages[0], (std::vector<UINT>{7, 2, 0, 0}));
    EXPECT_EQ(p.messages[1], (std::vector<UINT>{ITEM_ID, NOTIFY_CLICK, 0, 0}));
}

TEST(Popup, ASecondWindowTakesTheDCAndDropRegistrationOnce) {
    OleInitialize(nullptr);
    TestPopup p;
    HWND first = p.Open();
    ASSERT_NE(first, nullptr);
    p.CloseWindow();
    PumpUntil([&] { return !IsWindow(first); });
    HWND second = p.Open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(p.initUI, 2);
    PaintManager* pm = p.GetPaintManager();
    EXPECT_EQ(pm->GetPaintWnd(), second);
    ASSERT_NE(pm->GetPaintDC(), nullptr);
    EXPECT_EQ(WindowFromDC(pm->GetPaintDC()), second);
    // The new window is a drop target already: a second registration is refused.
    EXPECT_EQ(RegisterDragDrop(second, static_cast<IDropTarget*>(pm)), DRAGDROP_E_ALREADYREGISTERED);
    // Both windows' controls are kept: one item from each InitUI.
    EXPECT_EQ(pm->GetControls()->size(), 2u);
}

TEST(Popup, DeletingTheObjectWhileItsWindowLivesDestroysTheWindow) {
    OleInitialize(nullptr);
    HWND hwnd = nullptr;
    {
        auto* p = new TestPopup;
        hwnd = p->Open();
        ASSERT_NE(hwnd, nullptr);
        p->GetPaintManager()->SetTimer(p->GetControl(ITEM_ID), 1, 10);
        p->CloseWindow();  // a WM_CLOSE is pending for the window
        delete p;
    }
    EXPECT_FALSE(IsWindow(hwnd));
    PumpFor(60);  // the pending close and any timer find nothing
}

TEST(Popup, RegionAndTranslucency) {
    TestPopup p;
    HWND hwnd = p.Open();
    p.SetupRegion(10);
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetWindowRgn(hwnd, probe), ERROR);
    RECT box = {};
    GetRgnBox(probe, &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_NEAR(box.right, 200, 1);  // the system may exclude the last row and column
    EXPECT_NEAR(box.bottom, 100, 1);
    DeleteObject(probe);
    // The default colour key is not "none": the popup becomes layered with it.
    p.SetupBackTranslucent();
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags));
    EXPECT_EQ(flags, (DWORD)LWA_COLORKEY);
    EXPECT_EQ(key, POPUP_DEFAULT_COLOR_KEY);
    p.SetAlphaAndKey(128, 0xFFFFFF);
    p.SetupBackTranslucent();
    ASSERT_TRUE(GetLayeredWindowAttributes(hwnd, &key, &alpha, &flags));
    EXPECT_EQ(flags, (DWORD)LWA_ALPHA);
    EXPECT_EQ(alpha, 128);
}
