// Small owners of Win32 resources: critical sections, GDI objects and DCs.
// Every handle the library keeps is held by one of these, so no path leaks it.
#pragma once
#include "QelvoDefs.h"

namespace Qelvo {

// The header of a 32-bit bottom-up RGB bitmap of cx x cy: DIB sections and
// GetDIBits reads of the library all use this layout.
inline BITMAPINFO Argb32BitmapInfo(int cx, int cy) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

// A recursive critical section, initialised at construction, deleted at destruction.
class CriticalSection {
public:
    CriticalSection() : m_wanted(0) { InitializeCriticalSection(&m_cs); }
    ~CriticalSection() { DeleteCriticalSection(&m_cs); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
    // Takes the lock (again, on the thread that holds it).
    void Enter() {
        InterlockedIncrement(&m_wanted);
        EnterCriticalSection(&m_cs);
        InterlockedDecrement(&m_wanted);
    }
    // True while some thread is inside Enter: waiting for the lock or about
    // to hold it (a multimedia tick gives such a thread its turn).
    bool IsWanted() const { return m_wanted != 0; }
    // Gives one Enter back.
    void Leave() { LeaveCriticalSection(&m_cs); }
    // True when the calling thread holds the lock (for assertions and tests).
    bool IsHeldByCaller() const { return (DWORD)(DWORD_PTR)m_cs.OwningThread == GetCurrentThreadId(); }
private:
    CRITICAL_SECTION m_cs;
    volatile LONG m_wanted;  // threads inside Enter
};

// Holds a critical section for one scope.
class Lock {
public:
    explicit Lock(CriticalSection& cs) : m_cs(&cs) { m_cs->Enter(); }
    ~Lock() { if (m_cs) m_cs->Leave(); }
    // Leaves early; the destructor then does nothing.
    void Unlock() { if (m_cs) { m_cs->Leave(); m_cs = nullptr; } }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
private:
    CriticalSection* m_cs;
};

// Owns one GDI object (bitmap, font, brush, pen, region) and deletes it.
template <class H>
class GdiObject {
public:
    GdiObject() : m_h(nullptr) {}
    explicit GdiObject(H h) : m_h(h) {}
    ~GdiObject() { Reset(); }
    GdiObject(GdiObject&& o) noexcept : m_h(o.Detach()) {}
    GdiObject& operator=(GdiObject&& o) noexcept { if (this != &o) Reset(o.Detach()); return *this; }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    // The owned object, or null.
    H Get() const { return m_h; }
    // The owned object, for GDI calls.
    operator H() const { return m_h; }
    // True while an object is owned.
    explicit operator bool() const { return m_h != nullptr; }
    // Replaces the owned object, deleting the old one.
    void Reset(H h = nullptr) { if (m_h && m_h != h) DeleteObject((HGDIOBJ)m_h); m_h = h; }
    // Gives the object up to the caller, who deletes it.
    H Detach() { H h = m_h; m_h = nullptr; return h; }
private:
    H m_h;
};

// Owns an icon and destroys it.
class IconHandle {
public:
    IconHandle() : m_h(nullptr) {}
    ~IconHandle() { Reset(); }
    IconHandle(const IconHandle&) = delete;
    IconHandle& operator=(const IconHandle&) = delete;
    // The owned icon, or null.
    HICON Get() const { return m_h; }
    // Replaces the owned icon, destroying the old one.
    void Reset(HICON h = nullptr) { if (m_h && m_h != h) DestroyIcon(m_h); m_h = h; }
private:
    HICON m_h;
};

// A DC of a window taken with GetDC and released at the end of the scope.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd) : m_hwnd(hwnd), m_dc(GetDC(hwnd)) {}
    ~WindowDC() { if (m_dc) ReleaseDC(m_hwnd, m_dc); }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    // The DC, null when GetDC failed.
    HDC Get() const { return m_dc; }
    // The DC, for GDI calls.
    operator HDC() const { return m_dc; }
private:
    HWND m_hwnd;
    HDC m_dc;
};

// A memory DC made with CreateCompatibleDC and deleted at the end.
class MemoryDC {
public:
    MemoryDC() : m_dc(nullptr) {}
    explicit MemoryDC(HDC compatible) : m_dc(CreateCompatibleDC(compatible)) {}
    ~MemoryDC() { Reset(); }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    // The DC, or null.
    HDC Get() const { return m_dc; }
    // The DC, for GDI calls.
    operator HDC() const { return m_dc; }
    // Replaces the owned DC, deleting the old one.
    void Reset(HDC dc = nullptr) { if (m_dc && m_dc != dc) DeleteDC(m_dc); m_dc = dc; }
private:
    HDC m_dc;
};

// Selects an object into a DC for one scope and selects the previous one back.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ obj) : m_dc(dc), m_old(dc && obj ? SelectObject(dc, obj) : nullptr) {}
    ~SelectGuard() { if (m_dc && m_old) SelectObject(m_dc, m_old); }
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;
private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// A memory DC with a bitmap selected into it: a control's frame cache, an
// off-screen buffer. Releasing selects the previous bitmap back, then deletes
// the DC and the bitmap.
class MemorySurface {
public:
    MemorySurface() = default;
    ~MemorySurface() { Release(); }
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;
    // Makes a DC and a bitmap compatible with dc, of cx x cy; false on failure.
    bool CreateCompatible(HDC dc, int cx, int cy) {
        Release();
        m_cx = cx; m_cy = cy;
        m_dc = CreateCompatibleDC(dc);
        m_bitmap = CreateCompatibleBitmap(dc, cx, cy);
        if (m_dc && m_bitmap) m_old = SelectObject(m_dc, m_bitmap);
        return m_dc && m_bitmap;
    }
    // Makes a 32-bit bottom-up DIB section surface; bits receives the pixels.
    bool CreateDIB(HDC dc, int cx, int cy, BYTE** bits) {
        Release();
        m_cx = cx; m_cy = cy;
        BITMAPINFO bi = Argb32BitmapInfo(cx, cy);
        void* p = nullptr;
        m_dc = CreateCompatibleDC(dc);
        m_bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        if (bits) *bits = (BYTE*)p;
        if (m_dc && m_bitmap) m_old = SelectObject(m_dc, m_bitmap);
        return m_dc && m_bitmap;
    }
    // Selects the old bitmap back and deletes the DC and the bitmap.
    void Release() {
        if (m_dc && m_old) SelectObject(m_dc, m_old);
        if (m_dc) DeleteDC(m_dc);
        if (m_bitmap) DeleteObject(m_bitmap);
        m_dc = nullptr; m_bitmap = nullptr; m_old = nullptr;
    }
    // The memory DC, or null.
    HDC DC() const { return m_dc; }
    // The selected bitmap, or null.
    HBITMAP Bitmap() const { return m_bitmap; }
    // The width asked for at creation (or by SetSize).
    int Width() const { return m_cx; }
    // The height asked for at creation (or by SetSize).
    int Height() const { return m_cy; }
    // Records a size without remaking the surface.
    void SetSize(int cx, int cy) { m_cx = cx; m_cy = cy; }
private:
    int m_cx = 0, m_cy = 0;
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

} // namespace Qelvo
