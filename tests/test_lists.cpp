// The list boxes: the item API and its bad calls, layout of the visible rows
// and the bar, the wheel, mouse codes per class, in-place renaming (open,
// commit, no commit when unchanged, the edit following its row), the action
// button, drag images, and GDI handles over many lists and image loads.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// Narrows by truncating each wchar_t to a char, which is enough for the ASCII class names printed
// in failure messages. The pointer must not be null, because wcslen reads it.
std::string Narrow(const wchar_t* w) { return std::string(w, w + wcslen(w)); }

// ---------------------------------------------------------------- item API

template <class List>
struct ItemApi : testing::Test {};
using ListTypes = testing::Types<DListBox, MListBox, MacroList>;
TYPED_TEST_SUITE(ItemApi, ListTypes);

// One sequence runs on one list, so later expectations depend on the rows left by earlier calls.
// After the five successful inserts the order is z, a, b, c and an empty string. The list has a
// parent but no window, so nothing here depends on painting.
TYPED_TEST(ItemApi, RowsAndBadCalls) {
    RecorderParent parent;
    TypeParam list(&parent, 3, MRect(0, 0, 200, 100), 1);
    EXPECT_EQ(0, list.InsertString(-1, L"a", 0, 10));   // empty list
    EXPECT_EQ(1, list.AddString(L"b", 1));
    EXPECT_EQ(2, list.AddString(L"c", 30L, 2));
    EXPECT_EQ(3, list.InsertString(0, L"z", -1, 40));   // count - 1, not the new index
    EXPECT_EQ(-1, list.InsertString(4, L"x", 0, 0));    // index == count refused
    EXPECT_EQ(-1, list.InsertString(-2, L"x", 0, 0));
    EXPECT_EQ(4, list.GetItemCount());
    EXPECT_STREQ(L"z", list.GetItemText(0).GetString());
    // A null text is stored as an empty string, and index -1 appends, so the new row gets index 4.
    // Reading the text at 5 or -1 also gives an empty string, so an empty result alone does not
    // tell an empty row from a bad index.
    EXPECT_EQ(4, list.InsertString(-1, nullptr, 0, 0));
    EXPECT_STREQ(L"", list.GetItemText(4).GetString());
    EXPECT_STREQ(L"", list.GetItemText(5).GetString());
    EXPECT_STREQ(L"", list.GetItemText(-1).GetString());
    EXPECT_EQ(1, list.ModifyItemString(4, nullptr));
    EXPECT_EQ(0, list.ModifyItemString(5, L"q"));
    EXPECT_EQ(1, list.SetItemData(1, 77));
    EXPECT_EQ(0, list.SetItemData(-1, 77));
    EXPECT_EQ(77, list.GetItemData(1));
    EXPECT_EQ(0, list.GetItemData(9));
    EXPECT_EQ(3, list.FindString(L"c"));
    EXPECT_EQ(-1, list.FindString(L"C"));
    EXPECT_EQ(-1, list.FindString(nullptr));
    // Row c was added third, but inserting z at the front moved it to index 3. The match on 30
    // also shows that the three-argument AddString takes the data before its last argument.
    EXPECT_EQ(3, list.FindItemData(30));
    EXPECT_EQ(-1, list.FindItemData(1234));
    list.SwapItem(0, 1);
    EXPECT_STREQ(L"a", list.GetItemText(0).GetString());
    // A swap with one bad index must leave both rows alone. It returns nothing that is checked, so
    // the text of row 0 is read again to prove it.
    list.SwapItem(0, 9);
    list.SwapItem(-1, 0);
    EXPECT_STREQ(L"a", list.GetItemText(0).GetString());
    // Nothing has been drawn yet, so even the valid index 0 has a null rectangle, the same answer
    // as for index 99.
    EXPECT_TRUE(list.GetItemRect(0).IsRectNull());
    EXPECT_TRUE(list.GetItemRect(99).IsRectNull());

    // With five rows the highest valid index is 4, so 5 is refused and the selection stays at -1.
    // By contrast, -1 is a valid argument that clears the selection and returns 1, and selecting
    // the current row again also returns 1.
    EXPECT_EQ(0, list.SetCurSel(5));
    EXPECT_EQ(-1, list.GetCurSel());
    EXPECT_EQ(1, list.SetCurSel(2));
    EXPECT_EQ(1, list.SetCurSel(2));
    EXPECT_EQ(2, list.GetCurSel());
    EXPECT_EQ(1, list.SetCurSel(-1));
    EXPECT_EQ(-1, list.GetCurSel());
    // SetCurData selects by item data and returns the row's index, not a success flag: 30 belongs
    // to row 3. Data that is not found returns -1 and keeps the earlier selection.
    EXPECT_EQ(3, list.SetCurData(30));
    EXPECT_EQ(3, list.GetCurSel());
    EXPECT_EQ(-1, list.SetCurData(999));
    EXPECT_EQ(3, list.GetCurSel());

    const int height = list.GetItemHeight();
    list.SetItemHeight(0);
    list.SetItemHeight(-5);
    EXPECT_EQ(height, list.GetItemHeight());

    EXPECT_EQ(0, list.DeleteItem(5));
    EXPECT_EQ(0, list.DeleteItem(-1));
    // Row 3 is selected when row 0 goes. The selection is cleared rather than moved down to 2, so
    // a caller that wants to keep it must select the row again.
    EXPECT_EQ(1, list.DeleteItem(0));
    EXPECT_EQ(-1, list.GetCurSel());
    EXPECT_EQ(4, list.GetItemCount());
    EXPECT_EQ(1, list.DeleteAllItems());
    EXPECT_EQ(0, list.GetItemCount());
    EXPECT_EQ(0, list.DeleteItem(0));
    EXPECT_FALSE(list.GetScrollVertical()->IsVisible());
    EXPECT_EQ(0, list.GetScrollVertical()->GetScrollMaxRange());
}

// The default row heights feed the pixel arithmetic of the window tests below, for example the
// scroll range of 360 for ten rows of 36. Changing a default here means recomputing those numbers.
TEST(ListDefaults, PerClass) {
    RecorderParent parent;
    DListBox d(&parent, 1, MRect(0, 0, 100, 100), 1);
    MListBox m(&parent, 2, MRect(0, 0, 100, 100), 1);
    MacroList a(&parent, 3, MRect(0, 0, 100, 100), 1);
    EXPECT_EQ(36, d.GetItemHeight());
    EXPECT_EQ(30, m.GetItemHeight());
    EXPECT_EQ(36, a.GetItemHeight());
    UINT h, v;
    d.GetAlignment(h, v);
    EXPECT_EQ((UINT)DT_CENTER, h);
    a.GetAlignment(h, v);
    EXPECT_EQ((UINT)DT_LEFT, h);
    EXPECT_FALSE(d.GetScrollVertical()->IsVisible());
    EXPECT_TRUE(d.IsEnabled());
}

// ---------------------------------------------------------------- on a window

struct ListWindow : testing::Test {
    // Held by pointer so that a test can replace the frame and open a second window within one
    // test body. F() looks up the current frame at each call, so it stays valid after such a
    // replacement.
    std::unique_ptr<RecorderFrame> owned{new RecorderFrame};
    HWND hwnd = nullptr;
    ListCore* list = nullptr;
    std::wstring cls = L"DListBox";
    MRect rect = MRect(20, 20, 220, 120);
    int rows = 10;

    static void SetUpTestSuite() {
        // An action strip of three 20 x 20 frames: red, green, blue.
        const DWORD colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
        // Integer division picks the frame: x from 0 to 19 gives colour 0, 20 to 39 gives 1 and 40
        // to 59 gives 2. The strip is written once, before the first test of the fixture.
        ASSERT_TRUE(MakeSkinPng(L"lists\\action.png", 60, 20, [&](int x, int) { return colours[x / 20]; }));
    }
    RecorderFrame& F() { return *owned; }
    // Builds the window from cls, rect and rows, so a test must set these fields before calling
    // it. The list itself is made inside the frame's build callback, and list is assigned there
    // anew on every Open.
    void Open(std::function<void(ListCore*)> setup = nullptr) {
        F().build = [this, setup](RecorderFrame& f, MRect) {
            if (cls == L"MacroList") {
                // Made by the panel factory only: bound here as that factory's caller would.
                list = new MacroList(&f, 9, MRect(), 1);
                f.GetControls()->push_back(list);
                list->SetManager(f.GetPaintManager());
            } else {
                list = dynamic_cast<ListCore*>(f.CreateControl(cls.c_str(), 9, MRect(), L"", 1, 1));
            }
            ASSERT_NE(list, nullptr) << Narrow(cls.c_str());
            // The setup runs before the rectangle and the rows are set, so options such as scale,
            // image or editing are in place when the layout is first worked out.
            if (setup) setup(list);
            list->SetRect(rect);
            for (int i = 0; i < rows; ++i) list->AddString((L"row " + std::to_wstring(i)).c_str(), (long)i, -1);
        };
        hwnd = F().Open(50, 50, 300, 200);
        ASSERT_NE(hwnd, nullptr);
        SetForegroundWindow(hwnd);
        SetActiveWindow(hwnd);
        Paint();
    }
    void TearDown() override {
        if (hwnd) F().DestroyWindow();
        PumpFor(20);
    }
    // Coordinates are client pixels of the frame, the same space as rect, because the list is a
    // drawn control without a window of its own to receive the message.
    void Send(UINT msg, int x, int y, WPARAM w = 0) { SendMessageW(hwnd, msg, w, MAKELPARAM(x, y)); }
    void Paint() {
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpFor(30);
    }
    // Paint first: hit tests use the last drawing.
    void Move(int x, int y) {
        Paint();
        PointerMove(hwnd, x, y);
    }
    // Moves the pointer first so that the list knows which row or button lies under it, then sends
    // the button pair at the same point. The key-state flag goes with the press and is zero on the
    // release.
    void Press(UINT down, UINT up, int x, int y) {
        Move(x, y);
        Send(down, x, y, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON);
        Send(up, x, y);
    }
    // The middle of row i while the list is unscrolled.
    int RowY(int i) { return rect.top + i * list->GetItemHeight() + list->GetItemHeight() / 2; }
};

TEST_F(ListWindow, BarLayoutAndWheel) {
    Open();
    CScrollVertical* bar = list->GetScrollVertical();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(360, bar->GetScrollMaxRange());
    // The bar's position is a share of its range, not a pixel offset. The content is 360 high and
    // the view 100, so 260 pixels can be hidden, and 180 of 360 hides 130. That is 3 rows of 36
    // plus a remainder of 22, and the view ends at 230, inside row 6.
    bar->SetScrollCurrentPos(180);
    list->SetUpdate(0, 0);
    Paint();
    EXPECT_EQ(3, list->GetFirstVisible());
    EXPECT_EQ(6, list->GetLastVisible());
    EXPECT_EQ(22, list->GetScrollRemainder());

    // Wheel: ten line steps each, clamped at both ends.
    bar->SetScrollCurrentPos(0);
    EXPECT_EQ(1, list->OnControlScroll(0, 1, MPoint(50, 50)));
    EXPECT_EQ(10 * bar->GetScrollLine(), bar->GetScrollCurrentPos());
    for (int i = 0; i < 10; ++i) list->OnControlScroll(0, 1, MPoint(50, 50));
    EXPECT_EQ(360, bar->GetScrollCurrentPos());
    for (int i = 0; i < 10; ++i) list->OnControlScroll(0, 0, MPoint(50, 50));
    EXPECT_EQ(0, bar->GetScrollCurrentPos());

    // Rows that fit: the wheel answers 0, and the bar hides.
    list->DeleteAllItems();
    list->AddString(L"one", 0);
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(0, list->OnControlScroll(0, 1, MPoint(50, 50)));
    EXPECT_EQ(0, bar->GetScrollCurrentPos());
}

TEST_F(ListWindow, FillOfSelectedRowAndDeletedBarTolerated) {
    Open();
    list->SetCurSel(1);
    Paint();
    const DWORD c = Manager::m_select_color;
    // The selection colour keeps red in bits 16 to 23, while a COLORREF keeps red in the lowest
    // byte, so the channels are taken apart and put together again before comparing.
    const COLORREF fill = RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
    // Near the row's left edge, away from the centred text.
    EXPECT_TRUE(ColourNear(fill, WindowPixel(hwnd, rect.left + 4, RowY(1)), 8));
    // The unselected row is the control sample: without it the check above would also pass if the
    // whole list were painted in the selection colour.
    EXPECT_FALSE(ColourNear(fill, WindowPixel(hwnd, rect.left + 4, RowY(2)), 8));
    // A list whose bar was removed keeps working.
    list->RemoveControl(list->GetScrollVertical());
    EXPECT_EQ(nullptr, list->GetScrollVertical());
    list->AddString(L"more", 0);
    EXPECT_EQ(0, list->OnControlScroll(0, 1, MPoint(50, 50)));
    Paint();
}

struct MouseCase {
    const wchar_t* cls;
    UINT down, up;
    bool onRow;
    std::vector<UINT> codes;  // notices in order
    int selection;
};

TEST_F(ListWindow, MouseCodesPerClass) {
    const MouseCase cases[] = {
        {L"DListBox", WM_LBUTTONDOWN, WM_LBUTTONUP, true, {NOTIFY_CLICK}, 1},
        {L"DListBox", WM_RBUTTONDOWN, WM_RBUTTONUP, true, {NOTIFY_RCLICK}, 1},
        {L"DListBox", WM_RBUTTONDOWN, WM_RBUTTONUP, false, {NOTIFY_RCLICK}, -1},
        {L"MListBox", WM_LBUTTONDOWN, WM_LBUTTONUP, true, {NOTIFY_PRESS}, 1},
        {L"MListBox", WM_LBUTTONDOWN, WM_LBUTTONUP, false, {NOTIFY_PRESS}, -1},
        {L"MListBox", WM_RBUTTONDOWN, WM_RBUTTONUP, true, {NOTIFY_RCLICK}, 1},
        {L"MListBox", WM_RBUTTONDOWN, WM_RBUTTONUP, false, {}, 0},
        {L"MacroList", WM_LBUTTONDOWN, WM_LBUTTONUP, true, {NOTIFY_CLICK}, 1},
        {L"MacroList", WM_RBUTTONDOWN, WM_RBUTTONUP, false, {NOTIFY_RCLICK}, -1},
    };
    for (const MouseCase& c : cases) {
        cls = c.cls;
        rows = 2;
        Open();
        // Starting from row 0 makes the three outcomes distinct: 1 means the press selected its
        // row, -1 that it cleared the selection, and 0 that it left it alone, as a right press of
        // MListBox below the rows does.
        list->SetCurSel(0);
        F().log.Clear();
        // Two rows end at 92 with a height of 36, or at 80 with a height of 30, so y = 115 is
        // below the last row but still inside the list, which ends at 120.
        const int y = c.onRow ? RowY(1) : rect.bottom - 5;
        Press(c.down, c.up, rect.left + 30, y);
        std::vector<UINT> codes;
        for (const Notice& n : F().log.Notices())
            if (n.code != NOTIFY_EDITCHANGE) codes.push_back(n.code);
        EXPECT_EQ(c.codes, codes) << Narrow(c.cls) << " " << c.down << " onRow " << c.onRow;
        EXPECT_EQ(c.selection, list->GetCurSel()) << Narrow(c.cls) << " " << c.down << " onRow " << c.onRow;
        F().DestroyWindow();
        // Cleared because the window is already destroyed and TearDown would otherwise destroy it
        // a second time after the last case.
        hwnd = nullptr;
        PumpFor(20);
        owned.reset(new RecorderFrame);
    }
}

TEST_F(ListWindow, RenameCommitsOnlyChangesAndFollowsItsRow) {
    rows = 2;
    Open([](ListCore* l) { l->EnableShowEdit(1); });
    // A right press on row 1 opens the editor with the row's text.
    Move(rect.left + 30, RowY(1));
    Send(WM_RBUTTONDOWN, rect.left + 30, RowY(1), MK_RBUTTON);
    CEditWindow* box = list->GetEditWindow();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(IsWindowVisible(box->GetSafeHwnd()));
    EXPECT_EQ(1, list->GetEditItem());
    wchar_t text[64] = {};
    GetWindowTextW(box->GetSafeHwnd(), text, 64);
    EXPECT_STREQ(L"row 1", text);
    DWORD start = 0, end = 0;
    SendMessageW(box->GetSafeHwnd(), EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    // The text "row 1" has five characters, so a selection start of 5 puts the caret after the
    // last one.
    EXPECT_EQ(5u, start);
    Send(WM_RBUTTONUP, rect.left + 30, RowY(1));

    // A row inserted before it moves the edit down with its row.
    list->InsertString(0, L"new", -1, 0);
    EXPECT_EQ(2, list->GetEditItem());
    list->SetCurSel(2);

    // Unchanged: losing the focus closes without a notice.
    F().log.Clear();
    list->SetControlFocus(0);
    EXPECT_EQ(0, F().log.Count(NOTIFY_EDITHIDE));
    EXPECT_EQ(-1, list->GetEditItem());

    // Changed: the row takes the text and NOTIFY_EDITHIDE names it.
    list->ShowEdit();
    // ShowEdit takes no index and opens on the selected row, which is why the selection was set to
    // 2 beforehand.
    ASSERT_EQ(2, list->GetEditItem());
    SetWindowTextW(list->GetEditWindow()->GetSafeHwnd(), L"renamed");
    F().log.Clear();
    // The selection moves away while the editor is still open on row 2. The commit must go to the
    // row being edited, not to the selected or the pressed one.
    list->SetCurSel(0);
    Press(WM_LBUTTONDOWN, WM_LBUTTONUP, rect.left + 30, RowY(0));
    EXPECT_STREQ(L"renamed", list->GetItemText(2).GetString());
    ASSERT_EQ(1, F().log.Count(NOTIFY_EDITHIDE));
    for (const Notice& n : F().log.Notices())
        if (n.code == NOTIFY_EDITHIDE) {
            EXPECT_EQ(2, n.lParam);
        }
    // The editor window is hidden, not destroyed, so GetEditWindow still returns it after the
    // commit.
    EXPECT_FALSE(IsWindowVisible(list->GetEditWindow()->GetSafeHwnd()));

    // Swapping moves the edit with its row; deleting it closes without commit.
    list->SetCurSel(2);
    list->ShowEdit();
    list->SwapItem(2, 0);
    EXPECT_EQ(0, list->GetEditItem());
    SetWindowTextW(list->GetEditWindow()->GetSafeHwnd(), L"lost");
    F().log.Clear();
    list->DeleteItem(0);
    EXPECT_EQ(-1, list->GetEditItem());
    EXPECT_FALSE(IsWindowVisible(list->GetEditWindow()->GetSafeHwnd()));
    // The edit has already ended with its row, so losing the focus now must find nothing to commit
    // and send no notice.
    list->SetControlFocus(0);
    EXPECT_EQ(0, F().log.Count(NOTIFY_EDITHIDE));
    EXPECT_EQ(-1, list->FindString(L"lost"));
}

TEST_F(ListWindow, MacroEditorTakesThirtyCharacters) {
    cls = L"MacroList";
    rows = 1;
    Open([](ListCore* l) { l->EnableShowEdit(1); });
    list->SetCurSel(0);
    list->ShowEdit();
    ASSERT_NE(list->GetEditWindow(), nullptr);
    EXPECT_EQ(30, list->GetEditWindow()->m_nLimitText);
}

TEST_F(ListWindow, MacroActionButtonFramesAndSubClick) {
    cls = L"MacroList";
    rect = MRect(0, 0, 300, 144);
    rows = 3;
    Open([](ListCore* l) { static_cast<MacroList*>(l)->SetImage(L"lists\\action.png", 3); });
    MacroList* macro = static_cast<MacroList*>(list);
    // The 20 x 20 button is centred in the 36-pixel row, which leaves 8 above and below, and its
    // right edge is 15 pixels from the list's edge at 300. Three rows take 108 of the 144 pixels,
    // so they fit without scrolling.
    EXPECT_TRUE(macro->GetActionRect() == MRect(265, 8, 285, 28));
    list->SetCurSel(1);
    Paint();
    EXPECT_TRUE(ColourNear(RGB(255, 0, 0), WindowPixel(hwnd, 275, 18)));        // row 0: first frame
    EXPECT_TRUE(ColourNear(RGB(0, 0, 255), WindowPixel(hwnd, 275, 36 + 18)));   // selected: third frame
    F().log.Clear();
    // Both presses hit row 2, whose middle is at 90. At x = 275 the button answers with the
    // sub-click, and at x = 100 the row answers with the ordinary click.
    Press(WM_LBUTTONDOWN, WM_LBUTTONUP, 275, 72 + 18);
    Press(WM_LBUTTONDOWN, WM_LBUTTONUP, 100, 72 + 18);
    EXPECT_EQ((std::vector<UINT>{NOTIFY_SUBCLICK, NOTIFY_CLICK}), F().log.Codes());
    EXPECT_EQ(2, list->GetCurSel());
}

TEST_F(ListWindow, MacroLastRowReachableAtScale) {
    cls = L"MacroList";
    rows = 10;
    Open([](ListCore* l) { static_cast<MacroList*>(l)->SetScaleValue(1.5f); });
    CScrollVertical* bar = list->GetScrollVertical();
    // The scale applies to the row height: 36 times 1.5 is 54. A range computed from unscaled rows
    // would be 360 and leave the last rows out of reach.
    EXPECT_EQ(10 * 54, bar->GetScrollMaxRange());
    bar->SetScrollCurrentPos(bar->GetScrollMaxRange());
    list->SetUpdate(0, 0);
    Paint();
    EXPECT_EQ(9, list->GetLastVisible());
    // The last row's bottom meets the list's bottom.
    MRect r = MRect(rect.left, rect.top, rect.right, rect.bottom);
    Move(r.left + 30, r.bottom - 3);
    EXPECT_EQ(9, list->GetHoverItem());
}

TEST_F(ListWindow, DragImageWidthCapped) {
    rows = 1;
    Open();
    list->ModifyItemString(0, std::wstring(200, L'W').c_str());
    // The drag image is made for the row under the pointer, so the pointer must be on it first.
    // Asking for the image also selects that row, as checked below.
    Move(rect.left + 30, RowY(0));
    HBITMAP bmp = list->GetControlDropBitmap();
    ASSERT_NE(bmp, nullptr);
    BITMAP info = {};
    GetObjectW(bmp, sizeof(info), &info);
    EXPECT_EQ(300, info.bmWidth);
    EXPECT_EQ(36, info.bmHeight);
    EXPECT_EQ(0, list->GetCurSel());
    // The caller owns the returned bitmap and must delete it.
    DeleteObject(bmp);
    // This point is left of the list and below it, so no row is hovered and there is nothing to
    // drag.
    Move(5, 190);
    EXPECT_EQ(nullptr, list->GetControlDropBitmap());
}

TEST_F(ListWindow, ImageLoadsAndListsLeakNothing) {
    rows = 3;
    Open();
    // The first round is a warm-up in which objects made once and then kept may appear. The second
    // must end with the same set of slots it began with.
    for (int round = 0; round < 2; ++round) {
        const std::set<WORD> before = NextGdiSlots();
        for (int i = 0; i < 20; ++i) {
            static_cast<DListBox*>(list)->SetImage(L"lists\\action.png", 3);
            static_cast<DListBox*>(list)->SetEditImage(L"lists\\action.png", 0);
            // A failed load follows two good ones in every pass, so the path that replaces an
            // existing image with a missing one is measured too.
            static_cast<DListBox*>(list)->SetImage(L"lists\\missing.png", 0);
            list->SetUpdate(0, 0);
            Paint();
        }
        if (round == 1) {
            EXPECT_EQ(before, NextGdiSlots());
        }
    }
}

} // namespace
