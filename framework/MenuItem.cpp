/*
 * Draws one row of a menu and turns mouse input into its hover, pressed and click behaviour.
 * DrawControl renders the row once per look, side by side in a memory bitmap, and copies only the
 * frame that m_nState selects; while that strip is current, a change of state costs just another
 * copy. The mouse handlers, the check setters and SetControlEnabled change m_nState and then call
 * Repaint. A button released inside the row is reported to the parent as a click.
 */
#include "MenuItem.h"
#include "MenuWnd.h"
#include "PaintManager.h"
#include "RenderInternals.h"

namespace Qelvo {

namespace {
constexpr int ITEM_FRAME_COUNT = 3;
// Frames rendered into the strip: normal, hover, pressed, disabled.
constexpr int ITEM_STRIP_FRAMES = 4;
// A separator looks the same in every state, so one frame is enough; FrameOfState maps all states
// to it.
constexpr int SEPARATOR_STRIP_FRAMES = 1;
constexpr LPCWSTR ITEM_CLASS_NAME = L"MenuItem";
constexpr LPCWSTR ITEM_GROUP_NAME = L"Menu Group";
// GDI+ text: rendering hint and string format flags of the item's text.
constexpr Gdiplus::TextRenderingHint ITEM_TEXT_HINT = Gdiplus::TextRenderingHintClearTypeGridFit;
// NoWrap keeps the title on one line, as DT_SINGLELINE does for GDI text.
constexpr INT ITEM_TEXT_FLAGS = Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces;

// Translates a DT_ alignment to its GDI+ counterpart. The whole value is compared, not single
// bits, so DT_LEFT, DT_TOP and any combination of flags end up as Near.
Gdiplus::StringAlignment AlignmentOf(UINT value, UINT centre, UINT farEnd) {
    if (value == centre) return Gdiplus::StringAlignmentCenter;
    if (value == farEnd) return Gdiplus::StringAlignmentFar;
    return Gdiplus::StringAlignmentNear;
}

// True when a and b are both zero or both non-zero.
bool SameTruth(int a, int b) { return (a != 0) == (b != 0); }
} // namespace

MenuItem::MenuItem(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1),
      m_nState(MENUITEM_STATE_NORMAL),
      m_nCheck(0),
      m_bCheckable(0),
      m_bSeparator(0),
      m_bPopup(0),
      m_pPopupMenu(nullptr),
      m_nTextIndent(0),
      m_nFrameWidth(0),
      m_strGroupName(ITEM_GROUP_NAME),
      m_strValue(),
      m_dwFillColor(MENUITEM_DEFAULT_FILL),
      m_pHoverImage(nullptr),
      m_nHoverWidth(0),
      m_nHoverHeight(0),
      m_pSecondImage(nullptr),
      m_nSecondWidth(0),
      m_nSecondHeight(0) {
    m_uAlignment = DT_CENTER;
    m_uVAlignment = DT_VCENTER;
    m_nImageCount = ITEM_FRAME_COUNT;
}

MenuItem::~MenuItem() {
    // The named menu may have been deleted already: only a live one is closed.
    if (m_pPopupMenu) MenuWnd::CloseLiveMenu(m_pPopupMenu);
    m_pPopupMenu = nullptr;
}

// --- MObject ---

LPCWSTR MenuItem::GetClassNameW() const { return ITEM_CLASS_NAME; }

// --- MControl ---

int MenuItem::FrameOfState(int frames) const {
    int frame = m_nState;
    // The strip holds no separate frame for a disabled item that is checked; it shares the
    // disabled one.
    if (frame == MENUITEM_STATE_DISABLED_CHECKED) frame = MENUITEM_STATE_DISABLED;
    // Keeps the copy inside the strip: with the single frame of a separator, a hover state falls
    // back to frame 0.
    if (frame < 0 || frame >= frames) frame = 0;
    return frame;
}

void MenuItem::DrawFrameText(HDC dc, Gdiplus::Graphics& graphics, int j, int w, int h) {
    // The frame number is compared with a state value, so the order of frames in the strip must
    // match the MENUITEM_STATE_ constants.
    const bool disabled = j == MENUITEM_STATE_DISABLED;
    if (m_bGDIText) {
        HFONT font = GetGDIFont();
        SelectGuard select(dc, font);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, disabled ? MENUITEM_TEXT_DISABLED : MENUITEM_TEXT_NORMAL);
        // The indent applies on the left only: with an indent of 30, a width of 200 and j = 2, the
        // text runs from 430 to 600.
        RECT rc = {m_nTextIndent + j * w, 0, (j + 1) * w, h};
        ::DrawTextW(dc, m_strTitle.GetString(), -1, &rc,
                    m_uVAlignment | m_uAlignment | DT_SINGLELINE | DT_WORD_ELLIPSIS);
        return;
    }
    graphics.SetTextRenderingHint(ITEM_TEXT_HINT);
    Gdiplus::FontFamily* family = GetFontFamily(m_strFontName.GetString());
    // Declared outside the branch because the family must live until the text is drawn; it stays
    // empty when GetFontFamily supplied one.
    std::unique_ptr<Gdiplus::FontFamily> named;
    if (!family) {
        named.reset(new Gdiplus::FontFamily(m_strFontName.GetString()));
        // The generic family is a shared object that GDI+ owns. Its clone is ours, so the
        // unique_ptr may delete it.
        if (named->GetLastStatus() != Gdiplus::Ok) named.reset(Gdiplus::FontFamily::GenericSansSerif()->Clone());
        family = named.get();
    }
    if (!family) return;
    // The size is in pixels, so it does not vary with the resolution of the device.
    Gdiplus::Font font(family, (Gdiplus::REAL)m_nFontSize, m_nFontStyle, Gdiplus::UnitPixel);
    Gdiplus::StringFormat format;
    format.SetAlignment(AlignmentOf(m_uAlignment, DT_CENTER, DT_RIGHT));
    format.SetLineAlignment(AlignmentOf(m_uVAlignment, DT_VCENTER, DT_BOTTOM));
    format.SetFormatFlags(ITEM_TEXT_FLAGS);
    const COLORREF c = disabled ? MENUITEM_TEXT_DISABLED : MENUITEM_TEXT_NORMAL;
    // A COLORREF stores blue above red while GDI+ expects the reverse, hence the separate
    // components.
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
    Gdiplus::RectF layout((Gdiplus::REAL)(m_nTextIndent + j * w), 0, (Gdiplus::REAL)(w - m_nTextIndent),
                          (Gdiplus::REAL)h);
    graphics.DrawString(m_strTitle.GetString(), -1, &font, layout, &format, &brush);
}

int MenuItem::DrawControl(HDC& hdc, MRect) {
    const int w = m_rcControl.Width();
    const int h = m_rcControl.Height();
    // An empty row or a missing DC draws nothing and returns 0, before a bitmap of no size could
    // be asked for.
    if (w <= 0 || h <= 0 || !hdc) return 0;
    const int frames = m_bSeparator ? SEPARATOR_STRIP_FRAMES : ITEM_STRIP_FRAMES;
    // The strip is frames * w wide: 800 pixels for an ordinary row of 200.
    const bool cached = CacheCurrent(frames * w, h);
    if (!cached) {
        UpdateMemDC(hdc, frames * w, h);
        HDC mem = GetMemDC();
        if (!mem) return 0;
        {
            // The inner block ends the Graphics object before the strip is copied to the window,
            // so GDI+ has let go of the DC by then.
            Gdiplus::Graphics graphics(mem);
            for (int i = 0; i < frames; ++i) {
                // Each frame starts as the window's background under the row.
                ::BitBlt(mem, i * w, 0, w, h, hdc, m_rcControl.left, m_rcControl.top, SRCCOPY);
                // A checkable item uses the pressed state to show that it is checked, so its
                // pressed frame stays unfilled. Normal and disabled frames show the bare
                // background.
                const bool filled = i == MENUITEM_STATE_HOVER || (i == MENUITEM_STATE_PRESSED && !m_bCheckable);
                if (!filled) continue;
                // Inset on both sides: frame 1 of a 200 pixel row with a frame width of 4 is
                // filled from 204, 192 pixels wide.
                Gdiplus::Rect fill(i * w + m_nFrameWidth, 0, w - 2 * m_nFrameWidth, h);
                if (m_pHoverImage) {
                    DrawImageInside(graphics, m_pHoverImage, fill, 0, 0, m_nHoverWidth, m_nHoverHeight);
                } else {
                    Gdiplus::SolidBrush brush{Gdiplus::Color(m_dwFillColor)};
                    graphics.FillRectangle(&brush, fill);
                }
            }
            // GDI+ may still hold drawing back. It has to reach the bitmap before DrawFrameText
            // writes to the same DC with plain GDI, or the fill could land on top of the text.
            graphics.Flush(Gdiplus::FlushIntentionSync);
            if (!m_strTitle.IsEmpty())
                for (int j = 0; j < frames; ++j) DrawFrameText(mem, graphics, j, w, h);
            graphics.Flush(Gdiplus::FlushIntentionSync);
        }
        ::GdiFlush();
    }
    // Fetched again because a current strip skips the block above.
    HDC mem = GetMemDC();
    if (!mem) return 0;
    ::BitBlt(hdc, m_rcControl.left, m_rcControl.top, w, h, mem, FrameOfState(frames) * w, 0, SRCCOPY);
    return 1;
}

void MenuItem::SetControlEnabled(int enabled) {
    // Compared as truth values, so 2 after 1 is no change and causes no repaint.
    if (SameTruth(enabled, m_bEnabled)) return;
    m_bEnabled = enabled;
    // m_nCheck is kept while the item is disabled, which is how a checked item gets its pressed
    // look back here.
    if (enabled)
        m_nState = m_nCheck ? MENUITEM_STATE_PRESSED : MENUITEM_STATE_NORMAL;
    else
        m_nState = m_nCheck && m_bCheckable ? MENUITEM_STATE_DISABLED_CHECKED : MENUITEM_STATE_DISABLED;
    Repaint(1);
}

int MenuItem::OnControlMouseMove(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    const int state = m_rcControl.PtInRect(pt) ? MENUITEM_STATE_HOVER : MENUITEM_STATE_NORMAL;
    // Moves that stay within the row end here without a repaint; 1 is returned only when the state
    // changed.
    if (state == m_nState) return 0;
    m_nState = state;
    Repaint(0);
    return 1;
}

int MenuItem::OnControlLButtonDown(UINT, MPoint pt) {
    if (!m_bEnabled || !m_rcControl.PtInRect(pt)) return 0;
    if (m_nState == MENUITEM_STATE_PRESSED) return 0;
    m_nState = MENUITEM_STATE_PRESSED;
    Repaint(0);
    return 1;
}

// Only the place of release decides: this method does not ask whether the button went down on this
// row.
int MenuItem::OnControlLButtonUp(UINT, MPoint pt) {
    if (!m_bEnabled) return 0;
    const bool inside = m_rcControl.PtInRect(pt) != FALSE;
    const int state = inside ? MENUITEM_STATE_HOVER : MENUITEM_STATE_NORMAL;
    const int changed = state != m_nState ? 1 : 0;
    m_nState = state;
    if (changed) Repaint(0);
    // Last: the parent may close the menu or remove the item.
    if (inside && m_pParent) m_pParent->OnBaseMessage(m_uID, NOTIFY_CLICK, 0, 0);
    // A local value, so the return reads no member of an item that the click may have deleted.
    return changed;
}

// --- check ---

int MenuItem::SetCheck(int check) {
    // The result is the check value in force afterwards: 0 for an item that cannot be checked, the
    // unchanged value for a disabled one.
    if (!m_bCheckable) return 0;
    if (!m_bEnabled) return m_nCheck;
    const bool changed = check != m_nCheck;
    m_nCheck = check;
    m_nState = check ? MENUITEM_STATE_PRESSED : MENUITEM_STATE_NORMAL;
    if (changed) Repaint(0);
    return m_nCheck;
}

// Unlike SetCheck, this looks at neither m_bCheckable nor m_bEnabled, and calls Repaint even when
// the value stays the same.
void MenuItem::SetControlCheck(int check) {
    m_nCheck = check;
    m_nState = check ? MENUITEM_STATE_PRESSED : MENUITEM_STATE_NORMAL;
    Repaint(0);
}

// --- look ---

void MenuItem::SetHoverImage(Gdiplus::Image* image, int width, int height) {
    // Only the pointer is stored, and the destructor does not delete it: the image must outlive
    // its use by this item. No repaint is requested here.
    m_pHoverImage = image;
    m_nHoverWidth = width;
    m_nHoverHeight = height;
}

void MenuItem::SetSecondImage(Gdiplus::Image* image, int width, int height) {
    // Kept under the same terms as the hover image: not deleted by the destructor, and no repaint.
    m_pSecondImage = image;
    m_nSecondWidth = width;
    m_nSecondHeight = height;
}

void MenuItem::Repaint(int flag) {
    // A hidden item asks for nothing; its state is stored all the same and shows at the next
    // drawing.
    if (m_bVisible) RequestUpdate(m_rcControl, flag);
}

} // namespace Qelvo
