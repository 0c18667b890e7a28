/*
 * Maps pointer positions on a horizontal track to a stepped value and back, with one linear scale
 * for each half of the track. Mouse and timer events go through m_drag, whose callbacks lead to
 * MoveThumbPos; that stores the new offset, places the thumb rectangle, repaints and notifies.
 * After construction the value, its limits and the thumb rectangle are shared under
 * m_drag.Guard(), and helpers ending in Locked expect their caller to hold it. Drawing copies the
 * thumb and track width under that guard, then renders into a cached frame.
 */
#include "DeviceDpi.h"
#include "PaintManager.h"
#include "Folders.h"
#include "MRender.h"
#include <cstdlib>

namespace Qelvo {

namespace {
constexpr int LABEL_FORMAT = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;
constexpr INT GDIPLUS_LABEL_FLAGS = Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces;
constexpr COLORREF GDI_LABEL_COLOR = RGB(255, 255, 255);
// GDI+ label places (unscaled but for the right label's x).
constexpr int GDIPLUS_LOW_LABEL_X = 10, GDIPLUS_LABEL_Y = 50, GDIPLUS_LOW_LABEL_W = 50;
constexpr int GDIPLUS_HIGH_LABEL_X = 800, GDIPLUS_HIGH_LABEL_W = 55, GDIPLUS_LABEL_H = 20;
// GDI label places: x, width and the right label's x are multiplied by the scale value.
constexpr int GDI_LOW_LABEL_X = 20, GDI_LOW_LABEL_W = 30;
constexpr int GDI_HIGH_LABEL_X = 860, GDI_HIGH_LABEL_W = 55;
// The label texts are fixed: SetMinProgress and SetMaxProgress do not change them.
constexpr const wchar_t* LOW_LABEL = L"200";
constexpr const wchar_t* HIGH_LABEL = L"26000";
} // namespace

// The limits are held in steps of DPI_SLIDER_UNIT, not in the numbers on the labels: a unit of 50,
// for example, would give 4 and 520. m_nProgress counts steps from the minimum, so 0 is the left
// end.
DPISlider::DPISlider(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MPanel(parent, id, rect, visible, enabled),
      m_nProgress(0),
      m_nMinimum(_wtoi(L"200") / DPI_SLIDER_UNIT),
      m_nMaximum(_wtoi(L"26000") / DPI_SLIDER_UNIT),
      m_nThumbWidth(DPI_SLIDER_THUMB_WIDTH),
      m_nThumbHeight(DPI_SLIDER_THUMB_HEIGHT),
      m_nScale(1),
      m_rcTrack(DPI_SLIDER_TRACK_LEFT, DPI_SLIDER_TRACK_TOP, DPI_SLIDER_TRACK_RIGHT, DPI_SLIDER_TRACK_BOTTOM),
      m_fScaleValue(1.0f),
      m_nBkgWidth(0),
      m_nBkgHeight(0) {
    SetTextColor(Gdiplus::Color(DPI_SLIDER_TEXT_COLOR));
    m_uAlignment = DT_CENTER;
    m_uVAlignment = DT_VCENTER;
    m_bRunTimer = 1;
    SetControlRect(rect);
}

DPISlider::~DPISlider() {}

// --- geometry ---

int DPISlider::ProgressAtLocked(int d) const {
    // Turns d, the distance from the track's left edge, into an offset clamped to 0..R. With W =
    // 800, 100 half steps and R = 500, d = 200 gives 100 * 200 / 400 = 50, and d = 600 gives 200 *
    // 400 / 400 + 100 = 300.
    const int W = m_rcTrack.Width(), H = W / 2, R = m_nMaximum - m_nMinimum;
    if (R <= DPI_SLIDER_HALF_STEPS) {
        // Too few steps for two scales: the whole track maps linearly.
        if (R <= 0 || W <= 0) return 0;
        long long p = (long long)R * d / W;
        return (int)(p < 0 ? 0 : (p > R ? R : p));
    }
    // A track less than two pixels wide has H = 0; answering here avoids the divisions by H below.
    if (H <= 0) return d <= 0 ? 0 : R;
    if (d < H) {
        const int p = DPI_SLIDER_HALF_STEPS * d / H;
        return p < 0 ? 0 : (p > DPI_SLIDER_HALF_STEPS ? DPI_SLIDER_HALF_STEPS : p);
    }
    // The right half shares out the steps left over. At d = H it yields exactly
    // DPI_SLIDER_HALF_STEPS, so the two scales meet.
    const int p = (int)((double)(d - H) * (R - DPI_SLIDER_HALF_STEPS) / H + DPI_SLIDER_HALF_STEPS);
    return p > R ? R : p;
}

// Reverses ProgressAtLocked, but both cut fractions, so the thumb settles on its step and not
// under the pointer: with W = 800, 100 half steps and R = 500, d = 203 gives step 50, which is
// centred at 200.
int DPISlider::ThumbCentreLocked(int p) const {
    const int W = m_rcTrack.Width(), H = W / 2, R = m_nMaximum - m_nMinimum;
    int t;
    if (R <= DPI_SLIDER_HALF_STEPS) {
        t = R <= 0 ? 0 : (int)((double)W * p / R);
    } else if (p < DPI_SLIDER_HALF_STEPS) {
        t = (int)(H * p / (double)DPI_SLIDER_HALF_STEPS);
    } else {
        const int q = (int)((double)(H * (p - DPI_SLIDER_HALF_STEPS)) / (R - DPI_SLIDER_HALF_STEPS));
        t = H + (q > 0 ? q : 0);
    }
    // The offset can exceed the range after SetMaxProgress lowers the limit, so the centre is held
    // on the track.
    if (t > W) t = W;
    return t > 0 ? t : 0;
}

void DPISlider::PlaceLocked() {
    const int t = ThumbCentreLocked(m_nProgress);
    const int top = Scaled(DPI_SLIDER_THUMB_TOP);
    m_rcThumb = MRect(t - m_nThumbWidth / 2, top, t + m_nThumbWidth / 2, m_nThumbHeight + top);
    // Until here x counts from the track's left edge; the shift puts the rectangle in the
    // coordinates of the points OnThumb tests.
    m_rcThumb.OffsetRect(m_rcControl.left + m_rcTrack.left, m_rcControl.top);
}

bool DPISlider::OnThumb(MPoint pt) {
    Lock lock(m_drag.Guard());
    return m_rcThumb.PtInRect(pt);
}

MRect DPISlider::GetThumbRect() {
    Lock lock(m_drag.Guard());
    return m_rcThumb;
}

int DPISlider::GetThumbState() { return m_drag.GetState(); }

// --- value ---

int DPISlider::MoveThumbPos(MPoint pt) {
    int value;
    {
        Lock lock(m_drag.Guard());
        const int p = ProgressAtLocked(pt.x - (m_rcControl.left + m_rcTrack.left));
        // A move within the same step ends here, with no repaint and no NOTIFY_POSCHANGE.
        if (p == m_nProgress) return m_nProgress;
        m_nProgress = p;
        PlaceLocked();
        value = m_nMinimum + m_nProgress;
    }
    // The guard taken above is released before the repaint and the notification. The message
    // carries the absolute value, while the method answers the offset.
    UpdateControl(1, 0);
    SendMessageW(NOTIFY_POSCHANGE, (UINT)value, 0);
    return value - GetMinProgress();
}

// Takes an absolute value in steps, answers the offset and sends no NOTIFY_POSCHANGE. With limits
// 4 and 520, 600 is cut to offset 516, while 2 lies below the minimum and changes nothing.
int DPISlider::SetProgress(int value) {
    int progress;
    {
        Lock lock(m_drag.Guard());
        const int range = m_nMaximum - m_nMinimum;
        int p = value - m_nMinimum;
        if (p > range) p = range;
        if (p < 0 || p == m_nProgress) return m_nProgress;
        m_nProgress = p;
        PlaceLocked();
        progress = p;
    }
    UpdateControl(1, 0);
    return progress;
}

int DPISlider::GetProgress() {
    Lock lock(m_drag.Guard());
    return m_nMinimum + m_nProgress;
}

void DPISlider::SetMinProgress(int minimum) {
    Lock lock(m_drag.Guard());
    m_nMinimum = minimum;
}

int DPISlider::GetMinProgress() {
    Lock lock(m_drag.Guard());
    return m_nMinimum;
}

void DPISlider::SetMaxProgress(int maximum) {
    Lock lock(m_drag.Guard());
    m_nMaximum = maximum;
}

int DPISlider::GetMaxProgress() {
    Lock lock(m_drag.Guard());
    return m_nMaximum;
}

void DPISlider::SetScale(int scale) { m_nScale = scale; }

void DPISlider::SetScaleValue(float scale) {
    {
        Lock lock(m_drag.Guard());
        m_fScaleValue = scale;
    }
    // The cached look was drawn at the old scale.
    SetUpdate(0, 0);
}

// --- images ---

int DPISlider::SetImage(LPCWSTR path, int count) {
    if (!m_pManager) return 0;
    // Registration comes before the path check, so a null path still registers the slider for the
    // timer.
    m_pManager->AddMTimer(this);
    if (!path) return 0;
    ImgResInfo* info = m_pManager->AddImgResInfo(path, 1);
    if (!info || !info->image) return 0;
    {
        Lock lock(m_drag.Guard());
        // This plain pointer comes from the manager's image record and is not deleted by the
        // slider, unlike m_pBkgImage, which it owns.
        m_pImage = info->image;
        m_nImageCount = count;
        m_nImageWidth = (int)info->image->GetWidth();
        m_nImageHeight = (int)info->image->GetHeight();
    }
    UpdateControl(1, 0);
    return 1;
}

int DPISlider::SetBkgImage(LPCWSTR path) {
    // The old picture goes first, so a null path or a failed load leaves no background and a size
    // of 0 x 0.
    m_pBkgImage.reset();
    m_nBkgWidth = m_nBkgHeight = 0;
    if (!path) return 0;
    std::unique_ptr<Gdiplus::Image> image(Gdiplus::Image::FromFile(GetSkinFolder() + path));
    // FromFile can return an object for a file that did not load, so the status is checked as well
    // as the pointer.
    if (!image || image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0) return 0;
    m_nBkgWidth = (int)image->GetWidth();
    m_nBkgHeight = (int)image->GetHeight();
    m_pBkgImage = std::move(image);
    UpdateControl(1, 0);
    return 1;
}

// --- MControl ---

void DPISlider::SetControlRect(MRect rect) {
    MPanel::SetControlRect(rect);
    Lock lock(m_drag.Guard());
    // A thumb size of 0 is filled in from the picture. The result is stored, so once it is nonzero
    // a later picture does not alter it.
    if (m_nThumbWidth == 0) m_nThumbWidth = m_nImageWidth;
    if (m_nThumbHeight == 0) m_nThumbHeight = m_nImageHeight;
    PlaceLocked();
}

int DPISlider::OnControlTimer() {
    return m_drag.OwnerTick(*this, [this](MPoint pt) { MoveThumbPos(pt); });
}

int DPISlider::OnControlMouseMove(UINT flags, MPoint pt) {
    if (!m_bEnabled) return 0;
    const int moved = m_drag.Move(
        pt, (flags & MK_LBUTTON) != 0, [this](MPoint p) { return OnThumb(p); },
        [this](MPoint p) { MoveThumbPos(p); });
    // No repaint is needed here, because MoveThumbPos asks for its own when the step changes.
    if (moved == DRAG_MOVE_THUMB) return 1;
    if (moved == DRAG_MOVE_NONE) return 0;
    SetUpdate(0, 0);
    UpdateControl(0, 0);
    return 1;
}

int DPISlider::OnControlLButtonDown(UINT, MPoint pt) {
    return m_drag.OwnerPress(*this, pt, [this](MPoint p) { return OnThumb(p); }, [this](MPoint p) { MoveThumbPos(p); });
}

int DPISlider::OnControlLButtonUp(UINT, MPoint pt) { return m_drag.OwnerRelease(*this, OnThumb(pt)); }

int DPISlider::OnControlScroll(int, UINT, MPoint) { return 1; }

// --- drawing ---

int DPISlider::DrawControl(HDC& hdc, MRect) {
    return DrawThroughCache(hdc, [this](HDC mem, int w, int h) {
        MRect thumb;
        int W;
        {
            Lock lock(m_drag.Guard());
            thumb = m_rcThumb;
            W = m_rcTrack.Width();
        }
        // The cache starts at the control's own corner, so the control's position is taken off the
        // thumb again.
        thumb.OffsetRect(-m_rcControl.left, -m_rcControl.top);
        const int H = W / 2;
        Gdiplus::Graphics g(mem);
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
        if (m_pBkgImage)
            MRender::DrawImageFrame(g, m_pBkgImage.get(), MRect(0, 0, w, h), 0, 0, m_nBkgWidth, m_nBkgHeight,
                                    DPI_SLIDER_BACK_CORNER);
        Gdiplus::Pen pen{Gdiplus::Color(DPI_SLIDER_LINE_COLOR), 1.0f};
        const int x0 = DPI_SLIDER_TRACK_LEFT, lineY = Scaled(DPI_SLIDER_LINE_Y);
        g.DrawLine(&pen, x0, lineY, x0 + W, lineY);
        const int tickTop = Scaled(DPI_SLIDER_TICK_TOP), tickBottom = Scaled(DPI_SLIDER_TICK_BOTTOM);
        for (int i = 0; i < DPI_SLIDER_LEFT_TICKS; ++i) {
            const int x = x0 + i * (W / DPI_SLIDER_LEFT_TICK_DIVISOR);
            g.DrawLine(&pen, x, tickTop, x, tickBottom);
        }
        for (int i = 0; i < DPI_SLIDER_RIGHT_TICKS; ++i) {
            const int x = x0 + H + i * (W / DPI_SLIDER_RIGHT_TICK_DIVISOR);
            g.DrawLine(&pen, x, tickTop, x, tickBottom);
        }
        // DrawLabels may write to the same DC with plain GDI, so pending GDI+ output must be
        // finished first to keep the drawing order.
        g.Flush(Gdiplus::FlushIntentionSync);
        DrawLabels(mem, g);
        if (m_pImage)
            g.DrawImage(m_pImage, Gdiplus::Rect(thumb.left, thumb.top, m_nImageWidth, m_nImageHeight), 0, 0,
                        m_nImageWidth, m_nImageHeight, Gdiplus::UnitPixel);
        g.Flush(Gdiplus::FlushIntentionSync);
    });
}

void DPISlider::DrawLabels(HDC mem, Gdiplus::Graphics& g) {
    if (m_bGDIText) {
        const int top = Scaled(DPI_SLIDER_LABEL_TOP), bottom = Scaled(DPI_SLIDER_LABEL_BOTTOM);
        // The left label keeps its x at every scale and only its width grows: at scale 2 it spans
        // 20 to 80, and the right one 1720 to 1830.
        MRect low(GDI_LOW_LABEL_X, top, GDI_LOW_LABEL_X + Scaled(GDI_LOW_LABEL_W), bottom);
        const int highX = Scaled(GDI_HIGH_LABEL_X);
        MRect high(highX, top, highX + Scaled(GDI_HIGH_LABEL_W), bottom);
        HFONT font = GetGDIFont();
        MRender::DrawTextW(mem, low, LOW_LABEL, GDI_LABEL_COLOR, font, LABEL_FORMAT);
        MRender::DrawTextW(mem, high, HIGH_LABEL, GDI_LABEL_COLOR, font, LABEL_FORMAT);
        return;
    }
    Gdiplus::FontFamily* family = GetFontFamily(m_strFontName);
    if (!family) return;
    Gdiplus::Font font(family, (Gdiplus::REAL)m_nFontSize, m_nFontStyle, Gdiplus::UnitPixel);
    Gdiplus::StringFormat format(GDIPLUS_LABEL_FLAGS);
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::SolidBrush brush{Gdiplus::Color(m_dwTextColor)};
    g.DrawString(LOW_LABEL, -1, &font,
                 Gdiplus::RectF(GDIPLUS_LOW_LABEL_X, GDIPLUS_LABEL_Y, GDIPLUS_LOW_LABEL_W, GDIPLUS_LABEL_H), &format,
                 &brush);
    g.DrawString(HIGH_LABEL, -1, &font,
                 Gdiplus::RectF(GDIPLUS_HIGH_LABEL_X * m_fScaleValue, GDIPLUS_LABEL_Y, GDIPLUS_HIGH_LABEL_W,
                                GDIPLUS_LABEL_H),
                 &format, &brush);
}

} // namespace Qelvo
