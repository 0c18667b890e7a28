// The loading window: skin images, the GIF animation driven by a window
// timer, the close button and painting the layered window.
#include "LoadingWnd.h"
#include "Manager.h"
#include "MRender.h"
#include "Folders.h"
#include "LibraryWindow.h"
#include "RenderInternals.h"

#include <vector>

namespace Qelvo {

namespace {
// Stored defaults of the back mode.
constexpr int DEFAULT_BACK_CORNER = 18;
// Nine-grid corner of the background skin and the fill drawn without one.
constexpr int BACK_SKIN_CORNER = 10;
// White at alpha 240 of 255, so what lies behind the window shows through faintly.
constexpr Gdiplus::ARGB BACK_FILL = 0xF0FFFFFF;
// Corner of the window region.
constexpr int REGION_CORNER = 3;
// The animation's drawn size, and the gap between it and the logo above.
constexpr int ANIMATION_WIDTH = 232;
constexpr int ANIMATION_HEIGHT = 58;
constexpr int LOGO_GAP = 20;
// The close image holds four frames side by side; the button stands this far
// from the right edge and the top.
constexpr int CLOSE_FRAMES = 4;
// Measured from the right edge of the client area to the button's left edge, so a frame wider than
// 39 pixels would be cut off.
constexpr int CLOSE_RIGHT_OFFSET = 39;
constexpr int CLOSE_TOP = 10;
// Close button states.
constexpr int CLOSE_NORMAL = 0;
// The states double as frame indexes into the close image: Render multiplies the frame width by
// the state. Renumbering them picks other frames.
constexpr int CLOSE_HOVER = 1;
constexpr int CLOSE_PRESSED = 2;
// Frames before wrapping until a GIF says otherwise, and timer ticks per frame.
constexpr int DEFAULT_FRAME_LIMIT = 18;
constexpr int TICKS_PER_FRAME = 2;
// Text layout kept for hosts (nothing is drawn with it).
constexpr INT TEXT_FORMAT_FLAGS = Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces;
constexpr const wchar_t* DEFAULT_FONT = L"Arial";
// Frame dimension of animated GIFs: time.
constexpr GUID FRAME_DIMENSION_TIME = {0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};

// An image that loaded without error, or null (the failed one is deleted).
Gdiplus::Image* Usable(Gdiplus::Image* image) {
    // GDI+ can return an object for a file it could not read and report the failure only through
    // its status. A null input is passed through. The caller owns what comes back.
    if (image && image->GetLastStatus() != Gdiplus::Ok) {
        delete image;
        image = nullptr;
    }
    return image;
}
} // namespace

// No image is loaded and no window is created here. Null images are what Render takes as nothing
// to draw, so an object can be configured in any order before CreateDlg.
LoadingWnd::LoadingWnd()
    : m_strFontName(DEFAULT_FONT),
      m_pStringFormat(new Gdiplus::StringFormat(TEXT_FORMAT_FLAGS)),
      m_pBackImage(nullptr),
      m_nBackWidth(0),
      m_nBackHeight(0),
      m_pLogoImage(nullptr),
      m_nLogoWidth(0),
      m_nLogoHeight(0),
      m_backMode(BACK_MODE_NINEGRID),
      m_nBackCorner(DEFAULT_BACK_CORNER),
      m_pAnimation(nullptr),
      m_nFrameCount(0),
      m_timeDimension(FRAME_DIMENSION_TIME),
      m_bAnimating(0),
      m_pExtraImages(),
      m_extraSizes(),
      m_bMouseTracking(0),
      m_rcClose(),
      m_nCloseState(CLOSE_NORMAL),
      m_pCloseImage(nullptr),
      m_nCloseFrameWidth(0),
      m_nCloseHeight(0),
      m_nCurrentFrame(0),
      m_nFrameLimit(DEFAULT_FRAME_LIMIT),
      m_nTickCount(0),
      m_nTicksPerFrame(TICKS_PER_FRAME),
      m_bClosePressed(0) {
    m_pStringFormat->SetAlignment(Gdiplus::StringAlignmentCenter);
    m_pStringFormat->SetLineAlignment(Gdiplus::StringAlignmentCenter);
}

LoadingWnd::~LoadingWnd() {
    // A window outliving its object would tick and paint into freed memory.
    StopAnimation();
    // The window goes before the images, so no message sent during its destruction can paint with
    // a deleted one. There is no paint manager to release, hence the null.
    LibraryWindow::ReleaseWindow(m_hWnd, this, nullptr);
    delete m_pBackImage;
    delete m_pLogoImage;
    delete m_pAnimation;
    for (Gdiplus::Image* image : m_pExtraImages) delete image;
    delete m_pCloseImage;
    delete m_pStringFormat;
}

// --- MWindow ---

LRESULT LoadingWnd::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // CallHandlers drops the results of most handlers, so their return values do not become the
    // window's answer. The message then goes to the previous procedure. Only background erasing
    // and the user close message end here.
    LRESULT answer = 0;
    if (LibraryWindow::CallHandlers<LibraryWindow::MAP_FOCUS | LibraryWindow::MAP_NCDESTROY>(*this, msg, wParam, lParam,
                                                                                          answer))
        return answer;
    return CallWindowProcW(m_pPrevProc, m_hWnd, msg, wParam, lParam);
}

BOOL LoadingWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Starts the timer that drives the frames and prepares the close button. The button's rectangle is
// worked out from the client width at this moment, so the window must already have its size.
BOOL LoadingWnd::OnInitDialog() {
    SetTimer(LOADING_TIMER_ID, LOADING_TIMER_MS, nullptr);
    m_bAnimating = 1;
    delete m_pCloseImage;
    m_pCloseImage = Usable(MRender::LoadImageFromFile(GetSkinFolder() + LOADING_CLOSE_IMAGE));
    // The frames share the width equally: an image 120 pixels wide gives frames of 30. Without an
    // image both sizes are 0.
    m_nCloseFrameWidth = m_pCloseImage ? (int)m_pCloseImage->GetWidth() / CLOSE_FRAMES : 0;
    m_nCloseHeight = m_pCloseImage ? (int)m_pCloseImage->GetHeight() : 0;
    RECT client = {};
    // Emptied first, so a failed load leaves a rectangle that contains no point and the mouse
    // handlers never see the button as hit.
    m_rcClose = MRect();
    if (m_pCloseImage && GetClientRect(&client))
        m_rcClose = CloseButtonRect(client.right - client.left, m_nCloseFrameWidth, m_nCloseHeight);
    return TRUE;
}

// --- window events ---

LRESULT LoadingWnd::OnUserCloseWindow(WPARAM wParam, LPARAM lParam) {
    // The close is only queued here. The 1 does reach the sender, because CallHandlers passes this
    // handler's result on.
    LibraryWindow::PostClose(m_hWnd, wParam, lParam);
    return 1;
}

void LoadingWnd::CloseWindow() { LibraryWindow::PostClose(m_hWnd); }

LRESULT LoadingWnd::OnCreate(CREATESTRUCT*) {
    LibraryWindow::ApplyToolWindowStyle(m_hWnd);
    return 1;
}

LRESULT LoadingWnd::OnSize(UINT, int, int) {
    // A minimised window has no useful size to shape or paint, so the old region stays until it is
    // restored.
    if (!IsWindowAlive() || ::IsIconic(m_hWnd)) return 1;
    // A maximised window gets corner 0, which makes its region square.
    SetupRegion(::IsZoomed(m_hWnd) ? 0 : REGION_CORNER);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return 1;
}

LRESULT LoadingWnd::OnMouseMove(UINT, MPoint pt) {
    // A tracking request ends once WM_MOUSELEAVE has been delivered, so the flag asks for one per
    // visit and OnMouseLeave clears it for the next. If the request fails, the flag stays 0 and
    // the next move tries again.
    if (!m_bMouseTracking) {
        TRACKMOUSEEVENT tme = {};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_HOVER | TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        tme.dwHoverTime = MOUSE_HOVER_TIME_MS;
        if (!::TrackMouseEvent(&tme)) return 0;
        m_bMouseTracking = 1;
    }
    // Only the state changes here. The next DrawWindow, normally from the animation timer, shows
    // it.
    m_nCloseState = ::PtInRect(&m_rcClose, pt) ? CLOSE_HOVER : CLOSE_NORMAL;
    return 0;
}

LRESULT LoadingWnd::OnMouseLeave(WPARAM, LPARAM) {
    m_nCloseState = CLOSE_NORMAL;
    m_bMouseTracking = 0;
    // A press that left the window is no click on the button any more.
    m_bClosePressed = 0;
    return 0;
}

LRESULT LoadingWnd::OnMouseHover(WPARAM, LPARAM) { return 0; }
LRESULT LoadingWnd::OnMouseWheel(UINT, short, MPoint) { return 0; }

LRESULT LoadingWnd::OnLButtonDown(UINT, MPoint pt) {
    // The mouse is not captured, so a release outside the window does not arrive here.
    // OnMouseLeave drops the press in that case.
    m_bClosePressed = ::PtInRect(&m_rcClose, pt) ? 1 : 0;
    m_nCloseState = m_bClosePressed ? CLOSE_PRESSED : CLOSE_NORMAL;
    return 0;
}

LRESULT LoadingWnd::OnLButtonUp(UINT, MPoint pt) {
    // Copied before the flag is cleared, so each release ends the press wherever it lands. The
    // window does not close itself: the parent gets WM_LOADINGCLOSE and decides.
    const bool pressed = m_bClosePressed != 0;
    m_bClosePressed = 0;
    if (::PtInRect(&m_rcClose, pt)) {
        m_nCloseState = CLOSE_HOVER;
        // Only a press and a release both on the button close the window.
        if (pressed && m_hParent && ::IsWindow(m_hParent)) ::PostMessageW(m_hParent, WM_LOADINGCLOSE, 0, 0);
    } else {
        m_nCloseState = CLOSE_NORMAL;
    }
    return 0;
}

// The empty handlers from here on exist to complete the set. For those that the message map calls,
// the previous procedure still handles the message afterwards.
LRESULT LoadingWnd::OnLButtonDblClk(UINT, MPoint) { return 0; }
LRESULT LoadingWnd::OnRButtonDown(UINT, MPoint) { return 0; }
LRESULT LoadingWnd::OnRButtonUp(UINT, MPoint) { return 0; }
LRESULT LoadingWnd::OnRButtonDblClk(UINT, MPoint) { return 0; }
LRESULT LoadingWnd::OnKeyDown(UINT, UINT, UINT) { return 0; }
LRESULT LoadingWnd::OnNcHitTest(MPoint) { return 0; }
LRESULT LoadingWnd::OnGetMinMaxInfo(MINMAXINFO*) { return 0; }
LRESULT LoadingWnd::OnNcCalcSize(WPARAM, LPARAM) { return 0; }
LRESULT LoadingWnd::OnNcActivate(WPARAM) { return 1; }
LRESULT LoadingWnd::OnSetFocus(MWindow*) { return 1; }
LRESULT LoadingWnd::OnKillFocus(MWindow*) { return 1; }
LRESULT LoadingWnd::OnWindowPosChanging(WINDOWPOS*) { return 0; }
LRESULT LoadingWnd::OnWindowPosChanged(WINDOWPOS*) { return 1; }

LRESULT LoadingWnd::OnPaint() {
    if (IsWindowAlive() && !::IsIconic(m_hWnd)) DrawWindow();
    return 1;
}

void LoadingWnd::OnTimer(UINT id) {
    // Ticks can still arrive after OnClose has cleared the flag, and they must not draw.
    if (id != LOADING_TIMER_ID || !m_bAnimating) return;
    // With two ticks per frame, the first tick raises the count to 1 and returns, and the second
    // reaches 2, resets it and moves on one frame.
    if (++m_nTickCount < m_nTicksPerFrame) return;
    m_nTickCount = 0;
    // With a limit of 18 the index runs from 0 to 17, and the step to 18 wraps to 0.
    if (++m_nCurrentFrame >= m_nFrameLimit) m_nCurrentFrame = 0;
    DrawWindow();
}

LRESULT LoadingWnd::OnNcPaint(HRGN) { return 0; }

LRESULT LoadingWnd::OnClose() {
    // Freezes the animation at once. The timer itself is killed in OnDestroy, when the previous
    // procedure goes on to destroy the window.
    m_bAnimating = 0;
    return 1;
}

LRESULT LoadingWnd::PostNcDestroy() {
    m_bAnimating = 0;
    return 0;
}

LRESULT LoadingWnd::OnDestroy() {
    StopAnimation();
    return 0;
}

// --- creation and skin ---

HWND LoadingWnd::CreateDlg(HWND parent, MRect rect) {
    // The GIF and the logo are loaded before Create, so the window's first paint finds them. The
    // close image follows in OnInitDialog. If Create fails, the images stay with the object until
    // the next call or the destructor.
    LoadGifImage(LOADING_GIF_IMAGE);
    delete m_pLogoImage;
    m_pLogoImage = Usable(MRender::LoadImageFromFile(GetSkinFolder() + LOADING_LOGO_IMAGE));
    m_nLogoWidth = m_pLogoImage ? (int)m_pLogoImage->GetWidth() : 0;
    m_nLogoHeight = m_pLogoImage ? (int)m_pLogoImage->GetHeight() : 0;
    return Create(parent, LOADING_WINDOW_NAME, LOADING_WINDOW_STYLE, 0, rect, nullptr);
}

int LoadingWnd::LoadGifImage(MString path) {
    // The old animation is gone even when the new file fails to load. The frame index and tick
    // count restart, as they belong to the old image. The result is 0 on success and failure
    // alike.
    delete m_pAnimation;
    m_pAnimation = Usable(MRender::LoadImageFromFile(GetSkinFolder() + path));
    m_nFrameCount = 0;
    m_nCurrentFrame = 0;
    m_nTickCount = 0;
    if (!m_pAnimation) return 0;
    UINT dimensions = m_pAnimation->GetFrameDimensionsCount();
    // At least one entry, so that list[0] exists. An image without dimensions is dropped before it
    // is read.
    std::vector<GUID> list(dimensions ? dimensions : 1);
    if (dimensions == 0 || m_pAnimation->GetFrameDimensionsList(list.data(), dimensions) != Gdiplus::Ok) {
        delete m_pAnimation;
        m_pAnimation = nullptr;
        return 0;
    }
    m_nFrameCount = (int)m_pAnimation->GetFrameCount(&list[0]);
    // OnTimer wraps at the new image's own count from now on.
    m_nFrameLimit = m_nFrameCount;
    return 0;
}

int LoadingWnd::LoadBKImage(MString path) {
    // The previous skin is dropped before loading, so after a failure Render falls back to the
    // translucent white fill.
    delete m_pBackImage;
    m_pBackImage = Usable(MRender::LoadImageFromFile(GetSkinFolder() + path));
    m_nBackWidth = m_pBackImage ? (int)m_pBackImage->GetWidth() : 0;
    m_nBackHeight = m_pBackImage ? (int)m_pBackImage->GetHeight() : 0;
    return m_pBackImage ? 1 : 0;
}

int LoadingWnd::LoadBKImage(UINT id, MString type) {
    delete m_pBackImage;
    m_pBackImage = Usable(MRender::LoadImageFromIDResource(id, type, Manager::m_hInstance));
    m_nBackWidth = m_pBackImage ? (int)m_pBackImage->GetWidth() : 0;
    m_nBackHeight = m_pBackImage ? (int)m_pBackImage->GetHeight() : 0;
    return m_pBackImage ? 1 : 0;
}

int LoadingWnd::LoadAnimateImage(MString path, int index) {
    // An index out of range changes nothing and returns 0. Otherwise the slot's old image is
    // deleted, which invalidates a pointer that GetAnimateImage returned earlier for it.
    if (index < 0 || index >= LOADING_EXTRA_IMAGES) return 0;
    Gdiplus::Image*& slot = m_pExtraImages[index];
    delete slot;
    slot = Usable(MRender::LoadImageFromFile(GetSkinFolder() + path));
    m_extraSizes[index].cx = slot ? (LONG)slot->GetWidth() : 0;
    m_extraSizes[index].cy = slot ? (LONG)slot->GetHeight() : 0;
    return slot ? 1 : 0;
}

void LoadingWnd::SetBackMode(enumBackMode mode, int corner) {
    m_backMode = mode;
    m_nBackCorner = corner;
}

void LoadingWnd::SetupRegion(int corner) { LibraryWindow::SetupRoundRegion(m_hWnd, corner); }

void LoadingWnd::DrawWindow() {
    // PaintLayered calls the lambda before it returns, so holding this is enough.
    LibraryWindow::PaintLayered(*this, [this](HDC dc, int cw, int ch) { Render(dc, cw, ch); });
}

// --- layout ---

MRect LoadingWnd::AnimationRect(int cw, int ch) {
    // Centred in the client area. For 400 by 300, x is (400 - 232) / 2 = 84 and y is (300 - 58) /
    // 2 = 121, giving 84, 121, 316, 179.
    int x = (cw - ANIMATION_WIDTH) / 2, y = (ch - ANIMATION_HEIGHT) / 2;
    return MRect(x, y, x + ANIMATION_WIDTH, y + ANIMATION_HEIGHT);
}

MRect LoadingWnd::LogoRect(int cw, int ch, int w, int h) {
    // Stacked on the animation's top edge. In a 400 by 300 client a logo of 100 by 40 gets x = 150
    // and y = 121 - 40 - 20 = 61, so it ends at 101, 20 above the animation. A tall logo can get a
    // negative y and lose its top.
    int x = (cw - w) / 2, y = (ch - ANIMATION_HEIGHT) / 2 - h - LOGO_GAP;
    return MRect(x, y, x + w, y + h);
}

MRect LoadingWnd::CloseButtonRect(int cw, int w, int h) {
    // With a client width of 400 and a frame of 30 by 30, the button covers 361 to 391 across and
    // 10 to 40 down.
    int x = cw - CLOSE_RIGHT_OFFSET;
    return MRect(x, CLOSE_TOP, x + w, CLOSE_TOP + h);
}

// --- state ---

Gdiplus::Image* LoadingWnd::GetAnimateImage(int index) const {
    // The object keeps ownership, so the caller must not delete the image.
    return index >= 0 && index < LOADING_EXTRA_IMAGES ? m_pExtraImages[index] : nullptr;
}

void LoadingWnd::Render(HDC dc, int cw, int ch) {
    Gdiplus::Graphics graphics(dc);
    // Painted from back to front: the backdrop fills the whole surface first, and later images lie
    // over it.
    if (m_pBackImage && m_pBackImage->GetLastStatus() == Gdiplus::Ok) {
        MRender::DrawImageFrame(graphics, m_pBackImage, MRect(0, 0, cw, ch), 0, 0, m_nBackWidth, m_nBackHeight,
                                BACK_SKIN_CORNER);
    } else {
        Gdiplus::SolidBrush fill{Gdiplus::Color(BACK_FILL)};
        graphics.FillRectangle(&fill, 0, 0, cw, ch);
    }
    if (m_pLogoImage) {
        MRect logo = LogoRect(cw, ch, m_nLogoWidth, m_nLogoHeight);
        graphics.DrawImage(m_pLogoImage, logo.left, logo.top, m_nLogoWidth, m_nLogoHeight);
    }
    // A GIF with a single frame is not drawn at all.
    if (m_pAnimation && m_nFrameCount > 1) {
        // The index is checked against the real count, since m_nFrameLimit starts at a default
        // that need not match the image. The selection must come before the draw, which uses the
        // active frame.
        if (m_nCurrentFrame < m_nFrameCount) m_pAnimation->SelectActiveFrame(&m_timeDimension, (UINT)m_nCurrentFrame);
        MRect anim = AnimationRect(cw, ch);
        DrawImageInside(graphics, m_pAnimation, Gdiplus::Rect(anim.left, anim.top, anim.Width(), anim.Height()), 0, 0,
                        (int)m_pAnimation->GetWidth(), (int)m_pAnimation->GetHeight());
    }
    if (m_pCloseImage) {
        Gdiplus::Rect dest(m_rcClose.left, m_rcClose.top, m_nCloseFrameWidth, m_nCloseHeight);
        // The source x picks the frame: with frames 30 wide, the pressed state 2 starts at 60. The
        // picture is drawn at its own size.
        graphics.DrawImage(m_pCloseImage, dest, m_nCloseFrameWidth * m_nCloseState, 0, m_nCloseFrameWidth,
                           m_nCloseHeight, Gdiplus::UnitPixel);
    }
}

void LoadingWnd::StopAnimation() {
    // Cleared first, because KillTimer does not remove a WM_TIMER already in the queue, and
    // OnTimer ignores it once the flag is 0. Calling this twice does no harm.
    m_bAnimating = 0;
    if (IsWindowAlive()) ::KillTimer(m_hWnd, LOADING_TIMER_ID);
}

} // namespace Qelvo
