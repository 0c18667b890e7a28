// Picture-like controls: the progress bar; MPicture, one image in one of six
// show modes; CPhotoFrame, a photo in a frame image that behaves like a
// button; CSliderPicture, a picture that slides into view on timer ticks;
// and CGifPicture, which plays the frames of an animated image.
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

// How an image's first frame fills a control.
enum enumShowMode {
    SHOW_MODE_ALIGNED = 0,    // unscaled, placed by the control's alignment
    SHOW_MODE_TILED = 1,      // tiled from the top-left, cut at the edges
    SHOW_MODE_STRETCHED = 2,  // stretched to the whole control
    SHOW_MODE_NINEGRID = 3,   // nine-grid with one corner size
    SHOW_MODE_MARGINS = 4,    // nine-grid with four margins
    SHOW_MODE_CUSTOM = 5,     // a chosen source rectangle stretched to the control (MPicture only)
};

// Where a sliding picture comes in from.
enum SLIDER_MODE { SLIDER_MODE_LEFT = 1, SLIDER_MODE_TOP = 2, SLIDER_MODE_RIGHT = 3 };

// Corner size of the nine-grid show mode until SetShowMode gives another.
constexpr int SHOW_MODE_DEFAULT_CORNER = 4;
// Corner size of the nine-grid a photo is drawn with inside its frame.
constexpr int PHOTO_CORNER = 12;
// Photo frame states and the slots of its cache.
enum { PHOTO_STATE_NORMAL = 0, PHOTO_STATE_HOVER = 1, PHOTO_STATE_PRESSED = 2, PHOTO_SLOT_COUNT = 4 };
// A slide moves by this fraction of the control's size a step (at least one pixel).
constexpr int SLIDE_STEP_DIVISOR = 100;
// Colour of the part a sliding picture does not cover yet (COLORREF of 0xF2F2F2).
constexpr COLORREF SLIDE_FILL_COLOUR = RGB(0xF2, 0xF2, 0xF2);
// A GIF shows each frame for this many ticks.
constexpr int GIF_TICKS_PER_FRAME = 5;
// Frame count a GIF asks the image cache for.
constexpr int GIF_CACHE_FRAMES = 4;

// Base of the controls that own one picture and draw it by a show mode.
class QELVO_API MShowModeImage : public MControlFont {
public:
    // An empty, responsive control with one frame and show mode 0.
    MShowModeImage(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    // Frees the picture this control loaded.
    virtual ~MShowModeImage();

    // Chooses the show mode (and the corner size of mode 3); 0 when nothing changed, else
    // repaints and answers 1.
    int SetShowMode(enumShowMode mode, int argument);
    // Show mode 4 with these margins; repaints; 1.
    int SetShowModeMID(int left, int top, int right, int bottom);
    int GetShowMode() { return m_nShowMode; }
    // The picture and its frame size (null when none is loaded).
    Gdiplus::Image* GetPicture() { return m_pImage; }

protected:
    // Draws frame 0 (frameW x frameH) of image into dest by the show mode; custom is the
    // source of mode 5 (null: mode 5 draws nothing).
    void DrawByShowMode(Gdiplus::Graphics& graphics, Gdiplus::Image* image, int frameW, int frameH,
                        const MRect& dest, const RECT* custom);
    // Replaces the picture by one loaded from the skin folder / the host's resources, cut
    // into count frames (below 1: 1); 0 and no picture when it cannot be loaded.
    int LoadPicture(LPCWSTR path, int count);
    int LoadPicture(UINT id, LPCWSTR type, int count);
    // Frees the picture when this control loaded it.
    void FreePicture();

    int m_nShowMode;
    int m_nModeArgument;
    int m_nMarginLeft, m_nMarginTop, m_nMarginRight, m_nMarginBottom;
    int m_bOwnsImage;  // 1 while m_pImage was loaded by this control (else it is the cache's)

private:
    int TakePicture(Gdiplus::Image* image, int count);
};

class QELVO_API MPicture : public MShowModeImage {
public:
    MPicture(MObject* parent, UINT id, MRect rect, int visible, int enabled);

    // Sets the source rectangle of show mode 5 (image pixels); no repaint.
    void SetCustomRect(MRect rect) { m_rcCustom = rect; }

    // --- MControlFont ---
    // Loads the picture from the resources; repaints on success; 1 on success.
    int SetImage(UINT id, MString type, int count) override;
    // Loads the picture from the skin folder; repaints (also on failure); 1 on success.
    int SetImage(LPCWSTR path, int count) override;

    // --- MControl ---
    // The cached picture over what lies under the control.
    int DrawControl(HDC& hdc, MRect clip) override;

private:
    MRect m_rcCustom;
};

class QELVO_API CPhotoFrame : public MShowModeImage {
public:
    CPhotoFrame(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    // Frees the frame image and the photo.
    virtual ~CPhotoFrame();

    // Loads the frame image (drawn by the show mode) from the skin folder / resources; no repaint.
    int SetPhotoFrame(LPCWSTR path, int count);
    int SetPhotoFrame(UINT id, LPCWSTR type, int count);
    // 0 normal, 1 hover, 2 pressed.
    int GetState() { return m_nState; }

    // --- MControlFont ---
    // Loads the photo (state frames side by side) from the resources / skin folder; no repaint.
    int SetImage(UINT id, MString type, int count) override;
    int SetImage(LPCWSTR path, int count) override;

    // --- MControl ---
    // The slot of the current state: frame image with the photo's state frame inside.
    int DrawControl(HDC& hdc, MRect clip) override;
    // Hover state; 1 when it changed.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // Pressed state and NOTIFY_PRESS; 1 when the state changed.
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // Release: NOTIFY_CLICK when pressed and released inside; 1 when the state changed.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;

private:
    // Sets the state; repaints (flag 0) and answers true when it changed.
    bool ChangeState(int state);
    int TakeFrame(Gdiplus::Image* image, int count);

    Gdiplus::Image* m_pFrameImage;  // owned
    int m_nFrameWidth, m_nFrameHeight;
    int m_nState;
};

class QELVO_API CSliderPicture : public MShowModeImage {
public:
    CSliderPicture(MObject* parent, UINT id, MRect rect, int visible, int enabled);

    // Starts (or stops) a slide in from mode's side, from the beginning; repaints when the
    // running state changed. Disabled, it only answers. Returns the running flag.
    int SetRun(int run, SLIDER_MODE mode);
    int IsRun();
    // The slide position: columns shown (mode 1) or the moving edge's coordinate (modes 2, 3).
    int GetOffset();

    // --- MControlFont ---
    // Loads the picture from the resources / skin folder; no repaint.
    int SetImage(UINT id, MString type, int count) override;
    int SetImage(LPCWSTR path, int count) override;

    // --- MControl ---
    // Does nothing.
    void InitControl(PaintManager* manager) override;
    // The part of the picture slid in so far; hides the control when it is not sliding.
    int DrawControl(HDC& hdc, MRect clip) override;
    // One slide step (timer thread too); 1 when it moved.
    int OnControlTimer() override;

private:
    CriticalSection m_csTick;  // leaf: the fields below
    int m_nSliderMode;
    int m_nTickCount, m_nTicksPerStep;
    int m_nOffset, m_nEnd;
    int m_bSliding;
};

class QELVO_API CGifPicture : public MControlFont {
public:
    CGifPicture(MObject* parent, UINT id, MRect rect, int visible, int enabled);

    using MControlFont::SetImage;
    // Takes an animated image from the window's image cache (count is not used); repaints;
    // 1 on success, 0 without a manager or image.
    int SetImage(LPCWSTR path, int count) override;
    // Reads the image's frames; an image without frame dimensions is let go.
    void OnSetImage(Gdiplus::Image* image);
    // Runs or stops at a frame; 0 for an image of one frame or none.
    int SetRunState(int run, int frame);
    // Plays while the pointer is over the control.
    void SetMouseMoveActive(bool active);
    // 1 for an image of more than one frame.
    int IsAnimate();
    int GetFrameCount() { return m_nFrameCount; }
    // The frame the timer shows.
    int GetShownFrame();
    int IsRun();
    // Selects frame i in the image (window's thread only: the image may be shared).
    void SelectActiveFrame(int i);
    // Selects the frame after the last one ActiveNextFrame selected.
    void ActiveNextFrame();

    // --- MControl ---
    // The shown frame stretched to the control.
    int DrawControl(HDC& hdc, MRect clip) override;
    // Counts ticks; every fifth shows the next frame (timer thread too); 0.
    int OnControlTimer() override;
    // With mouse-move activity: plays from frame 0 inside, stops outside; 0.
    int OnControlMouseMove(UINT flags, MPoint pt) override;

private:
    bool OnWindowThread();

    CriticalSection m_csTick;  // leaf: shown frame, running, tick counter
    int m_nFrameCount;
    int m_nCurrentFrame;
    GUID m_dimension;
    int m_nShownFrame;
    BYTE m_bMouseMoveActive;
    int m_nTickCount;
    int m_bPlaying;
    int m_nCachedFrame;  // the frame the cache holds (-1: none)
};

} // namespace Qelvo
