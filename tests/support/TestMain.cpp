// Test entry point: starts the library the way a host must.
#include "TestSupport.h"
#include <gtest/gtest.h>

namespace {

// The pointer is shared by every test on a display: one left over a window
// position by an earlier test would hover the controls a new window opens
// there. Each test starts with it parked in the screen's far corner.
class ParkPointer : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ParkPointer);
    Qelvo::Manager::SetInstance(GetModuleHandleW(nullptr));
    Qelvo::Manager::InitGdiplus();
    int rc = RUN_ALL_TESTS();
    Qelvo::Manager::UnInitGdiplus();
    return rc;
}
