// The battery gauge: an outline filled with segments by charge.
#include "DeviceGauges.h"
#include "DeviceDraw.h"

namespace Qelvo {

// Draws a battery outline and over it either segments copied from another picture, as many as the
// level calls for, or a red stub when the level is low. The setters load pictures or store the
// state and call UpdateControl, and DrawControl paints through DeviceDraw::DrawCachedFrame.
// m_pImage is a plain pointer that may refer to the picture held by m_ownOutline, so the two have
// to change together.
BatteryCtrl::BatteryCtrl(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1),
      m_nSecondWidth(0),
      m_nSecondHeight(0),
      m_nSegmentWidth(0),
      m_nSegmentHeight(0),
      m_nLevel(BATTERY_DEFAULT_LEVEL),
      m_bCharging(0) {
    m_nFontSize = BATTERY_FONT_SIZE;
    m_bRunTimer = 1;
    m_bRunning = 1;
}

// The owned pictures go with their members; a cached outline stays with the cache.
BatteryCtrl::~BatteryCtrl() = default;

// --- MControl ---

void BatteryCtrl::InitControl(PaintManager*) {}

int BatteryCtrl::DrawControl(HDC& hdc, MRect) {
    DeviceDraw::DrawCachedFrame(*this, hdc, [this](HDC cache, int, int) {
        Gdiplus::Graphics g(cache);
        DeviceDraw::DrawNatural(g, m_pImage, 0, 0, m_nImageWidth, m_nImageHeight);
        if (m_nLevel <= 0) return;
        // A segment picture narrower than its gaps has no segments to show.
        if (!m_segment || m_nSegmentWidth < BATTERY_SEGMENT_SPARE) return;
        const int sw = (m_nSegmentWidth - BATTERY_SEGMENT_SPARE) / BATTERY_SEGMENTS;
        const int sh = m_nSegmentHeight;
        // Thresholds are tested from the highest down; 0 stands for a level above zero but below
        // BATTERY_TWO_SEGMENTS, which gets the stub.
        const int segments = m_nLevel >= BATTERY_FOUR_SEGMENTS    ? 4
                             : m_nLevel >= BATTERY_THREE_SEGMENTS ? 3
                             : m_nLevel >= BATTERY_TWO_SEGMENTS   ? 2
                                                                  : 0;
        if (segments > 0) {
            for (int k = 0; k < segments; ++k) {
                // The same x serves source and target, so a segment lands where it sits in its
                // picture: with sw = 10, segment 2 starts at 20 plus two gaps.
                const int x = k * (sw + BATTERY_SEGMENT_GAP);
                if (sw > 0 && sh > 0)
                    g.DrawImage(m_segment.get(), Gdiplus::Rect(x, 0, sw, sh), x, 0, sw, sh, Gdiplus::UnitPixel);
            }
            return;
        }
        const int stubHeight = sh - BATTERY_STUB_HEIGHT_MARGIN;
        if (sw <= 0 || stubHeight <= 0) return;
        Gdiplus::SolidBrush red{Gdiplus::Color(BATTERY_STUB_COLOUR)};
        g.FillRectangle(&red, BATTERY_STUB_OFFSET, BATTERY_STUB_OFFSET, sw, stubHeight);
        // The outline is drawn again because the stub was painted over it.
        DeviceDraw::DrawNatural(g, m_pImage, 0, 0, m_nImageWidth, m_nImageHeight);
    });
    return 1;
}

int BatteryCtrl::OnControlTimer() { return m_bRunning && m_bVisible ? 1 : 0; }

// --- MControlFont ---

int BatteryCtrl::SetImage(UINT id, MString type, int count) {
    // On failure m_ownOutline is kept, since m_pImage may still point at it.
    const int result = MControlFont::SetImage(id, type, count);
    // The cache's picture replaced the battery's own one.
    if (result) m_ownOutline.reset();
    return result;
}

int BatteryCtrl::SetImage(LPCWSTR path, int) {
    // Cleared first so that it does not point at a picture the load may replace; afterwards it
    // follows whatever m_ownOutline holds, which may be null.
    m_pImage = nullptr;
    const int result = DeviceDraw::LoadSkinImage(path, m_ownOutline, m_nImageWidth, m_nImageHeight);
    m_pImage = m_ownOutline.get();
    UpdateControl(1, 0);
    return result;
}

// --- battery ---

int BatteryCtrl::SetBatteryIcon(LPCWSTR segmentPath, LPCWSTR secondPath) {
    // Both loads run before their results are combined, so a failed segment picture does not keep
    // the second one from loading.
    const int segment = DeviceDraw::LoadSkinImage(segmentPath, m_segment, m_nSegmentWidth, m_nSegmentHeight);
    const int second = DeviceDraw::LoadSkinImage(secondPath, m_second, m_nSecondWidth, m_nSecondHeight);
    UpdateControl(1, 0);
    return segment && second ? 1 : 0;
}

void BatteryCtrl::SetBatteryInfo(int level, int charging) {
    if (level == m_nLevel && charging == m_bCharging) return;
    m_nLevel = level;
    m_bCharging = charging;
    UpdateControl(1, 0);
}

} // namespace Qelvo
