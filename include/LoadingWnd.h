// The loading window: a self-painted, per-pixel-alpha popup shown while the
// host works, with a skin background, a logo, an animated GIF and a close
// button whose click posts WM_LOADINGCLOSE to the parent window.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MWindow.h"

namespace Qelvo {

// Extra images a host may keep in the loading window (indexes 0 to 18).
constexpr int LOADING_EXTRA_IMAGES = 19;

class QELVO_API LoadingWnd : public MWindow {
public:
    // No window yet; the default font, text format and frame limit.
    LoadingWnd();
    // Kills the animation timer, destroys a window that still lives and
    // releases the images and the string format.
    ~LoadingWnd() override;
    LoadingWnd(const LoadingWnd&) = delete;
    LoadingWnd& operator=(const LoadingWnd&) = delete;

    // --- MWindow ---
    // The window's message map, then the default procedure.
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // 0: the modal loop translates and dispatches.
    BOOL PreTranslateMessage(MSG* msg) override;
    // Starts the animation timer and places the close button; 1.
    BOOL OnInitDialog() override;

    // --- window events, in slot order ---
    // Posts WM_CLOSE with the same values when there is a window; 1.
    virtual LRESULT OnUserCloseWindow(WPARAM wParam, LPARAM lParam);
    // Posts WM_CLOSE (0, 0) when there is a window.
    virtual void CloseWindow();
    // Makes the window a captionless tool window; 1.
    virtual LRESULT OnCreate(CREATESTRUCT* cs);
    // Rounds the window's corners and repaints it, unless minimised; 1.
    virtual LRESULT OnSize(UINT type, int cx, int cy);
    // Tracks hover and leave; the close button shows its hover frame; 0.
    virtual LRESULT OnMouseMove(UINT flags, MPoint pt);
    // The close button back to normal; 0.
    virtual LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    // The handlers below without a comment do nothing and answer 0.
    virtual LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMouseWheel(UINT keys, short delta, MPoint pt);
    // Presses the close button when pt is on it; 0.
    virtual LRESULT OnLButtonDown(UINT flags, MPoint pt);
    // A release on the pressed close button posts WM_LOADINGCLOSE to the parent; 0.
    virtual LRESULT OnLButtonUp(UINT flags, MPoint pt);
    virtual LRESULT OnLButtonDblClk(UINT flags, MPoint pt);
    virtual LRESULT OnRButtonDown(UINT flags, MPoint pt);
    virtual LRESULT OnRButtonUp(UINT flags, MPoint pt);
    virtual LRESULT OnRButtonDblClk(UINT flags, MPoint pt);
    virtual LRESULT OnKeyDown(UINT key, UINT count, UINT flags);
    virtual LRESULT OnNcHitTest(MPoint pt);
    virtual LRESULT OnGetMinMaxInfo(MINMAXINFO* info);
    virtual LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
    // 1.
    virtual LRESULT OnNcActivate(WPARAM active);
    // 1.
    virtual LRESULT OnSetFocus(MWindow* previous);
    // 1.
    virtual LRESULT OnKillFocus(MWindow* next);
    // 0.
    virtual LRESULT OnWindowPosChanging(WINDOWPOS* pos);
    // 1.
    virtual LRESULT OnWindowPosChanged(WINDOWPOS* pos);
    // DrawWindow unless minimised; 1.
    virtual LRESULT OnPaint();
    // Timer 100 advances the animation every second tick while animating.
    virtual void OnTimer(UINT id);
    // 0.
    virtual LRESULT OnNcPaint(HRGN region);
    // Stops the animation; 1 (the default procedure then destroys the window).
    virtual LRESULT OnClose();
    // Stops the animation; 0.
    virtual LRESULT PostNcDestroy();
    // Stops the animation and its timer; 0.
    virtual LRESULT OnDestroy();

    // --- creation and skin ---
    // Loads the animation and the logo, then creates the visible popup at a screen rectangle.
    HWND CreateDlg(HWND parent, MRect rect);
    // Loads the animated GIF (skin folder + path), counts its frames and restarts at frame 0; 0.
    int LoadGifImage(MString path);
    // Background nine-grid from the skin folder; 1 on success, 0 (and none) on failure.
    int LoadBKImage(MString path);
    // Background from a resource of the host's module; 1 on success, 0 on failure.
    int LoadBKImage(UINT id, MString type);
    // Extra image number index (0 to 18) from the skin folder; 1 on success, 0 otherwise.
    int LoadAnimateImage(MString path, int index);
    // Stores the back mode and corner (the drawing does not use them).
    void SetBackMode(enumBackMode mode, int corner);
    // Rounds the window with CreateRoundRectRgn of the window size and corner.
    void SetupRegion(int corner);
    // Paints the background, logo, animation frame and close button and pushes them to the layered window.
    void DrawWindow();

    // --- layout ---
    // Where the animation is drawn in a client area of cw x ch.
    static MRect AnimationRect(int cw, int ch);
    // Where the logo of w x h is drawn in a client area of cw x ch.
    static MRect LogoRect(int cw, int ch, int w, int h);
    // Where the close button of one frame w x h stands in a client area of width cw.
    static MRect CloseButtonRect(int cw, int w, int h);

    // --- state ---
    // The close button's client rectangle (empty without a close image).
    MRect GetCloseRect() const { return m_rcClose; }
    // 0 normal, 1 hover, 2 pressed.
    int GetCloseState() const { return m_nCloseState; }
    // The GIF frame shown, the GIF's frame count, and the frame the animation wraps at.
    int GetCurrentFrame() const { return m_nCurrentFrame; }
    int GetFrameCount() const { return m_nFrameCount; }
    int GetFrameLimit() const { return m_nFrameLimit; }
    // 1 while timer ticks advance the animation.
    int IsAnimating() const { return m_bAnimating; }
    // The loaded images (null when missing).
    Gdiplus::Image* GetAnimation() const { return m_pAnimation; }
    Gdiplus::Image* GetLogoImage() const { return m_pLogoImage; }
    Gdiplus::Image* GetBackImage() const { return m_pBackImage; }
    Gdiplus::Image* GetCloseImage() const { return m_pCloseImage; }
    // Extra image number index; null outside 0 to 18 or when not loaded.
    Gdiplus::Image* GetAnimateImage(int index) const;
    // The stored back mode and corner.
    enumBackMode GetBackMode() const { return m_backMode; }
    int GetBackCorner() const { return m_nBackCorner; }

private:
    // Draws everything onto a cw x ch canvas.
    void Render(HDC dc, int cw, int ch);
    // Kills the animation timer and stops animating.
    void StopAnimation();

    MString m_strFontName;
    Gdiplus::StringFormat* m_pStringFormat;     // owned
    Gdiplus::Image* m_pBackImage;               // owned
    int m_nBackWidth, m_nBackHeight;
    Gdiplus::Image* m_pLogoImage;               // owned
    int m_nLogoWidth, m_nLogoHeight;
    enumBackMode m_backMode;
    int m_nBackCorner;
    Gdiplus::Image* m_pAnimation;               // owned
    int m_nFrameCount;
    GUID m_timeDimension;
    int m_bAnimating;
    Gdiplus::Image* m_pExtraImages[LOADING_EXTRA_IMAGES];  // owned
    SIZE m_extraSizes[LOADING_EXTRA_IMAGES];
    int m_bMouseTracking;
    MRect m_rcClose;
    int m_nCloseState;
    Gdiplus::Image* m_pCloseImage;              // owned
    int m_nCloseFrameWidth, m_nCloseHeight;
    int m_nCurrentFrame;
    int m_nFrameLimit;
    int m_nTickCount;
    int m_nTicksPerFrame;
    // Set by a press on the close button, so only a click made on it closes.
    int m_bClosePressed;
};

// The animation timer and its period.
constexpr UINT LOADING_TIMER_ID = 100;
constexpr UINT LOADING_TIMER_MS = 18;
// Window name and style of the loading window.
constexpr const wchar_t* LOADING_WINDOW_NAME = L"Loading Window";
constexpr DWORD LOADING_WINDOW_STYLE = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// Skin files of the loading window.
constexpr const wchar_t* LOADING_GIF_IMAGE = L"loading\\loading.gif";
constexpr const wchar_t* LOADING_LOGO_IMAGE = L"logo\\logo_loading.png";
constexpr const wchar_t* LOADING_CLOSE_IMAGE = L"img_sys_close.png";

} // namespace Qelvo
