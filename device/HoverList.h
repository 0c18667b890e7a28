// The item lists of the device controls (key rows, callout labels, emoji
// cells), written once: the pointer handling (the hover item follows the
// pointer and shows its text as the window's tooltip, a press selects the
// hover item and reports it, a release after a press reports the item under
// the pointer, or -1) and the list operations under the control's item lock
// (append, clear, select, read a field, replace a text). Items keep the
// rectangle of their last drawing, relative to the control.
#pragma once
#include "MControl.h"
#include "MString.h"
#include <memory>
#include <vector>

namespace Qelvo {
namespace HoverList {

// How the tooltip is taken down when the pointer is off the hover item.
enum TipClear {
    TIP_CLEAR_WINDOW,  // the window's tooltip is cleared and its owner id set to 0
    TIP_SET_EMPTY,     // the control sets an empty tooltip over an empty rectangle
};

// One item as the handlers see it.
struct ItemView {
    MRect rect;  // relative to the control
    MString tip;
};

// Reads the items under their lock; both answers are copies.
class Items {
public:
    virtual ~Items() = default;
    // The item at index; false when index is out of range.
    virtual bool At(int index, ItemView& view) = 0;
    // The index of the first item whose rectangle holds the control-relative point; -1 for none.
    virtual int Under(MPoint local) = 0;
};

// The Items of a vector of owned records with a RECT rect, read under lock;
// tip names the record's text shown as tooltip.
template <class Item>
class ItemsOf : public Items {
public:
    ItemsOf(CriticalSection& lock, const std::vector<std::unique_ptr<Item>>& list, MString Item::*tip)
        : m_lock(lock), m_list(list), m_tip(tip) {}
    bool At(int index, ItemView& view) override {
        Lock lock(m_lock);
        if (index < 0 || index >= (int)m_list.size()) return false;
        view.rect = m_list[index]->rect;
        view.tip = (*m_list[index]).*m_tip;
        return true;
    }
    int Under(MPoint local) override {
        Lock lock(m_lock);
        for (size_t i = 0; i < m_list.size(); ++i)
            if (MRect(m_list[i]->rect).PtInRect(local)) return (int)i;
        return -1;
    }
private:
    CriticalSection& m_lock;
    const std::vector<std::unique_ptr<Item>>& m_list;
    MString Item::*m_tip;
};

// A move (window point): on the hover item the tooltip shows its text and 1
// is answered; otherwise the tooltip goes, the hover becomes the item under
// the point (-1 outside the control), a changed hover repaints; 0.
int Move(MControl& control, int& hover, MPoint pt, Items& items, TipClear clear);
// A press inside: selection := hover, NOTIFY_PRESS with it, a repaint; 1.
int Down(MControl& control, int hover, int& selection, MPoint pt);
// A release inside: after a press (selection not -1) selection := hover and
// NOTIFY_CLICK with it; a repaint; 1.
int Up(MControl& control, int hover, int& selection, MPoint pt);

// An index check for getters: true when index is a valid position of list.
template <class Item>
bool InRange(const std::vector<std::unique_ptr<Item>>& list, int index) {
    return index >= 0 && index < (int)list.size();
}

// Under lock: selection := index unless it is unchanged or neither -1 nor an
// item's index. True when it changed (the caller then repaints).
template <class Item>
bool Select(CriticalSection& lock, const std::vector<std::unique_ptr<Item>>& list, int& selection, int index) {
    Lock hold(lock);
    if (index == selection || (index != -1 && !InRange(list, index))) return false;
    selection = index;
    return true;
}

// Under lock: deletes every item; hover and selection -1.
template <class Item>
void Clear(CriticalSection& lock, std::vector<std::unique_ptr<Item>>& list, int& hover, int& selection) {
    Lock hold(lock);
    list.clear();
    hover = -1;
    selection = -1;
}

// Under lock: appends an item; its index.
template <class Item>
int Append(CriticalSection& lock, std::vector<std::unique_ptr<Item>>& list, std::unique_ptr<Item> item) {
    Lock hold(lock);
    list.push_back(std::move(item));
    return (int)list.size() - 1;
}

// Under lock: the field of the item at index; fallback out of range.
template <class Item, class T>
T Read(CriticalSection& lock, const std::vector<std::unique_ptr<Item>>& list, int index, T Item::*field, T fallback) {
    Lock hold(lock);
    return InRange(list, index) ? (*list[index]).*field : fallback;
}

// Under lock: a text field of the item at index := text when the index is
// valid and the text differs. True when it changed (the caller then repaints).
template <class Item>
bool Replace(CriticalSection& lock, std::vector<std::unique_ptr<Item>>& list, int index, MString Item::*field,
             const MString& text) {
    Lock hold(lock);
    if (!InRange(list, index) || ((*list[index]).*field).Compare(text.GetString()) == 0) return false;
    (*list[index]).*field = text;
    return true;
}

} // namespace HoverList
} // namespace Qelvo
