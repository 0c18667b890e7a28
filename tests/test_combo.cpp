// The combo box: its items, the drop-down's place, size and messages, the
// choice, the reopen guard, the wheel, a host that deletes the combo box from
// its choice handler, and GDI use over many drop-downs.
#include "TestSupport.h"
#include <gtest/gtest.h>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

const wchar_t* const FACE = L"combo_face.png";
// Face frames: normal, hover, pressed, disabled.
const COLORREF FACE_COLOURS[4] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(90, 90, 90)};
const int FRAME_X = 100, FRAME_Y = 100;
const MRect COMBO_RECT(20, 10, 180, 40);
const UINT COMBO_ID = 7;

void MakeFace() {
    MakeSkinPng(FACE, 4 * 40, 30, [](int x, int) {
        const COLORREF c = FACE_COLOURS[x / 40];
        return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    });
}

MString Text(int i) {
    MString s;
    s.Format(L"item %d", i);
    return s;
}

// A frame with one combo box at COMBO_RECT, the pointer parked far away.
struct ComboWindow {
    RecorderFrame frame;
    HWND hwnd = nullptr;
    MComboBox* combo = nullptr;
    explicit ComboWindow(int items, const wchar_t* className = L"MComboBox") {
        MakeFace();
        SetCursorPos(5, 5);
        frame.build = [this, items, className](RecorderFrame& f, MRect) {
            combo = dynamic_cast<MComboBox*>(f.CreateControl(className, COMBO_ID, COMBO_RECT, L"", 1, 1));
            combo->SetImage(FACE, 4);
            combo->SetBackImage(nullptr);  // the colours show (no default file in the skin folder)
            for (int i = 0; i < items; ++i) combo->AddItem(Text(i), 100 + i, nullptr, 0xFF000000);
        };
        hwnd = frame.Open(FRAME_X, FRAME_Y, 300, 200);
        PumpFor(30);
        frame.log.Clear();
    }
    ~ComboWindow() {
        if (IsWindow(hwnd)) frame.DestroyWindow();
        PumpFor(10);
    }
    void Send(UINT msg, WPARAM w, MPoint pt) { SendMessageW(hwnd, msg, w, MAKELPARAM(pt.x, pt.y)); }
    void ClickFace() {
        const MPoint pt = COMBO_RECT.CenterPoint();
        Send(WM_MOUSEMOVE, 0, pt);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, pt);
        Send(WM_LBUTTONUP, 0, pt);
    }
    // The open drop-down's window, null when none is alive.
    HWND Drop() {
        CComboBoxWnd* d = combo->GetDropDown();
        return (d && IsWindow(d->GetSafeHwnd())) ? d->GetSafeHwnd() : nullptr;
    }
    CComboBoxList* List() { return combo->GetDropDown() ? combo->GetDropDown()->GetList() : nullptr; }
    // Sends a message to the drop-down at a point of its client area.
    void SendDrop(UINT msg, WPARAM w, MPoint pt) { SendMessageW(Drop(), msg, w, MAKELPARAM(pt.x, pt.y)); }
    // Lays the rows out (they get their rectangles when drawn).
    void PaintDrop() {
        InvalidateRect(Drop(), nullptr, FALSE);
        UpdateWindow(Drop());
    }
    MPoint Row(int i) { return List()->GetItemRect(i).CenterPoint(); }
    void CloseDrop() {
        if (HWND d = Drop()) DestroyWindow(d);
        PumpFor(10);
    }
};

} // namespace

// ===== items =====

TEST(ComboItems, OperationsAndBadIndexes) {
    RecorderParent parent;
    MComboBox combo(&parent, 3, COMBO_RECT, 1, 1);
    EXPECT_EQ(-1, combo.InsertItem(0, L"a", 1, nullptr, 0));  // only -1 is accepted on an empty list
    EXPECT_EQ(0, combo.GetItemCount());
    EXPECT_EQ(0, combo.AddItem(L"a", 1, nullptr, 0));
    EXPECT_EQ(1, combo.AddItem(nullptr, 2, nullptr, 0));
    EXPECT_EQ(2, combo.AddItem(L"c", 3, L"img", 0));
    EXPECT_EQ(3, combo.InsertItem(1, L"b", 9, nullptr, 0));  // count - 1, not the place
    EXPECT_EQ(L"b", combo.GetItemText(1));
    EXPECT_EQ(L"", combo.GetItemText(2));  // the null text

    struct Case { const char* call; int got; int want; };
    const Case cases[] = {
        {"InsertItem(-2)", combo.InsertItem(-2, L"x", 0, nullptr, 0), -1},
        {"InsertItem(count)", combo.InsertItem(4, L"x", 0, nullptr, 0), -1},
        {"SetItemData(-1)", combo.SetItemData(-1, 5), 0},
        {"SetItemData(count)", combo.SetItemData(4, 5), 0},
        {"GetItemData(-1)", combo.GetItemData(-1), 0},
        {"GetItemData(count)", combo.GetItemData(4), 0},
        {"SetItemText(-1)", combo.SetItemText(-1, L"x"), 0},
        {"SetItemText(count)", combo.SetItemText(4, L"x"), 0},
        {"SetCurSel(-2)", combo.SetCurSel(-2), 0},
        {"SetCurSel(count)", combo.SetCurSel(4), 0},
        {"DeleteItem(-2)", combo.DeleteItem(-2), 0},
        {"DeleteItem(count)", combo.DeleteItem(4), 0},
        {"DeleteItem(-1) removes nothing", combo.DeleteItem(-1), 1},
        {"FindData(missing)", combo.FindData(77), -1},
        {"SelectData(missing)", combo.SelectData(77), 0},
        {"GetCurData without a selection", combo.GetCurData(), 0},
        {"FindData(9)", combo.FindData(9), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.want, c.got) << c.call;
    EXPECT_EQ(4, combo.GetItemCount());
    EXPECT_EQ(-1, combo.GetCurSel());
    EXPECT_EQ(L"", combo.GetItemText(-1));
    EXPECT_EQ(L"", combo.GetItemText(4));

    // Selection: the title follows, each change re-renders.
    parent.log.Clear();
    EXPECT_EQ(1, combo.SelectData(3));
    EXPECT_EQ(3, combo.GetCurSel());
    EXPECT_EQ(L"c", combo.GetTitle());
    EXPECT_EQ(3, combo.GetCurData());
    EXPECT_EQ(1, combo.SetItemText(3, L"see"));
    EXPECT_EQ(L"see", combo.GetTitle());
    EXPECT_EQ(1, combo.SetItemText(3, L"see"));  // unchanged: no repaint
    EXPECT_EQ((std::vector<int>{1, 1}), parent.log.Updates());
    EXPECT_EQ(1, combo.SetItemText(0, L"A"));
    EXPECT_EQ(L"see", combo.GetTitle());

    // Deleting the selected last item leaves index and title; its data is gone.
    EXPECT_EQ(1, combo.DeleteItem(3));
    EXPECT_EQ(3, combo.GetCurSel());
    EXPECT_EQ(L"see", combo.GetTitle());
    EXPECT_EQ(0, combo.GetCurData());
    EXPECT_EQ(0, combo.SetCurSel(3));  // gone: refused
    EXPECT_EQ(1, combo.SetCurSel(-1));
    EXPECT_EQ(L"", combo.GetTitle());

    EXPECT_EQ(1, combo.SetCurSel(0));
    EXPECT_EQ(1, combo.DelAllItems());
    EXPECT_EQ(0, combo.GetItemCount());
    EXPECT_EQ(-1, combo.GetCurSel());
    EXPECT_EQ(L"", combo.GetTitle());
    EXPECT_EQ(0, parent.log.Count(NOTIFY_CLICK));
}

// ===== the drop-down =====

// Below the face, as wide as the control, at most 8 rows, owned by the frame.
TEST(ComboDropDown, PlaceAndSizeByItemCount) {
    struct Case { int items; int height; bool bar; };
    const Case cases[] = {{0, 12, false}, {3, 102, false}, {8, 252, false}, {9, 252, true}, {20, 252, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        ComboWindow w(c.items);
        w.ClickFace();
        HWND drop = w.Drop();
        ASSERT_NE(nullptr, drop);
        EXPECT_EQ(w.hwnd, GetWindow(drop, GW_OWNER));
        RECT rc;
        GetWindowRect(drop, &rc);
        EXPECT_EQ(FRAME_X + COMBO_RECT.left, rc.left);
        EXPECT_EQ(FRAME_Y + COMBO_RECT.bottom + 2, rc.top);
        EXPECT_EQ(COMBO_RECT.Width(), rc.right - rc.left);
        EXPECT_EQ(c.height, rc.bottom - rc.top);
        CComboBoxList* list = w.List();
        ASSERT_NE(nullptr, list);
        EXPECT_TRUE(list->GetRect() == MRect(3, 6, COMBO_RECT.Width() - 3, c.height - 6));
        EXPECT_EQ(c.items, list->GetItemCount());
        EXPECT_EQ(c.bar, list->GetScrollVertical()->IsVisible() != 0);
        EXPECT_EQ(-1, list->GetChosenRow());  // the selection is not marked in the list
        w.CloseDrop();
    }
}

TEST(ComboDropDown, AChosenRowIsReportedOnceAndClosesTheDropDown) {
    ComboWindow w(6);
    w.ClickFace();
    HWND drop = w.Drop();
    ASSERT_NE(nullptr, drop);
    EXPECT_EQ(0, w.frame.log.Count(NOTIFY_CLICK));  // opening reports nothing
    w.PaintDrop();
    const MPoint row4 = w.Row(4);
    w.SendDrop(WM_MOUSEMOVE, 0, row4);
    EXPECT_EQ(4, w.List()->GetHoverRow());
    w.SendDrop(WM_LBUTTONDOWN, MK_LBUTTON, row4);
    w.SendDrop(WM_LBUTTONUP, 0, row4);
    const auto notices = w.frame.log.Notices();
    ASSERT_EQ(1u, notices.size());
    EXPECT_EQ(COMBO_ID, notices[0].id);
    EXPECT_EQ((UINT)NOTIFY_CLICK, notices[0].code);
    EXPECT_EQ(4u, notices[0].wParam);
    EXPECT_EQ(0, notices[0].lParam);
    EXPECT_EQ(4, w.combo->GetCurSel());
    EXPECT_EQ(Text(4), w.combo->GetTitle());
    EXPECT_EQ(104, w.combo->GetCurData());
    EXPECT_TRUE(IsWindow(drop));  // the close is posted
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(drop); }));
    EXPECT_FALSE(w.combo->IsReopenGuarded());
    // The next click opens a fresh drop-down.
    w.ClickFace();
    EXPECT_NE(nullptr, w.Drop());
}

// The release is not tested against the rows: it reports the row pressed
// last; a release with no press before it chooses nothing.
TEST(ComboDropDown, TheReleaseReportsThePressedRow) {
    ComboWindow w(6);
    w.ClickFace();
    w.PaintDrop();
    w.SendDrop(WM_MOUSEMOVE, 0, w.Row(2));
    w.SendDrop(WM_LBUTTONUP, 0, w.Row(2));
    EXPECT_EQ(0, w.frame.log.Count(NOTIFY_CLICK));
    EXPECT_EQ(-1, w.combo->GetCurSel());

    w.SendDrop(WM_MOUSEMOVE, 0, w.Row(1));
    w.SendDrop(WM_LBUTTONDOWN, MK_LBUTTON, w.Row(1));
    EXPECT_EQ(1, w.List()->GetChosenRow());
    w.SendDrop(WM_MOUSEMOVE, MK_LBUTTON, w.Row(3));
    w.SendDrop(WM_LBUTTONUP, 0, w.Row(3));
    ASSERT_EQ(1, w.frame.log.Count(NOTIFY_CLICK));
    EXPECT_EQ(1u, w.frame.log.Notices()[0].wParam);
    EXPECT_EQ(1, w.combo->GetCurSel());
}

// One notch moves the bar by six line steps; with 8 rows or fewer nothing moves.
TEST(ComboDropDown, TheWheelMovesTheList) {
    for (int items : {20, 8}) {
        SCOPED_TRACE(items);
        ComboWindow w(items);
        w.ClickFace();
        w.PaintDrop();
        CComboBoxList* list = w.List();
        w.SendDrop(WM_MOUSEMOVE, 0, w.Row(0));
        RECT rc;
        GetWindowRect(w.Drop(), &rc);
        const MPoint screen(rc.left + w.Row(0).x, rc.top + w.Row(0).y);
        SendMessageW(w.Drop(), WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
        if (items == 8) {
            EXPECT_EQ(0, list->GetScrollVertical()->GetScrollCurrentPos());
            EXPECT_EQ(0, list->GetScrollOffset());
            continue;
        }
        EXPECT_EQ(600, list->GetScrollVertical()->GetScrollMaxRange());
        EXPECT_EQ(60, list->GetScrollVertical()->GetScrollCurrentPos());
        EXPECT_EQ(36, list->GetScrollOffset());  // 60 x 360 / 600
        w.PaintDrop();
        EXPECT_EQ(1, list->GetFirstVisible());
        EXPECT_EQ(9, list->GetLastVisible());
        // Row 1 starts 6 pixels above the list's top.
        EXPECT_EQ(list->GetRect().top - 6, list->GetItemRect(1).top);
        // Back up past the top: clamped at 0.
        SendMessageW(w.Drop(), WM_MOUSEWHEEL, MAKEWPARAM(0, 2 * WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
        EXPECT_EQ(0, list->GetScrollVertical()->GetScrollCurrentPos());
    }
}

// A face click while the drop-down is open closes it without reopening it;
// the next click opens it. (The pointer over the face is what the close reads.)
TEST(ComboDropDown, AFaceClickClosesAnOpenDropDownAndTheNextReopensIt) {
    ComboWindow w(3);
    w.ClickFace();
    HWND first = w.Drop();
    ASSERT_NE(nullptr, first);
    EXPECT_FALSE(w.combo->IsReopenGuarded());  // the release cleared it after opening
    SetCursorPos(FRAME_X + COMBO_RECT.CenterPoint().x, FRAME_Y + COMBO_RECT.CenterPoint().y);
    w.ClickFace();
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(nullptr, w.Drop());
    EXPECT_EQ(nullptr, w.combo->GetDropDown());
    EXPECT_FALSE(w.combo->IsReopenGuarded());
    w.ClickFace();
    EXPECT_NE(nullptr, w.Drop());

    // The drop-down's own close (activation loss) with the pointer on the face
    // guards the release that follows.
    w.Send(WM_MOUSEMOVE, 0, COMBO_RECT.CenterPoint());
    w.Send(WM_LBUTTONDOWN, MK_LBUTTON, COMBO_RECT.CenterPoint());
    DestroyWindow(w.Drop());
    EXPECT_TRUE(w.combo->IsReopenGuarded());
    w.Send(WM_LBUTTONUP, 0, COMBO_RECT.CenterPoint());
    EXPECT_EQ(nullptr, w.Drop());
    EXPECT_FALSE(w.combo->IsReopenGuarded());
    SetCursorPos(5, 5);
}

TEST(ComboDropDown, ADisabledFaceOpensNothingAndShowsFrame3) {
    ComboWindow w(3);
    w.combo->SetEnabled(0);
    EXPECT_EQ(3, w.combo->GetVisualState());
    w.ClickFace();
    EXPECT_EQ(nullptr, w.combo->GetDropDown());
    PumpFor(30);
    EXPECT_TRUE(ColourNear(FACE_COLOURS[3], WindowPixel(w.hwnd, COMBO_RECT.right - 4, COMBO_RECT.top + 15), 8));
    w.combo->SetEnabled(1);
    PumpFor(30);
    EXPECT_TRUE(ColourNear(FACE_COLOURS[0], WindowPixel(w.hwnd, COMBO_RECT.right - 4, COMBO_RECT.top + 15), 8));
    w.Send(WM_MOUSEMOVE, 0, COMBO_RECT.CenterPoint());
    w.Send(WM_LBUTTONDOWN, MK_LBUTTON, COMBO_RECT.CenterPoint());
    EXPECT_EQ(0, w.frame.log.Count(NOTIFY_PRESS));  // the face's press is silent
    PumpFor(30);
    EXPECT_TRUE(ColourNear(FACE_COLOURS[2], WindowPixel(w.hwnd, COMBO_RECT.right - 4, COMBO_RECT.top + 15), 8));
}

// ===== faults =====

// A host that deletes the combo box from its choice handler: nothing touches
// the freed combo box, and the drop-down is deleted once, after its message.
TEST(ComboFaults, TheChoiceHandlerDeletesTheComboBox) {
    const LONG baseline = CComboBoxWnd::LiveCount();
    ComboWindow w(4);
    w.frame.onNotice = [&](UINT id, UINT code, UINT, LONG) {
        if (id == COMBO_ID && code == NOTIFY_CLICK && w.combo) {
            w.frame.GetPaintManager()->RemoveControl(w.combo);
            w.combo = nullptr;
        }
    };
    w.ClickFace();
    HWND drop = w.Drop();
    ASSERT_NE(nullptr, drop);
    w.PaintDrop();
    const MPoint row = w.Row(2);
    CComboBoxList* list = w.List();
    ASSERT_NE(nullptr, list);
    WithWatchdog(5000, [&] {
        SendMessageW(drop, WM_MOUSEMOVE, 0, MAKELPARAM(row.x, row.y));
        SendMessageW(drop, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row.x, row.y));
        SendMessageW(drop, WM_LBUTTONUP, 0, MAKELPARAM(row.x, row.y));
        PumpFor(30);
    }, "choice deleting its combo box");
    EXPECT_EQ(nullptr, w.combo);
    EXPECT_EQ(1, w.frame.log.Count(NOTIFY_CLICK));
    EXPECT_FALSE(IsWindow(drop));
    EXPECT_EQ(baseline, CComboBoxWnd::LiveCount());
}

// A mouse move over the rows of an earlier fill, after a refill with fewer
// items and before the list was drawn again, finds no row.
TEST(ComboFaults, AMoveOverOldRowsAfterARefill) {
    RecorderFrame frame;
    CComboBoxList* list = nullptr;
    frame.build = [&](RecorderFrame& f, MRect) {
        list = dynamic_cast<CComboBoxList*>(f.CreateControl(L"CComboBoxList", COMBO_LIST_ID, MRect(10, 10, 160, 250),
                                                             L"", 1, 1));
    };
    HWND hwnd = frame.Open(FRAME_X, FRAME_Y, 200, 280);
    ASSERT_NE(nullptr, list);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(i, list->AddItem(Text(i), i, nullptr, 0));
    EXPECT_EQ(180, list->GetListHeight());
    list->UpdateControl(1, 0);  // adding does not repaint; the combo box asks after filling
    UpdateWindow(hwnd);
    UpdateWindow(hwnd);
    EXPECT_EQ(0, list->GetFirstVisible());
    EXPECT_EQ(5, list->GetLastVisible());
    const MPoint old5 = list->GetItemRect(5).CenterPoint();
    EXPECT_TRUE(list->GetItemRect(5) == MRect(10, 160, 155, 190));

    EXPECT_EQ(0, list->DelAllItems());
    EXPECT_EQ(-1, list->GetFirstVisible());
    EXPECT_EQ(-1, list->GetLastVisible());
    EXPECT_EQ(0, list->DelAllItems());  // empty: nothing
    for (int i = 0; i < 2; ++i) list->AddItem(Text(i), i, nullptr, 0);
    list->OnControlMouseMove(0, old5);
    EXPECT_EQ(-1, list->GetHoverRow());
    EXPECT_EQ(0, list->OnControlLButtonDown(0, old5));
    EXPECT_EQ(-1, list->GetChosenRow());
    frame.log.Clear();
    list->OnControlLButtonUp(0, old5);
    EXPECT_EQ(0, frame.log.Count(NOTIFY_CLICK));

    // Laid out again, a move over the new rows finds them.
    list->UpdateControl(1, 0);
    UpdateWindow(hwnd);
    EXPECT_EQ(1, list->GetLastVisible());
    list->OnControlMouseMove(0, list->GetItemRect(1).CenterPoint());
    EXPECT_EQ(1, list->GetHoverRow());
    frame.DestroyWindow();
}

// ===== resources =====

TEST(ComboResources, DropDownsAndCombosInLoopsLeakNoGdiObjects) {
    ComboWindow w(12);
    auto rounds = [&](int n) {
        for (int i = 0; i < n; ++i) {
            w.ClickFace();
            w.PaintDrop();
            w.SendDrop(WM_MOUSEMOVE, 0, w.Row(1));
            w.SendDrop(WM_LBUTTONDOWN, MK_LBUTTON, w.Row(1));
            w.SendDrop(WM_LBUTTONUP, 0, w.Row(1));
            PumpFor(5);
            auto* made = dynamic_cast<MComboBox*>(w.frame.CreateControl(L"MComboBox", 40, MRect(20, 60, 180, 90), L"", 1, 1));
            made->SetImage(FACE, 4);
            made->AddItem(L"x", 1, nullptr, 0);
            made->SetCurSel(0);
            UpdateWindow(w.hwnd);
            made->OnMessage(COMBO_OPEN_ID, NOTIFY_CLICK, 0, 0);  // a combo deleted with its drop-down open
            w.frame.GetPaintManager()->RemoveControl(made);
        }
        PumpFor(10);
    };
    rounds(3);
    const LONG live = CComboBoxWnd::LiveCount();
    const int before = FreeGdiHandles();
    rounds(40);
    EXPECT_GE(FreeGdiHandles(), before - 8);
    EXPECT_EQ(live, CComboBoxWnd::LiveCount());
}
