// The emoji grid: pictures of 50 x 50 pixels in rows that wrap at the
// control's width, each with an id and a data string. The hovered cell's data
// shows as tooltip; presses and releases report the cell's index, and the
// host reads the selected cell's id and data.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MPanel.h"
#include <memory>
#include <vector>

namespace Qelvo {

// Side of a grid cell.
constexpr int EMOJI_CELL_SIZE = 50;

// One cell of the grid.
struct EmojiItemInfo {
    int id = 0;                            // the host's id
    MString data;                          // the host's data, also the cell's tooltip
    std::unique_ptr<Gdiplus::Image> image;  // owned; null when the file is missing or does not decode
    int width = 0;                         // the picture's size, 0 x 0 without one
    int height = 0;
    RECT rect = {};                        // relative to the control, set when the grid is drawn
};

class QELVO_API EmojiControl : public MPanel {
public:
    // An always enabled grid without cells.
    EmojiControl(MObject* parent, UINT id, MRect rect, int visible);
    // Deletes every cell with its picture.
    ~EmojiControl() override;

    // --- MControl ---
    // The cells in rows, the hover and selected cells filled, each picture centred in its cell.
    int DrawControl(HDC& hdc, MRect clip) override;
    // Stores the rectangle and repaints when visible; the scroll bars stay where they are.
    void SetControlRect(MRect rect) override;
    // Hover and tooltip of the cell under the pointer.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // Selects the hover cell (or -1) and sends NOTIFY_PRESS with it; 1.
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // After a press sends NOTIFY_CLICK with the cell under the pointer (or -1); 1.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;

    // --- cells ---
    // Appends a cell with the skin folder's picture file (none when it is missing) and repaints; its index.
    int AddEmoji(int id, MString data, MString file);
    // Deletes every cell; hover and selection -1; repaints; 1.
    int DeleteAllItems();
    // Stores a selection (-1 for none) and repaints; an index outside the cells changes nothing.
    void SetSelectItem(int index);
    // The selected cell, -1 for none.
    int GetSelectItem();
    // The selected cell's id, its data copied to data; 0 (data untouched) without a selection.
    int GetSelectData(MString& data);

protected:
    std::vector<std::unique_ptr<EmojiItemInfo>> m_items;
    CriticalSection m_csItems;
    int m_nHover;
    int m_nSelect;
};

} // namespace Qelvo
