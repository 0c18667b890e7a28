// The windowless rich text services and their host, declared for the
// library from the platform's documentation: ITextServices (made by
// CreateTextServices of Msftedit.dll) and ITextHost (what the services ask
// of the control that shows them). After IUnknown's three operations the
// methods are plain virtual member functions in the documented order; the
// services call them with the member-function convention, so they carry no
// calling-convention macro, and the interfaces have no destructor slot.
#pragma once
#include "QelvoDefs.h"
#include <richedit.h>
#include <imm.h>

namespace Qelvo {

// {8D33F740-CF58-11CE-A89D-00AA006CADC5}
extern QELVO_API const IID IID_ITextServices;
// {C5BDD8D0-D26E-11CE-A89E-00AA006CADC5}, the host's identity the services ask for.
extern QELVO_API const IID IID_ITextHost;
// {13E670F4-1A5A-11CF-ABEB-00AA00B65EA1}, the same interface under its later identity.
extern QELVO_API const IID IID_ITextHostAlt;
// {13E670F5-1A5A-11CF-ABEB-00AA00B65EA1}, the extended host the library does not offer.
extern QELVO_API const IID IID_ITextHost2;

// Property bits exchanged through TxGetPropertyBits and OnTxPropertyBitsChange.
enum : DWORD {
    TEXT_BIT_RICHTEXT = 0x1,
    TEXT_BIT_MULTILINE = 0x2,
    TEXT_BIT_READONLY = 0x4,
    TEXT_BIT_USEPASSWORD = 0x10,
    TEXT_BIT_HIDESELECTION = 0x20,
    TEXT_BIT_SAVESELECTION = 0x40,
    TEXT_BIT_AUTOWORDSEL = 0x80,
    TEXT_BIT_WORDWRAP = 0x400,
    TEXT_BIT_ALLOWBEEP = 0x800,
    TEXT_BIT_VIEWINSETCHANGE = 0x2000,
    TEXT_BIT_BACKSTYLECHANGE = 0x4000,
    TEXT_BIT_MAXLENGTHCHANGE = 0x8000,
    TEXT_BIT_CHARFORMATCHANGE = 0x20000,
    TEXT_BIT_CLIENTRECTCHANGE = 0x100000,
};

// Background styles answered by TxGetBackStyle.
enum TEXT_BACK_STYLE { TEXT_BACK_TRANSPARENT = 0, TEXT_BACK_OPAQUE = 1 };

// View of TxDraw that is the active one.
constexpr LONG TEXT_VIEW_ACTIVE = 0;

class ITextServices : public IUnknown {
public:
    virtual HRESULT TxSendMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
    virtual HRESULT TxDraw(DWORD drawAspect, LONG index, void* aspect, DVTARGETDEVICE* device, HDC draw,
                           HDC targetDevice, LPCRECTL bounds, LPCRECTL metaBounds, LPRECT update,
                           BOOL(CALLBACK* keepDrawing)(DWORD), DWORD continueArg, LONG viewId) = 0;
    virtual HRESULT TxGetHScroll(LONG* minimum, LONG* maximum, LONG* pos, LONG* page, BOOL* enabled) = 0;
    virtual HRESULT TxGetVScroll(LONG* minimum, LONG* maximum, LONG* pos, LONG* page, BOOL* enabled) = 0;
    virtual HRESULT OnTxSetCursor(DWORD drawAspect, LONG index, void* aspect, DVTARGETDEVICE* device, HDC draw,
                                  HDC targetDevice, LPCRECT client, INT x, INT y) = 0;
    virtual HRESULT TxQueryHitPoint(DWORD drawAspect, LONG index, void* aspect, DVTARGETDEVICE* device, HDC draw,
                                    HDC targetDevice, LPCRECT client, INT x, INT y, DWORD* hit) = 0;
    virtual HRESULT OnTxInPlaceActivate(LPCRECT client) = 0;
    virtual HRESULT OnTxInPlaceDeactivate() = 0;
    virtual HRESULT OnTxUIActivate() = 0;
    virtual HRESULT OnTxUIDeactivate() = 0;
    virtual HRESULT TxGetText(BSTR* text) = 0;
    virtual HRESULT TxSetText(LPCWSTR text) = 0;
    virtual HRESULT TxGetCurTargetX(LONG* x) = 0;
    virtual HRESULT TxGetBaseLinePos(LONG* baseLine) = 0;
    virtual HRESULT TxGetNaturalSize(DWORD aspect, HDC draw, HDC targetDevice, DVTARGETDEVICE* device, DWORD mode,
                                     const SIZEL* extent, LONG* width, LONG* height) = 0;
    virtual HRESULT TxGetDropTarget(IDropTarget** target) = 0;
    virtual HRESULT OnTxPropertyBitsChange(DWORD mask, DWORD bits) = 0;
    virtual HRESULT TxGetCachedSize(DWORD* width, DWORD* height) = 0;
};

class ITextHost : public IUnknown {
public:
    virtual HDC TxGetDC() = 0;
    virtual INT TxReleaseDC(HDC dc) = 0;
    virtual BOOL TxShowScrollBar(INT bar, BOOL show) = 0;
    virtual BOOL TxEnableScrollBar(INT bars, INT arrows) = 0;
    virtual BOOL TxSetScrollRange(INT bar, LONG minPos, INT maxPos, BOOL redraw) = 0;
    virtual BOOL TxSetScrollPos(INT bar, INT pos, BOOL redraw) = 0;
    virtual void TxInvalidateRect(LPCRECT rect, BOOL mode) = 0;
    virtual void TxViewChange(BOOL update) = 0;
    virtual BOOL TxCreateCaret(HBITMAP bitmap, INT width, INT height) = 0;
    virtual BOOL TxShowCaret(BOOL show) = 0;
    virtual BOOL TxSetCaretPos(INT x, INT y) = 0;
    virtual BOOL TxSetTimer(UINT id, UINT timeout) = 0;
    virtual void TxKillTimer(UINT id) = 0;
    virtual void TxScrollWindowEx(INT dx, INT dy, LPCRECT scroll, LPCRECT clip, HRGN updateRegion, LPRECT update,
                                  UINT flags) = 0;
    virtual void TxSetCapture(BOOL capture) = 0;
    virtual void TxSetFocus() = 0;
    virtual void TxSetCursor(HCURSOR cursor, BOOL text) = 0;
    virtual BOOL TxScreenToClient(LPPOINT pt) = 0;
    virtual BOOL TxClientToScreen(LPPOINT pt) = 0;
    virtual HRESULT TxActivate(LONG* oldState) = 0;
    virtual HRESULT TxDeactivate(LONG newState) = 0;
    virtual HRESULT TxGetClientRect(LPRECT rect) = 0;
    virtual HRESULT TxGetViewInset(LPRECT rect) = 0;
    virtual HRESULT TxGetCharFormat(const CHARFORMATW** format) = 0;
    virtual HRESULT TxGetParaFormat(const PARAFORMAT** format) = 0;
    virtual COLORREF TxGetSysColor(int index) = 0;
    virtual HRESULT TxGetBackStyle(TEXT_BACK_STYLE* style) = 0;
    virtual HRESULT TxGetMaxLength(DWORD* length) = 0;
    virtual HRESULT TxGetScrollBars(DWORD* bars) = 0;
    virtual HRESULT TxGetPasswordChar(WCHAR* ch) = 0;
    virtual HRESULT TxGetAcceleratorPos(LONG* pos) = 0;
    virtual HRESULT TxGetExtent(LPSIZEL extent) = 0;
    virtual HRESULT OnTxCharFormatChange(const CHARFORMATW* format) = 0;
    virtual HRESULT OnTxParaFormatChange(const PARAFORMAT* format) = 0;
    virtual HRESULT TxGetPropertyBits(DWORD mask, DWORD* bits) = 0;
    virtual HRESULT TxNotify(DWORD code, void* data) = 0;
    virtual HIMC TxImmGetContext() = 0;
    virtual void TxImmReleaseContext(HIMC context) = 0;
    virtual HRESULT TxGetSelectionBarWidth(LONG* width) = 0;
};

} // namespace Qelvo
