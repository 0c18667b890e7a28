// Menu item: construction through both factories (and the registration of
// the window's and the panel's factories), mouse states and the click
// notification, enabling and check rules, the drawn frames (state 7 and
// separators included), and a click reaching the frame through a panel.
#include "TestSupport.h"
#include "ControlFactory.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// Records the notifications and repaint requests of its children.
struct Recorder : MObject {
    // One entry per notification in the order id, code, w, l. The LONG is cast to UINT so that all
    // four fit one vector and a test can compare them with a single literal.
    std::vector<std::vector<UINT>> notes;
    std::vector<int> updates;  // flags
    LRESULT OnBaseMessage(UINT id, UINT code, UINT w, LONG l) override {
        notes.push_back({id, code, w, (UINT)l});
        return 0;
    }
    // Keeps only the flag. The tests below see 0 for hover, press and check changes and 1 for a
    // change of the enabled flag.
    LRESULT OnControlUpdate(MRect, int flag, MControl*) override {
        updates.push_back(flag);
        return 0;
    }
};

// A derived item may make itself checkable.
struct CheckableItem : MenuItem {
    // The id is fixed at 5. The flag is set once the base constructor has run; without it SetCheck
    // would return 0 and change nothing, as it does for a plain MenuItem.
    CheckableItem(MObject* parent, MRect rect) : MenuItem(parent, 5, rect, L"Check", 1, 1) { m_bCheckable = 1; }
};

// 100 wide and 20 high. The drawing tests use these sizes for pixel arithmetic, so changing them
// moves the sampled points too.
const MRect ROW(10, 5, 110, 25);
// Both points share y = 15, which lies in the row's 5 to 25, so OUTSIDE misses by x alone: 200 is
// past the right edge at 110.
const MPoint INSIDE(50, 15), OUTSIDE(200, 15);

bool Contains(std::list<MControl*>* list, MControl* c) { return std::find(list->begin(), list->end(), c) != list->end(); }

// An off-screen 32-bit canvas filled with one colour.
struct Canvas {
    MemorySurface surface;
    // Borrowed from the surface and not released here, so it is usable only while this Canvas
    // lives.
    HDC dc = nullptr;
    Canvas(int w, int h, COLORREF fill) {
        WindowDC screen(nullptr);
        BYTE* bits = nullptr;
        surface.CreateDIB(screen, w, h, &bits);
        dc = surface.DC();
        GdiObject<HBRUSH> brush(CreateSolidBrush(fill));
        RECT rc = {0, 0, w, h};
        FillRect(dc, &rc, brush);
    }
    // GdiFlush completes drawing calls still batched on this thread before the pixel is read. The
    // result is a COLORREF without alpha, so it compares directly with RGB values.
    COLORREF At(int x, int y) { GdiFlush(); return GetPixel(dc, x, y); }
    // Reads rows from top to bottom and each row from left to right, so the pixel at (x, y) from
    // the corner of rc lands at index y * width + x. The drawing test's lookup depends on this
    // order.
    std::vector<COLORREF> Row(const MRect& rc) {
        std::vector<COLORREF> out;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) out.push_back(At(x, y));
        return out;
    }
};

// Its three channels differ from each other and from the grey fill used below, so an undrawn pixel
// cannot be mistaken for a filled one.
constexpr COLORREF BACK = RGB(0x20, 0x40, 0x60);

// What the item shows over a fresh canvas.
std::vector<COLORREF> Render(MenuItem& item) {
    // The canvas is larger than the row, which ends at x = 110 and y = 25, so the whole item is
    // drawn unclipped. A new canvas for each call keeps one rendering from showing through the
    // next.
    Canvas canvas(120, 30, BACK);
    item.SetUpdate(0, 0);  // the frame strip is made again over this canvas
    item.DrawControl(canvas.dc, MRect(0, 0, 120, 30));
    return canvas.Row(item.GetRect());
}

} // namespace

TEST(MenuItemFactory, BothFactoriesBuildIt) {
    using Factory = MControl* (*)(LPCWSTR, MObject*, UINT, MRect, LPCWSTR, int, int);
    struct Case { const char* name; Factory make; };
    // The two factories share one signature, so a single table runs the same checks on both.
    const Case cases[] = {{"window factory", &CreateFrameControl}, {"panel factory", &CreatePanelControl}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the item, and therefore destroyed after it: the item's parent pointer
        // stays valid for the item's whole life.
        Recorder parent;
        // The first integer is the visible flag; the item is always enabled.
        std::unique_ptr<MControl> control(c.make(L"MenuItem", &parent, 9, ROW, L"Title", 0, 0));
        auto* item = dynamic_cast<MenuItem*>(control.get());
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(item->GetClassNameW(), L"MenuItem");
        EXPECT_EQ(item->GetControlID(), 9u);
        EXPECT_EQ(item->GetRect(), ROW);
        EXPECT_EQ(item->GetTitle(), MString(L"Title"));
        EXPECT_FALSE(item->IsVisible());
        EXPECT_TRUE(item->IsEnabled());
        EXPECT_TRUE(item->GetRresponse());
        EXPECT_EQ(item->GetParantObject(), &parent);
        UINT h = 0, v = 0;
        item->GetAlignment(h, v);
        EXPECT_EQ(h, (UINT)DT_CENTER);
        EXPECT_EQ(v, (UINT)DT_VCENTER);
        EXPECT_EQ(item->GetState(), MENUITEM_STATE_NORMAL);
        EXPECT_EQ(item->GetGroupName(), MString(L"Menu Group"));
        // Naming a group brings no group behaviour: the value stays empty and the reset merely
        // returns 1.
        item->SetGroupName(L"g");
        EXPECT_EQ(item->GetGroupValue(), MString(L""));
        EXPECT_EQ(item->ResetGroupCheck(), 1);
        EXPECT_EQ(item->GetValue(), MString(L""));
        EXPECT_EQ(item->GetParentMenu(), nullptr);
        EXPECT_EQ(item->IsPopup(), 0);
        EXPECT_EQ(c.make(L"menuitem", &parent, 9, ROW, L"", 1, 1), nullptr);  // names are case-sensitive
    }
}

TEST(MenuItemFactory, WindowFactoryRegistersByKind) {
    Recorder parent;
    PaintManager pm;
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        // The ids become 10, 11 and 12, so the lookups after the loop can tell which kinds were
        // registered.
        MControl* item = pm.CreateControl(kind, &parent, L"MenuItem", 10 + kind, ROW, L"x", 1, 1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetManager(), &pm);
        EXPECT_EQ(Contains(pm.GetAreas(), item), kind == 0);
        EXPECT_EQ(Contains(pm.GetControls(), item), kind == 1);
        if (kind == 2) delete item;  // unregistered: the caller's
    }
    // A lookup by id searches both lists: 10 is found among the areas and 11 among the controls,
    // while 12 was put in neither.
    EXPECT_NE(pm.GetControl(10), nullptr);
    EXPECT_NE(pm.GetControl(11), nullptr);
    EXPECT_EQ(pm.GetControl(12), nullptr);
    EXPECT_EQ(pm.CreateControl(1, &parent, L"NoSuchClass", 13, ROW, L"", 1, 1), nullptr);
}

TEST(MenuItemFactory, PanelFactoryRegistersByKindWithOrWithoutAManager) {
    for (bool withManager : {false, true}) {
        SCOPED_TRACE(withManager ? "panel with a manager" : "panel without a manager");
        // Declared before the panel so that it is destroyed after it; the panel never holds a
        // manager that is already gone.
        PaintManager pm;
        MPanel panel(nullptr, 1, MRect(0, 0, 200, 100), 1, 1);
        if (withManager) panel.SetManager(&pm);
        for (UINT kind : {0u, 1u, 2u}) {
            SCOPED_TRACE(kind);
            MControl* item = panel.CreateControl(kind, &panel, L"MenuItem", 10 + kind, ROW, L"x", 1, 1);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->GetManager(), withManager ? &pm : nullptr);
            EXPECT_EQ(Contains(panel.GetAreas(), item), kind == 0);
            EXPECT_EQ(Contains(panel.GetControls(), item), kind == 1);
            if (kind == 2) delete item;
        }
        // The short overload takes neither kind nor parent: the panel itself becomes the parent
        // and the child can be found by its id.
        MControl* child = panel.CreateControl(L"MenuItem", 20, ROW, L"y", 1, 1);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetParantObject(), &panel);
        EXPECT_EQ(panel.GetControl(20), child);
    }
}

TEST(MenuItemMouse, PressAndReleaseInsideAndOutside) {
    struct Case { const char* name; MPoint down, up; int notes; int finalState; };
    // The release point alone decides the outcome. In the third row the button goes down at x =
    // 200, outside the item, yet the release at x = 50 still gives one click and leaves the item
    // hovered.
    const Case cases[] = {
        {"inside, inside", INSIDE, INSIDE, 1, MENUITEM_STATE_HOVER},
        {"inside, outside", INSIDE, OUTSIDE, 0, MENUITEM_STATE_NORMAL},
        {"outside, inside", OUTSIDE, INSIDE, 1, MENUITEM_STATE_HOVER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder parent;
        MenuItem item(&parent, 7, ROW, L"Item", 1, 1);
        const bool pressedInside = ROW.PtInRect(c.down);
        EXPECT_EQ(item.OnControlLButtonDown(0, c.down), pressedInside ? 1 : 0);
        EXPECT_EQ(item.GetState(), pressedInside ? MENUITEM_STATE_PRESSED : MENUITEM_STATE_NORMAL);
        item.OnControlLButtonUp(0, c.up);
        EXPECT_EQ(item.GetState(), c.finalState);
        // Stops the test on a wrong count, so notes[0] is never read from an empty vector.
        ASSERT_EQ((int)parent.notes.size(), c.notes);
        if (c.notes) {
            EXPECT_EQ(parent.notes[0], (std::vector<UINT>{7, NOTIFY_CLICK, 0, 0}));
        }
        for (int flag : parent.updates) EXPECT_EQ(flag, 0);  // state repaints only copy a frame
    }
}

TEST(MenuItemMouse, HoverFollowsThePointerAndReportsOnlyChanges) {
    Recorder parent;
    MenuItem item(&parent, 7, ROW, L"Item", 1, 1);
    EXPECT_EQ(item.OnControlMouseMove(0, INSIDE), 1);
    EXPECT_TRUE(item.IsHover());
    EXPECT_EQ(item.OnControlMouseMove(0, MPoint(60, 16)), 0);  // no change
    EXPECT_EQ(item.OnControlMouseMove(0, OUTSIDE), 1);
    EXPECT_FALSE(item.IsHover());
    // Three moves but two repaints: entering and leaving each ask for one, and the move from (50,
    // 15) to (60, 16) stays inside and asks for none.
    EXPECT_EQ(parent.updates, (std::vector<int>{0, 0}));
    // Hidden: states still follow, but no repaint is requested.
    parent.updates.clear();
    // The list is cleared before hiding, so the empty check below also shows that hiding itself
    // sends the parent no update.
    item.SetControlVisible(0);
    EXPECT_EQ(item.OnControlMouseMove(0, INSIDE), 1);
    EXPECT_TRUE(parent.updates.empty());
}

TEST(MenuItemMouse, ADisabledItemIgnoresTheMouse) {
    Recorder parent;
    // The last argument is the enabled flag. Passing 0 here differs from calling
    // SetControlEnabled(0) later, which also moves the state to disabled.
    MenuItem item(&parent, 7, ROW, L"Item", 1, 0);
    EXPECT_EQ(item.OnControlMouseMove(0, INSIDE), 0);
    EXPECT_EQ(item.OnControlLButtonDown(0, INSIDE), 0);
    EXPECT_EQ(item.OnControlLButtonUp(0, INSIDE), 0);
    EXPECT_TRUE(parent.notes.empty());
    EXPECT_EQ(item.GetState(), MENUITEM_STATE_NORMAL);  // built disabled: state untouched
}

TEST(MenuItemState, EnablingAndCheckRules) {
    Recorder parent;
    MenuItem item(&parent, 7, ROW, L"Item", 1, 1);
    item.SetControlEnabled(0);
    EXPECT_EQ(item.GetState(), MENUITEM_STATE_DISABLED);
    EXPECT_EQ(parent.updates, (std::vector<int>{1}));
    item.SetControlEnabled(0);  // unchanged: nothing
    EXPECT_EQ(parent.updates.size(), 1u);
    item.SetControlEnabled(1);
    EXPECT_EQ(item.GetState(), MENUITEM_STATE_NORMAL);
    // Not checkable: SetCheck does nothing, SetControlCheck does it anyway.
    EXPECT_EQ(item.SetCheck(1), 0);
    EXPECT_EQ(item.GetCheck(), 0);
    item.SetControlCheck(1);
    EXPECT_EQ(item.GetCheck(), 1);
    EXPECT_EQ(item.GetState(), MENUITEM_STATE_PRESSED);
    item.SetControlEnabled(0);  // checked but not checkable: plain disabled
    EXPECT_EQ(item.GetState(), MENUITEM_STATE_DISABLED);

    CheckableItem check(&parent, ROW);
    // Both items report to the same parent, so the updates left by the first must go before those
    // of the second are counted.
    parent.updates.clear();
    // The return value tells whether the item is checkable, not whether anything changed: it is 1
    // here, for the repeated call and for the refused call on the disabled item.
    EXPECT_EQ(check.SetCheck(1), 1);
    EXPECT_EQ(check.GetState(), MENUITEM_STATE_PRESSED);
    EXPECT_EQ(check.SetCheck(1), 1);  // unchanged: no second repaint
    EXPECT_EQ(parent.updates, (std::vector<int>{0}));
    check.SetControlEnabled(0);
    EXPECT_EQ(check.GetState(), MENUITEM_STATE_DISABLED_CHECKED);
    EXPECT_EQ(check.SetCheck(0), 1);  // disabled: the check stays
    // Enabling restores the pressed state rather than the normal one, which proves that the
    // refused SetCheck(0) left the check in place.
    check.SetControlEnabled(1);
    EXPECT_EQ(check.GetState(), MENUITEM_STATE_PRESSED);
}

TEST(MenuItemDrawing, FramesOfEveryStateAndSeparators) {
    Recorder parent;
    MenuItem item(&parent, 7, ROW, L"Item", 1, 1);
    item.SetFillColor(0xFFDCDCDC);
    // Relative to the row's corner: (97, 10), which is canvas pixel (107, 15).
    const MPoint edge(ROW.Width() - 3, 10);  // right end of the row: no text there
    // Turns a point in the row into an index of the rendered vector. For the edge point this is 10
    // * 100 + 97 = 1097 of 2000 pixels.
    auto at = [&](const std::vector<COLORREF>& px, MPoint p) { return px[p.y * ROW.Width() + p.x]; };

    // Rendered before any mouse call, while the item is still in its normal state. That frame has
    // no fill, so the background shows at the edge.
    const std::vector<COLORREF> normal = Render(item);
    EXPECT_EQ(at(normal, edge), BACK);
    EXPECT_NE(std::count(normal.begin(), normal.end(), BACK), (long)normal.size());  // the title is drawn

    item.OnControlMouseMove(0, INSIDE);
    EXPECT_TRUE(ColourNear(at(Render(item), edge), RGB(0xDC, 0xDC, 0xDC), 2));
    item.OnControlLButtonDown(0, INSIDE);
    EXPECT_TRUE(ColourNear(at(Render(item), edge), RGB(0xDC, 0xDC, 0xDC), 2));

    // A checkable item's pressed frame has no fill.
    CheckableItem check(&parent, ROW);
    check.SetFillColor(0xFFDCDCDC);
    check.SetCheck(1);
    EXPECT_EQ(at(Render(check), edge), BACK);

    // Disabled and checked shows the disabled frame, not what lies past the strip.
    check.SetControlEnabled(0);
    ASSERT_EQ(check.GetState(), MENUITEM_STATE_DISABLED_CHECKED);
    const std::vector<COLORREF> seven = Render(check);
    item.SetControlEnabled(0);
    ASSERT_EQ(item.GetState(), MENUITEM_STATE_DISABLED);
    // The whole rows are compared next, so the titles must match; until here this item was drawn
    // with "Check". The earlier rendering is used only at the edge, where no text falls.
    check.SetTitle(L"Item");
    EXPECT_EQ(Render(check), Render(item));
    EXPECT_EQ(at(seven, edge), BACK);

    // A separator has one frame: whatever its state, it shows the background.
    MenuItem separator(&parent, 8, ROW, L"", 1, 1);
    separator.SetSeparator(1);
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step == 0 ? "normal" : "hover");
        if (step == 1) separator.OnControlMouseMove(0, INSIDE);
        const std::vector<COLORREF> px = Render(separator);
        EXPECT_EQ(std::count(px.begin(), px.end(), BACK), (long)px.size());
    }
}

TEST(MenuItemDrawing, TheCachedStripIsReusedUntilMarkedStale) {
    Recorder parent;
    MenuItem item(&parent, 7, ROW, L"Item", 1, 1);
    item.SetFillColor(0xFFDCDCDC);
    Canvas first(120, 30, BACK);
    item.DrawControl(first.dc, MRect(0, 0, 120, 30));
    EXPECT_EQ(item.GetUpdate(), 1);
    // Over another background the cache still shows the first one until it is stale.
    Canvas second(120, 30, RGB(0, 0x80, 0));
    item.DrawControl(second.dc, MRect(0, 0, 120, 30));
    // The strip holds a copy of the background it was made over, so the row shows the old colour
    // on a green canvas. Whatever changes what lies behind an item must therefore mark its strip
    // stale.
    EXPECT_EQ(second.At(ROW.right - 3, 10), BACK);
    item.SetUpdate(0, 0);
    Canvas third(120, 30, RGB(0, 0x80, 0));
    item.DrawControl(third.dc, MRect(0, 0, 120, 30));
    EXPECT_EQ(third.At(ROW.right - 3, 10), RGB(0, 0x80, 0));
}

namespace {
struct Frame : MDialog {
    std::vector<std::vector<UINT>> notes;
    // Records what arrives at the window's own handler, the end of the path from item through
    // panel to frame.
    LRESULT OnMessage(UINT id, UINT code, UINT w, LONG l) override {
        notes.push_back({id, code, w, (UINT)l});
        return 0;
    }
};
} // namespace

TEST(MenuItemInPanel, AClickReachesTheFrameOnce) {
    Frame frame;
    HWND hwnd = frame.Create(nullptr, L"frame", WS_POPUP | WS_VISIBLE, 0, MRect(30, 30, 330, 230));
    ASSERT_NE(hwnd, nullptr);
    auto* panel = AddPlainPanel(frame, 50, MRect(20, 20, 220, 120));
    // The rectangle is in the window's client coordinates, not the panel's. The click at (60, 40)
    // lies inside it; counted from the panel's corner at (20, 20), the item would start at (50,
    // 50) and the click would miss.
    MControl* item = panel->CreateControl(L"MenuItem", 5, MRect(30, 30, 130, 55), L"Item", 1, 1);
    ASSERT_NE(item, nullptr);
    PumpFor(20);
    PointerClick(hwnd, 60, 40);
    PumpFor(30);
    // Exactly one entry, carrying the item's id 5 and not the panel's 50: the panel passes the
    // click on unchanged and does not repeat it.
    ASSERT_EQ(frame.notes.size(), 1u);
    EXPECT_EQ(frame.notes[0], (std::vector<UINT>{5, NOTIFY_CLICK, 0, 0}));
    EXPECT_TRUE(dynamic_cast<MenuItem*>(item)->IsHover());
    // Done while the frame object still exists, so the messages sent during destruction reach a
    // live object.
    frame.DestroyWindow();
}

TEST(MenuItemLifetime, ClosesItsNamedMenuOnlyWhileThatMenuLives) {
    Recorder parent;
    MenuWnd menu(nullptr);
    menu.AddMenu(L"x", 1, -1, 0, 0);
    ASSERT_EQ(menu.Create(nullptr, POINT{10, 10}, WM_APP, 100), 1);
    // Kept now because the menu no longer gives its handle once its window has closed.
    HWND hwnd = menu.GetSafeHwnd();
    {
        // The inner scope ends this item's life while the menu is still open; its destructor is
        // what closes the window.
        MenuItem item(&parent, 7, ROW, L"Item", 1, 1);
        item.SetPopupMenu(&menu);
        EXPECT_EQ(item.GetPopupMenu(), &menu);
    }
    // The window may outlast the item's destructor until messages are processed, so the test pumps
    // before it checks.
    PumpUntil([&] { return !IsWindow(hwnd); });
    EXPECT_FALSE(IsWindow(hwnd));  // the item closed it
    // An item naming a menu that was deleted first leaves it alone.
    auto* gone = new MenuWnd(nullptr);
    {
        MenuItem item(&parent, 7, ROW, L"Item", 1, 1);
        item.SetPopupMenu(gone);
        // From here the item holds the address of a deleted object. Its destructor runs at the end
        // of the scope and must not follow that address.
        delete gone;
    }
    // There is no value to compare: reaching this line without a crash is the result.
    SUCCEED();
}
