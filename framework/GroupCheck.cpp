/*
 * Clears the check of a control's fellow group members. RunGroupCheck finds the list the control
 * belongs to through ListOwner, walks it under the list lock, and puts each entry through the
 * rule's tests before clearing it. The lock is dropped only around EndGroupEdit, and Listed then
 * decides whether the entry may still be used.
 */
#include "GroupCheck.h"
#include "ControlListLock.h"
#include "MControl.h"
#include "PaintManager.h"
#include <algorithm>
#include <cwchar>

namespace Qelvo {

IGroupMember::~IGroupMember() = default;
void IGroupMember::EndGroupEdit() {}

namespace {

constexpr const wchar_t* FRAME_CLASS_NAME = L"MDialog";

// The control whose children form the group, or null for the window's
// top-level list: the frame, popups and menus (no class name) and any other
// object that is no control.
MControl* ListOwner(MObject* parent) {
    LPCWSTR name = parent->GetClassNameW();
    if (!name || wcscmp(name, FRAME_CLASS_NAME) == 0) return nullptr;
    return dynamic_cast<MControl*>(parent);
}

// With GROUP_RULE_FUNCTION an MComboBox2 fails the comparison with MButton2 and passes on the
// second name. When both names are null nothing passes.
bool PassesClassTest(MControl* s, LPCWSTR ownClass, const GroupRule& rule) {
    LPCWSTR first = rule.className ? rule.className : ownClass;
    if (first && s->IsClass(first)) return true;
    return rule.otherClassName && s->IsClass(rule.otherClassName);
}

bool Listed(std::list<MControl*>& list, MControl* s) { return std::find(list.begin(), list.end(), s) != list.end(); }

} // namespace

int RunGroupCheck(MControl* self, LPCWSTR groupName, const GroupRule& rule) {
    if (!self) return 0;
    MObject* parent = self->GetParantObject();
    if (!parent) return 0;
    PaintManager* manager = self->GetManager();
    MControl* owner = ListOwner(parent);
    std::list<MControl*>* list = owner ? owner->GetControls() : (manager ? manager->GetControls() : nullptr);
    // A control with a parent but no list has nobody to uncheck; this still counts as 1, since 0
    // is kept for a missing control or parent.
    if (!list) return 1;

    const MString name(groupName);
    const MString ownClass(self->GetClassNameW());
    // A missing class name stays null here, so PassesClassTest skips the first comparison.
    LPCWSTR ownClassName = self->GetClassNameW() ? ownClass.GetString() : nullptr;
    ControlListLock lock(manager, owner);
    MControl::WalkSnapshot(*list, [&](MControl* s) {
        if (s == self || !PassesClassTest(s, ownClassName, rule)) return false;
        IGroupMember* member = dynamic_cast<IGroupMember*>(s);
        if (!member) return false;
        if (rule.visibleEnabledOnly && !(s->IsVisible() && s->IsEnabled())) return false;
        if (member->GetGroupName() != name) return false;
        if (rule.checkedOnly && !member->GetCheck()) return false;
        if (rule.endEditUnlocked) {
            lock.Release();
            member->EndGroupEdit();
            lock.Retake();
            // The search compares pointer values and never dereferences s, which may already be
            // deleted at this point.
            if (!Listed(*list, s)) return false;
        }
        member->ClearGroupCheck();
        s->UpdateControl(rule.repaintFlag, 0);
        return false;
    });
    return 1;
}

} // namespace Qelvo
