/*
 * Gives the tests their shared tools: message pumping with deadlines, pixel reads, image files in
 * a Skin folder beside the executable, bare test windows, synthetic mouse input and a log of
 * control notices. A typical test opens a window or RecorderFrame, drives it through the mouse
 * helpers, pumps so that queued work is done, then reads pixels or the log. The log takes a lock
 * in each of its methods because notices may arrive from more than one thread. The PNG helper
 * needs GDI+ started beforehand.
 */
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace QelvoTest {

// The deadline is checked only between drains of the queue, so slow handlers can stretch the call
// beyond ms. With 0 nothing is dispatched.
void PumpFor(DWORD ms) {
    DWORD start = GetTickCount();
    MSG msg;
    // Unsigned subtraction keeps the elapsed time right even when the tick counter wraps to 0.
    while (GetTickCount() - start < ms) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Sleeps until input arrives or 5 ms pass, so the loop neither spins nor misses the
        // deadline by much on a quiet queue.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// Tests pred after each drain of the queue, so it sees the effect of everything already posted. It
// runs at least once even with a timeout of 0, and once more at the deadline.
bool PumpUntil(const std::function<bool()>& pred, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    MSG msg;
    for (;;) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (pred()) return true;
        if (GetTickCount() - start >= timeoutMs) return pred();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// For windows that may post to themselves without pause: at most 20 messages are taken per round,
// so a queue that never empties cannot hold off pred or the deadline. Messages are not translated,
// so queued key presses produce no WM_CHAR here.
bool PumpBoundedUntil(const std::function<bool()>& pred, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < timeoutMs) {
        for (int i = 0; i < 20 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageW(&msg);
        if (pred()) return true;
        Sleep(2);
    }
    return pred();
}

COLORREF WindowPixel(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

COLORREF DcPixel(HDC dc, int x, int y) { return GetPixel(dc, x, y); }

// Reads the pixel straight from the bitmap's memory, alpha included, which GetPixel would drop.
// Expects 32 bits per pixel and a point inside the bitmap; a bitmap that is not a DIB section
// gives 0.
DWORD DibPixel(HBITMAP dib, int x, int y) {
    DIBSECTION ds = {};
    if (GetObjectW(dib, sizeof(ds), &ds) != sizeof(ds) || !ds.dsBm.bmBits) return 0;
    // GDI batches its drawing; without the flush the memory could still hold the old pixels.
    GdiFlush();
    int h = ds.dsBmih.biHeight;
    // A positive height means rows stored bottom-up: with h = 10, y = 0 lies in row 9.
    int row = h > 0 ? (h - 1 - y) : y;
    const BYTE* bits = (const BYTE*)ds.dsBm.bmBits + row * ds.dsBm.bmWidthBytes + x * 4;
    return *(const DWORD*)bits;
}

std::wstring ExeFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path);
    size_t slash = s.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"" : s.substr(0, slash + 1);
}

// Creating a folder that exists just fails, so the result is ignored and repeated calls do no
// harm.
std::wstring SkinFolder() {
    std::wstring dir = ExeFolder() + L"Skin\\";
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

// The full path of a skin file, its folder made on demand.
static std::wstring SkinPath(const std::wstring& name) {
    std::wstring path = SkinFolder() + name;
    size_t slash = path.find_last_of(L"\\/");
    // Makes one level below Skin only: for "a\b.png" the folder a is created, while deeper nesting
    // needs its outer folders to exist already.
    if (slash != std::wstring::npos) CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    return path;
}

static bool PngEncoder(CLSID* clsid) {
    UINT num = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&num, &size);
    if (!size) return false;
    // Sized in bytes as GDI+ reports, not as num records, because the strings the records point to
    // lie in the same buffer.
    std::vector<BYTE> buf(size);
    auto* codecs = (Gdiplus::ImageCodecInfo*)buf.data();
    Gdiplus::GetImageEncoders(num, size, codecs);
    for (UINT i = 0; i < num; ++i)
        if (wcscmp(codecs[i].MimeType, L"image/png") == 0) { *clsid = codecs[i].Clsid; return true; }
    return false;
}

// colour returns 0xAARRGGBB for each pixel, and an existing file of that name is replaced.
bool MakeSkinPng(const std::wstring& name, int w, int h, const std::function<DWORD(int, int)>& colour) {
    const std::wstring path = SkinPath(name);
    Gdiplus::Bitmap bmp(w, h, PixelFormat32bppARGB);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp.SetPixel(x, y, Gdiplus::Color(colour(x, y)));
    CLSID clsid;
    if (!PngEncoder(&clsid)) return false;
    return bmp.Save(path.c_str(), &clsid, nullptr) == Gdiplus::Ok;
}

bool WriteSkinBytes(const std::wstring& name, const std::string& bytes) {
    const std::wstring path = SkinPath(name);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // A short write counts as failure, so true means that the whole content reached the file.
    const bool ok = WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    return ok;
}

void RemoveSkinFile(const std::wstring& name) { DeleteFileW((SkinFolder() + name).c_str()); }

bool ColourNear(COLORREF a, COLORREF b, int tol) {
    return abs((int)GetRValue(a) - (int)GetRValue(b)) <= tol && abs((int)GetGValue(a) - (int)GetGValue(b)) <= tol &&
           abs((int)GetBValue(a) - (int)GetBValue(b)) <= tol;
}

static LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

// w and h are the client size. The class is registered on the first call only and reused by later
// windows.
HWND MakePlainWindow(int w, int h, const wchar_t* title) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QelvoTestPlain";
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        RegisterClassW(&wc);
        registered = true;
    }
    RECT rc = {0, 0, w, h};
    AdjustWindowRect(&rc, WS_POPUP, FALSE);
    HWND hwnd = CreateWindowExW(0, L"QelvoTestPlain", title, WS_POPUP | WS_VISIBLE, 10, 10, rc.right - rc.left,
                                rc.bottom - rc.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    UpdateWindow(hwnd);
    return hwnd;
}

static LRESULT CALLBACK ManagedProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // The manager's pointer arrives with WM_NCCREATE; messages sent before that find null and go
    // to the default procedure.
    if (m == WM_NCCREATE) SetWindowLongPtrW(h, GWLP_USERDATA, (LONG_PTR)((CREATESTRUCTW*)l)->lpCreateParams);
    auto* pm = (Qelvo::PaintManager*)GetWindowLongPtrW(h, GWLP_USERDATA);
    // Claims the erase as done, so no background is filled in before the manager paints.
    if (m == WM_ERASEBKGND) return 1;
    if (pm && pm->OnWindowMessage(m, w, l)) return 0;
    return DefWindowProcW(h, m, w, l);
}

// The window keeps a bare pointer to pm, so pm must outlive it. Messages already reach pm during
// creation and showing, before Init is called.
HWND CreateManagedWindow(Qelvo::PaintManager& pm, int x, int y, int w, int h, DWORD exStyle) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ManagedProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QelvoTestManaged";
        RegisterClassW(&wc);
        registered = true;
    }
    HWND hwnd = CreateWindowExW(exStyle, L"QelvoTestManaged", L"", WS_POPUP, x, y, w, h, nullptr, nullptr,
                                GetModuleHandleW(nullptr), &pm);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    pm.Init(hwnd, nullptr);
    return hwnd;
}

struct Watchdog {
    HANDLE done;
    DWORD timeout;
    const char* what;
};

static DWORD WINAPI WatchdogThread(LPVOID p) {
    auto* w = (Watchdog*)p;
    if (WaitForSingleObject(w->done, w->timeout) == WAIT_TIMEOUT) {
        fprintf(stderr, "WATCHDOG: %s did not finish in %lu ms (deadlock?)\n", w->what, (unsigned long)w->timeout);
        // TerminateProcess skips the normal exit work, so the message has to be flushed first. The
        // whole run ends with code 3, since a blocked thread cannot be unwound.
        fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
    return 0;
}

// Runs fn on the calling thread, which keeps thread-bound windows usable, while a second thread
// waits for the event.
void WithWatchdog(DWORD timeoutMs, const std::function<void()>& fn, const char* what) {
    Watchdog w{CreateEventW(nullptr, TRUE, FALSE, nullptr), timeoutMs, what};
    HANDLE t = CreateThread(nullptr, 0, WatchdogThread, &w, 0, nullptr);
    fn();
    SetEvent(w.done);
    // The thread reads w from this stack frame, so it must have ended before the handles are
    // closed and w goes away.
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    CloseHandle(w.done);
}

} // namespace QelvoTest

namespace QelvoTest {

// The low word of a GDI handle is its slot in the handle table. A leaked object keeps its slot, so
// that slot is missing from the next call's set: after 7, 8, 9, a leak on 7 means 7 cannot come
// back.
std::set<WORD> NextGdiSlots(int count) {
    std::vector<HBITMAP> taken;
    for (int i = 0; i < count; ++i) taken.push_back(CreateBitmap(1, 1, 1, 1, nullptr));
    std::set<WORD> slots;
    for (HBITMAP b : taken) slots.insert(LOWORD((DWORD_PTR)b));
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) DeleteObject(*it);
    return slots;
}

Qelvo::MPanel* AddPlainPanel(Qelvo::MDialog& frame, UINT id, Qelvo::MRect rect) {
    auto* panel = new Qelvo::MPanel(&frame, id, rect, 1, 1);
    // Bound before it joins the control list, so nothing walking the list meets a panel without a
    // manager.
    panel->SetManager(frame.GetPaintManager());
    frame.GetControls()->push_back(panel);
    return panel;
}

// The move comes first so that the control is hovered before the press. These messages leave the
// real cursor where it is; code that polls the cursor needs the Pointer functions.
void MousePress(HWND hwnd, int x, int y) {
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
}

void MouseRelease(HWND hwnd, int x, int y) { SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }

void MouseClick(HWND hwnd, int x, int y) {
    MousePress(hwnd, x, y);
    MouseRelease(hwnd, x, y);
}

void PointerAt(HWND hwnd, int x, int y) {
    POINT at = {x, y};
    ClientToScreen(hwnd, &at);
    SetCursorPos(at.x, at.y);
}

// Moves the real cursor and also sends the move directly, so it has been handled on return instead
// of depending on a queued message.
void PointerMove(HWND hwnd, int x, int y) {
    PointerAt(hwnd, x, y);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

void PointerClick(HWND hwnd, int x, int y) {
    PointerAt(hwnd, x, y);
    MouseClick(hwnd, x, y);
}

// Both lists are filled under one lock, so the order of events matches that of the notices. The
// thread id shows which thread delivered the notice.
void NoticeLog::Add(UINT id, UINT code, UINT wParam, LONG lParam) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_notices.push_back({id, code, wParam, lParam, GetCurrentThreadId()});
    m_events.push_back(static_cast<int>(code));
}

void NoticeLog::AddUpdate(int flag) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_updates.push_back(flag);
    // Maps flags from 0 upwards to negative numbers, which keeps them apart from notice codes in
    // the shared list: flag 0 becomes -1, flag 1 becomes -2, and -1 - event gives the flag back.
    m_events.push_back(-1 - flag);
}

// Returns a copy, so the caller can walk it while other threads go on adding.
std::vector<Notice> NoticeLog::Notices() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_notices;
}

std::vector<UINT> NoticeLog::Codes() const {
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<UINT> codes;
    for (const Notice& n : m_notices) codes.push_back(n.code);
    return codes;
}

int NoticeLog::Count(UINT code) const {
    std::lock_guard<std::mutex> hold(m_lock);
    int n = 0;
    for (const Notice& notice : m_notices) n += notice.code == code;
    return n;
}

std::vector<int> NoticeLog::Updates() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_updates;
}

std::vector<int> NoticeLog::Events() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_events;
}

void NoticeLog::Clear() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_notices.clear();
    m_updates.clear();
    m_events.clear();
}

LRESULT RecorderParent::OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    log.Add(id, code, wParam, lParam);
    return 0;
}

LRESULT RecorderParent::OnControlUpdate(Qelvo::MRect, int flag, Qelvo::MControl*) {
    log.AddUpdate(flag);
    return 0;
}

LPCWSTR ManagerParent::GetClassNameW() const { return L"MDialog"; }

// Passes the update on to the real paint manager instead of logging it, so pm must be set before a
// child asks for a repaint.
LRESULT ManagerParent::OnControlUpdate(Qelvo::MRect rect, int flag, Qelvo::MControl* control) {
    return pm->OnControlUpdate(rect, flag, control);
}

int g_editorsDeleted = 0;

// The set is sorted, so its last element is the highest slot among 256 new objects.
WORD HighestFreshGdiSlot() { return *NextGdiSlots(256).rbegin(); }

// Turns the size into edges: x = 80 and w = 320 give a right edge of 400. The short pump lets the
// first messages be handled before the test goes on.
HWND RecorderFrame::Open(int x, int y, int w, int h, DWORD exStyle) {
    HWND hwnd = Create(nullptr, L"recording-frame", WS_POPUP | WS_VISIBLE, exStyle,
                       Qelvo::MRect(x, y, x + w, y + h));
    PumpFor(20);
    return hwnd;
}

void RecorderFrame::InitUI(Qelvo::MRect rect) {
    if (build) build(*this, rect);
}

LRESULT RecorderFrame::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    // Logged before the callback runs, so onNotice already finds this notice in the log.
    log.Add(id, code, wParam, lParam);
    if (onNotice) onNotice(id, code, wParam, lParam);
    return 0;
}

ControlCanvas::ControlCanvas(int w, int h, COLORREF fill) {
    Qelvo::WindowDC screen(nullptr);
    BYTE* bits = nullptr;
    surface.CreateDIB(screen, w, h, &bits);
    dc = surface.DC();
    Qelvo::MRender::FillSolidRect(dc, 0, 0, w, h, fill);
}

// With fresh false the control is not marked stale, which lets a test see what it draws from its
// cache.
COLORREF ControlCanvas::Draw(Qelvo::MControl& control, Qelvo::MPoint at, bool fresh) {
    if (fresh) control.SetUpdate(0, 0);
    control.DrawControl(dc, control.GetRect());
    return DcPixel(dc, at.x, at.y);
}

void ControlCanvas::DrawTree(Qelvo::MControl& control) {
    control.SetUpdate(0, 0);
    control.Draw(dc, Qelvo::MRect(0, 0, surface.Width(), surface.Height()));
}

COLORREF ControlCanvas::At(int x, int y) {
    const DWORD v = DibPixel(surface.Bitmap(), x, y);
    // The DIB holds 0xAARRGGBB while a COLORREF has red lowest, so the channels are swapped and
    // alpha is dropped: 0xFF102030 becomes 0x00302010.
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

} // namespace QelvoTest
