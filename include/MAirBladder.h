// The balloon tip: a borderless, self-painted, per-pixel-alpha popup that
// shows lines of white text on a nine-grid skin beside an anchor point on the
// screen. It hides itself after a few seconds (unless kept) and when it loses
// the keyboard focus. A paint manager owns at most one.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MWindow.h"

namespace Qelvo {

class QELVO_API MAirBladder : public MWindow {
public:
    // No window yet; the default text format, back mode and corner.
    MAirBladder();
    // Kills the auto-hide timer, destroys a window that still lives and
    // releases the images, the font family and the string format.
    ~MAirBladder() override;
    MAirBladder(const MAirBladder&) = delete;
    MAirBladder& operator=(const MAirBladder&) = delete;

    // --- MWindow ---
    // The balloon's message map, then the default procedure.
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // 0: the modal loop translates and dispatches.
    BOOL PreTranslateMessage(MSG* msg) override;
    // Loads the built-in font family; 1.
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
    // The mouse, key and non-client handlers below do nothing and answer 0.
    virtual LRESULT OnMouseMove(UINT flags, MPoint pt);
    virtual LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnMouseWheel(UINT keys, short delta, MPoint pt);
    virtual LRESULT OnLButtonDown(UINT flags, MPoint pt);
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
    // Hides the balloon (not in mode 5) and stops its auto-hide timer; 1.
    virtual LRESULT OnKillFocus(MWindow* next);
    // 0.
    virtual LRESULT OnWindowPosChanging(WINDOWPOS* pos);
    // 1.
    virtual LRESULT OnWindowPosChanged(WINDOWPOS* pos);
    // Paints the skin and the text and pushes them to the layered window; 1.
    virtual LRESULT OnPaint();
    // The auto-hide timer: stops it and hides the balloon.
    virtual void OnTimer(UINT id);
    // 0.
    virtual LRESULT OnNcPaint(HRGN region);
    // 1 (the default procedure then destroys the window).
    virtual LRESULT OnClose();
    // 0.
    virtual LRESULT PostNcDestroy();
    // Stops the auto-hide timer; 0.
    virtual LRESULT OnDestroy();

    // --- messages ---
    // Shows text (line feeds separate lines) at a screen anchor; an identical
    // repeat does nothing. The caller shows the window afterwards. Always 1.
    int SetAirBladderMsg(LPCWSTR text, POINT anchor, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode);
    // Measures the text, places the window against the anchor and paints it.
    void AutoFit();
    // Window rectangle of a text extent (width, height of all lines) at an anchor in a mode.
    static MRect PlaceAgainstAnchor(POINT anchor, AIRBLADDER_MODE mode, int textWidth, int textHeight);

    // --- skin ---
    // Background nine-grid from the skin folder; 1 on success, 0 (and none) on failure.
    int LoadBKImage(MString path);
    // Background from a resource of the host's module; 1 on success, 0 on failure.
    int LoadBKImage(UINT id, MString type);
    // Arrow images, kept for hosts (not drawn); 1 on success, 0 on failure.
    int LoadArrowLImage(MString path);
    int LoadArrowLImage(UINT id, MString type);
    int LoadArrowRImage(MString path);
    int LoadArrowRImage(UINT id, MString type);
    int LoadArrowTImage(MString path);
    int LoadArrowTImage(UINT id, MString type);
    // Stores the back mode and corner (painting does not use them).
    void SetBackMode(enumBackMode mode, int corner);
    // Rounds the window with CreateRoundRectRgn of the window size and corner.
    void SetupRegion(int corner);

    // --- state ---
    // The current message, its screen anchor, auto-hide type and placement mode.
    const MString& GetText() const { return m_strText; }
    POINT GetAnchor() const { return POINT{m_nAnchorX, m_nAnchorY}; }
    AIRBLADDER_TYPE GetType() const { return m_type; }
    AIRBLADDER_MODE GetMode() const { return m_mode; }
    // Lines of the current text as used for drawing (mode 5 draws two fewer).
    int GetLineCount() const { return m_nLineCount; }
    // The font family text is measured and drawn with (the built-in one, else
    // the system sans-serif one, loaded by OnInitDialog); null when none.
    const Gdiplus::FontFamily* GetTextFamily() const;
    // The string format's horizontal alignment (centre for one line or mode 4).
    Gdiplus::StringAlignment GetTextAlignment() const;
    // The background skin (null when none loaded), and the stored back mode and corner.
    Gdiplus::Image* GetBackImage() const { return m_pBackImage; }
    enumBackMode GetBackMode() const { return m_backMode; }
    int GetBackCorner() const { return m_nBackCorner; }

private:
    // Keeps a copy of the first family of the built-in font (resource 106),
    // which the process loads once for all balloons.
    void LoadTempFont();
    // Draws the skin and the text onto a cw x ch canvas.
    void Render(HDC dc, int cw, int ch);
    // Replaces one of the owned images; 1 when image is usable, else 0 (and none).
    static int KeepImage(Gdiplus::Image* image, Gdiplus::Image*& slot, int& width, int& height);

    MString m_strText;
    int m_nAnchorX, m_nAnchorY;
    AIRBLADDER_TYPE m_type;
    AIRBLADDER_MODE m_mode;
    Gdiplus::FontFamily* m_pFontFamily;           // owned
    Gdiplus::StringFormat* m_pStringFormat;       // owned
    Gdiplus::Image* m_pBackImage;                 // owned
    int m_nBackWidth, m_nBackHeight;
    Gdiplus::Image* m_pArrowTImage;               // owned
    int m_nArrowTWidth, m_nArrowTHeight;
    Gdiplus::Image* m_pArrowLImage;               // owned
    int m_nArrowLWidth, m_nArrowLHeight;
    Gdiplus::Image* m_pArrowRImage;               // owned
    int m_nArrowRWidth, m_nArrowRHeight;
    enumBackMode m_backMode;
    int m_nBackCorner;
    int m_nLineCount;
};

// The balloon's auto-hide timer and its delay.
constexpr UINT AIRBLADDER_TIMER_ID = 10;
constexpr UINT AIRBLADDER_HIDE_DELAY_MS = 5000;
// Window name, style and skin files of the paint manager's balloon.
constexpr const wchar_t* AIRBLADDER_WINDOW_NAME = L"AirBladder Window";
constexpr DWORD AIRBLADDER_WINDOW_STYLE = 0x96000080;
constexpr const wchar_t* AIRBLADDER_BK_IMAGE = L"img_tip_bk.png";
constexpr const wchar_t* AIRBLADDER_ARROW_LEFT_IMAGE = L"img_tip_arrow_left.png";
constexpr const wchar_t* AIRBLADDER_ARROW_RIGHT_IMAGE = L"img_tip_arrow_right.png";
constexpr const wchar_t* AIRBLADDER_ARROW_TOP_IMAGE = L"img_tip_arrow_top.png";

} // namespace Qelvo
