// Macro controls of the device settings: the macro record list.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MPanel.h"
#include <list>
#include <memory>

namespace Qelvo {

class MImageList;
class CEditWindow;
template <class Editor>
class InPlaceEditor;

// Record list defaults and layout (multiplied by the scale value where noted).
constexpr int RECORD_ITEM_HEIGHT = 30;
constexpr Gdiplus::ARGB RECORD_TEXT_ARGB = 0xFFB8D3EF;
constexpr COLORREF RECORD_TEXT_COLOR = 0xEFD3B8;
constexpr COLORREF RECORD_EDIT_BACK = RGB(255, 255, 255);
constexpr COLORREF RECORD_EDIT_TEXT = RGB(5, 5, 5);
constexpr int RECORD_NUMBER_LEFT = 15, RECORD_NUMBER_RIGHT = 55;  // scaled
constexpr int RECORD_ICON_LEFT = 90;                               // scaled
constexpr int RECORD_TEXT_LEFT = 190, RECORD_TEXT_RIGHT = 340;     // scaled
constexpr int RECORD_MORE_RIGHT_GAP = 15;
constexpr int RECORD_EDIT_INSET = 6;
// Wheel: this many line steps of the bar per turn.
constexpr int RECORD_WHEEL_LINES = 10;
// Event types: a delay row, and two down/up pairs (2 and 4 are the down events).
enum { RECORD_TYPE_DELAY = 1, RECORD_TYPE_DOWN = 2, RECORD_TYPE_UP = 3, RECORD_TYPE_DOWN2 = 4, RECORD_TYPE_UP2 = 5 };
// Icon strip frames by event type.
constexpr int RECORD_ICON_DELAY = 4, RECORD_ICON_SECOND = 2, RECORD_ICON_FIRST = 0;
// "More" frames: selected (or of the selected time) and plain.
constexpr int RECORD_MORE_SELECTED = 2, RECORD_MORE_PLAIN = 0;

// One recorded event, owned by its list.
struct QELVO_API RecordItem {
    MString text;
    int type;
    int key;
    int time;
    // The row in the list's memory bitmap at the last drawing.
    RECT rect;
};

// A recorded macro as a scrolling list: a row a recorded event with its
// number, event icon, text and a "more" button. Rows of a down/up pair share
// a time stamp and are highlighted together. A panel using its vertical bar;
// made by the panel's factory ("CRecordList").
class QELVO_API CRecordList : public MPanel {
public:
    CRecordList(MObject* parent, UINT id, MRect rect, int visible);
    // Destroys the editor, deletes the rows and the "more" image.
    virtual ~CRecordList();

    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
    // 0 closes the editor; re-renders; 1 (0 while disabled).
    int SetControlFocus(int focus) override;
    // A bar's move re-renders; every notice goes on to the parent.
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    // Places the bars, the icon and "more" boxes, updates the bar.
    void SetControlRect(MRect rect) override;
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    int OnControlLButtonDblClk(UINT flags, MPoint pt) override;
    // The wheel moves the bar by ten line steps; 0 when every row fits.
    int OnControlScroll(int type, UINT direction, MPoint pt) override;
    int OnControlRButtonUp(UINT flags, MPoint pt) override;

    // --- rows ---
    // Appends a row and scrolls to the end; its index.
    int AddString(LPCWSTR text, int type, int key, int time);
    // Inserts before index (-1, or outside 0..count: appends) and scrolls to the end; count - 1.
    int InsertString(int index, LPCWSTR text, int type, int key, int time);
    int GetItemCount();
    // Rows that are not delays.
    int GetEventCount();
    // Copies a row's fields; nothing out of range.
    void GetRecordInfo(int index, MString& text, int& type, int& key, int& time);
    // A row's time; 0 out of range.
    int GetRecrodTimeStamp(int index);
    // A copy of the row pointers (the rows stay the list's).
    std::list<RecordItem*> GetRecordItems();
    // Replaces a row's four fields; nothing out of range.
    void SetRecordInfo(int index, LPCWSTR text, int type, int key, int time);
    // Every row of this time and type gets the text and key.
    void SetRecordInfo(int time, int type, LPCWSTR text, int key);
    // Stamps, from the last row back, the rows of this type and key, and an up
    // event's nearest earlier down row of the same key (there the walk stops).
    void UpdateTimeStamp(int type, int key, int time);
    // The last row's time; false for an empty list.
    bool UpdateDelayTime(int time);
    // Deletes a row; 0 out of range.
    int DeleteItem(int index);
    // Deletes every row of this time.
    void DeleteTimeStamp(int time);
    // Deletes every row; 1.
    int DeleteAllItems();
    // Moves a row to the front (selection 0) or the end (selection count - 1); nothing out of range.
    void MoveTop(int index);
    void MoveBottom(int index);
    // Exchanges two rows in range; the selection keeps its index.
    void SwapItem(int a, int b);

    // --- selection, editing, look ---
    // -1..count-1; 0 otherwise.
    int SetCurSel(int index);
    int GetCurSel();
    // Highlights the rows of this time.
    void SetTimeStampSelect(int time);
    // Row height before scaling (values of 0 or less are ignored).
    void SetItemHeight(int height);
    void SetScaleValue(float scale);
    // Stores the pointer; 1.
    int SetImageList(MImageList* list);
    // The list's own "more" image from the skin folder, frames side by side; 0 on failure (none then).
    int SetMoreImage(LPCWSTR path, int frames);
    // Non-zero lets a double click open the row editor (default 0).
    void SetEditEnable(int enable) { m_bEditEnable = enable; }
    // Opens the editor over the selected row.
    void ShowEdit();
    // Sets the editor's text when it exists.
    void SetEditText(LPCWSTR text);
    // The editor's text while it is visible, else "".
    MString GetEditText();
    // The row being edited (-1: none), the hover row, the first and last rows drawn.
    int GetEditRow() { return m_nEditRow; }
    int GetHover() { return m_nHover; }
    int GetFirstVisible() { return m_nFirstVisible; }
    int GetLastVisible() { return m_nLastVisible; }
    // The editor, or null.
    CEditWindow* GetEditWindow();

protected:
    std::list<RecordItem*> m_rows;
    CriticalSection m_csRows;
    int m_nItemHeight;
    int m_nHover;
    int m_nSelect;
    int m_nTimeSelect;
    Gdiplus::ARGB m_dwHighlight;
    int m_nFirstVisible, m_nLastVisible;
    MImageList* m_pImageList;
    float m_fScaleValue;
    int m_bEditEnable;
    int m_nEditRow;
    int m_nScrollRemainder;
    std::unique_ptr<Gdiplus::Image> m_pMoreImage;  // owned
    int m_nMoreWidth, m_nMoreHeight;
    MRect m_rcMore;
    MRect m_rcIcon;

private:
    void HideEdit(int force);
    bool EditorRect(MRect& rect);
    // Scaled row height, at least 1.
    int RowHeight() const;
    // The row under pt among those drawn, or -1.
    int HitRow(MPoint pt);
    // Shows or hides the bar for the row count, sets its range; scrolls to the end on request.
    void UpdateBar(bool toEnd);
    void Rerender() { UpdateControl(1, 0); }
    RecordItem* RowLocked(int index);
    std::unique_ptr<InPlaceEditor<CEditWindow>> m_edit;
};

} // namespace Qelvo
