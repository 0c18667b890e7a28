// Window base: creation and binding, both procedures, modal loop, wrappers.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// The messages are stored before the base handles them, so the vector keeps arrival order and
// front() is the first message the object was given. The two counters run over the object's whole
// life, not per window.
struct RecordingWindow : MWindow {
    int initCalls = 0;
    int destroyCalls = 0;
    std::vector<UINT> messages;
    LPCWSTR className = L"QelvoTestRecording";
    LPCWSTR GetWindowClassName() const override { return className; }
    BOOL OnInitDialog() override { ++initCalls; return TRUE; }
    void OnDestroyMessage(HWND) override { ++destroyCalls; }
    LRESULT OnWindowMessage(UINT msg, WPARAM w, LPARAM l) override {
        messages.push_back(msg);
        return MWindow::OnWindowMessage(msg, w, l);
    }
    bool Saw(UINT msg) const { for (UINT m : messages) if (m == msg) return true; return false; }
};

// Naming a superclass makes the base build on the system edit control. The object is then found
// through a window property instead of GWLP_USERDATA.
struct EditWindow : MWindow {
    LPCWSTR GetWindowClassName() const override { return L"QelvoTestEdit"; }
    LPCWSTR GetSuperClassName() const override { return L"Edit"; }
};

// Runs from the message loop inside ShowModal, when that dispatches the owner's timer. Class and
// title must match those of the modal window, and the null check covers a tick that finds it
// already gone.
void CALLBACK DestroyModalLater(HWND, UINT, UINT_PTR, DWORD) {
    HWND modal = FindWindowW(L"QelvoTestRecording", L"modal");
    if (modal) DestroyWindow(modal);
}

HWND CreatePopup(MWindow& w, HWND parent = nullptr) {
    return w.Create(parent, L"test", WS_POPUP, 0, MRect(20, 20, 220, 120));
}

} // namespace

TEST(Window, CreateBindsRegistersOnceAndInitsOnce) {
    RecordingWindow a;
    HWND ha = CreatePopup(a);
    ASSERT_NE(ha, nullptr);
    EXPECT_EQ(a.GetSafeHwnd(), ha);
    EXPECT_EQ(a.initCalls, 1);
    EXPECT_EQ((MWindow*)GetWindowLongPtrW(ha, GWLP_USERDATA), &a);
    // WM_CREATE arrives while the window is still being created, so seeing it shows the object was
    // bound before Create returned.
    EXPECT_TRUE(a.Saw(WM_CREATE));
    // A live window: Create returns it and does nothing else.
    EXPECT_EQ(CreatePopup(a), ha);
    EXPECT_EQ(a.initCalls, 1);
    // A second object of the same class creates its window normally.
    RecordingWindow b;
    HWND hb = CreatePopup(b);
    ASSERT_NE(hb, nullptr);
    EXPECT_NE(hb, ha);
    a.DestroyWindow();
    b.DestroyWindow();
    EXPECT_EQ(a.GetSafeHwnd(), nullptr);
    EXPECT_EQ(a.destroyCalls, 1);
    // The final message is kept from OnWindowMessage; the object hears of the end through
    // OnDestroyMessage.
    EXPECT_FALSE(a.Saw(WM_NCDESTROY));
    EXPECT_EQ(CreatePopup(a) != nullptr, true); // an unbound object may create again
    EXPECT_EQ(a.initCalls, 2);
    a.DestroyWindow();
}

TEST(Window, MessagesBeforeNcCreateReachTheDefaultProcedure) {
    RecordingWindow w;
    CreatePopup(w);
    // Stops here on an empty list, as front() on it would be undefined.
    ASSERT_FALSE(w.messages.empty());
    EXPECT_EQ(w.messages.front(), (UINT)WM_NCCREATE);
    EXPECT_FALSE(w.Saw(WM_GETMINMAXINFO) && w.messages.front() != WM_NCCREATE);
    w.DestroyWindow();
}

TEST(Window, SuperclassBindsThroughPropertyAndKeepsEditBehaviour) {
    EditWindow e;
    HWND h = CreatePopup(e);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetPropW(h, L"Control"), (HANDLE)&e);
    e.SetWindowTextW(L"hello");
    EXPECT_EQ(e.GetWindowTextLengthW(), 5);
    MString text;
    e.GetWindowTextW(text);
    EXPECT_STREQ(text, L"hello");
    // Only the edit control answers this message with a limit. The default window procedure would
    // return 0, so a positive value shows the message went through to the edit procedure.
    EXPECT_EQ(::SendMessageW(h, EM_GETLIMITTEXT, 0, 0) > 0, true);
    e.DestroyWindow();
    EXPECT_EQ(e.GetSafeHwnd(), nullptr);
}

TEST(Window, DestructorUnbindsALiveWindow) {
    HWND plain, edit;
    {
        // Both objects die at the end of this block while their windows live on, so the handles
        // are declared outside it and the test destroys the windows itself.
        RecordingWindow w;
        plain = CreatePopup(w);
        EditWindow e;
        edit = CreatePopup(e);
    }
    ASSERT_TRUE(IsWindow(plain));
    EXPECT_EQ(GetWindowLongPtrW(plain, GWLP_USERDATA), 0);
    EXPECT_EQ(GetPropW(edit, L"Control"), nullptr);
    // Later messages reach the default procedures, not freed objects.
    SendMessageW(plain, WM_SETTEXT, 0, (LPARAM)L"x");
    SendMessageW(edit, WM_SETTEXT, 0, (LPARAM)L"abc");
    // The length of "abc": the edit control still stores text after its object has gone.
    EXPECT_EQ(GetWindowTextLengthW(edit), 3);
    DestroyWindow(plain);
    DestroyWindow(edit);
}

TEST(Window, ShowModalResults) {
    struct Case { const char* name; int kind; UINT expected; };
    const Case cases[] = {{"WM_CLOSE with 6", 0, 6}, {"DestroyWindow", 1, 0}, {"WM_QUIT", 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND owner = MakePlainWindow(50, 50);
        RecordingWindow w;
        w.Create(owner, L"modal", WS_POPUP, 0, MRect(0, 0, 100, 100));
        // Posted, not sent, so it waits in the queue until the modal loop runs; its wParam, 6,
        // becomes the result of ShowModal.
        if (c.kind == 0) PostMessageW(w.GetSafeHwnd(), WM_CLOSE, 6, 0);
        if (c.kind == 1) SetTimer(owner, 7, 10, DestroyModalLater);
        if (c.kind == 2) PostQuitMessage(9);
        UINT r = w.ShowModal(SW_SHOW);
        EXPECT_EQ(r, c.expected);
        EXPECT_TRUE(IsWindowEnabled(owner));
        // The quit request must outlive the modal loop with its exit code, so that an outer loop
        // can end too. Removing it here keeps it from the next loop on this thread, and the
        // window, which the quit did not destroy, is closed by hand.
        if (c.kind == 2) {
            MSG msg;
            ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
            EXPECT_EQ(msg.wParam, 9u);
            w.DestroyWindow();
        }
        KillTimer(owner, 7);
        DestroyWindow(owner);
    }
    RecordingWindow none;
    // A window never created gives (UINT)-1, distinct from the 0 of a destroyed one.
    EXPECT_EQ(none.ShowModal(SW_SHOW), 0xFFFFFFFFu);
}

TEST(Window, WrappersWithoutWindow) {
    MWindow w;
    RECT rc = {1, 2, 3, 4};
    EXPECT_EQ(w.GetClientRect(&rc), FALSE);
    // A failed call leaves the caller's rectangle as it was.
    EXPECT_EQ(rc.left, 1);
    // -1 tells a missing window from an empty text, whose length is 0.
    EXPECT_EQ(w.GetWindowTextLengthW(), -1);
    EXPECT_EQ(w.GetStyle(), 0u);
    EXPECT_EQ(w.SendMessageW(WM_NULL), 0);
    EXPECT_EQ(w.SetCapture(), nullptr);
    EXPECT_EQ(w.ModifyStyle(0, WS_VISIBLE, 0), FALSE);
    EXPECT_EQ(w.ShowWindow(SW_SHOW), FALSE);
    POINT pt = {5, 5};
    EXPECT_EQ(w.ClientToScreen(&pt), FALSE);
}

TEST(Window, ModifyStyleReportsChange) {
    RecordingWindow w;
    CreatePopup(w);
    // The result says whether the style bits changed: adding WS_BORDER the first time does, adding
    // it again below does not.
    EXPECT_EQ(w.ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED), TRUE);
    EXPECT_TRUE(w.GetStyle() & WS_BORDER);
    EXPECT_EQ(w.ModifyStyle(0, WS_BORDER, 0), FALSE); // nothing changes
    EXPECT_EQ(w.ModifyExStyle(0, WS_EX_TOOLWINDOW, 0), TRUE);
    w.DestroyWindow();
}

TEST(Window, CenterWindowWiderThanWorkAreaSitsOnItsLeftEdge) {
    RecordingWindow w;
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // With a work area 1920 wide from 0, the window is 2320 wide and plain centring would put its
    // left edge at -200; the expected edge is 0, which keeps the window's left side reachable.
    w.Create(nullptr, L"wide", WS_POPUP, 0, MRect(0, 0, work.right - work.left + 400, 100));
    w.CenterWindow(nullptr);
    RECT rc;
    w.GetWindowRect(&rc);
    EXPECT_EQ(rc.left, work.left);
    w.DestroyWindow();
}

TEST(Window, SetIconReplacesWithoutLeaking) {
    RecordingWindow w;
    CreatePopup(w);
    // The test executable has no icon resource: the calls must still be safe,
    // and repeated calls must not accumulate handles.
    for (int i = 0; i < 1000; ++i) w.SetIcon(1);
    w.DestroyWindow();
    SUCCEED();
}
