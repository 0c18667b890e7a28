# Cross toolchain: 32-bit Windows with Debian's MinGW-w64 (posix threads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TOOLCHAIN_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER   ${TOOLCHAIN_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER  ${TOOLCHAIN_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Executables run through Wine (tests, gallery, benchmark).
find_program(WINE_EXECUTABLE NAMES wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_EXECUTABLE})
# Runtime DLLs shipped beside every executable, so hosts, tests and the
# library share one C++ runtime.
set(QELVO_RUNTIME_DLLS
    /usr/lib/gcc/${TOOLCHAIN_PREFIX}/12-posix/libstdc++-6.dll
    /usr/lib/gcc/${TOOLCHAIN_PREFIX}/12-posix/libgcc_s_dw2-1.dll
    /usr/${TOOLCHAIN_PREFIX}/lib/libwinpthread-1.dll)
