// Values the drawing functions refuse: a rounded rectangle whose ratio is 0,
// negative or not finite, and a corner fade larger than its rectangle. Each
// runs in a child process of its own, which must draw nothing and exit
// normally (the platform's path code dies on a non-finite path).
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <limits>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

constexpr DWORD kBlank = 0xFF204060;

// A 32-bit DIB section of w x h filled with kBlank.
struct Canvas {
    MemorySurface surface;
    BYTE* bits = nullptr;
    HDC dc = nullptr;  // an lvalue for the HDC& parameters
    int w, h;
    Canvas(int width, int height) : w(width), h(height) {
        surface.CreateDIB(nullptr, w, h, &bits);
        dc = surface.DC();
        for (int i = 0; i < w * h; ++i) ((DWORD*)bits)[i] = kBlank;
    }
    bool Untouched() const {
        GdiFlush();
        for (int i = 0; i < w * h; ++i)
            if (((const DWORD*)bits)[i] != kBlank) return false;
        return true;
    }
};

// Exit code 0 when the canvas is untouched, 1 when something was drawn.
void ExitWithCanvas(const Canvas& canvas) { std::exit(canvas.Untouched() ? 0 : 1); }

const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Each runs in the child process of a death test and exits with 0 only
// when it returned and drew what it should.
void RoundRectangleWithRatio(float ratio) {
    Canvas canvas(60, 40);
    {
        Gdiplus::Graphics g(canvas.dc);
        MRender::DrawRoundRectange(g, 5.0f, 5.0f, 50.0f, 30.0f, ratio, Gdiplus::Color(0xFFFF0000), 2.0f, true,
                                   Gdiplus::Color(0xFF00FF00));
    }
    ExitWithCanvas(canvas);
}

// n far beyond the 20 x 10 rectangle: the fade covers the rectangle's
// largest square and nothing outside the rectangle is touched.
void CornerFadeLargerThanItsRectangle() {
    Canvas canvas(40, 30), source(40, 30);
    for (int i = 0; i < 40 * 30; ++i) ((DWORD*)source.bits)[i] = 0xFFFFFFFF;
    MRender::DrawRightBottomTransition(canvas.dc, source.dc, MRect(10, 10, 30, 20), 1 << 30, 0);
    GdiFlush();
    bool outsideUntouched = true, insideChanged = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const DWORD p = ((DWORD*)canvas.bits)[(29 - y) * 40 + x];
            const bool inside = x >= 10 && x < 30 && y >= 10 && y < 20;
            if (!inside && p != kBlank) outsideUntouched = false;
            if (inside && p != kBlank) insideChanged = true;
        }
    std::exit(outsideUntouched && insideChanged ? 0 : 1);
}

std::string RatioName(const testing::TestParamInfo<float>& info) {
    static const char* const names[] = {"zero", "minus_zero", "negative", "nan", "infinity", "minus_infinity"};
    return names[info.index];
}

} // namespace

class RefusedRatio : public testing::TestWithParam<float> {};

TEST_P(RefusedRatio, DrawsNothingAndReturns) {
    EXPECT_EXIT(RoundRectangleWithRatio(GetParam()), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Render, RefusedRatio, testing::Values(0.0f, -0.0f, -2.0f, kNan, kInf, -kInf), RatioName);

TEST(RenderGuards, RoundRectangleWithAUsableRatioStillDraws) {
    Canvas canvas(60, 40);
    {
        Gdiplus::Graphics g(canvas.dc);
        MRender::DrawRoundRectange(g, 5.0f, 5.0f, 50.0f, 30.0f, 4.0f, Gdiplus::Color(0xFFFF0000), 2.0f, true,
                                   Gdiplus::Color(0xFF00FF00));
    }
    EXPECT_FALSE(canvas.Untouched());
}

TEST(RenderGuards, CornerFadeIsClampedToItsRectangle) {
    EXPECT_EXIT(CornerFadeLargerThanItsRectangle(), testing::ExitedWithCode(0), "");
}
