#include "DeviceDraw.h"

namespace Qelvo {
namespace DeviceDraw {

void DrawCachedFrame(MControl& control, HDC& hdc, const std::function<void(HDC cache, int w, int h)>& render) {
    const MRect rc = control.GetRect();
    const int w = rc.Width(), h = rc.Height();
    if (w <= 0 || h <= 0 || !hdc) return;
    if (!control.GetUpdate()) {
        control.UpdateMemDC(hdc, w, h);
        HDC cache = control.GetMemDC();
        if (!cache) return;
        ::BitBlt(cache, 0, 0, w, h, hdc, rc.left, rc.top, SRCCOPY);
        render(cache, w, h);
        ::GdiFlush();
    }
    if (HDC cache = control.GetMemDC()) ::BitBlt(hdc, rc.left, rc.top, w, h, cache, 0, 0, SRCCOPY);
}

} // namespace DeviceDraw
} // namespace Qelvo
