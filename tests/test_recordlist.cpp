// The macro record list: time stamps, index operations in and out of range,
// presses and clicks with their codes, the highlight of a time stamp, the
// wheel, and the row editor's open, end and teardown.
#include "TestSupport.h"
#include <gtest/gtest.h>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// The list starts 10 px inside its 440 x 200 panel, which leaves points beside and below it for
// moves that must miss every row.
constexpr int kLeft = 10, kTop = 10, kW = 400, kH = 150;  // five rows of 30 fit

// One window with a panel that holds the list under test. The build callback captures this and
// fills the raw pointers panel and list, so an object of this type must stay where it was made and
// must not be copied.
struct ListFrame {
    RecorderFrame frame;
    MPanel* panel = nullptr;
    CRecordList* list = nullptr;
    ListFrame() {
        // The callback has to be in place before Open, since the tests use list as soon as the
        // constructor returns.
        frame.build = [this](RecorderFrame& f, MRect) {
            panel = AddPlainPanel(f, 900, MRect(0, 0, 440, 200));
            list = static_cast<CRecordList*>(
                panel->CreateControl(L"CRecordList", 5, MRect(kLeft, kTop, kLeft + kW, kTop + kH), L"", 1, 0));
        };
        frame.Open(30, 30, 440, 200);
        SetForegroundWindow(frame.GetSafeHwnd());
        SetActiveWindow(frame.GetSafeHwnd());
    }
    // The window goes in the destructor's body, while the members that the callback captured are
    // still alive.
    ~ListFrame() { frame.DestroyWindow(); }
    // UpdateWindow paints before it returns, so the pixels and the first and last visible row are
    // current for the checks that follow.
    void Paint() {
        ::InvalidateRect(frame.GetSafeHwnd(), nullptr, FALSE);
        UpdateWindow(frame.GetSafeHwnd());
    }
    // Gives the vertical middle of a row as counted from the top of the view, not from the start
    // of the list: row 2 is at (110, 85). The two counts part once the list is scrolled.
    MPoint Row(int visibleRow, int x = 100) { return MPoint(kLeft + x, kTop + visibleRow * 30 + 15); }
};

// Collects the stamps in row order, so that one comparison also catches a change to a row that
// should have been left alone.
std::vector<int> Times(CRecordList* list) {
    std::vector<int> t;
    for (int i = 0; i < list->GetItemCount(); ++i) t.push_back(list->GetRecrodTimeStamp(i));
    return t;
}

} // namespace

TEST(RecordList, UpdateTimeStampStampsAnUpAndItsNearestDown) {
    CRecordList list(nullptr, 1, MRect(0, 0, 300, 150), 1);
    const int K = 65, other = 66;
    // The arguments are text, type, key and time, in the order in which GetRecordInfo hands them
    // back. Both pairs share key 65, so only the walk's direction decides which pair is stamped.
    list.AddString(L"a", 2, K, 7);
    list.AddString(L"b", 3, K, 7);
    list.AddString(L"c", 2, K, 0);
    list.AddString(L"d", 3, K, 0);
    list.UpdateTimeStamp(3, K, 9);
    // The up row and the nearest earlier down row of its key; the walk stops there.
    EXPECT_EQ((std::vector<int>{7, 7, 9, 9}), Times(&list));
    // Type 5 never stops at a type-2 row; delay rows only for type 1.
    list.AddString(L"delay", 1, K, 0);
    list.UpdateTimeStamp(5, K, 4);
    EXPECT_EQ((std::vector<int>{7, 7, 9, 9, 0}), Times(&list));
    // The delay row is the last one and gets the 5; the four key rows before it keep their times
    // although they have the same key.
    list.UpdateTimeStamp(1, K, 5);
    EXPECT_EQ((std::vector<int>{7, 7, 9, 9, 5}), Times(&list));
    // No row has key 66, so the walk reaches the start without a change.
    list.UpdateTimeStamp(3, other, 1);
    EXPECT_EQ((std::vector<int>{7, 7, 9, 9, 5}), Times(&list));
    // Five rows, of which the delay row is not counted as an event.
    EXPECT_EQ(4, list.GetEventCount());
    // The delay at the end goes from 5 to 12. On an empty list the same call answers false, as the
    // next test checks.
    EXPECT_TRUE(list.UpdateDelayTime(12));
    EXPECT_EQ(12, list.GetRecrodTimeStamp(4));
}

TEST(RecordList, IndexOperationsInAndOutOfRange) {
    CRecordList list(nullptr, 1, MRect(0, 0, 300, 150), 1);
    EXPECT_FALSE(list.UpdateDelayTime(3));
    // The rows get times 1, 2, 3. After the three inserts below, the times read 40, 1, 2, 3, 50,
    // 60, and later steps tell rows apart by them.
    for (int i = 0; i < 3; ++i) list.AddString(L"row", 2, i, i + 1);
    EXPECT_EQ(3, list.InsertString(0, L"first", 2, 9, 40));  // answers count - 1
    EXPECT_EQ(40, list.GetRecrodTimeStamp(0));
    EXPECT_EQ(4, list.InsertString(99, L"far", 2, 9, 50));   // beyond the count appends
    EXPECT_EQ(5, list.InsertString(-7, L"neg", 2, 9, 60));   // below -1 appends
    EXPECT_EQ(60, list.GetRecrodTimeStamp(5));

    struct Case { const char* what; int answer; int expected; };
    // The values preset here show that a read at index 6, the first one past the end, leaves its
    // output arguments untouched.
    MString text = L"keep";
    int type = -1, key = -1, time = -1;
    list.GetRecordInfo(6, text, type, key, time);
    EXPECT_EQ(L"keep", text);
    EXPECT_EQ(-1, type);
    // A braced list is evaluated from left to right, so the calls run in the order written: the
    // selection goes to none, then to 2, and the two refused deletes must leave it there.
    const Case cases[] = {
        {"time -1", list.GetRecrodTimeStamp(-1), 0},
        {"time past", list.GetRecrodTimeStamp(6), 0},
        {"select -2", list.SetCurSel(-2), 0},
        {"select past", list.SetCurSel(6), 0},
        {"select none", list.SetCurSel(-1), 1},
        {"select 2", list.SetCurSel(2), 1},
        {"delete -1", list.DeleteItem(-1), 0},
        {"delete past", list.DeleteItem(6), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.answer) << c.what;
    // Each of these calls has a bad index or swaps a row with itself; the count stays 6 and the
    // selection stays 2.
    list.MoveTop(99);
    list.MoveBottom(-1);
    list.SwapItem(0, 99);
    list.SwapItem(1, 1);
    list.SetRecordInfo(42, L"x", 1, 1, 1);
    EXPECT_EQ(6, list.GetItemCount());
    EXPECT_EQ(2, list.GetCurSel());

    // The times become 1, 2, 3, 50, 60, 40. The selection leaves row 2 and follows the moved row
    // to index 5.
    list.MoveBottom(0);  // the 40 row goes last
    EXPECT_EQ(40, list.GetRecrodTimeStamp(5));
    EXPECT_EQ(5, list.GetCurSel());
    list.SwapItem(0, 5);
    EXPECT_EQ(40, list.GetRecrodTimeStamp(0));
    EXPECT_EQ(5, list.GetCurSel());  // a swap keeps the selection's index
    list.SetItemHeight(0);  // ignored
    list.SetItemHeight(-4);
    // The selection was on row 5, yet deleting row 0 clears it instead of shifting it to 4.
    EXPECT_EQ(1, list.DeleteItem(0));
    EXPECT_EQ(-1, list.GetCurSel());
    EXPECT_EQ(1, list.DeleteAllItems());
    EXPECT_EQ(0, list.GetItemCount());
}

TEST(RecordList, DeleteTimeStampRemovesThePair) {
    CRecordList list(nullptr, 1, MRect(0, 0, 300, 150), 1);
    list.AddString(L"down", 2, 65, 3);
    list.AddString(L"delay", 1, 0, 4);
    list.AddString(L"up", 3, 65, 3);
    // The selected delay row is not deleted and ends up at index 0, but the selection is cleared
    // all the same.
    list.SetCurSel(1);
    list.DeleteTimeStamp(3);
    EXPECT_EQ(1, list.GetItemCount());
    EXPECT_EQ(4, list.GetRecrodTimeStamp(0));
    EXPECT_EQ(-1, list.GetCurSel());
}

TEST(RecordList, PressesClicksAndTheTimeStampHighlight) {
    ListFrame f;
    ASSERT_TRUE(MakeSkinPng(L"record_icons.png", 60, 12, [](int, int) { return 0xFF30A030; }));
    ASSERT_TRUE(MakeSkinPng(L"record_more.png", 48, 12, [](int, int) { return 0xFFA03030; }));
    f.list->SetImage(L"record_icons.png", 5);
    // 48 px in 4 frames makes each frame 12 px wide, the size of the box that is clicked below.
    ASSERT_EQ(1, f.list->SetMoreImage(L"record_more.png", 4));
    EXPECT_EQ(0, f.list->SetMoreImage(L"no-such.png", 4));
    // Set again after the failed load, so that the clicks below don't depend on what a failure
    // leaves behind.
    ASSERT_EQ(1, f.list->SetMoreImage(L"record_more.png", 4));
    f.list->SetRect(MRect(kLeft, kTop, kLeft + kW, kTop + kH));
    f.list->AddString(L"A down", 2, 65, 1);
    f.list->AddString(L"B down", 2, 66, 2);
    f.list->AddString(L"A up", 3, 65, 1);
    f.Paint();
    EXPECT_EQ(0, f.list->GetFirstVisible());
    EXPECT_EQ(2, f.list->GetLastVisible());

    // The move comes before the press so that the hover is on row 2 when the button goes down.
    f.list->OnControlMouseMove(0, f.Row(2));
    EXPECT_EQ(2, f.list->GetHover());
    f.list->OnControlLButtonDown(MK_LBUTTON, f.Row(2));
    // Two ups follow one press. This one, at x 100 of the row, gives the click; the next, at x 378
    // in a box that spans 373 to 385, gives the sub-click without a new press.
    f.list->OnControlLButtonUp(0, f.Row(2));
    // The more box: 12 x 12 at (width - 12 - 15, (30 - 12) / 2) of the row.
    f.list->OnControlLButtonUp(0, MPoint(kLeft + kW - 27 + 5, kTop + 2 * 30 + 9 + 5));
    f.list->OnControlRButtonUp(0, f.Row(2));
    const std::vector<Notice> n = f.frame.log.Notices();
    ASSERT_EQ(4u, n.size());
    EXPECT_EQ((UINT)NOTIFY_PRESS, n[0].code);
    EXPECT_EQ(2u, n[0].wParam);
    EXPECT_EQ((UINT)NOTIFY_CLICK, n[1].code);
    EXPECT_EQ((UINT)NOTIFY_SUBCLICK, n[2].code);
    EXPECT_EQ((UINT)NOTIFY_RCLICK, n[3].code);
    EXPECT_EQ(2u, n[3].wParam);

    // Row 0 shares the clicked row's time: it is highlighted, row 1 is not;
    // SetCurSel moves the selection but not that highlight.
    f.list->OnControlMouseMove(0, MPoint(kLeft + 5, kTop + kH + 20));  // hover off
    // Row 1 has time 2, so only the selection can highlight it; row 0 has time 1, like the clicked
    // row 2.
    f.list->SetCurSel(1);
    f.Paint();
    HWND hwnd = f.frame.GetSafeHwnd();
    const Gdiplus::Color sel(Manager::GetSelectColor());
    const COLORREF highlight = RGB(sel.GetR(), sel.GetG(), sel.GetB());
    EXPECT_TRUE(ColourNear(highlight, WindowPixel(hwnd, kLeft + 70, kTop + 3), 4));       // row 0: time 1
    EXPECT_TRUE(ColourNear(highlight, WindowPixel(hwnd, kLeft + 70, kTop + 30 + 3), 4));  // row 1: selected
    // With no selection row 1 loses its colour, while row 0 keeps the one it owes to the earlier
    // click.
    f.list->SetCurSel(-1);
    f.Paint();
    EXPECT_TRUE(ColourNear(highlight, WindowPixel(hwnd, kLeft + 70, kTop + 3), 4));
    EXPECT_FALSE(ColourNear(highlight, WindowPixel(hwnd, kLeft + 70, kTop + 30 + 3), 4));

    // A press in a gap below the rows selects nothing.
    f.frame.log.Clear();
    // Three rows end at 90 px, so 140 is inside the list but on no row. The press is still
    // reported, with -1 as its row.
    f.list->OnControlMouseMove(0, MPoint(kLeft + 70, kTop + 140));
    f.list->OnControlLButtonDown(MK_LBUTTON, MPoint(kLeft + 70, kTop + 140));
    ASSERT_EQ(1, f.frame.log.Count(NOTIFY_PRESS));
    EXPECT_EQ((UINT)-1, f.frame.log.Notices()[0].wParam);
}

TEST(RecordList, TheWheelScrollsOnlyWhatDoesNotFit) {
    ListFrame f;
    for (int i = 0; i < 3; ++i) f.list->AddString(L"row", 2, i, i);
    f.Paint();
    // 90 px of rows fit in 150, so the wheel is refused with 0.
    EXPECT_EQ(0, f.list->OnControlScroll(SCROLL_TYPE_WHEEL, SCROLL_DOWN, f.Row(0)));

    for (int i = 3; i < 20; ++i) f.list->AddString(L"row", 2, i, i);  // 600 px of rows in 150
    CScrollVertical* bar = f.list->GetScrollVertical();
    ASSERT_NE(nullptr, bar);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(600, bar->GetScrollMaxRange());
    EXPECT_GT(bar->GetScrollCurrentPos(), 0);  // adding scrolled to the end
    bar->SetScrollCurrentPos(0);
    bar->SetRange();
    f.Paint();
    EXPECT_EQ(0, f.list->GetFirstVisible());
    EXPECT_EQ(1, f.list->OnControlScroll(SCROLL_TYPE_WHEEL, SCROLL_DOWN, f.Row(0)));
    EXPECT_EQ(100, bar->GetScrollCurrentPos());
    f.Paint();
    // Offset (600 - 150) * 100 / 600 = 75: rows 2.. are drawn, the hits follow.
    EXPECT_EQ(2, f.list->GetFirstVisible());
    // One px below the top edge is 75 + 1 = 76 px into the rows, and 76 / 30 gives row 2, which is
    // partly scrolled out.
    f.list->OnControlMouseMove(0, MPoint(kLeft + 70, kTop + 1));
    EXPECT_EQ(2, f.list->GetHover());
    EXPECT_EQ(1, f.list->OnControlScroll(SCROLL_TYPE_WHEEL, SCROLL_UP, f.Row(0)));
    EXPECT_EQ(0, bar->GetScrollCurrentPos());
}

TEST(RecordList, TheRowEditorOpensOnADoubleClickAndEndsOnce) {
    ListFrame f;
    for (int i = 0; i < 3; ++i) f.list->AddString(L"row", 2, i, i + 1);
    f.Paint();
    f.list->OnControlMouseMove(0, f.Row(1));
    f.list->OnControlLButtonDblClk(MK_LBUTTON, f.Row(1));
    EXPECT_EQ(nullptr, f.list->GetEditWindow());  // editing is off until enabled

    f.list->SetEditEnable(1);
    // The hover is still on row 1, so the same double click now opens the editor there.
    f.list->OnControlLButtonDblClk(MK_LBUTTON, f.Row(1));
    CEditWindow* edit = f.list->GetEditWindow();
    ASSERT_NE(nullptr, edit);
    EXPECT_TRUE(IsWindowVisible(edit->GetSafeHwnd()));
    EXPECT_EQ(1, f.list->GetEditRow());
    EXPECT_EQ(1, f.frame.log.Count(NOTIFY_EDITSHOW));
    f.list->SetEditText(L"renamed");
    EXPECT_EQ(L"renamed", f.list->GetEditText());

    f.frame.log.Clear();
    // The first press on another row ends the edit. The second press and the one on row 0 find no
    // open editor and must not report an end again.
    f.list->OnControlMouseMove(0, f.Row(2));
    f.list->OnControlLButtonDown(MK_LBUTTON, f.Row(2));
    f.list->OnControlLButtonDown(MK_LBUTTON, f.Row(2));
    f.list->OnControlMouseMove(0, f.Row(0));
    f.list->OnControlLButtonDown(MK_LBUTTON, f.Row(0));
    ASSERT_EQ(1, f.frame.log.Count(NOTIFY_EDITHIDE));  // one end, none later
    for (const Notice& n : f.frame.log.Notices())
        if (n.code == NOTIFY_EDITHIDE) {
            EXPECT_EQ(1, n.lParam);
        }
    // The editor's window is hidden rather than destroyed, as edit is still used here, and its
    // text reads as empty instead of "renamed".
    EXPECT_FALSE(IsWindowVisible(edit->GetSafeHwnd()));
    EXPECT_EQ(L"", f.list->GetEditText());

    // The list deleted with its editor open: the editor goes with it.
    f.list->OnControlMouseMove(0, f.Row(2));
    f.list->OnControlLButtonDblClk(MK_LBUTTON, f.Row(2));
    // The window handle is taken now because the list can't be asked for it once it has been
    // removed.
    HWND box = f.list->GetEditWindow()->GetSafeHwnd();
    ASSERT_TRUE(IsWindowVisible(box));
    f.panel->RemoveControl(f.list);
    EXPECT_FALSE(IsWindow(box));
    // A paint after the removal shows that the panel no longer reaches for the deleted list.
    f.Paint();
}

TEST(RecordList, ListsAndEditorsMadeAndDeletedLeakNothing) {
    ListFrame f;
    // Each cycle makes a second list over the first. Its eight rows need 240 px in 150, so it has
    // to scroll, and it is removed while its editor is open.
    auto cycle = [&] {
        auto* list = static_cast<CRecordList*>(f.panel->CreateControl(L"CRecordList", 8, MRect(10, 10, 410, 160), L"", 1, 0));
        list->SetEditEnable(1);
        for (int i = 0; i < 8; ++i) list->AddString(L"row", 2, i, i);
        f.Paint();
        list->SetCurSel(6);
        list->ShowEdit();
        f.panel->RemoveControl(list);
    };
    // The first cycles let objects that are made once and then kept come into being before the
    // slots are recorded; otherwise they would look like a leak.
    for (int i = 0; i < 5; ++i) cycle();
    const std::set<WORD> before = NextGdiSlots();
    for (int i = 0; i < 60; ++i) cycle();
    EXPECT_EQ(before, NextGdiSlots());
}
