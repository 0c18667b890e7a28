// Windowless scroll bars: MScroll keeps a range, a position, a page, a line
// step and the thumb geometry derived from them; CScrollVertical and
// CScrollHorizontal draw it from a skin strip, follow drags and track clicks
// and report each move to their parent with NOTIFY_POSCHANGE.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "MControlFont.h"

namespace Qelvo {

class MPanel;

// Range of a new bar.
constexpr int SCROLL_DEFAULT_RANGE = 1000;
// Step of ScrollRow and of a container's wheel until SetScrollSize or SetScrollInfo.
constexpr int SCROLL_DEFAULT_LINE = 10;
// Shortest thumb, and how much of a short track it leaves free.
constexpr int SCROLL_MIN_THUMB = 100;
constexpr int SCROLL_SHORT_TRACK_FREE = 50;
// The automatic page is the bar's length unless the range exceeds this many lengths.
constexpr int SCROLL_AUTO_PAGE_LENGTHS = 10;
// Length of the caps a skin piece keeps unstretched at both of its ends.
constexpr int SCROLL_SKIN_CAP = 6;
// Frame counts of the two skin strips (vertical: side by side; horizontal: stacked).
constexpr int SCROLL_V_FRAMES = 3;
constexpr int SCROLL_H_ROWS = 4;
// Frame count the bars ask the image cache for with the library's own skins.
constexpr int SCROLL_RES_FRAME_COUNT = 4;
// Skin-folder files used when the window names no scroll skin resource.
constexpr const wchar_t* SCROLL_V_SKIN_FILE = L"img_scroll_v.png";
constexpr const wchar_t* SCROLL_H_SKIN_FILE = L"img_scroll_h.png";
// The line drawn along the middle of the horizontal bar's track.
constexpr Gdiplus::ARGB SCROLL_H_TRACK_LINE = 0xC8141414;

// Thumb states.
enum { SCROLL_THUMB_NORMAL = 0, SCROLL_THUMB_HOVER = 1, SCROLL_THUMB_DRAG = 2 };
// Vertical strip frames.
enum { SCROLL_V_FRAME_TRACK = 0, SCROLL_V_FRAME_THUMB_HOVER = 1, SCROLL_V_FRAME_THUMB = 2 };
// Horizontal strip rows (row 0 is not drawn).
enum { SCROLL_H_ROW_THUMB = 1, SCROLL_H_ROW_THUMB_HOVER = 2, SCROLL_H_ROW_THUMB_DRAG = 3 };

class QELVO_API MScroll : public MControlFont {
public:
    // An enabled, responsive bar with range 1000, position 0, an automatic page and line 10.
    MScroll(MObject* parent, UINT id, MRect rect, int visible);
    virtual ~MScroll();

    // --- MScroll hooks, in slot order ---
    // Moves the thumb by delta pixels within the track and notifies; the distance moved.
    virtual int MoveRange(int delta);
    // Recomputes page, thumb and shown flag from range and position; the position.
    virtual int SetRange();
    // As SetRange, the position read as a content offset; the base does nothing and returns 0.
    virtual int SetRangeEx();

    // --- MControl ---
    // Stores the rectangle and recomputes the thumb.
    void SetControlRect(MRect rect) override;
    // Draws nothing.
    int DrawControl(HDC& hdc, MRect clip) override;

    // --- position and range ---
    // Sets the position (not clamped) and recomputes; 1.
    int SetScrollCurrentPos(int pos);
    // Sets the position as a content offset and recomputes with SetRangeEx; 1.
    int SetScrollCurrentPosEx(int pos);
    // Sets the range (an automatic page is recomputed); 1.
    int SetScrollMaxRange(int range);
    // Sets the page (non-zero: fixed) and, when non-zero, the line step; 1.
    int SetScrollSize(int page, int line);
    // Sets range and position, and page and line when non-zero; 1.
    int SetScrollInfo(int range, int pos, int page, int line);
    // Moves by rows line steps, clamped to 0..range; 1 when the position changed.
    int ScrollRow(int rows);
    // Puts the position where the thumb ends at the end of the track (not recomputed); 1.
    int SetScrollFinalPos();
    int GetScrollMaxRange() { return m_nRange; }
    int GetScrollCurrentPos() { return m_nPos; }
    // 1 while a move made by the user is being reported to the parent.
    int IsChangeing() { return m_bChanging; }

    // --- geometry (read-only views for owners and tests) ---
    int GetScrollPage() { return m_nPage; }
    int GetScrollLine() { return m_nLine; }
    // 1 when the page is computed from the bar's length.
    int IsAutoPage() { return m_bAutoPage; }
    // 1 when there is something to scroll (page < range); only then the bar draws and reacts.
    int IsScrollShown() { return m_bShown; }
    // The thumb in window coordinates.
    MRect GetThumbRect() { return m_rcThumb; }
    // 0 normal, 1 pointer on the thumb, 2 dragging.
    int GetThumbState() { return m_nThumbState; }
    int IsHover() { return m_bHover; }

protected:
    // The thumb length for a track of t pixels, within 0..t; 0 without a range.
    int ThumbLength(int track) const;
    // Fills in an automatic page from the bar's length along its axis.
    void ComputeAutoPage(int length);
    // Shared geometry of SetRange and SetRangeEx along one axis: origin and
    // length of the bar, span the position covers (range, or range minus the
    // bar's length for a content offset); sets thumb start and length, the
    // position (clamped back when the thumb would pass the end) and the shown
    // flag. snapBack: move a thumb that passes the end back into the bar.
    void LayoutThumb(int origin, int length, int span, bool snapBack, int& thumbStart, int& thumbLength);
    // MoveRange along one axis: thumb start and end, bar origin and end.
    int MoveThumb(int delta, bool vertical);
    // The bar's length along its own axis.
    int AxisLength();
    // Mouse handling along one axis (y when vertical, x otherwise).
    int TrackMouseMove(MPoint pt, bool vertical);
    int TrackButtonDown(MPoint pt, bool vertical);
    int TrackButtonUp(MPoint pt);
    // Takes the window's library skin for this bar, or the skin-folder file when it has none.
    void LoadSkin(UINT resourceId, LPCWSTR fallbackFile);
    // Marks the cache stale and asks for a repaint of the shown frame (flag 0).
    void RepaintState();
    // The strip image of a SetImage call from the window's image cache; null without one.
    Gdiplus::Image* CachedStrip(UINT id, MString type, int count);
    Gdiplus::Image* CachedStrip(LPCWSTR path, int count);

    int m_nThumbState;
    int m_bHover;
    int m_bShown;
    int m_nMargin;
    int m_nRange;
    int m_nPos;
    int m_nPage;
    int m_nLine;
    MRect m_rcThumb;
    int m_bAutoPage;
    int m_bChanging;
    int m_nDragAnchor;      // pointer coordinate of the drag in progress, -1 without one
    MPanel* m_pOwnerPanel;  // the panel that keeps this bar as its child 1 or 2; told when the bar goes

private:
    friend class MPanel;
};

// The vertical bar: a three-frame strip (track, thumb under the pointer, thumb).
class QELVO_API CScrollVertical : public MScroll {
public:
    // A bar with no drag in progress, its thumb laid out for the rectangle.
    CScrollVertical(MObject* parent, UINT id, MRect rect, int visible);

    // --- MControl ---
    // Takes the window's vertical scroll skin, or img_scroll_v.png from the skin folder.
    void InitControl(PaintManager* manager) override;
    int DrawControl(HDC& hdc, MRect clip) override;
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    int OnControlLButtonUp(UINT flags, MPoint pt) override;

    // --- MControlFont ---
    // The library's own resource (id, type); frames a third of the width; no repaint.
    int SetImage(UINT id, MString type, int count) override;
    // A skin-folder image; frames a third of the width; no repaint.
    int SetImage(LPCWSTR path, int count) override;

    // --- MScroll ---
    int MoveRange(int delta) override;
    int SetRange() override;
    int SetRangeEx() override;

private:
    friend class MPanel;
    // Stores a cached strip with this bar's frame size; 1, or 0 without an image.
    int TakeStrip(Gdiplus::Image* image, int count);

};

// The horizontal bar: four stacked rows (unused, thumb, under the pointer, dragged).
class QELVO_API CScrollHorizontal : public MScroll {
public:
    // A bar with no drag in progress, its thumb laid out for the rectangle.
    CScrollHorizontal(MObject* parent, UINT id, MRect rect, int visible);

    // --- MControl ---
    // Takes the window's horizontal scroll skin, or img_scroll_h.png from the skin folder.
    void InitControl(PaintManager* manager) override;
    int DrawControl(HDC& hdc, MRect clip) override;
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    int OnControlLButtonUp(UINT flags, MPoint pt) override;

    // --- MControlFont ---
    // The library's own resource (id, type); rows a quarter of the height; no repaint.
    int SetImage(UINT id, MString type, int count) override;
    // A skin-folder image; rows a quarter of the height; no repaint.
    int SetImage(LPCWSTR path, int count) override;

    // --- MScroll ---
    int MoveRange(int delta) override;
    int SetRange() override;

private:
    friend class MPanel;
    int TakeStrip(Gdiplus::Image* image, int count);

};

} // namespace Qelvo
