// The paint manager's side of drag and drop: registering the window as a
// drop target, turning a drop into a bitmap for the window, running a
// control drag and rendering a control into a drag image.
#include "PaintManager.h"
#include "MRender.h"
#include <shellapi.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Qelvo {

namespace {

// Largest side of a bitmap made from a dropped metafile, in pixels.
constexpr float MAX_METAFILE_SIDE = 8192.0f;
// Picture frames of metafiles are in 0.01 mm; device sizes in mm.
constexpr float FRAME_UNITS_PER_MM = 100.0f;
// Accepted sizes of a packed DIB's header: core, info, V2, V3, V4, V5.
constexpr DWORD DIB_HEADER_SIZES[] = {12, 40, 52, 56, 108, 124};
constexpr DWORD DIB_CORE_HEADER = 12;
constexpr DWORD DIB_INFO_HEADER = 40;
// Colour masks that follow a plain info header with BI_BITFIELDS.
constexpr SIZE_T DIB_BITFIELD_MASKS = 3 * sizeof(DWORD);
constexpr DWORD DIB_MAX_COLOURS = 256;
// Fill colours at or below this have alpha 0 and fill nothing.
constexpr DWORD NO_ALPHA_MAX = 0xFFFFFF;
// Effects a control drag offers.
constexpr DWORD CONTROL_DRAG_EFFECTS = DROPEFFECT_COPY | DROPEFFECT_MOVE;

// Locks a global memory block for one scope.
class GlobalLockGuard {
public:
    explicit GlobalLockGuard(HGLOBAL h) : m_h(h), m_p(h ? GlobalLock(h) : nullptr) {}
    ~GlobalLockGuard() { if (m_p) GlobalUnlock(m_h); }
    GlobalLockGuard(const GlobalLockGuard&) = delete;
    GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
    const BYTE* Bytes() const { return (const BYTE*)m_p; }
private:
    HGLOBAL m_h;
    void* m_p;
};

// Frees the cursor clip at the end of a control drag, however it ends.
class CursorClip {
public:
    explicit CursorClip(const RECT* rect) { ClipCursor(rect); }
    ~CursorClip() { ClipCursor(nullptr); }
    CursorClip(const CursorClip&) = delete;
    CursorClip& operator=(const CursorClip&) = delete;
};

bool IsDibHeaderSize(DWORD size) {
    for (DWORD s : DIB_HEADER_SIZES)
        if (s == size) return true;
    return false;
}

bool IsDibBitCount(WORD bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Checks a DIB header and colour table from outside, which must lie in the
// first size bytes at p; on success the end of the colour table (where a
// packed DIB's pixels start) and how many bytes its pixels take.
bool CheckDibHeader(const BYTE* p, SIZE_T size, ULONGLONG& tableEnd, ULONGLONG& pixelBytes) {
    if (!p || size < sizeof(DWORD)) return false;
    DWORD headerSize;
    memcpy(&headerSize, p, sizeof(headerSize));
    if (!IsDibHeaderSize(headerSize) || size < headerSize) return false;

    const bool core = headerSize == DIB_CORE_HEADER;
    LONGLONG width, height;
    WORD planes, bits;
    DWORD compression = BI_RGB, coloursUsed = 0, sizeImage = 0;
    if (core) {
        BITMAPCOREHEADER h;
        memcpy(&h, p, sizeof(h));
        width = h.bcWidth;
        height = h.bcHeight;
        planes = h.bcPlanes;
        bits = h.bcBitCount;
    } else {
        BITMAPINFOHEADER h;
        memcpy(&h, p, sizeof(h));
        width = h.biWidth;
        height = h.biHeight;
        planes = h.biPlanes;
        bits = h.biBitCount;
        compression = h.biCompression;
        coloursUsed = h.biClrUsed;
        sizeImage = h.biSizeImage;
    }
    if (planes != 1 || !IsDibBitCount(bits) || width <= 0 || height == 0) return false;
    if (coloursUsed > DIB_MAX_COLOURS || (ULONGLONG)coloursUsed > (1ULL << bits)) return false;

    const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    switch (compression) {
    case BI_RGB: break;
    case BI_BITFIELDS: if (bits != 16 && bits != 32) return false; break;
    case BI_RLE8: if (bits != 8 || height < 0 || sizeImage == 0) return false; break;
    case BI_RLE4: if (bits != 4 || height < 0 || sizeImage == 0) return false; break;
    default: return false;
    }

    ULONGLONG colours = coloursUsed ? coloursUsed : (bits <= 8 ? (1ULL << bits) : 0);
    ULONGLONG offset = headerSize + colours * (core ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD));
    if (compression == BI_BITFIELDS && headerSize == DIB_INFO_HEADER) offset += DIB_BITFIELD_MASKS;
    if (offset > size) return false;

    const ULONGLONG rows = height < 0 ? (ULONGLONG)(-height) : (ULONGLONG)height;
    const ULONGLONG stride = ((ULONGLONG)width * bits + 31) / 32 * 4;
    tableEnd = offset;
    pixelBytes = rle ? sizeImage : stride * rows;
    return true;
}

// Checks a packed DIB that came from outside (header, colour table and bits
// must lie inside the block); on success the offset of its bits.
bool CheckPackedDib(const BYTE* p, SIZE_T size, SIZE_T& bitsOffset) {
    ULONGLONG tableEnd = 0, pixelBytes = 0;
    if (!CheckDibHeader(p, size, tableEnd, pixelBytes) || pixelBytes > size - tableEnd) return false;
    bitsOffset = (SIZE_T)tableEnd;
    return true;
}

// ----- enhanced metafiles from outside -----
// The platform's player trusts every record: one whose size is wrong, or a
// bitmap whose parts lie outside its record, makes it read past the data
// (or loop). A dropped metafile is walked first and refused on such records.

// A block of a record (offset, bytes) lies inside it, past its 8-byte head.
bool BlockInside(DWORD recordSize, DWORD offset, DWORD bytes) {
    return bytes == 0 || (offset >= sizeof(EMR) && (ULONGLONG)offset + bytes <= recordSize);
}

// A bitmap carried by a record: header block and pixel block inside the
// record, the pixels at least what the header asks for.
bool RecordBitmapInside(const BYTE* record, DWORD size, DWORD offBmi, DWORD cbBmi, DWORD offBits, DWORD cbBits) {
    if (!BlockInside(size, offBmi, cbBmi) || !BlockInside(size, offBits, cbBits)) return false;
    if (cbBmi == 0) return true;  // no bitmap: nothing is read
    ULONGLONG tableEnd = 0, pixelBytes = 0;
    return CheckDibHeader(record + offBmi, cbBmi, tableEnd, pixelBytes) && pixelBytes <= cbBits;
}

// The record as its struct; false when the record is too short for it.
template <class R>
bool ReadRecord(const BYTE* record, DWORD size, R& r) {
    if (size < sizeof(R)) return false;
    memcpy(&r, record, sizeof(r));
    return true;
}

// Records with a source bitmap, with a mask too, and the bitmap brushes.
template <class R>
bool SourceInside(const BYTE* record, DWORD size) {
    R r;
    return ReadRecord(record, size, r) &&
           RecordBitmapInside(record, size, r.offBmiSrc, r.cbBmiSrc, r.offBitsSrc, r.cbBitsSrc);
}

template <class R>
bool SourceAndMaskInside(const BYTE* record, DWORD size) {
    R r;
    return SourceInside<R>(record, size) && ReadRecord(record, size, r) &&
           RecordBitmapInside(record, size, r.offBmiMask, r.cbBmiMask, r.offBitsMask, r.cbBitsMask);
}

template <class R>
bool BrushInside(const BYTE* record, DWORD size) {
    R r;
    return ReadRecord(record, size, r) && RecordBitmapInside(record, size, r.offBmi, r.cbBmi, r.offBits, r.cbBits);
}

// SetDIBitsToDevice reads only its scan lines: the header and both blocks
// inside the record, and the pixel block as large as those lines.
bool DeviceBitsInside(const BYTE* record, DWORD size) {
    EMRSETDIBITSTODEVICE r;
    if (!ReadRecord(record, size, r)) return false;
    if (!BlockInside(size, r.offBmiSrc, r.cbBmiSrc) || !BlockInside(size, r.offBitsSrc, r.cbBitsSrc)) return false;
    if (r.cbBmiSrc == 0) return true;
    ULONGLONG tableEnd = 0, pixelBytes = 0;
    if (!CheckDibHeader(record + r.offBmiSrc, r.cbBmiSrc, tableEnd, pixelBytes)) return false;
    BITMAPINFOHEADER h = {};
    memcpy(&h, record + r.offBmiSrc, std::min<DWORD>(r.cbBmiSrc, sizeof(h)));
    if (h.biSize == DIB_CORE_HEADER || h.biCompression != BI_RGB) return pixelBytes <= r.cbBitsSrc;
    const ULONGLONG stride = ((ULONGLONG)h.biWidth * h.biBitCount + 31) / 32 * 4;
    return stride * r.cScans <= r.cbBitsSrc;
}

bool RecordBitmapsInside(DWORD type, const BYTE* record, DWORD size) {
    switch (type) {
    case EMR_BITBLT: return SourceInside<EMRBITBLT>(record, size);
    case EMR_STRETCHBLT: return SourceInside<EMRSTRETCHBLT>(record, size);
    case EMR_MASKBLT: return SourceAndMaskInside<EMRMASKBLT>(record, size);
    case EMR_PLGBLT: return SourceAndMaskInside<EMRPLGBLT>(record, size);
    case EMR_SETDIBITSTODEVICE: return DeviceBitsInside(record, size);
    case EMR_STRETCHDIBITS: return SourceInside<EMRSTRETCHDIBITS>(record, size);
    case EMR_ALPHABLEND: return SourceInside<EMRALPHABLEND>(record, size);
    case EMR_TRANSPARENTBLT: return SourceInside<EMRTRANSPARENTBLT>(record, size);
    case EMR_CREATEMONOBRUSH: return BrushInside<EMRCREATEMONOBRUSH>(record, size);
    case EMR_CREATEDIBPATTERNBRUSHPT: return BrushInside<EMRCREATEDIBPATTERNBRUSHPT>(record, size);
    default: return true;
    }
}

// Walks the records of a metafile's bytes: each at least its 8-byte head, a
// multiple of 4 and inside the data, and each bitmap inside its record.
bool CheckMetafileRecords(const BYTE* p, SIZE_T size) {
    if (!p || size < sizeof(EMR)) return false;
    SIZE_T at = 0;
    while (at < size) {
        if (size - at < sizeof(EMR)) return false;
        EMR head;
        memcpy(&head, p + at, sizeof(head));
        if (head.nSize < sizeof(EMR) || head.nSize % 4 != 0 || head.nSize > size - at) return false;
        if (!RecordBitmapsInside(head.iType, p + at, head.nSize)) return false;
        at += head.nSize;
    }
    return true;
}

bool IsPlayableMetafile(HENHMETAFILE metafile) {
    const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
    if (size < sizeof(EMR)) return false;
    std::vector<BYTE> bytes(size);
    if (GetEnhMetaFileBits(metafile, size, bytes.data()) != size) return false;
    return CheckMetafileRecords(bytes.data(), bytes.size());
}

HBITMAP BitmapFromPackedDib(HGLOBAL memory) {
    const SIZE_T size = GlobalSize(memory);
    GlobalLockGuard lock(memory);
    SIZE_T bitsOffset = 0;
    if (!CheckPackedDib(lock.Bytes(), size, bitsOffset)) return nullptr;
    WindowDC screen(nullptr);
    if (!screen) return nullptr;
    const BYTE* p = lock.Bytes();
    return CreateDIBitmap(screen, (const BITMAPINFOHEADER*)p, CBM_INIT, p + bitsOffset, (const BITMAPINFO*)p,
                          DIB_RGB_COLORS);
}

// One edge of a picture frame in pixels; false when it lies too far out.
bool FrameToPixels(LONG frame, int res, int sizeMm, LONG& out) {
    const float px = (float)frame * (float)res / ((float)sizeMm * FRAME_UNITS_PER_MM);
    if (!std::isfinite(px) || std::fabs(px) > MAX_METAFILE_SIDE) return false;
    out = (LONG)px;
    return true;
}

HBITMAP BitmapFromMetafile(HWND hwnd, HENHMETAFILE metafile) {
    ENHMETAHEADER header = {};
    if (!GetEnhMetaFileHeader(metafile, sizeof(header), &header) || !IsPlayableMetafile(metafile)) return nullptr;
    WindowDC dc(hwnd);
    if (!dc) return nullptr;
    const int horzRes = GetDeviceCaps(dc, HORZRES), vertRes = GetDeviceCaps(dc, VERTRES);
    const int horzSize = GetDeviceCaps(dc, HORZSIZE), vertSize = GetDeviceCaps(dc, VERTSIZE);
    if (horzSize <= 0 || vertSize <= 0) return nullptr;
    RECT bounds;
    if (!FrameToPixels(header.rclFrame.left, horzRes, horzSize, bounds.left) ||
        !FrameToPixels(header.rclFrame.right, horzRes, horzSize, bounds.right) ||
        !FrameToPixels(header.rclFrame.top, vertRes, vertSize, bounds.top) ||
        !FrameToPixels(header.rclFrame.bottom, vertRes, vertSize, bounds.bottom))
        return nullptr;
    // The bitmap reaches from the origin to the frame's far corner.
    if (bounds.right <= 0 || bounds.bottom <= 0) return nullptr;

    MemoryDC memory(dc);
    GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc, bounds.right, bounds.bottom));
    if (!memory || !bitmap) return nullptr;
    {
        SelectGuard select(memory, bitmap);
        PlayEnhMetaFile(memory, metafile, &bounds);
    }
    return bitmap.Detach();
}

// True when a DROPFILES block's name list ends (with an empty name) inside it.
bool CheckFileList(const BYTE* p, SIZE_T size) {
    if (!p || size < sizeof(DROPFILES)) return false;
    DROPFILES files;
    memcpy(&files, p, sizeof(files));
    if (files.pFiles < sizeof(DROPFILES) || files.pFiles >= size) return false;
    const SIZE_T unit = files.fWide ? sizeof(WCHAR) : sizeof(char);
    const SIZE_T count = (size - files.pFiles) / unit;
    auto at = [&](SIZE_T i) {
        const BYTE* q = p + files.pFiles + i * unit;
        return files.fWide ? (q[0] | q[1]) : q[0];
    };
    SIZE_T i = 0;
    while (i < count) {
        if (!at(i)) return true;  // the empty name that ends the list
        while (i < count && at(i)) ++i;
        if (i == count) return false;
        ++i;  // past the name's terminator
    }
    return false;
}

HBITMAP BitmapFromFileList(HGLOBAL memory) {
    const SIZE_T size = GlobalSize(memory);
    GlobalLockGuard lock(memory);
    if (!CheckFileList(lock.Bytes(), size)) return nullptr;
    HDROP drop = (HDROP)memory;
    if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 0) return nullptr;
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    if (length == 0) return nullptr;
    std::vector<WCHAR> name(length + 1, 0);
    if (DragQueryFileW(drop, 0, name.data(), length + 1) == 0) return nullptr;
    return (HBITMAP)LoadImageW(nullptr, name.data(), IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE | LR_LOADFROMFILE);
}

} // namespace

// ===== drop target =====

int PaintManager::InitDragDrop() {
    if (m_bDropRegistered) return 1;
    if (!m_hWnd || FAILED(RegisterDragDrop(m_hWnd, this))) return 0;
    m_bDropRegistered = 1;
    // The formats stay with the manager: a window bound again adds none.
    if (!m_formats.empty()) return 1;
    const CLIPFORMAT formats[] = {CF_BITMAP, CF_DIB, CF_HDROP, CF_ENHMETAFILE};
    const DWORD media[] = {TYMED_GDI, TYMED_HGLOBAL, TYMED_HGLOBAL, TYMED_ENHMF};
    for (size_t i = 0; i < sizeof(formats) / sizeof(formats[0]); ++i) {
        FORMATETC format = {formats[i], nullptr, DVASPECT_CONTENT, -1, media[i]};
        AddSuportedFormat(format);
    }
    return 1;
}

void PaintManager::SendDropImage(HBITMAP bitmap) {
    if (!bitmap) return;
    if (!m_hWnd || !IsWindow(m_hWnd)) {
        DeleteObject(bitmap);
        return;
    }
    HGDIOBJ old = (HGDIOBJ)::SendMessageW(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap);
    if (old && old != bitmap && GetObjectType(old) == OBJ_BITMAP) DeleteObject(old);
}

bool PaintManager::OnDrop(FORMATETC* format, STGMEDIUM& medium, DWORD* effect) {
    (void)effect;
    const bool window = m_hWnd && IsWindow(m_hWnd);
    if (window) {
        // OLE's drag loop swallowed the real button-up.
        POINT pt = {};
        GetCursorPos(&pt);
        ::ScreenToClient(m_hWnd, &pt);
        ::SendMessageW(m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
    if (!format) return true;

    switch (format->cfFormat) {
    case CF_DIB:
        if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) SendDropImage(BitmapFromPackedDib(medium.hGlobal));
        return true;
    case CF_BITMAP:
        if (medium.tymed != TYMED_GDI || !medium.hBitmap || !m_hWnd || !IsWindow(m_hWnd)) return true;
        // The handle comes from another program: it must be a live bitmap.
        if (GetObjectType(medium.hBitmap) != OBJ_BITMAP) return true;
        if (medium.pUnkForRelease) {
            // The source keeps this bitmap: the window gets a copy.
            SendDropImage((HBITMAP)OleDuplicateData(medium.hBitmap, CF_BITMAP, 0));
            return true;
        }
        SendDropImage(medium.hBitmap);
        return false;  // the window keeps the medium's bitmap
    case CF_ENHMETAFILE:
        if (medium.tymed == TYMED_ENHMF && medium.hEnhMetaFile && m_hWnd && IsWindow(m_hWnd))
            SendDropImage(BitmapFromMetafile(m_hWnd, medium.hEnhMetaFile));
        return true;
    case CF_HDROP:
        if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) SendDropImage(BitmapFromFileList(medium.hGlobal));
        return true;
    default:
        return true;
    }
}

// ===== control drag =====

void PaintManager::RunControlDrag() {
    RECT windowRect = {};
    const bool window = m_hWnd && IsWindow(m_hWnd);
    if (window) ::GetWindowRect(m_hWnd, &windowRect);
    CursorClip clip(window ? &windowRect : nullptr);
    ReleaseCapture();
    m_bCaptured = 0;

    CIDropSource* source = new CIDropSource();
    source->AddRef();
    CIDataObject* data = new CIDataObject(source);
    data->AddRef();
    {
        CDragSourceHelper helper;
        HBITMAP image = m_hDragImage ? (HBITMAP)OleDuplicateData(m_hDragImage, CF_BITMAP, 0) : nullptr;
        BITMAP info = {};
        if (image && GetObjectW(image, sizeof(info), &info)) {
            // The data object keeps a copy of its own.
            FORMATETC bitmapFormat = {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
            STGMEDIUM bitmapMedium = {};
            bitmapMedium.tymed = TYMED_GDI;
            bitmapMedium.hBitmap = image;
            data->SetData(&bitmapFormat, &bitmapMedium, FALSE);

            WindowDC reference(m_hWnd);
            HDC recorder = CreateEnhMetaFileW(reference, nullptr, nullptr, nullptr);
            if (recorder) {
                // The pixels go in as one DIB record at (0, 0), full size.
                BITMAPINFO bi = Argb32BitmapInfo(info.bmWidth, info.bmHeight);
                std::vector<DWORD> pixels((size_t)info.bmWidth * (size_t)info.bmHeight);
                if (GetDIBits(reference, image, 0, (UINT)info.bmHeight, pixels.data(), &bi, DIB_RGB_COLORS) ==
                    info.bmHeight) {
                    StretchDIBits(recorder, 0, 0, info.bmWidth, info.bmHeight, 0, 0, info.bmWidth, info.bmHeight,
                                  pixels.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
                }
                if (HENHMETAFILE metafile = CloseEnhMetaFile(recorder)) {
                    FORMATETC metaFormat = {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
                    STGMEDIUM metaMedium = {};
                    metaMedium.tymed = TYMED_ENHMF;
                    metaMedium.hEnhMetaFile = metafile;
                    if (FAILED(data->SetData(&metaFormat, &metaMedium, TRUE))) DeleteEnhMetaFile(metafile);
                }
            }

            POINT hotSpot = {info.bmWidth / 2, info.bmHeight / 2};
            RECT imageRect = {0, 0, info.bmWidth, info.bmHeight};
            // On success the drag-image service owns the bitmap.
            if (FAILED(helper.InitializeFromBitmap(image, hotSpot, imageRect, data, GetSysColor(COLOR_WINDOW)))) {
                DeleteObject(image);
            }
        } else if (image) {
            DeleteObject(image);
        }

        DWORD effect = DROPEFFECT_NONE;
        DoDragDrop(data, source, CONTROL_DRAG_EFFECTS, &effect);
        data->Release();
        source->Release();
    }  // the drag-image service goes with the helper

    m_bDragArmed = 0;
    m_bLeftPressed = 0;
    m_pDragSource = nullptr;
}

// ===== drag images =====

HBITMAP PaintManager::RenderControlDib(MControl* control, int canvasW, int canvasH, int x, int y, int w, int h,
                                       DWORD fill) {
    if (!control || canvasW <= 0 || canvasH <= 0 || w <= 0 || h <= 0) return nullptr;
    DispatchScope scope(this);
    WindowDC screen(nullptr);
    HDC reference = m_hDC ? m_hDC : screen.Get();
    if (!reference) return nullptr;

    MemoryDC canvas(reference);
    GdiObject<HBITMAP> canvasBitmap(CreateCompatibleBitmap(reference, canvasW, canvasH));
    if (!canvas || !canvasBitmap) return nullptr;

    GdiObject<HBITMAP> dib(MRender::CreateARGB32Bitmap(reference, w, h, nullptr));
    MemoryDC dibDC(reference);
    if (!dib || !dibDC) return nullptr;

    // Caches rendered now lie over the bare canvas, not the window's
    // background: whatever was stale before is stale again afterwards.
    std::vector<MControl*> tree, stale;
    CollectTree(control, tree);
    for (MControl* c : tree)
        if (!c->GetUpdate()) stale.push_back(c);
    {
        SelectGuard selectCanvas(canvas, canvasBitmap);
        HDC dc = canvas.Get();
        control->Draw(dc, MRect(0, 0, canvasW, canvasH));
        SelectGuard selectDib(dibDC, dib);
        BitBlt(dibDC, 0, 0, w, h, canvas, x, y, SRCCOPY);
        if (fill > NO_ALPHA_MAX) MRender::DrawColor(dibDC, MRect(0, 0, w, h), fill);
        GdiFlush();
    }
    for (MControl* c : stale) c->SetUpdate(0, m_crBack);
    return dib.Detach();
}

HBITMAP PaintManager::GetDropBitmap(MControl* control, MRect rect, DWORD unused) {
    (void)unused;
    if (!control) return nullptr;
    const MRect rc = control->GetRect();
    return RenderControlDib(control, rc.right, rc.bottom, rc.left + rect.left, rc.top + rect.top, rect.Width(),
                            rect.Height(), 0);
}

HBITMAP PaintManager::GenerateBitmap(MControl* control, MRect rect, DWORD colour) {
    if (!control) return nullptr;
    return RenderControlDib(control, rect.right, rect.bottom, rect.left, rect.top, rect.Width(), rect.Height(),
                            colour);
}

} // namespace Qelvo
