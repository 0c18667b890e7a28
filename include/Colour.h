// Colour controls: the HSL palette field.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MControlFont.h"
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

} // namespace Qelvo
