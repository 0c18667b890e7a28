// PaintManager: the WM_PAINT handler with its kept back buffer, the
// background, the drawing order of areas and controls, the painted caret,
// the overlay message box and the receiving side of repaint requests.
#include "PaintManager.h"
#include "PaintInternals.h"
#include "Folders.h"
#include "MRender.h"
#include "RenderInternals.h"
#include "Manager.h"
#include "RichEdit.h"
#include <algorithm>
#include <cstring>
#include <emmintrin.h>
#include <cwchar>
#include <vector>

namespace Qelvo {

namespace {

// Pause that ends every paint (a window paints at most about 66 times a second).
volatile DWORD s_paintPauseMs = DEFAULT_PAINT_PAUSE_MS;

// Background and border colours are painted nearly opaque.
constexpr BYTE BACKGROUND_ALPHA = 0xFE;
// Overlay box: fill, outline and text colours, outline width.
constexpr Gdiplus::ARGB OVERLAY_FILL = 0xFF141414;
constexpr Gdiplus::ARGB OVERLAY_OUTLINE = 0xFF6D6D6D;
constexpr float OVERLAY_OUTLINE_WIDTH = 2.0f;
constexpr COLORREF OVERLAY_TEXT_COLOUR = RGB(255, 255, 255);
constexpr UINT OVERLAY_TEXT_FORMAT = DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_EDITCONTROL;
// Caret: its colour is the owner's text colour with this alpha.
constexpr DWORD CARET_ALPHA = 0xFE000000;


// Calls fn for each entry of list as it was when the walk began, skipping
// entries unlinked meanwhile (a control's drawing may remove another).
template <class Fn>
void WalkSnapshot(std::list<MControl*>& list, Fn fn) {
    MControl::WalkSnapshot(list, [&](MControl* control) {
        fn(control);
        return false;
    });
}

// The two background colours written straight into the back buffer (rows
// bottom-up) inside clip: the border colour on the outermost pixels, the
// background colour inside, both with alpha 0xFE. Same pixels as filling the
// two rectangles with GDI+, without a GDI+ pass over the buffer.
DWORD NearlyOpaquePixel(COLORREF colour) {
    return ((DWORD)BACKGROUND_ALPHA << 24) | ((DWORD)GetRValue(colour) << 16) | ((DWORD)GetGValue(colour) << 8) |
           GetBValue(colour);
}

// Writes n copies of value from p on, sixteen bytes at a time.
__attribute__((target("sse2"))) void FillPixels(DWORD* p, size_t n, DWORD value) {
    for (; n && ((uintptr_t)p & 15); --n) *p++ = value;
    const __m128i four = _mm_set1_epi32((int)value);
    for (; n >= 4; n -= 4, p += 4) _mm_store_si128(reinterpret_cast<__m128i*>(p), four);
    for (; n; --n) *p++ = value;
}

void FillBackground(BYTE* bits, int width, int height, const MRect& clip, COLORREF borderColour, COLORREF backColour) {
    const DWORD border = NearlyOpaquePixel(borderColour);
    const DWORD back = NearlyOpaquePixel(backColour);
    const int span = clip.Width();
    if (span <= 0) return;
    for (int y = clip.top; y < clip.bottom; ++y) {
        DWORD* row = reinterpret_cast<DWORD*>(bits) + (size_t)(height - 1 - y) * width;
        const bool edgeRow = y == 0 || y == height - 1;
        FillPixels(row + clip.left, (size_t)span, edgeRow ? border : back);
        if (clip.left == 0) row[0] = border;
        if (clip.right == width) row[width - 1] = border;
    }
}

// Sets the pixels of the back buffer inside clip to transparent black.
void ClearRows(BYTE* bits, int width, int height, const MRect& clip) {
    for (int y = clip.top; y < clip.bottom; ++y) {
        DWORD* row = reinterpret_cast<DWORD*>(bits) + (size_t)(height - 1 - y) * width;
        memset(row + clip.left, 0, (size_t)clip.Width() * 4);
    }
}

// Text and lines drawn with GDI leave alpha 0; a layered window needs them
// opaque. Fully transparent black stays transparent.
__attribute__((target("sse2"))) void RepairAlpha(BYTE* bits, int width, int height) {
    DWORD* p = reinterpret_cast<DWORD*>(bits);
    size_t n = (size_t)width * (size_t)height;
    const __m128i alpha = _mm_set1_epi32((int)0xFF000000);
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i zero = _mm_setzero_si128();
    for (; n && ((uintptr_t)p & 15); --n, ++p)
        if (!(*p & 0xFF000000) && (*p & 0x00FFFFFF)) *p |= 0xFF000000;
    for (; n >= 4; n -= 4, p += 4) {
        const __m128i px = _mm_load_si128(reinterpret_cast<const __m128i*>(p));
        // Alpha 0 and a colour that is not black: those pixels get alpha 255.
        const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(px, alpha), zero);
        const __m128i black = _mm_cmpeq_epi32(_mm_and_si128(px, colour), zero);
        const __m128i fix = _mm_andnot_si128(black, clear);
        _mm_store_si128(reinterpret_cast<__m128i*>(p), _mm_or_si128(px, _mm_and_si128(fix, alpha)));
    }
    for (; n; --n, ++p)
        if (!(*p & 0xFF000000) && (*p & 0x00FFFFFF)) *p |= 0xFF000000;
}

} // namespace

void SetPaintPauseForBench(DWORD ms) { s_paintPauseMs = ms; }

bool PaintManager::PrepareBackBuffer(int width, int height, bool& fresh) {
    fresh = false;
    if (m_pBackBits && m_backBuffer.DC() && m_backBuffer.Width() == width && m_backBuffer.Height() == height)
        return true;
    BYTE* bits = nullptr;
    // Made for the screen: a 32-bit DIB needs nothing of the window's DC.
    if (!m_backBuffer.CreateDIB(nullptr, width, height, &bits) || !bits) {
        ReleaseBackBuffer();
        return false;
    }
    m_pBackBits = bits;
    fresh = true;  // a new DIB section is all zeros
    return true;
}

void PaintManager::ReleaseBackBuffer() {
    m_backBuffer.Release();
    m_backBuffer.SetSize(0, 0);
    m_pBackBits = nullptr;
}

int PaintManager::OnPaint() {
    if (!m_hWnd || !::IsWindow(m_hWnd)) return 0;
    PAINTSTRUCT ps;
    HDC paintDC = ::BeginPaint(m_hWnd, &ps);
    if (::IsIconic(m_hWnd)) {
        // A minimised window is not drawn; its pending region is only validated.
        ::EndPaint(m_hWnd, &ps);
        return 1;
    }
    // BeginPaint's rectangle bounds the update region (validated by it now).
    if (::IsRectEmpty(&ps.rcPaint)) {
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }

    MRect client;
    ::GetClientRect(m_hWnd, &client);
    const int width = client.Width();
    const int height = client.Height();
    // Everything below works on the buffer, so the update rectangle never
    // reaches outside it.
    MRect update;
    update.IntersectRect(ps.rcPaint, MRect(0, 0, width, height));

    bool fresh = false;
    if (width <= 0 || height <= 0 || !PrepareBackBuffer(width, height, fresh)) {
        // No back buffer: nothing can be drawn, the region is only validated.
        ::EndPaint(m_hWnd, &ps);
        return 1;
    }
    BYTE* bits = m_pBackBits;
    HDC dc = m_backBuffer.DC();
    const int savedState = ::SaveDC(dc);
    // A layered window shows its whole buffer: it starts transparent, as a
    // new buffer would, so nothing of an earlier frame survives. An ordinary
    // window shows only the update rectangle, which the background covers
    // (a background image may not: that rectangle starts transparent too).
    const MRect clip = m_bLayered ? client : update;
    if (m_bLayered) {
        if (!fresh) memset(bits, 0, (size_t)width * (size_t)height * 4);
    } else if (m_pBackImage && !fresh) {
        ClearRows(bits, width, height, clip);
    }
    if (m_pBackImage) {
        Gdiplus::Graphics graphics(dc);
        // Only the update rectangle of an ordinary window reaches the
        // screen, so the image is drawn only there.
        if (!m_bLayered) graphics.SetClip(Gdiplus::Rect(clip.left, clip.top, clip.Width(), clip.Height()));
        // A nine-grid draws only its pieces inside the clip, so a small
        // repaint of a large frame costs what the rectangle costs.
        if (m_backMode == BACK_MODE_NINEGRID)
            DrawImageFrameIn(graphics, m_pBackImage, client, 0, 0, m_nBackWidth, m_nBackHeight, m_nBackCorner, clip);
        else
            DrawBackImage(graphics, client);
    } else {
        FillBackground(bits, width, height, clip, m_crBorder, m_crBack);
    }
    // Controls draw with GDI on the same DC.
    DrawControl(dc, clip);
    DrawCaret(dc, clip);
    if (!m_strOverlay.IsEmpty()) {
        Gdiplus::Graphics graphics(dc);
        DrawOverlay(graphics, dc);
    }
    ::GdiFlush();
    // The whole buffer is pushed to a layered window, so the whole buffer
    // is repaired (the overlay's GDI text included).
    if (m_bLayered) RepairAlpha(bits, width, height);
    ::RestoreDC(dc, savedState);

    if (m_bLayered) {
        LONG exStyle = ::GetWindowLongW(m_hWnd, GWL_EXSTYLE);
        if (!(exStyle & WS_EX_LAYERED)) ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
        SIZE size = {width, height};
        POINT source = {0, 0};
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ::UpdateLayeredWindow(m_hWnd, m_hDC, nullptr, &size, dc, &source, 0, &blend, ULW_ALPHA);
    } else if (!update.IsRectEmpty()) {
        ::BitBlt(paintDC, update.left, update.top, update.Width(), update.Height(), dc, update.left, update.top,
                 SRCCOPY);
    }
    ::EndPaint(m_hWnd, &ps);
    if (s_paintPauseMs) ::Sleep(s_paintPauseMs);
    return 1;
}

void PaintManager::DrawBackImage(Gdiplus::Graphics& graphics, MRect client) {
    if (!m_pBackImage) return;
    switch (m_backMode) {
    case BACK_MODE_NORMAL:
        graphics.DrawImage(m_pBackImage, Gdiplus::Rect(0, 0, m_nBackWidth, m_nBackHeight), 0, 0, m_nBackWidth,
                           m_nBackHeight, Gdiplus::UnitPixel);
        break;
    case BACK_MODE_NINEGRID:
        MRender::DrawImageFrame(graphics, m_pBackImage, client, 0, 0, m_nBackWidth, m_nBackHeight, m_nBackCorner);
        break;
    default:
        break; // other modes draw no background at all
    }
}

void PaintManager::DrawControl(HDC& hdc, MRect clip) {
    // The control lock is the window's outer lock; the area lock nests inside it.
    EnterDispatch(); // takes the control lock until LeaveDispatch
    {
        Lock areas(m_csAreas);
        WalkSnapshot(m_areas, [&](MControl* area) { area->Draw(hdc, clip); });
    }
    WalkSnapshot(m_controls, [&](MControl* control) { control->Draw(hdc, clip); });
    LeaveDispatch();
}

int PaintManager::CaretOwnerFocused() { return m_pCaretOwner && m_pCaretOwner->IsFocused() ? 1 : 0; }

DWORD PaintManager::CaretOwnerColour() { return m_pCaretOwner ? m_pCaretOwner->GetTextColor() : 0; }

void PaintManager::DrawCaret(HDC hdc, const MRect& paintRect) {
    if (!m_pCaretOwner) return;
    if (!CaretOwnerFocused() || ::GetFocus() != m_hWnd) {
        // The focus left the rich edit or the window: the caret stops blinking.
        if (m_hWnd) ::KillTimer(m_hWnd, TIMER_ID_CARET);
        if (m_nCaretPhase == 1) InvalidateRule(m_rcCaret);
        m_nCaretPhase = 0;
        return;
    }
    if (m_nCaretPhase != 1 || !m_bCaretShown) return;
    MRect visible;
    if (!visible.IntersectRect(m_rcCaret, paintRect)) return;
    Gdiplus::Graphics graphics(hdc);
    Gdiplus::SolidBrush brush(Gdiplus::Color((CaretOwnerColour() & 0x00FFFFFF) | CARET_ALPHA));
    graphics.FillRectangle(&brush, (int)visible.left, (int)visible.top, visible.Width(), visible.Height());
}

void PaintManager::DrawOverlay(Gdiplus::Graphics& graphics, HDC dc) {
    const MRect box = m_rcOverlay;
    Gdiplus::SolidBrush fill{Gdiplus::Color(OVERLAY_FILL)};
    graphics.FillRectangle(&fill, (int)box.left, (int)box.top, box.Width(), box.Height());
    Gdiplus::Pen outline(Gdiplus::Color(OVERLAY_OUTLINE), OVERLAY_OUTLINE_WIDTH);
    graphics.DrawRectangle(&outline, (int)box.left, (int)box.top, box.Width(), box.Height());
    graphics.Flush(Gdiplus::FlushIntentionSync);

    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(dc, OVERLAY_TEXT_COLOUR);
    {
        SelectGuard font(dc, GetGDIFont());
        // Measure the wrapped block, then centre it vertically as a whole.
        MRect measured = box;
        ::DrawTextW(dc, m_strOverlay, -1, &measured, DT_CALCRECT | OVERLAY_TEXT_FORMAT);
        const int textHeight = measured.Height();
        const int top = box.top + (box.Height() - textHeight) / 2;
        MRect target(box.left, top, box.right, top + textHeight);
        ::DrawTextW(dc, m_strOverlay, -1, &target, OVERLAY_TEXT_FORMAT);
    }
    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, oldMode);
}

LRESULT PaintManager::OnControlUpdate(MRect rect, int flag, MControl* control) {
    if (!control) return 0;
    MRect dirty = rect;
    if (flag) control->SetUpdate(0, m_crBack);
    if (m_bInit) {
        // Everything drawn after the requester over the requested rectangle
        // holds a copy of what is about to change: it is re-rendered too.
        bool requesterSeen = false;
        auto mark = [&](MControl* entry) {
            if (!requesterSeen) {
                if (entry == control) requesterSeen = true;
                return;
            }
            MRect meet;
            if (entry->IsVisible() && meet.IntersectRect(entry->GetRect(), rect)) {
                entry->SetUpdate(0, m_crBack);
                MRect grown;
                grown.UnionRect(dirty, entry->GetRect());
                dirty = grown;
            }
        };
        EnterDispatch(); // takes the control lock until LeaveDispatch
        {
            Lock areas(m_csAreas);
            WalkSnapshot(m_areas, mark);
        }
        WalkSnapshot(m_controls, mark);
        LeaveDispatch();
    }
    InvalidateRect(dirty, FALSE);
    return 0;
}

void PaintManager::InvalidateRect(MRect rect, BOOL erase) {
    if (!m_hWnd || !::IsWindow(m_hWnd)) return;
    if (m_bLayered)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    else
        ::InvalidateRect(m_hWnd, &rect, erase);
}

void PaintManager::InvalidateRule(const MRect& rect) { InvalidateRect(rect, FALSE); }

void PaintManager::Invalidate() {
    if (!m_hWnd || !::IsWindow(m_hWnd)) return;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void PaintManager::SetBackMode(enumBackMode mode, int corner) {
    m_backMode = mode;
    m_nBackCorner = corner;
}

void PaintManager::SetBackColor(COLORREF background, COLORREF border) {
    m_crBack = background;
    m_crBorder = border;
}

namespace {
// Takes an image that GDI+ made (or failed to make); null unless it loaded.
Gdiplus::Image* KeepLoaded(Gdiplus::Image* image) {
    if (image && image->GetLastStatus() != Gdiplus::Ok) {
        delete image;
        return nullptr;
    }
    return image;
}
} // namespace

int PaintManager::LoadBKImage(MString path) {
    delete m_pBackImage;
    m_pBackImage = nullptr;
    m_nBackWidth = m_nBackHeight = 0;
    MString full = GetSkinFolder() + path;
    Gdiplus::Image* image = KeepLoaded(Gdiplus::Image::FromFile(full));
    if (!image) return 0;
    m_pBackImage = image;
    m_nBackWidth = (int)image->GetWidth();
    m_nBackHeight = (int)image->GetHeight();
    return 1;
}

int PaintManager::LoadBKImage(UINT id, MString type) {
    delete m_pBackImage;
    m_pBackImage = nullptr;
    m_nBackWidth = m_nBackHeight = 0;
    Gdiplus::Image* image = MRender::LoadImageFromIDResource(id, type, Manager::m_hInstance);
    if (!image) return 0;
    m_pBackImage = image;
    m_nBackWidth = (int)image->GetWidth();
    m_nBackHeight = (int)image->GetHeight();
    return 1;
}

void PaintManager::SetMessage(MString text, MRect rect, int fontSize) {
    ClearGDIFont(); // the next paint makes it in the new size
    m_nOverlayAlpha = OVERLAY_ALPHA_FULL;
    m_strOverlay = text;
    m_nOverlayFontSize = fontSize;
    m_nProgressShown = 0;
    m_rcOverlay = rect;
    Invalidate();
}

void PaintManager::SetProgress(int progress, MString text, MRect rect) {
    if (progress == m_nProgressTarget) return;
    const bool window = m_hWnd && ::IsWindow(m_hWnd);
    if (progress < OVERLAY_FADE_KEEP_BELOW && window) ::KillTimer(m_hWnd, TIMER_ID_OVERLAY_FADE);
    m_nOverlayAlpha = OVERLAY_ALPHA_FULL;
    m_strOverlay = text;
    m_nProgressTarget = progress;
    if (rect.IsRectEmpty()) {
        // Default: a full-width strip 58 pixels high, 2 pixels above the bottom.
        MRect client;
        if (window) ::GetClientRect(m_hWnd, &client);
        client.top = client.bottom - OVERLAY_STRIP_TOP_OFFSET;
        client.bottom = client.bottom - OVERLAY_STRIP_BOTTOM_OFFSET;
        m_rcOverlay = client;
    } else {
        m_rcOverlay = rect;
    }
    if (m_nProgressTarget - m_nProgressShown < OVERLAY_PROGRESS_JUMP) {
        // A small step (or a step back) is shown at once.
        m_nProgressShown = m_nProgressTarget;
        InvalidateRule(m_rcOverlay);
        if (m_nProgressShown >= OVERLAY_PROGRESS_DONE && window)
            ::SetTimer(m_hWnd, TIMER_ID_OVERLAY_FADE, OVERLAY_FADE_INTERVAL_MS, nullptr);
    } else if (window) {
        ::SetTimer(m_hWnd, TIMER_ID_OVERLAY_PROGRESS, OVERLAY_PROGRESS_INTERVAL_MS, nullptr);
    }
}

HFONT PaintManager::GetGDIFont() {
    if (!m_hOverlayFont) {
        LOGFONTW lf = {};
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
        MString face = Manager::GetFontName();
        wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        lf.lfFaceName[LF_FACESIZE - 1] = 0;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfHeight = -m_nOverlayFontSize;
        m_hOverlayFont.Reset(::CreateFontIndirectW(&lf));
    }
    return m_hOverlayFont;
}

void PaintManager::ClearGDIFont() { m_hOverlayFont.Reset(); }

} // namespace Qelvo
