// DPI controls of the device settings: the DPI stage card with its edit box,
// and the two-scale DPI slider.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MPanel.h"
#include "PolledDrag.h"
#include "GroupMember.h"
#include "InPlaceEdit.h"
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

// DPI stage card defaults and layout (card coordinates).
constexpr int DPI_CARD_DEFAULT_VALUE = 500;
constexpr COLORREF DPI_CARD_DEFAULT_COLOR = RGB(255, 0, 0);
constexpr int DPI_CARD_FONT_SIZE = 13;
constexpr int DPI_CARD_EDIT_LIMIT = 5;
constexpr Gdiplus::ARGB DPI_CARD_FILL = 0xFF0F1620;
constexpr COLORREF DPI_CARD_VALUE_TEXT = RGB(5, 5, 5);
constexpr COLORREF DPI_CARD_EDIT_BACK = RGB(255, 255, 255);
constexpr float DPI_CARD_CORNER_RATIO = 6.0f;
constexpr float DPI_CARD_OUTLINE = 2.0f;
constexpr float DPI_CARD_BOX_RADIUS = 2.0f;
constexpr int DPI_CARD_BOX_LEFT = 20, DPI_CARD_BOX_TOP = 50, DPI_CARD_BOX_RIGHT = 80, DPI_CARD_BOX_BOTTOM = 80;
constexpr int DPI_CARD_TITLE_TOP = 5, DPI_CARD_TITLE_BOTTOM = 25;
// The edit box is this much narrower than the value box on each side.
constexpr int DPI_CARD_EDIT_INSET = 3;
// Window class of the stage card's edit box.
constexpr const wchar_t* DPI_EDIT_WINDOW_CLASS = L"DPIEditWindow";

class DPIControl;
template <class Editor>
class InPlaceEditor;

// The edit box of a DPI stage card: a child "Edit" over the card's value box,
// five digits at most. It reports typed changes (NOTIFY_EDITCHANGE) and its
// focus loss (NOTIFY_EDITHIDE) to the card's parent; the card commits.
class QELVO_API CDPIEditWnd : public InPlaceEditBase {
public:
    CDPIEditWnd();
    virtual ~CDPIEditWnd();

    // --- MWindow ---
    // "DPIEditWindow".
    LPCWSTR GetWindowClassName() const override;
    // --- InPlaceEditBase ---
    // A typed text other than the card's value: NOTIFY_EDITCHANGE and a repaint of the card.
    int OnEditChanged() override;
    // White.
    COLORREF GetReplyBkColor() override;
    // 0x050505.
    COLORREF GetReplyTextColor() override;
    void ClearOwnerSlot() override;

    // Creates and shows the box over the card's value box, focused, all selected.
    void Init(DPIControl* owner);
    // The card's pointer to this box; null is written through it when the window goes.
    CDPIEditWnd** m_ppOwnerSlot;
};

// One DPI stage of a mouse: a rounded card with a title, the stage's value in
// a box of the stage colour, and a check state. Cards of one group check like
// radio buttons. A click on the value box opens a native box for a new value.
// Made by the panel's factory ("DPIControl").
class QELVO_API DPIControl : public MPanel, public IGroupMember {
public:
    DPIControl(MObject* parent, UINT id, MRect rect, int visible);
    // Destroys the edit box, frees the edit font.
    virtual ~DPIControl();

    // --- MObject ---
    LPCWSTR GetClassNameW() const override;
    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
    // 0 closes the edit box; re-renders; 1 (0 while disabled).
    int SetControlFocus(int focus) override;
    // Stores the rectangle and re-renders; no bars are placed, an open box stays.
    void SetControlRect(MRect rect) override;
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    int OnControlRButtonUp(UINT flags, MPoint pt) override;
    // --- MControlFont ---
    // Closes the edit box (committing it), then the title.
    MString GetControlTitle() override;
    // --- IGroupMember ---
    int GetCheck() override { return m_nCheckState; }
    MString GetGroupName() override { return m_strGroupName; }
    void ClearGroupCheck() override { m_nCheckState = 0; }
    // Unchecked first, so closing the box reports no NOTIFY_EDITHIDE.
    void EndGroupEdit() override;

    // Stage colour (COLORREF); the setter re-renders even when unchanged.
    COLORREF GetColor() { return m_crColor; }
    void SetColor(COLORREF colour);
    // The value; while the box is open, the typed number first.
    int GetDPIValue();
    // Stores a new value, shows it in an open box, re-renders.
    void SetDPIValue(int value);
    // Non-zero lets a click on the value box open the edit box (default 1).
    void SetDPIEditEnable(int enable) { m_bEditEnable = enable; }
    int GetCheckState() { return m_nCheckState; }
    // Checks (unchecking the group) or unchecks (closing the box first); 1.
    int SetCheckState(int state);
    // Stores the state without touching the group; 1.
    int SetCheckStateEx(int state);
    // Unchecks the group's other checked cards; 0 without a parent.
    int ResetGroupCheck();
    void SetGroupName(LPCWSTR name);
    // The edit box's font, made once from the control font.
    HFONT GetDefaultFont();
    // The edit box's rectangle in window coordinates, recomputed and cached.
    MRect GetTextRect();
    // The value as decimal text.
    MString GetTitleEx();
    // Does nothing.
    void SetEditText(LPCWSTR text);
    // Replaces the edit window pointer.
    void SetEditWindow(CDPIEditWnd* edit);
    // The edit box, or null.
    CDPIEditWnd* GetEditWindow();

protected:
    void ShowEdit();
    void HideEdit();

    int m_bEditEnable;
    int m_nCheckState;
    int m_nDPIValue;
    COLORREF m_crColor;
    MString m_strGroupName;
    GdiObject<HFONT> m_hEditFont;
    MRect m_rcText;
    MRect m_rcValueBox;

private:
    MRect CalcTextRect(int recalculate);
    void Rerender() { UpdateControl(1, 0); }
    // The owner's half of the edit box (internal): opening, committing, tear-down.
    std::unique_ptr<InPlaceEditor<CDPIEditWnd>> m_edit;
};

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
