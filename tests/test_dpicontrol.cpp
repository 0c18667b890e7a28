// DPI stage cards: the group check by clicks, the value box's editor (class,
// place, caret, digits only, commits), the two frames by pixels, and hosts
// that delete cards while a group walk or an open box is under way.
#include "TestSupport.h"
#include <gtest/gtest.h>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

constexpr int kCardW = 100, kCardH = 100;

// A frame holding a plain panel (cards are panel-only) with cards in a row.
struct CardFrame {
    RecorderFrame frame;
    MPanel* panel = nullptr;
    std::vector<DPIControl*> cards;
    explicit CardFrame(const std::vector<const wchar_t*>& groups, DWORD exStyle = 0) {
        frame.build = [this, groups](RecorderFrame& f, MRect) {
            panel = AddPlainPanel(f, 900, MRect(0, 0, 560, 130));
            for (size_t i = 0; i < groups.size(); ++i) {
                const int x = 10 + (int)i * (kCardW + 10);
                auto* card = static_cast<DPIControl*>(
                    panel->CreateControl(L"DPIControl", 10 + (UINT)i, MRect(x, 10, x + kCardW, 10 + kCardH), L"", 1, 0));
                card->SetTitle(L"Stage");
                card->SetGroupName(groups[i]);
                cards.push_back(card);
            }
        };
        frame.Open(30, 30, 560, 130, exStyle);
        SetForegroundWindow(frame.GetSafeHwnd());
        SetActiveWindow(frame.GetSafeHwnd());
    }
    ~CardFrame() { frame.DestroyWindow(); }
    void Click(int card, int dx, int dy) {
        const MRect r = cards[card]->GetRect();
        const MPoint pt(r.left + dx, r.top + dy);
        cards[card]->OnControlLButtonDown(MK_LBUTTON, pt);
        cards[card]->OnControlLButtonUp(0, pt);
    }
    void Paint() {
        ::InvalidateRect(frame.GetSafeHwnd(), nullptr, FALSE);
        UpdateWindow(frame.GetSafeHwnd());
    }
    HWND Box(int card) {
        CDPIEditWnd* edit = cards[card]->GetEditWindow();
        return edit ? edit->GetSafeHwnd() : nullptr;
    }
    std::vector<int> Checks() {
        std::vector<int> c;
        for (DPIControl* card : cards) c.push_back(card->GetCheckState());
        return c;
    }
};

void Type(HWND box, const wchar_t* text) {
    for (const wchar_t* p = text; *p; ++p) SendMessageW(box, WM_CHAR, *p, 0);
}

} // namespace

TEST(DPIControl, PressesCheckOneCardOfTheGroup) {
    CardFrame f({L"A", L"A", L"A", L"B"});
    f.Click(3, 50, 20);  // another group
    f.Click(0, 50, 20);
    EXPECT_EQ((std::vector<int>{1, 0, 0, 1}), f.Checks());
    f.Click(2, 50, 20);
    EXPECT_EQ((std::vector<int>{0, 0, 1, 1}), f.Checks());
    // The Ex form leaves the group alone; the plain form walks even for 0.
    f.cards[0]->SetCheckStateEx(1);
    EXPECT_EQ((std::vector<int>{1, 0, 1, 1}), f.Checks());
    f.cards[0]->SetCheckState(0);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1}), f.Checks());
    f.cards[1]->SetCheckState(1);
    EXPECT_EQ((std::vector<int>{0, 1, 0, 1}), f.Checks());
    // Clicks report press-free: a click for the release, a right click for the right release.
    f.frame.log.Clear();
    f.Click(1, 50, 20);
    f.cards[1]->OnControlRButtonUp(0, MPoint(f.cards[1]->GetRect().left + 5, 15));
    EXPECT_EQ((std::vector<UINT>{NOTIFY_CLICK, NOTIFY_RCLICK}), f.frame.log.Codes());
}

TEST(DPIControl, TheValueBoxOpensAnEditorThatCommitsOnClose) {
    CardFrame f({L"A", L"A"});
    f.cards[0]->SetDPIValue(800);
    f.Click(0, 30, 60);  // inside the value box (20, 50)-(80, 80)
    HWND box = f.Box(0);
    ASSERT_NE(nullptr, box);
    wchar_t cls[64] = {};
    GetClassNameW(box, cls, 64);
    EXPECT_STREQ(L"DPIEditWindow", cls);
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ(f.frame.GetSafeHwnd(), GetParent(box));
    RECT rc;
    GetWindowRect(box, &rc);
    MapWindowPoints(nullptr, f.frame.GetSafeHwnd(), (POINT*)&rc, 2);
    const MRect card = f.cards[0]->GetRect();
    EXPECT_EQ(MRect(card.left + 23, card.top + 55, card.left + 77, card.top + 71), MRect(rc));
    DWORD start = 0, end = 0;
    SendMessageW(box, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(3u, start);  // caret after the last digit
    EXPECT_EQ(1, f.frame.log.Count(NOTIFY_EDITSHOW));

    f.frame.log.Clear();
    Type(box, L"7x");  // a letter is refused
    EXPECT_EQ(1, f.frame.log.Count(NOTIFY_EDITCHANGE));
    Type(box, L"12");  // the sixth digit is refused
    wchar_t text[16] = {};
    GetWindowTextW(box, text, 16);
    EXPECT_STREQ(L"80071", text);
    EXPECT_EQ(80071, f.cards[0]->GetDPIValue());  // taken from the box while editing

    f.cards[0]->SetControlFocus(0);  // closes and commits
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_EQ(80071, f.cards[0]->GetDPIValue());
    EXPECT_LE(1, f.frame.log.Count(NOTIFY_EDITHIDE));

    // Opened again, then a click on the other card closes it (no second hide from the card).
    f.Click(0, 30, 60);
    SendMessageW(box, WM_SETTEXT, 0, (LPARAM)L"");
    f.frame.log.Clear();
    f.Click(1, 50, 20);
    EXPECT_EQ(0, f.cards[0]->GetDPIValue());  // an empty box commits 0
    EXPECT_EQ((std::vector<int>{0, 1}), f.Checks());

    // GetTitle ends an edit too.
    f.Click(0, 30, 60);
    SendMessageW(box, WM_SETTEXT, 0, (LPARAM)L"1600");
    EXPECT_STREQ(L"Stage", f.cards[0]->GetTitle());
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_EQ(1600, f.cards[0]->GetDPIValue());

    // Disabled editing opens nothing.
    f.cards[1]->SetDPIEditEnable(0);
    f.Click(1, 30, 60);
    EXPECT_EQ(nullptr, f.Box(1));
}

TEST(DPIControl, FramesByPixels) {
    CardFrame f({L"A", L"A", L"B"});
    f.cards[0]->SetColor(RGB(255, 0, 0));
    f.cards[1]->SetColor(RGB(0, 0, 255));
    f.cards[1]->SetCheckStateEx(1);
    f.cards[2]->SetTitle(L"");
    f.cards[2]->SetCheckStateEx(2);  // any state but 0 draws the checked frame
    f.Paint();
    HWND hwnd = f.frame.GetSafeHwnd();
    auto at = [&](int card, int dx, int dy) {
        const MRect r = f.cards[card]->GetRect();
        return WindowPixel(hwnd, r.left + dx, r.top + dy);
    };
    // Value boxes in the stage colour, red and blue apart (a corner away from the digits).
    EXPECT_TRUE(ColourNear(RGB(255, 0, 0), at(0, 23, 53), 6));
    EXPECT_TRUE(ColourNear(RGB(0, 0, 255), at(1, 23, 53), 6));
    // Card fills: dark when unchecked, the selection colour when checked.
    EXPECT_TRUE(ColourNear(RGB(0x0F, 0x16, 0x20), at(0, 50, 90), 6));
    const Gdiplus::Color sel(Manager::GetSelectColor());
    EXPECT_TRUE(ColourNear(RGB(sel.GetR(), sel.GetG(), sel.GetB()), at(1, 50, 90), 6));
    EXPECT_TRUE(ColourNear(RGB(sel.GetR(), sel.GetG(), sel.GetB()), at(2, 50, 90), 6));
    // An empty title draws no number: the value box is one colour across.
    const COLORREF box = at(2, 23, 53);
    for (int x = 24; x < 78; x += 3) EXPECT_EQ(box, at(2, x, 65));
}

TEST(DPIControl, HostsDeletingCardsDuringWalksAndOpenBoxes) {
    CardFrame f({L"A", L"A", L"A", L"A"});
    f.Click(0, 30, 60);  // card 0 checked with its box open
    ASSERT_NE(nullptr, f.Box(0));
    // The box's focus loss during the group walk makes the host delete two other members.
    bool deleted = false;
    f.frame.onNotice = [&](UINT, UINT code, UINT, LONG) {
        if (code == NOTIFY_EDITHIDE && !deleted) {
            deleted = true;
            f.panel->RemoveControl(f.cards[2]);
            f.panel->RemoveControl(f.cards[3]);
        }
    };
    f.Click(1, 50, 20);
    EXPECT_TRUE(deleted);
    f.frame.onNotice = nullptr;
    EXPECT_EQ(0, f.cards[0]->GetCheckState());
    EXPECT_EQ(1, f.cards[1]->GetCheckState());
    f.Paint();

    // Cards with open boxes removed all at once: each box goes with its card.
    f.Click(1, 30, 60);
    HWND box = f.Box(1);
    ASSERT_TRUE(IsWindow(box));
    f.panel->RemoveAllControl();
    EXPECT_FALSE(IsWindow(box));
    f.Paint();
}

TEST(DPIControl, CardsAndBoxesMadeAndDeletedLeakNothing) {
    CardFrame f({});
    auto cycle = [&] {
        auto* card = static_cast<DPIControl*>(f.panel->CreateControl(L"DPIControl", 77, MRect(10, 10, 110, 110), L"", 1, 0));
        card->SetTitle(L"Stage");
        card->OnControlLButtonDown(MK_LBUTTON, MPoint(40, 70));
        card->SetFont(L"Arial", 15, Gdiplus::FontStyleBold);
        f.Paint();
        f.panel->RemoveControl(card);
    };
    for (int i = 0; i < 5; ++i) cycle();
    const std::set<WORD> before = NextGdiSlots();
    for (int i = 0; i < 100; ++i) cycle();
    EXPECT_EQ(before, NextGdiSlots());
}
