// Colour controls: the HSL palette field, the composite picker, the preset
// column, the colour wheel and the hue bar.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MControlFont.h"
#include "MPanel.h"
#include "Buttons.h"
#include <memory>

namespace Qelvo {

// Palette field defaults: hue in degrees, saturation and lightness in two-hundredths.
constexpr int PALETTE_DEFAULT_HUE = 180;
constexpr int PALETTE_DEFAULT_SATURATION = 200;
constexpr int PALETTE_DEFAULT_LIGHTNESS = 120;
constexpr int PALETTE_DEFAULT_HEIGHT = 150;
constexpr int PALETTE_BAR_WIDTH = 16;
// The field ends this far left of the bar; the bar starts this far left of the right edge.
constexpr int PALETTE_FIELD_GAP = 22;
constexpr int PALETTE_BAR_MARGIN = 16;
// The map bitmap: the field map at its top left, the bar map at column PALETTE_BAR_MAP_X.
constexpr int PALETTE_MAP_WIDTH = 400;
constexpr int PALETTE_MAP_HEIGHT = 360;
constexpr int PALETTE_HUE_COLUMNS = 360;
constexpr int PALETTE_LIGHT_ROWS = 200;
constexpr int PALETTE_BAR_MAP_X = 370;
// Lightness shown at the field's top row (the rows above are never shown).
constexpr int PALETTE_MIN_LIGHTNESS = 20;
constexpr int PALETTE_MAX_HUE = 360;
constexpr int PALETTE_MAX_LEVEL = 200;
constexpr int PALETTE_RING_SIZE = 8;
constexpr Gdiplus::ARGB PALETTE_RING_COLOR = 0xFEFFFFFF;
constexpr Gdiplus::ARGB PALETTE_RING_SHADE = 0xFE808080;
constexpr Gdiplus::ARGB PALETTE_DISABLED_WASH = 0x0A808080;
constexpr int PALETTE_THUMB_FRAMES = 4;

// The HSL colour field: hue left to right and lightness top to bottom at full
// saturation, a saturation bar for the current hue and lightness, a ring at
// the picked point and a thumb image beside the bar. Presses report a changed
// colour (NOTIFY_COLORCHANGE, wParam the colour), bar drags report every move
// (wParam 0), and a release reports a colour a field drag changed.
class QELVO_API MPalette : public MControlFont {
public:
    MPalette(MObject* parent, UINT id, MRect rect, int visible);
    virtual ~MPalette();

    // --- MControl ---
    // Makes the map bitmap for the window and builds both maps.
    void InitControl(PaintManager* manager) override;
    int DrawControl(HDC& hdc, MRect clip) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    // Lays out field and bar, rebuilds the maps, moves the ring.
    void SetControlRect(MRect rect) override;
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    // The wheel does nothing and goes no further: 1.
    int OnControlScroll(int type, UINT direction, MPoint pt) override;

    // The picked colour (COLORREF, alpha byte 0).
    COLORREF GetSelectColor();
    // Picks a colour without notifying.
    void SetSelectColor(COLORREF colour);
    // Loads the saturation thumb (four frames) from the skin folder; always 0.
    int SetThumbImage(LPCWSTR path);
    // Stores the drawn height of field and bar; the hit areas follow at the next SetControlRect.
    void SetPalletHeight(int height);
    // The palette height.
    int GetPalletHeight();

    // Hue (degrees), saturation and lightness (two-hundredths) as stored.
    int GetHue() const { return m_nHue; }
    int GetSaturation() const { return m_nSaturation; }
    int GetLightness() const { return m_nLightness; }
    // The ring's centre in window coordinates.
    POINT GetThumbPoint() const { return m_ptThumb; }
    // The hue-and-lightness and saturation areas.
    MRect GetFieldRect() const { return m_rcField; }
    MRect GetBarRect() const { return m_rcBar; }

protected:
    MemorySurface m_map;            // map DC and its 32-bit bitmap
    BYTE* m_pMapBits;               // the map's pixels (bottom-up rows)
    std::unique_ptr<Gdiplus::Image> m_pThumbImage;  // owned
    int m_nThumbWidth, m_nThumbHeight;
    COLORREF m_crLastReported;
    int m_nHue, m_nSaturation, m_nLightness;
    int m_nPalletHeight;
    int m_nBarWidth;
    POINT m_ptThumb;
    MRect m_rcField;
    MRect m_rcBar;
    MRect m_rcThumb;
    int m_bBarDrag;
    int m_bFieldDrag;

private:
    void BuildFieldMap();
    void BuildBarMap();
    void WriteMapPixel(int column, int row, COLORREF colour);
    void LayOut();
    // Hue and lightness from a field point (palette height at least 1).
    void TakeFieldPoint(MPoint pt);
    // Saturation from a y position.
    void TakeBarPoint(int y);
    // The ring's place for the stored hue and lightness.
    POINT RingPoint(bool clampTop) const;
    void ReportIfChanged();
    void Rerender() { UpdateControl(1, 0); }
};

// Preset column: seven swatches 20 x 20, 25 pixels apart.
constexpr UINT COLOR_SELECT_FIRST_ID = 631;
constexpr int COLOR_SELECT_COUNT = 7;
constexpr int COLOR_SWATCH_SIZE = 20;
constexpr int COLOR_SWATCH_STEP = 25;
constexpr int COLOR_SWATCH_TOP = 5;
constexpr const wchar_t* COLOR_PRESET_GROUP = L"clr_palette_group";

// What both colour panels share: they draw only the background under
// themselves (their children draw themselves), and presses beside the
// children and the wheel stop at the panel.
class QELVO_API ColourPanel : public MPanel {
public:
    // Visible as given, always enabled.
    ColourPanel(MObject* parent, UINT id, MRect rect, int visible);

    // --- MControl ---
    // Only the background under the panel.
    int DrawControl(HDC& hdc, MRect clip) override;
    // Presses beside the children stop here: the enabled flag.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    // The wheel stops here: 1.
    int OnControlScroll(int type, UINT direction, MPoint pt) override;
};

// A column of seven preset swatches (red, green, blue, yellow, magenta, cyan,
// white) in one radio group. A pressed swatch reports NOTIFY_COLORCHANGE
// (wParam its index, lParam its colour) before its own press.
class QELVO_API CColorSelect : public ColourPanel {
public:
    CColorSelect(MObject* parent, UINT id, MRect rect, int visible);
    virtual ~CColorSelect();

    // --- MControl ---
    // Binds the bars and makes the seven swatches.
    void InitControl(PaintManager* manager) override;
    // A swatch's press reports the colour; every notice goes on to the parent.
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    void SetControlRect(MRect rect) override;
    void SetControlEnabled(int enabled) override;

    // Checks swatch 0..6 (unchecking the others), -1 unchecks all; no notice.
    void SetColorIndex(int index);
    // Always 0.
    COLORREF GetSelectColor();
    // Does nothing.
    void SetSelectColor(COLORREF colour);
    // The swatch of an index, or null.
    CColorButton* GetSwatch(int index);

private:
    void SetSelItemColor(COLORREF colour);
    MRect SwatchRect(int k) const;
    CColorButton* m_pSwatches[COLOR_SELECT_COUNT];
};

// Colour wheel: the ring may sit at most this far from the centre.
constexpr int CIRCLE_PALETTE_RADIUS = 80;
// A drag moves the ring only past this many pixels on either axis.
constexpr int CIRCLE_PALETTE_DRAG_SLACK = 5;
constexpr int CIRCLE_PALETTE_THUMB_SIZE = 10;

// A colour-wheel image with a draggable ring; the colour is read from the
// window under the cursor and reported with NOTIFY_COLORCHANGE (lParam).
class QELVO_API CirclePalette : public MControlFont {
public:
    CirclePalette(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    virtual ~CirclePalette();

    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
    // A changed rectangle puts the ring back at its start and re-renders.
    void SetControlRect(MRect rect) override;
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    // --- MControlFont ---
    // The wheel image from the cache; no repaint request; 0 on failure.
    int SetImage(UINT id, MString type, int count) override;
    int SetImage(LPCWSTR path, int count) override;

    void SetSelectColor(COLORREF colour);
    COLORREF GetSelectColor() { return m_crSelect; }
    // Whole pixels between pt and the control's centre.
    int GetDistanse(MPoint pt);
    // Moves the ring to pt (within the radius) and picks the colour under the cursor; 0.
    int MoveThumbPos(MPoint pt);
    MRect GetThumbRect() { return m_rcThumb; }
    int GetThumbState() { return m_nThumbState; }

protected:
    int m_nThumbState;
    MRect m_rcThumb;
    COLORREF m_crSelect;
    POINT m_ptLastThumb;
};

// Hue bar: the strip runs from x 5 to the width - 6, 3 pixels high; the thumb is 10 wide.
constexpr int PALETTE_BAR_DEFAULT_POS = 180;
constexpr int PALETTE_BAR_INSET = 5;
constexpr int PALETTE_BAR_SPAN_MARGIN = 10;
constexpr int PALETTE_BAR_WHEEL_STEP = 2;

// A horizontal hue strip with a draggable thumb image. A release on the bar
// reports NOTIFY_CLICK; the colour is read with GetSelectColor.
class QELVO_API PaletteBar : public MControlFont {
public:
    PaletteBar(MObject* parent, UINT id, MRect rect, int visible);
    virtual ~PaletteBar();

    // --- MControl ---
    // Draws the strip and the thumb; the selected colour follows the thumb.
    int DrawControl(HDC& hdc, MRect clip) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    void SetControlRect(MRect rect) override;
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    // Two pixels a notch; no notice.
    int OnControlScroll(int type, UINT direction, MPoint pt) override;

    // The thumb position in pixels.
    int GetCurrentHue() { return m_nPos; }
    COLORREF GetSelectColor() { return m_crSelect; }
    // Stores the colour; the next re-render replaces it with the thumb's.
    void SetSelectColor(COLORREF colour);
    // The thumb's hue at a saturation (two-hundredths), lightness one half, alpha 0xFF.
    COLORREF PaletteHSLToRGB(int saturation);
    MRect GetBarRect() { return m_rcBar; }

protected:
    COLORREF m_crSelect;
    int m_nPos;
    MRect m_rcBar;
    int m_bDragging;

private:
    // Whole degrees of a position (0 for a bar of width 10 or less).
    int Degrees(int pos) const;
    int SpanWidth() const { return m_rcControl.Width() - PALETTE_BAR_SPAN_MARGIN; }
    int ClampPos(int pos) const;
};

// Composite picker: child ids and layout.
constexpr UINT COLOR_PALETTE_FIELD_ID = 620;
constexpr UINT COLOR_PALETTE_SELECTED_ID = 622;
constexpr UINT COLOR_PALETTE_FIRST_PRESET_ID = 631;
constexpr int COLOR_PALETTE_PRESETS = 8;
constexpr UINT COLOR_PALETTE_FIRST_LABEL_ID = 650;
constexpr UINT COLOR_PALETTE_FIRST_SPIN_ID = 654;
constexpr UINT COLOR_PALETTE_HEX_ID = 657;
constexpr COLORREF COLOR_PALETTE_SELECTED_START = 0x00E1FF;
constexpr const wchar_t* COLOR_SELECTED_GROUP = L"clr_sel_group";
constexpr const wchar_t* COLOR_PALETTE_THUMB = L"img_palette_thumb.png";
constexpr Gdiplus::ARGB COLOR_PALETTE_LABEL_TEXT = 0xFE050505;
constexpr COLORREF COLOR_PALETTE_HEX_BACK = 0xDADADA;
constexpr int COLOR_PALETTE_HEX_FONT = 12;
constexpr int COLOR_PALETTE_HEX_DIGITS = 6;

class MSpinButton;
class MEdit;
class MText;

// A composite colour picker: eight preset swatches, the HSL field, a swatch of
// the selected colour, red, green and blue spin fields and a six-digit hex
// edit, kept in step with one another. Every change reports
// NOTIFY_COLORCHANGE with the panel's id (wParam 0, lParam the colour) before
// the child's own notice goes on to the parent.
class QELVO_API CColorPalette : public ColourPanel {
public:
    CColorPalette(MObject* parent, UINT id, MRect rect, int visible);
    virtual ~CColorPalette();

    // --- MControl ---
    // Binds the bars and makes the children.
    void InitControl(PaintManager* manager) override;
    // Keeps the children in step; see the class note.
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    // Moves the children to the second layout.
    void SetControlRect(MRect rect) override;
    // Passes the flag to every child but the labels.
    void SetControlEnabled(int enabled) override;
    // --- MControlFont ---
    // To the labels, spins and hex edit; the panel's own colour stays.
    void SetTextColor(Gdiplus::Color colour) override;
    // To the spins and the hex edit; 1.
    int SetImage(LPCWSTR path, int count) override;
    using MControlFont::SetImage;

    // The field's colour; 0 before the children exist.
    COLORREF GetSelectColor();
    // The field's SetSelectColor (no notice).
    void SetSelectColor(COLORREF colour);
    // The field's thumb image; 0 before the children exist.
    int SetThumbImage(LPCWSTR path);
    // A repaint request with flag for the panel, then for each visible child.
    void UpdateControlEx(int flag);

    MPalette* GetPalette() { return m_pPalette; }
    CColorButton* GetSelectedSwatch() { return m_pSelected; }
    CColorButton* GetPreset(int k) { return k >= 0 && k < COLOR_PALETTE_PRESETS ? m_pPresets[k] : nullptr; }
    MSpinButton* GetSpin(int channel) { return channel >= 0 && channel < 3 ? m_pSpins[channel] : nullptr; }
    MEdit* GetHexEdit() { return m_pHex; }

private:
    void SetSelItemColor(COLORREF colour);
    // Spins, field and hex text follow colour (the hex by title or by control title).
    void TakeChannels(COLORREF colour);
    void SetHexTitle(COLORREF colour, bool controlTitleOnly);
    MPalette* m_pPalette;
    CColorButton* m_pSelected;
    CColorButton* m_pPresets[COLOR_PALETTE_PRESETS];
    MSpinButton* m_pSpins[3];
    MEdit* m_pHex;
    MControl* m_pLabels[4];
};

} // namespace Qelvo
