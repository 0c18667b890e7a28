// A count of GDI handles for places where the platform's counter answers 0
// (GetGuiResources under Wine): shared by the tests and the benchmark.
#pragma once
#include <windows.h>
#include <vector>

namespace QelvoCount {

// How many more GDI objects the process can make now (made until one fails, then freed).
inline int FreeGdiHandles() {
    std::vector<HBITMAP> taken;
    taken.reserve(70000);
    for (;;) {
        HBITMAP b = CreateBitmap(1, 1, 1, 1, nullptr);
        if (!b) break;
        taken.push_back(b);
    }
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) DeleteObject(*it);
    return (int)taken.size();
}

} // namespace QelvoCount
