/*
 * Loads the font resource once for GDI and once for GDI+, keeping both results in one static
 * SharedFont behind its lock. AddToGdi and Family each skip the load when their part is already
 * there, and each load that succeeds adds one to s_loads. ReleaseGdiplus drops only the GDI+ half,
 * so Family can load again while the GDI handle stays.
 */
#include "BuiltinFont.h"
#include "Folders.h"
#include "PaintManager.h"
#include "QelvoHandles.h"
#include <memory>

namespace Qelvo {

namespace {

volatile LONG s_loads = 0;

// The process's share of the font, under one lock.
struct SharedFont {
    CriticalSection lock;
    HANDLE gdi = nullptr;                                     // AddFontMemResourceEx
    std::unique_ptr<Gdiplus::PrivateFontCollection> collection;
    std::unique_ptr<Gdiplus::FontFamily> family;
    ~SharedFont() {
        // GDI+ objects are gone by now (ReleaseGdiplus); the GDI font goes
        // with the library.
        family.release();
        collection.release();
        if (gdi) ::RemoveFontMemResourceEx(gdi);
    }
};

SharedFont& Shared() {
    static SharedFont shared;
    return shared;
}

bool FontBytes(const void*& data, DWORD& size) {
    return FindModuleResource(GetLibraryModule(), LIB_RES_BUILTIN_FONT, LIB_RES_TYPE_TTF, data, size);
}

} // namespace

namespace BuiltinFont {

void AddToGdi() {
    SharedFont& shared = Shared();
    Lock lock(shared.lock);
    // A failed load leaves gdi null, so the next call tries again.
    if (shared.gdi) return;
    const void* data = nullptr;
    DWORD size = 0;
    if (!FontBytes(data, size)) return;
    DWORD fonts = 0;
    shared.gdi = ::AddFontMemResourceEx(const_cast<void*>(data), size, nullptr, &fonts);
    if (shared.gdi) InterlockedIncrement(&s_loads);
}

const Gdiplus::FontFamily* Family() {
    SharedFont& shared = Shared();
    Lock lock(shared.lock);
    if (shared.family) return shared.family.get();
    if (shared.collection) return nullptr;  // loaded once already, without a family
    const void* data = nullptr;
    DWORD size = 0;
    if (!FontBytes(data, size)) return nullptr;
    // Stored before the load is known to work: a failure from here on leaves a collection without
    // a family, and later calls return null at once until ReleaseGdiplus clears it. A failed
    // FontBytes above is retried instead.
    shared.collection.reset(new Gdiplus::PrivateFontCollection());
    if (shared.collection->GetLastStatus() != Gdiplus::Ok ||
        shared.collection->AddMemoryFont(data, (INT)size) != Gdiplus::Ok)
        return nullptr;
    InterlockedIncrement(&s_loads);
    Gdiplus::FontFamily first;
    INT found = 0;
    if (shared.collection->GetFamilyCount() <= 0 || shared.collection->GetFamilies(1, &first, &found) != Gdiplus::Ok ||
        found <= 0)
        return nullptr;
    std::unique_ptr<Gdiplus::FontFamily> copy(first.Clone());
    if (!copy || copy->GetLastStatus() != Gdiplus::Ok) return nullptr;
    shared.family = std::move(copy);
    return shared.family.get();
}

void ReleaseGdiplus() {
    SharedFont& shared = Shared();
    Lock lock(shared.lock);
    // The family was taken from the collection, so it is deleted first.
    shared.family.reset();
    shared.collection.reset();
}

} // namespace BuiltinFont

LONG BuiltinFontLoads() { return s_loads; }

} // namespace Qelvo
