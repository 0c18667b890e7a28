// Status gauges of the connected device: BatteryCtrl fills a battery outline
// with up to four segments by charge, CDeviceState is a connection-state
// label that fits its width to its title, MLevelCtrl is a row of cells for a
// level between a minimum and a maximum with a caption under it.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MControlFont.h"
#include <memory>

namespace Qelvo {

// ===== battery =====

// Font size of a new battery.
constexpr int BATTERY_FONT_SIZE = 14;
// Charge levels (percent) from which four, three and two segments show; below
// the last and above 0 a red stub shows.
constexpr int BATTERY_FOUR_SEGMENTS = 75;
constexpr int BATTERY_THREE_SEGMENTS = 50;
constexpr int BATTERY_TWO_SEGMENTS = 25;
// The segment picture: four segments with gaps of 2 pixels (4 w + 6 wide).
constexpr int BATTERY_SEGMENTS = 4;
constexpr int BATTERY_SEGMENT_GAP = 2;
constexpr int BATTERY_SEGMENT_SPARE = 6;
// The low-charge stub: offset inside the outline, height margin, colour.
constexpr int BATTERY_STUB_OFFSET = 2;
constexpr int BATTERY_STUB_HEIGHT_MARGIN = 4;
constexpr Gdiplus::ARGB BATTERY_STUB_COLOUR = 0xFFFF0000;
// Level of a new battery.
constexpr int BATTERY_DEFAULT_LEVEL = 100;

class QELVO_API BatteryCtrl : public MControlFont {
public:
    // Full charge, not charging, no pictures; ticks while visible.
    BatteryCtrl(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    // Frees the pictures the battery loaded itself.
    ~BatteryCtrl() override;

    // --- MControl ---
    // Does nothing.
    void InitControl(PaintManager* manager) override;
    // Outline, then the segments of the charge (or the low stub).
    int DrawControl(HDC& hdc, MRect clip) override;
    // 1 while running and visible, else 0.
    int OnControlTimer() override;

    // --- MControlFont ---
    // The outline from the window's image cache (the cache keeps it); 0 on failure (the old one stays).
    int SetImage(UINT id, MString type, int count) override;
    // Loads the outline from the skin folder (owned; the count is not used); 0 on failure, then no outline.
    int SetImage(LPCWSTR path, int count) override;

    // --- battery ---
    // Loads the segment picture and the second picture from the skin folder; 0 when
    // either fails (that one is then missing, the other kept).
    int SetBatteryIcon(LPCWSTR segmentPath, LPCWSTR secondPath);
    // Stores the charge (percent) and the charging flag and repaints; nothing when both are unchanged.
    void SetBatteryInfo(int level, int charging);
    // The charge in percent and the charging flag.
    int GetBatteryLevel() { return m_nLevel; }
    int GetCharging() { return m_bCharging; }

protected:
    std::unique_ptr<Gdiplus::Image> m_segment;
    std::unique_ptr<Gdiplus::Image> m_second;
    int m_nSecondWidth, m_nSecondHeight;
    int m_nSegmentWidth, m_nSegmentHeight;
    int m_nLevel;
    int m_bCharging;
    // The outline when the battery loaded it itself (m_pImage then points at it).
    std::unique_ptr<Gdiplus::Image> m_ownOutline;
};

// ===== device state =====

// Room beside the measured title, and the widest title measured.
constexpr int DEVICESTATE_TITLE_MARGIN = 30;
constexpr int DEVICESTATE_MEASURE_WIDTH = 200;

class QELVO_API CDeviceState : public MControlFont {
public:
    CDeviceState(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled);

    // --- MControl ---
    // The stretched picture and the centred title. With GDI text a width other than
    // the title's + DEVICESTATE_TITLE_MARGIN is fixed first and drawn on the next paint.
    int DrawControl(HDC& hdc, MRect clip) override;
};

// ===== level bar =====

// Gap between cells, cell height of a new bar, and its range.
constexpr int LEVEL_CELL_GAP = 5;
constexpr int LEVEL_CELL_HEIGHT = 12;
constexpr int LEVEL_DEFAULT_MAXIMUM = 15;
// A maximum of this value puts "%" after the caption's number.
constexpr int LEVEL_PERCENT_MAXIMUM = 100;
// Cell and lit-cell fills.
constexpr Gdiplus::ARGB LEVEL_CELL_COLOUR = 0xFEA0A0A0;
constexpr Gdiplus::ARGB LEVEL_LIT_COLOUR = 0xFEFFE100;

class QELVO_API MLevelCtrl : public MControlFont {
public:
    // Level 0 in 0 .. 15, no title.
    MLevelCtrl(MObject* parent, UINT id, MRect rect, int visible, int enabled);

    // --- MControl ---
    // The cells, lit up to the level, and the caption (title, level, "%" for a maximum of 100).
    int DrawControl(HDC& hdc, MRect clip) override;
    // A release on a cell sets its level and sends NOTIFY_CLICK with it; 1 (0 while disabled).
    int OnControlLButtonUp(UINT flags, MPoint pt) override;

    // --- level ---
    // Stores the value limited to the range and repaints; nothing when unchanged.
    void SetLevelValue(int value);
    // Stores the range as given; the level is neither limited again nor repainted.
    void SetRangeValue(int minimum, int maximum);
    // The level.
    int GetLevelValue() { return m_nLevel; }

protected:
    int m_nLevel;
    int m_nMinimum;
    int m_nMaximum;
    int m_nCellHeight;
    int m_bCaption;
};

} // namespace Qelvo
