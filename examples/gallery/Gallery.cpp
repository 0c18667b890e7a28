// The gallery: a sample host that starts the library as a host must and shows
// what it draws. With --screenshot <file.png> it saves the window and exits.
#include "Gallery.h"
#include <shellapi.h>
#include <algorithm>
#include <vector>

using namespace Qelvo;

namespace Gallery {

// Opens a main frame filled with sample sections, then one frame for each registered page, and
// either waits for the user to close each or saves each as a PNG. wWinMain starts GDI+, writes the
// skins and shows the main frame before RunPages takes the pages in order. With a screenshot path,
// PumpFor keeps timers and painting going for a fixed time, SaveScreenshot copies the screen and
// the frame is destroyed; otherwise a message loop runs until the frame's OnDestroy posts the quit
// message.
bool PngEncoder(CLSID* clsid) {
    UINT num = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&num, &size);
    if (!size) return false;
    // The size in bytes exceeds num structures, because the strings they point to lie in the same
    // block. The class id is therefore copied out before the buffer goes.
    std::vector<BYTE> buf(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buf.data());
    Gdiplus::GetImageEncoders(num, size, codecs);
    for (UINT i = 0; i < num; ++i)
        if (wcscmp(codecs[i].MimeType, L"image/png") == 0) { *clsid = codecs[i].Clsid; return true; }
    return false;
}

void WritePng(const MString& path, int w, int h, const std::function<DWORD(int, int)>& colour) {
    Gdiplus::Bitmap bmp(w, h, PixelFormat32bppARGB);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp.SetPixel(x, y, Gdiplus::Color(colour(x, y)));
    CLSID clsid;
    if (PngEncoder(&clsid)) bmp.Save(path, &clsid, nullptr);
}

std::vector<Page>& Pages() {
    // Built on first use, so a static PageRegistrar in another source file can register its page
    // before wWinMain, whatever the order of static initialisation.
    static std::vector<Page> pages;
    return pages;
}

void RegisterPage(Page page) { Pages().push_back(std::move(page)); }

void PumpFor(DWORD ms) {
    DWORD start = GetTickCount();
    MSG msg;
    // Unsigned subtraction survives the wrap of the tick counter: from 0xFFFFFFF0 to 0x10 gives 32
    // ms.
    while (GetTickCount() - start < ms) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Sleeps until a message arrives or 10 ms pass, so the loop neither spins nor overshoots
        // its time by much when idle.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void AddOwnControl(MDialog& frame, MControl* control) {
    // Set before the control joins the list, so code walking the list finds it with its manager in
    // place.
    control->SetManager(frame.GetPaintManager());
    frame.GetControls()->push_back(control);
}

namespace {

// The frame of one page.
class PageFrame : public MDialog {
public:
    // Keeps a reference, so the page must outlive the frame. RunPages ensures this by holding its
    // own vector of pages.
    explicit PageFrame(const Page& page) : m_page(page) {}
    // --- MDialog ---
    void InitUI(MRect rect) override {
        if (m_page.build) m_page.build(*this, rect);
    }
    LRESULT OnDestroy() override {
        PostQuitMessage(0);
        return 0;
    }
private:
    const Page& m_page;
};

class GalleryFrame : public MDialog {
public:
    // --- MDialog ---
    void InitUI(MRect rect) override {
        BuildRenderSection(*this, MRect(20, 20, 720, 380));
        BuildPanelSection(*this, MRect(20, 400, 440, rect.bottom - 20));
        BuildEditSection(*this, MRect(460, 400, rect.right - 20, 490));
        BuildBalloonSection(*this, MRect(460, 510, rect.right - 20, 574));
        BuildMenuSection(*this, MRect(460, 596, rect.right - 20, 620));
        SetMessage(L"Qelvo gallery\nwindowless controls, one back buffer", MRect(rect.right - 220, 20, rect.right - 20, 110), 16);
    }
    LRESULT OnDestroy() override {
        PostQuitMessage(0);
        return 0;
    }
};

// Copies the screen area of the process's visible top-level windows (the
// frame with its shadow margin, and the windows opened beside it) into a PNG.
BOOL CALLBACK UniteProcessWindow(HWND hwnd, LPARAM param) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    // TRUE keeps the enumeration going, so windows of other processes and hidden ones are merely
    // passed over.
    if (pid != GetCurrentProcessId() || !IsWindowVisible(hwnd)) return TRUE;
    RECT rc;
    GetWindowRect(hwnd, &rc);
    if (rc.right - rc.left <= 1 || rc.bottom - rc.top <= 1) return TRUE;
    RECT* all = reinterpret_cast<RECT*>(param);
    // Grows the running rectangle. A frame at 40,40 to 1000,680 and a window at 1016,40 to
    // 1416,340 give 40,40 to 1416,680.
    UnionRect(all, all, &rc);
    return TRUE;
}

bool SaveScreenshot(HWND hwnd, LPCWSTR path, int margin) {
    RECT rc;
    GetWindowRect(hwnd, &rc);
    EnumWindows(UniteProcessWindow, reinterpret_cast<LPARAM>(&rc));
    InflateRect(&rc, margin, margin);
    // Limits the capture to the primary screen, since the margin or a window beside the frame may
    // reach past its edge.
    RECT desktop = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    IntersectRect(&rc, &rc, &desktop);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    HDC screen = GetDC(nullptr);
    GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, w, h));
    {
        // The block ends both helpers before the screen DC is released and before GDI+ reads the
        // bitmap, which must not be selected into a DC at that point.
        MemoryDC dc(screen);
        SelectGuard select(dc, bitmap);
        // CAPTUREBLT brings layered windows into the copy.
        BitBlt(dc, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY | CAPTUREBLT);
    }
    ReleaseDC(nullptr, screen);
    if (!bitmap) return false;
    Gdiplus::Bitmap bmp(bitmap, nullptr);
    CLSID clsid;
    return PngEncoder(&clsid) && bmp.Save(path, &clsid, nullptr) == Gdiplus::Ok;
}

// The screenshot path of a page: gallery-<name>.png beside the main one.
std::wstring PagePath(LPCWSTR mainPath, const wchar_t* name) {
    std::wstring path(mainPath);
    size_t slash = path.find_last_of(L"\\/");
    // The folder keeps its trailing slash. For "out\shot.png" and the name "tips" the result is
    // "out\gallery-tips.png"; a bare file name gives an empty folder.
    std::wstring folder = slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
    return folder + L"gallery-" + name + L".png";
}

// Opens every page in turn; headless each one is saved and closed, otherwise
// each stays until the user closes it. Answers 0 when every screenshot saved.
int RunPages(LPCWSTR screenshot) {
    std::vector<Page> pages = Pages();
    // A stable sort keeps pages of equal order in the sequence in which they were registered.
    std::stable_sort(pages.begin(), pages.end(), [](const Page& a, const Page& b) { return a.order < b.order; });
    int rc = 0;
    for (const Page& page : pages) {
        PageFrame frame(page);
        std::wstring title = std::wstring(L"Qelvo gallery: ") + page.name;
        frame.Create(nullptr, title.c_str(), WS_POPUP, 0, MRect(40, 40, 40 + page.width, 40 + page.height));
        frame.ShowWindow(SW_SHOW);
        PumpFor(300);
        if (page.afterShow) page.afterShow(frame);
        if (screenshot) {
            // Gives whatever afterShow started, such as a hover or an open box, time to be painted
            // before the capture.
            PumpFor(600);
            if (!SaveScreenshot(frame.GetSafeHwnd(), PagePath(screenshot, page.name).c_str(), 10)) rc = 1;
            frame.DestroyWindow();
            PumpFor(50);
            MSG msg;
            // Takes out the quit message posted by OnDestroy if it is still queued, so it does not
            // carry over to the next page.
            PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        } else {
            Manager::MessageLoop();
        }
    }
    return rc;
}

} // namespace
} // namespace Gallery

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    LPCWSTR screenshot = nullptr;
    // The bound leaves room for the path, so a final --screenshot without one is ignored. If the
    // option is repeated, the last path wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (wcscmp(argv[i], L"--screenshot") == 0) screenshot = argv[i + 1];

    Manager::SetInstance(instance);
    // Must precede WriteSkins, since WritePng builds its images with GDI+.
    Manager::InitGdiplus();
    Gallery::WriteSkins();
    int rc = 0;
    {
        // The inner block destroys the frame before the pages open and before GDI+ is shut down.
        Gallery::GalleryFrame frame;
        frame.Create(nullptr, L"Qelvo gallery", WS_POPUP, 0, MRect(40, 40, 40 + 960, 40 + 640));
        frame.CreateShadow(1, false);
        frame.SetSize(6);
        frame.SetSharpness(8);
        frame.SetDarkness(120);
        frame.ShowWindow(SW_SHOW);
        if (screenshot) {
            // Long enough for the section timers of 300 and 350 ms to open the balloon, loading,
            // menu and popup windows before the capture.
            Gallery::PumpFor(1200);
            rc = Gallery::SaveScreenshot(frame.GetSafeHwnd(), screenshot, 30) ? 0 : 1;
            frame.DestroyWindow();
            Gallery::PumpFor(50);
            MSG msg;
            PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        } else {
            Manager::MessageLoop();
        }
    }
    if (Gallery::RunPages(screenshot) != 0) rc = 1;
    Manager::UnInitGdiplus();
    // Freed last because screenshot points into this array and RunPages still reads it.
    LocalFree(argv);
    return rc;
}
