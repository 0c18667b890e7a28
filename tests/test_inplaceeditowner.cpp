// The owner's half of in-place editing: opening and reopening a box over its
// owner, committing and hiding, the box's font across the owner's font
// changes, and the box's lifetime against its owner, frame and host code.
#include "TestSupport.h"
#include "InPlaceEditOwner.h"
#include <gtest/gtest.h>
#include <cstring>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

constexpr UINT OWNER_ID = 7;

using CountingEdit = CountingEditor<CEditWindow>;

EditResult g_lastHide = EditResult::NotOpen;

// An owner as the library's controls are: its value is committed at the end
// of an edit (the box itself writes every change into the title).
struct Owner : MControlFont {
    InPlaceEditor<CEditWindow> edit;
    MString committed;
    int stores = 0;
    Owner(MObject* parent, LPCWSTR text) : MControlFont(parent, OWNER_ID, MRect(40, 50, 200, 80), text, 1, 1, 1),
                                          committed(text) {}
    int DrawControl(HDC&, MRect) override { return 1; }
    EditResult ShowEdit(MRect rect) {
        return edit.Open(rect, committed, GetGDIFont(), [this, rect](CEditWindow** slot) {
            auto* box = new CountingEdit;
            *slot = box;
            box->Init(this, rect);
            box->m_ppOwnerSlot = slot;
            return box;
        });
    }
    EditResult HideEdit() {
        g_lastHide = edit.Commit(
            committed, [this](const MString& text) { committed = text; ++stores; },
            [this] { SendMessageW(NOTIFY_EDITHIDE, 0, 0); });
        return g_lastHide;
    }
};

Owner* AddOwner(RecorderFrame& frame, LPCWSTR text = L"12345") {
    auto* owner = new Owner(&frame, text);
    frame.GetControls()->push_back(owner);
    owner->SetManager(frame.GetPaintManager());
    return owner;
}

HWND OpenFrame(RecorderFrame& frame, bool layered = false) {
    if (layered) frame.SetLayeredWindow(1);
    HWND hwnd = frame.Open(100, 120, 400, 300, layered ? WS_EX_LAYERED : 0);
    SetForegroundWindow(hwnd);
    SetActiveWindow(hwnd);
    return hwnd;
}

MRect ScreenRect(HWND hwnd) {
    RECT rc;
    GetWindowRect(hwnd, &rc);
    return MRect(rc);
}

std::wstring TextOf(HWND hwnd) {
    wchar_t buf[64] = {};
    GetWindowTextW(hwnd, buf, 64);
    return buf;
}

void DeleteOwner(RecorderFrame& frame, Owner*& owner) {
    frame.GetControls()->remove(owner);
    MControl::NoteUnlink();
    MControl::DestroyControl(owner);
    owner = nullptr;
}

const MRect BOX_RECT(50, 55, 190, 75);

// A frame with one owner whose box is open, and the deletion count reset.
struct OpenBox {
    RecorderFrame frame;
    Owner* owner = nullptr;
    HWND box = nullptr;
    OpenBox() {
        OpenFrame(frame);
        owner = AddOwner(frame);
        owner->SetFont(L"Arial", 14, Gdiplus::FontStyleRegular);
        EXPECT_EQ(owner->ShowEdit(BOX_RECT), EditResult::Done);
        box = owner->edit.Get() ? owner->edit.Get()->GetSafeHwnd() : nullptr;
        g_editorsDeleted = 0;
    }
    ~OpenBox() {
        frame.onNotice = nullptr;
        frame.DestroyWindow();
    }
};

} // namespace

TEST(InPlaceEditOwner, OpensMovesReusesCommitsAndHides) {
    for (bool layered : {false, true}) {
        SCOPED_TRACE(layered ? "layered frame" : "plain frame");
        RecorderFrame frame;
        HWND hwnd = OpenFrame(frame, layered);
        Owner* owner = AddOwner(frame);
        RECT origin = {};
        if (layered) GetWindowRect(hwnd, &origin);
        auto onScreen = [&](MRect r) {
            if (!layered) MapWindowPoints(hwnd, nullptr, (POINT*)&r, 2);
            else r.OffsetRect(origin.left, origin.top);
            return r;
        };

        ASSERT_EQ(owner->HideEdit(), EditResult::NotOpen);
        EXPECT_EQ(frame.log.Count(NOTIFY_EDITHIDE), 0);

        const MRect first(50, 55, 190, 75);
        ASSERT_EQ(owner->ShowEdit(first), EditResult::Done);
        CEditWindow* box = owner->edit.Get();
        ASSERT_NE(box, nullptr);
        HWND e = box->GetSafeHwnd();
        ASSERT_TRUE(IsWindow(e));
        EXPECT_TRUE(owner->edit.IsOpen());
        EXPECT_EQ(ScreenRect(e), onScreen(first));
        EXPECT_EQ(TextOf(e), L"12345");
        DWORD from = 0, to = 0;
        SendMessageW(e, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
        EXPECT_EQ(from, 5u) << "caret after the last character, nothing selected";
        EXPECT_EQ(to, 5u);
        EXPECT_EQ(GetFocus(), e);

        // Typing changes the title (the box's own report); the value waits for the commit.
        SendMessageW(e, WM_CHAR, '6', 1);
        EXPECT_EQ(owner->GetTitle(), L"123456");
        EXPECT_EQ(owner->committed, L"12345");
        frame.log.Clear();
        ASSERT_EQ(owner->HideEdit(), EditResult::Done);
        EXPECT_EQ(owner->committed, L"123456");
        EXPECT_EQ(owner->stores, 1);
        EXPECT_FALSE(owner->edit.IsOpen());
        EXPECT_TRUE(IsWindow(e)) << "hidden, kept for the next edit";
        EXPECT_EQ(frame.log.Count(NOTIFY_EDITHIDE), 1);

        // The next edit reuses the window at its new place; an unchanged text is not stored.
        const MRect second(60, 20, 160, 40);
        ASSERT_EQ(owner->ShowEdit(second), EditResult::Done);
        EXPECT_EQ(owner->edit.Get(), box);
        EXPECT_EQ(box->GetSafeHwnd(), e);
        EXPECT_TRUE(IsWindowVisible(e));
        EXPECT_EQ(ScreenRect(e), onScreen(second));
        EXPECT_EQ(TextOf(e), L"123456");
        ASSERT_EQ(owner->HideEdit(), EditResult::Done);
        EXPECT_EQ(owner->stores, 1);
        frame.DestroyWindow();
    }
}

TEST(InPlaceEditOwner, TheBoxKeepsALiveFontAcrossTheOwnersFontChanges) {
    OpenBox t;
    Owner* owner = t.owner;
    HWND e = t.box;
    auto boxFont = [&] { return (HFONT)SendMessageW(e, WM_GETFONT, 0, 0); };
    auto heightOf = [](HFONT font) {
        LOGFONTW lf = {};
        return GetObjectW(font, sizeof(lf), &lf) == (int)sizeof(lf) ? lf.lfHeight : 0;
    };
    HFONT first = boxFont();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, owner->GetGDIFont()) << "the box holds a copy, not the owner's cached font";
    EXPECT_EQ(heightOf(first), -14);

    // The owner drops its cached font (and remakes it): the box's font stays alive.
    owner->SetFont(L"Arial", 20, Gdiplus::FontStyleRegular);
    owner->SetTitle(L"777");
    EXPECT_EQ(GetObjectType(boxFont()), (DWORD)OBJ_FONT);
    EXPECT_EQ(heightOf(boxFont()), -14);

    // Handing over the new font: the box takes it before the old copy goes.
    HFONT kept = owner->edit.KeepFont(owner->GetGDIFont());
    EXPECT_EQ(boxFont(), kept);
    EXPECT_EQ(heightOf(boxFont()), -20);
    EXPECT_EQ(GetObjectType(first), 0u) << "the old copy is freed";
    EXPECT_EQ(owner->edit.KeepFont(owner->GetGDIFont()), kept) << "an equal font makes no new copy";
    EXPECT_EQ(owner->edit.KeepFont(nullptr), kept);
}

TEST(InPlaceEditOwner, HostCodeDeletingTheOwnerDoesNotCrash) {
    struct Case { const char* name; UINT code; };
    for (const Case& c : {Case{"in the box's change report", (UINT)NOTIFY_EDITCHANGE},
                          Case{"in the owner's end-of-edit report", (UINT)NOTIFY_EDITHIDE}}) {
        SCOPED_TRACE(c.name);
        WithWatchdog(10000, [&] {
            OpenBox t;
            Owner*& owner = t.owner;
            t.frame.onNotice = [&](UINT, UINT code, UINT, LONG) {
                if (code == c.code && owner) DeleteOwner(t.frame, owner);
            };
            SendMessageW(t.box, WM_CHAR, '9', 1);
            if (owner) {
                EXPECT_EQ(owner->HideEdit(), EditResult::OwnerGone);
            }
            PumpFor(20);
            EXPECT_EQ(owner, nullptr);
            EXPECT_FALSE(IsWindow(t.box));
            EXPECT_EQ(g_editorsDeleted, 1);
        }, c.name);
    }
}

TEST(InPlaceEditOwner, TearDownTakesTheBoxOnceWhicheverGoesFirst) {
    // The frame first: the window goes, the slot is emptied, the owner finds nothing to do.
    {
        OpenBox t;
        t.frame.DestroyWindow();
        EXPECT_FALSE(IsWindow(t.box));
        EXPECT_EQ(g_editorsDeleted, 1);
    }
    // The owner first: no repaint of the dying owner, the box deleted once.
    {
        OpenBox t;
        t.frame.log.Clear();
        DeleteOwner(t.frame, t.owner);
        EXPECT_FALSE(IsWindow(t.box));
        EXPECT_EQ(g_editorsDeleted, 1);
        EXPECT_TRUE(t.frame.log.Updates().empty());
        t.frame.DestroyWindow();
        EXPECT_EQ(g_editorsDeleted, 1);
    }
    // A box whose window could not be made (an owner in no window) is deleted directly.
    {
        g_editorsDeleted = 0;
        auto* owner = new Owner(nullptr, L"1");
        EXPECT_EQ(owner->ShowEdit(MRect(0, 0, 50, 20)), EditResult::Done);
        ASSERT_NE(owner->edit.Get(), nullptr);
        EXPECT_FALSE(owner->edit.HasWindow());
        EXPECT_EQ(owner->HideEdit(), EditResult::NotOpen);
        // Opening again replaces the windowless box.
        owner->ShowEdit(MRect(0, 0, 50, 20));
        EXPECT_EQ(g_editorsDeleted, 1);
        delete owner;
        EXPECT_EQ(g_editorsDeleted, 2);
    }
}

TEST(InPlaceEditOwner, FontChangesAndOwnersInLoopsLeakNoGdiObject) {
    RecorderFrame frame;
    OpenFrame(frame);
    // Font changes while a box is open.
    Owner* owner = AddOwner(frame);
    owner->ShowEdit(BOX_RECT);
    HWND e = owner->edit.Get()->GetSafeHwnd();
    auto changes = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const int size = 12 + (i & 1);
            owner->SetFontWidth(size);
            owner->edit.KeepFont(owner->GetGDIFont());
            LOGFONTW lf = {};
            GetObjectW((HFONT)SendMessageW(e, WM_GETFONT, 0, 0), sizeof(lf), &lf);
            if (lf.lfHeight != -size) FAIL() << "the box lost its font at change " << i;
        }
    };
    changes(2);
    WORD before = HighestFreshGdiSlot();
    changes(300);
    EXPECT_LE(HighestFreshGdiSlot(), before);
    DeleteOwner(frame, owner);

    // Rows made, edited and deleted.
    auto rows = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Owner* row = AddOwner(frame);
            row->ShowEdit(BOX_RECT);
            row->SetFontWidth(15);
            row->edit.KeepFont(row->GetGDIFont());
            row->HideEdit();
            row->ShowEdit(BOX_RECT);
            DeleteOwner(frame, row);
        }
        PumpFor(10);
    };
    rows(5);  // the first boxes' class and system objects
    before = HighestFreshGdiSlot();
    rows(40);
    EXPECT_LE(HighestFreshGdiSlot(), before);
    frame.DestroyWindow();

    // The measure sees a single leaked object.
    before = HighestFreshGdiSlot();
    HBITMAP leaked = CreateBitmap(1, 1, 1, 1, nullptr);
    EXPECT_GT(HighestFreshGdiSlot(), before);
    DeleteObject(leaked);
}
