// Titles drawn with GDI+ in a control's font: the family from the window's
// font cache, a pixel size, the style bits, unit pixel, the control's text
// rendering hint. Buttons, check types and other text controls draw this way.
//
// Use:
//     TitleFont font(*this, GetFontWidth());
//     if (font.Ok()) {
//         Gdiplus::Graphics g(cache);
//         g.SetTextRenderingHint((Gdiplus::TextRenderingHint)m_nTextRenderingHint);
//         font.Draw(g, title, layout, TitleFormat(TITLE_CENTRED), argb);
//     }
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include <memory>

namespace Qelvo {

class MControlFont;

// The string format flags titles use: no wrapping, trailing spaces measured.
constexpr INT TITLE_FORMAT_FLAGS = Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces;
// Grey of disabled titles (GDI+ and GDI).
constexpr Gdiplus::ARGB TITLE_DISABLED_ARGB = 0xFF808080;
constexpr COLORREF TITLE_DISABLED_COLORREF = RGB(0x80, 0x80, 0x80);
// GDI format of push-button titles: centred on one line with an ellipsis.
constexpr UINT TITLE_GDI_CENTRED = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;

// Alignments of a title format.
enum TitleAlign {
    TITLE_CENTRED,      // centre, line centre
    TITLE_NEAR,         // near, line near
    TITLE_NEAR_CENTRE,  // near, line centre
};

// A string format with the title flags and an alignment.
class QELVO_API TitleFormat {
public:
    explicit TitleFormat(TitleAlign align);
    // A string format with the title flags from a control's GDI alignments:
    // h DT_LEFT / DT_CENTER / DT_RIGHT and v DT_TOP / DT_VCENTER / DT_BOTTOM
    // (any other value: near).
    TitleFormat(UINT h, UINT v);
    const Gdiplus::StringFormat& Get() const { return m_format; }
private:
    Gdiplus::StringFormat m_format;
};

class QELVO_API TitleFont {
public:
    // The control's family at pixelSize, with the control's style bits.
    TitleFont(MControlFont& control, int pixelSize);
    ~TitleFont();
    TitleFont(const TitleFont&) = delete;
    TitleFont& operator=(const TitleFont&) = delete;
    // False when the family is not in the window's font cache (nothing is drawn then).
    bool Ok() const { return m_font != nullptr; }
    const Gdiplus::Font& Font() const { return *m_font; }
    // Draws text up to its first NUL in layout with a solid brush of argb.
    void Draw(Gdiplus::Graphics& g, LPCWSTR text, const Gdiplus::RectF& layout, const TitleFormat& format,
              Gdiplus::ARGB argb) const;
private:
    std::unique_ptr<Gdiplus::Font> m_font;
};

} // namespace Qelvo
