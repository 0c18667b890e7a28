// The library's built-in font is loaded once per process: windows opened
// and closed one after another, with and without a balloon tip, keep the
// process's committed memory flat.
#include "TestSupport.h"
#include "BuiltinFont.h"
#include <gtest/gtest.h>
#include <psapi.h>
#include <memory>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// The process's commit charge in bytes. (Under Wine the fonts GDI and GDI+
// load live outside the ranges VirtualQuery reports, but they are counted
// here.)
long long CommittedBytes() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return -1;
    return (long long)counters.PagefileUsage;
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// One window's life: its paint manager bound (which adds the built-in font
// for GDI), optionally a balloon tip (which loads it for GDI+), then gone.
void OpenAndClose(bool balloon) {
    auto pm = std::make_unique<PaintManager>();
    HWND hwnd = CreateManagedWindow(*pm, 20, 20, 120, 80);
    if (balloon) pm->SetAirBladderMsg(L"tip", POINT{60, 60}, AIRBLADDER_TYPE_KEEP, AIRBLADDER_MODE_3);
    DestroyWindow(hwnd);
    pm.reset();
    Pump();
}

} // namespace

TEST(BuiltinFont, LoadedOnceForAllWindows) {
    for (int i = 0; i < 30; ++i) OpenAndClose(i % 2 == 0);
    const LONG loads = BuiltinFontLoads();
    EXPECT_GE(loads, 1);
    EXPECT_LE(loads, 2) << "one load for GDI, one for GDI+";
    const long long before = CommittedBytes();
    ASSERT_GT(before, 0);
    constexpr int kWindows = 800;
    for (int i = 0; i < kWindows; ++i) OpenAndClose(i % 3 == 0);
    const long long grown = CommittedBytes() - before;
    EXPECT_EQ(loads, BuiltinFontLoads());
    // A font load per window costs about 220 KB: 800 windows would add about
    // 230 MB (balloons included).
    printf("committed memory grew by %lld KB over %d windows\n", grown / 1024, kWindows);
    EXPECT_LT(grown, 24LL << 20);
}
