// The balloon tip: measuring and placing the text against the anchor, the
// auto-hide timer, and painting the layered window.
#include "MAirBladder.h"
#include "Manager.h"
#include "MRender.h"
#include "Folders.h"
#include "LibraryWindow.h"

#include <algorithm>
#include "PaintManager.h"
#include "BuiltinFont.h"

namespace Qelvo {

namespace {
// Text: 14-pixel regular type, opaque white, ClearType grid fitting.
constexpr Gdiplus::REAL TEXT_SIZE = 14.0f;
constexpr Gdiplus::ARGB TEXT_COLOUR = 0xFFFFFFFF;
// No wrapping; trailing spaces count when measuring.
constexpr INT TEXT_FORMAT_FLAGS = Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces;
// Left and right text margins inside the window.
constexpr int TEXT_MARGIN = 8;
// Nine-grid corner of the background skin.
constexpr int BACK_SKIN_CORNER = 6;
// Corner of the window region.
constexpr int REGION_CORNER = 3;
// Stored defaults of the back mode.
constexpr int DEFAULT_BACK_CORNER = 18;
// The mode whose balloon stays on focus loss and draws two lines fewer.
constexpr AIRBLADDER_MODE MODE_STICKY = AIRBLADDER_MODE_5;

int CountLines(const MString& text) {
    // Counts line feeds plus one, so an empty text is one line and a trailing line feed adds
    // another: "a\n" counts as 2.
    int n = 1;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] == L'\n') ++n;
    return n;
}
} // namespace

// The font family stays null until OnInitDialog. The starting values count as the current message,
// so a first SetAirBladderMsg that matches them all returns without placing the window.
MAirBladder::MAirBladder()
    : m_strText(),
      m_nAnchorX(0),
      m_nAnchorY(0),
      m_type(AIRBLADDER_TYPE_DEFAULT),
      m_mode(AIRBLADDER_MODE_3),
      m_pFontFamily(nullptr),
      m_pStringFormat(new Gdiplus::StringFormat(TEXT_FORMAT_FLAGS)),
      m_pBackImage(nullptr),
      m_nBackWidth(0),
      m_nBackHeight(0),
      m_pArrowTImage(nullptr),
      m_nArrowTWidth(0),
      m_nArrowTHeight(0),
      m_pArrowLImage(nullptr),
      m_nArrowLWidth(0),
      m_nArrowLHeight(0),
      m_pArrowRImage(nullptr),
      m_nArrowRWidth(0),
      m_nArrowRHeight(0),
      m_backMode(BACK_MODE_NINEGRID),
      m_nBackCorner(DEFAULT_BACK_CORNER),
      m_nLineCount(1) {
    m_pStringFormat->SetAlignment(Gdiplus::StringAlignmentNear);
    m_pStringFormat->SetLineAlignment(Gdiplus::StringAlignmentNear);
}

MAirBladder::~MAirBladder() {
    // A window outliving its object would tick and paint into freed memory.
    if (IsWindowAlive()) ::KillTimer(m_hWnd, AIRBLADDER_TIMER_ID);
    // Destroying the window comes before the deletes below, since a paint during destruction would
    // use the images, font family and string format.
    LibraryWindow::ReleaseWindow(m_hWnd, this, nullptr);
    delete m_pBackImage;
    delete m_pArrowTImage;
    delete m_pArrowLImage;
    delete m_pArrowRImage;
    delete m_pFontFamily;
    delete m_pStringFormat;
}

// --- MWindow ---

LRESULT MAirBladder::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // There is no paint manager here, so what the map does not answer goes straight to the
    // previous procedure. The map options add the focus messages, which OnKillFocus needs to hide
    // the balloon.
    LRESULT answer = 0;
    if (LibraryWindow::CallHandlers<LibraryWindow::MAP_FOCUS | LibraryWindow::MAP_NCDESTROY>(*this, msg, wParam, lParam,
                                                                                          answer))
        return answer;
    return CallWindowProcW(m_pPrevProc, m_hWnd, msg, wParam, lParam);
}

BOOL MAirBladder::PreTranslateMessage(MSG*) { return FALSE; }

BOOL MAirBladder::OnInitDialog() {
    // Must run before the check below, which only fills a family that is still null.
    LoadTempFont();
    // Without the built-in font the system's sans-serif family stands in.
    if (!m_pFontFamily) {
        const Gdiplus::FontFamily* generic = Gdiplus::FontFamily::GenericSansSerif();
        // The generic family is a shared GDI+ object that must not be deleted, while the
        // destructor deletes m_pFontFamily, so a clone is kept. If cloning fails too, the family
        // stays null: AutoFit then measures 0 and Render draws no text.
        Gdiplus::FontFamily* copy = generic ? generic->Clone() : nullptr;
        if (copy && copy->GetLastStatus() == Gdiplus::Ok) m_pFontFamily = copy;
        else delete copy;
    }
    return TRUE;
}

// --- window events ---

LRESULT MAirBladder::OnUserCloseWindow(WPARAM wParam, LPARAM lParam) {
    LibraryWindow::PostClose(m_hWnd, wParam, lParam);
    return 1;
}

void MAirBladder::CloseWindow() { LibraryWindow::PostClose(m_hWnd); }

LRESULT MAirBladder::OnCreate(CREATESTRUCT*) {
    LibraryWindow::ApplyToolWindowStyle(m_hWnd);
    return 1;
}

LRESULT MAirBladder::OnSize(UINT, int, int) {
    // Shaping and repainting wait until a minimised window is restored.
    if (!IsWindowAlive() || ::IsIconic(m_hWnd)) return 1;
    // Maximised windows get square corners through a corner of 0.
    SetupRegion(::IsZoomed(m_hWnd) ? 0 : REGION_CORNER);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return 1;
}

// The mouse has no effect on the balloon: these handlers change no state, and the messages that
// the map routes to them go on to the previous procedure.
LRESULT MAirBladder::OnMouseMove(UINT, MPoint) { return 0; }
LRESULT MAirBladder::OnMouseLeave(WPARAM, LPARAM) { return 0; }
LRESULT MAirBladder::OnMouseHover(WPARAM, LPARAM) { return 0; }
LRESULT MAirBladder::OnMouseWheel(UINT, short, MPoint) { return 0; }
LRESULT MAirBladder::OnLButtonDown(UINT, MPoint) { return 0; }
LRESULT MAirBladder::OnLButtonUp(UINT, MPoint) { return 0; }
LRESULT MAirBladder::OnLButtonDblClk(UINT, MPoint) { return 0; }
LRESULT MAirBladder::OnRButtonDown(UINT, MPoint) { return 0; }
LRESULT MAirBladder::OnRButtonUp(UINT, MPoint) { return 0; }
LRESULT MAirBladder::OnRButtonDblClk(UINT, MPoint) { return 0; }
LRESULT MAirBladder::OnKeyDown(UINT, UINT, UINT) { return 0; }
LRESULT MAirBladder::OnNcHitTest(MPoint) { return 0; }
LRESULT MAirBladder::OnGetMinMaxInfo(MINMAXINFO*) { return 0; }
LRESULT MAirBladder::OnNcCalcSize(WPARAM, LPARAM) { return 0; }
LRESULT MAirBladder::OnNcActivate(WPARAM) { return 1; }
LRESULT MAirBladder::OnSetFocus(MWindow*) { return 1; }

LRESULT MAirBladder::OnKillFocus(MWindow*) {
    // In the sticky mode the balloon stays visible. The timer is stopped in either case, so a
    // sticky balloon that has lost focus is no longer hidden by it.
    if (m_mode != MODE_STICKY && IsWindowAlive()) ::ShowWindow(m_hWnd, SW_HIDE);
    KillTimer(AIRBLADDER_TIMER_ID);
    return 1;
}

LRESULT MAirBladder::OnWindowPosChanging(WINDOWPOS*) { return 0; }
LRESULT MAirBladder::OnWindowPosChanged(WINDOWPOS*) { return 1; }

LRESULT MAirBladder::OnPaint() {
    // Checked here because AutoFit also calls this directly, without a WM_PAINT and perhaps before
    // the window exists.
    if (!IsWindowAlive() || ::IsIconic(m_hWnd)) return 1;
    LibraryWindow::PaintLayered(*this, [this](HDC dc, int cw, int ch) { Render(dc, cw, ch); });
    return 1;
}

void MAirBladder::OnTimer(UINT id) {
    if (id != AIRBLADDER_TIMER_ID) return;
    // Window timers repeat, so the first tick stops the timer and makes it a single delay.
    KillTimer(AIRBLADDER_TIMER_ID);
    if (IsWindowVisible()) ::ShowWindow(m_hWnd, SW_HIDE);
}

LRESULT MAirBladder::OnNcPaint(HRGN) { return 0; }
LRESULT MAirBladder::OnClose() { return 1; }
LRESULT MAirBladder::PostNcDestroy() { return 0; }

LRESULT MAirBladder::OnDestroy() {
    // Stopped while the handle is still valid.
    KillTimer(AIRBLADDER_TIMER_ID);
    return 0;
}

// --- messages ---

int MAirBladder::SetAirBladderMsg(LPCWSTR text, POINT anchor, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode) {
    // A null text counts as an empty one.
    LPCWSTR value = text ? text : L"";
    // An identical message returns at once: the window is not moved or repainted, and a running
    // hide timer is not restarted. Changing any one of the five values goes through the whole
    // update.
    if (m_strText.Compare(value) == 0 && m_nAnchorX == anchor.x && m_nAnchorY == anchor.y && m_type == type &&
        m_mode == mode)
        return 1;
    // AutoFit only ever switches to centred, so the alignment is reset here. Otherwise a text of
    // several lines after a single-line one would stay centred.
    m_pStringFormat->SetAlignment(Gdiplus::StringAlignmentNear);
    m_pStringFormat->SetLineAlignment(Gdiplus::StringAlignmentNear);
    m_strText = value;
    m_nAnchorX = anchor.x;
    m_nAnchorY = anchor.y;
    m_type = type;
    m_mode = mode;
    // AutoFit reads the text, anchor and mode from the fields, so they must be stored first.
    AutoFit();
    // Setting a timer with the same id replaces the running one, so a new message gets the full
    // delay.
    if (m_type != AIRBLADDER_TYPE_KEEP && IsWindowAlive()) SetTimer(AIRBLADDER_TIMER_ID, AIRBLADDER_HIDE_DELAY_MS, nullptr);
    return 1;
}

MRect MAirBladder::PlaceAgainstAnchor(POINT anchor, AIRBLADDER_MODE mode, int w, int h) {
    // The examples below use the anchor 200, 200 and a text block of w = 80 and h = 20. Mode 1
    // puts the top left corner on the anchor and gives 200, 200, 320, 240.
    const int x = anchor.x, y = anchor.y;
    switch (mode) {
    case AIRBLADDER_MODE_1: return MRect(x, y, x + w + 40, y + h + 20);
    // To the left, with the right edge on the anchor: 80, 173, 200, 213.
    case AIRBLADDER_MODE_2: return MRect(x - w - 40, y - 27, x, y + h - 7);
    // Below, starting 25 pixels left of the anchor: 175, 200, 295, 250.
    case AIRBLADDER_MODE_3: return MRect(x - 25, y, x + w + 15, y + h + 30);
    case AIRBLADDER_MODE_4: {
        // Centred above, with the bottom edge on the anchor. Half of 80 + 30 is 55, so left is 145
        // and the result is 145, 160, 255, 200.
        int left = x - (w + 30) / 2;
        return MRect(left, y - h - 20, left + w + 30, y);
    }
    // The height is h - 35, so it needs a taller block. With h = 60 the result is 200, 190, 320,
    // 215, while h = 20 gives -15, which AutoFit raises to 0.
    case AIRBLADDER_MODE_5: return MRect(x, y - 10, x + w + 40, y + h - 45);
    // An unknown mode gives an empty rectangle, and the window shrinks to nothing.
    default: return MRect(0, 0, 0, 0);
    }
}

void MAirBladder::AutoFit() {
    // An empty text leaves the window's size and place as they were.
    if (m_strText.IsEmpty()) return;
    int w = 0, lineHeight = 0;
    if (const Gdiplus::FontFamily* family = GetTextFamily()) {
        Gdiplus::Font font(family, TEXT_SIZE, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
        // The height is used as that of one line and multiplied by the line count below. Render
        // measures with the same font and format, and both must stay alike or the text no longer
        // fits the window.
        Gdiplus::Size bounds = MRender::GetTextBounds(font, *m_pStringFormat, m_strText);
        w = bounds.Width;
        lineHeight = bounds.Height;
    }
    int n = CountLines(m_strText);
    // A single line, and any text in mode 4, is centred in both directions. Other texts keep the
    // alignment that SetAirBladderMsg has just reset.
    if (n == 1 || m_mode == AIRBLADDER_MODE_4) {
        m_pStringFormat->SetAlignment(Gdiplus::StringAlignmentCenter);
        m_pStringFormat->SetLineAlignment(Gdiplus::StringAlignmentCenter);
    }
    // Sticky with three lines stores 1, and with one line stores -1, which Render skips. The
    // window is still placed with the full count n.
    m_nLineCount = m_mode == MODE_STICKY ? n - 2 : n;
    MRect rc = PlaceAgainstAnchor(POINT{m_nAnchorX, m_nAnchorY}, m_mode, w, n * lineHeight);
    // A bottom above the top (mode 5 with one line) leaves the window empty.
    MoveWindow(rc.left, rc.top, std::max(0, rc.Width()), std::max(0, rc.Height()), TRUE);
    // Painted directly, because a move to an unchanged rectangle need not cause a WM_PAINT and the
    // new text would not show.
    OnPaint();
}

// --- skin ---

int MAirBladder::KeepImage(Gdiplus::Image* image, Gdiplus::Image*& slot, int& width, int& height) {
    // Takes ownership of image in every case. The old image is deleted and the slot and sizes are
    // cleared first, so each early return leaves an empty slot and no dangling pointer. Image must
    // not be the one already in the slot.
    delete slot;
    slot = nullptr;
    width = height = 0;
    if (!image) return 0;
    // An image that exists but failed to load is deleted here, as no caller keeps a pointer to it.
    if (image->GetLastStatus() != Gdiplus::Ok) {
        delete image;
        return 0;
    }
    slot = image;
    width = (int)image->GetWidth();
    height = (int)image->GetHeight();
    return 1;
}

// The path is relative to the skin folder. As in the other loaders, the result is 1 when an image
// is held and 0 when the slot ended up empty.
int MAirBladder::LoadBKImage(MString path) {
    return KeepImage(MRender::LoadImageFromFile(GetSkinFolder() + path), m_pBackImage, m_nBackWidth, m_nBackHeight);
}
// Reads from the resources of the module in Manager::m_hInstance, which must be set before the
// call.
int MAirBladder::LoadBKImage(UINT id, MString type) {
    return KeepImage(MRender::LoadImageFromIDResource(id, type, Manager::m_hInstance), m_pBackImage, m_nBackWidth,
                     m_nBackHeight);
}
int MAirBladder::LoadArrowLImage(MString path) {
    return KeepImage(MRender::LoadImageFromFile(GetSkinFolder() + path), m_pArrowLImage, m_nArrowLWidth,
                     m_nArrowLHeight);
}
int MAirBladder::LoadArrowLImage(UINT id, MString type) {
    return KeepImage(MRender::LoadImageFromIDResource(id, type, Manager::m_hInstance), m_pArrowLImage,
                     m_nArrowLWidth, m_nArrowLHeight);
}
int MAirBladder::LoadArrowRImage(MString path) {
    return KeepImage(MRender::LoadImageFromFile(GetSkinFolder() + path), m_pArrowRImage, m_nArrowRWidth,
                     m_nArrowRHeight);
}
int MAirBladder::LoadArrowRImage(UINT id, MString type) {
    return KeepImage(MRender::LoadImageFromIDResource(id, type, Manager::m_hInstance), m_pArrowRImage,
                     m_nArrowRWidth, m_nArrowRHeight);
}
int MAirBladder::LoadArrowTImage(MString path) {
    return KeepImage(MRender::LoadImageFromFile(GetSkinFolder() + path), m_pArrowTImage, m_nArrowTWidth,
                     m_nArrowTHeight);
}
int MAirBladder::LoadArrowTImage(UINT id, MString type) {
    return KeepImage(MRender::LoadImageFromIDResource(id, type, Manager::m_hInstance), m_pArrowTImage,
                     m_nArrowTWidth, m_nArrowTHeight);
}

void MAirBladder::SetBackMode(enumBackMode mode, int corner) {
    m_backMode = mode;
    m_nBackCorner = corner;
}

void MAirBladder::SetupRegion(int corner) { LibraryWindow::SetupRoundRegion(m_hWnd, corner); }

// --- state ---

const Gdiplus::FontFamily* MAirBladder::GetTextFamily() const { return m_pFontFamily; }

// Reports what AutoFit chose for the current message, either near or centred.
Gdiplus::StringAlignment MAirBladder::GetTextAlignment() const { return m_pStringFormat->GetAlignment(); }

void MAirBladder::LoadTempFont() {
    // Keeps a family already held, so repeated calls neither leak nor replace it.
    if (m_pFontFamily) return;
    // The process loads the font once; every balloon keeps a copy of its family.
    const Gdiplus::FontFamily* shared = BuiltinFont::Family();
    // Leaves the family null, which is what makes OnInitDialog look for a substitute.
    if (!shared) return;
    Gdiplus::FontFamily* copy = shared->Clone();
    if (copy && copy->GetLastStatus() == Gdiplus::Ok)
        m_pFontFamily = copy;
    else
        delete copy;
}

void MAirBladder::Render(HDC dc, int cw, int ch) {
    ::SetBkMode(dc, TRANSPARENT);
    Gdiplus::Graphics graphics(dc);
    // Without a skin no backdrop is painted, and the text is drawn on the bare surface.
    if (m_pBackImage && m_pBackImage->GetLastStatus() == Gdiplus::Ok)
        MRender::DrawImageFrame(graphics, m_pBackImage, MRect(0, 0, cw - 1, ch - 1), 0, 0, m_nBackWidth,
                                m_nBackHeight, BACK_SKIN_CORNER);
    const Gdiplus::FontFamily* family = GetTextFamily();
    // Mode 5 keeps two lines fewer: with one or two lines nothing is left to draw.
    if (m_strText.IsEmpty() || !family || m_nLineCount < 1) return;
    Gdiplus::Font font(family, TEXT_SIZE, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
    Gdiplus::Size bounds = MRender::GetTextBounds(font, *m_pStringFormat, m_strText);
    // The count comes from AutoFit, so it belongs to the text last placed.
    const int n = m_nLineCount, h = bounds.Height;
    // Centres n lines vertically and moves them down one pixel for each line after the first. With
    // ch = 60, h = 20 and n = 2, y is (60 - 40) * 0.5 + 1 = 11 and the height is 42. The width
    // leaves 8 pixels on each side, so 120 gives 104.
    Gdiplus::RectF layout((Gdiplus::REAL)TEXT_MARGIN, (Gdiplus::REAL)((ch - n * h) * 0.5f + n - 1),
                          (Gdiplus::REAL)(cw - 2 * TEXT_MARGIN), (Gdiplus::REAL)(n * h + 2));
    Gdiplus::SolidBrush brush{Gdiplus::Color(TEXT_COLOUR)};
    graphics.DrawString(m_strText.GetString(), m_strText.GetLength(), &font, layout, m_pStringFormat, &brush);
}

} // namespace Qelvo
