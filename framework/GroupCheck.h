// The group check: a radio-like control that becomes checked unchecks the
// other members of its group. A group is the controls of one list (the
// parent control's children; the window's top-level list when the parent is
// the frame or no control at all, as for popups and menus) that pass the
// rule's class test and carry the same group name (exact comparison).
//
// Use: a member class implements IGroupMember (GroupMember.h) and, where it
// needs the group check, calls
//     RunGroupCheck(this, m_strGroupName, GROUP_RULE_RADIO);
// with the rule of its row below (or its own GroupRule). The walk takes the
// list's lock in the library's order; it is safe from inside the window's own
// dispatch, which may already hold it.
#pragma once
#include "QelvoDefs.h"
#include "GroupMember.h"

namespace Qelvo {

class MControl;

// How one class's group check picks and changes its members.
struct GroupRule {
    // Member class names (IsClass); a null first name means the checking
    // control's own class name. The second, when not null, joins a second class.
    LPCWSTR className;
    LPCWSTR otherClassName;
    // Hidden or disabled controls are no members.
    bool visibleEnabledOnly;
    // Only checked members are touched.
    bool checkedOnly;
    // Flag of the repaint request sent for a visible member (0: state only).
    int repaintFlag;
    // EndGroupEdit runs on each member with the list lock released; the lock
    // is taken again and the member's membership re-checked before it is
    // unchecked (the end of an edit may notify the host, which may remove it).
    bool endEditUnlocked;
};

// The rows of the library's group-check variants.
constexpr GroupRule GROUP_RULE_RADIO = {nullptr, nullptr, false, false, 0, false};
constexpr GroupRule GROUP_RULE_SELECT = {nullptr, nullptr, true, false, 0, false};
constexpr GroupRule GROUP_RULE_SWATCH = {nullptr, nullptr, true, false, 0, false};
// Function buttons and function combo boxes form one group.
constexpr GroupRule GROUP_RULE_FUNCTION = {L"MButton2", L"MComboBox2", false, false, 0, false};
constexpr GroupRule GROUP_RULE_SWATCH_EDIT = {nullptr, nullptr, false, false, 0, true};
constexpr GroupRule GROUP_RULE_DPI_STAGE = {nullptr, nullptr, false, true, 1, true};

// Unchecks the members of self's group named groupName (null: empty): each
// member other than self gets EndGroupEdit when the rule asks for it, then
// ClearGroupCheck, then, when visible, OnControlUpdate(its rectangle,
// rule.repaintFlag, it) on its parent. 0 when self has no parent, else 1.
QELVO_API int RunGroupCheck(MControl* self, LPCWSTR groupName, const GroupRule& rule);

} // namespace Qelvo
