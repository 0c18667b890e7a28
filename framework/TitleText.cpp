/*
 * Builds the GDI+ format and font for titles and draws text with them. A TitleFont that finds no
 * usable font stays empty, and its Draw then does nothing, so callers meet no error.
 */
#include "TitleText.h"
#include "MControlFont.h"
#include <cwchar>

namespace Qelvo {

TitleFormat::TitleFormat(TitleAlign align) : m_format(TITLE_FORMAT_FLAGS) {
    const bool centred = align == TITLE_CENTRED;
    m_format.SetAlignment(centred ? Gdiplus::StringAlignmentCenter : Gdiplus::StringAlignmentNear);
    // Only TITLE_NEAR sits at the top; TITLE_NEAR_CENTRE differs from it just here.
    m_format.SetLineAlignment(align == TITLE_NEAR ? Gdiplus::StringAlignmentNear : Gdiplus::StringAlignmentCenter);
}

namespace {
Gdiplus::StringAlignment AlignmentOf(UINT value, UINT centre, UINT farEnd) {
    if (value == centre) return Gdiplus::StringAlignmentCenter;
    if (value == farEnd) return Gdiplus::StringAlignmentFar;
    // DT_LEFT and DT_TOP are both 0 and end here, like unknown values.
    return Gdiplus::StringAlignmentNear;
}
} // namespace

TitleFormat::TitleFormat(UINT h, UINT v) : m_format(TITLE_FORMAT_FLAGS) {
    m_format.SetAlignment(AlignmentOf(h, DT_CENTER, DT_RIGHT));
    m_format.SetLineAlignment(AlignmentOf(v, DT_VCENTER, DT_BOTTOM));
}

TitleFont::TitleFont(MControlFont& control, int pixelSize) {
    MString family = control.GetTextFont();
    Gdiplus::FontFamily* found = control.GetFontFamily(family);
    if (!found) return;
    std::unique_ptr<Gdiplus::Font> font(
        new Gdiplus::Font(found, (Gdiplus::REAL)pixelSize, control.GetFontStyle(), Gdiplus::UnitPixel));
    // A font that GDI+ failed to create is dropped, so Ok() answers false for it too.
    if (font->GetLastStatus() == Gdiplus::Ok) m_font = std::move(font);
}

TitleFont::~TitleFont() = default;

void TitleFont::Draw(Gdiplus::Graphics& g, LPCWSTR text, const Gdiplus::RectF& layout, const TitleFormat& format,
                     Gdiplus::ARGB argb) const {
    if (!m_font || !text) return;
    // The braces matter: with parentheses this line would declare a function.
    Gdiplus::SolidBrush brush{Gdiplus::Color(argb)};
    g.DrawString(text, (INT)wcslen(text), m_font.get(), layout, &format.Get(), &brush);
}

} // namespace Qelvo
