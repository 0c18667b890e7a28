// Shared helpers of the tests: message pumping, pixel reads, PNG fixtures.
#pragma once
#include "Qelvo.h"
#include "GdiCount.h"
#include <cstring>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace QelvoTest {

// Pumps the thread's messages for ms milliseconds.
void PumpFor(DWORD ms);
// Pumps until pred holds or timeout ms pass; returns pred's last answer.
bool PumpUntil(const std::function<bool()>& pred, DWORD timeoutMs = 3000);
// As PumpUntil, a few messages at a time: running ticks keep a window invalid,
// so there is always another WM_PAINT and a drain-all loop would never end.
bool PumpBoundedUntil(const std::function<bool()>& pred, DWORD timeoutMs);
// The colour (COLORREF) of a client pixel of a window, read from its DC.
COLORREF WindowPixel(HWND hwnd, int x, int y);
// The colour (COLORREF) of a pixel of a DC.
COLORREF DcPixel(HDC dc, int x, int y);
// The raw 32-bit value (0xAARRGGBB) of a pixel of a 32-bit DIB section.
DWORD DibPixel(HBITMAP dib, int x, int y);
// Folder of the test executable, with a trailing backslash.
std::wstring ExeFolder();
// The "Skin\" folder beside the executable (created on demand).
std::wstring SkinFolder();
// Writes a PNG of w x h into the skin folder (relative name); colour(x, y) gives ARGB.
bool MakeSkinPng(const std::wstring& name, int w, int h, const std::function<DWORD(int, int)>& colour);
// Writes bytes as a file of the skin folder (relative name; folders made on demand).
bool WriteSkinBytes(const std::wstring& name, const std::string& bytes);
// Deletes a file of the skin folder.
void RemoveSkinFile(const std::wstring& name);
// True when two COLORREFs differ by at most tol in every channel.
bool ColourNear(COLORREF a, COLORREF b, int tol = 2);
// Makes a visible top-level test window (plain class) of the given client size.
HWND MakePlainWindow(int w, int h, const wchar_t* title = L"qelvo-test");
// Makes a top-level popup whose messages go to pm (erase answered, the rest to
// the default procedure when pm does not answer), shown without activation
// (hiding an active window waits for a window manager the test display lacks),
// and initialises pm on it.
HWND CreateManagedWindow(Qelvo::PaintManager& pm, int x, int y, int w, int h, DWORD exStyle = 0);
// The GDI handle slots that the next count objects take. A process with no
// object leaked since the last call gets the same set back: a leak keeps one
// of them taken (GetGuiResources answers 0 under Wine, so leaks are counted
// by the slots a new object gets).
std::set<WORD> NextGdiSlots(int count = 64);
// How many more GDI objects the process can make now.
using QelvoCount::FreeGdiHandles;
// An off-screen 32-bit canvas filled with one colour: controls draw into it
// as into a window's back buffer, and tests read its pixels.
class ControlCanvas {
public:
    explicit ControlCanvas(int w = 320, int h = 100, COLORREF fill = RGB(1, 2, 3));
    // Draws the control at its rectangle (first marking its frame cache stale
    // when fresh: recording parents do not) and reads the pixel at.
    COLORREF Draw(Qelvo::MControl& control, Qelvo::MPoint at, bool fresh = false);
    // Draws the control's whole tree (areas, the control, its children) over
    // the canvas, its frame cache first marked stale.
    void DrawTree(Qelvo::MControl& control);
    // The pixel at (x, y).
    COLORREF At(int x, int y);
    Qelvo::MemorySurface surface;
    HDC dc = nullptr;
};
// Holds a set of keys down in the thread's key state for one scope.
struct HeldKeys {
    BYTE saved[256];
    explicit HeldKeys(std::initializer_list<int> keys) {
        GetKeyboardState(saved);
        BYTE state[256] = {};
        for (int vk : keys) state[vk] = 0x80;
        SetKeyboardState(state);
    }
    ~HeldKeys() { SetKeyboardState(saved); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;
};
// The highest GDI handle slot that fresh objects reach: every object leaked
// since the last look pushes it up by one (freed slots are taken first).
WORD HighestFreshGdiSlot();
// A left press at a client point of hwnd, the way the pointer gets there:
// WM_MOUSEMOVE, then WM_LBUTTONDOWN (sent, so handled on return).
void MousePress(HWND hwnd, int x, int y);
// WM_LBUTTONUP at a client point.
void MouseRelease(HWND hwnd, int x, int y);
// MousePress, then MouseRelease at the same point.
void MouseClick(HWND hwnd, int x, int y);
// Puts the real pointer over a client point of hwnd (so the window's mouse
// tracking holds and controls that read the cursor find it there).
void PointerAt(HWND hwnd, int x, int y);
// PointerAt, then WM_MOUSEMOVE at the point.
void PointerMove(HWND hwnd, int x, int y);
// PointerAt, then MouseClick at the point.
void PointerClick(HWND hwnd, int x, int y);
// Runs fn on a watchdog: fails the test (and aborts the process) after timeoutMs.
void WithWatchdog(DWORD timeoutMs, const std::function<void()>& fn, const char* what);

// Editors deleted so far by CountingEditor (tests reset it).
extern int g_editorsDeleted;
// An in-place editor that counts its deletions and poisons its memory when
// freed, so a use after deletion reads garbage and fails at once.
template <class Editor>
struct CountingEditor : Editor {
    ~CountingEditor() override { ++g_editorsDeleted; }
    static void operator delete(void* p, size_t size) {
        memset(p, 0xDD, size);
        ::operator delete(p);
    }
};

// Binds a plain panel to a frame as a top-level control (for classes only a
// panel's factory makes); the frame owns it.
Qelvo::MPanel* AddPlainPanel(Qelvo::MDialog& frame, UINT id, Qelvo::MRect rect);

// One notification as a recorder saw it.
struct Notice {
    UINT id, code, wParam;
    LONG lParam;
    DWORD thread;  // the thread that delivered it
};

// The notices and repaint requests a parent receives, kept under a lock
// (ticks deliver them on the timer thread).
class NoticeLog {
public:
    void Add(UINT id, UINT code, UINT wParam, LONG lParam);
    void AddUpdate(int flag);
    std::vector<Notice> Notices() const;
    // Codes only, in arrival order.
    std::vector<UINT> Codes() const;
    // How many notices carried code.
    int Count(UINT code) const;
    // Repaint requests seen, and their flags in order.
    std::vector<int> Updates() const;
    // Notices and repaints interleaved as they came: code for a notice, -1 - flag for a repaint.
    std::vector<int> Events() const;
    void Clear();
private:
    mutable std::mutex m_lock;
    std::vector<Notice> m_notices;
    std::vector<int> m_updates;
    std::vector<int> m_events;
};

// A parent object that records what its children report (and passes repaint
// requests on to nothing).
class RecorderParent : public Qelvo::MObject {
public:
    NoticeLog log;
    // --- MObject ---
    LRESULT OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    LRESULT OnControlUpdate(Qelvo::MRect rect, int flag, Qelvo::MControl* control) override;
};

// The frame's part as parent of a paint manager's top-level controls: its
// class name is "MDialog" and it passes repaint requests on to the manager.
class ManagerParent : public Qelvo::MObject {
public:
    explicit ManagerParent(Qelvo::PaintManager* manager) : pm(manager) {}
    Qelvo::PaintManager* pm;
    // --- MObject ---
    LPCWSTR GetClassNameW() const override;
    LRESULT OnControlUpdate(Qelvo::MRect rect, int flag, Qelvo::MControl* control) override;
};

// A frame whose OnMessage records the notifications of its controls; build
// runs from InitUI, so controls can be created there with the frame as parent.
class RecorderFrame : public Qelvo::MDialog {
public:
    NoticeLog log;
    std::function<void(RecorderFrame&, Qelvo::MRect)> build;
    std::function<void(UINT id, UINT code, UINT wParam, LONG lParam)> onNotice;
    // Creates a visible popup frame at (x, y) of w x h (no shadow).
    HWND Open(int x, int y, int w, int h, DWORD exStyle = 0);
    // --- MDialog ---
    void InitUI(Qelvo::MRect rect) override;
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
};

} // namespace QelvoTest
