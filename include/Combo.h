// The combo family: MComboBox, a skinned face that opens a drop-down of its
// items below itself (CComboBoxWnd, a popup holding one CComboBoxList) and
// reports the chosen row; MComboBox2, a combo box checked within a group of
// function buttons; CColorCombo, a colour swatch that acts as a button.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MControlFont.h"
#include "MPanel.h"
#include "MPopupWnd.h"
#include "GroupMember.h"
#include <memory>
#include <vector>

namespace Qelvo {

// The id with which a combo box calls its own OnMessage to open its drop-down.
constexpr UINT COMBO_OPEN_ID = 9;
// The control id of the list inside the drop-down.
constexpr UINT COMBO_LIST_ID = ID_COMBO_LIST;
// The lParam with which the list reports a chosen row.
constexpr LONG COMBO_LIST_MARK = 19;
// Height of one row of the drop-down's list.
constexpr int COMBO_ROW_HEIGHT = 30;
// Rows the drop-down shows before its list scrolls.
constexpr int COMBO_MAX_VISIBLE_ROWS = 8;
// The list sits this far inside the drop-down (left and right, top and bottom).
constexpr int COMBO_LIST_INSET_X = 3;
constexpr int COMBO_LIST_INSET_Y = 6;
// Gap between the face's bottom and the drop-down.
constexpr int COMBO_DROP_GAP = 2;
// Drop-down colours (COLORREF) shown without a background image: fill, one-pixel border.
constexpr COLORREF COMBO_DROP_FILL = 0xD1D1D1;
constexpr COLORREF COMBO_DROP_BORDER = 0x969696;
// Nine-grid corner of the drop-down's background image.
constexpr int COMBO_DROP_BACK_CORNER = 6;
// Window name, style and extended style of the drop-down.
constexpr const wchar_t* COMBO_DROP_WINDOW_NAME = L"ComboWnd";
constexpr DWORD COMBO_DROP_STYLE = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD COMBO_DROP_EX_STYLE = WS_EX_TOOLWINDOW;
// Colour of a new item record.
constexpr Gdiplus::ARGB COMBO_ITEM_DEFAULT_COLOR = 0xFF000000;

// One item of a combo box or of its list.
struct QELVO_API ComboItemInfo {
    // Empty texts, colour 0xFF000000, data 0, empty rectangle.
    ComboItemInfo();
    // A record of the values given (null texts: empty).
    ComboItemInfo(LPCWSTR text, int data, LPCWSTR imageName, Gdiplus::ARGB colour);

    MString text;          // shown in the face and the row
    MString imageName;     // carried with the item; nothing draws it
    Gdiplus::ARGB colour;  // carried with the item; nothing draws it
    int data;              // the caller's value
    MRect rect;            // the row in window coordinates at the list's last drawing
};

// The list of the drop-down: 30-pixel rows with the panel's vertical scroll
// bar; pressing a row and releasing reports it to the drop-down.
class QELVO_API CComboBoxList : public MPanel {
public:
    // Text colours and fills 0xFFB8D3EF / 0xFF3F556D with their brushes; no row marked.
    CComboBoxList(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    // Frees the brushes and the records.
    virtual ~CComboBoxList();

    // --- MControl ---
    // Draws the visible rows (frame cache), records their rectangles and the visible range.
    int DrawControl(HDC& hdc, MRect clip) override;
    // The bar's position change re-renders; 1 for everything.
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    // Places the bars and updates the vertical bar; nothing when unchanged.
    void SetControlRect(MRect rect) override;
    // Tracks the row under the pointer (re-render on a change); 0 without items, else 1.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // The row under the pointer becomes the chosen row (re-render on a change); 0.
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // Reports the chosen row to the parent (COMBO_LIST_ID, NOTIFY_CLICK, row, COMBO_LIST_MARK); 0.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    // Six line steps per notch while the rows exceed the list; 1 then, else 0.
    int OnControlScroll(int type, UINT direction, MPoint pt) override;

    // --- MControlFont ---
    // Stores the list's text colour (rows are drawn in 0xEFD3B8); no repaint.
    void SetTextColor(Gdiplus::Color colour) override;

    // --- CComboBoxList ---
    using MControlFont::SetAlignment;
    // Stores the row text alignment (DT_ flags) and re-renders; nothing when unchanged.
    virtual void SetAlignment(UINT h, UINT v);
    // Appends a copy record; past 8 rows the bar is updated. count - 1.
    int AddItem(LPCWSTR text, int data, LPCWSTR imageName, Gdiplus::ARGB colour);
    // Removes every record, unmarks the rows, empties the title, re-renders; 0.
    int DelAllItems();
    int GetItemCount();
    // count x row height.
    int GetListHeight();
    // The text of a row, "" outside 0..count - 1.
    MString GetItemText(int index);
    // The row's rectangle at the last drawing (empty outside 0..count - 1 or before a drawing).
    MRect GetItemRect(int index);
    // The row under the pointer and the row pressed last (-1: none).
    int GetHoverRow() { return m_nHover; }
    int GetChosenRow() { return m_nChosen; }
    // The visible range written by the last drawing (-1, -1 before one).
    int GetFirstVisible() { return m_nFirstVisible; }
    int GetLastVisible() { return m_nLastVisible; }
    // The content offset of the bar's position (64-bit product, 0 without a range).
    int GetScrollOffset();

private:
    // Shows or hides the bar for the row count and gives it the content height.
    void UpdateScrollBar();
    // The visible-and-content sizes the drawing and the wheel use.
    int ContentHeight();
    // Repaints the list with the re-render flag.
    void Rerender() { UpdateControl(1, 0); }

    std::vector<ComboItemInfo> m_items;
    CriticalSection m_csItems;
    int m_nHover;
    int m_nChosen;
    int m_nRowHeight;
    int m_nFirstVisible;
    int m_nLastVisible;
    Gdiplus::ARGB m_dwListText;
    Gdiplus::ARGB m_dwListText2;
    Gdiplus::ARGB m_dwHoverFill;
    Gdiplus::ARGB m_dwChosenFill;
    std::unique_ptr<Gdiplus::SolidBrush> m_pListTextBrush;
    std::unique_ptr<Gdiplus::SolidBrush> m_pListText2Brush;
    std::unique_ptr<Gdiplus::SolidBrush> m_pHoverBrush;
    std::unique_ptr<Gdiplus::SolidBrush> m_pChosenBrush;
};

// The drop-down window of a combo box: a layered popup below the face that
// holds the list and hands a chosen row to the combo box's OnMessage. Its
// owner releases it with Release, never with delete: a drop-down that is
// still handling a message of its own window, or whose window is still
// alive, deletes itself once both are over.
class QELVO_API CComboBoxWnd : public MPopupWnd {
public:
    // No list; background colours 0xD1D1D1 and 0x969696.
    CComboBoxWnd();
    virtual ~CComboBoxWnd();

    // --- MWindow ---
    // MPopupWnd's handling, counting the nesting; an orphan whose window is
    // gone deletes itself when the outermost message returns.
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Releases the paint manager's data; an orphan outside its own messages deletes itself.
    void OnDestroyMessage(HWND hwnd) override;

    // --- MPopupWnd ---
    // Layered paint manager; the list (COMBO_LIST_ID) inset 3 x 6 px in the client area.
    void InitUI(MRect client) override;
    // Nothing.
    void UISize(MRect client) override;
    // The list's choice goes to the owner's OnMessage (0, NOTIFY_CLICK, row, mark); 1 for it, else 0.
    LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
    // Tells the owner (OnMessage 0, NOTIFY_DROPCLOSE, 0, 0); 0.
    LRESULT OnDestroy() override;

    // --- CComboBoxWnd ---
    // Nine-grid background (corner 6) from the skin folder or a resource; 0 when it does not load.
    int LoadBKImage(MString path);
    int LoadBKImage(UINT id, MString type);
    // Forwarders to the list; adding answers -1 without a list.
    int AddListItem(LPCWSTR text, int data, LPCWSTR imageName, Gdiplus::ARGB colour);
    void SetListAlignment(UINT h, UINT v);
    void SetListFont(LPCWSTR family, int size, Gdiplus::FontStyle style);
    // Asks the list for a re-render when it is visible.
    void UpdateList();
    // The list, null before InitUI and after the window is gone.
    CComboBoxList* GetList() { return m_pList; }
    // The owner lets go: no more reports; the window is destroyed and the
    // object deleted, at once or (inside its own messages) once they return.
    void Release();
    // Drop-down objects alive in the process (leak checks).
    static LONG LiveCount();

private:
    // Deletes an orphan that is outside its own messages and has no window.
    bool DeleteIfDone();

    CComboBoxList* m_pList;  // owned by the paint manager
    int m_nDepth;            // nesting of this window's messages
    bool m_bOrphan;          // released by the owner: deletes itself when done
};

// The combo box: a four-frame skinned face (normal, hover, pressed,
// disabled) with the current item's text; a click opens the drop-down, a
// chosen row becomes the selection and is reported (own id, NOTIFY_CLICK,
// index, 0). Item operations are for the window's thread.
class QELVO_API MComboBox : public MControlFont {
public:
    // Empty title, left-aligned and vertically centred text, no items, no selection.
    MComboBox(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    // Lets the drop-down go (it reports to nobody), then frees the items.
    virtual ~MComboBox();

    // --- MControl ---
    // Renders the four face frames when stale; shows frame 2 while guarded, else the state's.
    int DrawControl(HDC& hdc, MRect clip) override;
    // Open request (COMBO_OPEN_ID, NOTIFY_CLICK), choice (lParam COMBO_LIST_MARK) and
    // drop-down gone (NOTIFY_DROPCLOSE); 0.
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    // Stores the rectangle, recomputes the text rectangle (when not empty), re-renders.
    void SetControlRect(MRect rect) override;
    // A changed flag: normal or disabled and a state-only repaint.
    void SetControlEnabled(int enabled) override;
    // Hover inside, normal outside (unless pressed); 1 when the state changed.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // Pressed inside; no notification; 1 when the state changed.
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // Inside: hover and the open request; outside: normal; then the reopen guard clears.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    // 1 for the accelerator key, else 0; keys do not open the drop-down.
    int OnControlKeyDown(UINT key, UINT count, UINT modifiers) override;

    // --- items (bad indexes change nothing) ---
    // InsertItem at -1.
    int AddItem(LPCWSTR text, int data, LPCWSTR imageName, Gdiplus::ARGB colour);
    // -1 for index < -1 or > count - 1; else appends (-1 or empty) or inserts before index; count - 1.
    int InsertItem(int index, LPCWSTR text, int data, LPCWSTR imageName, Gdiplus::ARGB colour);
    // 1, or 0 for a bad index.
    int SetItemData(int index, int data);
    // The data, 0 for a bad index.
    int GetItemData(int index);
    // 1 (a changed text is stored, shown when selected, re-rendered), 0 for a bad index.
    int SetItemText(int index, LPCWSTR text);
    // The text, "" for a bad index.
    MString GetItemText(int index);
    // -1..count - 1: selection, title and re-render, 1; else 0.
    int SetCurSel(int index);
    int GetCurSel() { return m_nCurSel; }
    // The selected item's data; 0 without a selection or past the end.
    int GetCurData();
    // Removes the item (-1 removes nothing) and answers 1; 0 for a bad index. The selection stays.
    int DeleteItem(int index);
    // No selection, empty title, no items, re-render; 1.
    int DelAllItems();
    // The first item with that data, -1 when none.
    int FindData(int data);
    // SetCurSel of the first item with that data and 1; 0 when none.
    int SelectData(int data);
    int GetItemCount();

    // --- look ---
    // Normal text colour, and the hover and pressed one; no repaint.
    void SetTextColorEx(Gdiplus::Color normal, Gdiplus::Color second);
    // The control-relative text rectangle; no repaint (the next SetControlRect recomputes it).
    void SetTextRect(MRect rect) { m_rcText = rect; }
    MRect GetTextRect() { return m_rcText; }
    // Stores four face margins (the face is drawn with fixed ones) and re-renders; 1.
    int SetShowModeMID(int left, int top, int right, int bottom);
    // The drop-down's background file (null: empty); 1.
    int SetBackImage(LPCWSTR path);
    // The drop-down's background resource; a non-empty file wins; 1.
    int SetBackImage(UINT id, MString type);
    // Scroll-bar skin ids handed to the drop-down's paint manager.
    void SetScrollResID(UINT vertical, UINT horizontal);

    // --- state ---
    // 0 normal, 1 hover, 2 pressed, 3 disabled.
    int GetVisualState() { return m_nState; }
    // True while an open request is refused (a face click just closed the drop-down).
    bool IsReopenGuarded() { return m_bReopenGuard; }
    // The drop-down object, null when none (it may have no window left).
    CComboBoxWnd* GetDropDown() { return m_pDropDown; }

protected:
    // Recomputes the text rectangle from the control rectangle.
    void ResetTextRect();
    // Renders the four face frames and their texts into the stale cache.
    void RenderFace(HDC& hdc, const Gdiplus::ARGB* gdiColours, const Gdiplus::ARGB* plusColours);
    // The release shared with MComboBox2: onInside runs for a release inside
    // (after the hover state, before its repaint); then the guard clears.
    int FaceRelease(MPoint pt, void (*onInside)(MControl& combo));
    // The open request.
    void OpenDropDown();
    // Destroys a drop-down window that is still alive (it reports its close), then releases the object.
    void DropLeftover();
    // NOTIFY_DROPCLOSE: the guard clears, and is set again while the pointer is over the face.
    void OnDropClosed();
    // A state-only repaint.
    void RepaintState() { UpdateControl(0, 0); }
    // Index valid for 0..count - 1 (caller holds the item lock).
    bool ValidIndex(int index) const { return index >= 0 && index < (int)m_items.size(); }

    std::vector<ComboItemInfo> m_items;
    CriticalSection m_csItems;
    int m_nCurSel;
    CComboBoxWnd* m_pDropDown;
    int m_nState;
    MRect m_rcText;
    int m_nMarginLeft, m_nMarginTop, m_nMarginRight, m_nMarginBottom;
    MString m_strBackFile;
    UINT m_uBackResId;
    MString m_strBackResType;
    UINT m_uScrollVID;
    UINT m_uScrollHID;
    bool m_bReopenGuard;
    Gdiplus::ARGB m_dwHoverText;
    Gdiplus::ARGB m_dwPressedText;
    Gdiplus::ARGB m_dwDisabledText;

    // True until the destructor runs: a handler that notifies the host keeps
    // a copy to learn whether the host deleted the combo box meanwhile.
    std::shared_ptr<bool> m_alive;
};

// A combo box checked within a group of MButton2 and MComboBox2 controls:
// a click checks it, unchecks the rest of its group and opens the drop-down.
// It shows the pressed frame while checked and sends no notice of its own.
class QELVO_API MComboBox2 : public MComboBox, public IGroupMember {
public:
    // Unchecked, in the function buttons' group (FUNCTION_BUTTON_DEFAULT_GROUP).
    MComboBox2(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    virtual ~MComboBox2();

    // --- MObject ---
    // "MComboBox2".
    LPCWSTR GetClassNameW() const override;

    // --- MControl ---
    // The face with GDI text in 0xFFB8D3EF in frames 0..2; frame 2 while checked.
    int DrawControl(HDC& hdc, MRect clip) override;
    // Visible and enabled: stores the focus flag and re-renders; 1. Else 0.
    int SetControlFocus(int focus) override;
    // Enabled and inside: hover, checked, the group check, the open request; outside: normal.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;

    // --- IGroupMember ---
    int GetCheck() override { return m_nCheck; }
    MString GetGroupName() override { return m_strGroupName; }
    // Check 0 and the unchecked state.
    void ClearGroupCheck() override;

    // --- MComboBox2 ---
    // Enabled: check and state (4 while checked); on a change the group check and a repaint. The check.
    int SetCheck(int check);
    // Check and state and a repaint; no group check, no enabled test.
    void SetControlCheck(int check);
    // The group check; 0 without a parent, else 1.
    int ResetGroupCheck();
    // Stores the group name (null: empty).
    void SetGroupName(LPCWSTR name) { m_strGroupName = name; }
    int GetFocusFlag() const { return m_bFocusFlag; }

private:
    // The state an unchecked member returns to (a disabled one keeps its look).
    int UncheckedState() const;

    int m_nCheck;
    int m_bFocusFlag;
    MString m_strGroupName;
};

// Colour of a new colour combo.
constexpr Gdiplus::ARGB COLOR_COMBO_DEFAULT_COLOR = 0xFEFFFF00;

// A colour swatch with a frame that acts as a button: NOTIFY_PRESS on a
// press inside, NOTIFY_CLICK on a release inside (own id, 0, 0). A release
// outside keeps the pressed look until the next release inside.
//
// No factory makes it. To add one: construct it with the window's MObject
// (or a panel) as parent, call SetManager with the window's paint manager
// (which runs InitControl), then append it to the parent's GetControls()
// from InitUI or from a handler the window's routing runs (which holds the
// control lock); never from another thread.
class QELVO_API CColorCombo : public MControlFont {
public:
    // Colour 0xFEFFFF00, state normal, not open.
    CColorCombo(MObject* parent, UINT id, MRect rect, int visible, int enabled);
    virtual ~CColorCombo();

    // --- MControl ---
    // Four frames: the colour with a dark outline; disabled: grey outline and a red diagonal.
    int DrawControl(HDC& hdc, MRect clip) override;
    // Stores the rectangle only.
    void SetControlRect(MRect rect) override;
    // A changed flag: normal or disabled and a re-render.
    void SetControlEnabled(int enabled) override;
    // Hover inside, normal outside (unless pressed); 1 when the state changed.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // Pressed inside, NOTIFY_PRESS before the repaint.
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // Inside: hover and NOTIFY_CLICK; outside: nothing changes.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;

    // --- CColorCombo ---
    // Stores the swatch colour and re-renders.
    void SetAreaColor(Gdiplus::ARGB colour);
    Gdiplus::ARGB GetAreaColor() { return m_dwAreaColor; }
    // A flag kept for the host; nothing reads it.
    void SetIsOpen(int open) { m_bOpen = open != 0; }
    int GetIsOpen() { return m_bOpen ? 1 : 0; }
    int GetVisualState() { return m_nState; }

protected:
    Gdiplus::ARGB m_dwAreaColor;
    int m_nState;
    bool m_bOpen;
};

} // namespace Qelvo
