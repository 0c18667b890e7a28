// The executable's folder and the skin folder beside it, the library's own
// module handle and the lookup of a module's resources (internal to the library).
#pragma once
#include "QelvoDefs.h"
#include "MString.h"

namespace Qelvo {

// Writes the running executable's folder (with a trailing backslash) into a
// buffer of MAX_PATH characters; null for a null buffer.
QELVO_API LPWSTR GetModuleFolderPath(LPWSTR buffer);
// The executable's folder with a trailing backslash.
QELVO_API MString GetModuleFolder();
// The executable's folder followed by "Skin\".
QELVO_API MString GetSkinFolder();
// The library's own module (its PNG and TTF resources live there).
QELVO_API HINSTANCE GetLibraryModule();
// The bytes and size of resource (id, type) of a module; false when it is missing or empty.
bool FindModuleResource(HINSTANCE module, UINT id, LPCWSTR type, const void*& data, DWORD& size);

// Name of the skin folder beside the executable.
constexpr const wchar_t* SKIN_FOLDER_NAME = L"Skin\\";

} // namespace Qelvo
