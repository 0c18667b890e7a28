// The text-services host: creation of the services, the host operations the
// services call, and the setters through which the owner changes what the
// host reports.
#include "CTxtWinHost.h"
#include "RichEdit.h"
#include "PaintManager.h"
#include "ValueConvert.h"
#include <cstring>
#include <climits>
#include <cwchar>

namespace Qelvo {

// Stands between a windowless text engine and the control that owns it. Setup fills the formats,
// style and flags first, because the engine asks for them through the TxGet methods while it is
// being created. Later calls run both ways: the engine reports scroll bars, caret, timers and
// notifications, which are passed to the owner or its PaintManager, and the setters change a
// stored field and then tell the engine through Signal or a message. The engine reads the fields
// back in its own callbacks, so a field has to be up to date before the signal goes out.
const IID IID_ITextServices = {0x8D33F740, 0xCF58, 0x11CE, {0xA8, 0x9D, 0x00, 0xAA, 0x00, 0x6C, 0xAD, 0xC5}};
const IID IID_ITextHost = {0xC5BDD8D0, 0xD26E, 0x11CE, {0xA8, 0x9E, 0x00, 0xAA, 0x00, 0x6C, 0xAD, 0xC5}};
const IID IID_ITextHostAlt = {0x13E670F4, 0x1A5A, 0x11CF, {0xAB, 0xEB, 0x00, 0xAA, 0x00, 0xB6, 0x5E, 0xA1}};
const IID IID_ITextHost2 = {0x13E670F5, 0x1A5A, 0x11CF, {0xAB, 0xEB, 0x00, 0xAA, 0x00, 0xB6, 0x5E, 0xA1}};

namespace {

// The services tell the structure versions apart by cbSize, so another packing would make them
// misread or refuse the formats.
static_assert(sizeof(CHARFORMAT2W) == 116, "CHARFORMAT2W layout");
static_assert(sizeof(PARAFORMAT2) == 188, "PARAFORMAT2 layout");

// The services' factory in Msftedit.dll.
using CreateTextServicesFn = HRESULT(WINAPI*)(IUnknown* outer, ITextHost* host, IUnknown** object);
constexpr const char* CREATE_TEXT_SERVICES = "CreateTextServices";
constexpr const wchar_t* TEXT_SERVICES_DLL = L"\\Msftedit.dll";

// Character-format fields the host's default format fills.
constexpr DWORD DEFAULT_CHAR_MASK =
    CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_OFFSET | CFM_CHARSET;
constexpr DWORD EFFECTS_FROM_FONT = CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE;
// Styles the host reports as its scroll bars.
constexpr DWORD SCROLL_BAR_STYLES = WS_VSCROLL | WS_HSCROLL | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_DISABLENOSCROLL;
// Styles that keep lines from wrapping.
constexpr DWORD NO_WRAP_STYLES = ES_AUTOHSCROLL | WS_HSCROLL;
// Twips and HIMETRIC units per inch.
constexpr LONG TWIPS_PER_INCH = 1440;
constexpr LONG HIMETRIC_PER_INCH = 2540;
// Resolution assumed when the window has no DC to ask.
constexpr LONG FALLBACK_DPI = 96;
// The lowest colour that is not black, given where black would vanish.
constexpr DWORD NOT_BLACK = 1;

// Zero and negative limits mean the default limit, so neither can lock the field against input.
int ClampPositive(int n) { return n <= 0 ? HOST_DEFAULT_MAX_LENGTH : n; }

} // namespace

HMODULE TextServicesModule() {
    // Loaded once by full path: a bare name would search the host's folder first.
    static HMODULE module = []() -> HMODULE {
        wchar_t path[MAX_PATH] = {};
        const UINT n = ::GetSystemDirectoryW(path, MAX_PATH);
        // A buffer that is too small makes GetSystemDirectoryW return the size it needs, which is
        // at least MAX_PATH and so fails this test as well. The check also keeps the wcscat below
        // inside the array.
        if (n == 0 || n + wcslen(TEXT_SERVICES_DLL) >= MAX_PATH) return nullptr;
        wcscat(path, TEXT_SERVICES_DLL);
        return ::LoadLibraryW(path);
    }();
    // A failed load is remembered too: the initialiser runs once, so later calls get the same null
    // without another attempt.
    return module;
}

// Success shows in *result and not in the return value, which is 1 on both paths. On failure
// *result is left untouched, so the caller has to set it to null beforehand. With a null result
// the new host is deleted, as nobody could own it.
int MakeTextHost(const CREATESTRUCTW* record, MRichEdit* owner, CTxtWinHost** result) {
    CTxtWinHost* host = new CTxtWinHost();
    if (host->Setup(owner, record) && result)
        *result = host;
    else
        delete host;
    return 1;
}

// ===== construction and end =====

CTxtWinHost::CTxtWinHost()
    : m_pOwner(nullptr),
      m_cRef(0),
      m_pServices(nullptr),
      m_dwStyle(ES_MULTILINE),
      m_dwFlags(0),
      m_nCaretWidth(0),
      m_nCaretHeight(0),
      m_lSelBarWidth(0),
      m_nMaxLength(HOST_DEFAULT_MAX_LENGTH),
      m_rcClient(),
      m_extent(),
      m_charFormat(),
      m_paraFormat(),
      m_lAccelPos(-1),
      m_chPassword(0) {}

CTxtWinHost::~CTxtWinHost() {
    if (!m_pServices) return;
    ITextServices* services = m_pServices;
    // The member is cleared before the services are shut down. Should they call back during
    // deactivation, Signal and the push helpers find no services and do nothing.
    m_pServices = nullptr;
    services->OnTxInPlaceDeactivate();
    services->Release();
}

int CTxtWinHost::Setup(MRichEdit* owner, const CREATESTRUCTW* record) {
    m_pOwner = owner;
    // The creator holds the first reference. Starting at 1 also keeps a paired AddRef and Release
    // during creation from deleting the host.
    m_cRef = 1;
    if (!owner) return 0;
    // Has to succeed before the services are created, since they fetch the default format through
    // TxGetCharFormat. It fails when the owner has no manager or no paint DC yet.
    if (FAILED(FillCharFormat(owner, &m_charFormat))) return 0;
    FillParaFormat(&m_paraFormat);
    m_dwStyle = ES_MULTILINE;
    if (owner->IsRich()) m_dwFlags |= HOST_FLAG_RICHTEXT;
    m_nMaxLength = ClampPositive(owner->GetLimitText());
    m_chPassword = owner->GetPassWordChar();
    if (record) {
        m_dwStyle = (DWORD)record->style;
        // Wrapping is on only if the record has neither horizontal scroll style. Without a record
        // the host stays multiline and this flag is not set.
        if (!(m_dwStyle & NO_WRAP_STYLES)) m_dwFlags |= HOST_FLAG_WORDWRAP;
    }
    if (m_dwStyle & ES_CENTER)
        m_paraFormat.wAlignment = PFA_CENTER;
    else if (m_dwStyle & ES_RIGHT)
        m_paraFormat.wAlignment = PFA_RIGHT;
    m_dwFlags |= HOST_FLAG_INPLACEACTIVE;
    // The services read the back style only while they are created.
    m_dwFlags |= HOST_FLAG_TRANSPARENT;

    HMODULE module = TextServicesModule();
    if (!module) return 0;
    auto create = (CreateTextServicesFn)(void*)::GetProcAddress(module, CREATE_TEXT_SERVICES);
    if (!create) return 0;
    IUnknown* object = nullptr;
    if (FAILED(create(nullptr, this, &object)) || !object) return 0;
    void* services = nullptr;
    const HRESULT hr = object->QueryInterface(IID_ITextServices, &services);
    // QueryInterface took its own reference, so the one from creation is given back whether or not
    // the query succeeded.
    object->Release();
    if (FAILED(hr) || !services) return 0;
    m_pServices = static_cast<ITextServices*>(services);
    // The limit is sent as a message before the initial text is set. If setting that text fails,
    // MakeTextHost deletes the host and its destructor releases the services.
    PushMaxLength();
    if (record && record->lpszName && *record->lpszName && FAILED(m_pServices->TxSetText(record->lpszName)))
        return 0;
    return 1;
}

// Turns a font height in pixels into twips. LOGFONT gives character height as a negative number,
// and the negative factor makes it positive: -16 at 96 dpi is 23040 / 96 = 240 twips, which is 12
// points. A resolution of 0 gives 0 and avoids the division.
LONG CTxtWinHost::TwipsOf(LONG lfHeight) {
    HDC dc = TxGetDC();
    const LONG dpi = dc ? ::GetDeviceCaps(dc, LOGPIXELSY) : FALLBACK_DPI;
    return dpi > 0 ? lfHeight * -TWIPS_PER_INCH / dpi : 0;
}

HRESULT CTxtWinHost::FillCharFormat(MRichEdit* owner, CHARFORMAT2W* format) {
    if (!owner || !format) return E_INVALIDARG;
    // The format's height needs the window's resolution.
    PaintManager* manager = owner->GetManager();
    if (!manager || !manager->GetPaintDC()) return E_FAIL;
    std::memset(format, 0, sizeof(*format));
    format->cbSize = sizeof(CHARFORMAT2W);
    format->dwMask = DEFAULT_CHAR_MASK;
    LOGFONTW lf = {};
    {
        GdiObject<HFONT> font(owner->GetDefaultFont());
        if (!font || !::GetObjectW(font, sizeof(lf), &lf)) return E_FAIL;
    }
    // TwipsOf reaches the DC through m_pOwner, so the owner must be set before the next line.
    m_pOwner = owner;
    format->yHeight = TwipsOf(lf.lfHeight);
    if (lf.lfWeight >= FW_BOLD) format->dwEffects |= CFE_BOLD;
    if (lf.lfItalic) format->dwEffects |= CFE_ITALIC;
    if (lf.lfUnderline) format->dwEffects |= CFE_UNDERLINE;
    format->bCharSet = lf.lfCharSet;
    format->bPitchAndFamily = lf.lfPitchAndFamily;
    // The structure was zeroed above and one character fewer than the field is copied, so the name
    // stays terminated.
    wcsncpy(format->szFaceName, lf.lfFaceName, LF_FACESIZE - 1);
    format->yOffset = 0;
    DWORD colour = owner->GetTextColor() & 0xFFFFFF;
    // Black would be keyed out of a layered window.
    if (manager->IsLayered() && colour == 0) colour = NOT_BLACK;
    // A COLORREF has red in its lowest byte where ARGB has blue, so the value cannot be copied as
    // it is.
    format->crTextColor = ArgbToColorref(colour);
    return S_OK;
}

void CTxtWinHost::FillParaFormat(PARAFORMAT2* format) {
    if (!format) return;
    std::memset(format, 0, sizeof(*format));
    format->cbSize = sizeof(PARAFORMAT2);
    // The mask declares the whole structure valid; fields not set here count as zero, not as
    // unspecified.
    format->dwMask = PFM_ALL;
    format->wAlignment = PFA_LEFT;
    format->cTabCount = 1;
    format->rgxTabs[0] = HOST_DEFAULT_TAB_TWIPS;
}

// MulDiv multiplies in 64 bits and rounds: 96 pixels at 96 per inch are 2540 units. It returns -1
// for a divisor of 0, which is why SetViewRect replaces such a resolution first.
LONG CTxtWinHost::PixelsToHimetricX(LONG pixels, LONG perInch) { return ::MulDiv(pixels, HIMETRIC_PER_INCH, perInch); }
LONG CTxtWinHost::PixelsToHimetricY(LONG pixels, LONG perInch) { return ::MulDiv(pixels, HIMETRIC_PER_INCH, perInch); }

// ===== helpers =====

HWND CTxtWinHost::Window() {
    if (!m_pOwner || !m_pOwner->GetManager()) return nullptr;
    HWND hwnd = m_pOwner->GetManager()->GetPaintWnd();
    // A handle whose window is already destroyed is turned into null, so callers need only the one
    // test.
    return hwnd && ::IsWindow(hwnd) ? hwnd : nullptr;
}

// The mask names the properties that changed and bits gives their new state. The services may ask
// for the values during this call, so the fields must be set before it.
void CTxtWinHost::Signal(DWORD mask, DWORD bits) {
    if (m_pServices) m_pServices->OnTxPropertyBitsChange(mask, bits);
}

void CTxtWinHost::PushCharFormat() {
    if (!m_pServices) return;
    LRESULT r = 0;
    // SCF_DEFAULT changes the format of the control as a whole and not just that of a selection.
    m_pServices->TxSendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, (LPARAM)&m_charFormat, &r);
}

void CTxtWinHost::PushMaxLength() {
    if (!m_pServices) return;
    LRESULT r = 0;
    m_pServices->TxSendMessage(EM_EXLIMITTEXT, 0, (LPARAM)m_nMaxLength, &r);
}

int CTxtWinHost::SetBarVisible(MControl* bar, int visible) {
    // Reduced to 0 or 1 so that the comparison with IsVisible holds for any nonzero BOOL. The
    // return value tells whether the bar changed; a missing bar counts as no change.
    visible = visible ? 1 : 0;
    if (!bar || bar->IsVisible() == visible) return 0;
    bar->SetVisible(visible);
    return 1;
}

// ===== IUnknown =====

HRESULT STDMETHODCALLTYPE CTxtWinHost::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Both identifiers of the host interface lead to the same object. IID_ITextHost2 is refused,
    // because only the ITextHost methods are offered.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ITextHost) || IsEqualIID(riid, IID_ITextHostAlt)) {
        AddRef();
        *ppv = static_cast<ITextHost*>(this);
        return S_OK;
    }
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CTxtWinHost::AddRef() { return (ULONG)++m_cRef; }

ULONG STDMETHODCALLTYPE CTxtWinHost::Release() {
    // The count is copied because the member is gone after delete. It is a plain decrement, so
    // references must be taken and released on one thread.
    const LONG count = --m_cRef;
    if (count == 0) delete this;
    return (ULONG)count;
}

// ===== ITextHost =====

HDC CTxtWinHost::TxGetDC() {
    if (!m_pOwner || !m_pOwner->GetManager()) return nullptr;
    return m_pOwner->GetManager()->GetPaintDC();
}

// TxGetDC lends out the manager's paint DC, so there is nothing to release here.
INT CTxtWinHost::TxReleaseDC(HDC) { return 1; }

BOOL CTxtWinHost::TxShowScrollBar(INT bar, BOOL show) {
    if (!m_pOwner) return TRUE;
    switch (bar) {
    case SB_VERT:
        SetBarVisible(m_pOwner->GetScrollVertical(), show);
        // The text area makes room for the bar (or takes its place back).
        m_pOwner->SetRect(m_pOwner->GetRect());
        break;
    case SB_HORZ:
        SetBarVisible(m_pOwner->GetScrollHorizontal(), show);
        break;
    case SB_BOTH:
        SetBarVisible(m_pOwner->GetScrollVertical(), show);
        SetBarVisible(m_pOwner->GetScrollHorizontal(), show);
        break;
    default:
        break;
    }
    return TRUE;
}

BOOL CTxtWinHost::TxEnableScrollBar(INT bars, INT arrows) {
    if (!m_pOwner) return TRUE;
    // Disabling is shown by hiding: only ESB_DISABLE_BOTH hides a bar, while disabling a single
    // arrow leaves it visible.
    const int visible = arrows != ESB_DISABLE_BOTH ? 1 : 0;
    CScrollVertical* v = m_pOwner->GetScrollVertical();
    CScrollHorizontal* h = m_pOwner->GetScrollHorizontal();
    switch (bars) {
    case SB_VERT:
        SetBarVisible(v, visible);
        break;
    case SB_HORZ:
        SetBarVisible(h, visible);
        break;
    case SB_BOTH:
        if (v && h) {
            SetBarVisible(v, visible);
            SetBarVisible(h, visible);
        }
        break;
    default:
        break;
    }
    return TRUE;
}

BOOL CTxtWinHost::TxSetScrollRange(INT bar, LONG minPos, INT maxPos, BOOL) {
    if (!m_pOwner) return TRUE;
    // The difference is taken in 64 bits and cut to what an int holds: from -10 to INT_MAX becomes
    // INT_MAX, and a reversed range becomes 0.
    const long long span = (long long)maxPos - minPos;
    const int range = span > INT_MAX ? INT_MAX : (span < 0 ? 0 : (int)span);
    if (bar == SB_VERT) {
        if (CScrollVertical* v = m_pOwner->GetScrollVertical()) {
            // A bar shows only if the content is longer than the view. With a view 200 high, a
            // range of 500 shows it, while 200 or less hides it.
            if (range > m_rcClient.bottom - m_rcClient.top) {
                v->SetScrollMaxRange(range);
                SetBarVisible(v, 1);
                if (v->IsVisible()) v->UpdateControl(1, 0);
            } else {
                SetBarVisible(v, 0);
            }
        }
    } else if (bar == SB_HORZ) {
        if (CScrollHorizontal* h = m_pOwner->GetScrollHorizontal()) {
            if (range > m_rcClient.right - m_rcClient.left) {
                SetBarVisible(h, 1);
                h->SetScrollMaxRange(range);
            } else {
                SetBarVisible(h, 0);
            }
        }
    }
    return TRUE;
}

BOOL CTxtWinHost::TxSetScrollPos(INT bar, INT pos, BOOL) {
    if (!m_pOwner) return TRUE;
    // A bar that is reporting the user's own move keeps the user's position.
    // Only the range decides whether a bar shows.
    if (bar == SB_VERT) {
        CScrollVertical* v = m_pOwner->GetScrollVertical();
        if (v && !v->IsChangeing()) {
            v->SetScrollCurrentPosEx(pos);
            if (v->IsVisible()) v->UpdateControl(1, 0);
        }
    } else if (bar == SB_HORZ) {
        CScrollHorizontal* h = m_pOwner->GetScrollHorizontal();
        if (h && !h->IsChangeing()) {
            h->SetScrollCurrentPos(pos);
            if (h->IsVisible()) h->UpdateControl(1, 0);
        }
    }
    return TRUE;
}

void CTxtWinHost::TxInvalidateRect(LPCRECT rect, BOOL) {
    HWND hwnd = Window();
    if (!hwnd) return;
    if (m_pOwner->GetManager()->IsLayered()) {
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    // A missing rectangle means the text view and not the whole window, which the owner shares
    // with other controls.
    RECT r = rect ? *rect : m_rcClient;
    ::InvalidateRect(hwnd, &r, FALSE);
}

void CTxtWinHost::TxViewChange(BOOL update) {
    // The owner decides: the view is invalidated only when its handler returns nonzero.
    if (m_pOwner && m_pOwner->OnTxViewChanged(update)) TxInvalidateRect(nullptr, FALSE);
}

BOOL CTxtWinHost::TxCreateCaret(HBITMAP bitmap, INT width, INT height) {
    m_nCaretWidth = width;
    m_nCaretHeight = height;
    PaintManager* manager = m_pOwner ? m_pOwner->GetManager() : nullptr;
    if (!manager) return FALSE;
    // In a layered window the manager keeps the caret itself; otherwise the system caret is used.
    // TxShowCaret and TxSetCaretPos make the same choice, and the three must agree or they would
    // act on different carets.
    if (manager->IsLayered()) {
        manager->CreateCaret(bitmap, width, height);
        return TRUE;
    }
    return ::CreateCaret(Window(), bitmap, width, height);
}

BOOL CTxtWinHost::TxShowCaret(BOOL show) {
    if (show)
        m_dwFlags |= HOST_FLAG_CARETSHOWN;
    else
        m_dwFlags &= ~HOST_FLAG_CARETSHOWN;
    PaintManager* manager = m_pOwner ? m_pOwner->GetManager() : nullptr;
    if (!manager) return FALSE;
    if (!manager->IsLayered()) {
        HWND hwnd = Window();
        return show ? ::ShowCaret(hwnd) : ::HideCaret(hwnd);
    }
    MRichEdit* caretOwner = manager->GetCurrentCaretObject();
    // The request is passed on as it stands if the manager's caret belongs to another control, or
    // if this owner is visible, enabled and writable.
    if (caretOwner != m_pOwner ||
        (!m_pOwner->IsReadOnly() && m_pOwner->IsVisible() && m_pOwner->IsEnabled()))
        return manager->ShowCaret(show == 1 ? 1 : 0);
    // The caret of a read-only, hidden or disabled owner is retired.
    manager->ShowCaret(0);
    return TRUE;
}

BOOL CTxtWinHost::TxSetCaretPos(INT x, INT y) {
    PaintManager* manager = m_pOwner ? m_pOwner->GetManager() : nullptr;
    if (!manager) return FALSE;
    if (manager->IsLayered()) {
        manager->SetCaretPos(m_pOwner, x, y);
        return TRUE;
    }
    return ::SetCaretPos(x, y);
}

BOOL CTxtWinHost::TxSetTimer(UINT id, UINT timeout) {
    m_dwFlags |= HOST_FLAG_TIMER;
    PaintManager* manager = m_pOwner ? m_pOwner->GetManager() : nullptr;
    if (!manager) return FALSE;
    // The manager gets the owner along with the id, and TxKillTimer passes the same pair to end
    // the timer.
    return manager->SetTimer(m_pOwner, id, timeout) == 1 ? TRUE : FALSE;
}

void CTxtWinHost::TxKillTimer(UINT id) {
    if (PaintManager* manager = m_pOwner ? m_pOwner->GetManager() : nullptr) manager->KillTimer(m_pOwner, id);
    m_dwFlags &= ~HOST_FLAG_TIMER;
}

void CTxtWinHost::TxScrollWindowEx(INT, INT, LPCRECT, LPCRECT, HRGN, LPRECT, UINT) {}

void CTxtWinHost::TxSetCapture(BOOL capture) {
    if (HWND hwnd = Window()) {
        if (capture)
            ::SetCapture(hwnd);
        else
            ::ReleaseCapture();
    }
    // The flag follows the request even when there is no window, since IsCaptured answers from it
    // and does not ask the system.
    if (capture)
        m_dwFlags |= HOST_FLAG_CAPTURED;
    else
        m_dwFlags &= ~HOST_FLAG_CAPTURED;
}

void CTxtWinHost::TxSetFocus() {
    if (m_pOwner) m_pOwner->SetControlFocus(1);
}

void CTxtWinHost::TxSetCursor(HCURSOR cursor, BOOL) { ::SetCursor(cursor); }

BOOL CTxtWinHost::TxScreenToClient(LPPOINT pt) {
    HWND hwnd = Window();
    return hwnd && pt ? ::ScreenToClient(hwnd, pt) : FALSE;
}

BOOL CTxtWinHost::TxClientToScreen(LPPOINT pt) {
    HWND hwnd = Window();
    return hwnd && pt ? ::ClientToScreen(hwnd, pt) : FALSE;
}

HRESULT CTxtWinHost::TxActivate(LONG*) { return S_OK; }
HRESULT CTxtWinHost::TxDeactivate(LONG) { return S_OK; }

HRESULT CTxtWinHost::TxGetClientRect(LPRECT rect) {
    if (!rect) return E_INVALIDARG;
    *rect = m_rcClient;
    return S_OK;
}

HRESULT CTxtWinHost::TxGetViewInset(LPRECT rect) {
    if (!rect) return E_INVALIDARG;
    ::SetRectEmpty(rect);
    return S_OK;
}

HRESULT CTxtWinHost::TxGetCharFormat(const CHARFORMATW** format) {
    if (!format) return E_INVALIDARG;
    *format = reinterpret_cast<const CHARFORMATW*>(&m_charFormat);
    return S_OK;
}

HRESULT CTxtWinHost::TxGetParaFormat(const PARAFORMAT** format) {
    if (!format) return E_INVALIDARG;
    *format = reinterpret_cast<const PARAFORMAT*>(&m_paraFormat);
    return S_OK;
}

COLORREF CTxtWinHost::TxGetSysColor(int index) {
    const COLORREF c = ::GetSysColor(index);
    return (c & 0xFFFFFF) == 0 ? NOT_BLACK : c;
}

HRESULT CTxtWinHost::TxGetBackStyle(TEXT_BACK_STYLE* style) {
    if (!style) return E_INVALIDARG;
    *style = (m_dwFlags & HOST_FLAG_TRANSPARENT) ? TEXT_BACK_TRANSPARENT : TEXT_BACK_OPAQUE;
    return S_OK;
}

HRESULT CTxtWinHost::TxGetMaxLength(DWORD* length) {
    if (!length) return E_INVALIDARG;
    *length = (DWORD)m_nMaxLength;
    return S_OK;
}

HRESULT CTxtWinHost::TxGetScrollBars(DWORD* bars) {
    if (!bars) return E_INVALIDARG;
    *bars = m_dwStyle & SCROLL_BAR_STYLES;
    return S_OK;
}

HRESULT CTxtWinHost::TxGetPasswordChar(WCHAR* ch) {
    if (!ch) return E_INVALIDARG;
    // A field must never show its password: 0 would show the text itself.
    *ch = (m_chPassword == 0 || m_chPassword == PASSWORD_CHAR_STORED_DEFAULT) ? PASSWORD_CHAR_CIRCLE : m_chPassword;
    return S_OK;
}

HRESULT CTxtWinHost::TxGetAcceleratorPos(LONG* pos) {
    if (!pos) return E_INVALIDARG;
    *pos = m_lAccelPos;
    return S_OK;
}

HRESULT CTxtWinHost::TxGetExtent(LPSIZEL extent) {
    if (!extent) return E_INVALIDARG;
    *extent = m_extent;
    return S_OK;
}

HRESULT CTxtWinHost::OnTxCharFormatChange(const CHARFORMATW*) { return S_OK; }
HRESULT CTxtWinHost::OnTxParaFormatChange(const PARAFORMAT*) { return S_OK; }

HRESULT CTxtWinHost::TxGetPropertyBits(DWORD mask, DWORD* bits) {
    if (!bits) return E_INVALIDARG;
    DWORD b = 0;
    if (m_dwFlags & HOST_FLAG_RICHTEXT) b |= TEXT_BIT_RICHTEXT;
    if (m_dwStyle & ES_MULTILINE) b |= TEXT_BIT_MULTILINE;
    if (m_dwStyle & ES_READONLY) b |= TEXT_BIT_READONLY;
    if (m_dwStyle & ES_PASSWORD) b |= TEXT_BIT_USEPASSWORD;
    // This style works in reverse: ES_NOHIDESEL set means that the selection stays visible without
    // focus, so the bit is left out.
    if (!(m_dwStyle & ES_NOHIDESEL)) b |= TEXT_BIT_HIDESELECTION;
    if (m_dwFlags & HOST_FLAG_SAVESELECTION) b |= TEXT_BIT_SAVESELECTION;
    if (m_dwFlags & HOST_FLAG_AUTOWORDSEL) b |= TEXT_BIT_AUTOWORDSEL;
    if (m_dwFlags & HOST_FLAG_WORDWRAP) b |= TEXT_BIT_WORDWRAP;
    if (m_dwFlags & HOST_FLAG_ALLOWBEEP) b |= TEXT_BIT_ALLOWBEEP;
    *bits = b & mask;
    return S_OK;
}

HRESULT CTxtWinHost::TxNotify(DWORD code, void* data) {
    // The requested size is laid from the present top-left corner: a view at (10, 5) with right
    // 200 and bottom 80 becomes (10, 5, 210, 85). The view changes before the owner hears of the
    // request, so the owner already finds the new rectangle.
    if (code == EN_REQUESTRESIZE && data) {
        const REQRESIZE* request = static_cast<const REQRESIZE*>(data);
        const LONG left = m_rcClient.left, top = m_rcClient.top;
        RECT r = {left, top, left + request->rc.right, top + request->rc.bottom};
        SetViewRect(r);
    }
    if (m_pOwner) m_pOwner->OnTxNotify(code, data);
    return S_OK;
}

// No input context is handed out, so the release below has nothing to do.
HIMC CTxtWinHost::TxImmGetContext() { return nullptr; }
void CTxtWinHost::TxImmReleaseContext(HIMC) {}

HRESULT CTxtWinHost::TxGetSelectionBarWidth(LONG* width) {
    if (!width) return E_INVALIDARG;
    *width = m_lSelBarWidth;
    return S_OK;
}

// ===== setters used by the owner =====

void CTxtWinHost::SetViewRect(const RECT& rect) {
    // The services call back while they lay out: the same rectangle again changes nothing.
    if (::EqualRect(&rect, &m_rcClient)) return;
    // Rectangle and extent are both stored before the signal, because the services fetch them
    // again while they handle it.
    m_rcClient = rect;
    HDC dc = TxGetDC();
    const LONG dpiX = dc ? ::GetDeviceCaps(dc, LOGPIXELSX) : FALLBACK_DPI;
    const LONG dpiY = dc ? ::GetDeviceCaps(dc, LOGPIXELSY) : FALLBACK_DPI;
    // A view 192 pixels wide at 96 dpi gives 5080 units. The fallback resolution also stands in
    // when the DC reports 0.
    m_extent.cx = PixelsToHimetricX(rect.right - rect.left, dpiX > 0 ? dpiX : FALLBACK_DPI);
    m_extent.cy = PixelsToHimetricY(rect.bottom - rect.top, dpiY > 0 ? dpiY : FALLBACK_DPI);
    // The inset bit alone does not move the layout: the client rectangle bit does.
    const DWORD bits = TEXT_BIT_VIEWINSETCHANGE | TEXT_BIT_CLIENTRECTCHANGE;
    Signal(bits, bits);
}

// Gives the text view last set by SetViewRect, which can be smaller than the owner's own
// rectangle.
void CTxtWinHost::GetControlRect(RECT* rect) {
    if (rect) *rect = m_rcClient;
}

void CTxtWinHost::ApplyFont(HFONT font) {
    if (!font) return;
    LOGFONTW lf = {};
    // A handle that is not a font leaves the old format as it was. The font is only read here and
    // stays with the caller.
    if (!::GetObjectW(font, sizeof(lf), &lf)) return;
    m_charFormat.yHeight = TwipsOf(lf.lfHeight);
    // Only the effects that come from a font are cleared, so others already in the format survive
    // a font change.
    m_charFormat.dwEffects &= ~EFFECTS_FROM_FONT;
    if (lf.lfWeight >= FW_BOLD) m_charFormat.dwEffects |= CFE_BOLD;
    if (lf.lfItalic) m_charFormat.dwEffects |= CFE_ITALIC;
    if (lf.lfUnderline) m_charFormat.dwEffects |= CFE_UNDERLINE;
    m_charFormat.bCharSet = lf.lfCharSet;
    m_charFormat.bPitchAndFamily = lf.lfPitchAndFamily;
    // Clears the old name first, so the copy ends with a zero even when the new name fills all the
    // characters allowed.
    std::memset(m_charFormat.szFaceName, 0, sizeof(m_charFormat.szFaceName));
    wcsncpy(m_charFormat.szFaceName, lf.lfFaceName, LF_FACESIZE - 1);
    Signal(TEXT_BIT_CHARFORMATCHANGE, TEXT_BIT_CHARFORMATCHANGE);
    PushCharFormat();
}

void CTxtWinHost::SetColor(DWORD colour) {
    // The alpha byte is dropped before the test, so opaque black counts as black too. Here it is
    // replaced whether or not the window is layered.
    colour &= 0xFFFFFF;
    if (colour == 0) colour = NOT_BLACK;
    m_charFormat.crTextColor = ArgbToColorref(colour);
    Signal(TEXT_BIT_CHARFORMATCHANGE, TEXT_BIT_CHARFORMATCHANGE);
    PushCharFormat();
}

void CTxtWinHost::SetMaxLength(int length) {
    m_nMaxLength = ClampPositive(length);
    // The signal makes the services ask for the limit again, and the message then sets it
    // directly. Both use the clamped value, so 0 arrives as the default limit.
    Signal(TEXT_BIT_MAXLENGTHCHANGE, TEXT_BIT_MAXLENGTHCHANGE);
    PushMaxLength();
}

void CTxtWinHost::SetReadOnly(int on) {
    if (on)
        m_dwStyle |= ES_READONLY;
    else
        m_dwStyle &= ~(DWORD)ES_READONLY;
    // The style is changed first, so that TxGetPropertyBits gives the same answer if the services
    // ask during the signal.
    Signal(TEXT_BIT_READONLY, on ? TEXT_BIT_READONLY : 0);
}

void CTxtWinHost::SetPassword(int on) {
    if (on)
        m_dwStyle |= ES_PASSWORD;
    else
        m_dwStyle &= ~(DWORD)ES_PASSWORD;
    Signal(TEXT_BIT_USEPASSWORD, on ? TEXT_BIT_USEPASSWORD : 0);
}

void CTxtWinHost::SetPasswordChar(WCHAR ch) {
    if (ch == m_chPassword) return;
    m_chPassword = ch;
    // The services read the character again when the password bit is signalled.
    Signal(TEXT_BIT_USEPASSWORD, (m_dwStyle & ES_PASSWORD) ? TEXT_BIT_USEPASSWORD : 0);
}

void CTxtWinHost::SetRichText(int on) {
    if (on)
        m_dwFlags |= HOST_FLAG_RICHTEXT;
    else
        m_dwFlags &= ~HOST_FLAG_RICHTEXT;
    Signal(TEXT_BIT_RICHTEXT, on ? TEXT_BIT_RICHTEXT : 0);
}

void CTxtWinHost::SetWordWrap(int on) { Signal(TEXT_BIT_WORDWRAP, on ? TEXT_BIT_WORDWRAP : 0); }

void CTxtWinHost::SetTransparent() {
    m_dwFlags |= HOST_FLAG_TRANSPARENT;
    Signal(TEXT_BIT_BACKSTYLECHANGE, 0);
}

void CTxtWinHost::Activate() {
    m_dwFlags |= HOST_FLAG_INPLACEACTIVE;
    // The flag is set before the call so that it holds while the services activate, and it is
    // taken back if they refuse.
    if (m_pServices && FAILED(m_pServices->OnTxInPlaceActivate(nullptr))) m_dwFlags &= ~HOST_FLAG_INPLACEACTIVE;
}

int CTxtWinHost::IsCaptured() { return (m_dwFlags & HOST_FLAG_CAPTURED) ? 1 : 0; }

// Replaces the stored copy without a signal or message, unlike ApplyFont and SetColor. The
// services meet the new format when they next ask for it.
void CTxtWinHost::SetCharFormat(const CHARFORMAT2W& format) { std::memcpy(&m_charFormat, &format, sizeof(m_charFormat)); }

void CTxtWinHost::SetParaFormat(const PARAFORMAT2& format) { std::memcpy(&m_paraFormat, &format, sizeof(m_paraFormat)); }

} // namespace Qelvo
