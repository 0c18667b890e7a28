/*
 * Gives a window a shadow by placing a separate layered window behind it and subclassing the
 * parent, so that the parent's own messages move, redraw, show or hide that window. Messages enter
 * through ParentProc, which finds the shadow by window handle and passes them to OnParentMessage;
 * redraws go through Update, which has DrawShadowBitmap fill a 32-bit surface either from an image
 * or from the ShadowMath routines. The handle map and the forwarder map are shared by all shadows
 * and used under one lock, while m_status decides whether a redraw happens at all. Initialize must
 * have registered the window class, and ShowShadow must have been given a non-zero value, before
 * Create has any effect.
 */
#include "MShadow.h"
#include "ShadowMath.h"
#include "Folders.h"
#include "MRender.h"
#include "Manager.h"
#include "PaintManager.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace Qelvo {

namespace {

constexpr const wchar_t* SHADOW_CLASS_NAME = L"ShadowWnd";
constexpr const wchar_t* SHADOW_IMAGE_RESOURCE_TYPE = L"PNG";

// Guards the shadow map and the forwarders: windows of several UI threads may cast shadows.
CriticalSection& MapLock() {
    static CriticalSection lock;
    return lock;
}

// Parents whose shadow went away while another procedure was subclassed over
// ours: our procedure stays in their chain and passes their messages on to
// the procedure it replaced.
std::map<HWND, WNDPROC>& Forwarders() {
    // Read and changed only with MapLock held. An entry ends when Create takes the parent over
    // again or when the parent gets WM_NCDESTROY.
    static std::map<HWND, WNDPROC> forwarders;
    return forwarders;
}

} // namespace

// ===== pure computations =====

namespace ShadowMath {

// Derives the whole status from the window style. A hidden parent gives only the enabled bit; a
// minimized or maximized one counts as visible but its shadow is not shown, so a later restore in
// WM_SIZE can bring the shadow back.
BYTE StatusFromStyle(LONG_PTR style) {
    if (!(style & WS_VISIBLE)) return STATUS_ENABLED;
    if (style & (WS_MINIMIZE | WS_MAXIMIZE)) return STATUS_ENABLED | STATUS_PARENT_VISIBLE;
    return STATUS_ENABLED | STATUS_SHOWN | STATUS_PARENT_VISIBLE;
}

// Scales each channel by alpha / 255, rounding down, with red in bits 16 to 23 and blue in the low
// byte. For colour 0xFF8000 and alpha 128 the result is 0x804000. The top byte comes back zero, so
// callers add the alpha themselves.
DWORD PreMultiply(DWORD colour, BYTE alpha) {
    DWORD r = ((colour >> 16) & 0xFF) * alpha / 255;
    DWORD g = ((colour >> 8) & 0xFF) * alpha / 255;
    DWORD b = (colour & 0xFF) * alpha / 255;
    return (r << 16) | (g << 8) | b;
}

// Reduces a region to one left and right bound per row. Gaps inside a row are lost: rectangles 0
// to 10 and 20 to 30 on the same row become the span 0 to 30. On bad sizes or failed region calls
// the rows stay empty.
std::vector<Span> ParentSpans(HRGN region, int width, int height) {
    // The start value {width, 0} is an empty span that also suits the min and max below: the first
    // rectangle on a row replaces both ends.
    std::vector<Span> spans(height > 0 ? height : 0, Span{width, 0});
    if (!region || width <= 0 || height <= 0) return spans;
    // A call without a buffer returns the number of bytes needed, which varies with the number of
    // rectangles.
    DWORD bytes = GetRegionData(region, 0, nullptr);
    if (bytes < sizeof(RGNDATAHEADER)) return spans;
    std::vector<BYTE> buffer(bytes);
    RGNDATA* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (GetRegionData(region, bytes, data) == 0) return spans;
    // A row's first and last pixel inside the region are its leftmost and
    // rightmost rectangle edges among the rectangles that cover the row.
    const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
    for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        // Clipping to the window keeps y a valid index into spans, even when the region reaches
        // beyond the window.
        int left = std::max<int>(rects[i].left, 0), right = std::min<int>(rects[i].right, width);
        int top = std::max<int>(rects[i].top, 0), bottom = std::min<int>(rects[i].bottom, height);
        if (left >= right) continue;
        for (int y = top; y < bottom; ++y) {
            spans[y].left = std::min(spans[y].left, left);
            spans[y].right = std::max(spans[y].right, right);
        }
    }
    return spans;
}

// The size is added on both sides: a width of 100 with size 5 gives 110, and with size -5 gives
// 90.
SIZE ComputedShadowSize(int width, int height, int size) { return SIZE{width + 2 * size, height + 2 * size}; }

namespace {

// A top-down view of a bottom-up 32-bit bitmap that ignores writes outside it.
class ShadowBitmap {
public:
    ShadowBitmap(DWORD* pixels, int width, int height) : m_pixels(pixels), m_width(width), m_height(height) {}
    bool Contains(int x, int y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }
    // Row 0 is the top row and lies last in memory. There is no bounds check here, so callers clip
    // first, as FillRow and Stamp do.
    DWORD& At(int x, int y) { return m_pixels[(size_t)(m_height - 1 - y) * m_width + x]; }
    // Sets pixels from to to - 1 of row y.
    void FillRow(int y, int from, int to, DWORD value) {
        if (y < 0 || y >= m_height) return;
        from = std::max(from, 0);
        to = std::min(to, m_width);
        for (int x = from; x < to; ++x) At(x, y) = value;
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    DWORD* m_pixels;
    int m_width;
    int m_height;
};

// The soft disc laid along the edges of the shadow's core.
class ShadowKernel {
public:
    // Builds a disc that is fully dark inside the solid radius and fades linearly to its rim. With
    // sharpness 5, size 0 and darkness 150, the solid radius is 0 and the alpha is 150 at the
    // centre and 75 at distance 3. Dividing by sharpness + 1 keeps the divisor above zero when
    // sharpness is 0. Darkness must already be within 0 to 255, because the alpha is narrowed to a
    // byte.
    ShadowKernel(int sharpness, int size, int darkness, DWORD colour)
        : m_radius(std::max(sharpness, size)), m_side(2 * m_radius + 1), m_values((size_t)m_side * m_side, 0) {
        int solid = std::max(0, size - sharpness);
        for (int dy = -m_radius; dy <= m_radius; ++dy) {
            for (int dx = -m_radius; dx <= m_radius; ++dx) {
                double r = std::sqrt((double)(dx * dx + dy * dy));
                int alpha = 0;
                if (r < solid)
                    alpha = darkness;
                else if (r <= m_radius)
                    alpha = (int)(darkness * (1.0 - (r - solid) / (sharpness + 1)));
                else
                    continue;
                // Alpha sits in the top byte, so comparing two values of the same colour as plain
                // integers compares their alpha first. Stamp relies on this.
                m_values[(size_t)(dy + m_radius) * m_side + (dx + m_radius)] =
                    ((DWORD)alpha << 24) | PreMultiply(colour, (BYTE)alpha);
            }
        }
    }
    int Radius() const { return m_radius; }
    // Lays the kernel centred on (cx, cy): each pixel keeps the larger value.
    void Stamp(ShadowBitmap& bitmap, int cx, int cy) const {
        for (int dy = -m_radius; dy <= m_radius; ++dy) {
            int y = cy + dy;
            if (y < 0 || y >= bitmap.Height()) continue;
            const DWORD* row = &m_values[(size_t)(dy + m_radius) * m_side];
            for (int dx = -m_radius; dx <= m_radius; ++dx) {
                int x = cx + dx;
                if (x < 0 || x >= bitmap.Width()) continue;
                DWORD value = row[dx + m_radius];
                DWORD& pixel = bitmap.At(x, y);
                // Taking the larger value instead of adding keeps overlapping stamps from building
                // up darker than the kernel itself.
                if (value > pixel) pixel = value;
            }
        }
    }

private:
    int m_radius;
    int m_side;
    std::vector<DWORD> m_values;
};

} // namespace

// Shrinks the parent's shape to a core, runs the kernel along the core's edge, then fills the
// core. The result reaches size pixels beyond the parent: with sharpness 5 and size 2 the core
// loses 3 pixels per side and the kernel adds 5 back, a net 2. The pixel buffer must be zeroed and
// hold ComputedShadowSize pixels, since stamps are compared with what is already there.
void ComputeSoftShadow(const std::vector<Span>& spans, int width, int height, const SoftShadowParams& params,
                       DWORD* pixels) {
    const int s = params.size, k = std::max(params.sharpness, 0);
    const int ox = params.xOffset, oy = params.yOffset;
    const SIZE shadowSize = ComputedShadowSize(width, height, s);
    const int nW = shadowSize.cx, nH = shadowSize.cy;
    // The span count must match the height because the fill step indexes spans by parent row.
    if (!pixels || width <= 0 || height <= 0 || nW <= 0 || nH <= 0 || (int)spans.size() != height) return;
    ShadowBitmap bitmap(pixels, nW, nH);
    const DWORD darkness = (DWORD)std::min(std::max(params.darkness, 0), 255);

    // Anchor list: the parent's rows moved into shadow columns, framed by
    // empty rows; anchor y + 1 + first describes shadow row y.
    const Span empty{width, 0};
    const int M = std::max(height, nH);
    // For a negative size the shadow is smaller than the parent, and its row 0 lies -size rows
    // below the parent's top. With size -3, shadow row 0 is parent row 3, stored at anchor 4.
    // Keeping the outer rows lets the erosion see the real shape.
    const int first = std::max(0, -s);
    // The two extra entries are the empty frame, so reading i - 1 and i + 1 stays inside the
    // vector for rows 1 to M.
    std::vector<Span> anchors((size_t)M + 2, empty);
    for (int py = 0; py < height; ++py) {
        const Span& parent = spans[py];
        if (parent.IsEmpty()) continue;
        int index = (s > 0 ? s + 1 : 1) + py;
        if (index >= 1 && index <= M) anchors[index] = Span{parent.left + s, parent.right + s};
    }

    // Erode whole rows down to the solid core.
    std::vector<Span> next(anchors.size(), empty);
    // Each pass takes one pixel off every side. A row beside an empty one becomes empty itself,
    // which is how the top and bottom shrink. When size is at least the sharpness no pass runs and
    // the core is the parent's full shape.
    for (int pass = 0; pass < k - s; ++pass) {
        for (int i = 1; i <= M; ++i) {
            const Span &a = anchors[i - 1], &b = anchors[i], &c = anchors[i + 1];
            // Results go to a second vector because the next row still needs this row's old value.
            // Both vectors keep their empty frame entries, as only rows 1 to M are written.
            next[i].left = std::max(std::max(a.left, b.left), c.left) + 1;
            next[i].right = std::min(std::min(a.right, b.right), c.right) - 1;
        }
        anchors.swap(next);
    }
    auto core = [&](int y) -> const Span& { return anchors[(size_t)(y + 1 + first)]; };

    // Lay the soft kernel along the left and right ends of each core row
    // (wherever the rows above and below do not cover it).
    const ShadowKernel kernel(k, s, (int)darkness, params.colour);
    const int R = kernel.Radius();
    // After the erosion the core lies within these rows, so a kernel centred on any of them fits
    // the bitmap vertically.
    for (int y = R; y <= nH - R - 1; ++y) {
        const Span& row = core(y);
        if (row.IsEmpty()) continue;
        const Span& above = anchors[(size_t)(y + first)];
        const Span& below = anchors[(size_t)(y + 2 + first)];
        int x = row.left;
        // If the rows above, here and below start at columns 10, 7 and 5, columns 7 to 10 are
        // stamped. On a straight edge that is a single column. When a neighbour is empty, the two
        // loops together stamp the whole row, which draws the top and bottom edges.
        const int leftEnd = std::min(std::max(above.left, below.left) + 1, row.right);
        for (; x < leftEnd; ++x) kernel.Stamp(bitmap, x, y);
        x = std::max(x, std::min(above.right, below.right) - 1);
        for (; x < row.right; ++x) kernel.Stamp(bitmap, x, y);
    }

    // Fill the core solid, leaving the area under the parent itself clear.
    const DWORD fill = (darkness << 24) | PreMultiply(params.colour, (BYTE)darkness);
    // The range covers both the core's rows and the parent's rows, so soft pixels under the parent
    // are cleared even where the core has none. With size 5, sharpness 5, y offset 3 and height
    // 100, the parent covers shadow rows 2 to 101 and the loop runs from 2 to 104.
    const int yFrom = std::max(0, std::min(R, std::max(0, s - oy)));
    const int yTo = std::min(nH, std::max(nH - R, std::min(height + s - oy, nH)));
    for (int y = yFrom; y < yTo; ++y) {
        const Span& row = core(y);
        // Converts a shadow row to a parent row: the shadow window starts size pixels above the
        // parent and is then moved down by the y offset, as in ShadowWindowRect. The two must
        // agree or the cleared area no longer matches the parent.
        const int py = y + oy - s;
        if (py < 0 || py >= height) {
            if (!row.IsEmpty()) bitmap.FillRow(y, row.left, row.right, fill);
            continue;
        }
        // The parent's span in shadow columns. For an empty parent row lp is greater than rp, so
        // nothing is cleared and the two fills together cover the whole core row.
        const int lp = spans[py].left + s - ox, rp = spans[py].right + s - ox;
        bitmap.FillRow(y, row.left, std::min(lp, row.right), fill);
        bitmap.FillRow(y, std::max(0, lp), std::min(rp, nW), 0);
        bitmap.FillRow(y, std::max(row.left, rp), row.right, fill);
    }
}

// Image shadows grow by their margins and ignore size and offsets. Computed ones shift by the
// offset and grow by size: a parent from x 100 to 300 with offset 3 and size 5 gives 98 to 308.
RECT ShadowWindowRect(const RECT& parent, bool useImage, const RECT& margins, int size, int xOffset, int yOffset) {
    if (useImage)
        return RECT{parent.left - margins.left, parent.top - margins.top, parent.right + margins.right,
                    parent.bottom + margins.bottom};
    const int left = parent.left + xOffset - size, top = parent.top + yOffset - size;
    const SIZE s = ComputedShadowSize(parent.right - parent.left, parent.bottom - parent.top, size);
    return RECT{left, top, left + s.cx, top + s.cy};
}

} // namespace ShadowMath

// ===== MShadow =====

using namespace ShadowMath;

bool MShadow::s_bHasInit = false;

MShadow::MShadow()
    : m_pManager(nullptr), m_hWnd(nullptr), m_pOldProc(nullptr), m_status(0), m_bUseImage(0), m_bShow(0),
      m_bDisabled(0), m_nImageWidth(0), m_nImageHeight(0), m_nDarkness(kDefaultDarkness),
      m_nSharpness(kDefaultSharpness), m_nSize(kDefaultSize), m_nxOffset(kDefaultOffset),
      m_nyOffset(kDefaultOffset), m_wLastWidth(0), m_wLastHeight(0), m_bUpdate(0), m_color(0), m_uImageId(0),
      m_rcMargins{0, 0, 0, 0}, m_hParent(nullptr) {}

MShadow::~MShadow() {
    // Unhook first, so nothing the parent does while the shadow window goes
    // reaches this object.
    Detach(false);
    if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
}

// Holds plain pointers without owning them; Detach removes the entry before its object goes.
// Callers hold MapLock.
std::map<HWND, MShadow*>& MShadow::GetShadowMap() {
    static std::map<HWND, MShadow*> map;
    return map;
}

// Returns 0 when an earlier call already ran and force is not set.
int MShadow::Initialize(HINSTANCE instance, bool force) {
    if (s_bHasInit && !force) return 0;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    // The shadow window has no behaviour of its own: what it does is driven by the messages of its
    // parent.
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = SHADOW_CLASS_NAME;
    RegisterClassExW(&wc);  // fails harmlessly when the class exists already
    s_bHasInit = true;
    return 1;
}

// Does nothing unless showing was switched on, and leaves an existing shadow on the same parent as
// it is. The object is filled in and entered in the map before the parent is hooked, so ParentProc
// can find it from the first message.
void MShadow::Create(PaintManager* manager) {
    if (!m_bShow || !manager) return;
    HWND parent = manager->GetPaintWnd();
    if (!parent || !IsWindow(parent)) return;
    {
        // One shadow per parent: subclassing twice would chain our procedure to itself.
        Lock lock(MapLock());
        if (GetShadowMap().count(parent)) return;
    }
    // Moving to another window: let go of the previous one first.
    if (m_hParent) Detach(false);
    if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
    m_hWnd = nullptr;

    const LONG_PTR parentStyle = GetWindowLongPtrW(parent, GWL_STYLE);
    // The layered style is what UpdateLayeredWindow needs, and the transparent style lets mouse
    // input pass to the windows below.
    HWND wnd = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT, SHADOW_CLASS_NAME, nullptr,
                               WS_POPUP | WS_BORDER | WS_SYSMENU | (parentStyle & WS_DLGFRAME), CW_USEDEFAULT, 0, 0,
                               0, parent, nullptr, Manager::m_hInstance, nullptr);
    if (!wnd) return;  // no shadow window: leave the parent alone
    m_pManager = manager;
    m_hWnd = wnd;
    m_hParent = parent;
    m_bUpdate = 0;
    m_wLastWidth = m_wLastHeight = 0;
    WNDPROC forwarded = nullptr;
    {
        // Registering the shadow and dropping the forwarder under one lock means ParentProc finds
        // the parent in one map or the other at every moment.
        Lock lock(MapLock());
        GetShadowMap()[parent] = this;
        auto it = Forwarders().find(parent);
        if (it != Forwarders().end()) {
            forwarded = it->second;
            Forwarders().erase(it);
        }
    }

    m_status = StatusFromStyle(parentStyle);
    if (m_status & STATUS_SHOWN) {
        ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
        Update(parent);
    }

    if (forwarded) {
        // Our procedure is still in the parent's chain from an earlier shadow:
        // it now serves this one and goes on to the same procedure.
        m_pOldProc = forwarded;
    } else {
        m_pOldProc = (WNDPROC)SetWindowLongPtrW(parent, GWLP_WNDPROC, (LONG_PTR)&MShadow::ParentProc);
    }
}

// Removes the map entry and the hook. The old procedure is put back only while ours is the
// outermost, since otherwise that would cut off whoever subclassed later. With parentGoing set no
// forwarder is left behind, because the window is receiving its last message. Calling it again
// does nothing, as m_hParent is null by then.
void MShadow::Detach(bool parentGoing) {
    HWND parent = m_hParent;
    if (!parent) return;
    {
        Lock lock(MapLock());
        auto& map = GetShadowMap();
        auto it = map.find(parent);
        if (it != map.end() && it->second == this) map.erase(it);
        if (IsWindow(parent) && m_pOldProc) {
            if ((WNDPROC)GetWindowLongPtrW(parent, GWLP_WNDPROC) == &MShadow::ParentProc)
                SetWindowLongPtrW(parent, GWLP_WNDPROC, (LONG_PTR)m_pOldProc);
            else if (!parentGoing)
                Forwarders()[parent] = m_pOldProc;  // subclassed over us: keep passing messages on
        }
    }
    m_hParent = nullptr;
    m_pOldProc = nullptr;
}

void MShadow::ShowShadow(int show) { m_bShow = show; }
int MShadow::IsShowShadow() const { return m_bShow; }
int MShadow::IsDisableShadow() const { return m_bDisabled; }

// The hook stays in place while disabled, but ParentProc no longer passes messages to
// OnParentMessage. The status can therefore be out of date, so enabling again works it out afresh
// from the parent's current style.
void MShadow::DisableShadow(int disable) {
    m_bDisabled = disable;
    if (!m_hWnd || !IsWindow(m_hWnd)) return;
    if (disable) {
        HideShadowWindow();
        return;
    }
    m_status = StatusFromStyle(GetWindowLongPtrW(m_hParent, GWL_STYLE));
    if (m_status & STATUS_SHOWN) {
        ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
        Update(m_hParent);
    }
}

// Like the other range-checked setters, it returns 0 and changes nothing for a bad value, and
// redraws only if the shadow is on screen. Before Create the value is simply kept.
int MShadow::SetSize(int size) {
    if (!IsSizeInRange(size)) return 0;
    m_nSize = (signed char)size;
    UpdateIfShown();
    return 1;
}

int MShadow::SetSharpness(UINT sharpness) {
    if (!IsSharpnessInRange(sharpness)) return 0;
    m_nSharpness = (BYTE)sharpness;
    UpdateIfShown();
    return 1;
}

int MShadow::SetDarkness(UINT darkness) {
    if (!IsDarknessInRange(darkness)) return 0;
    m_nDarkness = (BYTE)darkness;
    UpdateIfShown();
    return 1;
}

// Both values are checked before either is stored, so a bad y does not leave a new x behind.
int MShadow::SetPosition(int x, int y) {
    if (!IsOffsetInRange(x) || !IsOffsetInRange(y)) return 0;
    m_nxOffset = (signed char)x;
    m_nyOffset = (signed char)y;
    UpdateIfShown();
    return 1;
}

// Red is taken from bits 16 to 23, the reverse of a COLORREF. The top byte is ignored by
// PreMultiply.
int MShadow::SetColor(DWORD colour) {
    m_color = colour;
    UpdateIfShown();
    return 1;
}

namespace {
// Keeps an image only when GDI+ could read it.
Gdiplus::Image* UsableImage(Gdiplus::Image* image) {
    if (image && (image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0 || image->GetHeight() == 0)) {
        delete image;
        return nullptr;
    }
    return image;
}
} // namespace

// Switches to image mode even if loading fails, in which case 0 is returned and the shadow is
// drawn fully transparent. A null path changes nothing.
int MShadow::SetImage(LPCWSTR path) {
    if (!path) return 0;
    m_bUseImage = 1;
    m_strImagePath = path;
    return AdoptImage(MRender::LoadImageFromFile(GetSkinFolder() + path));
}

int MShadow::SetImage(UINT id) {
    m_bUseImage = 1;
    m_uImageId = id;
    return AdoptImage(MRender::LoadImageFromIDResource(id, SHADOW_IMAGE_RESOURCE_TYPE, Manager::m_hInstance));
}

// Takes ownership of the image and frees the previous one. The path or id must be stored
// beforehand, because the redraw started here gives up when neither is set.
int MShadow::AdoptImage(Gdiplus::Image* image) {
    m_pImage.reset(UsableImage(image));
    m_nImageWidth = m_pImage ? (int)m_pImage->GetWidth() : 0;
    m_nImageHeight = m_pImage ? (int)m_pImage->GetHeight() : 0;
    UpdateIfShown();
    return m_pImage ? 1 : 0;
}

int MShadow::SetShadowCorner(RECT margins) {
    if (!IsMarginInRange(margins.left) || !IsMarginInRange(margins.top) || !IsMarginInRange(margins.right) ||
        !IsMarginInRange(margins.bottom))
        return 0;
    m_rcMargins = margins;
    UpdateIfShown();
    return 1;
}

// Copies only what the current mode uses, and goes through the setters so that the other shadow
// loads its own image and redraws if shown. It does not create a window for the other shadow.
int MShadow::CopyShadow(MShadow* other) {
    if (!other || other == this) return 1;
    if (m_bUseImage) {
        if (!m_strImagePath.IsEmpty() || m_uImageId == 0)
            other->SetImage(m_strImagePath.GetString());
        else
            other->SetImage(m_uImageId);
        other->SetShadowCorner(m_rcMargins);
        other->SetSize(m_nSize);
    } else {
        other->SetSize(m_nSize);
        other->SetSharpness(m_nSharpness);
        other->SetDarkness(m_nDarkness);
        other->SetColor(m_color);
        other->SetPosition(m_nxOffset, m_nyOffset);
    }
    other->ShowShadow(m_bShow);
    return 1;
}

DWORD MShadow::PreMultiply(DWORD colour, BYTE alpha) { return ShadowMath::PreMultiply(colour, alpha); }

void MShadow::UpdateIfShown() {
    if (m_hWnd && IsWindow(m_hWnd) && (m_status & STATUS_SHOWN)) Update(m_hParent);
}

// Fills the surface and the screen rectangle from one reading of the parent's position, so picture
// and placement match. On 0 the placement is not set and must not be used.
int MShadow::DrawShadowBitmap(HWND parent, MemorySurface& surface, RECT& placement) {
    if (!parent || !IsWindow(parent)) return 0;
    RECT P;
    if (!GetWindowRect(parent, &P)) return 0;
    const long long W = (long long)P.right - P.left, H = (long long)P.bottom - P.top;
    long long wide, high;
    if (m_bUseImage) {
        if (m_strImagePath.IsEmpty() && m_uImageId == 0) return 0;
        wide = W + m_rcMargins.left + m_rcMargins.right;
        high = H + m_rcMargins.top + m_rcMargins.bottom;
    } else {
        if (m_nSize == 0) return 0;
        const SIZE s = ComputedShadowSize((int)W, (int)H, m_nSize);  // |size| <= 35: no wrap
        wide = s.cx;
        high = s.cy;
    }
    // Sizes in 64 bits: no sum of a parent's size and margins wraps around.
    if (wide <= 0 || high <= 0 || wide > kMaxShadowSide || high > kMaxShadowSide) return 0;
    const int width = (int)wide, height = (int)high;

    WindowDC screen(nullptr);
    BYTE* bits = nullptr;
    if (!surface.CreateDIB(screen, width, height, &bits) || !bits) {
        surface.Release();
        return 0;
    }
    // Pending GDI work has to finish before the bitmap's memory is written directly.
    GdiFlush();
    memset(bits, 0, (size_t)width * height * 4);
    if (m_bUseImage) {
        // Without a loaded image the shadow stays transparent.
        if (m_pImage) {
            // Draw through a premultiplied GDI+ bitmap over the DIB's rows
            // (bottom-up, so the first row is the last in memory), so the
            // image's alpha reaches the layered window.
            const int stride = width * 4;
            // With width 10 and height 4 the stride is 40 bytes: the top row starts at byte 120
            // and each further row lies 40 bytes earlier.
            Gdiplus::Bitmap target(width, height, -stride, PixelFormat32bppPARGB, bits + (size_t)(height - 1) * stride);
            Gdiplus::Graphics graphics(&target);
            MRender::DrawImageFrameMID(graphics, m_pImage.get(), MRect(0, 0, width, height), 0, 0, m_nImageWidth,
                                       m_nImageHeight, m_rcMargins.left, m_rcMargins.top, m_rcMargins.right,
                                       m_rcMargins.bottom);
            graphics.Flush(Gdiplus::FlushIntentionSync);
        }
    } else {
        MakeShadow(reinterpret_cast<DWORD*>(bits), parent, P);
    }
    placement = ShadowWindowRect(P, m_bUseImage != 0, m_rcMargins, m_nSize, m_nxOffset, m_nyOffset);
    return 1;
}

// The status must already contain STATUS_SHOWN, so callers that are about to show the shadow set
// that bit first.
void MShadow::Update(HWND parent) {
    if (!m_bShow || !(m_status & STATUS_SHOWN) || !m_hWnd || !IsWindow(m_hWnd)) return;
    MemorySurface surface;
    RECT placement;
    if (!DrawShadowBitmap(parent, surface, placement)) return;
    POINT position = {placement.left, placement.top};
    SIZE size = {surface.Width(), surface.Height()};
    POINT source = {0, 0};
    // AC_SRC_ALPHA expects colours already multiplied by their alpha, which both drawing paths
    // deliver. The constant 255 leaves the per-pixel alpha unchanged.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    MoveWindow(m_hWnd, position.x, position.y, size.cx, size.cy, FALSE);
    UpdateLayeredWindow(m_hWnd, nullptr, &position, &size, surface.DC(), &source, 0, &blend, ULW_ALPHA);
}

void MShadow::MakeShadow(DWORD* pixels, HWND parent, RECT parentRect) {
    const int W = parentRect.right - parentRect.left, H = parentRect.bottom - parentRect.top;
    // A parent without a window region keeps the empty region: no shape, no shadow.
    GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    // The region comes back relative to the window's top-left corner, so its rows match span
    // indexes directly.
    if (region) GetWindowRgn(parent, region);
    const std::vector<Span> spans = ParentSpans(region, W, H);
    SoftShadowParams params;
    params.size = m_nSize;
    params.sharpness = m_nSharpness;
    params.darkness = m_nDarkness;
    params.xOffset = m_nxOffset;
    params.yOffset = m_nyOffset;
    params.colour = m_color;
    ComputeSoftShadow(spans, W, H, params, pixels);
}

// Moves the shadow and puts it directly below the parent in the Z order, without redrawing. Size
// changes are left to Update.
void MShadow::FollowParent(HWND parent) {
    if (!m_hWnd) return;
    RECT P;
    if (!GetWindowRect(parent, &P)) return;
    const RECT r = ShadowWindowRect(P, m_bUseImage != 0, m_rcMargins, m_nSize, m_nxOffset, m_nyOffset);
    SetWindowPos(m_hWnd, parent, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void MShadow::ShowShadowWindow() {
    if (m_hWnd) ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    m_status |= STATUS_SHOWN;
}

// Clearing the bit together with hiding the window stops setters and Update from drawing a shadow
// nobody sees.
void MShadow::HideShadowWindow() {
    if (m_hWnd) ShowWindow(m_hWnd, SW_HIDE);
    m_status &= ~STATUS_SHOWN;
}

void MShadow::OnParentMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_DESTROY:
        if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
        m_status &= ~STATUS_SHOWN;
        break;
    case WM_MOVE:
        if (m_status & STATUS_SHOWN) FollowParent(hwnd);
        break;
    case WM_WINDOWPOSCHANGED:
        // Runs even while the shadow is hidden, so it is already in place when shown again.
        FollowParent(hwnd);
        break;
    case WM_SIZE:
        if (!(m_status & STATUS_ENABLED)) break;
        if (wParam == SIZE_MAXIMIZED || wParam == SIZE_MINIMIZED) {
            HideShadowWindow();
        } else if (m_status & STATUS_PARENT_VISIBLE) {
            // From 800x600, a change to 700x600 redraws at once, while 900x500 waits because the
            // width grew. Shrinking may leave nothing to repaint, so waiting for WM_PAINT could
            // leave the old, larger shadow standing.
            const bool shrinking = LOWORD(lParam) <= m_wLastWidth && HIWORD(lParam) <= m_wLastHeight;
            const bool wasShown = (m_status & STATUS_SHOWN) != 0;
            // Mark it shown before an immediate redraw, so the redraw happens.
            m_status |= STATUS_SHOWN;
            if (shrinking)
                Update(hwnd);
            else
                m_bUpdate = 1;  // growing: redraw once the parent paints
            if (!wasShown && m_hWnd) ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
        }
        // Recorded for maximized windows too, so restoring from maximized normally counts as
        // shrinking and redraws immediately.
        m_wLastWidth = LOWORD(lParam);
        m_wLastHeight = HIWORD(lParam);
        break;
    case WM_PAINT:
        if (m_bUpdate) {
            Update(hwnd);
            m_bUpdate = 0;
        }
        break;
    case WM_SHOWWINDOW:
        if (!(m_status & STATUS_ENABLED)) break;
        if (!wParam) {
            HideShadowWindow();
            // Without this a WM_SIZE sent to the hidden parent would bring the shadow back.
            m_status &= ~STATUS_PARENT_VISIBLE;
        } else if (!(m_status & STATUS_PARENT_VISIBLE)) {
            // The shadow appears now and gets its picture at the parent's next WM_PAINT.
            m_bUpdate = 1;
            ShowShadowWindow();
            m_status |= STATUS_PARENT_VISIBLE;
        }
        break;
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        if (m_hWnd)
            SetWindowPos(m_hWnd, hwnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        break;
    case WM_EXITSIZEMOVE:
        if (m_status & STATUS_SHOWN) Update(hwnd);
        break;
    default:
        break;
    }
}

// One static procedure serves every parent, so the window handle is the only way to the right
// shadow. The lock covers just the lookup and is released before any other procedure runs, as
// those may send further messages. The shadow handles a message before the previous procedure
// does.
LRESULT CALLBACK MShadow::ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MShadow* shadow = nullptr;
    WNDPROC forward = nullptr;
    {
        Lock lock(MapLock());
        auto& map = GetShadowMap();
        auto it = map.find(hwnd);
        if (it != map.end()) {
            shadow = it->second;
        } else {
            auto f = Forwarders().find(hwnd);
            if (f != Forwarders().end()) {
                forward = f->second;
                // WM_NCDESTROY is the last message a window gets. Dropping the entry keeps a later
                // window with the same handle value from inheriting the old procedure.
                if (msg == WM_NCDESTROY) Forwarders().erase(f);
            }
        }
    }
    if (!shadow)
        return forward ? CallWindowProcW(forward, hwnd, msg, wParam, lParam)
                       : DefWindowProcW(hwnd, msg, wParam, lParam);

    // The shadow may be gone once the previous procedure returns (its owner
    // may delete it there): take what is needed now.
    WNDPROC previous = shadow->m_pOldProc;
    // Checked before the disabled flag, so a disabled shadow is also detached when its parent
    // goes. Detach clears m_pOldProc, which is another reason the copy above comes first.
    if (msg == WM_NCDESTROY) {
        shadow->Detach(true);
        shadow->m_hWnd = nullptr;
        shadow->m_status = 0;
    } else if (!shadow->m_bDisabled) {
        shadow->OnParentMessage(hwnd, msg, wParam, lParam);
    }
    return previous ? CallWindowProcW(previous, hwnd, msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
}

} // namespace Qelvo
