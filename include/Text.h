// The text family: plain and washed areas, a round area, static labels, and
// the two horizontal sliders.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MControlFont.h"
#include "PolledDrag.h"

namespace Qelvo {

// ===== areas and labels =====

// Defaults of a new area.
constexpr int AREA_DEFAULT_TRANSPARENCY = 80;        // percent, at both edges
constexpr COLORREF AREA_DEFAULT_COLOR = 0xFFFFFF;     // white
constexpr Gdiplus::ARGB AREA_DEFAULT_FRAME_COLOR = 0xFE050505;
// Wash directions of an area.
enum { AREA_WASH_LEFT_TO_RIGHT = 0, AREA_WASH_TOP_TO_BOTTOM = 1 };
// Colour of a new round area, and the radius of its corners.
constexpr Gdiplus::ARGB ROUND_AREA_DEFAULT_COLOR = 0xFFFFFF00;
constexpr float ROUND_AREA_RADIUS = 8.0f;

// A rectangle filled with one colour (optionally framed), or a see-through
// wash of that colour over what lies beneath, fading from one edge to the
// other. Reacts to no input and sends no notifications.
class QELVO_API CArea : public MControl {
public:
    // A white wash of 80 % transparency at both edges, top to bottom.
    CArea(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    virtual ~CArea();

    // --- MControl ---
    // The wash or the plain fill; nothing for an empty rectangle.
    int DrawControl(HDC& hdc, MRect clip) override;

    // Transparency in percent at the start and end edge (both 0: a plain
    // opaque fill) and the COLORREF colour; repaints.
    void SetTransparent(int start, int end, DWORD colour);
    // A one-pixel frame of the colour around a plain fill (the width argument
    // is not used); repaints.
    void SetFrame(int on, Gdiplus::Color colour, int width);

    int GetDirection() const { return m_nDirection; }
    int GetStartTransparency() const { return m_nStartTransparency; }
    int GetEndTransparency() const { return m_nEndTransparency; }
    COLORREF GetFillColor() const { return m_crFill; }

private:
    int m_nDirection;
    int m_nStartTransparency;
    int m_nEndTransparency;
    COLORREF m_crFill;
    int m_bFrame;
    Gdiplus::ARGB m_dwFrameColor;
};

// A rectangle filled as a rounded rectangle of one colour.
class QELVO_API CRoundArea : public MControl {
public:
    CRoundArea(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    virtual ~CRoundArea();

    // --- MControl ---
    // The rounded rectangle, corners of radius 8.
    int DrawControl(HDC& hdc, MRect clip) override;

    // Stores the colour and repaints.
    void SetColor(Gdiplus::Color colour);
    Gdiplus::ARGB GetColor() const { return m_dwColor; }

private:
    Gdiplus::ARGB m_dwColor;
};

// A label: the title on one line with an ellipsis, or on several lines
// centred vertically. Made disabled; always drawn in its text colour.
class QELVO_API MText : public MControlFont {
public:
    // Visible as given, disabled, responsive.
    MText(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible);
    virtual ~MText();

    // --- MControl ---
    // The title by GDI (the default) or GDI+.
    int DrawControl(HDC& hdc, MRect clip) override;
    // Stores the rectangle only.
    void SetControlRect(MRect rect) override;

    // Several lines (non-zero) or one; takes effect at the next re-render.
    void EnableMultiLine(int multiLine);
    int IsMultiLine() const { return m_bMultiLine; }

private:
    // The two text paths, into a cache of w x h.
    void DrawGdiText(HDC cache, int w, int h);
    void DrawGdiplusText(HDC cache, int w, int h);

    int m_bMultiLine;
};

// ===== sliders =====

// Defaults of a new slider.
constexpr int SLIDER_DEFAULT_MAXIMUM = 10;
constexpr int SLIDER_DEFAULT_THUMB_SIZE = 30;
constexpr Gdiplus::ARGB SLIDER_TEXT_COLOR = 0xFF050505;
// Frames of a thumb image strip.
constexpr int SLIDER_THUMB_FRAMES = 4;

// The logic both sliders share: a value from a minimum to a maximum kept as
// the progress (value - minimum), a track between half a thumb in from each
// edge, a thumb the user drags (polled on the window's multimedia ticks) or
// makes jump with a press on the track. Notifies NOTIFY_POSCHANGE with the
// new value whenever the user moves the thumb, and NOTIFY_CLICK at every
// release while enabled. Safe against ticks: value and geometry are kept
// under the drag's leaf lock.
class QELVO_API SliderBase : public MControlFont {
public:
    virtual ~SliderBase();

    // --- MControlFont ---
    // Registers for the window's multimedia ticks (with a manager), then takes
    // the track image from the image cache and repaints; 1, or 0 without a
    // manager or image.
    int SetImage(LPCWSTR path, int count) override;
    using MControlFont::SetImage;

    // --- MControl ---
    // Stores the rectangle and places the track and the thumb for the progress.
    void SetControlRect(MRect rect) override;
    // A polled drag follows the cursor; 0 unless dragging from the thumb and visible.
    int OnControlTimer() override;
    // Drags the thumb, or shows the hover of the thumb.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // Starts a drag on the thumb, or makes the thumb jump to the pointer.
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // Ends a drag; NOTIFY_CLICK while enabled.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;

    // --- slider ---
    // Takes the thumb image (4 frames) from the image cache; a thumb size of
    // 0 takes the frame's size; no repaint; 1, or 0 without a manager or image.
    int SetThumbImage(LPCWSTR path);
    // Sets the value (above the maximum: the maximum; below the minimum:
    // nothing), places the thumb and repaints when it changed; never notifies.
    // Returns the progress.
    int SetProgress(int value);
    // The value: minimum + progress.
    int GetProgress();
    // Store the bounds; the thumb stays where it is until the next placement.
    void SetMinProgress(int minimum);
    void SetMaxProgress(int maximum);
    int GetMinProgress();
    int GetMaxProgress();
    // Divisor of the caption's number; 0 or less counts as 1.
    void SetScale(int divisor);
    int GetScale();
    // Moves the thumb to the x of a window point, repaints and notifies
    // NOTIFY_POSCHANGE when the progress changed; returns the progress.
    int MoveThumbPos(MPoint pt);

    // --- state reads (any thread) ---
    // THUMB_STATE_*.
    int GetThumbState();
    // 1 while a drag that began on the thumb polls the pointer.
    int IsPolling();
    // The thumb rectangle, window coordinates.
    MRect GetThumbRect();
    // The track's left and right (top and bottom 0), window coordinates.
    MRect GetTrackRect();

protected:
    // trackFrames and trackRows cut the track image (frame width = image
    // width / frames, frame height = image height / rows); progress is the
    // first value, replaced by 0 at once.
    SliderBase(MObject* parent, UINT id, MRect rect, int visible, int enabled, int trackFrames, int trackRows,
               int progress);

    // Everything a drawing reads, taken under the lock in one piece.
    struct Layout {
        MRect control;
        MRect thumb;
        int trackLeft, trackRight;
        int thumbWidth, thumbHeight;
        int minimum, maximum, progress;
    };
    Layout ReadLayout();
    // Draws the thumb image's first frame into (x, y, thumb size).
    void DrawThumb(Gdiplus::Graphics& g, const Layout& layout, int x, int y);

    PolledDrag m_drag;
    int m_nProgress;
    int m_nMinimum;
    int m_nMaximum;
    int m_nThumbWidth;
    int m_nThumbHeight;
    int m_nScale;
    int m_nTrackLeft;
    int m_nTrackRight;
    MRect m_rcThumb;
    Gdiplus::Image* m_pThumbImage;  // owned by the window's image cache
    int m_nThumbFrameWidth;
    int m_nThumbFrameHeight;
    const int m_nTrackFrames;
    const int m_nTrackRows;

private:
    // 1 when pt lies on the thumb.
    bool OnThumb(MPoint pt);
    // Places track and thumb for the rectangle and progress; caller holds the lock.
    void PlaceLocked();
    // The thumb rectangle for an offset c along the track; caller holds the lock.
    void ThumbAtLocked(long long c);
};

// A slider drawn as a two-colour line with the thumb image over it and, on
// demand, a caption of the title and the value under it.
class QELVO_API MSlider : public SliderBase {
public:
    // Visible and enabled as given; range 0..10, progress 0.
    MSlider(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    virtual ~MSlider();

    // --- MControl ---
    // Track line, filled part up to the thumb's centre, thumb, caption.
    int DrawControl(HDC& hdc, MRect clip) override;

    // Caption on (non-zero) or off.
    void SetShowText(int show);
    int GetShowText();
    // The caption: title, value / scale, and "%" when the maximum is 100.
    MString GetCaption();

private:
    int m_bShowText;
};

// A slider drawn from a two-row track image (empty row over filled row)
// with the thumb image below the track.
class QELVO_API LightSlider : public SliderBase {
public:
    // Visible and enabled as given; range 0..10, progress 0.
    LightSlider(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    virtual ~LightSlider();

    // --- MControl ---
    // Empty row, filled row up to the thumb's centre, thumb.
    int DrawControl(HDC& hdc, MRect clip) override;
};

} // namespace Qelvo
