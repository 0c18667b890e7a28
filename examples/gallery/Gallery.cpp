// The gallery: a sample host that shows what the library draws.
#include "Qelvo.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    Qelvo::Manager::SetInstance(instance);
    Qelvo::Manager::InitGdiplus();
    Qelvo::Manager::UnInitGdiplus();
    return 0;
}
