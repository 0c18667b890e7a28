// Panels under a 1 ms multimedia tick: controls ticking inside panels (and
// inside panels nested in panels) ask for repaints and search their panel on
// the timer thread while the window's thread adds, removes and re-lays out
// panel children, scrolls, enables and disables, and routes mouse messages.
// Nothing may crash or deadlock, and no tick may reach a destroyed control.
#include "TestSupport.h"
#include "PaintInternals.h"
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <random>
#include <set>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

std::atomic<int> g_ticks{0};
std::atomic<int> g_badTicks{0};
std::mutex g_liveMutex;
std::set<const void*> g_live;

bool IsLive(const void* p) {
    std::lock_guard<std::mutex> lock(g_liveMutex);
    return g_live.count(p) != 0;
}

// Ticks: asks its panel for a repaint (flag 1) and searches the panel by id.
struct TickingChild : MControl {
    TickingChild(MObject* parent, UINT id, MRect rect) : MControl(parent, id, rect, 1, 1, 1) {
        SetRunTimer(1);
        std::lock_guard<std::mutex> lock(g_liveMutex);
        g_live.insert(this);
    }
    ~TickingChild() override {
        std::lock_guard<std::mutex> lock(g_liveMutex);
        g_live.erase(this);
    }
    int DrawControl(HDC& hdc, MRect) override {
        FillRect(hdc, &m_rcControl, (HBRUSH)GetStockObject(GRAY_BRUSH));
        return 1;
    }
    int OnControlTimer() override {
        if (!IsLive(this)) {
            ++g_badTicks;
            return 0;
        }
        ++g_ticks;
        UpdateControl(1, 0);
        if (auto* panel = dynamic_cast<MPanel*>(GetParantObject())) panel->GetControl(m_uID + 1);
        return 1;
    }
};

// A panel that lists children the way its factory does.
struct ChurnPanel : MPanel {
    ChurnPanel(MObject* parent, UINT id, MRect rect) : MPanel(parent, id, rect, 1, 1) {}
    void Add(MControl* child) {
        Lock lock(m_csControls);
        m_controls.push_back(child);
    }
    // A child other than the bars, or null.
    MControl* PickChild(unsigned r) {
        Lock lock(m_csControls);
        std::vector<MControl*> content;
        for (MControl* c : m_controls)
            if (c->GetControlID() > ID_PANEL_HSCROLL) content.push_back(c);
        return content.empty() ? nullptr : content[r % content.size()];
    }
    size_t Count() {
        Lock lock(m_csControls);
        return m_controls.size();
    }
};

struct Frame : MDialog {};

} // namespace

TEST(StressPanels, TicksInsidePanelsAgainstChildChurn) {
    SetPaintPauseForBench(0);
    WithWatchdog(60000, [] {
        std::mt19937 rng(4242);
        auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
        Frame frame;
        HWND hwnd = frame.Create(nullptr, L"panels", WS_POPUP, 0, MRect(40, 40, 440, 340));
        ASSERT_NE(hwnd, nullptr);
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        PaintManager* pm = frame.GetPaintManager();
        frame.EnableWndDrag(0);  // a press that nothing takes must not start a window move
        UINT nextId = 100;

        auto randomRect = [&](int w, int h) {
            MRect rc(pick(w), pick(h), 0, 0);
            rc.right = rc.left + 10 + pick(80);
            rc.bottom = rc.top + 10 + pick(120);
            return rc;
        };
        auto addTicking = [&](ChurnPanel* panel) {
            auto* child = new TickingChild(panel, nextId += 2, randomRect(400, 500));
            child->SetManager(pm);
            panel->Add(child);
            pm->AddMTimer(child);
        };
        // A panel built whole (bound, with ticking children) before it is listed.
        auto makePanel = [&](MObject* parent, MRect rect, int children) {
            auto* panel = new ChurnPanel(parent, nextId += 2, rect);
            panel->SetManager(pm);
            for (int i = 0; i < children; ++i) addTicking(panel);
            panel->SetRect(rect);
            return panel;
        };

        std::vector<ChurnPanel*> top;
        for (int i = 0; i < 3; ++i) {
            ChurnPanel* panel = makePanel(&frame, MRect(10 + 130 * i, 10, 130 + 130 * i, 280), 2);
            frame.GetControls()->push_back(panel);
            top.push_back(panel);
        }
        frame.SetMTimer(1);

        int added = 0, removed = 0, layouts = 0, nested = 0, mouse = 0, rounds = 0;
        DWORD start = GetTickCount();
        for (int round = 0; GetTickCount() - start < 3000; ++round, ++rounds) {
            ChurnPanel* panel = top[pick((int)top.size())];
            switch (pick(9)) {
            case 0:
            case 1:
                if (panel->Count() < 8) {
                    addTicking(panel);
                    ++added;
                }
                break;
            case 2:
                if (MControl* child = panel->PickChild(rng())) {
                    panel->RemoveControl(child);
                    ++removed;
                }
                break;
            case 3: {
                MRect rc = panel->GetRect();
                rc.bottom = rc.top + 100 + pick(180);
                panel->SetRect(rc);
                ++layouts;
                break;
            }
            case 4: {
                // A nested panel with its own ticking children, added or taken away whole.
                ChurnPanel* inner = makePanel(panel, randomRect(300, 300), 1 + pick(2));
                panel->Add(inner);
                ++nested;
                if (pick(2))
                    inner->RemoveAllControl();  // bars included
                else if (MControl* child = inner->PickChild(rng()))
                    inner->RemoveControl(child);
                break;
            }
            case 5:
                panel->GetScrollVertical()->SetScrollCurrentPos(pick(500));
                panel->SetEnabled(pick(2));
                panel->UpdateControl(1, 0);
                break;
            case 6: {
                // Mouse and wheel through the window's router.
                MRect rc = panel->GetRect();
                POINT pt = {rc.left + pick(rc.Width()), rc.top + pick(rc.Height())};
                LPARAM client = MAKELPARAM(pt.x, pt.y);
                SendMessageW(hwnd, WM_MOUSEMOVE, 0, client);
                SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, client);
                SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y + pick(60) - 30));
                SendMessageW(hwnd, WM_LBUTTONUP, 0, client);
                POINT screen = pt;
                ClientToScreen(hwnd, &screen);
                SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, pick(2) ? 120 : -120),
                             MAKELPARAM(screen.x, screen.y));
                ++mouse;
                break;
            }
            case 7:
                panel->SetVisible(0);
                panel->SetVisible(1);
                break;
            default: {
                MSG msg;
                for (int i = 0; i < 20 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
                    TranslateMessage(&msg);
                    DispatchMessageW(&msg);
                }
                break;
            }
            }
            if (round % 100 == 0) Sleep(1);
        }
        pm->KillMTimer();
        PumpFor(20);
        printf("rounds %d added %d removed %d layouts %d nested %d mouse %d ticks %d\n", rounds, added, removed,
               layouts, nested, mouse, g_ticks.load());
        // Repaint requests from the timer thread are slow under the test display's
        // server, so the window's thread gets the lock less often than it would.
        EXPECT_GT(g_ticks.load(), 1000) << "the ticks did run";
        EXPECT_GT(rounds, 100);
        EXPECT_GT(added, 5);
        EXPECT_GT(removed, 5);
        EXPECT_GT(nested, 5);
        EXPECT_GT(mouse, 5);
        frame.DestroyWindow();
        PumpFor(20);
    }, "ticks inside panels against child churn");
    SetPaintPauseForBench(DEFAULT_PAINT_PAUSE_MS);
    EXPECT_EQ(0, g_badTicks.load()) << "a tick reached a destroyed control";
    std::lock_guard<std::mutex> lock(g_liveMutex);
    EXPECT_TRUE(g_live.empty()) << g_live.size() << " ticking controls were never destroyed";
}
