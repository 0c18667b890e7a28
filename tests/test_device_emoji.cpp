// The emoji grid: wrapping at the control's width, pictures centred in their
// cells, cells without pictures, the hover fill and tooltip, presses and
// releases through a frame, the selected cell's id and data; bad calls; no
// GDI leaks.
#include "DeviceTestHost.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>
#include <memory>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

constexpr COLORREF CANVAS = RGB(10, 200, 10);
// Used for the hovered as well as the selected cell.
constexpr COLORREF SELECTED = RGB(0x78, 0xA6, 0xD8);

// Writes one picture smaller than a 50 x 50 cell, one larger, and a file that has a picture's name
// but holds text. Create it before adding emojis that name these files. The stream closes when the
// constructor ends, so the broken file is complete by then.
struct EmojiFiles {
    EmojiFiles() {
        MakeSkinPng(L"emoji_small.png", 32, 24, [](int, int) { return 0xFFC00000u; });
        MakeSkinPng(L"emoji_large.png", 60, 60, [](int, int) { return 0xFF0000C0u; });
        std::ofstream broken(std::wstring(SkinFolder() + L"emoji_broken.png").c_str(), std::ios::binary);
        broken << "not a picture";
    }
};

} // namespace

// Cells are 50 pixels wide. A width of 199 holds three because a fourth needs 200, and a width of
// 49 still gets one cell per row instead of none.
TEST(EmojiControl, RowsWrapWhereTheNextCellWouldNotFit) {
    struct Case {
        int width;
        int perRow;
    } cases[] = {{180, 3}, {200, 4}, {199, 3}, {49, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        RecorderParent parent;
        EmojiControl grid(&parent, 4, MRect(20, 10, 20 + c.width, 310), 1);
        // The missing pictures show that the layout depends on the cells alone.
        for (int i = 0; i < 6; ++i) grid.AddEmoji(i, MString(L"d"), MString(L"no_such_emoji.png"));
        Canvas canvas(300, 330, CANVAS);
        canvas.Draw(grid);
        for (int i = 0; i < 6; ++i) {
            // For a width of 180, cell 4 is in column 1 of row 1, so its corner is (70, 60).
            const MPoint corner(20 + (i % c.perRow) * 50, 10 + (i / c.perRow) * 50);
            // In the control 49 pixels wide the cell is cut off, so its last column is 48 and not
            // 49.
            const MPoint last(corner.x + std::min(49, c.width - 1), corner.y + 49);
            EXPECT_EQ(std::make_pair(i, i), PressRelease(grid, parent, corner, last)) << "cell " << i;
        }
    }
}

TEST(EmojiControl, PicturesAreCentredAndCellsWithoutPictureStillCount) {
    EmojiFiles files;
    RecorderParent parent;
    EmojiControl grid(&parent, 4, MRect(0, 0, 200, 100), 1);
    // AddEmoji returns the index of the new cell, also when the picture is missing or unreadable.
    EXPECT_EQ(0, grid.AddEmoji(1, MString(L"small"), MString(L"emoji_small.png")));
    EXPECT_EQ(1, grid.AddEmoji(2, MString(L"large"), MString(L"emoji_large.png")));
    EXPECT_EQ(2, grid.AddEmoji(3, MString(L"missing"), MString(L"no_such_emoji.png")));
    EXPECT_EQ(3, grid.AddEmoji(4, MString(L"broken"), MString(L"emoji_broken.png")));
    Canvas canvas(200, 100, CANVAS);
    canvas.Draw(grid);
    // 32 x 24 at (9, 13) of its cell.
    EXPECT_EQ(RGB(0xC0, 0, 0), canvas.At(9, 13));
    // The offsets are (50 - 32) / 2 = 9 and (50 - 24) / 2 = 13, so the last picture pixel is at (9
    // + 31, 13 + 23) = (40, 36).
    EXPECT_EQ(RGB(0xC0, 0, 0), canvas.At(40, 36));
    EXPECT_EQ(CANVAS, canvas.At(8, 13));
    EXPECT_EQ(CANVAS, canvas.At(9, 12));
    EXPECT_EQ(CANVAS, canvas.At(41, 36));
    // 60 x 60 at (-5, -5) of the second cell: over its neighbour, clipped by the control.
    EXPECT_EQ(RGB(0, 0, 0xC0), canvas.At(45, 0));
    // (50 - 60) / 2 = -5 puts the picture at x = 45..104 and y = -5..54, of which the lines above
    // 0 are clipped.
    EXPECT_EQ(RGB(0, 0, 0xC0), canvas.At(104, 54));
    EXPECT_EQ(CANVAS, canvas.At(44, 20));
    EXPECT_EQ(CANVAS, canvas.At(105, 20));
    // The cells without picture take their places and are hit, hovered and reported.
    EXPECT_EQ(CANVAS, canvas.At(125, 25));
    EXPECT_EQ(std::make_pair(2, 2), PressRelease(grid, parent, MPoint(125, 25), MPoint(126, 26)));
    // This click also selects cell 3, which the selection fill and GetSelectData below rely on.
    EXPECT_EQ(std::make_pair(3, 3), PressRelease(grid, parent, MPoint(175, 25), MPoint(175, 25)));
    grid.OnControlMouseMove(0, MPoint(125, 25));
    canvas.Draw(grid);
    EXPECT_EQ(SELECTED, canvas.At(125, 25)) << "hover fill";
    EXPECT_EQ(SELECTED, canvas.At(175, 25)) << "selection fill";
    EXPECT_EQ(CANVAS, canvas.At(80, 80));
    MString data(L"untouched");
    // The return value is the id given to AddEmoji, 4, not the cell index 3.
    EXPECT_EQ(4, grid.GetSelectData(data));
    EXPECT_EQ(L"broken", std::wstring(data));
}

// The grid starts at (10, 10), so cell 0 covers 10..60 and cell 1 covers 60..110 across; both end
// at y = 60.
TEST(EmojiControl, HoverTooltipAndClickThroughTheFrame) {
    EmojiFiles files;
    PanelHost host;
    EmojiControl* grid = nullptr;
    host.build = [&](PanelHost& h) {
        grid = static_cast<EmojiControl*>(h.Make(L"EmojiControl", 50, MRect(10, 10, 160, 110)));
        grid->AddEmoji(7, MString(L"smile"), MString(L"emoji_small.png"));
        grid->AddEmoji(8, MString(L"wink"), MString(L"no_such_emoji.png"));
    };
    host.Open(100, 100, 200, 150);
    ASSERT_NE(nullptr, grid);
    host.Paint();
    // As in the key list, the first move only sets the hover and the second brings the tooltip.
    host.Move(80, 30);
    host.Move(81, 30);
    EXPECT_EQ(L"wink", TooltipText(host.hwnd)) << "a cell without picture shows its data";
    host.Paint();
    EXPECT_EQ(SELECTED, host.Pixel(62, 12));
    // The small picture starts at (19, 23), so (12, 12) shows the bare cell.
    EXPECT_NE(SELECTED, host.Pixel(12, 12));
    host.Move(30, 30);
    EXPECT_EQ(L"", TooltipText(host.hwnd));
    EXPECT_EQ(0, host.frame.GetPaintManager()->GetTooltipCtrlID());

    host.frame.log.Clear();
    host.Move(30, 40);
    host.Down(30, 40);
    // y = 80 is below the cells but still inside the control, which reaches to 110.
    host.Move(30, 80);  // below the cells
    host.Up(30, 80);
    auto notes = host.frame.log.Notices();
    ASSERT_EQ(2u, notes.size());
    EXPECT_EQ(50u, notes[0].id);
    EXPECT_EQ(0, (int)notes[0].wParam);
    EXPECT_EQ(-1, (int)notes[1].wParam);
    MString data(L"untouched");
    // With nothing selected the result is 0 and the string is not touched, so an id of 0 could not
    // be told from no selection.
    EXPECT_EQ(0, grid->GetSelectData(data)) << "no selection after a release off the cells";
    EXPECT_EQ(L"untouched", std::wstring(data));
    host.Click(80, 30);
    EXPECT_EQ(8, grid->GetSelectData(data));
    EXPECT_EQ(L"wink", std::wstring(data));
}

TEST(EmojiControl, BadCalls) {
    RecorderParent parent;
    EmojiControl grid(&parent, 4, MRect(0, 0, 200, 100), 1);
    MString data(L"kept");
    EXPECT_EQ(0, grid.GetSelectData(data));
    EXPECT_EQ(0, grid.AddEmoji(1, MString((LPCWSTR) nullptr), MString((LPCWSTR) nullptr)));
    EXPECT_EQ(1, grid.AddEmoji(2, MString(L"x"), MString(L"")));
    parent.log.Clear();
    // Two cells exist, so 2 is the first index past the end.
    for (int index : {-2, 2, 99}) {
        grid.SetSelectItem(index);
        EXPECT_EQ(-1, grid.GetSelectItem()) << index;
    }
    EXPECT_EQ(0u, parent.log.Updates().size());
    EXPECT_EQ(0, grid.GetSelectData(data));
    EXPECT_EQ(L"kept", std::wstring(data));
    grid.SetSelectItem(0);
    EXPECT_EQ(1, grid.GetSelectData(data));
    // Cell 0 was added with null data, so the earlier "kept" is replaced by an empty string.
    EXPECT_EQ(L"", std::wstring(data));
    EXPECT_EQ(1, grid.DeleteAllItems());
    EXPECT_EQ(-1, grid.GetSelectItem());
    EXPECT_EQ(0, grid.GetSelectData(data));
    EmojiControl narrow(&parent, 5, MRect(0, 0, 0, 0), 1);
    narrow.AddEmoji(1, MString(L"x"), MString(L"no_such_emoji.png"));
    Canvas canvas(10, 10, CANVAS);
    canvas.Draw(narrow);  // an empty control draws nothing
    EXPECT_EQ(CANVAS, canvas.At(0, 0));
}

// Deleting the cells and filling the grid again within one round covers pictures released by
// DeleteAllItems as well as those released with the control. The files are written once, outside
// the round.
TEST(EmojiControl, MadeAndDeletedInLoopsLeaksNoGdiObjects) {
    EmojiFiles files;
    RecorderParent parent;
    Canvas canvas(200, 100, CANVAS);
    auto round = [&] {
        EmojiControl grid(&parent, 4, MRect(0, 0, 200, 100), 1);
        grid.AddEmoji(1, MString(L"a"), MString(L"emoji_small.png"));
        grid.AddEmoji(2, MString(L"b"), MString(L"emoji_large.png"));
        canvas.Draw(grid);
        grid.DeleteAllItems();
        grid.AddEmoji(3, MString(L"c"), MString(L"emoji_small.png"));
        canvas.Draw(grid);
    };
    EXPECT_TRUE(LeavesNoGdiObjects(round));
}
