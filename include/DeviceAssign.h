// The assignment panels of a mouse's settings: MouseKeyCtrl lists the keys
// that can be assigned, one row each, and MouseCtrl draws callouts from the
// buttons of a mouse picture to labels naming their assignments. Both show
// the hovered item's text as tooltip and report presses and releases with the
// item's index; their layout constants are multiplied by a scale value.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MPanel.h"
#include <memory>
#include <vector>

namespace Qelvo {

// ===== key assignment list =====

// Row height before scaling, gap below each row, and the name column's edges.
constexpr int MOUSEKEY_ITEM_HEIGHT = 27;
constexpr int MOUSEKEY_ROW_GAP = 5;
constexpr int MOUSEKEY_NAME_LEFT = 10;
constexpr int MOUSEKEY_DESC_LEFT = 80;
// Row fills (ARGB) and the text colour (COLORREF) of the hover or selected row.
constexpr Gdiplus::ARGB MOUSEKEY_ROW_FILL = 0xFF212D3B;
constexpr Gdiplus::ARGB MOUSEKEY_ROW_HOT_FILL = 0xFF3D556D;
constexpr COLORREF MOUSEKEY_HOT_TEXT = 0xEFD3B8;

// One row of a key list.
struct MouseKeyItemInfo {
    MString name;         // short key name, left column
    MString description;  // longer text beside it, also the row's tooltip
    int keyValue = 0;     // the host's code for the key
    RECT rect = {};       // relative to the control, set when the row is drawn
};

class QELVO_API MouseKeyCtrl : public MPanel {
public:
    // An always enabled list without rows; text colour DEFAULT_TEXT_COLOR.
    MouseKeyCtrl(MObject* parent, UINT id, MRect rect, int visible);
    // Deletes every row.
    ~MouseKeyCtrl() override;

    // --- MControl ---
    // Rows with their fills, names and descriptions, top to bottom.
    int DrawControl(HDC& hdc, MRect clip) override;
    // Stores the rectangle and repaints when visible; the scroll bars stay where they are.
    void SetControlRect(MRect rect) override;
    // Hover and tooltip of the row under the pointer.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // Selects the hover row (or -1) and sends NOTIFY_PRESS with it; 1.
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // After a press sends NOTIFY_CLICK with the row under the pointer (or -1); 1.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;

    // --- rows ---
    // Appends a row (null texts are empty) and repaints; the new row's index.
    int AddItem(MString name, MString description, int keyValue);
    // Deletes every row; hover and selection -1; repaints; 1.
    int DeleteAllItems();
    // Stores a selection (-1 for none) and repaints; an index outside the rows changes nothing.
    void SetSelectItem(int index);
    // The selected row, -1 for none.
    int GetSelectItem();
    // The row's key value; 0 out of range.
    int GetItemKeyValue(int index);
    // The row's key name; empty out of range.
    MString GetItemKeyName(int index);
    // The first row with keyValue takes the description; repaints in any case; 1.
    int SetItemKeyDesc(int keyValue, MString description);
    // Replaces a row's name (repainting) when the index is valid and the name differs.
    void SetItemText(int index, MString name);
    // Stores the scale of heights and columns (used from the next drawing on).
    void SetScaleValue(float scale);

protected:
    std::vector<std::unique_ptr<MouseKeyItemInfo>> m_items;
    CriticalSection m_csItems;
    int m_nItemHeight;
    int m_nHover;
    int m_nSelect;
    float m_fScale;
};

// ===== mouse-button callouts =====

// Side value that puts the label to the right of the line (any other: left).
constexpr int MOUSECTRL_SIDE_RIGHT = 1;
// Label box size and its distance from the line's end, dot diameter, before scaling.
constexpr int MOUSECTRL_LABEL_GAP = 1;
constexpr int MOUSECTRL_LABEL_WIDTH = 86;
constexpr int MOUSECTRL_LABEL_HALF_HEIGHT = 13;
constexpr int MOUSECTRL_DOT_DIAMETER = 4;
// Nine-grid corner of the label strip, its frames (0 plain, 1 hot).
constexpr int MOUSECTRL_LABEL_CORNER = 6;
constexpr int MOUSECTRL_LABEL_FRAMES = 2;
// Line and dot colours of a plain callout, and of the hover or selected one.
constexpr Gdiplus::ARGB MOUSECTRL_PLAIN_COLOUR = 0xFF212D3B;
constexpr Gdiplus::ARGB MOUSECTRL_HOT_PEN = 0xFFFBFBFB;
constexpr Gdiplus::ARGB MOUSECTRL_HOT_DOT = 0xFFFFFFFF;
// A label whose text holds this (case-sensitive) is drawn one pixel higher.
constexpr const wchar_t* MOUSECTRL_LIFTED_WORD = L"Button";

// One callout: a line from point 1 (left end) to point 2 (right end), a dot
// on the button's end and a label at the other end.
struct MouseItemInfo {
    MString text;      // the assignment shown in the label, also its tooltip
    int keyValue = 0;  // the host's code for the button
    int side = 0;      // MOUSECTRL_SIDE_RIGHT: label right of point 2; else left of point 1
    POINT point1 = {};
    POINT point2 = {};
    RECT rect = {};    // label, relative to the control, set when drawn
};

class QELVO_API MouseCtrl : public MPanel {
public:
    // An always enabled control without callouts; text colour DEFAULT_TEXT_COLOR.
    MouseCtrl(MObject* parent, UINT id, MRect rect, int visible);
    // Deletes every callout.
    ~MouseCtrl() override;

    // --- MControl ---
    // Lines, dots, label boxes (frame 0 or 1 of the image strip) and texts.
    int DrawControl(HDC& hdc, MRect clip) override;
    // Stores the rectangle only: no repaint, no scroll-bar layout.
    void SetControlRect(MRect rect) override;
    // Hover and tooltip of the label under the pointer.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // Selects the hover callout (or -1) and sends NOTIFY_PRESS with it; 1.
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // After a press sends NOTIFY_CLICK with the callout under the pointer (or -1); 1.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;

    // --- callouts ---
    // Appends a callout (design pixels) and repaints; its index.
    int AddItem(MString text, int keyValue, int side, POINT point1, POINT point2);
    // Deletes every callout; hover and selection -1; repaints; 1.
    int DeleteAllItems();
    // Number of callouts.
    int GetItemCount();
    // The callout's key value; 0 out of range.
    int GetItemKeyValue(int index);
    // Replaces a label's text (repainting) when the index is valid and the text differs.
    void SetItemText(int index, MString text);
    // Stores a selection (-1 for none) and repaints; an index outside the callouts changes nothing.
    void SetSelectItem(int index);
    // The selected callout, -1 for none.
    int GetSelectItem();
    // Stores the scale of all geometry (used from the next drawing on).
    void SetScaleValue(float scale);

protected:
    std::vector<std::unique_ptr<MouseItemInfo>> m_items;
    CriticalSection m_csItems;
    int m_nHover;
    int m_nSelect;
    float m_fScale;
};

} // namespace Qelvo
