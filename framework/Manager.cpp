#include "Manager.h"
#include "BuiltinFont.h"
#include <map>

namespace Qelvo {

HINSTANCE Manager::m_hInstance = nullptr;
MString Manager::m_fontname = DEFAULT_FONT_NAME;
int Manager::m_fontwidth = DEFAULT_FONT_SIZE;
Gdiplus::ARGB Manager::m_select_color = DEFAULT_SELECT_COLOR;
Gdiplus::GdiplusStartupInput Manager::m_gdiplusStartupInput;
ULONG_PTR Manager::m_gdiplusToken = 0;
UINT Manager::m_uControlID = 0;

namespace {
// The registry of windows kept by AddWnd and DeleteWnd; nothing reads it.
std::map<MWindow*, int>& WindowMap() {
    static std::map<MWindow*, int> map;
    return map;
}
} // namespace

void Manager::SetInstance(HINSTANCE instance) { m_hInstance = instance; }
HINSTANCE Manager::GetInstance() { return m_hInstance; }

void Manager::InitGdiplus() {
    // A second start-up would overwrite the first token, which then could
    // never be shut down: start GDI+ once and keep that token.
    if (m_gdiplusToken == 0) Gdiplus::GdiplusStartup(&m_gdiplusToken, &m_gdiplusStartupInput, nullptr);
    CoInitialize(nullptr);
    OleInitialize(nullptr);
    WindowMap().clear();
}

void Manager::UnInitGdiplus() {
    BuiltinFont::ReleaseGdiplus();  // GDI+ objects go before GDI+ does
    if (m_gdiplusToken) Gdiplus::GdiplusShutdown(m_gdiplusToken);
    m_gdiplusToken = 0;
    CoUninitialize();
    OleUninitialize();
    WindowMap().clear();
}

void Manager::SetFont(MString name, int size) {
    m_fontname = name;
    m_fontwidth = size;
}
void Manager::SetFontName(MString name) { m_fontname = name; }
MString Manager::GetFontName() { return m_fontname; }
int Manager::GetFontWidth() { return m_fontwidth; }
Gdiplus::ARGB Manager::GetSelectColor() { return m_select_color; }
MString Manager::GetTheme() { return MString(L"theme1\\"); }

void Manager::AddWnd(MWindow* window) { WindowMap()[window] = 0; }
void Manager::DeleteWnd(MWindow* window) { WindowMap().erase(window); }

void Manager::MessageLoop() {
    MSG msg = {};
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        if (PreTranslateMessage(&msg)) continue; // Alt+F4 held: dropped
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

int Manager::PreTranslateMessage(MSG*) {
    return (GetAsyncKeyState(VK_MENU) && GetAsyncKeyState(VK_F4)) ? 1 : 0;
}

void M_Trace(LPCWSTR, ...) {}

} // namespace Qelvo
