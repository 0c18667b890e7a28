// Support of the benchmark: timing by medians of interleaved repetitions,
// the bare window every paint and routing figure is compared with, the
// library frame with a grid of cached controls, and resource counts that
// work where the platform's own counters answer 0.
#pragma once
#include "Qelvo.h"
#include "GdiCount.h"
#include "PaintInternals.h"
#include <functional>
#include <vector>

namespace Bench {

constexpr int FRAME_W = 1280, FRAME_H = 800;
constexpr int FRAME_X = 0, FRAME_Y = 0;

// Prints a table's title and column heads.
void Header(const char* title);
// Prints one row: the library's figure, its floor and their ratio.
void Row(const char* what, double ours, const char* floorName, double floor, const char* target = "");

// A section kept in a file of its own: a static Section object registers
// run, and main runs every registered section after its own tables.
struct Section {
    explicit Section(void (*run)());
};
void RunSections();

// Microseconds since an arbitrary start.
double Now();
// The median of the values (sorted copy).
double Median(std::vector<double> values);
// Runs floor and ours one after the other reps times (each timed over
// batch calls, per call); stores the two medians in microseconds.
void Interleaved(int reps, int batch, const std::function<void()>& floor, const std::function<void()>& ours,
                 double& floorUs, double& oursUs);
// Handles the thread's pending messages.
void Pump();

// How many more GDI objects the process can make now.
using QelvoCount::FreeGdiHandles;
// The committed private bytes of the process (every committed private region).
size_t CommittedPrivateBytes();

// The i-th of count cells tiling the frame, 4 pixels apart (60 x 28 while
// 500 fit).
Qelvo::MRect Cell(int i, int count);
// A point in the gap after the i-th of count cells: inside no control.
Qelvo::MPoint GapPoint(int i, int count);

// A window that does only what any window must: BeginPaint, one BitBlt of
// the update rectangle from a kept 32-bit DIB, EndPaint; its WM_MOUSEMOVE
// runs PtInRect over a set of rectangles.
class BareWindow {
public:
    BareWindow();
    ~BareWindow();
    HWND Handle() const { return m_hwnd; }
    // The rectangles its WM_MOUSEMOVE tests.
    std::vector<RECT> rects;
    volatile int hits = 0;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND m_hwnd = nullptr;
    HDC m_memDC = nullptr;
    HBITMAP m_dib = nullptr;
    HGDIOBJ m_old = nullptr;
};

// count native push buttons titled text in the cells of a bare window.
class NativeButtons {
public:
    NativeButtons(int count, LPCWSTR text) : m_count(count), m_text(text) {}
    // Makes them and paints the window with its children.
    void Make();
    // Destroys them.
    void Clear();

private:
    BareWindow m_parent;
    int m_count;
    LPCWSTR m_text;
    std::vector<HWND> m_buttons;
};

// Runs ours (run then end) and the native work (run then end) one after the
// other reps times; the medians of each, in microseconds.
void CreateDestroyMedians(int reps, const std::function<void()>& oursRun, const std::function<void()>& oursEnd,
                          const std::function<void()>& nativeRun, const std::function<void()>& nativeEnd,
                          double& oursUs, double& nativeUs);
// GDI handles and committed private bytes each of count controls holds
// between run and end (counted after the first paint).
void ResourcesPerControl(int count, const std::function<void()>& run, const std::function<void()>& end,
                         double& handles, double& bytes);

// A control with a two-slot frame cache, like a skinned button; one armed
// with a victim removes it from the window at its next mouse move.
class CachedControl : public Qelvo::MControl {
public:
    CachedControl(Qelvo::MObject* parent, UINT id, Qelvo::MRect rc) : MControl(parent, id, rc, 1, 1, 1) {}
    // --- MControl ---
    int DrawControl(HDC& hdc, Qelvo::MRect clip) override;
    int OnControlMouseMove(UINT flags, Qelvo::MPoint pt) override;
    int m_hover = 0;
    Qelvo::MControl* victim = nullptr;
};

// A frame with count cached controls tiling its client.
class BenchFrame : public Qelvo::MDialog {
public:
    // count lays out the cells; populate adds count controls at start.
    explicit BenchFrame(int count, bool populate = true) : m_count(count), m_populate(populate) {}
    // Opens the window and paints it once.
    HWND Open();
    // Adds one more cached control in cell i (the way InitUI adds them).
    CachedControl* Add(int i);
    Qelvo::PaintManager* Manager() { return GetPaintManager(); }
    // --- MDialog ---
    void InitUI(Qelvo::MRect rect) override;

private:
    int m_count;
    bool m_populate;
};

} // namespace Bench
