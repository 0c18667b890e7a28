// PaintManager: the window's image cache (skin files and resources) and its
// font cache (system, file and built-in font families).
#include "PaintManager.h"
#include "Manager.h"
#include "MRender.h"
#include "Folders.h"

namespace Qelvo {

namespace {
// The type name of font resources loaded into GDI+.
constexpr const wchar_t* FONT_RESOURCE_TYPE = L"ttf";

// Frame size of a freshly loaded entry; a frame count below 1 counts as one
// frame (the width is divided by it).
void MeasureFrames(ImgResInfo* info) {
    if (info->frameCount < 1) info->frameCount = 1;
    info->frameHeight = (int)info->image->GetHeight();
    info->frameWidth = (int)info->image->GetWidth() / info->frameCount;
}

// The first family of a private collection as a new, owned object; null when
// the collection holds none.
Gdiplus::FontFamily* FirstFamily(Gdiplus::PrivateFontCollection& collection) {
    if (collection.GetLastStatus() != Gdiplus::Ok || collection.GetFamilyCount() < 1) return nullptr;
    Gdiplus::FontFamily family;
    INT found = 0;
    if (collection.GetFamilies(1, &family, &found) != Gdiplus::Ok || found < 1) return nullptr;
    Gdiplus::FontFamily* copy = family.Clone();
    if (copy && copy->GetLastStatus() != Gdiplus::Ok) {
        delete copy;
        copy = nullptr;
    }
    return copy;
}

// Where a resource of the library's module lies: its bytes and size.
bool FindLibraryResource(UINT id, LPCWSTR type, const void*& data, DWORD& size) {
    return FindModuleResource(GetLibraryModule(), id, type, data, size);
}
} // namespace

ImgResInfo::ImgResInfo() : image(nullptr), frameWidth(0), frameHeight(0), frameCount(0), path(), resourceId(0) {}

ImgResInfo::~ImgResInfo() { delete image; }

// ===== images =====

ImgResInfo* PaintManager::AddImgResInfo(LPCWSTR path, int frames) {
    if (!path) return nullptr;
    MString key(path);
    // Held during the load, so one image is never loaded twice.
    Lock lock(m_csImages);
    auto it = m_imagesByPath.find(key);
    if (it != m_imagesByPath.end()) return it->second;

    ImgResInfo* info = new ImgResInfo();
    info->frameCount = frames;
    info->path = key;
    info->image = MRender::LoadImageFromFile(GetSkinFolder() + key);
    if (!info->image) {
        delete info;
        return nullptr;
    }
    MeasureFrames(info);
    m_imagesByPath[key] = info;
    return info;
}

ImgResInfo* PaintManager::AddImgResInfo(UINT id, MString type, int frames, int fromApp) {
    std::map<UINT, ImgResInfo*>& cache = fromApp ? m_imagesByAppId : m_imagesByLibId;
    HINSTANCE module = fromApp ? Manager::m_hInstance : GetLibraryModule();
    Lock lock(m_csImages);
    auto it = cache.find(id);
    if (it != cache.end()) return it->second;

    ImgResInfo* info = new ImgResInfo();
    info->frameCount = frames;
    info->resourceId = id;
    info->image = MRender::LoadImageFromIDResource(id, type, module);
    if (!info->image) {
        delete info;
        return nullptr;
    }
    MeasureFrames(info);
    cache[id] = info;
    return info;
}

void PaintManager::ClearImgResInfo() {
    Lock lock(m_csImages);
    auto clear = [](auto& cache) {
        for (auto& entry : cache) delete entry.second;
        cache.clear();
    };
    clear(m_imagesByPath);
    clear(m_imagesByAppId);
    clear(m_imagesByLibId);
}

// ===== fonts =====

void PaintManager::AddGDITempFont(UINT id, MString type) {
    const void* data = nullptr;
    DWORD size = 0;
    if (!FindLibraryResource(id, type, data, size)) return;
    DWORD fonts = 0;
    HANDLE added = ::AddFontMemResourceEx(const_cast<void*>(data), size, nullptr, &fonts);
    if (!added) return;
    Lock lock(m_csFonts);
    m_fontResources.push_back(added);
}

Gdiplus::FontFamily* PaintManager::AddTempFont(LPCWSTR name, LPCWSTR filePath) {
    if (!name || !filePath) return nullptr;
    MString key(name);
    Lock lock(m_csFonts);
    // A name already cached keeps its family: controls may hold it.
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return it->second;

    Gdiplus::PrivateFontCollection collection;
    if (collection.AddFontFile(filePath) != Gdiplus::Ok) return nullptr;
    Gdiplus::FontFamily* family = FirstFamily(collection);
    if (family) m_fonts[key] = family;
    return family;
}

Gdiplus::FontFamily* PaintManager::AddTempFont(LPCWSTR name, UINT id) {
    if (!name) return nullptr;
    MString key(name);
    Lock lock(m_csFonts);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return it->second;

    const void* data = nullptr;
    DWORD size = 0;
    if (!FindLibraryResource(id, FONT_RESOURCE_TYPE, data, size)) return nullptr;
    Gdiplus::PrivateFontCollection collection;
    if (collection.AddMemoryFont(data, (INT)size) != Gdiplus::Ok) return nullptr;
    Gdiplus::FontFamily* family = FirstFamily(collection);
    if (family) m_fonts[key] = family;
    return family;
}

Gdiplus::FontFamily* PaintManager::FindTempFont(LPCWSTR name) {
    if (!name) return nullptr;
    MString key(name);
    Lock lock(m_csFonts);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return it->second;

    Gdiplus::FontFamily* family = new Gdiplus::FontFamily(key, nullptr);
    if (family->GetLastStatus() != Gdiplus::Ok) {
        delete family;
        return nullptr;
    }
    m_fonts[key] = family;
    return family;
}

void PaintManager::ClearTempFont() {
    Lock lock(m_csFonts);
    for (auto& entry : m_fonts) delete entry.second;
    m_fonts.clear();
    for (HANDLE added : m_fontResources) ::RemoveFontMemResourceEx(added);
    m_fontResources.clear();
}

} // namespace Qelvo
