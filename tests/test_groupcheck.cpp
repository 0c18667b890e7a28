// The group check shared by the radio-like controls: which list it walks
// (frame, panel, a parent that is no control), the member tests of each
// variant, the repaint requests, the lock around the walk and the variant
// that ends members' edits unlocked while the list changes; and the value
// conversions beside it.
#include "TestSupport.h"
#include "ControlListLock.h"
#include "GroupCheck.h"
#include "ValueConvert.h"
#include <gtest/gtest.h>
#include <climits>
#include <functional>
#include <thread>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// A group member with a class name of its choice.
struct Member : MControl, IGroupMember {
    MString cls, group;
    int check = 1, state = 4, edits = 0, clears = 0;
    bool lockHeldAtClear = false;
    PaintManager* pm = nullptr;
    std::function<void(Member*)> onEdit;
    Member(MObject* parent, LPCWSTR c, LPCWSTR g, int visible = 1, int enabled = 1)
        : MControl(parent, 0, MRect(0, 0, 10, 10), visible, enabled, 1), cls(c), group(g) {}
    LPCWSTR GetClassNameW() const override { return cls; }
    int DrawControl(HDC&, MRect) override { return 0; }
    int GetCheck() override { return check; }
    MString GetGroupName() override { return group; }
    void ClearGroupCheck() override {
        ++clears;
        check = state = 0;
        lockHeldAtClear = pm && ControlListLock::WindowLock(*pm).IsHeldByCaller();
    }
    void EndGroupEdit() override {
        ++edits;
        if (onEdit) onEdit(this);
    }
};

// A plain control (no member) with a member's class name.
struct Impostor : MControl {
    Impostor(MObject* parent) : MControl(parent, 0, MRect(0, 0, 10, 10), 1, 1, 1) {}
    LPCWSTR GetClassNameW() const override { return L"RadioButton"; }
    int DrawControl(HDC&, MRect) override { return 0; }
};

// A parent standing in for the frame.
struct FrameParent : RecorderParent {
    LPCWSTR GetClassNameW() const override { return L"MDialog"; }
};

struct Panel : MPanel {
    Panel(MObject* parent) : MPanel(parent, 9, MRect(0, 0, 100, 100), 1, 1) {}
    template <class T> T* Add(T* c) {
        c->SetManager(m_pManager);
        m_controls.push_back(c);
        return c;
    }
};

// A manager with members in its top-level list, under a parent of the test's choice.
struct Fixture {
    PaintManager pm;
    template <class T> T* Top(T* c) {
        c->SetManager(&pm);
        pm.GetControls()->push_back(c);
        return c;
    }
    Member* TopMember(MObject* parent, LPCWSTR cls, LPCWSTR group, int visible = 1, int enabled = 1) {
        Member* m = Top(new Member(parent, cls, group, visible, enabled));
        m->pm = &pm;
        return m;
    }
};

} // namespace

// One table over the variants: which of a set of neighbours each unchecks.
TEST(GroupCheck, VariantsUncheckTheirMembersOnly) {
    struct Row {
        const char* what;
        GroupRule rule;
        LPCWSTR selfClass;
        LPCWSTR cls;
        LPCWSTR group;
        int visible, enabled, check;
        bool cleared;
        int repaints;  // repaint requests the parent receives for it
    } rows[] = {
        {"same class and name", GROUP_RULE_RADIO, L"RadioButton", L"RadioButton", L"g", 1, 1, 1, true, 1},
        {"hidden radio: cleared, no repaint", GROUP_RULE_RADIO, L"RadioButton", L"RadioButton", L"g", 0, 1, 1, true, 0},
        {"disabled radio", GROUP_RULE_RADIO, L"RadioButton", L"RadioButton", L"g", 1, 0, 1, true, 1},
        {"other name", GROUP_RULE_RADIO, L"RadioButton", L"RadioButton", L"h", 1, 1, 1, false, 0},
        {"name differs in case", GROUP_RULE_RADIO, L"RadioButton", L"RadioButton", L"G", 1, 1, 1, false, 0},
        {"other class", GROUP_RULE_RADIO, L"RadioButton", L"CSelectButton", L"g", 1, 1, 1, false, 0},
        {"hidden select", GROUP_RULE_SELECT, L"CSelectButton", L"CSelectButton", L"g", 0, 1, 1, false, 0},
        {"disabled select", GROUP_RULE_SELECT, L"CSelectButton", L"CSelectButton", L"g", 1, 0, 1, false, 0},
        {"visible select", GROUP_RULE_SELECT, L"CSelectButton", L"CSelectButton", L"g", 1, 1, 1, true, 1},
        {"hidden swatch", GROUP_RULE_SWATCH, L"ColorButton", L"ColorButton", L"g", 0, 1, 1, false, 0},
        {"function combo", GROUP_RULE_FUNCTION, L"MButton2", L"MComboBox2", L"g", 1, 1, 1, true, 1},
        {"function button from a combo", GROUP_RULE_FUNCTION, L"MComboBox2", L"MButton2", L"g", 1, 1, 1, true, 1},
        {"unchecked stage untouched", GROUP_RULE_DPI_STAGE, L"DPIControl", L"DPIControl", L"g", 1, 1, 0, false, 0},
        {"checked stage, re-render", GROUP_RULE_DPI_STAGE, L"DPIControl", L"DPIControl", L"g", 1, 1, 1, true, 1},
        {"swatch with editor", GROUP_RULE_SWATCH_EDIT, L"ColorButtonEx", L"ColorButtonEx", L"g", 1, 1, 1, true, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Fixture f;
        FrameParent frame;
        Member* self = f.TopMember(&frame, row.selfClass, L"g");
        Member* other = f.TopMember(&frame, row.cls, row.group, row.visible, row.enabled);
        other->check = row.check;
        EXPECT_EQ(1, RunGroupCheck(self, L"g", row.rule));
        EXPECT_EQ(row.cleared, other->clears == 1);
        EXPECT_EQ(row.cleared ? 0 : row.check, other->check);
        EXPECT_EQ(1, self->check) << "the checking control keeps its check";
        EXPECT_EQ((size_t)row.repaints, frame.log.Updates().size());
        const int flag = row.rule.repaintFlag;
        for (int got : frame.log.Updates()) EXPECT_EQ(flag, got);
        EXPECT_EQ(row.cleared && row.rule.endEditUnlocked ? 1 : 0, other->edits);
        EXPECT_TRUE(frame.log.Notices().empty()) << "no notification for members";
    }
}

// Which list is walked: the parent control's children, else the window's
// top-level list (frame, popup or menu, any object that is no control).
TEST(GroupCheck, WalksTheListOfTheParent) {
    Fixture f;
    FrameParent frame;
    RecorderParent popup;  // no class name, as popups and menus
    Panel* panelA = f.Top(new Panel(&frame));
    Panel* panelB = f.Top(new Panel(&frame));
    Member* top = f.TopMember(&frame, L"RadioButton", L"g");
    Member* inA1 = panelA->Add(new Member(panelA, L"RadioButton", L"g"));
    Member* inA2 = panelA->Add(new Member(panelA, L"RadioButton", L"g"));
    Member* inB = panelB->Add(new Member(panelB, L"RadioButton", L"g"));

    EXPECT_EQ(1, RunGroupCheck(inA1, L"g", GROUP_RULE_RADIO));
    EXPECT_EQ(0, inA2->check);
    EXPECT_EQ(1, inB->check) << "other panel";
    EXPECT_EQ(1, top->check) << "the frame's list";

    EXPECT_EQ(1, RunGroupCheck(top, L"g", GROUP_RULE_RADIO));
    EXPECT_EQ(1, inA1->check);
    EXPECT_EQ(1, inB->check);

    Fixture p;
    Member* a = p.TopMember(&popup, L"RadioButton", L"");
    Member* b = p.TopMember(&popup, L"RadioButton", nullptr);
    p.Top(new Impostor(&popup));
    EXPECT_EQ(1, RunGroupCheck(a, nullptr, GROUP_RULE_RADIO)) << "null and empty names are one group";
    EXPECT_EQ(0, b->check) << "a parent that is no control groups the window's list";
    EXPECT_EQ(1u, popup.log.Updates().size());

    Member orphan(nullptr, L"RadioButton", L"g");
    EXPECT_EQ(0, RunGroupCheck(&orphan, L"g", GROUP_RULE_RADIO));
    EXPECT_EQ(0, RunGroupCheck(nullptr, L"g", GROUP_RULE_RADIO));
}

// The walk holds the window's control lock; the unlocked variant gives it
// back around each end of an edit, re-checks membership and goes on.
TEST(GroupCheck, LockedWalkAndUnlockedEdits) {
    Fixture f;
    FrameParent frame;
    Member* self = f.TopMember(&frame, L"ColorButtonEx", L"g");
    Member* locked = f.TopMember(&frame, L"RadioButton", L"g");
    RunGroupCheck(f.TopMember(&frame, L"RadioButton", L"g"), L"g", GROUP_RULE_RADIO);
    EXPECT_TRUE(locked->lockHeldAtClear);

    Member* first = f.TopMember(&frame, L"ColorButtonEx", L"g");
    Member* removed = f.TopMember(&frame, L"ColorButtonEx", L"g");
    Member* last = f.TopMember(&frame, L"ColorButtonEx", L"g");
    bool otherThreadGotLock = false;
    first->onEdit = [&](Member*) {
        // Another thread can take the list's lock meanwhile.
        WithWatchdog(5000, [&] {
            std::thread t([&] {
                ControlListLock lock(&f.pm, nullptr);
                otherThreadGotLock = true;
            });
            t.join();
        }, "lock released around the edit");
        f.pm.GetControls()->remove(removed);  // unlinked, not deleted: the test still owns it
        MControl::NoteUnlink();
    };
    // The member unlinks itself during its own edit: it is not cleared.
    last->onEdit = [&](Member* m) {
        f.pm.GetControls()->remove(m);
        MControl::NoteUnlink();
    };
    EXPECT_EQ(1, RunGroupCheck(self, L"g", GROUP_RULE_SWATCH_EDIT));
    EXPECT_TRUE(otherThreadGotLock);
    EXPECT_EQ(0, first->check);
    EXPECT_EQ(1, first->edits);
    EXPECT_EQ(0, removed->edits) << "unlinked before its turn";
    EXPECT_EQ(1, removed->check);
    EXPECT_EQ(1, last->edits);
    EXPECT_EQ(1, last->check) << "unlinked during its edit";
    EXPECT_TRUE(first->lockHeldAtClear) << "the change itself runs locked again";
    delete removed;
    delete last;
}

TEST(ValueConvert, ColoursAndDecimals) {
    EXPECT_EQ(RGB(0x11, 0x22, 0x33), ArgbToColorref(0xFE112233));
    EXPECT_EQ(0xFF112233u, ColorrefToArgb(RGB(0x11, 0x22, 0x33)));
    EXPECT_EQ(0x80112233u, ColorrefToArgb(RGB(0x11, 0x22, 0x33), 0x80));
    EXPECT_EQ(0x00FFFFFFu, ArgbToColorref(ColorrefToArgb(0x00FFFFFF)));

    struct { LPCWSTR text; int value; } rows[] = {
        {nullptr, 0}, {L"", 0}, {L"abc", 0}, {L"-", 0}, {L" \t\n42", 42}, {L"+7", 7}, {L"-12x3", -12},
        {L"007", 7}, {L"1 2", 1}, {L"- 5", 0}, {L"2147483647", INT_MAX}, {L"99999999999", INT_MAX},
        {L"-2147483648", INT_MIN}, {L"-99999999999", INT_MIN},
    };
    for (const auto& row : rows) EXPECT_EQ(row.value, ReadDecimal(row.text)) << (row.text ? "" : "null");
}
