// The owned picture of the picture controls and its six show modes.
#include "Pictures.h"
#include "Folders.h"
#include "MRender.h"
#include "RenderInternals.h"
#include "Manager.h"
#include <algorithm>

namespace Qelvo {

// Holds one picture, which may be a strip of equal frames, and paints it into a rectangle as the
// current mode asks. Both LoadPicture forms release the old picture first and hand the new one to
// TakePicture, which becomes its owner and records the frame count and size. The mode setters
// store their values and request a repaint while the control is visible. DrawByShowMode reads
// those fields later, on the picture and destination its caller passes in.
MShowModeImage::MShowModeImage(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1),
      m_nShowMode(SHOW_MODE_ALIGNED),
      m_nModeArgument(SHOW_MODE_DEFAULT_CORNER),
      m_nMarginLeft(0),
      m_nMarginTop(0),
      m_nMarginRight(0),
      m_nMarginBottom(0),
      m_bOwnsImage(0) {
    m_nImageCount = 1;
}

MShowModeImage::~MShowModeImage() { FreePicture(); }

int MShowModeImage::SetShowMode(enumShowMode mode, int argument) {
    // The argument counts only in nine-grid mode. In another mode a new argument alone is no
    // change: it is not stored, and 0 comes back without a repaint.
    if ((int)mode == m_nShowMode && (mode != SHOW_MODE_NINEGRID || argument == m_nModeArgument)) return 0;
    m_nShowMode = mode;
    m_nModeArgument = argument;
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
    return 1;
}

int MShowModeImage::SetShowModeMID(int left, int top, int right, int bottom) {
    m_nMarginLeft = left;
    m_nMarginTop = top;
    m_nMarginRight = right;
    m_nMarginBottom = bottom;
    m_nShowMode = SHOW_MODE_MARGINS;
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
    return 1;
}

void MShowModeImage::FreePicture() {
    // Only a picture accepted by TakePicture is deleted; one that is merely pointed to is dropped.
    // Pointer and flag are cleared together, so a second call deletes nothing.
    if (m_bOwnsImage) delete m_pImage;
    m_pImage = nullptr;
    m_bOwnsImage = 0;
    m_nImageWidth = m_nImageHeight = 0;
}

int MShowModeImage::TakePicture(Gdiplus::Image* image, int count) {
    if (count < 1) count = 1;
    // The count is kept even when the image is null; the size then stays at the zeros left by
    // FreePicture.
    m_nImageCount = count;
    if (!image) return 0;
    m_pImage = image;
    m_bOwnsImage = 1;
    // Width of one frame: a strip 120 pixels wide with 4 frames gives 30. A remainder is cut off,
    // so 121 gives 30 too.
    m_nImageWidth = (int)image->GetWidth() / count;
    m_nImageHeight = (int)image->GetHeight();
    return 1;
}

int MShowModeImage::LoadPicture(LPCWSTR path, int count) {
    FreePicture();
    return TakePicture(path ? MRender::LoadImageFromFile(GetSkinFolder() + path) : nullptr, count);
}

int MShowModeImage::LoadPicture(UINT id, LPCWSTR type, int count) {
    FreePicture();
    return TakePicture(MRender::LoadImageFromIDResource(id, type ? type : L"", Manager::GetInstance()), count);
}

void MShowModeImage::DrawByShowMode(Gdiplus::Graphics& g, Gdiplus::Image* image, int fw, int fh, const MRect& dest,
                                    const RECT* custom) {
    if (!image || fw <= 0 || fh <= 0) return;
    const int w = dest.Width(), h = dest.Height();
    switch (m_nShowMode) {
    case SHOW_MODE_ALIGNED: {
        // Any value other than left or right centres: a frame of 40 in a width of 100 starts at
        // 30.
        const int x = m_uAlignment == DT_LEFT ? 0 : m_uAlignment == DT_RIGHT ? w - fw : (w - fw) / 2;
        const int y = m_uVAlignment == DT_TOP ? 0 : m_uVAlignment == DT_BOTTOM ? h - fh : (h - fh) / 2;
        g.DrawImage(image, Gdiplus::Rect(dest.left + x, dest.top + y, fw, fh), 0, 0, fw, fh, Gdiplus::UnitPixel);
        break;
    }
    case SHOW_MODE_TILED:
        // The loops go one past the whole tiles to cover the remainder. Width 100 with frames of
        // 30 gives columns at 0, 30, 60 and 90, the last cut to 10. At width 90 the fourth column
        // has no width left and is skipped.
        for (int col = 0; col <= w / fw; ++col) {
            for (int row = 0; row <= h / fh; ++row) {
                const int x = col * fw, y = row * fh;
                const int cw = std::min(fw, w - x), ch = std::min(fh, h - y);
                if (cw <= 0 || ch <= 0) continue;
                g.DrawImage(image, Gdiplus::Rect(dest.left + x, dest.top + y, cw, ch), 0, 0, cw, ch, Gdiplus::UnitPixel);
            }
        }
        break;
    case SHOW_MODE_STRETCHED:
        DrawImageInside(g, image, Gdiplus::Rect(dest.left, dest.top, w, h), 0, 0, fw, fh);
        break;
    case SHOW_MODE_NINEGRID:
        MRender::DrawImageFrame(g, image, dest, 0, 0, fw, fh, m_nModeArgument);
        break;
    case SHOW_MODE_MARGINS:
        MRender::DrawImageFrameMID(g, image, dest, 0, 0, fw, fh, m_nMarginLeft, m_nMarginTop, m_nMarginRight,
                                   m_nMarginBottom);
        break;
    case SHOW_MODE_CUSTOM:
        if (custom && !MRect(custom).IsRectEmpty())
            DrawImageInside(g, image, Gdiplus::Rect(dest.left, dest.top, w, h), custom->left, custom->top,
                            custom->right - custom->left, custom->bottom - custom->top);
        break;
    default:
        break;
    }
}

} // namespace Qelvo
