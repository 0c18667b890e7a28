// OLE drag-and-drop objects. All of them run on the window's thread inside
// OLE's drag loop; the self-deleting ones count references with Interlocked
// calls all the same, since the shell's drag-image service may hold them.
#include "DragDrop.h"
#include <shlguid.h>
#include <cstring>
#include <new>

namespace Qelvo {

namespace {

// dst := src with a target device of its own (CoTaskMemAlloc); false when
// that copy cannot be made (dst's target device is then null).
bool CopyFormat(FORMATETC& dst, const FORMATETC& src) {
    dst = src;
    if (!src.ptd) return true;
    dst.ptd = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(src.ptd->tdSize));
    if (!dst.ptd) return false;
    memcpy(dst.ptd, src.ptd, src.ptd->tdSize);
    return true;
}

void FreeFormat(FORMATETC& format) {
    if (format.ptd) CoTaskMemFree(format.ptd);
    format.ptd = nullptr;
}

// The clipboard format that makes OleDuplicateData copy a handle of this
// medium type the right way (a GDI handle as a bitmap or palette, an
// HGLOBAL as plain memory).
CLIPFORMAT DuplicateFormat(DWORD tymed, CLIPFORMAT cf) {
    switch (tymed) {
    case TYMED_GDI: return cf == CF_PALETTE ? CF_PALETTE : CF_BITMAP;
    case TYMED_MFPICT: return CF_METAFILEPICT;
    case TYMED_ENHMF: return CF_ENHMETAFILE;
    default:
        // A memory handle tagged with one of these formats would otherwise be duplicated as a GDI
        // object or metafile; 0 makes it a plain memory copy. TYMED_HGLOBAL with CF_BITMAP gives
        // 0, while TYMED_HGLOBAL with CF_UNICODETEXT keeps its own format.
        if (cf == CF_BITMAP || cf == CF_PALETTE || cf == CF_METAFILEPICT || cf == CF_ENHMETAFILE ||
            cf == CF_DSPBITMAP || cf == CF_DSPMETAFILEPICT || cf == CF_DSPENHMETAFILE)
            return 0;
        return cf;
    }
}

// Release object of a copied file medium: owns the copy's file name only, so
// ReleaseStgMedium of the copy frees the name and leaves the file alone.
class FileNameOwner final : public IUnknown {
public:
    // Starts with one reference, which belongs to the medium that stores the object in
    // pUnkForRelease; releasing that medium gives it back and deletes the object.
    explicit FileNameOwner(LPOLESTR name) : m_nRefCount(1), m_name(name) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (riid != IID_IUnknown) return E_NOINTERFACE;
        *object = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_nRefCount); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG n = InterlockedDecrement(&m_nRefCount);
        if (n == 0) delete this;
        return n;
    }
private:
    ~FileNameOwner() { CoTaskMemFree(m_name); }
    volatile LONG m_nRefCount;
    LPOLESTR m_name;
};

// The shared part of the QueryInterface answers: IUnknown or iid, else
// E_NOINTERFACE with the out pointer null.
template <class I>
HRESULT AnswerInterface(I* self, REFIID riid, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (riid != IID_IUnknown && riid != iid) return E_NOINTERFACE;
    *object = self;
    self->AddRef();
    return S_OK;
}

template <class T>
ULONG ReleaseAndDelete(volatile LONG& count, T* self) {
    // The result is kept in a local because self, and the count inside it, are gone after the
    // delete.
    LONG n = InterlockedDecrement(&count);
    if (n == 0) delete self;
    return n;
}

} // namespace

// ===================== CIDropTarget =====================

CIDropTarget::CIDropTarget(HWND target)
    : m_nRefCount(0), m_bAllowDrop(false), m_pDropTargetHelper(nullptr), m_pCurrentFormat(nullptr),
      m_hTargetWnd(target) {
    // Without the shell's helper, drops still work but show no drag image, so each use checks the
    // pointer for null. COM must already be initialised on this thread.
    if (FAILED(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDropTargetHelper,
                                reinterpret_cast<void**>(&m_pDropTargetHelper))))
        m_pDropTargetHelper = nullptr;
}

CIDropTarget::~CIDropTarget() {
    if (m_pDropTargetHelper) m_pDropTargetHelper->Release();
    m_pDropTargetHelper = nullptr;
    for (FORMATETC& f : m_formats) FreeFormat(f);
}

HRESULT STDMETHODCALLTYPE CIDropTarget::QueryInterface(REFIID riid, void** object) {
    return AnswerInterface(static_cast<IDropTarget*>(this), riid, IID_IDropTarget, object);
}

ULONG STDMETHODCALLTYPE CIDropTarget::AddRef() {
    return (ULONG)++m_nRefCount;
}

// Reaching zero does not delete the object, unlike the other COM classes here: its creator must
// keep it alive while OLE uses it and destroy it afterwards. A surplus Release leaves the count at
// 0.
ULONG STDMETHODCALLTYPE CIDropTarget::Release() {
    if (m_nRefCount > 0) --m_nRefCount;
    return (ULONG)m_nRefCount;
}

// Formats must be added before a drag starts: push_back may move the array that m_pCurrentFormat
// points into.
void CIDropTarget::AddSuportedFormat(FORMATETC& format) {
    FORMATETC copy;
    CopyFormat(copy, format);
    m_formats.push_back(copy);
}

// Turns the effects the source allows, passed in through effect, into the one chosen effect, and
// tells whether a drop is possible. Ctrl+Shift asks for link, Ctrl for copy, Shift for move; with
// no modifier the first allowed of copy, move and link wins. If copy and link are allowed, Shift
// alone yields DROPEFFECT_NONE and false, while no modifier yields copy.
bool CIDropTarget::QueryDrop(DWORD keyState, DWORD* effect) {
    if (!effect) return false;
    DWORD allowed = *effect;
    if (!m_bAllowDrop) {
        *effect = DROPEFFECT_NONE;
        return false;
    }
    DWORD wanted = DROPEFFECT_NONE;
    bool ctrl = (keyState & MK_CONTROL) != 0, shift = (keyState & MK_SHIFT) != 0;
    if (ctrl && shift) wanted = DROPEFFECT_LINK;
    else if (ctrl) wanted = DROPEFFECT_COPY;
    else if (shift) wanted = DROPEFFECT_MOVE;
    if (wanted != DROPEFFECT_NONE) {
        // A modifier asked for one effect: that one or nothing.
        *effect = (allowed & wanted) ? wanted : DROPEFFECT_NONE;
        return *effect != DROPEFFECT_NONE;
    }
    static const DWORD preference[] = {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK};
    for (DWORD e : preference) {
        if (allowed & e) {
            *effect = e;
            return true;
        }
    }
    *effect = DROPEFFECT_NONE;
    return false;
}

HRESULT STDMETHODCALLTYPE CIDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) {
    if (!data || !effect) return E_INVALIDARG;
    if (m_pDropTargetHelper) {
        POINT p = {pt.x, pt.y};
        m_pDropTargetHelper->DragEnter(m_hTargetWnd, data, &p, *effect);
    }
    m_pCurrentFormat = nullptr;
    m_bAllowDrop = false;
    // The first registered format the source can supply wins, so the order of the
    // AddSuportedFormat calls is the order of preference. The match is kept for Drop.
    for (FORMATETC& f : m_formats) {
        m_bAllowDrop = data->QueryGetData(&f) == S_OK;
        if (m_bAllowDrop) {
            m_pCurrentFormat = &f;
            break;
        }
    }
    QueryDrop(keyState, effect);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CIDropTarget::DragOver(DWORD keyState, POINTL pt, DWORD* effect) {
    if (!effect) return E_INVALIDARG;
    if (m_pDropTargetHelper) {
        POINT p = {pt.x, pt.y};
        m_pDropTargetHelper->DragOver(&p, *effect);
    }
    // The data object is not asked again: DragEnter's verdict holds for the whole drag, and only
    // the keys and allowed effects are weighed anew.
    QueryDrop(keyState, effect);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CIDropTarget::DragLeave() {
    if (m_pDropTargetHelper) m_pDropTargetHelper->DragLeave();
    m_bAllowDrop = false;
    m_pCurrentFormat = nullptr;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CIDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) {
    if (!data || !effect) return E_INVALIDARG;
    if (m_pDropTargetHelper) {
        POINT p = {pt.x, pt.y};
        m_pDropTargetHelper->Drop(data, &p, *effect);
    }
    // The keys at the moment of release decide once more, and data is fetched only if an effect
    // remains and DragEnter found a format.
    if (QueryDrop(keyState, effect) && m_bAllowDrop && m_pCurrentFormat) {
        STGMEDIUM medium = {};
        if (data->GetData(m_pCurrentFormat, &medium) == S_OK) {
            // On true the medium is released here; on false it is not touched again, so OnDrop
            // must then have taken it over.
            if (OnDrop(m_pCurrentFormat, medium, effect)) ReleaseStgMedium(&medium);
        }
    }
    m_bAllowDrop = false;
    *effect = DROPEFFECT_NONE;
    m_pCurrentFormat = nullptr;
    return S_OK;
}

// ===================== CIDataObject =====================

CIDataObject::CIDataObject(CIDropSource* source) : m_pDropSource(source), m_nRefCount(0) {}

// m_media[i] belongs to m_formats[i], and the two vectors keep the same length. The object owns
// the media and the target devices alike.
CIDataObject::~CIDataObject() {
    for (STGMEDIUM& m : m_media) ReleaseStgMedium(&m);
    for (FORMATETC& f : m_formats) FreeFormat(f);
}

HRESULT STDMETHODCALLTYPE CIDataObject::QueryInterface(REFIID riid, void** object) {
    return AnswerInterface(static_cast<IDataObject*>(this), riid, IID_IDataObject, object);
}

// The constructor leaves the count at 0, so the creator must take the first reference; otherwise
// the first matched AddRef and Release by a user would delete the object.
ULONG STDMETHODCALLTYPE CIDataObject::AddRef() { return InterlockedIncrement(&m_nRefCount); }

ULONG STDMETHODCALLTYPE CIDataObject::Release() { return ReleaseAndDelete(m_nRefCount, this); }

// Makes a medium the receiver can release on its own: handles and file names are duplicated, while
// streams and storages are shared with an added reference. The source's own release object is not
// carried over. The result is built in a local and assigned last, so a failure leaves destination
// unchanged. A null handle or name succeeds and gives an empty medium of the same type.
HRESULT CIDataObject::CopyMedium(STGMEDIUM* destination, STGMEDIUM* source, FORMATETC* format) {
    if (!destination || !source) return E_INVALIDARG;
    STGMEDIUM copy = {};
    switch (source->tymed) {
    case TYMED_HGLOBAL:
    case TYMED_GDI:
    case TYMED_MFPICT:
    case TYMED_ENHMF:
        if (source->hGlobal) {
            copy.hGlobal = (HGLOBAL)OleDuplicateData(
                source->hGlobal, DuplicateFormat(source->tymed, format ? format->cfFormat : 0), 0);
            if (!copy.hGlobal) return E_OUTOFMEMORY;
        }
        break;
    case TYMED_FILE:
        if (source->lpszFileName) {
            // The added 1 covers the terminator: a 9-character name takes (9 + 1) * 2 = 20 bytes.
            size_t bytes = (wcslen(source->lpszFileName) + 1) * sizeof(WCHAR);
            copy.lpszFileName = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
            if (!copy.lpszFileName) return E_OUTOFMEMORY;
            memcpy(copy.lpszFileName, source->lpszFileName, bytes);
            // With a release object ReleaseStgMedium leaves the file alone;
            // the object frees the copied name.
            copy.pUnkForRelease = new (std::nothrow) FileNameOwner(copy.lpszFileName);
            if (!copy.pUnkForRelease) {
                CoTaskMemFree(copy.lpszFileName);
                return E_OUTOFMEMORY;
            }
        }
        break;
    case TYMED_ISTREAM:
    case TYMED_ISTORAGE:
        // Shared interface: the copy's own reference, released by ReleaseStgMedium.
        copy.pstm = source->pstm;
        // pstm and pstg share a union and both interfaces derive from IUnknown, so this call
        // serves storages too.
        if (copy.pstm) copy.pstm->AddRef();
        break;
    case TYMED_NULL:
        break;
    default:
        return DV_E_TYMED;
    }
    copy.tymed = source->tymed;
    *destination = copy;
    return S_OK;
}

// With release true the object takes over the caller's medium, but only on success; each failure
// path leaves it with the caller. With release false a private copy is stored and the caller keeps
// its own.
HRESULT STDMETHODCALLTYPE CIDataObject::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) {
    if (!format || !medium) return E_INVALIDARG;
    FORMATETC f;
    if (!CopyFormat(f, *format)) return E_OUTOFMEMORY;
    STGMEDIUM m = {};
    if (release) {
        m = *medium;
    } else {
        HRESULT hr = CopyMedium(&m, medium, format);
        if (FAILED(hr)) {
            FreeFormat(f);
            return hr;
        }
    }
    // A second SetData of a format replaces the first (the drag-image
    // service updates its formats this way).
    for (size_t i = 0; i < m_formats.size(); ++i) {
        FORMATETC& old = m_formats[i];
        // Formats count as the same when clipboard format, aspect and index are equal and the
        // tymed masks share a bit; ptd is not compared. A stored TYMED_HGLOBAL | TYMED_ISTREAM (1
        // | 4 = 5) is thus replaced by a new TYMED_HGLOBAL, as 5 & 1 is nonzero.
        if (old.cfFormat == f.cfFormat && old.dwAspect == f.dwAspect && old.lindex == f.lindex &&
            (old.tymed & f.tymed)) {
            // The new format and medium are complete by now, so nothing can fail once the old ones
            // are freed.
            ReleaseStgMedium(&m_media[i]);
            FreeFormat(old);
            old = f;
            m_media[i] = m;
            return S_OK;
        }
    }
    try {
        m_formats.push_back(f);
        try {
            m_media.push_back(m);
        } catch (...) {
            // Undoes the first push_back, so both vectors keep equal lengths and matching indexes.
            m_formats.pop_back();
            throw;
        }
    } catch (...) {
        FreeFormat(f);
        if (!release) ReleaseStgMedium(&m);
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

// Hands out a copy, so the stored medium survives repeated calls and the caller releases its own.
// The aspect must be equal and the tymed masks must overlap; lindex and ptd are not looked at.
HRESULT STDMETHODCALLTYPE CIDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
    if (!format || !medium) return E_INVALIDARG;
    *medium = STGMEDIUM{};
    for (size_t i = 0; i < m_formats.size(); ++i) {
        const FORMATETC& f = m_formats[i];
        if ((f.tymed & format->tymed) && f.dwAspect == format->dwAspect && f.cfFormat == format->cfFormat)
            return CopyMedium(medium, &m_media[i], &m_formats[i]);
    }
    return DV_E_FORMATETC;
}

HRESULT STDMETHODCALLTYPE CIDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CIDataObject::QueryGetData(FORMATETC* format) {
    if (!format) return E_INVALIDARG;
    if (!(format->dwAspect & DVASPECT_CONTENT)) return DV_E_DVASPECT;
    // Without a match, the last stored format sets the error: DV_E_CLIPFORMAT if its medium type
    // fitted but its clipboard format did not, else DV_E_TYMED, which an empty object returns too.
    HRESULT hr = DV_E_TYMED;
    for (const FORMATETC& f : m_formats) {
        if (f.tymed & format->tymed) {
            if (f.cfFormat == format->cfFormat) return S_OK;
            hr = DV_E_CLIPFORMAT;
        } else {
            hr = DV_E_TYMED;
        }
    }
    return hr;
}

HRESULT STDMETHODCALLTYPE CIDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
    if (!out) return E_INVALIDARG;
    return DATA_S_SAMEFORMATETC;
}

HRESULT STDMETHODCALLTYPE CIDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    CEnumFormatEtc* e = nullptr;
    try {
        // The enumerator copies the list, so later SetData calls do not disturb it. It starts with
        // no references; the AddRef below gives the caller its one.
        e = new CEnumFormatEtc(m_formats);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    e->AddRef();
    *out = e;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CIDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) {
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT STDMETHODCALLTYPE CIDataObject::DUnadvise(DWORD) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CIDataObject::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }

// ===================== CEnumFormatEtc =====================

CEnumFormatEtc::CEnumFormatEtc(const std::vector<FORMATETC>& formats) : m_nRefCount(0), m_nIndex(0) {
    // With the room reserved, push_back cannot throw and so cannot lose a target device just
    // copied.
    m_formats.reserve(formats.size());
    for (const FORMATETC& f : formats) {
        FORMATETC copy;
        CopyFormat(copy, f);
        m_formats.push_back(copy);
    }
}

CEnumFormatEtc::CEnumFormatEtc(const std::vector<FORMATETC*>& formats) : m_nRefCount(0), m_nIndex(0) {
    m_formats.reserve(formats.size());
    for (const FORMATETC* f : formats) {
        if (!f) continue;
        FORMATETC copy;
        CopyFormat(copy, *f);
        m_formats.push_back(copy);
    }
}

CEnumFormatEtc::~CEnumFormatEtc() {
    for (FORMATETC& f : m_formats) FreeFormat(f);
}

HRESULT STDMETHODCALLTYPE CEnumFormatEtc::QueryInterface(REFIID riid, void** object) {
    return AnswerInterface(static_cast<IEnumFORMATETC*>(this), riid, IID_IEnumFORMATETC, object);
}

ULONG STDMETHODCALLTYPE CEnumFormatEtc::AddRef() { return InterlockedIncrement(&m_nRefCount); }

ULONG STDMETHODCALLTYPE CEnumFormatEtc::Release() { return ReleaseAndDelete(m_nRefCount, this); }

// Copies up to count formats from m_nIndex on, each with its own target device, which the caller
// frees with CoTaskMemFree. A null fetched is accepted only when count is 1. With 5 formats,
// m_nIndex 3 and count 4, it copies 2, sets fetched to 2 and returns S_FALSE; the next call copies
// none.
HRESULT STDMETHODCALLTYPE CEnumFormatEtc::Next(ULONG count, FORMATETC* out, ULONG* fetched) {
    if (fetched) *fetched = 0;
    if (count == 0 || !out || m_nIndex >= m_formats.size() || (!fetched && count != 1)) return S_FALSE;
    ULONG copied = 0;
    while (copied < count && m_nIndex < m_formats.size()) {
        if (!CopyFormat(out[copied], m_formats[m_nIndex])) break;
        ++copied;
        ++m_nIndex;
    }
    if (fetched) *fetched = copied;
    return copied == count ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CEnumFormatEtc::Skip(ULONG n) {
    if (n >= m_formats.size() - m_nIndex) return S_FALSE;
    m_nIndex += n;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CEnumFormatEtc::Reset() {
    m_nIndex = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CEnumFormatEtc::Clone(IEnumFORMATETC** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    CEnumFormatEtc* e = nullptr;
    try {
        e = new CEnumFormatEtc(m_formats);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    // The clone continues from the same position, then moves independently of this enumerator.
    e->m_nIndex = m_nIndex;
    e->AddRef();
    *out = e;
    return S_OK;
}

// ===================== CIDropSource =====================

CIDropSource::CIDropSource() : m_nRefCount(0), m_bDropped(false) {}

CIDropSource::~CIDropSource() {}

HRESULT STDMETHODCALLTYPE CIDropSource::QueryInterface(REFIID riid, void** object) {
    return AnswerInterface(static_cast<IDropSource*>(this), riid, IID_IDropSource, object);
}

ULONG STDMETHODCALLTYPE CIDropSource::AddRef() { return InterlockedIncrement(&m_nRefCount); }

ULONG STDMETHODCALLTYPE CIDropSource::Release() { return ReleaseAndDelete(m_nRefCount, this); }

// Escape is tested first, so it cancels even when the button is let go at the same moment. The
// drop comes once neither the left nor the right button is down; m_bDropped records that release,
// not that a target accepted the data.
HRESULT STDMETHODCALLTYPE CIDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
    if (escapePressed) return DRAGDROP_S_CANCEL;
    if (!(keyState & (MK_LBUTTON | MK_RBUTTON))) {
        m_bDropped = true;
        return DRAGDROP_S_DROP;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CIDropSource::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }

// ===================== CDragSourceHelper =====================

CDragSourceHelper::CDragSourceHelper() : m_pDragSourceHelper(nullptr) {
    if (FAILED(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDragSourceHelper,
                                reinterpret_cast<void**>(&m_pDragSourceHelper))))
        m_pDragSourceHelper = nullptr;
}

CDragSourceHelper::~CDragSourceHelper() {
    if (m_pDragSourceHelper) m_pDragSourceHelper->Release();
}

HRESULT CDragSourceHelper::InitializeFromBitmap(HBITMAP bitmap, POINT& point, RECT& rect, IDataObject* data,
                                                COLORREF key) {
    if (!m_pDragSourceHelper) return E_FAIL;
    BITMAP bm = {};
    if (!bitmap || !GetObjectW(bitmap, sizeof(bm), &bm)) return E_INVALIDARG;
    SHDRAGIMAGE image = {};
    image.sizeDragImage.cx = bm.bmWidth;
    image.sizeDragImage.cy = bm.bmHeight;
    // The offset is the cursor's place inside the image: point (110, 45) with a rect starting at
    // (100, 20) gives (10, 25). Both must therefore use the same coordinate system.
    image.ptOffset.x = point.x - rect.left;
    image.ptOffset.y = point.y - rect.top;
    image.hbmpDragImage = bitmap;
    image.crColorKey = key;
    return m_pDragSourceHelper->InitializeFromBitmap(&image, data);
}

HRESULT CDragSourceHelper::InitializeFromWindow(HWND hwnd, POINT& point, IDataObject* data) {
    if (!m_pDragSourceHelper) return E_FAIL;
    return m_pDragSourceHelper->InitializeFromWindow(hwnd, &point, data);
}

} // namespace Qelvo
