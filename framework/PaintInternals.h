// Internal hooks of the paint manager's painting, for the benchmark and the
// tests (not part of the public headers).
#pragma once
#include "QelvoDefs.h"

namespace Qelvo {

// Pause at the end of every paint, in milliseconds.
constexpr DWORD DEFAULT_PAINT_PAUSE_MS = 15;

// The overlay message box: default strip (bottom - 60 to bottom - 2), the
// progress steps shown at once, the count-up and fade timers.
constexpr int OVERLAY_STRIP_TOP_OFFSET = 60;
constexpr int OVERLAY_STRIP_BOTTOM_OFFSET = 2;
constexpr int OVERLAY_FADE_KEEP_BELOW = 5;      // SetProgress below this stops a fade
constexpr int OVERLAY_PROGRESS_JUMP = 6;        // smaller steps are shown at once
constexpr int OVERLAY_PROGRESS_DONE = 100;      // reaching it starts the fade
constexpr int OVERLAY_PROGRESS_STEP = 2;        // per count-up tick
constexpr UINT OVERLAY_PROGRESS_INTERVAL_MS = 10;
constexpr UINT OVERLAY_FADE_INTERVAL_MS = 50;
constexpr int OVERLAY_FADE_STEP = 10;           // alpha per fade tick
constexpr int OVERLAY_FADE_END = 20;            // below it the overlay is gone
constexpr int OVERLAY_ALPHA_FULL = 255;

// Benchmark hook: sets the pause that ends every paint (DEFAULT_PAINT_PAUSE_MS
// unless changed), so a benchmark can measure painting without it.
QELVO_API void SetPaintPauseForBench(DWORD ms);

// Test hook: how many multimedia ticks of all windows skipped their turn
// because another thread was waiting for the window's control lock.
QELVO_API LONG MTimerSkippedTurns();

} // namespace Qelvo
