// OLE drag-and-drop objects: drop target, data object, format enumerator,
// drop source and the drag-image helper.
#pragma once
#include "QelvoDefs.h"
#include <shlobj.h>
#include <list>

namespace Qelvo {

// The window's drop target; the second base of PaintManager.
class QELVO_API CIDropTarget : public IDropTarget {
public:
    explicit CIDropTarget(HWND target);
    // --- IUnknown ---
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // --- IDropTarget ---
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL pt, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) override;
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

} // namespace Qelvo
