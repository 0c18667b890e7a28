// DPI controls of the device settings: the two-scale DPI slider.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MPanel.h"
#include "PolledDrag.h"
#include <memory>

namespace Qelvo {

// DPI slider values are kept in units of 100 DPI: 200 .. 26000 DPI.
constexpr int DPI_SLIDER_UNIT = 100;
constexpr int DPI_SLIDER_MIN_DPI = 200;
constexpr int DPI_SLIDER_MAX_DPI = 26000;
// The left half of the track ends at this progress (2000 DPI at the default minimum).
constexpr int DPI_SLIDER_HALF_STEPS = 18;
constexpr int DPI_SLIDER_THUMB_WIDTH = 16;
constexpr int DPI_SLIDER_THUMB_HEIGHT = 13;
// Track rectangle relative to the control; only left and right are used.
constexpr int DPI_SLIDER_TRACK_LEFT = 80;
constexpr int DPI_SLIDER_TRACK_TOP = 30;
constexpr int DPI_SLIDER_TRACK_RIGHT = 836;
constexpr int DPI_SLIDER_TRACK_BOTTOM = 60;
constexpr Gdiplus::ARGB DPI_SLIDER_TEXT_COLOR = 0xFF050505;
constexpr Gdiplus::ARGB DPI_SLIDER_LINE_COLOR = 0x96C8C8C8;
constexpr int DPI_SLIDER_BACK_CORNER = 10;
// Unscaled vertical layout (multiplied by the scale value): thumb top, base
// line, tick span and label band.
constexpr int DPI_SLIDER_THUMB_TOP = 50;
constexpr int DPI_SLIDER_LINE_Y = 38;
constexpr int DPI_SLIDER_TICK_TOP = 30;
constexpr int DPI_SLIDER_TICK_BOTTOM = 45;
constexpr int DPI_SLIDER_LABEL_TOP = 28;
constexpr int DPI_SLIDER_LABEL_BOTTOM = 48;
// Tick counts and spacings (track width divided by these) on the two halves.
constexpr int DPI_SLIDER_LEFT_TICKS = 10;
constexpr int DPI_SLIDER_LEFT_TICK_DIVISOR = 20;
constexpr int DPI_SLIDER_RIGHT_TICKS = 32;
constexpr int DPI_SLIDER_RIGHT_TICK_DIVISOR = 60;

// A horizontal slider from 200 to 26000 DPI in steps of 100 whose left half
// covers 200..2000 and right half 2000..26000. Presses jump the thumb, a press
// on the thumb drags it (mouse moves, and multimedia ticks polling the cursor
// on the timer thread); every move that changes the value sends
// NOTIFY_POSCHANGE with the value in units of 100 DPI, every release
// NOTIFY_CLICK. A panel without children of its own.
class QELVO_API DPISlider : public MPanel {
public:
    DPISlider(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    // Deletes the background image.
    virtual ~DPISlider();

    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
    // Stores the rectangle and places the thumb; no repaint.
    void SetControlRect(MRect rect) override;
    // Polls the cursor while a drag that began on the thumb runs.
    int OnControlTimer() override;
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    // The wheel does not move this slider and goes no further: 1.
    int OnControlScroll(int type, UINT direction, MPoint pt) override;
    // --- MControlFont ---
    // Joins the window's multimedia ticks and takes the thumb image from the cache; 0 on failure.
    int SetImage(LPCWSTR path, int count) override;
    using MControlFont::SetImage;

    // Loads the slider's own background image from the skin folder; 0 on failure (none then).
    int SetBkgImage(LPCWSTR path);
    // Sets the value (units of 100 DPI); answers the 0-based progress.
    int SetProgress(int value);
    // The value: minimum + progress.
    int GetProgress();
    void SetMinProgress(int minimum);
    int GetMinProgress();
    void SetMaxProgress(int maximum);
    int GetMaxProgress();
    // Stores an integer scale that no layout uses.
    void SetScale(int scale);
    // Multiplies the vertical layout and the labels' places from the next placing.
    void SetScaleValue(float scale);
    // Moves the thumb to a pointer's x; notifies a change; answers the new progress.
    int MoveThumbPos(MPoint pt);

    // The thumb's hit rectangle (window coordinates) and state (THUMB_STATE_*).
    MRect GetThumbRect();
    int GetThumbState();

protected:
    int m_nProgress;
    int m_nMinimum;
    int m_nMaximum;
    int m_nThumbWidth;
    int m_nThumbHeight;
    int m_nScale;
    MRect m_rcTrack;
    MRect m_rcThumb;
    float m_fScaleValue;
    std::unique_ptr<Gdiplus::Image> m_pBkgImage;  // owned
    int m_nBkgWidth, m_nBkgHeight;

private:
    // The drag (thumb state, polling, poll clock) and the leaf lock that
    // guards progress, bounds and thumb geometry too.
    PolledDrag m_drag;
    bool OnThumb(MPoint pt);
    // Progress of a track offset, and the thumb centre of a progress (lock held).
    int ProgressAtLocked(int d) const;
    int ThumbCentreLocked(int progress) const;
    void PlaceLocked();
    int Scaled(int v) const { return (int)(v * m_fScaleValue); }
    void DrawLabels(HDC mem, Gdiplus::Graphics& g);
};

} // namespace Qelvo
