// The library's process-wide state and start-up calls.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"

namespace Qelvo {

class MWindow;

// Static members only: module instance, default font, selection colour,
// GDI+ start-up and the message loop.
class QELVO_API Manager {
public:
    // Stores the host's module instance (window classes and host resources).
    static void SetInstance(HINSTANCE instance);
    // The host's module instance.
    static HINSTANCE GetInstance();
    // Starts GDI+, COM and OLE; a second call keeps the first GDI+ token.
    static void InitGdiplus();
    // Shuts GDI+, COM and OLE down.
    static void UnInitGdiplus();
    // Default font of controls constructed afterwards.
    static void SetFont(MString name, int size);
    // Default font family of controls constructed afterwards.
    static void SetFontName(MString name);
    // Default font family.
    static MString GetFontName();
    // Default font size in pixels.
    static int GetFontWidth();
    // Fill of selected and checked items.
    static Gdiplus::ARGB GetSelectColor();
    // The fixed theme name "theme1\".
    static MString GetTheme();
    // Adds a window to the registry (once).
    static void AddWnd(MWindow* window);
    // Removes a window from the registry.
    static void DeleteWnd(MWindow* window);
    // Gets, translates and dispatches until WM_QUIT; drops messages while Alt and F4 are held.
    static void MessageLoop();
    // 1 while Alt and F4 are both down.
    static int PreTranslateMessage(MSG* msg);

    static HINSTANCE m_hInstance;
    static MString m_fontname;
    static int m_fontwidth;
    static Gdiplus::ARGB m_select_color;
    static Gdiplus::GdiplusStartupInput m_gdiplusStartupInput;
    static ULONG_PTR m_gdiplusToken;
    static UINT m_uControlID;
};

// Exported trace function; does nothing.
QELVO_API void M_Trace(LPCWSTR format, ...);

// Default font of the library and its size in pixels.
constexpr const wchar_t* DEFAULT_FONT_NAME = L"Open Sans Semibold";
constexpr int DEFAULT_FONT_SIZE = 14;
// Fill of selected and checked items.
constexpr Gdiplus::ARGB DEFAULT_SELECT_COLOR = 0xFF78A6D8;

} // namespace Qelvo
