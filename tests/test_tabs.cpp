// The tab strip and its pages: layout from the tab images, width fitting,
// hidden and deleted tabs, selection with its notice and page visibility,
// clicks, the cached normal, hover and selected rows on screen, the mouse
// through the empty strip, keys and wheel to the selected page, pages'
// notices reaching the frame, tooltips, deleting a focused page, bad calls
// and GDI handles over many strips.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// Tab strips of three solid frames: normal, hover, selected.
const DWORD kNormal = 0xFFC03020, kHover = 0xFF20C040, kSelected = 0xFF2040C0;
const int kFrameW = 60, kFrameH = 20;

COLORREF Ref(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

void MakeTabStrip(const std::wstring& name, int frameW, int frameH, int frames = 3) {
    const DWORD colours[3] = {kNormal, kHover, kSelected};
    ASSERT_TRUE(MakeSkinPng(name, frameW * frames, frameH,
                            [&](int x, int) { return colours[std::min(x / frameW, 2)]; }));
}

struct TabFixtures : testing::Test {
    static void SetUpTestSuite() {
        MakeTabStrip(L"tabs\\strip.png", kFrameW, kFrameH);
        MakeTabStrip(L"tabs\\wide.png", 90, 40);
    }
};

// A page or a page's child that records what reaches it.
struct Probe : MControl {
    std::vector<UINT> keys;
    int wheels = 0, presses = 0;
    int answer = 1;
    Probe(MObject* parent, UINT id, MRect rect) : MControl(parent, id, rect, 1, 1, 1) {}
    int DrawControl(HDC&, MRect) override { return 1; }
    int OnControlKeyDown(UINT key, UINT, UINT) override {
        keys.push_back(key);
        return answer;
    }
    int OnControlScroll(int, UINT, MPoint) override {
        ++wheels;
        return answer;
    }
    int OnControlLButtonDown(UINT, MPoint) override {
        ++presses;
        return 1;
    }
};

// A probe as a child of a page, bound like the page's factory binds.
Probe* AddProbe(MControl* page, UINT id, MRect rect) {
    auto* probe = new Probe(page, id, rect);
    if (page->GetManager()) probe->SetManager(page->GetManager());
    page->GetControls()->push_back(probe);
    return probe;
}

int VisiblePages(MTabCtrl& tab) {
    int n = 0;
    for (int i = 0; i < tab.GetItemCount(); ++i) n += tab.GetItemInfo(i)->page && tab.GetItemInfo(i)->page->IsVisible();
    return n;
}

MRect TabRect(MTabCtrl& tab, int i) { return MRect(tab.GetItemInfo(i)->rect); }

} // namespace

namespace Qelvo {
void PrintTo(const MRect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
} // namespace Qelvo

// ---------------------------------------------------------------- layout

using TabLayout = TabFixtures;

TEST_F(TabLayout, StateCountCutsTheImageIntoFrames) {
    struct Case { int count; int frames; int frameW; };
    const Case cases[] = {{-1, 3, 90}, {0, 3, 90}, {-7, 3, 90}, {2, 2, 135}, {3, 3, 90}, {6, 6, 45}};
    for (const Case& c : cases) {
        RecorderParent parent;
        MTabCtrl tab(&parent, 5, MRect(10, 20, 410, 120), 1, 1);
        ASSERT_EQ(tab.InsertItem(7, L"tip", L"tabs\\wide.png", nullptr, c.count, 0), 1);
        const TabItemInfo* item = tab.GetItemInfo(0);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->stateCount, c.frames) << "count " << c.count;
        EXPECT_EQ(item->frameWidth, c.frameW) << "count " << c.count;
        EXPECT_EQ(item->frameHeight, 40);
        EXPECT_EQ(TabRect(tab, 0), MRect(10, 20, 10 + c.frameW, 60)) << "count " << c.count;
        EXPECT_EQ(tab.GetCtrlHeight(), 40);
        EXPECT_EQ(tab.GetItemID(0), 7u);
        EXPECT_EQ(tab.GetItemVisible(0), 1);
    }
}

TEST_F(TabLayout, TabsFollowEachOtherAndFitTheStripWithAMinimum) {
    RecorderParent parent;
    MTabCtrl tab(&parent, 5, MRect(0, 0, 250, 100), 1, 1);
    for (int i = 0; i < 3; ++i) tab.InsertItem(i, L"", L"tabs\\strip.png", nullptr, 3, 100);
    EXPECT_EQ(tab.GetSeparatorCount(), 2);
    EXPECT_EQ(TabRect(tab, 2), MRect(200, 0, 300, kFrameH));

    tab.SetItemWidth(100, 60, 1);  // 250 / 3 = 83 fits above the minimum
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TabRect(tab, i), MRect(83 * i, 0, 83 * i + 83, kFrameH));
    tab.SetItemWidth(100, 90, 1);  // the minimum wins and the strip overflows
    EXPECT_EQ(TabRect(tab, 2), MRect(180, 0, 270, kFrameH));

    // Padding insets the strip; the fitting room shrinks with it.
    tab.SetLeftRightPading(10, 30);
    tab.SetTopBottomPading(5, 0);
    tab.SetItemWidth(100, 60, 1);
    tab.RefreshItems();
    EXPECT_EQ(TabRect(tab, 0), MRect(10, 5, 80, 5 + kFrameH));
    EXPECT_EQ(TabRect(tab, 2), MRect(150, 5, 220, 5 + kFrameH));

    // A new size refits.
    tab.SetRect(MRect(0, 0, 400, 100));
    EXPECT_EQ(tab.GetItemWidth(), 100);
}

TEST_F(TabLayout, HiddenTabsTakeNoRoomAndVerticalTabsStack) {
    RecorderParent parent;
    MTabCtrl tab(&parent, 5, MRect(0, 0, 300, 200), 1, 1);
    for (int i = 0; i < 3; ++i) tab.InsertItem(i, L"", L"tabs\\strip.png", nullptr, 3, 0);
    tab.SetItemVisible(1, 0);
    EXPECT_TRUE(TabRect(tab, 1).IsRectNull());
    EXPECT_EQ(TabRect(tab, 2), MRect(60, 0, 120, kFrameH));
    EXPECT_EQ(tab.GetItemVisible(1), 0);

    MTabCtrl side(&parent, 6, MRect(0, 0, 100, 200), 1, 1);
    side.SetTabType(TAB_VERTICAL);
    for (int i = 0; i < 2; ++i) side.InsertItem(i, L"", L"tabs\\strip.png", nullptr, 3, 0);
    // Without a strip height vertical tabs have none.
    EXPECT_EQ(TabRect(side, 1).Height(), 0);
    side.SetTabCtrlHeight(30);
    side.RefreshItems();
    EXPECT_EQ(TabRect(side, 0), MRect(0, 0, 60, 30));
    EXPECT_EQ(TabRect(side, 1), MRect(0, 31, 60, 61));
    // Disabled, only the first vertical tab keeps a rectangle.
    side.SetEnabled(0);
    side.RefreshItemData();
    EXPECT_EQ(TabRect(side, 0), MRect(0, 0, 60, 30));
    EXPECT_TRUE(TabRect(side, 1).IsRectNull());
}

TEST_F(TabLayout, VerticalStripsShowNormalSelectedAndHoverColumns) {
    RecorderParent parent;
    MTabCtrl side(&parent, 5, MRect(10, 10, 110, 210), 1, 1);
    side.SetTabType(TAB_VERTICAL);
    side.SetTabCtrlHeight(kFrameH);
    for (int i = 0; i < 3; ++i) side.InsertItem(i, L"", L"tabs\\strip.png", nullptr, 3, 0);
    side.SetSelectItem(1);
    side.OnControlMouseMove(0, MPoint(30, 10 + 2 * (kFrameH + 1) + 5));
    EXPECT_EQ(side.GetHoverItem(), 2);

    MemorySurface target;
    BYTE* bits = nullptr;
    HDC screen = GetDC(nullptr);
    ASSERT_TRUE(target.CreateDIB(screen, 200, 240, &bits));
    ReleaseDC(nullptr, screen);
    HDC dc = target.DC();
    EXPECT_EQ(side.DrawControl(dc, MRect(0, 0, 200, 240)), 1);
    GdiFlush();
    const DWORD want[3] = {kNormal, kSelected, kHover};
    for (int i = 0; i < 3; ++i) {
        const DWORD v = DibPixel(target.Bitmap(), 10 + 20, 10 + i * (kFrameH + 1) + 10);
        EXPECT_TRUE(ColourNear(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF), Ref(want[i]))) << "tab " << i;
    }
}

// ---------------------------------------------------------------- selection

using TabSelection = TabFixtures;

TEST_F(TabSelection, SelectingReportsOnceAndShowsExactlyTheSelectedPage) {
    RecorderParent parent;
    MTabCtrl tab(&parent, 5, MRect(0, 0, 300, 200), 1, 1);
    std::vector<MControl*> pages;
    for (int i = 0; i < 3; ++i) {
        pages.push_back(tab.CreatePanel(L"MTabLayout", 100 + i, MRect(0, kFrameH, 300, 200)));
        tab.InsertItem(i, L"", L"tabs\\strip.png", pages.back(), 3, 0);
    }
    // Insertion leaves no selection and no page shown.
    EXPECT_EQ(tab.GetSelectItem(), -1);
    EXPECT_EQ(VisiblePages(tab), 0);
    parent.log.Clear();

    EXPECT_EQ(tab.SetSelectItem(1), -1);
    EXPECT_EQ(tab.SetSelectItem(2), 1);
    EXPECT_EQ(tab.GetPrevSelectItem(), 1);
    EXPECT_EQ(tab.SetSelectItem(2), 2);  // unchanged: no notice
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pages[i]->IsVisible(), i == 2 ? 1 : 0);

    EXPECT_EQ(tab.SetSelectItem(-1), 2);
    EXPECT_EQ(VisiblePages(tab), 0);
    tab.SetSelectItem(9);  // no tab there: every page hidden
    EXPECT_EQ(VisiblePages(tab), 0);

    const std::vector<Notice> notices = parent.log.Notices();
    ASSERT_EQ(notices.size(), 4u);
    const UINT expected[] = {1, 2, (UINT)-1, 9};
    for (size_t i = 0; i < notices.size(); ++i) {
        EXPECT_EQ(notices[i].id, 5u);
        EXPECT_EQ(notices[i].code, (UINT)NOTIFY_PRESS);
        EXPECT_EQ(notices[i].wParam, expected[i]);
    }
    // Hiding the strip hides its page; showing it shows the selected one again.
    tab.SetSelectItem(0);
    tab.SetVisible(0);
    EXPECT_EQ(VisiblePages(tab), 0);
    tab.SetVisible(1);
    EXPECT_EQ(pages[0]->IsVisible(), 1);
    EXPECT_EQ(VisiblePages(tab), 1);
}

TEST_F(TabSelection, HiddenAndDeletedTabsKeepASoundSelection) {
    RecorderParent parent;
    MTabCtrl tab(&parent, 5, MRect(0, 0, 300, 200), 1, 1);
    std::vector<MControl*> pages;
    for (int i = 0; i < 4; ++i) {
        pages.push_back(tab.CreatePanel(L"MTabLayout", 100 + i, MRect(0, kFrameH, 300, 200)));
        tab.InsertItem(10 + i, L"", L"tabs\\strip.png", pages.back(), 3, 0);
    }
    // Hiding the selected last tab leaves it selected.
    tab.SetSelectItem(3);
    tab.SetItemVisible(3, 0);
    EXPECT_EQ(tab.GetSelectItem(), 3);
    // Deleting it selects the last visible tab and deletes its page.
    tab.SetItemVisible(2, 0);
    parent.log.Clear();
    tab.DeleteItem(3);
    EXPECT_EQ(tab.GetItemCount(), 3);
    EXPECT_EQ(tab.GetSeparatorCount(), 2);
    EXPECT_EQ(tab.GetSelectItem(), 1);
    EXPECT_EQ(tab.GetItemID(1), 11u);
    EXPECT_EQ(pages[1]->IsVisible(), 1);
    // Three pages are left as the strip's children.
    EXPECT_EQ(tab.GetControls()->size(), 3u);

    // Deleting a tab before the selected one keeps that tab selected, silently.
    tab.DeleteItem(0);
    EXPECT_EQ(tab.GetSelectItem(), 0);
    EXPECT_EQ(tab.GetItemID(0), 11u);
    EXPECT_EQ(pages[1]->IsVisible(), 1);
    EXPECT_EQ(parent.log.Count(NOTIFY_PRESS), 0);
    EXPECT_EQ(tab.GetControls()->size(), 2u);
}

TEST_F(TabSelection, APageSharedByTwoTabsGoesWithTheLastOfThem) {
    RecorderParent parent;
    MTabCtrl tab(&parent, 5, MRect(0, 0, 300, 200), 1, 1);
    MControl* shared = tab.CreatePanel(L"MTabLayout", 100, MRect(0, kFrameH, 300, 200));
    MControl* own = tab.CreatePanel(L"MTabLayout", 101, MRect(0, kFrameH, 300, 200));
    tab.InsertItem(1, L"", L"tabs\\strip.png", shared, 3, 0);
    tab.InsertItem(2, L"", L"tabs\\strip.png", shared, 3, 0);
    tab.InsertItem(3, L"", L"tabs\\strip.png", own, 3, 0);
    // Both tabs of the shared page show it.
    tab.SetSelectItem(1);
    EXPECT_EQ(shared->IsVisible(), 1);
    EXPECT_EQ(own->IsVisible(), 0);
    tab.SetSelectItem(0);
    EXPECT_EQ(shared->IsVisible(), 1);

    tab.DeleteItem(0);
    ASSERT_EQ(tab.GetControls()->size(), 2u);
    EXPECT_EQ(tab.GetItemInfo(0)->page, shared);
    tab.SetSelectItem(1);
    EXPECT_EQ(shared->IsVisible(), 0);
    tab.DeleteItem(0);
    EXPECT_EQ(tab.GetControls()->size(), 1u);
    EXPECT_EQ(tab.GetControls()->front(), own);
}

TEST_F(TabSelection, BadCallsChangeNothing) {
    RecorderParent parent;
    MTabCtrl tab(&parent, 5, MRect(0, 0, 300, 200), 1, 1);
    // A tab whose image is missing is laid out but has none.
    tab.InsertItem(1, L"a", L"tabs\\missing.png", nullptr, 3, 50);
    tab.InsertItem(2, nullptr, nullptr, nullptr, 3, 40);
    EXPECT_EQ(tab.GetItemInfo(0)->image, nullptr);
    EXPECT_EQ(TabRect(tab, 1), MRect(50, 0, 100, 0));

    for (int bad : {-1, 2, 1000}) {
        EXPECT_EQ(tab.GetItemInfo(bad), nullptr) << bad;
        EXPECT_EQ(tab.GetItemVisible(bad), 0) << bad;
        EXPECT_EQ(tab.GetItemID(bad), 0u) << bad;
        EXPECT_EQ(tab.SetItemText(bad, L"x"), 0) << bad;
        tab.SetItemVisible(bad, 0);
        tab.DeleteItem(bad);
        tab.SetTabTooltip(bad, L"x");
        EXPECT_EQ(tab.GetItemCount(), 2) << bad;
    }
    EXPECT_EQ(tab.SetItemText(1, L"b"), 1);
    EXPECT_EQ(tab.GetItemInfo(1)->text, MString(L"b"));

    for (LPCWSTR name : {(LPCWSTR) nullptr, L"", L"MPanel", L"mtablayout", L"MTabLayout "})
        EXPECT_EQ(tab.CreatePanel(name, 9, MRect(0, 0, 10, 10)), nullptr);
    EXPECT_TRUE(tab.GetControls()->empty());
    // Without a selection keys and the wheel go nowhere.
    EXPECT_EQ(tab.OnControlKeyDown(VK_DOWN, 1, 0), 0);
    EXPECT_EQ(tab.OnControlScroll(0, 1, MPoint(10, 5)), 0);
    // Other orientations lay out and draw nothing.
    tab.SetTabType((TAB_TYPE)7);
    tab.RefreshItems();
    HDC screen = GetDC(nullptr);
    HDC hdc = screen;
    EXPECT_EQ(tab.DrawControl(hdc, MRect(0, 0, 300, 200)), 0);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(TabRect(tab, 1), MRect(50, 0, 100, 0));
}

TEST_F(TabSelection, KeysAndTheWheelOverTheSelectedTabGoToItsPage) {
    RecorderParent parent;
    MTabCtrl tab(&parent, 5, MRect(0, 0, 300, 200), 1, 1);
    // Pages that cover the strip, as transparent pages may.
    Probe first(&tab, 100, MRect(0, 0, 300, 200)), second(&tab, 101, MRect(0, 0, 300, 200));
    tab.InsertItem(1, L"", L"tabs\\strip.png", &first, 3, 0);
    tab.InsertItem(2, L"", L"tabs\\strip.png", &second, 3, 0);
    tab.SetSelectItem(1);
    EXPECT_EQ(tab.OnControlKeyDown(VK_RIGHT, 1, 0), 1);
    second.answer = 0;
    EXPECT_EQ(tab.OnControlKeyDown(VK_LEFT, 1, 0), 0);
    EXPECT_EQ(second.keys, (std::vector<UINT>{VK_RIGHT, VK_LEFT}));
    EXPECT_TRUE(first.keys.empty());

    second.answer = 1;
    EXPECT_EQ(tab.OnControlScroll(0, 1, MPoint(70, 5)), 1);   // over the selected tab
    EXPECT_EQ(tab.OnControlScroll(0, 1, MPoint(10, 5)), 0);   // over another tab
    EXPECT_EQ(second.wheels, 1);
    EXPECT_EQ(first.wheels, 0);
    tab.SetSelectItem(-1);
    first.SetParent(nullptr);
    second.SetParent(nullptr);
    for (int i = 0; i < 2; ++i) tab.GetItemInfo(i)->page = nullptr;  // the probes are not the strip's
}

// ---------------------------------------------------------------- on a window

namespace {

// A frame with a strip of three tabs over a 300 x 150 area; page 1 holds a probe.
struct TabWindow : TabFixtures {
    RecorderFrame frame;
    HWND hwnd = nullptr;
    MTabCtrl* tab = nullptr;
    std::vector<MControl*> pages;
    Probe* inPage = nullptr;

    void Open() {
        frame.build = [this](RecorderFrame& f, MRect) {
            tab = dynamic_cast<MTabCtrl*>(f.CreateControl(L"MTabCtrl", 5, MRect(10, 10, 310, 160), L"", 1, 1));
            ASSERT_NE(tab, nullptr);
            for (int i = 0; i < 3; ++i) {
                pages.push_back(tab->CreatePanel(L"MTabLayout", 100 + i, MRect(10, 10 + kFrameH, 310, 160)));
                const wchar_t* tips[] = {L"first", L"second", L"third"};
                tab->InsertItem(i, tips[i], L"tabs\\strip.png", pages.back(), 3, 0);
            }
            inPage = AddProbe(pages[1], 200, MRect(20, 50, 120, 100));
        };
        hwnd = frame.Open(50, 50, 330, 180);
        ASSERT_NE(hwnd, nullptr);
    }
    void TearDown() override {
        if (hwnd) frame.DestroyWindow();
        PumpFor(20);
    }
    void Send(UINT msg, int x, int y, WPARAM w = 0) { SendMessageW(hwnd, msg, w, MAKELPARAM(x, y)); }
    // The pointer really goes there, so the window's mouse tracking stays on.
    void Move(int x, int y) { PointerMove(hwnd, x, y); }
    void Click(int x, int y) {
        Move(x, y);
        Send(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        Send(WM_LBUTTONUP, x, y);
    }
    void Paint() {
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpFor(30);
    }
    // The colour inside tab i (away from the image's edges).
    COLORREF TabPixel(int i) { return WindowPixel(hwnd, 10 + kFrameW * i + 20, 10 + 10); }
};

} // namespace

TEST_F(TabWindow, ClicksSelectOnceAndPagesReportToTheFrame) {
    Open();
    frame.log.Clear();
    Click(10 + 70, 15);   // tab 1
    Click(10 + 70, 15);   // again: nothing new
    ASSERT_EQ(frame.log.Count(NOTIFY_PRESS), 1);
    EXPECT_EQ(frame.log.Notices()[0].id, 5u);
    EXPECT_EQ(frame.log.Notices()[0].wParam, 1u);
    EXPECT_EQ(tab->GetSelectItem(), 1);
    EXPECT_EQ(pages[1]->IsVisible(), 1);
    EXPECT_EQ(pages[0]->IsVisible() + pages[2]->IsVisible(), 0);

    // A child of the page: its press arrives, its notice travels up to the frame.
    Click(60, 70);
    EXPECT_EQ(inPage->presses, 1);
    frame.log.Clear();
    inPage->SendMessageW(NOTIFY_CLICK, 3, 4);
    ASSERT_EQ(frame.log.Notices().size(), 1u);
    EXPECT_EQ(frame.log.Notices()[0].id, 200u);
    EXPECT_EQ(frame.log.Notices()[0].code, (UINT)NOTIFY_CLICK);
    EXPECT_EQ(frame.log.Notices()[0].lParam, 4);

    // Keys reach the selected page's child through the window.
    SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(inPage->keys, (std::vector<UINT>{VK_DOWN}));
}

TEST_F(TabWindow, TheStripShowsNormalHoverAndSelectedFramesFromItsCache) {
    Open();
    tab->SetSelectItem(2);
    Paint();
    EXPECT_TRUE(ColourNear(TabPixel(0), Ref(kNormal))) << std::hex << TabPixel(0);
    EXPECT_TRUE(ColourNear(TabPixel(1), Ref(kNormal)));
    EXPECT_TRUE(ColourNear(TabPixel(2), Ref(kSelected)));

    Move(10 + 20, 15);
    EXPECT_EQ(tab->GetHoverItem(), 0);
    Paint();
    EXPECT_TRUE(ColourNear(TabPixel(0), Ref(kHover))) << std::hex << TabPixel(0);
    EXPECT_TRUE(ColourNear(TabPixel(2), Ref(kSelected)));

    // Hidden tabs are not drawn; the others close up.
    Move(320, 170);
    tab->SetItemVisible(0, 0);
    Paint();
    EXPECT_TRUE(ColourNear(TabPixel(0), Ref(kNormal)));
    EXPECT_TRUE(ColourNear(TabPixel(1), Ref(kSelected)));
    EXPECT_FALSE(ColourNear(TabPixel(2), Ref(kNormal)));
}

TEST_F(TabWindow, TheEmptyStripLetsTheMouseThrough) {
    Open();
    const MPoint onTab(10 + 30, 15), emptyStrip(10 + 250, 15), pageArea(10 + 250, 100);
    EXPECT_EQ(tab->OnCheckMouseResponse(0, onTab), 1);
    EXPECT_EQ(tab->OnCheckMouseResponse(0, emptyStrip), 0);
    EXPECT_EQ(tab->OnCheckMouseResponse(0, pageArea), 1);
    // A press there reaches no tab.
    frame.GetPaintManager()->EnableWndDrag(0);
    frame.log.Clear();
    Click(emptyStrip.x, emptyStrip.y);
    EXPECT_EQ(tab->GetSelectItem(), -1);
    EXPECT_EQ(frame.log.Count(NOTIFY_PRESS), 0);
    // A page takes the mouse only over its children.
    tab->SetSelectItem(1);
    EXPECT_EQ(pages[1]->OnCheckMouseResponse(0, MPoint(60, 70)), 1);
    EXPECT_EQ(pages[1]->OnCheckMouseResponse(0, MPoint(200, 70)), 0);
}

using TabTooltip = TabFixtures;

TEST_F(TabTooltip, HoveringATabShowsItsTextAsTooltip) {
    PaintManager pm;
    HWND hwnd = CreateManagedWindow(pm, 60, 60, 330, 180);
    RecorderParent parent;
    auto* tab = dynamic_cast<MTabCtrl*>(pm.CreateControl(&parent, L"MTabCtrl", 5, MRect(10, 10, 310, 160), L"", 1, 1));
    ASSERT_NE(tab, nullptr);
    tab->InsertItem(1, L"first", L"tabs\\strip.png", nullptr, 3, 0);
    tab->InsertItem(2, L"second", L"tabs\\strip.png", nullptr, 3, 0);
    auto move = [&](int x, int y) { PointerMove(hwnd, x, y); };
    move(10 + 70, 15);  // becomes the hover tab
    move(10 + 72, 15);  // stays on it: its tooltip
    // The window's tooltip: the tooltip window it owns.
    HWND tip = nullptr;
    while ((tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)) && GetWindow(tip, GW_OWNER) != hwnd) {}
    ASSERT_NE(tip, nullptr);
    wchar_t text[64] = {};
    TOOLINFOW ti = {};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.hwnd = hwnd;
    ti.uId = TOOLTIP_TOOL_ID;
    ti.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 64, (LPARAM)&ti);
    EXPECT_STREQ(text, L"second");
    EXPECT_EQ(pm.GetTooltipCtrlID(), 5);
    // Leaving the strip clears it.
    move(320, 170);
    EXPECT_EQ(tab->GetHoverItem(), -1);
    EXPECT_EQ(pm.GetTooltipCtrlID(), 0);
    DestroyWindow(hwnd);
    PumpFor(20);
}

TEST_F(TabWindow, DeletingAPageThatHoldsTheFocusThenPainting) {
    Open();
    tab->SetSelectItem(1);
    Click(60, 70);
    PaintManager* pm = frame.GetPaintManager();
    ASSERT_EQ(pm->GetFocusControl(), inPage);
    ASSERT_EQ(pm->GetHoverControl(), tab);
    tab->DeleteItem(1);
    EXPECT_EQ(pm->GetFocusControl(), nullptr);
    EXPECT_EQ(tab->GetItemCount(), 2);
    EXPECT_EQ(tab->GetSelectItem(), 1);  // the next tab took the place
    EXPECT_EQ(pages[2]->IsVisible(), 1);
    Paint();
    Click(60, 70);
    SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);
    Paint();
    EXPECT_TRUE(ColourNear(TabPixel(1), Ref(kSelected)));
}

TEST_F(TabWindow, StripsMadeDrawnAndDeletedLeakNoGdiHandles) {
    Open();
    PaintManager* pm = frame.GetPaintManager();
    HDC screen = GetDC(hwnd);
    auto round = [&](int i) {
        auto* strip = dynamic_cast<MTabCtrl*>(pm->CreateControl(&frame, L"MTabCtrl", 6, MRect(0, 0, 200, 60), L"", 1, 1));
        ASSERT_NE(strip, nullptr);
        strip->SetTabCtrlHeight(kFrameH);
        strip->InsertItem(1, L"", i % 10 ? nullptr : L"tabs\\strip.png", nullptr, 3, 60);
        strip->SetSelectItem(0);
        HDC dc = screen;
        strip->DrawControl(dc, MRect(0, 0, 200, 60));
        ASSERT_NE(strip->GetMemDC(), nullptr);
        pm->RemoveControl(strip);
    };
    round(0);
    const std::set<WORD> before = NextGdiSlots();
    for (int i = 0; i < 200; ++i) round(i);
    EXPECT_EQ(NextGdiSlots(), before);
    ReleaseDC(hwnd, screen);
    Paint();
    EXPECT_TRUE(ColourNear(TabPixel(0), Ref(kNormal)));
}

using TabCaret = TabFixtures;

TEST_F(TabCaret, DeletingAPageThatHoldsTheCaretThenPainting) {
    // The painted caret belongs to a rich edit in a layered frame.
    RecorderFrame frame;
    MTabCtrl* tab = nullptr;
    MControl* edit = nullptr;
    frame.build = [&](RecorderFrame& f, MRect) {
        f.GetPaintManager()->SetLayeredWindow(1);
        tab = dynamic_cast<MTabCtrl*>(f.CreateControl(L"MTabCtrl", 5, MRect(10, 10, 310, 160), L"", 1, 1));
        for (int i = 0; i < 2; ++i) {
            auto* page = static_cast<MPanel*>(tab->CreatePanel(L"MTabLayout", 100 + i, MRect(10, 30, 310, 160)));
            if (i == 0) edit = page->CreateControl(L"MRichEdit", 200, MRect(20, 50, 220, 120), L"", 1, 1);
            tab->InsertItem(i, L"", L"tabs\\strip.png", page, 3, 0);
        }
        tab->SetSelectItem(0);
    };
    HWND hwnd = frame.Open(50, 50, 330, 180, WS_EX_LAYERED);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_NE(edit, nullptr);
    PaintManager* pm = frame.GetPaintManager();
    SetFocus(hwnd);
    PointerClick(hwnd, 60, 80);
    SendMessageW(hwnd, WM_CHAR, L'x', 1);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpFor(30);
    ASSERT_EQ((void*)pm->GetCurrentCaretObject(), (void*)edit);
    tab->DeleteItem(0);
    EXPECT_EQ(pm->GetCurrentCaretObject(), nullptr);
    EXPECT_EQ(pm->GetFocusControl(), nullptr);
    EXPECT_EQ(tab->GetSelectItem(), 0);  // the next tab took the place
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpFor(GetCaretBlinkTime() + 50);
    SendMessageW(hwnd, WM_CHAR, L'y', 1);
    frame.DestroyWindow();
    PumpFor(20);
}
