// OLE drag-and-drop objects: drop target, data object, format enumerator,
// drop source and the drag-image helper.
#pragma once
#include "QelvoDefs.h"
#include <shlobj.h>
#include <list>
#include <vector>

namespace Qelvo {

class CIDropSource;

// The window's drop target; the second base of PaintManager. It lives inside
// its owner, so Release never deletes it.
class QELVO_API CIDropTarget : public IDropTarget {
public:
    // Creates the shell's drag-image service (null when unavailable).
    explicit CIDropTarget(HWND target);
    CIDropTarget(const CIDropTarget&) = delete;
    CIDropTarget& operator=(const CIDropTarget&) = delete;
    // --- IUnknown ---
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    // Counts down only; the owner deletes the object.
    ULONG STDMETHODCALLTYPE Release() override;
    // --- IDropTarget ---
    // Chooses the first accepted format the data offers, then QueryDrop.
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) override;
    // QueryDrop for the keys held now.
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL pt, DWORD* effect) override;
    // Forgets the drag's format.
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    // Fetches the chosen format and hands it to OnDrop; tells the source DROPEFFECT_NONE.
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) override;
    // --- CIDropTarget ---
    // Releases the drag-image service.
    virtual ~CIDropTarget();
    // What a drop of the current format does; true releases the medium.
    virtual bool OnDrop(FORMATETC* format, STGMEDIUM& medium, DWORD* effect) = 0;

    // Appends an accepted format (in order of preference).
    void AddSuportedFormat(FORMATETC& format);
    // The window given to the drag-image service.
    void SetTargetWnd(HWND hwnd) { m_hTargetWnd = hwnd; }
    // The effect a drop would have for these keys.
    bool QueryDrop(DWORD keyState, DWORD* effect);

protected:
    int m_nRefCount;
    bool m_bAllowDrop;
    IDropTargetHelper* m_pDropTargetHelper;
    std::list<FORMATETC> m_formats;
    FORMATETC* m_pCurrentFormat;
    HWND m_hTargetWnd;
};

// The data of a drag out of a window: stored formats with their media.
// Deletes itself at its last Release.
class QELVO_API CIDataObject : public IDataObject {
public:
    // source: the drop source of the drag (kept, not used).
    explicit CIDataObject(CIDropSource* source);
    CIDataObject(const CIDataObject&) = delete;
    CIDataObject& operator=(const CIDataObject&) = delete;
    // Releases every stored medium.
    virtual ~CIDataObject();
    // --- IUnknown ---
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // --- IDataObject ---
    // A copy of the first stored medium matching the request's TYMED, aspect and format.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    // Not supported.
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    // S_OK when a stored entry shares a TYMED bit and has the format.
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    // DATA_S_SAMEFORMATETC: every format is its own canonical form.
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    // Stores a medium (taken over with release TRUE, else copied); replaces
    // an entry of the same format, aspect and index.
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    // An enumerator over the stored formats (DATADIR_GET only).
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
    // Advise sinks are not supported: OLE_E_ADVISENOTSUPPORTED.
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) override;
    // Not supported.
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
    // Advise sinks are not supported: OLE_E_ADVISENOTSUPPORTED.
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** out) override;

    // Copies source into destination (a medium of its own that
    // ReleaseStgMedium frees; a file copy never deletes the file).
    // S_OK, E_OUTOFMEMORY when a handle could not be duplicated, DV_E_TYMED
    // for a medium type it cannot copy.
    static HRESULT CopyMedium(STGMEDIUM* destination, STGMEDIUM* source, FORMATETC* format);

private:
    CIDropSource* m_pDropSource;
    volatile LONG m_nRefCount;
    std::vector<FORMATETC> m_formats;  // owned copies (target devices too)
    std::vector<STGMEDIUM> m_media;    // owned, at the positions of m_formats
};

// Enumerator over a copy of a list of formats. Deletes itself at its last Release.
class QELVO_API CEnumFormatEtc : public IEnumFORMATETC {
public:
    // Over copies of these formats, from the first.
    explicit CEnumFormatEtc(const std::vector<FORMATETC>& formats);
    // Over copies of the formats pointed to (null pointers skipped), from the first.
    explicit CEnumFormatEtc(const std::vector<FORMATETC*>& formats);
    CEnumFormatEtc(const CEnumFormatEtc&) = delete;
    CEnumFormatEtc& operator=(const CEnumFormatEtc&) = delete;
    // Frees the copies.
    virtual ~CEnumFormatEtc();
    // --- IUnknown ---
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // --- IEnumFORMATETC ---
    // Copies up to count formats from the current position on (the caller
    // frees their target devices with CoTaskMemFree).
    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* out, ULONG* fetched) override;
    // Moves on by n; S_FALSE without moving when that reaches the end.
    HRESULT STDMETHODCALLTYPE Skip(ULONG n) override;
    // Back to the first format.
    HRESULT STDMETHODCALLTYPE Reset() override;
    // A new enumerator at the same position.
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) override;

private:
    volatile LONG m_nRefCount;
    std::vector<FORMATETC> m_formats;  // owned copies
    ULONG m_nIndex;
};

// The source side of a drag out of a window. Deletes itself at its last Release.
class QELVO_API CIDropSource : public IDropSource {
public:
    // Not dropped yet; the count starts at 0.
    CIDropSource();
    CIDropSource(const CIDropSource&) = delete;
    CIDropSource& operator=(const CIDropSource&) = delete;
    // Nothing to free.
    virtual ~CIDropSource();
    // --- IUnknown ---
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // --- IDropSource ---
    // Escape cancels; releasing both mouse buttons drops.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    // The system's drag cursors.
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;

    // True once QueryContinueDrag answered DRAGDROP_S_DROP.
    bool IsDropped() const { return m_bDropped; }

private:
    volatile LONG m_nRefCount;
    bool m_bDropped;
};

// The shell's drag-image service for a drag source (absent where the system
// has none; every call then answers E_FAIL).
class QELVO_API CDragSourceHelper {
public:
    // Creates the shell's drag-image service (null when unavailable).
    CDragSourceHelper();
    // Releases the service.
    virtual ~CDragSourceHelper();
    CDragSourceHelper(const CDragSourceHelper&) = delete;
    CDragSourceHelper& operator=(const CDragSourceHelper&) = delete;

    // The drag image is the bitmap, its hot spot point - rect's top-left;
    // on success the service owns the bitmap.
    HRESULT InitializeFromBitmap(HBITMAP bitmap, POINT& point, RECT& rect, IDataObject* data,
                                 COLORREF key = GetSysColor(COLOR_WINDOW));
    // The drag image is taken from the window.
    HRESULT InitializeFromWindow(HWND hwnd, POINT& point, IDataObject* data);

private:
    IDragSourceHelper* m_pDragSourceHelper;
};

} // namespace Qelvo
