// The device-state label: a stretched picture and a centred title; with GDI
// text it fits its width to the title.
#include "DeviceGauges.h"
#include "DeviceDraw.h"
#include "MRender.h"
#include "ValueConvert.h"

namespace Qelvo {

namespace {
// Shows a title over a picture stretched to the control, and with GDI text first makes the control
// as wide as the title needs. DrawControl measures before it draws: when the width differs it
// changes m_rcControl, invalidates and returns, and a paint that finds the width fitting goes on
// to DeviceDraw::DrawCachedFrame. Measuring and GDI drawing share these format flags, so both lay
// the text out alike.
constexpr UINT TITLE_FORMAT = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;
} // namespace

CDeviceState::CDeviceState(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {}

int CDeviceState::DrawControl(HDC& hdc, MRect) {
    // Measuring needs a DC and a title and is skipped while GetUpdate() is non-zero; with GDI+
    // text the width stays as it was set.
    if (m_bGDIText && !m_strTitle.IsEmpty() && !GetUpdate() && hdc) {
        MRect measured(0, 0, DEVICESTATE_MEASURE_WIDTH, m_rcControl.Height());
        {
            SelectGuard font(hdc, GetGDIFont());
            ::DrawTextW(hdc, m_strTitle.GetString(), -1, &measured, TITLE_FORMAT | DT_CALCRECT);
        }
        const int fitted = measured.Width() + DEVICESTATE_TITLE_MARGIN;
        if (m_rcControl.Width() != fitted) {
            // Drawn at the new width by the next paint.
            MRect both = m_rcControl;
            // Only the right edge moves. The union with the old rectangle matters when the control
            // shrinks: going from 10..110 to 10..90 still invalidates 10..110, so the strip given
            // up is repainted too.
            m_rcControl.right = m_rcControl.left + fitted;
            both.UnionRect(both, m_rcControl);
            SetUpdate(0, 0);
            InvalidateRect(&both, TRUE);
            return 1;
        }
    }
    DeviceDraw::DrawCachedFrame(*this, hdc, [this](HDC cache, int w, int h) {
        if (m_pImage && m_nImageWidth > 0 && m_nImageHeight > 0) {
            Gdiplus::Graphics g(cache);
            // Mirrored wrapping keeps the stretched edges from fading into nothing.
            Gdiplus::ImageAttributes edges;
            edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
            g.DrawImage(m_pImage, Gdiplus::Rect(0, 0, w, h), 0, 0, m_nImageWidth, m_nImageHeight, Gdiplus::UnitPixel,
                        &edges);
        }
        if (m_strTitle.IsEmpty()) return;
        if (m_bGDIText) {
            MRect box(0, 0, w, h);
            MRender::DrawTextW(cache, box, m_strTitle.GetString(), ArgbToColorref(m_dwTextColor), GetGDIFont(),
                               TITLE_FORMAT);
            return;
        }
        DeviceDraw::DrawCentredText(*this, cache, m_strTitle, Gdiplus::RectF(0, 0, (float)w, (float)h), m_strFontName,
                                    m_nFontSize, m_nFontStyle, m_nTextRenderingHint, m_dwTextColor);
    });
    return 1;
}

} // namespace Qelvo
