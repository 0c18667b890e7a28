// The key-tips window: placement above the anchor, the GDI painting of its
// panel and texts, hiding on focus loss and on timer 10.
#include "KeyboardTips.h"
#include "BuiltinFont.h"
#include "DeviceDraw.h"
#include "LibraryWindow.h"
#include "Manager.h"
#include "MRender.h"
#include <cwchar>

namespace Qelvo {

namespace {
// DT_VCENTER takes effect only together with DT_SINGLELINE, so a line break in a text starts no
// new line. A text wider than its box ends in an ellipsis.
constexpr UINT TEXT_FORMAT = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;
// Text boxes (left, top, margin from the right, bottom) of the three lines.
constexpr int TEXT_LEFT = 10;
constexpr int TEXT_RIGHT_MARGIN = 20;
constexpr int TITLE_TOP = 10, TITLE_BOTTOM = 23;
constexpr int TEXT_TOP = 39, TEXT_BOTTOM = 59;
constexpr int SUBTEXT_TOP = 67, SUBTEXT_BOTTOM = 87;
// The panel leaves a frame of 1 pixel at the top and left, 2 at the right and bottom.
constexpr int PANEL_INSET = 1;
constexpr int PANEL_FAR_INSET = 2;
// Type and mode a tip takes; the mode whose window stays on focus loss.
constexpr AIRBLADDER_TYPE TIP_TYPE = AIRBLADDER_TYPE_BUTTON;
constexpr AIRBLADDER_MODE TIP_MODE = AIRBLADDER_MODE_4;
constexpr AIRBLADDER_MODE MODE_STICKY = AIRBLADDER_MODE_5;
} // namespace

CKeyboardTips::CKeyboardTips()
    : m_nAnchorX(0),
      m_nAnchorY(0),
      m_type(AIRBLADDER_TYPE_DEFAULT),
      m_mode(AIRBLADDER_MODE_3),
      m_nBackWidth(0),
      m_nBackHeight(0),
      m_backMode(BACK_MODE_NINEGRID),
      m_nBackCorner(KEYTIPS_DEFAULT_CORNER) {}

CKeyboardTips::~CKeyboardTips() {
    // A window outliving its object would tick and paint into freed memory.
    if (IsWindowAlive()) ::KillTimer(m_hWnd, KEYTIPS_TIMER_ID);
    // Runs after the timer is stopped, while the object the window refers to still exists.
    LibraryWindow::ReleaseWindow(m_hWnd, this, nullptr);
}

// --- MWindow ---

LRESULT CKeyboardTips::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT answer = 0;
    // A message that a handler answers ends here with the handler's answer. Whatever is left goes
    // on to the previous window procedure, which keeps the default behaviour of the window.
    if (LibraryWindow::CallHandlers<LibraryWindow::MAP_FOCUS | LibraryWindow::MAP_NCDESTROY>(*this, msg, wParam, lParam,
                                                                                          answer))
        return answer;
    return CallWindowProcW(m_pPrevProc, m_hWnd, msg, wParam, lParam);
}

BOOL CKeyboardTips::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CKeyboardTips::OnInitDialog() {
    LoadTempFont();
    return TRUE;
}

// --- window events ---

LRESULT CKeyboardTips::OnUserCloseWindow(WPARAM wParam, LPARAM lParam) {
    LibraryWindow::PostClose(m_hWnd, wParam, lParam);
    return 1;
}

void CKeyboardTips::CloseWindow() { LibraryWindow::PostClose(m_hWnd); }

LRESULT CKeyboardTips::OnCreate(CREATESTRUCT*) {
    LibraryWindow::ApplyToolWindowStyle(m_hWnd);
    return 1;
}

LRESULT CKeyboardTips::OnSize(UINT, int, int) {
    // A minimised window has no useful client size, so neither region nor repaint is wanted until
    // it is restored.
    if (!IsWindowAlive() || ::IsIconic(m_hWnd)) return 1;
    // Radius 0 for a maximised window, the rounded corner otherwise. The region belongs to one
    // window size and has to be set again after a change.
    SetupRegion(::IsZoomed(m_hWnd) ? 0 : KEYTIPS_REGION_CORNER);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return 1;
}

LRESULT CKeyboardTips::OnMouseMove(UINT, MPoint) { return 0; }
LRESULT CKeyboardTips::OnMouseLeave(WPARAM, LPARAM) { return 0; }
LRESULT CKeyboardTips::OnMouseHover(WPARAM, LPARAM) { return 0; }
LRESULT CKeyboardTips::OnMouseWheel(UINT, short, MPoint) { return 0; }
LRESULT CKeyboardTips::OnLButtonDown(UINT, MPoint) { return 0; }
LRESULT CKeyboardTips::OnLButtonUp(UINT, MPoint) { return 0; }
LRESULT CKeyboardTips::OnLButtonDblClk(UINT, MPoint) { return 0; }
LRESULT CKeyboardTips::OnRButtonDown(UINT, MPoint) { return 0; }
LRESULT CKeyboardTips::OnRButtonUp(UINT, MPoint) { return 0; }
LRESULT CKeyboardTips::OnRButtonDblClk(UINT, MPoint) { return 0; }
LRESULT CKeyboardTips::OnKeyDown(UINT, UINT, UINT) { return 0; }
LRESULT CKeyboardTips::OnNcHitTest(MPoint) { return 0; }
LRESULT CKeyboardTips::OnGetMinMaxInfo(MINMAXINFO*) { return 0; }
LRESULT CKeyboardTips::OnNcCalcSize(WPARAM, LPARAM) { return 0; }
LRESULT CKeyboardTips::OnNcActivate(WPARAM) { return 1; }
LRESULT CKeyboardTips::OnSetFocus(MWindow*) { return 1; }

LRESULT CKeyboardTips::OnKillFocus(MWindow*) {
    // Mode 5 keeps the window on screen when focus goes. SetAirBladderMsg sets mode 4, so a tip
    // filled there is hidden here.
    if (m_mode != MODE_STICKY && IsWindowAlive()) ::ShowWindow(m_hWnd, SW_HIDE);
    // Stopped in either mode, so after a focus loss a sticky tip is not hidden by a timer that was
    // still running.
    KillTimer(KEYTIPS_TIMER_ID);
    return 1;
}

LRESULT CKeyboardTips::OnWindowPosChanging(WINDOWPOS*) { return 0; }
LRESULT CKeyboardTips::OnWindowPosChanged(WINDOWPOS*) { return 1; }

LRESULT CKeyboardTips::OnPaint() {
    if (!IsWindowAlive() || ::IsIconic(m_hWnd)) return 1;
    PAINTSTRUCT ps;
    // Paired with the EndPaint at the end, which lies outside the conditions below and so runs
    // also when the bitmap could not be made.
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    const int w = client.right, h = client.bottom;
    if (dc && w > 0 && h > 0) {
        // The tip is composed in memory and copied to the window in one step, so the frame colour
        // laid down first does not flash through.
        MemoryDC mem(dc);
        GdiObject<HBITMAP> bitmap(MRender::CreateARGB32Bitmap(dc, w, h, nullptr));
        if (mem && bitmap) {
            // Declared after the memory DC and the bitmap, the guard is destroyed before both. GDI
            // needs that order, since a bitmap still selected into a DC cannot be deleted.
            SelectGuard select(mem, bitmap);
            HDC canvas = mem;
            MRender::FillSolidRect(canvas, 0, 0, w, h, KEYTIPS_FRAME_COLOUR);
            // The frame is what remains of the first fill around this panel. In a client area of
            // 200 by 100 the panel runs from (1, 1) to (198, 98).
            RECT panel = {PANEL_INSET, PANEL_INSET, w - PANEL_FAR_INSET, h - PANEL_FAR_INSET};
            MRender::FillSolidRect(canvas, &panel, KEYTIPS_PANEL_COLOUR);
            // The title decides for the three lines together: without one the panel stays blank,
            // even if the other two texts are set. AutoFit follows the same rule and leaves the
            // window where it is.
            if (!m_strTitle.IsEmpty()) {
                MRect title(TEXT_LEFT, TITLE_TOP, w - TEXT_RIGHT_MARGIN, TITLE_BOTTOM);
                MRender::DrawTextW(canvas, title, m_strTitle, KEYTIPS_TITLE_COLOUR, GetGDIFont11(), TEXT_FORMAT);
                // The box follows the client width: at 200 pixels it runs from 10 to 180, and a
                // longer text is cut there with an ellipsis.
                MRect text(TEXT_LEFT, TEXT_TOP, w - TEXT_RIGHT_MARGIN, TEXT_BOTTOM);
                MRender::DrawTextW(canvas, text, m_strText, KEYTIPS_TEXT_COLOUR, GetGDIFont11(), TEXT_FORMAT);
                MRect sub(TEXT_LEFT, SUBTEXT_TOP, w - TEXT_RIGHT_MARGIN, SUBTEXT_BOTTOM);
                MRender::DrawTextW(canvas, sub, m_strSubText, KEYTIPS_TEXT_COLOUR, GetGDIFont2(), TEXT_FORMAT);
            }
            ::BitBlt(dc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
        }
    }
    ::EndPaint(m_hWnd, &ps);
    return 1;
}

void CKeyboardTips::OnTimer(UINT id) {
    if (id != KEYTIPS_TIMER_ID) return;
    // A window timer repeats until it is killed, so killing it on the first tick makes the hiding
    // happen once.
    KillTimer(KEYTIPS_TIMER_ID);
    if (IsWindowVisible()) ::ShowWindow(m_hWnd, SW_HIDE);
}

LRESULT CKeyboardTips::OnNcPaint(HRGN) { return 0; }
LRESULT CKeyboardTips::OnClose() { return 1; }
LRESULT CKeyboardTips::PostNcDestroy() { return 0; }
LRESULT CKeyboardTips::OnDestroy() { return 0; }

// --- tip ---

int CKeyboardTips::SetAirBladderMsg(LPCWSTR title, LPCWSTR text, LPCWSTR subText, POINT anchor) {
    // Same texts at the same anchor leave early, without moving or repainting the window. The
    // answer is 1 here too, so a caller can't tell the two cases apart.
    if (m_strTitle.Compare(title) == 0 && m_strText.Compare(text) == 0 && m_strSubText.Compare(subText) == 0 &&
        m_nAnchorX == anchor.x && m_nAnchorY == anchor.y)
        return 1;
    // Null texts are stored as empty ones. A null title therefore also stops AutoFit from placing
    // the tip.
    m_strTitle = title ? title : L"";
    m_strText = text ? text : L"";
    m_strSubText = subText ? subText : L"";
    m_nAnchorX = anchor.x;
    m_nAnchorY = anchor.y;
    m_type = TIP_TYPE;
    m_mode = TIP_MODE;
    // Comes last because AutoFit paints before it returns, and OnPaint reads the texts stored
    // above.
    AutoFit();
    return 1;
}

void CKeyboardTips::SetBackMode(enumBackMode mode, int corner) {
    m_backMode = mode;
    m_nBackCorner = corner;
}

int CKeyboardTips::LoadBKImage(MString path) {
    return DeviceDraw::LoadSkinImage(path.GetString(), m_backImage, m_nBackWidth, m_nBackHeight);
}

int CKeyboardTips::LoadBKImage(UINT id, MString type) {
    // The previous image is dropped even if the new one fails to load. In that case both sizes
    // become 0, in step with the missing image.
    m_backImage.reset(MRender::LoadImageFromIDResource(id, type, Manager::m_hInstance));
    m_nBackWidth = m_backImage ? (int)m_backImage->GetWidth() : 0;
    m_nBackHeight = m_backImage ? (int)m_backImage->GetHeight() : 0;
    return m_backImage ? 1 : 0;
}

void CKeyboardTips::AutoFit() {
    // Places the tip centred over the anchor with its bottom edge on it. Were the tip 200 by 100,
    // an anchor at (500, 400) would give left 400 and top 300. Moving does not show a hidden
    // window, so a hidden tip stays hidden.
    if (m_strTitle.IsEmpty() || !IsWindowAlive()) return;
    ::MoveWindow(m_hWnd, m_nAnchorX - KEYTIPS_WIDTH / 2, m_nAnchorY - KEYTIPS_HEIGHT, KEYTIPS_WIDTH, KEYTIPS_HEIGHT,
                 TRUE);
    // Painted through WM_PAINT, so new texts reach the screen also when the window did not move.
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
}

void CKeyboardTips::SetupRegion(int radius) { LibraryWindow::SetupRoundRegion(m_hWnd, radius); }

void CKeyboardTips::LoadTempFont() {
    if (m_fontFamily) return;
    // The process loads the font once; every window keeps a copy of its family.
    const Gdiplus::FontFamily* shared = BuiltinFont::Family();
    // Without the shared family the member stays empty, and a later call tries again.
    if (!shared) return;
    std::unique_ptr<Gdiplus::FontFamily> copy(shared->Clone());
    // A GDI+ object can exist and still be in a failed state, so the status is checked before the
    // copy is kept.
    if (copy && copy->GetLastStatus() == Gdiplus::Ok) m_fontFamily = std::move(copy);
}

HFONT CKeyboardTips::MakeFont(int pixels) {
    // Starts from the system's GUI font, so weight, quality and the other fields keep its values;
    // face, character set and height are replaced below.
    LOGFONTW lf = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    const size_t room = sizeof(lf.lfFaceName) / sizeof(lf.lfFaceName[0]);
    // Copies at most 31 characters into the 32 of the face name. wcsncpy writes no terminator when
    // the name fills that space, hence the explicit 0 on the next line.
    wcsncpy(lf.lfFaceName, Manager::GetFontName().GetString(), room - 1);
    lf.lfFaceName[room - 1] = 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    // A negative height asks for the character height in pixels; a positive one would mean the
    // cell height, with internal leading included.
    lf.lfHeight = -pixels;
    return ::CreateFontIndirectW(&lf);
}

// Made on first use and kept by the member, so callers must not delete the handle. If creation
// fails, the next call tries again.
HFONT CKeyboardTips::GetGDIFont11() {
    if (!m_hFont11) m_hFont11.Reset(MakeFont(KEYTIPS_SMALL_FONT));
    return m_hFont11;
}

HFONT CKeyboardTips::GetGDIFont2() {
    if (!m_hFont2) m_hFont2.Reset(MakeFont(KEYTIPS_LARGE_FONT));
    return m_hFont2;
}

} // namespace Qelvo
