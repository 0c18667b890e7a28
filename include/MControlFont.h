// MControlFont: the base of text and skinned controls. It keeps a title, a
// font, a text colour with its brush, alignment, a cached GDI font and one
// skin image strip from the window's image cache. It draws nothing itself.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MControl.h"
#include <memory>

namespace Qelvo {

// Text colour of a control until SetTextColor.
constexpr Gdiplus::ARGB DEFAULT_TEXT_COLOR = 0xFFB8D3EF;
// Frame count of a control's image strip until SetImage or SetImageCount.
constexpr int DEFAULT_IMAGE_COUNT = 4;
// Vertical alignment until SetVAlignment (DT_VCENTER).
constexpr UINT DEFAULT_VALIGNMENT = DT_VCENTER;
// Extra weight of a bold GDI font, added to the stock font's weight.
constexpr LONG BOLD_WEIGHT_INCREMENT = FW_BOLD;

class QELVO_API MControlFont : public MControl {
public:
    // MControl's constructor, then the font defaults of Manager (read once, now).
    MControlFont(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled, int response);
    // Frees the GDI font, the brush and the family; the image belongs to the window's cache.
    virtual ~MControlFont();

    MControlFont(const MControlFont&) = delete;
    MControlFont& operator=(const MControlFont&) = delete;

    // --- MControlFont hooks, in slot order ---
    // Stores the family name only; the cached GDI font stays.
    virtual void SetTextFont(MString family);
    // Stores the colour and remakes the text brush; no repaint.
    virtual void SetTextColor(Gdiplus::Color colour);
    // Takes an image resource of the host module from the cache, cut into count frames; 0 on failure.
    virtual int SetImage(UINT id, MString type, int count);
    // Takes a skin image (path relative to the skin folder) from the cache; 0 on failure.
    virtual int SetImage(LPCWSTR path, int count);
    // Stores the title (empty for null); nothing else.
    virtual void SetControlTitle(LPCWSTR text);
    // A copy of the title.
    virtual MString GetControlTitle();

    // --- title ---
    // Drops the GDI font, stores the title and repaints (flag 1) when visible.
    void SetTitle(LPCWSTR text);
    // GetControlTitle.
    MString GetTitle();

    // --- font ---
    // Stores family (empty for null), pixel size and style; drops the GDI font.
    void SetFont(LPCWSTR family, int size, Gdiplus::FontStyle style);
    // Stores the family; drops the GDI font.
    void SetFontName(MString family);
    // Stores the pixel size; drops the GDI font.
    void SetFontWidth(int size);
    // The font's pixel size.
    int GetFontWidth();
    // The font's family name.
    MString GetTextFont();
    // Stores the style only; a cached GDI font keeps the old style.
    void SetFontStyle(Gdiplus::FontStyle style);
    // The FontStyle bits.
    int GetFontStyle();
    // The cached GDI font, made from the stock GUI font and the font fields when missing.
    HFONT GetGDIFont();
    // Deletes the cached GDI font.
    void ClearGDIFont();
    // The stock GUI font's LOGFONT with this face (at most 31 characters), pixel
    // size and FontStyle bits (bold adds 700 to the weight), any character set.
    static LOGFONTW MakeLogFont(LPCWSTR face, int size, int style);
    // The manager's family of that name (kept by this control); null without a manager or font.
    Gdiplus::FontFamily* GetFontFamily(LPCWSTR family);
    // Stores the GDI+ text rendering hint.
    void SetTextRenderingHint(Gdiplus::TextRenderingHint hint);

    // --- alignment (repaint with flag 1 when changed and visible) ---
    // DT_LEFT, DT_CENTER or DT_RIGHT.
    void SetAlignment(UINT h);
    // DT_TOP, DT_VCENTER or DT_BOTTOM.
    void SetVAlignment(UINT v);
    // Both at once.
    void SetAlignment(UINT h, UINT v);
    // The horizontal and vertical alignment.
    void GetAlignment(UINT& h, UINT& v);

    // --- image strip ---
    // Stores the frame count only.
    void SetImageCount(int count);
    // (frame width, frame height) of the strip.
    Gdiplus::Size GetImageSize();
    // The image path field (SetImage does not record the path).
    MString GetImagePath();

protected:
    // The cached GDI font, made when missing from the stock GUI font with this
    // family and the font's size and style.
    HFONT GetCachedGDIFont(LPCWSTR family);

    MString m_strTitle;
    MString m_strFontName;
    MString m_strImagePath;
    int m_nFontSize;
    Gdiplus::ARGB m_dwTextColor;
    std::unique_ptr<Gdiplus::SolidBrush> m_pTextBrush;   // owned; null when it could not be made
    int m_nFontStyle;                                     // FontStyle bits: 1 bold, 2 italic, 4 underline
    std::unique_ptr<Gdiplus::FontFamily> m_pFontFamily;  // owned clone of the last GetFontFamily result
    UINT m_uAlignment;
    UINT m_uVAlignment;
    int m_nTextRenderingHint;
    GdiObject<HFONT> m_hFont;                             // cache made by GetGDIFont
    int m_bGDIText;                                       // non-zero: draw text with GDI, else with GDI+
    Gdiplus::Image* m_pImage;                             // owned by the window's image cache
    int m_nImageWidth;
    int m_nImageHeight;
    int m_nImageCount;

    // SetImage without its repaint request (for controls whose strip change waits for their next render).
    int LoadStrip(UINT id, MString type, int count);
    int LoadStrip(LPCWSTR path, int count);

private:
    // Stores a cached image strip and its frame size; 1.
    int TakeImage(Gdiplus::Image* image, int frameWidth, int frameHeight, int count);
};

} // namespace Qelvo
