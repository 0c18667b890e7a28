// The assignment panels: the key list's rows and gaps at two scales, its
// fills and text colours, presses and releases through a frame, the hover
// tooltip; the callouts' labels on both sides at two scales, their hot areas,
// dots, label strip, the lifted "Button" labels; bad calls; no GDI leaks.
#include "DeviceTestHost.h"
#include <gtest/gtest.h>
#include <memory>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// The green background matches none of the fills below, so a pixel that still has this colour was
// left alone by the control.
constexpr COLORREF CANVAS = RGB(10, 200, 10);
constexpr COLORREF PLAIN_FILL = RGB(0x21, 0x2D, 0x3B);
// Hovered and selected rows share this one fill, so the tests tell the two states apart by row
// position and not by colour.
constexpr COLORREF HOT_FILL = RGB(0x3D, 0x55, 0x6D);

// A list of n rows with key values 100, 101, ...
std::unique_ptr<MouseKeyCtrl> KeyList(RecorderParent& parent, int rows, MRect rect = MRect(0, 0, 300, 200)) {
    std::unique_ptr<MouseKeyCtrl> list(new MouseKeyCtrl(&parent, 7, rect, 1));
    for (int i = 0; i < rows; ++i)
        list->AddItem(MString(L"K"), MString(L"description"), 100 + i);
    return list;
}

// A design value at a scale, cut toward zero.
int DeviceScaled(int value, float scale) { return (int)((float)value * scale); }

} // namespace

// ---------------------------------------------------------------- key list

TEST(MouseKeyCtrl, RowsAndGapsAtTwoScales) {
    struct Case {
        float scale;
        int rowHeight, step;
    } cases[] = {{1.0f, 27, 32}, {1.5f, 40, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        RecorderParent parent;
        // The rectangle is offset from the canvas origin, so rows must be placed from the
        // control's own top: at 20, 52 and 84 for scale 1.0, at 20, 65 and 110 for scale 1.5.
        auto list = KeyList(parent, 3, MRect(10, 20, 210, 220));
        list->SetScaleValue(c.scale);
        Canvas canvas(260, 260, CANVAS);
        canvas.Draw(*list);
        for (int k = 0; k < 3; ++k) {
            const int top = 20 + k * c.step;
            // Probing the first and last line of both the row and its gap makes an error of a
            // single pixel in either height fail.
            EXPECT_EQ(PLAIN_FILL, canvas.At(15, top)) << "row " << k << " first line";
            EXPECT_EQ(PLAIN_FILL, canvas.At(205, top + c.rowHeight - 1)) << "row " << k << " last line";
            EXPECT_EQ(CANVAS, canvas.At(15, top + c.rowHeight)) << "gap under row " << k;
            EXPECT_EQ(CANVAS, canvas.At(15, top + c.step - 1)) << "gap under row " << k;
            // Hits: the row's lines belong to it, the gap to no row.
            EXPECT_EQ(std::make_pair(k, k), PressRelease(*list, parent, MPoint(50, top), MPoint(50, top + c.rowHeight - 1)));
            // The pair holds the index reported by the press, then the one reported by the
            // release; -2 stands for a release without a click notice.
            EXPECT_EQ(std::make_pair(-1, -2), PressRelease(*list, parent, MPoint(50, top + c.rowHeight), MPoint(50, top + c.rowHeight)))
                << "a press in a gap reports -1 and its release nothing";
        }
        // This is y = 116 or y = 155. Both lie above the control's bottom at 220, so the bare
        // canvas here is not the result of clipping.
        EXPECT_EQ(CANVAS, canvas.At(15, 20 + 3 * c.step)) << "nothing below the last row";
    }
}

TEST(MouseKeyCtrl, HoverAndSelectionAreFilledAndTextColourIsForPlainRowsOnly) {
    RecorderParent parent;
    auto list = KeyList(parent, 3);
    list->SetTextColor(Gdiplus::Color(0xFFFF0000));  // pure red names on plain rows
    list->SetSelectItem(2);
    Canvas canvas(300, 200, CANVAS);
    // The first drawing gives the rows their rectangles. Without it the mouse move below would
    // find no row to hover.
    canvas.Draw(*list);
    list->OnControlMouseMove(0, MPoint(150, 5));  // hover row 0, laid out by the drawing
    canvas.Draw(*list);
    // The rows start at 0, 32 and 64, so these probes hit the second line of each: hovered, plain
    // and selected. They sit near the right edge, away from the short texts.
    EXPECT_EQ(HOT_FILL, canvas.At(295, 1));
    EXPECT_EQ(PLAIN_FILL, canvas.At(295, 33));
    EXPECT_EQ(HOT_FILL, canvas.At(295, 65));
    // Wide limits accept glyph edges that are blended with the fill. The green canvas and the dark
    // fills both fail the red test, so a match can only come from text.
    auto reddish = [](COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 90 && GetBValue(c) < 90; };
    EXPECT_TRUE(canvas.Any(MRect(0, 32, 300, 59), reddish)) << "plain row in the host's colour";
    EXPECT_FALSE(canvas.Any(MRect(0, 0, 300, 27), reddish)) << "hover row keeps its own colour";
    EXPECT_FALSE(canvas.Any(MRect(0, 64, 300, 91), reddish)) << "selected row keeps its own colour";
}

// The list starts at y = 20, so row 0 covers 20..47, row 1 covers 52..79, and the gaps are the
// five lines after each. Mouse positions are in the panel's coordinates, not the list's.
TEST(MouseKeyCtrl, PressOnARowReleaseInAGapThroughTheFrame) {
    PanelHost host;
    MouseKeyCtrl* list = nullptr;
    // The pointer is filled in while the panel is being built, which is why it is checked after
    // Open before any use.
    host.build = [&](PanelHost& h) {
        list = static_cast<MouseKeyCtrl*>(h.Make(L"MouseKeyCtrl", 31, MRect(20, 20, 320, 220)));
        list->AddItem(MString(L"A"), MString(L"first key"), 1);
        list->AddItem(MString(L"B"), MString(L"second key"), 2);
    };
    host.Open(100, 100, 360, 260);
    ASSERT_NE(nullptr, list);
    host.Paint();
    // Clearing after the paint leaves only what the mouse input causes in the log.
    host.frame.log.Clear();
    host.Move(60, 55);  // row 1 (52..79)
    host.Down(60, 55);
    host.Move(60, 81);  // the gap under it
    host.Up(60, 81);
    auto notes = host.frame.log.Notices();
    // A press that hit a row is followed by a click notice even when the release misses; the click
    // then carries -1 and nothing gets selected.
    ASSERT_EQ(2u, notes.size());
    EXPECT_EQ(31u, notes[0].id);
    EXPECT_EQ((UINT)NOTIFY_PRESS, notes[0].code);
    EXPECT_EQ(1, (int)notes[0].wParam);
    EXPECT_EQ((UINT)NOTIFY_CLICK, notes[1].code);
    EXPECT_EQ(-1, (int)notes[1].wParam);
    EXPECT_EQ(-1, list->GetSelectItem());

    host.frame.log.Clear();
    host.Move(60, 49);  // gap above row 1
    host.Down(60, 49);
    host.Up(60, 49);
    ASSERT_EQ(1u, host.frame.log.Notices().size());
    EXPECT_EQ((UINT)NOTIFY_PRESS, host.frame.log.Notices()[0].code);
    EXPECT_EQ(-1, (int)host.frame.log.Notices()[0].wParam);

    host.Click(60, 25);
    EXPECT_EQ(0, list->GetSelectItem());
    host.Paint();
    EXPECT_EQ(HOT_FILL, host.Pixel(310, 22)) << "the selected row is drawn hot on screen";
}

// Rows 0 and 2 share key value 7 on purpose, to show which of them a description change reaches.
// With the control at the origin the rows cover 0..27, 32..59 and 64..91.
TEST(MouseKeyCtrl, TooltipFromTheSecondMoveClearedInAnotherRowUpdatedByDescription) {
    PanelHost host;
    MouseKeyCtrl* list = nullptr;
    host.build = [&](PanelHost& h) {
        list = static_cast<MouseKeyCtrl*>(h.Make(L"MouseKeyCtrl", 32, MRect(0, 0, 300, 200)));
        list->AddItem(MString(L"A"), MString(L"first key"), 7);
        list->AddItem(MString(L"B"), MString(L"second key"), 8);
        list->AddItem(MString(L"C"), MString(L"third key"), 7);
    };
    host.Open(100, 100, 300, 200);
    ASSERT_NE(nullptr, list);
    host.Paint();
    PaintManager* pm = host.frame.GetPaintManager();
    host.Move(50, 10);
    EXPECT_EQ(L"", TooltipText(host.hwnd)) << "the first move only makes the row hover";
    host.Move(52, 11);
    EXPECT_EQ(L"first key", TooltipText(host.hwnd));
    // The paint manager also remembers which control owns the tooltip; the id falls back to 0 when
    // the text is cleared.
    EXPECT_EQ(32, pm->GetTooltipCtrlID());
    host.Move(50, 40);  // row 1
    EXPECT_EQ(L"", TooltipText(host.hwnd)) << "entering another row clears it";
    EXPECT_EQ(0, pm->GetTooltipCtrlID());
    host.Move(51, 41);
    EXPECT_EQ(L"second key", TooltipText(host.hwnd));

    // The first row of a key value takes the description; the third keeps its own.
    EXPECT_EQ(1, list->SetItemKeyDesc(7, MString(L"renamed")));
    // Two moves are needed again, since the first one into a row only changes the hover and leaves
    // the tooltip empty.
    host.Move(50, 10);
    host.Move(51, 10);
    EXPECT_EQ(L"renamed", TooltipText(host.hwnd));
    // Row 2 has the same key value 7 but was not renamed, because the search ends at the first
    // match.
    host.Move(50, 70);
    host.Move(51, 70);
    EXPECT_EQ(L"third key", TooltipText(host.hwnd));
}

// The update count is never reset after the first clear, so the expected numbers add up through
// the test: 1, still 1, 2, 3, and still 3 after the bad calls.
TEST(MouseKeyCtrl, RepaintRequestsAndBadCalls) {
    RecorderParent parent;
    auto list = KeyList(parent, 2);
    parent.log.Clear();
    EXPECT_EQ(1, list->SetItemKeyDesc(999, MString(L"nobody")));
    EXPECT_EQ(1u, parent.log.Updates().size()) << "repaints even without a matching row";
    list->SetItemText(0, MString(L"K"));
    EXPECT_EQ(1u, parent.log.Updates().size()) << "an equal name changes nothing";
    list->SetItemText(0, MString(L"New"));
    EXPECT_EQ(L"New", std::wstring(list->GetItemKeyName(0)));
    EXPECT_EQ(2u, parent.log.Updates().size());
    list->SetControlRect(MRect(0, 0, 100, 100));
    EXPECT_EQ(3u, parent.log.Updates().size()) << "a new rectangle repaints";

    // Out-of-range indexes answer 0 or "" and change nothing.
    for (int index : {-2, -1, 2, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(0, list->GetItemKeyValue(index));
        EXPECT_EQ(L"", std::wstring(list->GetItemKeyName(index)));
        list->SetItemText(index, MString(L"x"));
    }
    list->SetSelectItem(5);
    EXPECT_EQ(-1, list->GetSelectItem());
    // Neither the refused texts nor the refused selection asked for a repaint.
    EXPECT_EQ(3u, parent.log.Updates().size());
    EXPECT_EQ(101, list->GetItemKeyValue(1));
    // AddItem returns the index of the new row, here 2 after rows 0 and 1. Null strings are
    // accepted and read back as empty.
    EXPECT_EQ(2, list->AddItem(MString((LPCWSTR) nullptr), MString((LPCWSTR) nullptr), 5));
    EXPECT_EQ(L"", std::wstring(list->GetItemKeyName(2)));
    // A row is selected first so that the -1 after deleting shows a real reset of the selection.
    list->SetSelectItem(1);
    EXPECT_EQ(1, list->DeleteAllItems());
    EXPECT_EQ(-1, list->GetSelectItem());
    EXPECT_EQ(0, list->GetItemKeyValue(0));
    Canvas canvas(100, 100, CANVAS);
    canvas.Draw(*list);
    EXPECT_EQ(CANVAS, canvas.At(5, 5)) << "an empty list draws nothing";
}

// ---------------------------------------------------------------- callouts

TEST(MouseCtrl, LabelsOnBothSidesAtTwoScales) {
    struct Case {
        float scale;
        int side;
        MRect label;  // inclusive-exclusive label rectangle expected
    } cases[] = {
        {1.0f, 1, MRect(161, 37, 247, 63)},
        {1.0f, 2, MRect(13, 37, 99, 63)},
        {1.5f, 1, MRect(241, 55, 370, 94)},
        {1.5f, 2, MRect(19, 55, 148, 94)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " side " << c.side);
        RecorderParent parent;
        MouseCtrl mouse(&parent, 9, MRect(0, 0, 400, 200), 1);
        mouse.AddItem(MString(L"Left"), 1, c.side, POINT{100, 50}, POINT{160, 50});
        mouse.SetScaleValue(c.scale);
        // The hot areas are worked out by the drawing, so the same press that hits later must miss
        // here.
        EXPECT_EQ(std::make_pair(-1, -2), PressRelease(mouse, parent, c.label.TopLeft(), c.label.TopLeft()))
            << "labels are not hot before the first drawing";
        Canvas canvas(400, 200, CANVAS);
        canvas.Draw(mouse);
        const MRect& l = c.label;
        // The right and bottom edges are exclusive; the last hot pixel is at right - 1, bottom -
        // 1.
        for (MPoint in : {l.TopLeft(), MPoint(l.right - 1, l.bottom - 1), l.CenterPoint()})
            EXPECT_EQ(std::make_pair(0, 0), PressRelease(mouse, parent, in, in)) << in.x << "," << in.y;
        // One point just beyond each of the four edges pins the hot area to the exact rectangle.
        for (MPoint out : {MPoint(l.left - 1, l.top), MPoint(l.right, l.top), MPoint(l.left, l.top - 1),
                           MPoint(l.left, l.bottom)})
            EXPECT_EQ(std::make_pair(-1, -2), PressRelease(mouse, parent, out, out)) << out.x << "," << out.y;
        // Lines and dots are not hot.
        const MPoint dot(DeviceScaled(c.side == 1 ? 100 : 160, c.scale), DeviceScaled(50, c.scale));
        // The dot sits on the point away from the label: point 1 for side 1, point 2 for side 2.
        EXPECT_EQ(std::make_pair(-1, -2), PressRelease(mouse, parent, dot, dot));
        // x = 130 is halfway between the points at 100 and 160; at 1.5 it becomes 195.
        const MPoint onLine(DeviceScaled(130, c.scale), DeviceScaled(50, c.scale));
        EXPECT_EQ(std::make_pair(-1, -2), PressRelease(mouse, parent, onLine, onLine));
        // Pressing on a label and releasing off it reports the index, then -1.
        EXPECT_EQ(std::make_pair(0, -1), PressRelease(mouse, parent, l.CenterPoint(), MPoint(5, 190)));
        // Releasing off the labels leaves nothing selected.
        EXPECT_EQ(-1, mouse.GetSelectItem());
    }
}

TEST(MouseCtrl, DotsPlainAndHotAndSetControlRectAloneDoesNotRedraw) {
    RecorderParent parent;
    MouseCtrl mouse(&parent, 9, MRect(0, 0, 400, 200), 1);
    mouse.AddItem(MString(L"Left"), 1, 1, POINT{100, 50}, POINT{160, 50});
    mouse.AddItem(MString(L"Right"), 2, 2, POINT{200, 120}, POINT{260, 120});
    Canvas canvas(400, 200, CANVAS);
    canvas.Draw(mouse);
    // Dots are compared with a tolerance instead of exactly, unlike the flat row fills.
    EXPECT_TRUE(ColourNear(PLAIN_FILL, canvas.At(100, 50), 12)) << "plain dot on point 1 of a right label";
    EXPECT_TRUE(ColourNear(PLAIN_FILL, canvas.At(260, 120), 12)) << "plain dot on point 2 of a left label";
    // (200, 50) lies in label 0, which covers 161..247 by 37..63 since the drawing above.
    mouse.OnControlMouseMove(0, MPoint(200, 50));  // label 0
    canvas.Draw(mouse);
    EXPECT_TRUE(ColourNear(RGB(255, 255, 255), canvas.At(100, 50), 12)) << "hover dot";
    EXPECT_TRUE(ColourNear(PLAIN_FILL, canvas.At(260, 120), 12));
    // Selection lights the second dot without any mouse input, so hover and selection each suffice
    // for the hot colour.
    mouse.SetSelectItem(1);
    canvas.Draw(mouse);
    EXPECT_TRUE(ColourNear(RGB(255, 255, 255), canvas.At(260, 120), 12)) << "selected dot";

    parent.log.Clear();
    // This differs from the key list, where a new rectangle asks for a repaint. A caller that
    // moves the callouts has to request one itself.
    mouse.SetControlRect(MRect(0, 0, 300, 150));
    EXPECT_EQ(0u, parent.log.Updates().size()) << "SetControlRect alone does not repaint";
    EXPECT_EQ(MRect(0, 0, 300, 150), mouse.GetRect());
}

// The word is matched with its exact case and anywhere in the text: "XButtonX" is lifted, "button
// 4" and "BUTTON" are not.
TEST(MouseCtrl, ALabelHoldingButtonIsDrawnOnePixelHigher) {
    // Each label is compared with the same text drawn by the test with the
    // control's font, once in the label rectangle and once a pixel higher.
    struct Case {
        const wchar_t* text;
        bool lifted;
    } cases[] = {{L"Button 4", true}, {L"Side Button", true}, {L"XButtonX", true}, {L"button 4", false},
                 {L"BUTTON", false}, {L"Wheel", false}};
    for (const Case& c : cases) {
        // Copying wide characters into a narrow string works here because the texts are plain
        // ASCII.
        SCOPED_TRACE(testing::Message() << (c.lifted ? "lifted " : "level ") << std::string(c.text, c.text + wcslen(c.text)));
        RecorderParent parent;
        MouseCtrl mouse(&parent, 9, MRect(0, 0, 300, 100), 1);
        mouse.SetTextColor(Gdiplus::Color(0xFFFFFFFF));
        mouse.AddItem(MString(c.text), 1, 1, POINT{20, 50}, POINT{60, 50});
        Canvas drawn(300, 100, RGB(0, 0, 0));
        drawn.Draw(mouse);
        // Point 2 is at x = 60, so the label starts at 61 and ends at 61 + 86 = 147; its height is
        // 50 - 13 to 50 + 13.
        const MRect label(61, 37, 147, 63);
        Canvas level(300, 100, RGB(0, 0, 0)), lifted(300, 100, RGB(0, 0, 0));
        MRect at = label, up = label;
        up.OffsetRect(0, -1);
        const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;
        // Font, colour, background and format must all equal the control's, or blended glyph edges
        // would differ and the exact pixel comparison would fail.
        MRender::DrawTextW(level.dc, at, c.text, RGB(255, 255, 255), mouse.GetGDIFont(), format);
        MRender::DrawTextW(lifted.dc, up, c.text, RGB(255, 255, 255), mouse.GetGDIFont(), format);
        int differLevel = 0, differLifted = 0;
        // The range starts one line above the label to include the top of lifted text. Columns 61
        // and 62, next to the end of the line at x = 60, are left out.
        for (int y = label.top - 1; y < label.bottom; ++y)
            for (int x = label.left + 2; x < label.right; ++x) {
                differLevel += drawn.At(x, y) != level.At(x, y);
                differLifted += drawn.At(x, y) != lifted.At(x, y);
            }
        Canvas blank(300, 100, RGB(0, 0, 0));
        // Without visible text both counts would be zero and the comparison would prove nothing.
        ASSERT_TRUE(level.Any(label, [](COLORREF p) { return p != 0; })) << "the font draws something";
        // Each case must match one picture exactly and differ from the other, so text at any third
        // position fails too.
        if (c.lifted) {
            EXPECT_EQ(0, differLifted);
            EXPECT_GT(differLevel, 0);
        } else {
            EXPECT_EQ(0, differLevel);
            EXPECT_GT(differLifted, 0);
        }
    }
}

TEST(MouseCtrl, LabelStripFramesTooltipAndPressThroughTheFrame) {
    // Frame 0 blue, frame 1 red, 20 x 26 each.
    ASSERT_TRUE(MakeSkinPng(L"callout_label.png", 40, 26, [](int x, int) { return x < 20 ? 0xFF0000C0u : 0xFFC00000u; }));
    PanelHost host;
    MouseCtrl* mouse = nullptr;
    MouseCtrl* bare = nullptr;
    host.build = [&](PanelHost& h) {
        mouse = static_cast<MouseCtrl*>(h.Make(L"MouseCtrl", 40, MRect(0, 0, 400, 100)));
        EXPECT_EQ(1, mouse->SetImage(L"callout_label.png", 2));
        mouse->AddItem(MString(L"Left click"), 11, 1, POINT{100, 50}, POINT{160, 50});
        mouse->AddItem(MString(L"Back"), 12, 2, POINT{100, 50}, POINT{160, 50});
        // The second control has no strip. It starts at y = 100, so its label covers 137..163 and
        // the probe at (170, 140) falls inside it.
        bare = static_cast<MouseCtrl*>(h.Make(L"MouseCtrl", 41, MRect(0, 100, 400, 200)));
        bare->AddItem(MString(L"Forward"), 13, 1, POINT{100, 50}, POINT{160, 50});
    };
    host.Open(100, 100, 400, 200);
    ASSERT_NE(nullptr, mouse);
    host.Paint();
    EXPECT_EQ(RGB(0, 0, 0xC0), host.Pixel(170, 40)) << "plain label box, frame 0";
    EXPECT_EQ(RGB(0, 0, 0xC0), host.Pixel(20, 40));
    // A corner without label, line or dot supplies the background colour for comparison.
    const COLORREF under = host.Pixel(5, 195);
    EXPECT_EQ(under, host.Pixel(170, 140)) << "no strip: no box";

    // The first move makes the label hover; the second shows its text and
    // makes the control the panel's hot child, which the sibling's empty
    // tooltip still overwrites once; from the third on the label keeps it.
    host.Move(240, 60);
    host.Move(241, 60);
    host.Move(242, 60);
    EXPECT_EQ(L"Left click", TooltipText(host.hwnd));
    host.Paint();
    EXPECT_EQ(RGB(0xC0, 0, 0), host.Pixel(170, 40)) << "hover label box, frame 1";
    EXPECT_EQ(RGB(0, 0, 0xC0), host.Pixel(20, 40));
    host.Move(130, 70);  // between the labels, on no label
    EXPECT_EQ(L"", TooltipText(host.hwnd)) << "an empty tooltip off the labels";

    host.frame.log.Clear();
    // (50, 45) is in the left label, which was added second and so has index 1. The notices carry
    // this index, while the key value 12 has to be asked for.
    host.Move(50, 45);
    host.Down(50, 45);
    host.Up(50, 45);
    auto notes = host.frame.log.Notices();
    ASSERT_EQ(2u, notes.size());
    EXPECT_EQ(40u, notes[0].id);
    EXPECT_EQ(1, (int)notes[0].wParam);
    EXPECT_EQ(1, (int)notes[1].wParam);
    EXPECT_EQ(12, mouse->GetItemKeyValue(mouse->GetSelectItem()));
    RemoveSkinFile(L"callout_label.png");
}

TEST(MouseCtrl, BadCalls) {
    RecorderParent parent;
    MouseCtrl mouse(&parent, 9, MRect(0, 0, 300, 100), 1);
    EXPECT_EQ(0, mouse.GetItemCount());
    // The item is stored at index 0 despite its null text. Its two equal points give a line of
    // length zero for the drawing below.
    EXPECT_EQ(0, mouse.AddItem(MString((LPCWSTR) nullptr), 5, 1, POINT{0, 0}, POINT{0, 0}));
    parent.log.Clear();
    for (int index : {-2, -1, 1, 99}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(0, mouse.GetItemKeyValue(index));
        mouse.SetItemText(index, MString(L"x"));
    }
    mouse.SetSelectItem(3);
    EXPECT_EQ(-1, mouse.GetSelectItem());
    EXPECT_EQ(0u, parent.log.Updates().size());
    // Setting an empty text would request a repaint if it differed from the stored one.
    mouse.SetItemText(0, MString(L""));
    EXPECT_EQ(0u, parent.log.Updates().size()) << "a null text was stored as empty";
    EXPECT_EQ(5, mouse.GetItemKeyValue(0));
    Canvas canvas(300, 100, CANVAS);
    canvas.Draw(mouse);  // a zero-length line and no strip draw without harm
    EXPECT_EQ(1, mouse.DeleteAllItems());
    EXPECT_EQ(0, mouse.GetItemCount());
}

// Parent and canvas are made once outside the round, so only objects belonging to the two controls
// can change the count. Drawing is part of the round because that is when the controls use GDI.
TEST(DeviceAssign, MadeAndDeletedInLoopsLeakNoGdiObjects) {
    RecorderParent parent;
    Canvas canvas(300, 200, CANVAS);
    auto round = [&] {
        MouseKeyCtrl list(&parent, 1, MRect(0, 0, 300, 200), 1);
        list.AddItem(MString(L"A"), MString(L"a"), 1);
        canvas.Draw(list);
        MouseCtrl mouse(&parent, 2, MRect(0, 0, 300, 200), 1);
        mouse.AddItem(MString(L"Button"), 1, 1, POINT{10, 50}, POINT{60, 50});
        canvas.Draw(mouse);
    };
    EXPECT_TRUE(LeavesNoGdiObjects(round));
}
