// Menu window: window and item geometry, hidden items, the posted message of
// a click, closing on activation loss, the queue of item changes, deletion
// from the posted message, and the painted hover fill and grey text.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

constexpr UINT MENU_MSG = WM_APP + 1;

// The owner window: records the menu's message and can delete the menu on it.
struct Owner {
    static std::vector<MSG>& Got() { static std::vector<MSG> got; return got; }
    static MenuWnd*& ToDelete() { static MenuWnd* menu = nullptr; return menu; }
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
        if (msg == MENU_MSG) {
            Got().push_back(MSG{h, msg, w, l, 0, {}});
            if (MenuWnd* menu = ToDelete()) {
                ToDelete() = nullptr;
                delete menu;
            }
            return 0;
        }
        return DefWindowProcW(h, msg, w, l);
    }
    HWND hwnd = nullptr;
    Owner() {
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = Proc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"QelvoMenuOwner";
            RegisterClassW(&wc);
            registered = true;
        }
        hwnd = CreateWindowExW(0, L"QelvoMenuOwner", L"owner", WS_POPUP | WS_VISIBLE, 500, 10, 100, 100, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
        Got().clear();
        ToDelete() = nullptr;
    }
    ~Owner() { DestroyWindow(hwnd); }
    int Count() const { return (int)Got().size(); }
};

MenuItem* Item(MenuWnd& menu, UINT id) { return dynamic_cast<MenuItem*>(menu.GetControl(id)); }

// Three items with a separator between the first and the second.
void AddItems(MenuWnd& menu) {
    menu.AddMenu(L"One", 1, -1, 0, 0);
    menu.AddSeparator(100, L"");
    menu.AddMenu(L"Two", 2, -1, 0, 0);
    menu.AddMenu(L"Three", 3, -1, 0, 0);
}

HWND Show(MenuWnd& menu) {
    HWND hwnd = menu.GetSafeHwnd();
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    PumpFor(30);
    return hwnd;
}

// The darkest channel value met in a client row band of a window.
int DarkestIn(HWND hwnd, MRect band) {
    int darkest = 255;
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x) {
            COLORREF c = WindowPixel(hwnd, x, y);
            darkest = std::min(darkest, (int)std::min({GetRValue(c), GetGValue(c), GetBValue(c)}));
        }
    return darkest;
}

} // namespace

TEST(Menu, WindowAndItemGeometry) {
    Owner owner;
    MenuWnd menu(nullptr);
    AddItems(menu);
    ASSERT_EQ(menu.Create(owner.hwnd, POINT{100, 200}, MENU_MSG, 300), 1);
    HWND hwnd = menu.GetSafeHwnd();
    RECT window = {}, client = {};
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(MRect(window), MRect(100, 200, 400, 291));
    EXPECT_EQ(MRect(client), MRect(0, 0, 300, 91));  // the caption of style 0x80B is gone
    EXPECT_FALSE(IsWindowVisible(hwnd));               // the host shows it
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), owner.hwnd);
    EXPECT_EQ((DWORD)GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION, 0u);
    EXPECT_EQ((DWORD)GetWindowLongW(hwnd, GWL_EXSTYLE), (DWORD)WS_EX_TOOLWINDOW);
    WCHAR text[64] = {};
    GetWindowTextW(hwnd, text, 64);
    EXPECT_STREQ(text, L"Menu Window");
    EXPECT_EQ(Item(menu, 1)->GetRect(), MRect(2, 6, 298, 31));
    EXPECT_EQ(Item(menu, 100)->GetRect(), MRect(6, 32, 299, 33));
    EXPECT_EQ(Item(menu, 2)->GetRect(), MRect(2, 35, 298, 60));
    EXPECT_EQ(Item(menu, 3)->GetRect(), MRect(2, 60, 298, 85));
    EXPECT_TRUE(Item(menu, 100)->IsSeparator());
    EXPECT_EQ(Item(menu, 2)->GetTextFont(), MString(L"SourceHanSansCN-Regular"));
    EXPECT_EQ(Item(menu, 2)->GetFontWidth(), 14);
    EXPECT_EQ(menu.GetPaintManager()->GetBackColor(), (COLORREF)0xFFFFFF);
    EXPECT_EQ(menu.GetParent(), nullptr);

    // A narrower menu of the same items, without a window: laid out all the same.
    MenuWnd bare(nullptr);
    bare.AddMenu(L"A", 1, -1, 0, 0);
    EXPECT_EQ(Item(bare, 1)->GetRect(), MRect(2, 6, 298, 31));
}

TEST(Menu, HiddenItemsTakeNoRoom) {
    Owner owner;
    MenuWnd menu(nullptr);
    AddItems(menu);
    menu.SetItemVisible(L"Two", 0);
    ASSERT_EQ(menu.Create(owner.hwnd, POINT{100, 200}, MENU_MSG, 300), 1);
    EXPECT_EQ(Item(menu, 2)->GetRect(), MRect());
    EXPECT_FALSE(Item(menu, 2)->IsVisible());
    EXPECT_EQ(Item(menu, 3)->GetRect(), MRect(2, 35, 298, 60));
    RECT window = {};
    GetWindowRect(menu.GetSafeHwnd(), &window);
    EXPECT_EQ(window.bottom - window.top, 66);
}

TEST(Menu, AddMenuImages) {
    ASSERT_TRUE(MakeSkinPng(L"menu_icon.png", 16, 4, [](int, int) { return 0xFF336699u; }));
    MenuWnd menu(nullptr);
    menu.AddMenu(L"none", 1, -1, 0, 0);
    menu.AddMenu(L"skin", 2, MString(L"menu_icon.png"), 0, 0);
    menu.AddMenu(L"empty path", 3, MString(L""), 0, 0);
    EXPECT_EQ(Item(menu, 1)->GetImageSize().Width, 0);
    EXPECT_EQ(Item(menu, 2)->GetImageSize().Width, 4);  // four frames of 16
    EXPECT_EQ(Item(menu, 3)->GetImageSize().Width, 0);
    EXPECT_EQ(menu.AddSeparator(9), -1);
    RemoveSkinFile(L"menu_icon.png");
}

TEST(Menu, AClickPostsTheMessageOnceAndCloses) {
    Owner owner;
    MenuWnd menu(nullptr);
    menu.AddMenu(L"Open", 7, -1, 0, 0);
    menu.AddMenu(L"Save", 8, -1, 0, 0);
    ASSERT_EQ(menu.Create(owner.hwnd, POINT{100, 200}, MENU_MSG, 300), 1);
    HWND hwnd = Show(menu);
    PointerClick(hwnd, 50, 18);
    PumpUntil([&] { return !IsWindow(hwnd); });
    PumpFor(50);
    EXPECT_FALSE(IsWindow(hwnd));
    ASSERT_EQ(owner.Count(), 1);
    EXPECT_EQ(Owner::Got()[0].wParam, 0u);
    EXPECT_EQ(Owner::Got()[0].lParam, 7);
    // The object and its items outlive the window.
    EXPECT_NE(Item(menu, 8), nullptr);
    EXPECT_EQ(menu.GetSafeHwnd(), nullptr);

    // Without an owner window nothing is posted, but the click still closes.
    MenuWnd lonely(nullptr);
    lonely.AddMenu(L"Open", 7, -1, 0, 0);
    ASSERT_EQ(lonely.Create(nullptr, POINT{100, 200}, MENU_MSG, 300), 1);
    hwnd = Show(lonely);
    PointerClick(hwnd, 50, 18);
    PumpUntil([&] { return !IsWindow(hwnd); });
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(owner.Count(), 1);
}

TEST(Menu, ActivationLossClosesWithoutPosting) {
    Owner owner;
    MenuWnd menu(nullptr);
    AddItems(menu);
    ASSERT_EQ(menu.Create(owner.hwnd, POINT{100, 200}, MENU_MSG, 300), 1);
    HWND hwnd = Show(menu);
    SendMessageW(hwnd, WM_NCACTIVATE, FALSE, 0);
    PumpUntil([&] { return !IsWindow(hwnd); });
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(owner.Count(), 0);
    EXPECT_NE(Item(menu, 3), nullptr);
}

TEST(Menu, QueuedChangesReachTheirItemsQueuedBeforeOrAfterThem) {
    OleInitialize(nullptr);
    for (bool queueFirst : {true, false}) {
        SCOPED_TRACE(queueFirst ? "queued before the items" : "queued after the items");
        Owner owner;
        MenuWnd menu(nullptr);
        auto queue = [&] {
            menu.SetItemTitle(L"One", L"Uno");
            menu.SetItemEnable(L"One", 0);      // still named by its title before the queue ran
            menu.SetItemVisible(L"Two", 0);
            menu.SetItemVisible(L"Two", 1);     // hidden, then shown again
            menu.SetItemEnable(L"3", 0);        // by id in decimal
            menu.SetItemVisible(L"Missing", 0); // names nothing: skipped
            menu.SetItemEnable(L"Four", 0);
            menu.SetItemEnable(L"Four", 1);     // disabled, then enabled again
            menu.SetItemCheck(L"Four", 1);      // not checkable: nothing
        };
        if (queueFirst) queue();
        AddItems(menu);
        menu.AddMenu(L"Four", 4, -1, 0, 0);
        if (!queueFirst) queue();
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "first window" : "second window of the same menu");
            ASSERT_EQ(menu.Create(owner.hwnd, POINT{100, 200}, MENU_MSG, 300), 1);
            EXPECT_EQ(Item(menu, 1)->GetTitle(), MString(L"Uno"));
            EXPECT_FALSE(Item(menu, 1)->IsEnabled());
            EXPECT_EQ(Item(menu, 1)->GetState(), MENUITEM_STATE_DISABLED);
            EXPECT_TRUE(Item(menu, 2)->IsVisible());
            EXPECT_EQ(Item(menu, 2)->GetRect(), MRect(2, 35, 298, 60));
            EXPECT_TRUE(Item(menu, 2)->IsEnabled());
            EXPECT_EQ(Item(menu, 2)->GetTitle(), MString(L"Two"));
            EXPECT_FALSE(Item(menu, 3)->IsEnabled());
            EXPECT_TRUE(Item(menu, 3)->IsVisible());
            EXPECT_TRUE(Item(menu, 4)->IsEnabled());
            EXPECT_EQ(Item(menu, 4)->GetState(), MENUITEM_STATE_NORMAL);
            EXPECT_EQ(Item(menu, 4)->GetCheck(), 0);
            HWND hwnd = menu.GetSafeHwnd();
            // Each window gets the manager's DC and its drop registration.
            EXPECT_EQ(WindowFromDC(menu.GetPaintManager()->GetPaintDC()), hwnd);
            EXPECT_EQ(RegisterDragDrop(hwnd, static_cast<IDropTarget*>(menu.GetPaintManager())),
                      DRAGDROP_E_ALREADYREGISTERED);
            menu.CloseWindow();
            PumpUntil([&] { return !IsWindow(hwnd); });
        }
    }
}

TEST(Menu, DeletingTheMenuFromItsPostedMessageIsSafe) {
    Owner owner;
    auto* menu = new MenuWnd(nullptr);
    AddItems(*menu);
    ASSERT_EQ(menu->Create(owner.hwnd, POINT{100, 200}, MENU_MSG, 300), 1);
    HWND hwnd = Show(*menu);
    Owner::ToDelete() = menu;
    WithWatchdog(5000, [&] {
        PointerClick(hwnd, 50, 45);  // "Two"
        PumpUntil([&] { return owner.Count() == 1 && !IsWindow(hwnd); });
        PumpFor(50);
    }, "click and delete");
    EXPECT_EQ(Owner::ToDelete(), nullptr);  // deleted on the message
    EXPECT_FALSE(IsWindow(hwnd));
    ASSERT_EQ(owner.Count(), 1);
    EXPECT_EQ(Owner::Got()[0].lParam, 2);
    // A named menu that is gone is not touched.
    EXPECT_EQ(MenuWnd::CloseLiveMenu(menu), 0);
}

TEST(Menu, PostNcDestroyDeletesTheObject) {
    auto* menu = new MenuWnd(nullptr);
    menu->AddMenu(L"x", 1, -1, 0, 0);
    EXPECT_EQ(menu->PostNcDestroy(), 1);
    EXPECT_EQ(MenuWnd::CloseLiveMenu(menu), 0);
}

TEST(Menu, HoverFillGreyTextAndLeaving) {
    Owner owner;
    MenuWnd menu(nullptr);
    AddItems(menu);
    menu.SetItemEnable(L"Three", 0);
    ASSERT_EQ(menu.Create(owner.hwnd, POINT{100, 200}, MENU_MSG, 300), 1);
    HWND hwnd = Show(menu);
    // Background and border of the simple Create.
    EXPECT_TRUE(ColourNear(WindowPixel(hwnd, 290, 18), RGB(255, 255, 255), 3));
    EXPECT_TRUE(ColourNear(WindowPixel(hwnd, 0, 45), RGB(0xE6, 0xE6, 0xE6), 3));

    PointerMove(hwnd, 50, 18);
    PumpFor(60);
    EXPECT_TRUE(Item(menu, 1)->IsHover());
    EXPECT_TRUE(ColourNear(WindowPixel(hwnd, 290, 18), RGB(0xDC, 0xDC, 0xDC), 3));
    EXPECT_TRUE(ColourNear(WindowPixel(hwnd, 290, 45), RGB(255, 255, 255), 3));  // "Two" untouched
    // A disabled item ignores the pointer.
    PointerMove(hwnd, 50, 72);
    PumpFor(60);
    EXPECT_FALSE(Item(menu, 3)->IsHover());
    EXPECT_TRUE(ColourNear(WindowPixel(hwnd, 290, 72), RGB(255, 255, 255), 3));
    EXPECT_FALSE(Item(menu, 1)->IsHover());

    // Enabled text is near black, disabled text grey (fonts may differ: no metrics).
    const int enabledDark = DarkestIn(hwnd, MRect(2, 37, 298, 58));
    const int disabledDark = DarkestIn(hwnd, MRect(2, 62, 298, 83));
    EXPECT_LT(enabledDark, 0x40);
    EXPECT_LT(disabledDark, 0xD0);  // there is text
    EXPECT_GT(disabledDark, 0x70);  // and none of it darker than the grey

    // Leaving the window clears the hover.
    PointerMove(hwnd, 50, 45);
    PumpFor(60);
    ASSERT_TRUE(Item(menu, 2)->IsHover());
    SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    PumpFor(60);
    EXPECT_FALSE(Item(menu, 2)->IsHover());
    EXPECT_EQ(Item(menu, 2)->GetState(), MENUITEM_STATE_NORMAL);
    EXPECT_TRUE(ColourNear(WindowPixel(hwnd, 290, 45), RGB(255, 255, 255), 3));
}
