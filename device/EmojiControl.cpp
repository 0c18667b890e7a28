// The emoji grid: cells of pictures in wrapping rows.
#include "DeviceEmoji.h"
#include "DeviceDraw.h"
#include "HoverList.h"
#include "Manager.h"

namespace Qelvo {

EmojiControl::EmojiControl(MObject* parent, UINT id, MRect rect, int visible)
    : MPanel(parent, id, rect, visible, 1), m_nHover(-1), m_nSelect(-1) {}

EmojiControl::~EmojiControl() { HoverList::Clear(m_csItems, m_items, m_nHover, m_nSelect); }

// --- MControl ---

int EmojiControl::DrawControl(HDC& hdc, MRect) {
    // Besides painting, this lays out the grid: each cell's rectangle is set here and later used
    // for hover tests, so a change of layout reaches the pointer handling only after a redraw.
    DeviceDraw::DrawCachedFrame(*this, hdc, [this](HDC cache, int w, int) {
        Gdiplus::Graphics g(cache);
        Gdiplus::SolidBrush selected{Gdiplus::Color(Manager::GetSelectColor())};
        // Held for the whole loop, since DeleteAllItems would otherwise be able to delete a cell
        // while it is drawn.
        Lock lock(m_csItems);
        int x = 0, y = 0;
        for (size_t i = 0; i < m_items.size(); ++i) {
            EmojiItemInfo& cell = *m_items[i];
            cell.rect = MRect(x, y, x + EMOJI_CELL_SIZE, y + EMOJI_CELL_SIZE);
            if ((int)i == m_nSelect || (int)i == m_nHover)
                g.FillRectangle(&selected, x, y, EMOJI_CELL_SIZE, EMOJI_CELL_SIZE);
            // A picture larger than its cell gets a negative offset and spills over evenly: 50
            // pixels in a cell of 40 start at -5.
            DeviceDraw::DrawNatural(g, cell.image.get(), x + (EMOJI_CELL_SIZE - cell.width) / 2,
                                    y + (EMOJI_CELL_SIZE - cell.height) / 2, cell.width, cell.height);
            x += EMOJI_CELL_SIZE;
            // Wraps when another full cell would not fit. With cells of 40 and w = 100, x = 80
            // exceeds 60, so a row holds two; a control narrower than a cell still gets one per
            // row.
            if (x > w - EMOJI_CELL_SIZE) {
                x = 0;
                y += EMOJI_CELL_SIZE;
            }
        }
    });
    return 1;
}

void EmojiControl::SetControlRect(MRect rect) {
    MControl::SetControlRect(rect);
    // The number of cells in a row depends on the width, so the grid must be laid out again.
    UpdateControl(1, 0);
}

int EmojiControl::OnControlMouseMove(UINT, MPoint pt) {
    HoverList::ItemsOf<EmojiItemInfo> items(m_csItems, m_items, &EmojiItemInfo::data);
    return HoverList::Move(*this, m_nHover, pt, items, HoverList::TIP_CLEAR_WINDOW);
}

int EmojiControl::OnControlLButtonDown(UINT, MPoint pt) { return HoverList::Down(*this, m_nHover, m_nSelect, pt); }

int EmojiControl::OnControlLButtonUp(UINT, MPoint pt) { return HoverList::Up(*this, m_nHover, m_nSelect, pt); }

// --- cells ---

int EmojiControl::AddEmoji(int id, MString data, MString file) {
    // The cell is filled and its picture loaded before Append takes the lock, so file access does
    // not hold up other users of the list.
    std::unique_ptr<EmojiItemInfo> cell(new EmojiItemInfo);
    cell->id = id;
    cell->data = data;
    // A missing file, or one that does not decode, leaves the cell without picture.
    DeviceDraw::LoadSkinImage(file.GetString(), cell->image, cell->width, cell->height);
    const int index = HoverList::Append(m_csItems, m_items, std::move(cell));
    UpdateControl(1, 0);
    return index;
}

int EmojiControl::DeleteAllItems() {
    HoverList::Clear(m_csItems, m_items, m_nHover, m_nSelect);
    UpdateControl(1, 0);
    return 1;
}

void EmojiControl::SetSelectItem(int index) {
    if (HoverList::Select(m_csItems, m_items, m_nSelect, index)) UpdateControl(1, 0);
}

int EmojiControl::GetSelectItem() { return m_nSelect; }

int EmojiControl::GetSelectData(MString& data) {
    Lock lock(m_csItems);
    // InRange takes no lock itself; the one above covers the check and both reads. The answer 0
    // also stands for no selection.
    if (!HoverList::InRange(m_items, m_nSelect)) return 0;
    data = m_items[m_nSelect]->data;
    return m_items[m_nSelect]->id;
}

} // namespace Qelvo
