/*
 * Builds folder paths from the path of the running executable and finds resources inside a module.
 * DllMain records the library's own module handle at process attach, so GetLibraryModule gives
 * null before that.
 */
#include "Folders.h"
#include <shlwapi.h>

namespace Qelvo {

HINSTANCE g_hLibraryModule = nullptr;

LPWSTR GetModuleFolderPath(LPWSTR buffer) {
    if (!buffer) return nullptr;
    DWORD n = GetModuleFileNameW(GetModuleHandleW(nullptr), buffer, MAX_PATH);
    // GetModuleFileNameW returns the buffer size when it had to cut the path short, so a count of
    // MAX_PATH is treated like a failure and leaves an empty string.
    if (n == 0 || n >= MAX_PATH) {
        buffer[0] = 0;
        return buffer;
    }
    PathRemoveFileSpecW(buffer);
    PathAddBackslashW(buffer);
    return buffer;
}

MString GetModuleFolder() {
    WCHAR buffer[MAX_PATH] = {};
    GetModuleFolderPath(buffer);
    return MString(buffer);
}

MString GetSkinFolder() { return GetModuleFolder() + SKIN_FOLDER_NAME; }

HINSTANCE GetLibraryModule() { return g_hLibraryModule; }

bool FindModuleResource(HINSTANCE module, UINT id, LPCWSTR type, const void*& data, DWORD& size) {
    data = nullptr;
    size = 0;
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (!found) return false;
    // A size of zero skips the load and leaves data null, which is why an empty resource also
    // yields false.
    size = SizeofResource(module, found);
    HGLOBAL loaded = size ? LoadResource(module, found) : nullptr;
    data = loaded ? LockResource(loaded) : nullptr;
    return data != nullptr;
}

} // namespace Qelvo

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) Qelvo::g_hLibraryModule = instance;
    return TRUE;
}
