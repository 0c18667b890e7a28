/*
 * Draws a progress bar with an optional caption and can advance it by itself on timer ticks.
 * Setters and ticks change the numbers under m_csState, then ask for a redraw after releasing it;
 * the paint takes one snapshot of them and turns it into a fill width. The look depends on what is
 * loaded: a foreground image with an optional background, else a two-frame strip, else a plain
 * line and bar. Images are borrowed from the window's image cache, so the manager must be set
 * before they can be loaded.
 */
#include "MProgress.h"
#include "PaintManager.h"
#include "MRender.h"
#include "RenderInternals.h"
#include <cwchar>

namespace Qelvo {

namespace {
// Caption layout: centred both ways, one line, trailing spaces measured.
constexpr INT CAPTION_FORMAT_FLAGS = Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces;
// A caption carries a percent sign when the maximum is a percentage.
constexpr int PERCENT_MAXIMUM = 100;
} // namespace

// Zero or negative input gives an empty bar, which also keeps a maximum of 0 from dividing.
int ProgressFillWidth(int w, int progress, int maximum) {
    if (progress <= 0 || maximum <= 0 || w <= 0) return 0;
    // Width 200 at 25 of 100 gives 50; fractions are cut off. The product is 64-bit because width
    // 2000 times progress 2000000 would overflow an int.
    return (int)((long long)w * progress / maximum);
}

MProgress::MProgress(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1),
      m_nProgress(0),
      m_nMaxProgress(PROGRESS_DEFAULT_MAXIMUM),
      m_nTickCount(0),
      m_nTicksPerStep(PROGRESS_TICKS_PER_STEP),
      m_nSideMargin(PROGRESS_SIDE_MARGIN),
      m_bShowText(0),
      m_nStripHeight(PROGRESS_STRIP_HEIGHT),
      m_dwLineColor(PROGRESS_LINE_COLOR),
      m_dwBarColor(PROGRESS_BAR_COLOR),
      m_pBackImage(nullptr),
      m_nBackWidth(0),
      m_nBackHeight(0),
      m_pForeImage(nullptr),
      m_nForeWidth(0),
      m_nForeHeight(0) {
    SetTextColor(Gdiplus::Color(PROGRESS_TEXT_COLOR));
    m_uAlignment = DT_CENTER;
    m_uVAlignment = DT_VCENTER;
    m_nImageCount = 2;
    m_bRunning = 0;
}

// The images belong to the cache: nothing to free.
MProgress::~MProgress() {}

// Reads the three values under one lock, so a paint can't combine the old progress with a new
// maximum when a tick or setter comes in between.
MProgress::Snapshot MProgress::TakeSnapshot() {
    Lock hold(m_csState);
    return Snapshot{m_nProgress, m_nMaxProgress, m_bShowText};
}

int MProgress::DrawControl(HDC& hdc, MRect) {
    return DrawThroughCache(hdc, [this](HDC mem, int w, int h) {
        const Snapshot s = TakeSnapshot();
        const int fill = ProgressFillWidth(w, s.progress, s.maximum);
        {
            // The block ends this Graphics before DrawCaption creates its own on the same DC.
            Gdiplus::Graphics g(mem);
            if (m_pForeImage) {
                // The background is optional, but it is only drawn when a foreground image exists.
                if (m_pBackImage)
                    MRender::DrawImageFrameMID(g, m_pBackImage, MRect(0, 0, w, h), 0, 0, m_nBackWidth, m_nBackHeight,
                                               m_nSideMargin, 0, m_nSideMargin, 0);
                // A fill narrower than one side margin has no room for the fixed end pieces. It
                // shows the first columns of the image at their own width instead: fill 3 with
                // margin 5 copies 3 columns.
                if (fill > 0 && fill < m_nSideMargin)
                    DrawImageInside(g, m_pForeImage, Gdiplus::Rect(0, 0, fill, h), 0, 0, fill, m_nForeHeight);
                else if (fill > 0)
                    MRender::DrawImageFrameMID(g, m_pForeImage, MRect(0, 0, fill, h), 0, 0, m_nForeWidth,
                                               m_nForeHeight, m_nSideMargin, 0, m_nSideMargin, 0);
            } else if (m_pImage) {
                // The first frame is the empty track at full width. The second, starting at source
                // x m_nImageWidth, is drawn over it for the filled part. Both use m_nStripHeight,
                // not the control's height.
                MRender::DrawImageFrame(g, m_pImage, MRect(0, 0, w, m_nStripHeight), 0, 0, m_nImageWidth,
                                        m_nImageHeight, PROGRESS_STRIP_CORNER);
                if (fill > 0)
                    MRender::DrawImageFrame(g, m_pImage, MRect(0, 0, fill, m_nStripHeight), m_nImageWidth, 0,
                                            m_nImageWidth, m_nImageHeight, PROGRESS_STRIP_CORNER);
            } else {
                // With no image at all, a thin line near the bottom marks the full length and a
                // bar along the bottom edge marks the progress.
                Gdiplus::Pen line{Gdiplus::Color(m_dwLineColor), 1.0f};
                g.DrawLine(&line, 1, h - 2, w, h - 2);
                if (fill > 0) {
                    Gdiplus::SolidBrush bar{Gdiplus::Color(m_dwBarColor)};
                    g.FillRectangle(&bar, 0, h - PROGRESS_BAR_THICKNESS, fill, PROGRESS_BAR_THICKNESS);
                }
            }
            g.Flush(Gdiplus::FlushIntentionSync);
        }
        // Comes last so that the caption lies over the bar.
        if (s.showText) DrawCaption(mem, w, s.progress, s.maximum);
    });
}

// Joins title, number and possibly a percent sign: title "Load " at 42 gives "Load 42%" with
// maximum 100 and "Load 42" with maximum 250. Without a font family no caption is drawn.
void MProgress::DrawCaption(HDC mem, int w, int progress, int maximum) {
    Gdiplus::FontFamily* family = GetFontFamily(m_strFontName);
    if (!family) return;
    // The longest int has 11 characters with its sign, so 16 leaves room for the terminator.
    wchar_t number[16];
    swprintf(number, 16, L"%d", progress);
    MString caption = m_strTitle + number;
    if (maximum == PERCENT_MAXIMUM) caption += L"%";
    Gdiplus::Graphics g(mem);
    g.SetTextRenderingHint((Gdiplus::TextRenderingHint)m_nTextRenderingHint);
    Gdiplus::Font font(family, (Gdiplus::REAL)m_nFontSize, m_nFontStyle, Gdiplus::UnitPixel);
    Gdiplus::StringFormat format(CAPTION_FORMAT_FLAGS);
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    // The box has a fixed size and is centred across the control from its top edge. In a narrower
    // control x becomes negative and the caption stays centred: width 40 with a box of 100 gives
    // -30.
    Gdiplus::RectF layout((Gdiplus::REAL)((w - PROGRESS_CAPTION_WIDTH) / 2), 0, (Gdiplus::REAL)PROGRESS_CAPTION_WIDTH,
                          (Gdiplus::REAL)PROGRESS_CAPTION_HEIGHT);
    Gdiplus::SolidBrush brush{Gdiplus::Color(m_dwTextColor)};
    g.DrawString(caption, caption.GetLength(), &font, layout, &format, &brush);
    g.Flush(Gdiplus::FlushIntentionSync);
}

// Advances by one every m_nTicksPerStep ticks while running and visible. With maximum 100,
// progress 99 goes to 0, so ticks never leave it at 100; only a setter can.
int MProgress::OnControlTimer() {
    {
        Lock hold(m_csState);
        if (!m_bRunning || !m_bVisible) return 0;
        if (++m_nTickCount < m_nTicksPerStep) return 0;
        m_nTickCount = 0;
        // Wraps at the maximum, also when a setter left the progress above it.
        if (++m_nProgress >= m_nMaxProgress) m_nProgress = 0;
    }
    // Called outside the lock because painting takes the same lock in TakeSnapshot.
    UpdateControl(1, 0);
    return 1;
}

// Returns the value in effect: 150 with maximum 100 stores and returns 100. A negative value or a
// disabled control leaves the progress alone and returns it.
int MProgress::SetProgress(int progress) {
    int stored;
    {
        Lock hold(m_csState);
        if (!m_bEnabled || progress < 0) return m_nProgress;
        if (progress > m_nMaxProgress) progress = m_nMaxProgress;
        m_nProgress = progress;
        // Kept in a local because a tick may move m_nProgress once the lock is gone.
        stored = progress;
    }
    UpdateControl(1, 0);
    return stored;
}

int MProgress::GetProgress() {
    Lock hold(m_csState);
    return m_nProgress;
}

// Only stores the value: the current progress is not adjusted, and no redraw is requested.
void MProgress::SetMaxProgress(int maximum) {
    Lock hold(m_csState);
    m_nMaxProgress = maximum;
}

int MProgress::GetMaxProgress() {
    Lock hold(m_csState);
    return m_nMaxProgress;
}

// A progress outside 0 to the maximum is ignored, so -1 starts or stops the bar without moving it.
// A redraw is requested only if the run flag or the progress changed.
int MProgress::SetRun(int run, int progress) {
    bool changed = false;
    int running;
    {
        Lock hold(m_csState);
        if (!m_bEnabled) return m_bRunning;
        changed = m_bRunning != run;
        m_bRunning = run;
        if (progress >= 0 && progress <= m_nMaxProgress && progress != m_nProgress) {
            m_nProgress = progress;
            changed = true;
        }
        running = m_bRunning;
    }
    if (changed) UpdateControl(1, 0);
    return running;
}

// Requests no redraw itself; the flag takes effect when the bar is next drawn.
void MProgress::EnableShowText(int show) {
    Lock hold(m_csState);
    m_bShowText = show;
}

// Stores a cache entry in whichever image members the caller passes, so background and foreground
// share it. A failed lookup changes nothing and keeps the old image. The redraw is requested only
// after pointer and sizes are all set.
bool MProgress::TakeImage(ImgResInfo* info, Gdiplus::Image*& image, int& width, int& height) {
    if (!info || !info->image) return false;
    image = info->image;
    width = info->frameWidth;
    height = info->frameHeight;
    UpdateControl(1, 0);
    return true;
}

bool MProgress::SetBackGroundImage(LPCWSTR path) {
    if (!m_pManager || !path) return false;
    // AddImgResInfo may return null; TakeImage checks for that, here and in the other three
    // setters.
    return TakeImage(m_pManager->AddImgResInfo(path, 1), m_pBackImage, m_nBackWidth, m_nBackHeight);
}

bool MProgress::SetBackGroundImage(UINT id) {
    if (!m_pManager) return false;
    // The resource is looked up under the type name PNG, so the id must be stored under that type.
    return TakeImage(m_pManager->AddImgResInfo(id, L"PNG", 1, 1), m_pBackImage, m_nBackWidth, m_nBackHeight);
}

bool MProgress::SetForeGroundImage(LPCWSTR path) {
    if (!m_pManager || !path) return false;
    return TakeImage(m_pManager->AddImgResInfo(path, 1), m_pForeImage, m_nForeWidth, m_nForeHeight);
}

bool MProgress::SetForeGroundImage(UINT id) {
    if (!m_pManager) return false;
    return TakeImage(m_pManager->AddImgResInfo(id, L"PNG", 1, 1), m_pForeImage, m_nForeWidth, m_nForeHeight);
}

} // namespace Qelvo
