// Scroll bars: thumb geometry for automatic and fixed pages and short tracks,
// degenerate ranges, track paging, dragging with its limits, ScrollRow and the
// end position, and drawing from the library's skins and the skin-folder files.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// The parent of a bar: records its notifications and repaint requests.
struct Recorder : MObject {
    struct Note {
        UINT id, code, wParam;
        LONG lParam;
        int changing;  // the sender's IsChangeing() during the call
    };
    struct Update {
        MRect rect;
        int flag;
    };
    MScroll* bar = nullptr;
    std::vector<Note> notes;
    std::vector<Update> updates;
    LRESULT OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) override {
        notes.push_back({id, code, wParam, lParam, bar ? bar->IsChangeing() : -1});
        return 0;
    }
    LRESULT OnControlUpdate(MRect rect, int flag, MControl*) override {
        updates.push_back({rect, flag});
        return 0;
    }
    void Clear() {
        notes.clear();
        updates.clear();
    }
};

// A vertical bar at x 10..15 from y 20, of the given length and range.
std::unique_ptr<CScrollVertical> VBar(Recorder& parent, int length, int range) {
    std::unique_ptr<CScrollVertical> bar(new CScrollVertical(&parent, 1, MRect(10, 20, 15, 20 + length), 1));
    bar->SetScrollMaxRange(range);
    parent.bar = bar.get();
    return bar;
}

using Canvas = ControlCanvas;

// Colours of the library's own scroll skins.
const COLORREF kTrack = RGB(0x2A, 0x2E, 0x36);
const COLORREF kThumb = RGB(0x6A, 0x74, 0x82);
const COLORREF kHover = RGB(0x8C, 0x98, 0xA8);
const COLORREF kDrag = RGB(0x78, 0xA6, 0xD8);
const COLORREF kBack = RGB(0x10, 0x20, 0x30);

} // namespace

TEST(ScrollGeometry, ThumbFromRangePageAndTrack) {
    struct Case {
        const char* name;
        bool vertical;
        int length, range, page, pos;
        int expPage, expAuto, expStart, expThumb, expShown, expPos;
    };
    const Case cases[] = {
        {"range 1000 on 100: automatic page, thumb 100 - 50", true, 100, 1000, 0, 0, 100, 1, 0, 50, 1, 0},
        {"range 400 on 200 at the end", true, 200, 400, 0, 400, 200, 1, 100, 100, 1, 400},
        {"range 1000 on 200, middle", true, 200, 1000, 0, 500, 200, 1, 50, 100, 1, 500},
        {"long range: the page is a tenth", true, 200, 3000, 0, 0, 300, 1, 0, 100, 1, 0},
        {"fixed page", true, 300, 1000, 500, 1000, 500, 0, 150, 150, 1, 1000},
        {"past the end snaps back", true, 200, 400, 0, 600, 200, 1, 100, 100, 1, 400},
        {"short track: thumb leaves 50", true, 120, 1000, 0, 1000, 120, 1, 50, 70, 1, 1000},
        {"track under 50: empty thumb", true, 40, 1000, 0, 500, 100, 1, 20, 0, 1, 500},
        {"page covers the range", true, 200, 100, 0, 50, 200, 1, 0, 0, 0, 0},
        {"range 0", true, 200, 0, 0, 30, 200, 1, 0, 0, 0, 0},
        {"negative range", true, 200, -50, 0, 30, 200, 1, 0, 0, 0, 0},
        {"horizontal, range 400 on 200", false, 200, 400, 0, 200, 200, 1, 50, 100, 1, 200},
        {"horizontal, fixed page", false, 300, 1000, 500, 500, 500, 0, 75, 150, 1, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder parent;
        std::unique_ptr<MScroll> bar;
        if (c.vertical)
            bar.reset(new CScrollVertical(&parent, 1, MRect(10, 20, 15, 20 + c.length), 1));
        else
            bar.reset(new CScrollHorizontal(&parent, 2, MRect(10, 20, 10 + c.length, 25), 1));
        bar->SetScrollMaxRange(c.range);
        EXPECT_EQ(bar->SetScrollInfo(c.range, c.pos, c.page, 0), 1);
        EXPECT_EQ(bar->GetScrollPage(), c.expPage);
        EXPECT_EQ(bar->IsAutoPage(), c.expAuto);
        EXPECT_EQ(bar->IsScrollShown(), c.expShown);
        EXPECT_EQ(bar->GetScrollCurrentPos(), c.expPos);
        MRect thumb = bar->GetThumbRect();
        if (c.vertical) {
            EXPECT_EQ(thumb.top - 20, c.expStart);
            EXPECT_EQ(thumb.Height(), c.expThumb);
            EXPECT_EQ(thumb.left, 10);
            EXPECT_EQ(thumb.right, 15);
        } else {
            EXPECT_EQ(thumb.left - 10, c.expStart);
            EXPECT_EQ(thumb.Width(), c.expThumb);
            EXPECT_EQ(thumb.top, 20);
            EXPECT_EQ(thumb.bottom, 25);
        }
        EXPECT_TRUE(parent.notes.empty());  // setting the geometry notifies nobody
    }
}

TEST(ScrollGeometry, NewBarsAndAutomaticPageFollowTheRangeAndLength) {
    Recorder parent;
    CScrollVertical bar(&parent, 1, MRect(0, 0, 5, 100), 1);
    EXPECT_EQ(bar.GetScrollMaxRange(), 1000);
    EXPECT_EQ(bar.GetScrollPage(), 100);
    EXPECT_EQ(bar.GetScrollLine(), 10);
    EXPECT_EQ(bar.GetThumbRect().Height(), 50);
    EXPECT_STREQ(bar.GetClassNameW(), L"MControl");

    // A new range or length recomputes an automatic page; a fixed one stays.
    bar.SetScrollMaxRange(5000);
    EXPECT_EQ(bar.GetScrollPage(), 500);
    bar.SetControlRect(MRect(0, 0, 5, 400));
    EXPECT_EQ(bar.GetScrollPage(), 500);  // the length alone does not reset it
    bar.SetScrollMaxRange(1000);
    EXPECT_EQ(bar.GetScrollPage(), 400);
    bar.SetScrollInfo(8000, 0, 0, 0);  // keeps the page computed for the last range
    EXPECT_EQ(bar.GetScrollPage(), 400);
    bar.SetScrollSize(250, 0);
    EXPECT_EQ(bar.IsAutoPage(), 0);
    bar.SetScrollMaxRange(2000);
    EXPECT_EQ(bar.GetScrollPage(), 250);
}

TEST(ScrollGeometry, ContentOffsetPositions) {
    struct Case {
        const char* name;
        int range, offset;
        int expStart, expThumb, expShown, expPos;
    };
    const Case cases[] = {
        {"range equal to the height", 200, 50, 0, 0, 0, 0},
        {"range below the height", 150, 50, 0, 0, 0, 0},
        {"largest offset puts the thumb at the end", 600, 400, 100, 100, 1, 400},
        {"half way", 600, 200, 50, 100, 1, 200},
        {"past the end snaps back to the largest offset", 600, 900, 100, 100, 1, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder parent;
        auto bar = VBar(parent, 200, c.range);
        EXPECT_EQ(bar->SetScrollCurrentPosEx(c.offset), 1);
        EXPECT_EQ(bar->GetThumbRect().top - 20, c.expStart);
        EXPECT_EQ(bar->GetThumbRect().Height(), c.expThumb);
        EXPECT_EQ(bar->IsScrollShown(), c.expShown);
        EXPECT_EQ(bar->GetScrollCurrentPos(), c.expPos);
    }
    // The horizontal bar has no content-offset form.
    Recorder parent;
    CScrollHorizontal h(&parent, 2, MRect(0, 0, 200, 5), 1);
    h.SetScrollMaxRange(600);
    EXPECT_EQ(h.SetRangeEx(), 0);
}

TEST(ScrollMouse, TrackClickPagesOnceTowardsThePointer) {
    Recorder parent;
    auto bar = VBar(parent, 200, 1000);  // page 200, thumb 20..120, page step 40 px
    ASSERT_EQ(bar->GetThumbRect().top, 20);

    EXPECT_NE(bar->OnLButtonDown(MK_LBUTTON, MPoint(12, 200)), 0);
    ASSERT_EQ(parent.notes.size(), 1u);
    EXPECT_EQ(parent.notes[0].id, 1u);
    EXPECT_EQ(parent.notes[0].code, (UINT)NOTIFY_POSCHANGE);
    EXPECT_EQ(parent.notes[0].wParam, 400u);
    EXPECT_EQ(parent.notes[0].lParam, 0);
    EXPECT_EQ(parent.notes[0].changing, 1);
    EXPECT_EQ(bar->IsChangeing(), 0);
    EXPECT_EQ(bar->GetScrollCurrentPos(), 400);
    EXPECT_EQ(bar->GetThumbRect().top, 60);
    ASSERT_EQ(parent.updates.size(), 1u);
    EXPECT_EQ(parent.updates[0].flag, 1);

    // Moves while the track press is held change nothing; the release neither.
    parent.Clear();
    bar->SetUpdate(1, 0);
    EXPECT_EQ(bar->OnMouseMove(MK_LBUTTON, MPoint(12, 100)), 0);
    bar->OnLButtonUp(0, MPoint(12, 200));
    EXPECT_TRUE(parent.notes.empty());
    EXPECT_EQ(bar->GetThumbState(), SCROLL_THUMB_NORMAL);

    // A click above the thumb pages back; at the top a further click does nothing.
    EXPECT_NE(bar->OnLButtonDown(MK_LBUTTON, MPoint(12, 30)), 0);
    bar->OnLButtonUp(0, MPoint(12, 30));
    EXPECT_EQ(bar->GetScrollCurrentPos(), 0);
    ASSERT_EQ(parent.notes.size(), 1u);
    EXPECT_EQ(parent.notes[0].wParam, 0u);
    parent.Clear();
    bar->SetScrollCurrentPos(0);
    EXPECT_EQ(bar->MoveRange(-40), 0);
    EXPECT_TRUE(parent.notes.empty());

    // Near the end the page step stops at the end of the track.
    bar->SetScrollCurrentPos(900);  // thumb 110..210
    EXPECT_NE(bar->OnLButtonDown(MK_LBUTTON, MPoint(12, 215)), 0);
    EXPECT_EQ(bar->GetThumbRect().bottom, 220);
    EXPECT_EQ(bar->GetScrollCurrentPos(), 1000);
    EXPECT_EQ(parent.notes.size(), 1u);
}

TEST(ScrollMouse, DragFollowsAndStopsAtBothEnds) {
    Recorder parent;
    auto bar = VBar(parent, 200, 1000);  // thumb 20..120

    EXPECT_EQ(bar->OnLButtonDown(MK_LBUTTON, MPoint(12, 70)), 1);
    EXPECT_EQ(bar->GetThumbState(), SCROLL_THUMB_DRAG);
    EXPECT_TRUE(parent.notes.empty());
    ASSERT_EQ(parent.updates.size(), 1u);
    EXPECT_EQ(parent.updates[0].flag, 0);

    struct Step {
        int y;
        int expTop, expPos;
        size_t expNotes;
    };
    const Step steps[] = {
        {100, 50, 300, 1},   // follows the pointer
        {400, 120, 1000, 2}, // stops at the bottom
        {500, 120, 1000, 2}, // nothing past it
        {180, 120, 1000, 2}, // the pointer has not come back to the thumb yet
        {-300, 20, 0, 3},    // back up to the top
        {-400, 20, 0, 3},    // nothing past it
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.y);
        EXPECT_EQ(bar->OnMouseMove(MK_LBUTTON, MPoint(12, s.y)), 1);
        EXPECT_EQ(bar->GetThumbRect().top, s.expTop);
        EXPECT_EQ(bar->GetScrollCurrentPos(), s.expPos);
        EXPECT_EQ(parent.notes.size(), s.expNotes);
    }
    for (const Recorder::Note& n : parent.notes) {
        EXPECT_EQ(n.code, (UINT)NOTIFY_POSCHANGE);
        EXPECT_EQ(n.changing, 1);
    }
    EXPECT_EQ(parent.notes[1].wParam, 1000u);

    // The release ends the drag off the thumb; a move does not drag any more.
    EXPECT_EQ(bar->OnLButtonUp(0, MPoint(12, -400)), 1);
    EXPECT_EQ(bar->GetThumbState(), SCROLL_THUMB_NORMAL);
    bar->OnMouseMove(0, MPoint(12, 150));
    EXPECT_EQ(bar->GetScrollCurrentPos(), 0);
    EXPECT_EQ(parent.notes.size(), 3u);
}

TEST(ScrollMouse, HoverFollowsThePointerAndRepaintsOnlyOnChange) {
    Recorder parent;
    auto bar = VBar(parent, 200, 1000);  // thumb 20..120
    bar->SetUpdate(1, 0);

    EXPECT_EQ(bar->OnMouseMove(0, MPoint(12, 50)), 1);
    EXPECT_EQ(bar->GetThumbState(), SCROLL_THUMB_HOVER);
    EXPECT_EQ(bar->IsHover(), 1);
    EXPECT_EQ(bar->GetUpdate(), 0);  // the look changed: the cache is stale
    ASSERT_EQ(parent.updates.size(), 1u);
    EXPECT_EQ(parent.updates[0].flag, 0);

    bar->SetUpdate(1, 0);
    EXPECT_EQ(bar->OnMouseMove(0, MPoint(12, 60)), 0);
    EXPECT_EQ(bar->OnMouseMove(0, MPoint(12, 180)), 1);  // on the track
    EXPECT_EQ(bar->GetThumbState(), SCROLL_THUMB_NORMAL);
    EXPECT_EQ(bar->IsHover(), 1);
    bar->SetUpdate(1, 0);
    EXPECT_EQ(bar->OnControlMouseMove(0, MPoint(40, 180)), 1);  // outside
    EXPECT_EQ(bar->IsHover(), 0);
    EXPECT_EQ(parent.updates.size(), 3u);

    // A disabled bar keeps its state.
    bar->SetUpdate(1, 0);
    bar->SetControlEnabled(0);
    EXPECT_EQ(bar->OnControlMouseMove(0, MPoint(12, 50)), 0);
    EXPECT_EQ(bar->OnControlLButtonDown(0, MPoint(12, 200)), 0);
    EXPECT_EQ(bar->GetThumbState(), SCROLL_THUMB_NORMAL);
    EXPECT_EQ(bar->GetScrollCurrentPos(), 0);
}

TEST(ScrollMouse, NothingToScrollMeansNoReaction) {
    for (int range : {0, 100, 200}) {
        SCOPED_TRACE(range);
        Recorder parent;
        auto bar = VBar(parent, 200, range);
        ASSERT_EQ(bar->IsScrollShown(), 0);
        EXPECT_EQ(bar->OnMouseMove(0, MPoint(12, 50)), 0);
        EXPECT_EQ(bar->OnLButtonDown(MK_LBUTTON, MPoint(12, 50)), 0);
        EXPECT_EQ(bar->OnMouseMove(MK_LBUTTON, MPoint(12, 150)), 0);
        EXPECT_EQ(bar->OnLButtonUp(0, MPoint(12, 150)), 0);
        EXPECT_EQ(bar->MoveRange(30), 0);
        EXPECT_EQ(bar->IsHover(), 0);
        EXPECT_EQ(bar->GetThumbState(), SCROLL_THUMB_NORMAL);
        EXPECT_TRUE(parent.notes.empty());
        EXPECT_TRUE(parent.updates.empty());
    }
}

TEST(ScrollPosition, ScrollRowAndFinalPosition) {
    Recorder parent;
    auto bar = VBar(parent, 200, 1000);
    EXPECT_EQ(bar->ScrollRow(-1), 0);
    EXPECT_EQ(bar->GetScrollCurrentPos(), 0);
    EXPECT_EQ(bar->ScrollRow(3), 1);
    EXPECT_EQ(bar->GetScrollCurrentPos(), 30);
    EXPECT_EQ(bar->GetThumbRect().top, 23);
    bar->SetScrollSize(0, 25);
    EXPECT_EQ(bar->GetScrollLine(), 25);
    EXPECT_EQ(bar->IsAutoPage(), 1);  // a zero page keeps it automatic
    EXPECT_EQ(bar->ScrollRow(1), 1);
    EXPECT_EQ(bar->GetScrollCurrentPos(), 55);
    bar->SetScrollCurrentPos(990);
    EXPECT_EQ(bar->ScrollRow(5), 1);
    EXPECT_EQ(bar->GetScrollCurrentPos(), 1000);
    EXPECT_EQ(bar->ScrollRow(1), 0);
    EXPECT_TRUE(parent.notes.empty());

    // The final position puts the thumb at the end without recomputing it.
    bar->SetScrollCurrentPos(0);
    EXPECT_EQ(bar->SetScrollFinalPos(), 1);
    EXPECT_EQ(bar->GetScrollCurrentPos(), 1000);
    EXPECT_EQ(bar->GetThumbRect().top, 20);
    bar->SetScrollMaxRange(150);  // not more than the page
    bar->SetScrollCurrentPos(40);
    bar->SetScrollFinalPos();
    EXPECT_EQ(bar->GetScrollCurrentPos(), 0);

    // The horizontal bar measures along its width.
    CScrollHorizontal h(&parent, 2, MRect(10, 20, 310, 25), 1);  // range 1000, page 300, thumb 100
    h.SetScrollFinalPos();
    EXPECT_EQ(h.GetScrollCurrentPos(), 1000);

    // Range 0: nothing to move through.
    bar->SetScrollMaxRange(0);
    EXPECT_EQ(bar->GetScrollCurrentPos(), 0);
    EXPECT_EQ(bar->ScrollRow(1), 0);
    bar->SetScrollFinalPos();
    EXPECT_EQ(bar->GetScrollCurrentPos(), 0);
}

TEST(ScrollPosition, MoveRangeKeepsTheThumbInTheTrack) {
    Recorder parent;
    auto bar = VBar(parent, 200, 1000);  // thumb 20..120
    EXPECT_EQ(bar->MoveRange(0), 0);
    EXPECT_EQ(bar->MoveRange(-10), 0);
    EXPECT_TRUE(parent.notes.empty());
    EXPECT_EQ(bar->MoveRange(500), 100);
    EXPECT_EQ(bar->GetThumbRect().bottom, 220);
    ASSERT_EQ(parent.notes.size(), 1u);
    EXPECT_EQ(parent.notes[0].wParam, 1000u);
    EXPECT_EQ(parent.updates.size(), 1u);
    EXPECT_EQ(bar->MoveRange(1), 0);
    EXPECT_EQ(bar->MoveRange(-30), -30);
    EXPECT_EQ(bar->GetScrollCurrentPos(), 700);

    // An invisible bar still reports, without a repaint request.
    parent.Clear();
    bar->SetControlVisible(0);
    EXPECT_EQ(bar->MoveRange(-10), -10);
    EXPECT_EQ(parent.notes.size(), 1u);
    EXPECT_TRUE(parent.updates.empty());

    // The horizontal bar moves along x.
    CScrollHorizontal h(&parent, 2, MRect(10, 20, 210, 25), 1);
    h.SetScrollMaxRange(1000);
    parent.Clear();
    EXPECT_EQ(h.MoveRange(-5), 0);
    EXPECT_EQ(h.MoveRange(40), 40);
    EXPECT_EQ(h.GetThumbRect().left, 50);
    EXPECT_EQ(h.GetScrollCurrentPos(), 400);
    ASSERT_EQ(parent.notes.size(), 1u);
    EXPECT_EQ(parent.notes[0].id, 2u);
}

TEST(ScrollMouse, HorizontalBarDragsAlongX) {
    Recorder parent;
    CScrollHorizontal bar(&parent, 2, MRect(10, 20, 210, 25), 1);
    bar.SetScrollMaxRange(1000);  // thumb 10..110
    parent.bar = &bar;
    EXPECT_EQ(bar.OnLButtonDown(MK_LBUTTON, MPoint(50, 22)), 1);
    EXPECT_EQ(bar.OnMouseMove(MK_LBUTTON, MPoint(80, 22)), 1);
    EXPECT_EQ(bar.GetScrollCurrentPos(), 300);
    EXPECT_EQ(bar.OnMouseMove(MK_LBUTTON, MPoint(900, 22)), 1);
    EXPECT_EQ(bar.GetThumbRect().right, 210);
    EXPECT_EQ(bar.OnMouseMove(MK_LBUTTON, MPoint(950, 22)), 1);
    EXPECT_EQ(parent.notes.size(), 2u);
    EXPECT_EQ(bar.OnLButtonUp(0, MPoint(950, 22)), 1);
    // A click left of the thumb pages back by 40 px.
    EXPECT_NE(bar.OnLButtonDown(MK_LBUTTON, MPoint(20, 22)), 0);
    EXPECT_EQ(bar.GetThumbRect().left, 70);
    EXPECT_EQ(parent.notes.size(), 3u);
}

namespace {

struct SkinFrame : MDialog {};

// A panel whose content is 600 x 500 in a 200 x 200 rectangle at (20, 20), so both bars show.
struct ContentProbe : MControl {
    ContentProbe(MObject* parent, MRect rect) : MControl(parent, 40, rect, 1, 1, 1) {}
    int DrawControl(HDC&, MRect) override { return 1; }
};

MPanel* PanelWithBothBars(MObject* parent, PaintManager* manager) {
    MPanel* panel = new MPanel(parent, 30, MRect(20, 20, 220, 220), 1, 1);
    panel->SetManager(manager);
    panel->GetControls()->push_back(new ContentProbe(panel, MRect(20, 580, 520, 620)));
    panel->SetRect(MRect(20, 20, 220, 220));
    return panel;
}

} // namespace

TEST(ScrollSkin, LibrarySkinsWithTheirFrameSizes) {
    SkinFrame frame;
    ASSERT_NE(frame.Create(nullptr, L"skins", WS_POPUP, 0, MRect(30, 30, 330, 330)), nullptr);
    PaintManager* pm = frame.GetPaintManager();
    ASSERT_EQ(pm->GetScrollVID(), (UINT)LIB_RES_SCROLL_V_PNG);
    ASSERT_EQ(pm->GetScrollHID(), (UINT)LIB_RES_SCROLL_H_PNG);
    std::unique_ptr<MPanel> panel(PanelWithBothBars(&frame, pm));
    CScrollVertical* v = panel->GetScrollVertical();
    CScrollHorizontal* h = panel->GetScrollHorizontal();
    ASSERT_TRUE(v && h);
    EXPECT_EQ(v->GetImageSize().Width, 4);
    EXPECT_EQ(v->GetImageSize().Height, 72);
    EXPECT_EQ(h->GetImageSize().Width, 22);
    EXPECT_EQ(h->GetImageSize().Height, 5);
    ASSERT_TRUE(v->IsVisible() && h->IsVisible());
    ASSERT_TRUE(v->IsScrollShown() && h->IsScrollShown());

    Canvas canvas(300, 300, kBack);
    // Vertical bar 215..220 x 20..220, thumb 20..120: interior of track and thumb.
    canvas.DrawTree(*v);
    EXPECT_TRUE(ColourNear(canvas.At(217, 170), kTrack, 6));
    EXPECT_TRUE(ColourNear(canvas.At(217, 70), kThumb, 6));
    EXPECT_TRUE(ColourNear(canvas.At(230, 70), kBack, 0));  // nothing outside the bar
    v->OnControlMouseMove(0, MPoint(217, 70));
    canvas.DrawTree(*v);
    EXPECT_TRUE(ColourNear(canvas.At(217, 70), kHover, 6));
    v->OnControlLButtonDown(0, MPoint(217, 70));  // the dragged thumb shows the plain frame
    canvas.DrawTree(*v);
    EXPECT_TRUE(ColourNear(canvas.At(217, 70), kThumb, 6));

    // Horizontal bar 20..215 x 215..220, thumb 20..120 (range 500, page 200).
    canvas.DrawTree(*h);
    EXPECT_TRUE(ColourNear(canvas.At(70, 217), kThumb, 6));
    EXPECT_TRUE(ColourNear(canvas.At(170, 215), kBack, 0));  // the track is only the middle line
    const COLORREF line = RGB(0x13, 0x16, 0x1A);              // 0xC8141414 over the background
    EXPECT_TRUE(ColourNear(canvas.At(170, 216), line, 6) || ColourNear(canvas.At(170, 217), line, 6));
    h->OnControlMouseMove(0, MPoint(70, 217));
    canvas.DrawTree(*h);
    EXPECT_TRUE(ColourNear(canvas.At(70, 217), kHover, 6));
    h->OnControlLButtonDown(0, MPoint(70, 217));
    canvas.DrawTree(*h);
    EXPECT_TRUE(ColourNear(canvas.At(70, 217), kDrag, 6));

    // With nothing to scroll only the background is drawn.
    v->SetScrollMaxRange(100);
    Canvas blank(300, 300, kBack);
    blank.DrawTree(*v);
    EXPECT_TRUE(ColourNear(blank.At(217, 70), kBack, 0));
    EXPECT_TRUE(ColourNear(blank.At(217, 170), kBack, 0));
    panel.reset();
    frame.DestroyWindow();
}

TEST(ScrollSkin, SkinFolderFilesWhenTheWindowNamesNoResource) {
    // Vertical: red track, green hover thumb, blue thumb, 10 x 60 each.
    ASSERT_TRUE(MakeSkinPng(SCROLL_V_SKIN_FILE, 30, 60, [](int x, int) {
        return x < 10 ? 0xFFFF0000u : x < 20 ? 0xFF00FF00u : 0xFF0000FFu;
    }));
    // Horizontal: four rows of 40 x 4; row 1 yellow.
    ASSERT_TRUE(MakeSkinPng(SCROLL_H_SKIN_FILE, 40, 16, [](int, int y) {
        return y < 4 ? 0xFF000000u : y < 8 ? 0xFFFFFF00u : y < 12 ? 0xFF00FFFFu : 0xFFFF00FFu;
    }));
    {
        PaintManager pm;  // no window: no scroll resource ids
        ASSERT_EQ(pm.GetScrollVID(), 0u);
        std::unique_ptr<MPanel> panel(PanelWithBothBars(nullptr, &pm));
        CScrollVertical* v = panel->GetScrollVertical();
        CScrollHorizontal* h = panel->GetScrollHorizontal();
        EXPECT_EQ(v->GetImageSize().Width, 10);
        EXPECT_EQ(v->GetImageSize().Height, 60);
        EXPECT_EQ(h->GetImageSize().Width, 40);
        EXPECT_EQ(h->GetImageSize().Height, 4);

        Canvas canvas(300, 300, kBack);
        canvas.DrawTree(*v);
        EXPECT_TRUE(ColourNear(canvas.At(217, 170), RGB(255, 0, 0), 6));
        EXPECT_TRUE(ColourNear(canvas.At(217, 70), RGB(0, 0, 255), 6));
        canvas.DrawTree(*h);
        EXPECT_TRUE(ColourNear(canvas.At(70, 217), RGB(255, 255, 0), 6));
    }
    RemoveSkinFile(SCROLL_V_SKIN_FILE);
    RemoveSkinFile(SCROLL_H_SKIN_FILE);
    {
        // Without the files the bars stay without a skin and draw nothing over the background.
        PaintManager pm;
        Recorder parent;
        CScrollVertical bar(&parent, 1, MRect(20, 20, 25, 220), 1);
        bar.SetManager(&pm);
        EXPECT_EQ(bar.GetImageSize().Width, 0);
        EXPECT_EQ(bar.SetImage(SCROLL_V_SKIN_FILE, 1), 0);
        EXPECT_EQ(bar.SetImage(0u, LIB_RES_TYPE_PNG, 4), 0);
        Canvas canvas(100, 300, kBack);
        canvas.DrawTree(bar);
        EXPECT_TRUE(ColourNear(canvas.At(22, 70), kBack, 0));
        // The library's own resource loads on request, cut by the bar's own rule.
        EXPECT_EQ(bar.SetImage((UINT)LIB_RES_SCROLL_V_PNG, LIB_RES_TYPE_PNG, 4), 1);
        EXPECT_EQ(bar.GetImageSize().Width, 4);
        EXPECT_TRUE(parent.updates.empty());  // no repaint from SetImage
    }
    // Without a manager nothing loads.
    Recorder parent;
    CScrollHorizontal bar(&parent, 2, MRect(0, 0, 100, 5), 1);
    EXPECT_EQ(bar.SetImage((UINT)LIB_RES_SCROLL_H_PNG, LIB_RES_TYPE_PNG, 4), 0);
    EXPECT_EQ(bar.SetImage(SCROLL_H_SKIN_FILE, 1), 0);
}
