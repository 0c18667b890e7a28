// Picture-like controls: the progress bar.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MControlFont.h"

namespace Qelvo {

struct ImgResInfo;

// Progress bar defaults.
constexpr int PROGRESS_DEFAULT_MAXIMUM = 100;
constexpr int PROGRESS_TICKS_PER_STEP = 3;
constexpr int PROGRESS_SIDE_MARGIN = 12;
constexpr int PROGRESS_STRIP_HEIGHT = 14;
constexpr int PROGRESS_STRIP_CORNER = 2;
constexpr Gdiplus::ARGB PROGRESS_LINE_COLOR = 0x64050505;
constexpr Gdiplus::ARGB PROGRESS_BAR_COLOR = 0xFFFFE100;
constexpr Gdiplus::ARGB PROGRESS_TEXT_COLOR = 0xFF808080;
constexpr int PROGRESS_BAR_THICKNESS = 3;
constexpr int PROGRESS_CAPTION_WIDTH = 60;
constexpr int PROGRESS_CAPTION_HEIGHT = 20;

// A value between 0 and a maximum drawn as a filled bar: from a background and
// a foreground image (three-part), from the control's two-frame strip (track,
// fill), or as a thin line with a 3-pixel bar. Optionally captioned; runs as a
// marquee on timer ticks while its running flag is set. The images belong to
// the window's image cache.
class QELVO_API MProgress : public MControlFont {
public:
    MProgress(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    virtual ~MProgress();

    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
    // One marquee tick: 1 when the bar stepped (every third tick while running and visible).
    int OnControlTimer() override;

    // Stores a value while enabled (above the maximum: the maximum; negative: ignored); the progress.
    int SetProgress(int progress);
    // The progress.
    int GetProgress();
    // Stores the maximum; the progress is not clamped and nothing repaints.
    void SetMaxProgress(int maximum);
    // The maximum.
    int GetMaxProgress();
    // While enabled: the running flag := run, and progress when in 0..maximum; the running flag.
    int SetRun(int run, int progress);
    // Caption on (non-zero) or off, from the next re-render.
    void EnableShowText(int show);
    // Background image from the skin folder or a "PNG" resource; false without a manager or image.
    bool SetBackGroundImage(LPCWSTR path);
    bool SetBackGroundImage(UINT id);
    // Foreground (fill) image, likewise.
    bool SetForeGroundImage(LPCWSTR path);
    bool SetForeGroundImage(UINT id);

protected:
    int m_nProgress;
    int m_nMaxProgress;
    int m_nTickCount;
    int m_nTicksPerStep;
    int m_nSideMargin;
    int m_bShowText;
    int m_nStripHeight;
    Gdiplus::ARGB m_dwLineColor;
    Gdiplus::ARGB m_dwBarColor;
    Gdiplus::Image* m_pBackImage;  // owned by the image cache
    int m_nBackWidth, m_nBackHeight;
    Gdiplus::Image* m_pForeImage;  // owned by the image cache
    int m_nForeWidth, m_nForeHeight;

private:
    // What a paint needs, read at once under the state lock.
    struct Snapshot {
        int progress, maximum, showText;
    };
    Snapshot TakeSnapshot();
    // Takes a cache image into one of the two image slots; re-renders.
    bool TakeImage(ImgResInfo* info, Gdiplus::Image*& image, int& width, int& height);
    void DrawCaption(HDC mem, int w, int progress, int maximum);
    // Progress, tick counter and running flag: host setters meet timer ticks.
    // A leaf lock, never held across a paint-manager call or a repaint request.
    CriticalSection m_csState;
};

} // namespace Qelvo
