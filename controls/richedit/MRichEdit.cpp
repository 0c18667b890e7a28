// MRichEdit: construction and the host, properties, layout, drawing, focus,
// mouse states and the services' notifications.
#include "RichEdit.h"
#include "CTxtWinHost.h"
#include "PaintManager.h"
#include "MRender.h"
#include "SlotCache.h"
#include "ValueConvert.h"
#include <algorithm>
#include <memory>
#include <vector>

namespace Qelvo {

namespace {

// Event mask given to the services: text changes, file drops, links.
constexpr DWORD RICHEDIT_EVENT_MASK = ENM_CHANGE | ENM_DROPFILES | ENM_LINK;
// String format of the tip: one line, trailing spaces measured.
constexpr INT TIP_FORMAT_FLAGS = Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces;
// MEditEx moves its centred tip this far down.
constexpr int EDITEX_TIP_DROP = 2;

} // namespace

// ===== construction and end =====

MRichEdit::MRichEdit(MObject* parent, UINT id, MRect rect, LPCWSTR tip, int visible, int /*enabled*/)
    : MPanel(parent, id, rect, visible, 1),
      m_nState(RICHEDIT_STATE_NORMAL),
      m_pHost(nullptr),
      m_bWantTab(1),
      m_bWantReturn(1),
      m_bWantCtrlReturn(1),
      m_bRich(1),
      m_bReadOnly(0),
      m_bPassword(0),
      m_bWordWrap(0),
      m_dwTextColour(RICHEDIT_DEFAULT_TEXT_COLOR),
      m_nLimitText(RICHEDIT_DEFAULT_LIMIT),
      m_dwStyle(RICHEDIT_DEFAULT_STYLE),
      m_bRichInitialised(0),
      m_bAccumulateDBC(0),
      m_strTip(tip),
      m_rcPadding{RICHEDIT_DEFAULT_PADDING, RICHEDIT_DEFAULT_PADDING, RICHEDIT_DEFAULT_PADDING,
                  RICHEDIT_DEFAULT_PADDING},
      m_chPassword(PASSWORD_CHAR_STORED_DEFAULT),
      m_pIconImage(nullptr),
      m_nIconWidth(0),
      m_nIconHeight(0),
      m_nIconCount(1),
      m_nNotifyDepth(0) {
    m_bTabStop = 1;
    m_strTitle = L"";
}

// Only the host reference is given back here; m_pIconImage comes from the paint manager's image
// info and is left alone.
MRichEdit::~MRichEdit() {
    // The services may call back while they go: they find no host here.
    CTxtWinHost* host = m_pHost;
    m_pHost = nullptr;
    // Returns the single reference MakeTextHost handed over. The services belong to the host,
    // which releases them in its own destructor.
    if (host) host->Release();
}

// Null before InitControl, after a failed host creation and during destruction, so callers test
// the result each time.
ITextServices* MRichEdit::GetTextServices() { return m_pHost ? m_pHost->GetTextServices() : nullptr; }

// Builds the host once. The order matters: the style and title go in with the creation record, the
// event mask must be set before edits can be reported, and the layout comes last because
// SetControlRect stops early without a host. Properties set before this call live in the fields
// until then.
void MRichEdit::InitControl(PaintManager* manager) {
    if (m_bRichInitialised) return;
    MPanel::InitControl(manager);
    SetFont();
    CREATESTRUCTW record = {};
    record.style = (LONG)m_dwStyle;
    record.lpszName = m_strTitle.GetString();
    // The return value is 1 even on failure, so m_pHost is what tells whether a host exists.
    MakeTextHost(&record, this, &m_pHost);
    if (m_pHost) {
        m_pHost->SetTransparent();
        // Clearing the language options switches off, among others, the automatic font change
        // (IMF_AUTOFONT) of the rich edit.
        Send(EM_SETLANGOPTIONS, 0, 0);
        // Without ENM_CHANGE the services would send no EN_CHANGE, and OnTxNotify could not keep
        // m_strTitle and the tip up to date.
        Send(EM_SETEVENTMASK, 0, RICHEDIT_EVENT_MASK);
        m_pHost->Activate();
        // Runs the layout again: an earlier SetControlRect could only store the rectangle, as
        // there was no host to receive the text area.
        SetControlRect(m_rcControl);
    }
    // Set even when no host could be made, so a failed creation is not tried again.
    m_bRichInitialised = 1;
}

// ===== the services =====

HRESULT MRichEdit::TxSendMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Without services the answer is S_FALSE and *result stays untouched. A null result is
    // allowed; the value then goes to a local.
    ITextServices* services = GetTextServices();
    if (!services) return S_FALSE;
    LRESULT ignored = 0;
    return services->TxSendMessage(msg, wParam, lParam, result ? result : &ignored);
}

// Shorthand for callers that need only the message's result. It is 0 when there are no services,
// which reads the same as a real 0.
LRESULT MRichEdit::Send(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    TxSendMessage(msg, wParam, lParam, &result);
    return result;
}

BOOL MRichEdit::OnTxViewChanged(BOOL) { return TRUE; }

// Mirrors the services' text into m_strTitle after each change. CheckTip has to run before the
// assignment, since it compares the old title with the new text.
void MRichEdit::OnTxNotify(DWORD code, void*) {
    // Reading the text back may make the services notify again.
    if (code != EN_CHANGE || m_nNotifyDepth) return;
    // Raised while the text is read, so a nested EN_CHANGE returns at once instead of recursing.
    ++m_nNotifyDepth;
    MString text = GetControlTitle();
    CheckTip(text);
    m_strTitle = text;
    --m_nNotifyDepth;
}

// Asks for a repaint only when the text turns from empty to filled or back, as the tip shows only
// over an empty title. Going from "" to "a" repaints, from "a" to "ab" does not. Call it while
// m_strTitle still holds the old text.
void MRichEdit::CheckTip(const MString& newText) {
    if (m_strTip.IsEmpty() || m_strTitle.IsEmpty() == newText.IsEmpty()) return;
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
}

// ===== title, font, colour =====

void MRichEdit::SetControlTitle(LPCWSTR text) {
    // Null counts as empty text. The copy also keeps the string alive if text points into
    // m_strTitle, which is overwritten below.
    MString value(text ? text : L"");
    CheckTip(value);
    // Stored before the services are changed, so without a host the title is still kept for
    // InitControl, and the EN_CHANGE of the replacement compares against the new title.
    m_strTitle = value;
    if (!m_pHost) return;
    // The range 0 to -1 selects the whole text, so the replacement below swaps all of it.
    CHARRANGE all = {0, -1};
    Send(EM_EXSETSEL, 0, (LPARAM)&all);
    // A wParam of 0 makes the replacement one that cannot be undone.
    Send(EM_REPLACESEL, 0, (LPARAM)value.GetString());
}

// Reads the live text from the services, or the stored title while there are none. Code page 1200
// is UTF-16, so lengths count 16-bit units.
MString MRichEdit::GetControlTitle() {
    if (!GetTextServices()) return m_strTitle;
    GETTEXTLENGTHEX length = {GTL_DEFAULT, 1200};
    const LRESULT n = Send(EM_GETTEXTLENGTHEX, (WPARAM)&length, 0);
    if (n <= 0) return MString();
    // One unit more than the text for the terminator. For "abc" n is 3, the buffer holds 4 units
    // and cb, which counts bytes, is 2 * 3 + 2 = 8.
    std::vector<wchar_t> buffer((size_t)n + 1, 0);
    GETTEXTEX get = {};
    get.cb = (DWORD)(2 * n + 2);
    get.flags = GT_DEFAULT;
    get.codepage = 1200;
    Send(EM_GETTEXTEX, (WPARAM)&get, (LPARAM)buffer.data());
    // Ends the string even if the services wrote less or nothing; the buffer starts out zeroed.
    buffer[(size_t)n] = 0;
    return MString(buffer.data());
}

void MRichEdit::SetTipInfo(LPCWSTR text) { m_strTip = text; }

// Returns 1 when the icon was taken. It needs the paint manager, so it fails before the control
// has one. On failure the earlier icon and its sizes stay in place, because the fields are written
// only after the image is found.
int MRichEdit::SetIconImage(LPCWSTR path, int count) {
    if (!m_pManager || !path) return 0;
    if (count < 1) count = 1;
    ImgResInfo* info = m_pManager->AddImgResInfo(path, count);
    if (!info || !info->image) return 0;
    m_nIconCount = count;
    m_pIconImage = info->image;
    m_nIconWidth = info->frameWidth;
    m_nIconHeight = info->frameHeight;
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
    return 1;
}

void MRichEdit::SetTextColor(Gdiplus::Color colour) {
    MControlFont::SetTextColor(colour);
    // Drops the alpha byte, as the host takes 0x00RRGGBB: 0xFF336699 becomes 0x336699.
    m_dwTextColour = colour.GetValue() & 0xFFFFFF;
    // A disabled field keeps its grey until it is enabled again.
    if (m_pHost && m_bEnabled) m_pHost->SetColor(m_dwTextColour);
}

void MRichEdit::SetTextFont(MString family) {
    MControlFont::SetTextFont(family);
    SetFont();
}

// The three switches count as set for any nonzero value, so callers may pass a masked style bit
// such as 4 for underline. The caller owns the returned font.
HFONT MRichEdit::MakeFont(LPCWSTR face, int size, int bold, int underline, int italic) {
    int style = 0;
    if (bold) style |= Gdiplus::FontStyleBold;
    if (underline) style |= Gdiplus::FontStyleUnderline;
    if (italic) style |= Gdiplus::FontStyleItalic;
    LOGFONTW lf = MakeLogFont(face, size, style);
    return ::CreateFontIndirectW(&lf);
}

// Returns a family the caller owns. A family found by GetFontFamily is cloned, so that deleting
// the result leaves the found object intact. Otherwise the name is tried as an installed family,
// then the generic sans serif; the result can be null, which DrawFrame tests.
std::unique_ptr<Gdiplus::FontFamily> MRichEdit::MakeTextFamily() {
    if (Gdiplus::FontFamily* found = GetFontFamily(m_strFontName.GetString()))
        return std::unique_ptr<Gdiplus::FontFamily>(found->Clone());
    std::unique_ptr<Gdiplus::FontFamily> family(new Gdiplus::FontFamily(m_strFontName.GetString()));
    if (family->GetLastStatus() == Gdiplus::Ok) return family;
    const Gdiplus::FontFamily* generic = Gdiplus::FontFamily::GenericSansSerif();
    return std::unique_ptr<Gdiplus::FontFamily>(generic ? generic->Clone() : nullptr);
}

HFONT MRichEdit::GetDefaultFont() {
    return MakeFont(m_strFontName.GetString(), m_nFontSize, m_nFontStyle & Gdiplus::FontStyleBold,
                    m_nFontStyle & Gdiplus::FontStyleUnderline, m_nFontStyle & Gdiplus::FontStyleItalic);
}

void MRichEdit::SetFont() {
    SetFont(m_strFontName.GetString(), m_nFontSize, m_nFontStyle & Gdiplus::FontStyleBold,
            m_nFontStyle & Gdiplus::FontStyleUnderline, m_nFontStyle & Gdiplus::FontStyleItalic);
}

// Does nothing until the host exists. The GDI font is only a carrier: ApplyFont takes its face,
// height and effects over into the default character format.
void MRichEdit::SetFont(LPCWSTR face, int size, int bold, int underline, int italic) {
    if (!m_pHost) return;
    GdiObject<HFONT> font(MakeFont(face, size, bold, underline, italic));
    m_pHost->ApplyFont(font);
}

// ===== plain properties =====

void MRichEdit::SetMultiLine(int on) {
    // Choose this before InitControl, which hands the style to the host in the creation record.
    // LayoutText also reads the bit to decide whether a vertical bar takes part.
    if (on)
        m_dwStyle |= ES_MULTILINE;
    else
        m_dwStyle &= ~(DWORD)ES_MULTILINE;
}

void MRichEdit::SetRich(int on) {
    m_bRich = on;
    if (m_pHost) m_pHost->SetRichText(on);
}

void MRichEdit::SetReadOnly(int on) {
    m_bReadOnly = on;
    if (m_pHost) m_pHost->SetReadOnly(on);
}

void MRichEdit::SetWordWrap(int on) {
    m_bWordWrap = on;
    if (m_pHost) m_pHost->SetWordWrap(on);
}

void MRichEdit::SetPassword(int on) {
    // The style bit serves the creation record of InitControl, the direct call below serves a host
    // that already exists. m_bPassword is what blocks copying in the key and menu handling.
    if (on)
        m_dwStyle |= ES_PASSWORD;
    else
        m_dwStyle &= ~(DWORD)ES_PASSWORD;
    m_bPassword = on;
    if (m_pHost) m_pHost->SetPassword(on);
}

void MRichEdit::SetPassWordChar(WCHAR ch) {
    m_chPassword = ch;
    if (m_pHost) m_pHost->SetPasswordChar(ch);
}

void MRichEdit::SetLimitText(int limit) {
    m_nLimitText = limit;
    if (m_pHost) m_pHost->SetMaxLength(limit);
}

void MRichEdit::SetTextPadding(RECT padding) {
    m_rcPadding = padding;
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
}

// Returns null without services or when they refuse. By COM rules a returned target carries a
// reference that the caller must release.
IDropTarget* MRichEdit::GetTxDropTarget() {
    ITextServices* services = GetTextServices();
    IDropTarget* target = nullptr;
    if (!services || FAILED(services->TxGetDropTarget(&target))) return nullptr;
    return target;
}

// ===== layout =====

void MRichEdit::SetControlRect(MRect rect) {
    // Kept even without a host, because drawing and hit tests use it and InitControl lays out from
    // it.
    m_rcControl = rect;
    if (!m_pHost) return;
    // The text area is the control less its padding: a control from 10 to 210 with 4 pixels on
    // either side gives text from 14 to 206.
    MRect text(rect.left + m_rcPadding.left, rect.top + m_rcPadding.top, rect.right - m_rcPadding.right,
               rect.bottom - m_rcPadding.bottom);
    LayoutText(text, RICHEDIT_BAR_GAP, true);
}

// Places the scroll bars inside text and hands what is left to the host. With onlyVisibleBar a
// hidden vertical bar takes no width; without it room is kept for the bar whenever it exists.
void MRichEdit::LayoutText(MRect text, int barGap, bool onlyVisibleBar) {
    const int w = m_nBarWidth;
    if (m_dwStyle & ES_MULTILINE) {
        CScrollVertical* bar = GetScrollVertical();
        if (bar && (!onlyVisibleBar || bar->IsVisible())) {
            bar->SetRect(MRect(text.right - w, text.top, text.right, text.bottom));
            // With a right edge of 200, a bar of 8 and a gap of 2, the bar covers 192 to 200 and
            // the text ends at 190. The horizontal bar below uses this reduced edge, so the two do
            // not overlap.
            text.right -= w + barGap;
        }
    }
    if (m_dwStyle & SINGLE_LINE_EDIT_STYLE) {
        // This bar lies over the lowest w pixels; the text area keeps its full height.
        if (CScrollHorizontal* bar = GetScrollHorizontal())
            bar->SetRect(MRect(text.left, text.bottom - w, text.right, text.bottom));
    }
    if (m_pHost) m_pHost->SetViewRect(text);
}

// ===== drawing =====

void MRichEdit::DrawFrame(HDC& hdc, int skinWidth, bool drawTip, bool tipCentred) {
    if (!m_pImage || m_nImageWidth <= 0 || m_nImageHeight <= 0) return;
    const int w = skinWidth, h = m_rcControl.Height();
    if (w <= 0 || h <= 0) return;
    const MRect frameRect(m_rcControl.left, m_rcControl.top, m_rcControl.left + w, m_rcControl.bottom);
    // The slots are redrawn only while m_bUpdate is clear. With a width of 120, frame 1 goes to x
    // 120 up to 240 of the cache, taken from one image width into the source strip.
    if (!m_bUpdate) {
        HDC cache = PrepareSlots(*this, hdc, frameRect, RICHEDIT_FRAME_COUNT);
        if (!cache) return;
        Gdiplus::Graphics g(cache);
        for (int i = 0; i < RICHEDIT_FRAME_COUNT; ++i)
            MRender::DrawImageFrame(g, m_pImage, MRect(i * w, 0, i * w + w, h), i * m_nImageWidth, 0, m_nImageWidth,
                                    m_nImageHeight, RICHEDIT_FRAME_CORNER);
        // The tip goes into every slot, so it stays visible whichever state is shown.
        if (drawTip && m_strTitle.IsEmpty() && !m_strTip.IsEmpty()) {
            std::unique_ptr<Gdiplus::FontFamily> family = MakeTextFamily();
            if (family) {
                Gdiplus::Font font(family.get(), (Gdiplus::REAL)m_nFontSize, m_nFontStyle, Gdiplus::UnitPixel);
                Gdiplus::SolidBrush brush{Gdiplus::Color(RICHEDIT_TIP_COLOR)};
                Gdiplus::StringFormat format(TIP_FORMAT_FLAGS);
                format.SetAlignment(Gdiplus::StringAlignmentNear);
                if (tipCentred) format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
                g.SetTextRenderingHint((Gdiplus::TextRenderingHint)m_nTextRenderingHint);
                const int drop = tipCentred ? EDITEX_TIP_DROP : 0;
                for (int i = 0; i < RICHEDIT_FRAME_COUNT; ++i) {
                    Gdiplus::RectF layout((Gdiplus::REAL)(i * w + m_rcPadding.left),
                                          (Gdiplus::REAL)(m_rcPadding.top + drop),
                                          (Gdiplus::REAL)(w - m_rcPadding.left - m_rcPadding.right),
                                          (Gdiplus::REAL)(h - m_rcPadding.top - m_rcPadding.bottom));
                    g.DrawString(m_strTip.GetString(), m_strTip.GetLength(), &font, layout, &format, &brush);
                }
            }
        }
    }
    // A state outside the frame range falls back to slot 0 rather than reading past the cache.
    const int slot = m_nState >= 0 && m_nState < RICHEDIT_FRAME_COUNT ? m_nState : 0;
    ShowSlot(*this, hdc, frameRect, slot);
}

void MRichEdit::DrawServices(HDC& hdc, MRect clip) {
    ITextServices* services = GetTextServices();
    // Services exist only through a host, so m_pHost can be used below without a test of its own.
    if (!services) return;
    RECT client = {};
    m_pHost->GetControlRect(&client);
    RECTL bounds = {client.left, client.top, client.right, client.bottom};
    RECT update = clip;
    // The services draw whole lines: the last one may reach past the control.
    const int saved = ::SaveDC(hdc);
    ::IntersectClipRect(hdc, m_rcControl.left, m_rcControl.top, m_rcControl.right, m_rcControl.bottom);
    services->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, hdc, nullptr, &bounds, nullptr, &update, nullptr, 0,
                     TEXT_VIEW_ACTIVE);
    if (saved) ::RestoreDC(hdc, saved);
}

int MRichEdit::DrawControl(HDC& hdc, MRect clip) {
    DrawFrame(hdc, m_rcControl.Width(), true, false);
    DrawServices(hdc, clip);
    return 1;
}

// ===== focus, enabling, timers =====

bool MRichEdit::ChangeState(int state, int flag) {
    // Reports whether the state really changed, so the mouse handlers can tell the caller and skip
    // needless repaints.
    if (state == m_nState) return false;
    m_nState = state;
    if (m_bVisible) RequestUpdate(m_rcControl, flag);
    return true;
}

// Returns 1 only when the frame state changed. A read-only field can therefore take the focus and
// still return 0.
int MRichEdit::SetControlFocus(int focus) {
    const int old = m_nState;
    // A read-only field keeps its normal frame; its text still takes the focus.
    m_nState = focus && !m_bReadOnly ? RICHEDIT_STATE_FOCUSED : RICHEDIT_STATE_NORMAL;
    if (m_pHost) {
        // Activation comes before the focus message, so the services are in-place active when they
        // handle it.
        m_pHost->Activate();
        Send(focus ? WM_SETFOCUS : WM_KILLFOCUS);
        // OnWindowMessage passes keys and menu commands on only while this is set; read-only
        // fields get it too, so their text can be copied.
        m_bFocused = focus ? 1 : 0;
    }
    if (old == m_nState) return 0;
    if (m_bVisible) RequestUpdate(m_rcControl, 1);
    return 1;
}

void MRichEdit::SetControlEnabled(int enabled) {
    if (enabled == m_bEnabled) return;
    m_bEnabled = enabled;
    m_nState = enabled ? RICHEDIT_STATE_NORMAL : RICHEDIT_STATE_DISABLED;
    if (m_pHost) {
        // m_dwTextColour is never overwritten by the grey, so enabling the field again restores
        // the colour, including one set while it was disabled.
        DWORD colour = m_dwTextColour;
        if (!enabled && m_pManager) {
            // An alpha of 0 gives the 0x00RRGGBB form that SetColor expects.
            colour = ColorrefToArgb(m_pManager->GetDefaultEnabledColor(), 0);
        }
        m_pHost->SetColor(colour);
    }
    if (m_bVisible) RequestUpdate(m_rcControl, 0);
}

// The running timer's key goes back to the services as the timer id of WM_TIMER. Returns 0 if the
// manager has no running timer for this control.
int MRichEdit::OnControlTimer() {
    UINT key = 0;
    if (!m_pManager || !m_pManager->GetRunningTimerKey(this, key)) return 0;
    Send(WM_TIMER, key, 0);
    return 1;
}

// ===== mouse and keys =====

int MRichEdit::OnControlMouseMove(UINT, MPoint pt) {
    // A focused field keeps its focus frame while the pointer moves over it.
    if (m_bReadOnly || !m_bEnabled || m_nState == RICHEDIT_STATE_FOCUSED) return 0;
    return ChangeState(m_rcControl.PtInRect(pt) ? RICHEDIT_STATE_HOVER : RICHEDIT_STATE_NORMAL, 0) ? 1 : 0;
}

int MRichEdit::OnControlLButtonDown(UINT, MPoint pt) {
    if (m_bReadOnly || !m_bEnabled || !m_rcControl.PtInRect(pt)) return 0;
    const int old = m_nState;
    m_nState = RICHEDIT_STATE_FOCUSED;
    SendMessageW(NOTIFY_PRESS, 0, 0);
    if (m_pHost) {
        m_pHost->Activate();
        Send(WM_SETFOCUS);
        m_bFocused = 1;
    }
    // The services have already been given the focus by now; the result tells only whether the
    // frame changed.
    if (old == m_nState) return 0;
    if (m_bVisible) RequestUpdate(m_rcControl, 0);
    return 1;
}

int MRichEdit::OnControlLButtonUp(UINT, MPoint pt) {
    if (m_bReadOnly || !m_bEnabled) return 0;
    const bool inside = m_rcControl.PtInRect(pt) != 0;
    // Worked out before ChangeState overwrites m_nState. A click needs the focused state left by
    // the press and a release inside the control.
    const bool click = inside && m_nState == RICHEDIT_STATE_FOCUSED;
    if (!ChangeState(inside ? RICHEDIT_STATE_HOVER : RICHEDIT_STATE_NORMAL, 0)) return 0;
    if (click) SendMessageW(NOTIFY_CLICK, 0, 0);
    return 1;
}

int MRichEdit::OnControlScroll(int, UINT direction, MPoint) {
    CScrollVertical* v = GetScrollVertical();
    if (v && v->IsVisible()) {
        // Ctrl+wheel zooms (the services had it as a window message).
        if (::GetKeyState(VK_CONTROL) < 0) return 1;
        Send(WM_VSCROLL, direction == 0 ? SB_LINEUP : SB_LINEDOWN);
        return 1;
    }
    CScrollHorizontal* h = GetScrollHorizontal();
    return h && h->IsVisible() ? 1 : 0;
}

int MRichEdit::OnControlKeyDown(UINT key, UINT count, UINT modifiers) {
    return MControl::OnControlKeyDown(key, count, modifiers);
}

LRESULT MRichEdit::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    if (id == ID_PANEL_VSCROLL && code == NOTIFY_POSCHANGE) {
        if (CScrollVertical* bar = GetScrollVertical()) {
            // A drag reports 0..range; the services scroll by content offset.
            const long long range = bar->GetScrollMaxRange();
            // The thumb position runs over the whole range, the content offset only up to range
            // less the bar's height. With range 1000, height 200 and position 500 the offset is
            // 500 * 800 / 1000 = 400. Content that fits gives a span of 0, and the wide type keeps
            // the product from overflowing.
            const long long span = std::max<long long>(0, range - bar->GetRect().Height());
            const long long offset = range > 0 ? (long long)bar->GetScrollCurrentPos() * span / range : 0;
            Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, (WORD)(offset & 0xFFFF)));
        }
    }
    // The base class gets the message in any case, also after the scroll.
    return MPanel::OnMessage(id, code, wParam, lParam);
}

} // namespace Qelvo
