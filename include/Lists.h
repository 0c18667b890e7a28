// The list box family: DListBox (centred rows, clicks), MListBox (left rows
// with icons, presses) and MacroList (left rows with an action button). All
// three keep owned rows under an item lock, scroll them with the panel's
// vertical bar, highlight the row under the pointer, rename a row in an
// in-place editor and give a drag image of the hover row. ListCore holds
// what the three share; it adds no virtual operations of its own.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MPanel.h"
#include <memory>
#include <vector>

namespace Qelvo {

class CEditWindow;
class MImageList;
template <class Editor> class InPlaceEditor;

// One row of a list, owned by the list.
struct QELVO_API ListItemInfo {
    MString text;             // empty for a null text
    int image = -1;           // index into the list's image list; -1 for none
    long data = 0;            // the host's value, never interpreted
    RECT rect = {0, 0, 0, 0}; // place in the row bitmap at the last drawing
};

// Defaults of the family.
constexpr int LIST_BAR_WIDTH = 5;
constexpr int LIST_WHEEL_LINES = 10;          // a wheel step moves the bar by this many line steps
constexpr int LIST_DRAG_MAX_WIDTH = 300;
constexpr int LIST_DRAG_TEXT_PAD = 10;
constexpr int LIST_DRAG_FONT_EXTRA = 2;
constexpr Gdiplus::ARGB LIST_SELECTED_TEXT = 0xFFB8D3EF;
constexpr COLORREF LIST_GDI_TEXT = 0xEFD3B8;
constexpr int LIST_FORMAT_FLAGS = 0x1800;
constexpr int LIST_EDIT_EXTRA = 6;            // editor height over the font size

constexpr int DLIST_ITEM_HEIGHT = 36;
constexpr int DLIST_ICON_WIDTH = 60;
constexpr Gdiplus::ARGB DLIST_TEXT_COLOR = 0xFFB8D3EF;
constexpr COLORREF DLIST_EDIT_BK = 0xFFFFFF;
constexpr COLORREF DLIST_EDIT_TEXT = 0x050505;
constexpr int DLIST_EDIT_INSET = 6;
constexpr int DLIST_EDIT_FRAMES = 4;

constexpr int MLIST_ITEM_HEIGHT = 30;
constexpr int MLIST_ICON_WIDTH = 30;
constexpr Gdiplus::ARGB MLIST_TEXT_COLOR = 0xFEFFFFFF;
constexpr COLORREF MLIST_EDIT_BK = 0xF8F8F7;
constexpr int MLIST_EDIT_LEFT = 3;
constexpr int MLIST_EDIT_RIGHT = 1;
constexpr int MLIST_TEXT_X = 5;
constexpr int MLIST_ICON_X = 5;
constexpr int MLIST_FRAME_CORNER = 6;
constexpr int MLIST_TEXT_HINT = 5;

constexpr int MACRO_TEXT_LEFT = 15;
constexpr int MACRO_TEXT_RIGHT = 50;
constexpr int MACRO_ACTION_RIGHT = 15;
constexpr int MACRO_EDIT_LIMIT = 30;
constexpr int MACRO_SELECTED_FRAME = 2;

// What the three lists share: rows, the item API, the bar, layout, hover,
// wheel, editing and the drag image. Not made on its own.
class QELVO_API ListCore : public MPanel {
public:
    virtual ~ListCore();

    // --- rows (indices 0-based; bad indices answer 0, -1 or "" and change nothing) ---
    // InsertString (-1, text, image, 0).
    int AddString(LPCWSTR text, int image);
    // InsertString (-1, text, image, data).
    int AddString(LPCWSTR text, long data, int image);
    // Appends (-1) or inserts before index; count - 1 after it, -1 for a bad index.
    int InsertString(int index, LPCWSTR text, int image, long data);
    int GetItemCount();
    // A copy of the row's text; empty out of range.
    MString GetItemText(int index);
    // Replaces the text (null: empty); 1, or 0 out of range. No repaint.
    int ModifyItemString(int index, LPCWSTR text);
    int SetItemData(int index, long data);
    // The row's data; 0 out of range.
    long GetItemData(int index);
    // First row whose text equals text exactly; -1 (also for null).
    int FindString(LPCWSTR text);
    // First row with this data; -1.
    int FindItemData(long data);
    // Exchanges two rows; the edited row's editor follows its row.
    void SwapItem(int a, int b);
    // Deletes a row; hover and selection -1; 1, or 0 out of range.
    int DeleteItem(int index);
    // Deletes every row and hides the bar; 1.
    int DeleteAllItems();
    // (0, 0, 0, 0) for every index.
    MRect GetItemRect(int index);

    // --- selection and look ---
    // -1 .. count - 1; 1 when stored or unchanged, 0 otherwise.
    int SetCurSel(int index);
    int GetCurSel();
    // Selects the first row with data; its index or -1.
    int SetCurData(long data);
    // Row height; values below 1 are ignored.
    void SetItemHeight(int height);
    int GetItemHeight() { return m_nItemHeight; }
    // The icons' list (not owned); 1.
    int SetImageList(MImageList* list);
    // Non-zero makes in-place editing possible.
    void EnableShowEdit(int enable);
    // Opens the editor over the selected row.
    void ShowEdit();

    // --- state of the last drawing ---
    int GetHoverItem() { return m_nHover; }
    int GetFirstVisible() { return m_nFirst; }
    int GetLastVisible() { return m_nLast; }
    int GetScrollRemainder() { return m_nRemainder; }
    // The row being edited; -1 while no edit is open.
    int GetEditItem() { return m_nEditRow; }
    // The editor, or null before the first edit.
    CEditWindow* GetEditWindow();

    // --- MControl ---
    // 0 while hidden; the rectangle less the bar's strip.
    int PtInRect(MPoint pt) override;
    // Gaining: 1; losing: the edit is committed and closed, a repaint; 0 while disabled.
    int SetControlFocus(int focus) override;
    // A bar's move repaints; every notice then goes to the parent.
    LRESULT OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) override;
    // Places the bars, then the bar follows the rows.
    void SetControlRect(MRect rect) override;
    // The hover row's image (selected first), at most 300 wide; null without one.
    HBITMAP GetControlDropBitmap() override;
    // The hover row follows the pointer.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // Selects the row (and opens the editor where the list does so).
    int OnControlLButtonDblClk(UINT flags, MPoint pt) override;
    // Ten line steps of the bar, clamped; 0 when the rows fit.
    int OnControlScroll(int type, UINT direction, MPoint pt) override;

    // How the three lists differ in what the core does for them.
    struct Style {
        int editLeft;           // editor inset from the row's left
        int editRight;          // editor inset from the row's right
        int editLimit;          // characters the editor takes
        COLORREF editBk;
        bool editTextIsList;    // editor text in the list's text colour, else editText
        COLORREF editText;
        bool editSmallFonts;    // the 8 and 14 pixel font rules
        bool editIconShift;     // an image list moves the editor past the icon column
        bool dblClkEdits;       // a double click opens the editor
    };

protected:
    ListCore(MObject* parent, UINT id, MRect rect, int visible, int itemHeight, int iconWidth, const Style& style);

    // Row height used for layout and range (at least 1).
    int RowHeight() const;
    // True when pt lies in the list's rectangle.
    bool Inside(MPoint pt) { return m_rcControl.PtInRect(pt) != 0; }
    // The row whose drawn rectangle holds the window point, among the drawn rows; -1.
    int RowAt(MPoint pt);
    // The row's drawn rectangle in window coordinates; empty when not drawn.
    MRect ScreenRect(int index);
    // The re-render: layout, background, paint of each visible row (its rect set), copy.
    using RowPainter = void (*)(ListCore& list, Gdiplus::Graphics& g, HDC mem, int row, const ListItemInfo& item,
                                int w);
    int RenderRows(HDC& hdc, RowPainter paint);
    // Shows or hides the bar by the rows' height, then its maximum.
    void UpdateBar();
    // Ends an edit (force: also on the selected row). False when host code deleted the list.
    bool HideEdit(int force);
    // The editor's rectangle; empty without an edit row.
    MRect GetTextRect();
    // Closes an open editor without commit.
    void DropEdit();
    // Loads a skin file as the control image (frames at least 1); 1, or 0 (image null).
    int LoadOwnImage(LPCWSTR path, int frames);
    // Loads a skin file as the four-frame edit image; 1, or 0.
    int LoadEditImage(LPCWSTR path);
    // The selected row's data; 0 without selection.
    long CurData();
    // The right-release rule shared by DListBox and MacroList.
    int RightUpAnyRow(MPoint pt);
    // The left-press rule shared by DListBox and MacroList.
    int LeftDownSelect(MPoint pt);
    // GDI text of a row into a rectangle of the row bitmap.
    void DrawGdiText(HDC mem, const MString& text, RECT rect, UINT format);

    std::vector<std::unique_ptr<ListItemInfo>> m_items;
    CriticalSection m_csItems;
    int m_nItemHeight;
    int m_nHover;
    int m_nSelect;
    Gdiplus::ARGB m_hoverColor;
    Gdiplus::ARGB m_selectColor;
    std::unique_ptr<Gdiplus::SolidBrush> m_pSelTextBrush;
    std::unique_ptr<Gdiplus::StringFormat> m_pFormat;
    int m_nFirst;
    int m_nLast;
    int m_nIconWidth;
    MImageList* m_pImageList;
    float m_fScale;
    int m_bEditEnable;
    int m_nEditRow;
    int m_nRemainder;
    std::unique_ptr<Gdiplus::Image> m_pEditImage;
    int m_nEditFrameW;
    int m_nEditFrameH;
    std::unique_ptr<InPlaceEditor<CEditWindow>> m_edit;
    std::unique_ptr<Gdiplus::Image> m_pOwnImage;  // a control image loaded by the list itself
    Style m_style;
};

// Centred rows; a click reports NOTIFY_CLICK, a right press opens the editor.
class QELVO_API DListBox : public ListCore {
public:
    DListBox(MObject* parent, UINT id, MRect rect, int visible);
    ~DListBox() override;

    long GetCurData() { return CurData(); }
    // Loads the edit image (four frames); stored, not drawn.
    int SetEditImage(LPCWSTR path, int unused);

    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    int OnControlRButtonDown(UINT flags, MPoint pt) override;
    int OnControlRButtonUp(UINT flags, MPoint pt) override;
    // --- MControlFont ---
    // Loads the skin file directly as the control image (stored, not drawn).
    int SetImage(LPCWSTR path, int frames) override;
    using MControlFont::SetImage;
};

// Left rows with an icon column and GDI+ text; presses report NOTIFY_PRESS,
// the edited row shows the control image's second frame as its frame.
class QELVO_API MListBox : public ListCore {
public:
    MListBox(MObject* parent, UINT id, MRect rect, int visible);
    ~MListBox() override;

    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    int OnControlRButtonUp(UINT flags, MPoint pt) override;
};

// Left rows each with an action button (the control image); a release on it
// reports NOTIFY_SUBCLICK. Rows are laid out at the scaled row height.
class QELVO_API MacroList : public ListCore {
public:
    MacroList(MObject* parent, UINT id, MRect rect, int visible);
    ~MacroList() override;

    long GetCurData() { return CurData(); }
    int SetEditImage(LPCWSTR path, int unused);
    // Stores the scale of the row height; applies at the next SetRect.
    void SetScaleValue(float scale) { m_fScale = scale; }
    float GetScaleValue() { return m_fScale; }
    // The action button's place inside a row.
    MRect GetActionRect() { return m_rcAction; }

    // --- MControl ---
    int DrawControl(HDC& hdc, MRect clip) override;
    void SetControlRect(MRect rect) override;
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    int OnControlLButtonUp(UINT flags, MPoint pt) override;
    int OnControlRButtonUp(UINT flags, MPoint pt) override;
    // --- MControlFont ---
    // Loads the skin file directly as the action button's strip.
    int SetImage(LPCWSTR path, int frames) override;
    using MControlFont::SetImage;

private:
    RECT m_rcAction;
};

} // namespace Qelvo
