// Test entry point: starts the library the way a host must.
#include "TestSupport.h"
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Qelvo::Manager::SetInstance(GetModuleHandleW(nullptr));
    Qelvo::Manager::InitGdiplus();
    int rc = RUN_ALL_TESTS();
    Qelvo::Manager::UnInitGdiplus();
    return rc;
}
