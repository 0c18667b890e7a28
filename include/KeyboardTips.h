// The key-tips window: a small popup of 190 x 100 pixels that the host shows
// above a point of the screen to explain a key, with a title, a line of text
// and a larger sub-text centred on a dark rounded panel. A real window painted
// with GDI; the host creates it (class "MWindow"), sets its texts and anchor,
// shows it, destroys it and deletes the object. It hides when it loses the
// keyboard focus.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MWindow.h"
#include <memory>

namespace Qelvo {

// Size of the window, and its place against the anchor (its bottom centre).
constexpr int KEYTIPS_WIDTH = 190;
constexpr int KEYTIPS_HEIGHT = 100;
// Corner of the window region.
constexpr int KEYTIPS_REGION_CORNER = 3;
// Frame and panel colours (COLORREF): a frame of 1 pixel at the top and left, 2 at the right and bottom.
constexpr COLORREF KEYTIPS_FRAME_COLOUR = 0x505050;
constexpr COLORREF KEYTIPS_PANEL_COLOUR = 0x141414;
constexpr COLORREF KEYTIPS_TITLE_COLOUR = 0xE6E6E6;
constexpr COLORREF KEYTIPS_TEXT_COLOUR = 0xFFFFFF;
// Pixel heights of the title and text font and of the sub-text font.
constexpr int KEYTIPS_SMALL_FONT = 14;
constexpr int KEYTIPS_LARGE_FONT = 18;
// The hide timer a host may start on the window.
constexpr UINT KEYTIPS_TIMER_ID = 10;
// Defaults of the stored back mode and corner.
constexpr int KEYTIPS_DEFAULT_CORNER = 18;

class QELVO_API CKeyboardTips : public MWindow {
public:
    // Empty texts at (0, 0); no window yet.
    CKeyboardTips();
    // Destroys a window that still lives; frees the fonts, the back image and the font family.
    ~CKeyboardTips() override;
    CKeyboardTips(const CKeyboardTips&) = delete;
    CKeyboardTips& operator=(const CKeyboardTips&) = delete;

    // --- MWindow ---
    // The window's message map, then the previous procedure.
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
    // Hides the window (unless the mode is 5) and stops timer 10; 1.
    virtual LRESULT OnKillFocus(MWindow* next);
    // 0.
    virtual LRESULT OnWindowPosChanging(WINDOWPOS* pos);
    // 1.
    virtual LRESULT OnWindowPosChanged(WINDOWPOS* pos);
    // Paints the frame, the panel and (with a title) the three texts; 1.
    virtual LRESULT OnPaint();
    // Timer 10: stops it and hides the window.
    virtual void OnTimer(UINT id);
    // 0.
    virtual LRESULT OnNcPaint(HRGN region);
    // 1 (the default procedure then destroys the window).
    virtual LRESULT OnClose();
    // 0.
    virtual LRESULT PostNcDestroy();
    // 0.
    virtual LRESULT OnDestroy();

    // --- tip ---
    // Stores the texts (null ones empty) and the screen anchor; with a title, places
    // the window centred above the anchor and repaints it. Does not show it. Always 1.
    int SetAirBladderMsg(LPCWSTR title, LPCWSTR text, LPCWSTR subText, POINT anchor);
    // Stores the back mode and corner (painting does not use them).
    void SetBackMode(enumBackMode mode, int corner);
    // Back image from the skin folder (kept, not painted); 1, or 0 (and none) on failure.
    int LoadBKImage(MString path);
    // Back image from a resource of the host's module; 1, or 0 (and none) on failure.
    int LoadBKImage(UINT id, MString type);

    // --- state ---
    const MString& GetTitle() const { return m_strTitle; }
    const MString& GetText() const { return m_strText; }
    const MString& GetSubText() const { return m_strSubText; }
    POINT GetAnchor() const { return POINT{m_nAnchorX, m_nAnchorY}; }
    AIRBLADDER_TYPE GetType() const { return m_type; }
    AIRBLADDER_MODE GetMode() const { return m_mode; }
    Gdiplus::Image* GetBackImage() const { return m_backImage.get(); }
    enumBackMode GetBackMode() const { return m_backMode; }
    int GetBackCorner() const { return m_nBackCorner; }
    const Gdiplus::FontFamily* GetFontFamily() const { return m_fontFamily.get(); }

protected:
    // With a title, places the window centred above the anchor and repaints it.
    void AutoFit();
    // Rounds the window with CreateRoundRectRgn of the window size and corner.
    void SetupRegion(int radius);
    // Loads the built-in font's first family (once).
    void LoadTempFont();
    // The title and text font (14 pixels) and the sub-text font (18 pixels), made once.
    HFONT GetGDIFont11();
    HFONT GetGDIFont2();

    MString m_strTitle;
    MString m_strText;
    MString m_strSubText;
    int m_nAnchorX, m_nAnchorY;
    AIRBLADDER_TYPE m_type;
    AIRBLADDER_MODE m_mode;
    std::unique_ptr<Gdiplus::FontFamily> m_fontFamily;
    std::unique_ptr<Gdiplus::Image> m_backImage;
    int m_nBackWidth, m_nBackHeight;
    enumBackMode m_backMode;
    int m_nBackCorner;
    GdiObject<HFONT> m_hFont11;
    GdiObject<HFONT> m_hFont2;

private:
    // A font of the manager's face and the given pixel height.
    static HFONT MakeFont(int pixels);
};

} // namespace Qelvo
