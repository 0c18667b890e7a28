// The countdown button on real multimedia ticks: the countdown ends with one
// click from the timer thread a little over ten seconds after SetRun; a user's
// click stops it with one click and none at expiry; ticking buttons removed
// from the window go without a tick reaching them.
#include "TestSupport.h"
#include <gtest/gtest.h>

using namespace Qelvo;
using namespace QelvoTest;

TEST(TimerButton, CountdownEndsWithOneClickAndAUserClickStopsIt) {
    RecorderFrame frame;
    CTimerButton *lone = nullptr, *clicked = nullptr, *removed = nullptr;
    LongPressButton* held = nullptr;
    frame.build = [&](RecorderFrame& f, MRect) {
        PaintManager* pm = f.GetPaintManager();
        lone = static_cast<CTimerButton*>(pm->CreateControl(&f, L"CTimerButton", 1, MRect(0, 0, 60, 20), L"A", 1, 1));
        clicked = static_cast<CTimerButton*>(pm->CreateControl(&f, L"CTimerButton", 2, MRect(0, 30, 60, 50), L"B", 1, 1));
        removed = static_cast<CTimerButton*>(pm->CreateControl(&f, L"CTimerButton", 3, MRect(80, 0, 140, 20), L"C", 1, 1));
        held = new LongPressButton(&f, 4, MRect(80, 30, 140, 50), L"", 1, 1);
        held->SetManager(pm);
        f.GetControls()->push_back(held);
    };
    HWND hwnd = frame.Open(100, 100, 160, 60);
    PaintManager* pm = frame.GetPaintManager();
    for (MControl* c : std::initializer_list<MControl*>{lone, clicked, removed, held}) pm->AddMTimer(c);
    pm->SetMTimer(10);

    const DWORD start = GetTickCount();
    lone->SetRun(1);
    clicked->SetRun(1);
    removed->SetRun(1);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(100, 40));
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 40));  // held while it is removed
    PumpFor(1000);
    EXPECT_NE(MString(L"A(10s)"), lone->GetCaption()) << "the seconds count down";
    pm->RemoveControl(removed);
    pm->RemoveControl(held);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(100, 40));  // the release finds no button
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 40));
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 40));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(10, 40));
    EXPECT_EQ(0, clicked->GetRun());

    auto clicksOf = [&](UINT id) {
        int n = 0;
        for (const Notice& x : frame.log.Notices()) n += (x.id == id && x.code == NOTIFY_CLICK) ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(PumpUntil([&] { return clicksOf(1) >= 1; }, 12000));
    EXPECT_GT(GetTickCount() - start, 10000u);
    PumpFor(900);
    pm->KillMTimer();
    EXPECT_EQ(1, clicksOf(1)) << "one click at the end";
    EXPECT_EQ(0, lone->GetRun());
    EXPECT_EQ(MString(L"A"), lone->GetCaption());
    EXPECT_EQ(1, clicksOf(2)) << "the user's click only";
    EXPECT_EQ(0, clicksOf(3));
    for (const Notice& x : frame.log.Notices())
        if (x.id == 1) {
            EXPECT_NE(GetCurrentThreadId(), x.thread) << "the countdown's click comes from the timer thread";
        }
    DestroyWindow(hwnd);
}
