// CTxtWinHost: the text-services host of one rich edit. It answers the
// services' requests from the owning control and its window's paint manager
// (device context, invalidation, painted caret, timers, capture, the owner's
// scroll-bar children, default formats and property bits) and keeps the
// services object the owner talks to.
#pragma once
#include "TextServices.h"
#include "MString.h"

namespace Qelvo {

class MRichEdit;
class MControl;

// Host flags (the host-side state and property bits).
enum : DWORD {
    HOST_FLAG_AUTOWORDSEL = 0x1,
    HOST_FLAG_WORDWRAP = 0x2,
    HOST_FLAG_ALLOWBEEP = 0x4,
    HOST_FLAG_RICHTEXT = 0x8,
    HOST_FLAG_SAVESELECTION = 0x10,
    HOST_FLAG_INPLACEACTIVE = 0x20,
    HOST_FLAG_TRANSPARENT = 0x40,
    HOST_FLAG_TIMER = 0x80,
    HOST_FLAG_CAPTURED = 0x100,
    HOST_FLAG_CARETSHOWN = 0x200,
};

// Text limit the services get for a limit of 0 or less.
constexpr int HOST_DEFAULT_MAX_LENGTH = 0x7fff;
// Tab stop of the default paragraph, in twips.
constexpr LONG HOST_DEFAULT_TAB_TWIPS = 720;
// Password character the owner stores by default (no UTF-16 circle), and the
// character the services are given for it.
constexpr WCHAR PASSWORD_CHAR_STORED_DEFAULT = 0xA1F1;
constexpr WCHAR PASSWORD_CHAR_CIRCLE = 0x25CF;

class QELVO_API CTxtWinHost : public ITextHost {
public:
    CTxtWinHost();
    CTxtWinHost(const CTxtWinHost&) = delete;
    CTxtWinHost& operator=(const CTxtWinHost&) = delete;

    // --- IUnknown ---
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // --- ITextHost ---
    HDC TxGetDC() override;
    INT TxReleaseDC(HDC dc) override;
    BOOL TxShowScrollBar(INT bar, BOOL show) override;
    BOOL TxEnableScrollBar(INT bars, INT arrows) override;
    BOOL TxSetScrollRange(INT bar, LONG minPos, INT maxPos, BOOL redraw) override;
    BOOL TxSetScrollPos(INT bar, INT pos, BOOL redraw) override;
    void TxInvalidateRect(LPCRECT rect, BOOL mode) override;
    void TxViewChange(BOOL update) override;
    BOOL TxCreateCaret(HBITMAP bitmap, INT width, INT height) override;
    BOOL TxShowCaret(BOOL show) override;
    BOOL TxSetCaretPos(INT x, INT y) override;
    BOOL TxSetTimer(UINT id, UINT timeout) override;
    void TxKillTimer(UINT id) override;
    void TxScrollWindowEx(INT dx, INT dy, LPCRECT scroll, LPCRECT clip, HRGN updateRegion, LPRECT update,
                          UINT flags) override;
    void TxSetCapture(BOOL capture) override;
    void TxSetFocus() override;
    void TxSetCursor(HCURSOR cursor, BOOL text) override;
    BOOL TxScreenToClient(LPPOINT pt) override;
    BOOL TxClientToScreen(LPPOINT pt) override;
    HRESULT TxActivate(LONG* oldState) override;
    HRESULT TxDeactivate(LONG newState) override;
    HRESULT TxGetClientRect(LPRECT rect) override;
    HRESULT TxGetViewInset(LPRECT rect) override;
    HRESULT TxGetCharFormat(const CHARFORMATW** format) override;
    HRESULT TxGetParaFormat(const PARAFORMAT** format) override;
    COLORREF TxGetSysColor(int index) override;
    HRESULT TxGetBackStyle(TEXT_BACK_STYLE* style) override;
    HRESULT TxGetMaxLength(DWORD* length) override;
    HRESULT TxGetScrollBars(DWORD* bars) override;
    HRESULT TxGetPasswordChar(WCHAR* ch) override;
    HRESULT TxGetAcceleratorPos(LONG* pos) override;
    HRESULT TxGetExtent(LPSIZEL extent) override;
    HRESULT OnTxCharFormatChange(const CHARFORMATW* format) override;
    HRESULT OnTxParaFormatChange(const PARAFORMAT* format) override;
    HRESULT TxGetPropertyBits(DWORD mask, DWORD* bits) override;
    HRESULT TxNotify(DWORD code, void* data) override;
    HIMC TxImmGetContext() override;
    void TxImmReleaseContext(HIMC context) override;
    HRESULT TxGetSelectionBarWidth(LONG* width) override;

    // Deactivates and releases the services (never null ones).
    virtual ~CTxtWinHost();

    // --- creation ---
    // Binds the owner, fills the defaults and creates the services; 1 on success, 0 on failure.
    int Setup(MRichEdit* owner, const CREATESTRUCTW* record);
    // The owner's default character format from its font and colour; a failure is negative.
    HRESULT FillCharFormat(MRichEdit* owner, CHARFORMAT2W* format);
    // The default paragraph: left aligned, one tab stop of 720 twips.
    static void FillParaFormat(PARAFORMAT2* format);
    static LONG PixelsToHimetricX(LONG pixels, LONG perInch);
    static LONG PixelsToHimetricY(LONG pixels, LONG perInch);

    // --- setters used by the owner ---
    // The text area in window client coordinates; signals the services when it changed.
    void SetViewRect(const RECT& rect);
    void GetControlRect(RECT* rect);
    // Takes face, height and effects of font as the default format; null does nothing.
    void ApplyFont(HFONT font);
    // The text colour (0x00RRGGBB); 0 is raised to 1.
    void SetColor(DWORD colour);
    // The services' text limit; 0 or less means 0x7fff.
    void SetMaxLength(int length);
    void SetReadOnly(int on);
    void SetPassword(int on);
    // The character password fields show; re-signalled when it changes.
    void SetPasswordChar(WCHAR ch);
    void SetRichText(int on);
    void SetWordWrap(int on);
    void SetTransparent();
    // In-place activation; the flag drops again when the services refuse.
    void Activate();
    int IsCaptured();
    void SetCharFormat(const CHARFORMAT2W& format);
    void SetParaFormat(const PARAFORMAT2& format);

    // --- views for the owner and tests ---
    // The services; null before Setup succeeded.
    ITextServices* GetTextServices() { return m_pServices; }
    MRichEdit* GetOwner() { return m_pOwner; }
    DWORD GetFlags() const { return m_dwFlags; }
    DWORD GetStyle() const { return m_dwStyle; }
    int GetMaxLength() const { return m_nMaxLength; }
    const CHARFORMAT2W& GetCharFormat() const { return m_charFormat; }
    const PARAFORMAT2& GetParaFormat() const { return m_paraFormat; }
    SIZEL GetExtent() const { return m_extent; }
    int GetCaretWidth() const { return m_nCaretWidth; }
    int GetCaretHeight() const { return m_nCaretHeight; }

private:
    // The owner's window, or null while it does not exist.
    HWND Window();
    // Tells the services a property changed (with services only).
    void Signal(DWORD mask, DWORD bits);
    // Sends EM_SETCHARFORMAT with the default format: the services ignore the format-change bit.
    void PushCharFormat();
    // Sends the text limit (EM_EXLIMITTEXT): the services never ask for it.
    void PushMaxLength();
    // Shows or hides one of the owner's bars with a repaint request; 1 when it changed.
    int SetBarVisible(MControl* bar, int visible);
    // yHeight in twips of a font height in pixels (LOGFONT lfHeight) on the window DC.
    LONG TwipsOf(LONG lfHeight);

    MRichEdit* m_pOwner;
    LONG m_cRef;
    ITextServices* m_pServices;
    DWORD m_dwStyle;
    DWORD m_dwFlags;
    int m_nCaretWidth;
    int m_nCaretHeight;
    LONG m_lSelBarWidth;
    int m_nMaxLength;
    RECT m_rcClient;
    SIZEL m_extent;
    CHARFORMAT2W m_charFormat;
    PARAFORMAT2 m_paraFormat;
    LONG m_lAccelPos;
    WCHAR m_chPassword;
};

// Makes a host for owner and runs its Setup with record; on success *result
// holds it (one reference), on failure the host is deleted and *result is
// left as it was. Returns 1 either way: the owner tests its host pointer.
QELVO_API int MakeTextHost(const CREATESTRUCTW* record, MRichEdit* owner, CTxtWinHost** result);

// The Msftedit.dll of the system folder, loaded on first use and kept; null when missing.
HMODULE TextServicesModule();

} // namespace Qelvo
