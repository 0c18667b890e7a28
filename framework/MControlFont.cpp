/*
 * Keeps a control's title, colour, alignment, font settings and image strip, together with the GDI
 * and GDI+ objects built from them. GetCachedGDIFont makes the GDI font on first request and keeps
 * it until ClearGDIFont drops it. An image goes from SetImage through LoadStrip, which asks the
 * paint manager's cache, to TakeImage, which stores a borrowed pointer and the frame size. Loading
 * images and GetFontFamily need a paint manager and fail without one. Changes of title, alignment
 * or image request a repaint while the control is visible.
 */
#include "MControlFont.h"
#include "Manager.h"
#include "PaintManager.h"
#include <cwchar>

namespace Qelvo {

namespace {
// A solid GDI+ brush of colour; null when GDI+ could not make it.
std::unique_ptr<Gdiplus::SolidBrush> MakeBrush(Gdiplus::ARGB colour) {
    std::unique_ptr<Gdiplus::SolidBrush> brush(new Gdiplus::SolidBrush(Gdiplus::Color(colour)));
    // A brush object can exist and still have failed inside GDI+, so its status is checked and a
    // failed one is dropped. Callers then have to test for null alone.
    if (brush && brush->GetLastStatus() != Gdiplus::Ok) brush.reset();
    return brush;
}
} // namespace

MControlFont::MControlFont(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled,
                           int response)
    : MControl(parent, id, rect, visible, enabled, response),
      m_strTitle(title),
      m_strFontName(Manager::GetFontName()),
      m_nFontSize(Manager::GetFontWidth()),
      m_dwTextColor(DEFAULT_TEXT_COLOR),
      m_pTextBrush(MakeBrush(DEFAULT_TEXT_COLOR)),
      m_nFontStyle(Gdiplus::FontStyleRegular),
      m_uAlignment(DT_LEFT),
      m_uVAlignment(DEFAULT_VALIGNMENT),
      m_nTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit),
      m_bGDIText(1),
      m_pImage(nullptr),
      m_nImageWidth(0),
      m_nImageHeight(0),
      m_nImageCount(DEFAULT_IMAGE_COUNT) {}

// The GDI font, brush and family are owned members and go with the object;
// the image belongs to the window's cache.
MControlFont::~MControlFont() = default;

// --- MControlFont hooks ---

void MControlFont::SetTextFont(MString family) { m_strFontName = family; }

// Colour and brush change together. If GDI+ cannot make the new brush, m_dwTextColor still holds
// the new colour and m_pTextBrush stays null, so users of the brush must accept null.
void MControlFont::SetTextColor(Gdiplus::Color colour) {
    m_pTextBrush.reset();
    m_dwTextColor = colour.GetValue();
    m_pTextBrush = MakeBrush(m_dwTextColor);
}

int MControlFont::SetImage(UINT id, MString type, int count) {
    // A failed load leaves the previous strip in place and asks for no repaint.
    if (!LoadStrip(id, type, count)) return 0;
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
    return 1;
}

int MControlFont::SetImage(LPCWSTR path, int count) {
    if (!LoadStrip(path, count)) return 0;
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
    return 1;
}

int MControlFont::LoadStrip(UINT id, MString type, int count) {
    if (!m_pManager) return 0;
    // The cache divides by the count: a strip has at least one frame.
    if (count < 1) count = 1;
    ImgResInfo* info = m_pManager->AddImgResInfo(id, type, count, 1);
    if (!info || !info->image) return 0;
    // The count passed on is the corrected one, so m_nImageCount matches the division behind
    // frameWidth.
    return TakeImage(info->image, info->frameWidth, info->frameHeight, count);
}

int MControlFont::LoadStrip(LPCWSTR path, int count) {
    if (!m_pManager || !path) return 0;
    if (count < 1) count = 1;
    ImgResInfo* info = m_pManager->AddImgResInfo(path, count);
    if (!info || !info->image) return 0;
    return TakeImage(info->image, info->frameWidth, info->frameHeight, count);
}

void MControlFont::SetControlTitle(LPCWSTR text) { m_strTitle = text; }

MString MControlFont::GetControlTitle() { return m_strTitle; }

// --- title ---

void MControlFont::SetTitle(LPCWSTR text) {
    ClearGDIFont();
    SetControlTitle(text);
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
}

MString MControlFont::GetTitle() { return GetControlTitle(); }

// --- font ---

void MControlFont::SetFont(LPCWSTR family, int size, Gdiplus::FontStyle style) {
    m_strFontName = family;
    m_nFontSize = size;
    m_nFontStyle = style;
    ClearGDIFont();
}

void MControlFont::SetFontName(MString family) {
    m_strFontName = family;
    ClearGDIFont();
}

void MControlFont::SetFontWidth(int size) {
    m_nFontSize = size;
    ClearGDIFont();
}

int MControlFont::GetFontWidth() { return m_nFontSize; }

MString MControlFont::GetTextFont() { return m_strFontName; }

void MControlFont::SetFontStyle(Gdiplus::FontStyle style) { m_nFontStyle = style; }

int MControlFont::GetFontStyle() { return m_nFontStyle; }

HFONT MControlFont::GetGDIFont() { return GetCachedGDIFont(m_strFontName); }

HFONT MControlFont::GetCachedGDIFont(LPCWSTR family) {
    // While a font is cached, family is ignored: a call with another name gets the existing font
    // until ClearGDIFont runs.
    if (m_hFont) return m_hFont;
    LOGFONTW lf = MakeLogFont(family, m_nFontSize, m_nFontStyle);
    m_hFont.Reset(CreateFontIndirectW(&lf));
    return m_hFont;
}

LOGFONTW MControlFont::MakeLogFont(LPCWSTR face, int size, int style) {
    LOGFONTW lf = {};
    // The stock GUI font fills the fields that are not set below, and it supplies the weight to
    // which bold adds its increment.
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    // The face name field holds 31 characters and the terminator.
    const size_t room = sizeof(lf.lfFaceName) / sizeof(lf.lfFaceName[0]);
    wcsncpy(lf.lfFaceName, face ? face : L"", room - 1);
    lf.lfFaceName[room - 1] = 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    // A negative height asks GDI for the character height without internal leading: size 12 gives
    // -12, while +12 would mean the whole cell height.
    lf.lfHeight = -size;
    if (style & Gdiplus::FontStyleBold) lf.lfWeight += BOLD_WEIGHT_INCREMENT;
    if (style & Gdiplus::FontStyleItalic) lf.lfItalic = 1;
    if (style & Gdiplus::FontStyleUnderline) lf.lfUnderline = 1;
    return lf;
}

// Handles given out earlier by GetGDIFont die here, so callers must fetch the font again rather
// than store it.
void MControlFont::ClearGDIFont() { m_hFont.Reset(); }

// Returns a clone owned by this control. The pointer holds until the next successful call replaces
// it; a failed lookup or clone returns null and leaves the earlier clone in place.
Gdiplus::FontFamily* MControlFont::GetFontFamily(LPCWSTR family) {
    if (!m_pManager) return nullptr;
    Gdiplus::FontFamily* found = m_pManager->FindTempFont(family);
    if (!found) return nullptr;
    std::unique_ptr<Gdiplus::FontFamily> clone(found->Clone());
    if (!clone) return nullptr;
    m_pFontFamily = std::move(clone);
    return m_pFontFamily.get();
}

void MControlFont::SetTextRenderingHint(Gdiplus::TextRenderingHint hint) { m_nTextRenderingHint = hint; }

// --- alignment ---

void MControlFont::SetAlignment(UINT h) {
    if (h == m_uAlignment) return;
    m_uAlignment = h;
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
}

void MControlFont::SetVAlignment(UINT v) {
    if (v == m_uVAlignment) return;
    m_uVAlignment = v;
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
}

void MControlFont::SetAlignment(UINT h, UINT v) {
    // Setting both axes in one call costs one repaint at most, and none when neither value
    // changes.
    if (h == m_uAlignment && v == m_uVAlignment) return;
    m_uAlignment = h;
    m_uVAlignment = v;
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
}

void MControlFont::GetAlignment(UINT& h, UINT& v) {
    h = m_uAlignment;
    v = m_uVAlignment;
}

// --- image strip ---

void MControlFont::SetImageCount(int count) { m_nImageCount = count; }

// This is the size of one frame, not of the whole strip, and it is 0 by 0 until an image has been
// loaded.
Gdiplus::Size MControlFont::GetImageSize() { return Gdiplus::Size(m_nImageWidth, m_nImageHeight); }

MString MControlFont::GetImagePath() { return m_strImagePath; }

int MControlFont::TakeImage(Gdiplus::Image* image, int frameWidth, int frameHeight, int count) {
    m_nImageCount = count;
    // The old pointer is overwritten without a delete, because the cache owns the images.
    m_pImage = image;
    m_nImageWidth = frameWidth;
    m_nImageHeight = frameHeight;
    return 1;
}

} // namespace Qelvo
