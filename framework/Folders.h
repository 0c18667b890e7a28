// The executable's folder and the skin folder beside it, and the library's
// own module handle (internal to the library).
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

// Name of the skin folder beside the executable.
constexpr const wchar_t* SKIN_FOLDER_NAME = L"Skin\\";

} // namespace Qelvo
