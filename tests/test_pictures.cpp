// The picture controls: the six show modes by pixels, show-mode answers,
// loading and its repaints, photo frame states and codes, slide steps and
// the self-hiding slider, GIF frames by ticks, a one-frame GIF, two GIFs on
// one cached image, released image files and GDI handles over many pictures.
#include "TestSupport.h"
#include "GifBytes.h"
#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// These are ARGB values, with red in the third byte, while a COLORREF holds red in the lowest.
// Passing one where the other is expected would swap kRed and kBlue.
const DWORD kRed = 0xFFE02020, kGreen = 0xFF20E020, kBlue = 0xFF2020E0, kGrey = 0xFF808080;
const COLORREF kBack = RGB(255, 255, 255);

// Drops the alpha byte and reorders the channels: 0xFFE02020 becomes red 0xE0, green 0x20, blue
// 0x20, which as a COLORREF is 0x002020E0.
COLORREF Ref(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// A white 32-bit target a control draws into, as the window's back buffer.
struct Target {
    MemorySurface surface;
    BYTE* bits = nullptr;
    explicit Target(int w = 200, int h = 120) {
        // The screen DC is needed only while the bitmap is created, so it is released straight
        // after.
        HDC screen = GetDC(nullptr);
        surface.CreateDIB(screen, w, h, &bits);
        ReleaseDC(nullptr, screen);
        MRect all(0, 0, w, h);
        HDC dc = surface.DC();
        // The white fill is what lets a probe recognise a pixel the control left alone.
        MRender::FillSolidRect(dc, &all, kBack);
    }
    // Draws over whatever is already there and never clears, so several controls can share a
    // target. A test that needs a clean background must make a new one.
    void Draw(MControl& control) {
        HDC dc = surface.DC();
        control.DrawControl(dc, MRect(0, 0, surface.Width(), surface.Height()));
        // GDI may batch its drawing calls, so the batch is flushed before At reads the bitmap's
        // pixels.
        GdiFlush();
    }
    COLORREF At(int x, int y) {
        const DWORD v = DibPixel(surface.Bitmap(), x, y);
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
};

// An expected colour at one point of the target. The named colours all have alpha 0xFF, so 0 is
// free to stand for the untouched background.
struct Probe { int x, y; DWORD colour; };

// Pumps for about ms milliseconds, stopping between two messages: pictures
// that tick every millisecond keep the window's update region from ever
// emptying, so draining the queue would not end.
void PumpSome(DWORD ms) {
    // The unsigned subtraction below stays right when the tick count wraps: a start of 0xFFFFFFFF
    // and a present value of 1 give 2.
    const DWORD start = GetTickCount();
    MSG msg;
    // An empty queue ends the loop at once, so the call can return well before ms has passed.
    while (GetTickCount() - start < ms && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}  // colour 0: the background

// Checks every probe even after one fails, so a single run shows the whole pattern. The tolerance
// of 8 per comparison is far below the gaps between the test colours.
void ExpectPixels(Target& t, const std::vector<Probe>& probes, const char* what) {
    for (const Probe& p : probes) {
        const COLORREF want = p.colour ? Ref(p.colour) : kBack;
        EXPECT_TRUE(ColourNear(t.At(p.x, p.y), want, 8))
            << what << " at (" << p.x << "," << p.y << "): " << std::hex << t.At(p.x, p.y) << " want " << want;
    }
}

// Writes the image files shared by the picture suites. The aliases further down give each control
// its own suite name over this one class, and GoogleTest runs SetUpTestSuite once for each such
// suite.
struct PictureFixtures : testing::Test {
    static void SetUpTestSuite() {
        // Smaller than the 100 x 60 control of the mode tests, so an unscaled drawing leaves
        // background to probe around it.
        MakeSkinPng(L"pics\\square.png", 40, 40, [](int, int) { return kRed; });
        // A 30 x 30 tile: left half red, right half blue.
        MakeSkinPng(L"pics\\tile.png", 30, 30, [](int x, int) { return x < 15 ? kRed : kBlue; });
        // Two 20 x 20 frames: red | blue, then green.
        MakeSkinPng(L"pics\\two.png", 40, 20, [](int x, int) { return x >= 20 ? kGreen : x < 10 ? kRed : kBlue; });
        // 12 x 12 with 4 x 4 red corners, blue elsewhere.
        MakeSkinPng(L"pics\\grid.png", 12, 12, [](int x, int y) {
            return (x < 4 || x >= 8) && (y < 4 || y >= 8) ? kRed : kBlue;
        });
        MakeSkinPng(L"pics\\frame.png", 30, 30, [](int, int) { return kGrey; });
        // Photo strip of three 30 x 30 frames: red, green, blue.
        MakeSkinPng(L"pics\\photo3.png", 90, 30, [](int x, int) { return x < 30 ? kRed : x < 60 ? kGreen : kBlue; });
        MakeSkinPng(L"pics\\photo1.png", 30, 30, [](int, int) { return kGreen; });
        WriteSkinBytes(L"pics\\three.gif", FullFrameGif(20, 20, {kRed, kGreen, kBlue}));
        WriteSkinBytes(L"pics\\one.gif", FullFrameGif(20, 20, {kGreen}));
        // Begins with a GIF signature but has no valid content behind it, so looking at the first
        // bytes is not enough to reject it.
        WriteSkinBytes(L"pics\\broken.gif", "GIF89a-not-really");
    }
};

} // namespace

// ---------------------------------------------------------------- MPicture

using PictureModes = PictureFixtures;

TEST_F(PictureModes, EachModeFillsTheControlItsWay) {
    // One row of the table: setup runs after the image is loaded and before the control is drawn,
    // and probes are in target coordinates.
    struct Case {
        const char* what;
        const wchar_t* image;
        int frames;
        std::function<void(MPicture&)> setup;
        std::vector<Probe> probes;
    };
    // The control covers 100 x 60 at the origin. In mode 0 the 40 x 40 square is centred
    // vertically by default, (60 - 40) / 2 = 10, so it fills rows 10 to 49; centred across it
    // starts at column 30, and right bottom puts it at (60, 20). Tiles of 30 leave 10 columns of a
    // fourth, which show only its red half. Stretching the first frame of two.png moves its red
    // and blue border from column 10 of 20 to column 50.
    const std::vector<Case> cases = {
        {"mode 0, left", L"pics\\square.png", 1, [](MPicture&) {},
         {{1, 11, kRed}, {38, 48, kRed}, {41, 30, 0}, {20, 8, 0}, {20, 52, 0}}},
        {"mode 0, centre", L"pics\\square.png", 1, [](MPicture& p) { p.SetAlignment(DT_CENTER); },
         {{31, 11, kRed}, {28, 30, 0}, {71, 30, 0}}},
        {"mode 0, right bottom", L"pics\\square.png", 1, [](MPicture& p) { p.SetAlignment(DT_RIGHT, DT_BOTTOM); },
         {{61, 21, kRed}, {98, 58, kRed}, {58, 30, 0}, {80, 18, 0}}},
        {"mode 1, tiles cut at the edges", L"pics\\tile.png", 1,
         [](MPicture& p) { p.SetShowMode(SHOW_MODE_TILED, 0); },
         {{1, 1, kRed}, {20, 1, kBlue}, {91, 1, kRed}, {99, 1, kRed}, {91, 31, kRed}, {99, 49, kRed}, {75, 45, kBlue}}},
        {"mode 2, first frame stretched", L"pics\\two.png", 2,
         [](MPicture& p) { p.SetShowMode(SHOW_MODE_STRETCHED, 0); },
         {{10, 30, kRed}, {40, 30, kRed}, {60, 30, kBlue}, {95, 55, kBlue}}},
        {"mode 3, nine-grid", L"pics\\grid.png", 1, [](MPicture& p) { p.SetShowMode(SHOW_MODE_NINEGRID, 4); },
         {{1, 1, kRed}, {98, 58, kRed}, {98, 1, kRed}, {50, 30, kBlue}, {50, 1, kBlue}, {1, 30, kBlue}}},
        {"mode 4, margins", L"pics\\grid.png", 1, [](MPicture& p) { p.SetShowModeMID(4, 4, 4, 4); },
         {{2, 2, kRed}, {97, 57, kRed}, {50, 30, kBlue}}},
        {"mode 5, custom source", L"pics\\two.png", 2,
         [](MPicture& p) {
             // Columns 20 to 40 are the second frame, so green proves that the rectangle, and not
             // the first frame, chose the source.
             p.SetCustomRect(MRect(20, 0, 40, 20));
             p.SetShowMode(SHOW_MODE_CUSTOM, 0);
         },
         {{2, 2, kGreen}, {50, 30, kGreen}, {90, 50, kGreen}}},
        {"mode 5 without a rectangle", L"pics\\two.png", 2, [](MPicture& p) { p.SetShowMode(SHOW_MODE_CUSTOM, 0); },
         {{50, 30, 0}}},
        {"other modes draw nothing", L"pics\\two.png", 2, [](MPicture& p) { p.SetShowMode((enumShowMode)6, 0); },
         {{10, 30, 0}, {60, 30, 0}}},
        {"no image", L"pics\\missing.png", 1, [](MPicture& p) { p.SetShowMode(SHOW_MODE_TILED, 0); },
         {{10, 10, 0}, {90, 50, 0}}},
    };
    for (const Case& c : cases) {
        // The parent is declared before the picture and so outlives it, as the picture keeps a
        // pointer to it.
        RecorderParent parent;
        MPicture picture(&parent, 3, MRect(0, 0, 100, 60), 1, 1);
        picture.SetImage(c.image, c.frames);
        c.setup(picture);
        // A new target per case keeps one mode's pixels from satisfying the probes of the next.
        Target target;
        target.Draw(picture);
        ExpectPixels(target, c.probes, c.what);
    }
}

TEST_F(PictureModes, SetShowModeAnswersWhetherAnythingChanged) {
    RecorderParent parent;
    MPicture picture(&parent, 3, MRect(0, 0, 100, 60), 1, 1);
    struct Step { int mode, argument, answer; };
    // The steps run in order on one picture, each judged against the state left by the one before.
    // The argument counts only in mode 3: going from 4 to 6 there is a change, while 9 in mode 0
    // and 7 in mode 2 are not.
    const Step steps[] = {{0, 9, 0}, {3, 4, 1}, {3, 4, 0}, {3, 6, 1}, {2, 6, 1}, {2, 7, 0}, {0, 0, 1}};
    for (const Step& s : steps) {
        parent.log.Clear();
        EXPECT_EQ(picture.SetShowMode((enumShowMode)s.mode, s.argument), s.answer) << s.mode << "," << s.argument;
        // A change must ask for exactly one repaint, and an unchanged mode for none.
        EXPECT_EQ(parent.log.Updates(), s.answer ? std::vector<int>{1} : std::vector<int>{});
    }
    EXPECT_EQ(picture.SetShowModeMID(1, 2, 3, 4), 1);
    // SetShowModeMID also switches the mode, so no separate SetShowMode call is needed.
    EXPECT_EQ(picture.GetShowMode(), SHOW_MODE_MARGINS);
}

TEST_F(PictureModes, LoadingRepaintsReplacesAndReleasesTheImageFile) {
    RecorderParent parent;
    // This test deletes its image at the end, so it makes its own and leaves the shared files
    // alone.
    MakeSkinPng(L"pics\\temp.png", 20, 10, [](int, int) { return kBlue; });
    {
        // The inner block destroys the picture before the file is deleted; an image still held by
        // it could keep the file open.
        MPicture picture(&parent, 3, MRect(0, 0, 100, 60), 1, 1);
        EXPECT_EQ(picture.SetImage(L"pics\\temp.png", 0), 1);  // a count below 1 is 1
        EXPECT_EQ(picture.GetImageSize().Width, 20);
        EXPECT_EQ(picture.SetImage(L"pics\\temp.png", 2), 1);
        // The size reported is that of one frame: 20 / 2 = 10 wide, with the height unchanged.
        EXPECT_EQ(picture.GetImageSize().Width, 10);
        EXPECT_EQ(picture.GetImageSize().Height, 10);
        // Each load replaces the one before. A single image not freed here could keep the file
        // open and make the deletion at the end fail.
        for (int i = 0; i < 200; ++i) picture.SetImage(L"pics\\temp.png", 1);
        parent.log.Clear();
        // A failed load leaves no picture, and repaints also then.
        EXPECT_EQ(picture.SetImage(L"pics\\missing.png", 1), 0);
        EXPECT_EQ(picture.GetPicture(), nullptr);
        EXPECT_EQ(parent.log.Updates(), std::vector<int>{1});
        // A resource that is not there: 0 and no repaint.
        parent.log.Clear();
        // The unsigned number selects the overload that loads from a resource, which, unlike a
        // failed file load, leaves the parent untouched.
        EXPECT_EQ(picture.SetImage(9999u, MString(L"PNG"), 1), 0);
        EXPECT_TRUE(parent.log.Updates().empty());
        // Loads once more so that the destructor has an image to free when the block ends.
        picture.SetImage(L"pics\\temp.png", 1);
    }
    // Every image the control loaded was freed: the file is no longer open.
    EXPECT_TRUE(DeleteFileW((SkinFolder() + L"pics\\temp.png").c_str()));
}

// ---------------------------------------------------------------- CPhotoFrame

using PhotoFrame = PictureFixtures;

TEST_F(PhotoFrame, PressAndReleaseInsideReportPressThenClick) {
    RecorderParent parent;
    CPhotoFrame photo(&parent, 4, MRect(10, 10, 70, 70), 1, 1);
    // The control covers 10 to 70 both ways, so 30 is inside and 100 is outside.
    const MPoint in(30, 30), out(100, 100);
    EXPECT_EQ(photo.OnControlMouseMove(0, in), 1);
    EXPECT_EQ(photo.GetState(), PHOTO_STATE_HOVER);
    // The handlers answer whether the state changed, so a second move over the same control gives
    // 0.
    EXPECT_EQ(photo.OnControlMouseMove(0, in), 0);
    EXPECT_EQ(photo.OnControlLButtonDown(0, in), 1);
    EXPECT_EQ(photo.GetState(), PHOTO_STATE_PRESSED);
    EXPECT_EQ(photo.OnControlLButtonUp(0, in), 1);
    // The cursor is still over the control after the release, so the state goes back to hover and
    // not to normal.
    EXPECT_EQ(photo.GetState(), PHOTO_STATE_HOVER);
    EXPECT_EQ(parent.log.Codes(), (std::vector<UINT>{NOTIFY_PRESS, NOTIFY_CLICK}));
    EXPECT_EQ(parent.log.Notices()[0].id, 4u);

    // Released outside: no click. A press outside does nothing.
    parent.log.Clear();
    photo.OnControlLButtonDown(0, in);
    // The answer is 1 although no click is sent, because leaving the pressed state is itself a
    // change.
    EXPECT_EQ(photo.OnControlLButtonUp(0, out), 1);
    EXPECT_EQ(photo.GetState(), PHOTO_STATE_NORMAL);
    EXPECT_EQ(photo.OnControlLButtonDown(0, out), 0);
    EXPECT_EQ(parent.log.Codes(), (std::vector<UINT>{NOTIFY_PRESS}));
    // Disabled, nothing.
    photo.SetEnabled(0);
    parent.log.Clear();
    EXPECT_EQ(photo.OnControlMouseMove(0, in), 0);
    EXPECT_EQ(photo.OnControlLButtonDown(0, in), 0);
    EXPECT_TRUE(parent.log.Codes().empty());
}

TEST_F(PhotoFrame, EachStateShowsItsPhotoFrameInsideTheFrameImage) {
    // The entries of states are the colours expected in the normal, hover and pressed states, in
    // that order, which is also the order of the frames in the strip.
    struct Case { const wchar_t* photo; int frames; DWORD states[3]; };
    const Case cases[] = {
        {L"pics\\photo3.png", 3, {kRed, kGreen, kBlue}},
        {L"pics\\photo1.png", 1, {kGreen, kGreen, kGreen}},  // one frame: frame 0 everywhere
        {L"pics\\missing.png", 1, {kGrey, kGrey, kGrey}},    // no photo: the frame image only
    };
    for (const Case& c : cases) {
        RecorderParent parent;
        CPhotoFrame photo(&parent, 4, MRect(10, 10, 70, 70), 1, 1);
        // The grey frame image lies under the photo, so grey at the centre means that no photo was
        // drawn over it.
        EXPECT_EQ(photo.SetPhotoFrame(L"pics\\frame.png", 1), 1);
        photo.SetShowMode(SHOW_MODE_STRETCHED, 0);
        photo.SetImage(c.photo, c.frames);
        const MPoint in(30, 30);
        // The states build on each other: the same control is drawn untouched, then after a move,
        // then after a press, so the order of the loop matters.
        for (int state = 0; state < 3; ++state) {
            if (state == 1) photo.OnControlMouseMove(0, in);
            if (state == 2) photo.OnControlLButtonDown(0, in);
            Target target;
            target.Draw(photo);
            // The point (40, 40) is the middle of the control, and (5, 5) is outside it and must
            // stay white.
            ExpectPixels(target, {{40, 40, c.states[state]}, {5, 5, 0}}, "photo state");
        }
    }
}

// ---------------------------------------------------------------- CSliderPicture

using SliderPicture = PictureFixtures;

TEST_F(SliderPicture, StepsUntilTheEndInEveryMode) {
    struct Case { SLIDER_MODE mode; MRect rect; int start, end, steps; };
    // A step is a hundredth of the side slid along, but at least one pixel: 300 / 100 = 3, 200 /
    // 100 = 2 and 400 / 100 = 4 all take 100 steps, while 50 / 100 rounds down to 0 and becomes 1,
    // which takes 50. Offsets are in the parent's coordinates, so the top slide goes from 100 to
    // 300, and the right one counts down from 420 to 20.
    const Case cases[] = {
        {SLIDER_MODE_LEFT, MRect(0, 0, 300, 40), 0, 300, 100},
        {SLIDER_MODE_LEFT, MRect(0, 0, 50, 40), 0, 50, 50},      // narrow: a pixel a step
        {SLIDER_MODE_TOP, MRect(0, 100, 40, 300), 100, 300, 100},
        {SLIDER_MODE_RIGHT, MRect(20, 0, 420, 40), 420, 20, 100},
    };
    for (const Case& c : cases) {
        RecorderParent parent;
        CSliderPicture slider(&parent, 8, c.rect, 1, 1);
        EXPECT_EQ(slider.IsRunTimer(), 1);
        EXPECT_EQ(slider.SetRun(1, c.mode), 1);
        EXPECT_EQ(slider.GetOffset(), c.start);
        // The timer answers 1 for each step that moves, so the sum counts the steps. The cap of
        // 1000 ends the loop if a slide never finishes.
        int steps = 0;
        while (slider.IsRun() && steps < 1000) steps += slider.OnControlTimer();
        EXPECT_EQ(steps, c.steps) << "mode " << c.mode << " width " << c.rect.Width();
        EXPECT_EQ(slider.GetOffset(), c.end);
        EXPECT_EQ(slider.OnControlTimer(), 0);  // finished
    }
    // Disabled, SetRun only answers.
    RecorderParent parent;
    // The last constructor argument, 1 for the sliders above, is 0 here and leaves the slider
    // disabled.
    CSliderPicture slider(&parent, 8, MRect(0, 0, 300, 40), 1, 0);
    EXPECT_EQ(slider.SetRun(1, SLIDER_MODE_LEFT), 0);
}

TEST_F(SliderPicture, MidSlideShowsThePartSlidInAndHidesWhenNotSliding) {
    RecorderParent parent;
    CSliderPicture slider(&parent, 8, MRect(0, 0, 100, 60), 1, 1);
    ASSERT_EQ(slider.SetImage(L"pics\\two.png", 2), 1);
    slider.SetShowMode(SHOW_MODE_STRETCHED, 0);
    slider.SetRun(1, SLIDER_MODE_LEFT);
    // At 100 pixels wide a step is one pixel, so the timer is called once for each column.
    for (int i = 0; i < 30; ++i) slider.OnControlTimer();  // 30 columns in
    Target target;
    // The picture enters with its right edge first, so columns 0 to 29 show its columns 70 to 99.
    // Those lie in the blue half, which begins at 50.
    target.Draw(slider);
    // The picture's right part (blue) is in; the rest is the slide fill.
    ExpectPixels(target, {{5, 30, kBlue}, {20, 30, kBlue}, {40, 30, 0xFFF2F2F2}, {95, 30, 0xFFF2F2F2}}, "mid-slide");
    EXPECT_EQ(slider.IsVisible(), 1);

    // Finished: the next paint hides it and asks for a repaint.
    while (slider.IsRun()) slider.OnControlTimer();
    parent.log.Clear();
    // The slider hides itself during this paint, not when the last step is taken, so a control
    // that is never painted stays visible.
    target.Draw(slider);
    EXPECT_EQ(slider.IsVisible(), 0);
    EXPECT_EQ(parent.log.Updates(), std::vector<int>{1});

    // Painted before it ever ran: hidden at once.
    CSliderPicture idle(&parent, 9, MRect(0, 0, 100, 60), 1, 1);
    target.Draw(idle);
    EXPECT_EQ(idle.IsVisible(), 0);
}

// ---------------------------------------------------------------- CGifPicture

namespace {

// A window with GIF pictures made by its factory.
struct GifWindow : PictureFixtures {
    PaintManager pm;
    RecorderParent parent;
    HWND hwnd = nullptr;
    void SetUp() override { hwnd = CreateManagedWindow(pm, 40, 40, 200, 120); }
    // The window is destroyed first and messages are pumped afterwards, so what the destruction
    // leaves in the queue is handled before the next test.
    void TearDown() override {
        DestroyWindow(hwnd);
        PumpFor(20);
    }
    // Creates the control through the paint manager by class name, which ties it to that manager.
    // The result is null if the factory makes nothing or another type, so a caller that may meet
    // this has to check.
    CGifPicture* Gif(MRect rect, UINT id = 6) {
        return dynamic_cast<CGifPicture*>(pm.CreateControl(&parent, L"CGifPicture", id, rect, L"", 1, 1));
    }
};

} // namespace

using GifPicture = GifWindow;

TEST_F(GifPicture, FramesAdvanceEveryFifthTickAndWrap) {
    CGifPicture* gif = Gif(MRect(0, 0, 40, 40));
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(gif->SetImage(L"pics\\three.gif", 1), 1);
    EXPECT_EQ(gif->GetFrameCount(), 3);
    EXPECT_EQ(gif->IsAnimate(), 1);
    EXPECT_EQ(gif->SetRunState(1, 0), 1);
    const DWORD colours[3] = {kRed, kGreen, kBlue};
    std::vector<int> shown;
    Target target;
    for (int tick = 0; tick < 20; ++tick) {
        // The frame is sampled before the tick, at ticks 0, 5, 10 and 15, which gives 0, 1, 2 and
        // then 0 again after the wrap.
        if (tick % 5 == 0) {
            shown.push_back(gif->GetShownFrame());
            target.Draw(*gif);
            ExpectPixels(target, {{20, 20, colours[gif->GetShownFrame()]}}, "gif frame");
        }
        // Ticks are delivered by hand, so the frame count does not depend on real time.
        gif->OnControlTimer();
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
    // Stopped at a frame: ticks change nothing, the frame is drawn.
    EXPECT_EQ(gif->SetRunState(0, 2), 1);
    // Ten ticks would be two advances if the picture were still running.
    for (int i = 0; i < 10; ++i) gif->OnControlTimer();
    EXPECT_EQ(gif->GetShownFrame(), 2);
    target.Draw(*gif);
    ExpectPixels(target, {{20, 20, kBlue}}, "stopped gif");
}

TEST_F(GifPicture, OneFrameBrokenAndUnboundImages) {
    CGifPicture* one = Gif(MRect(0, 0, 40, 40));
    ASSERT_EQ(one->SetImage(L"pics\\one.gif", 1), 1);
    EXPECT_EQ(one->GetFrameCount(), 1);
    EXPECT_EQ(one->IsAnimate(), 0);
    // With one frame there is nothing to play, so starting is refused, yet the frame is still
    // drawn below.
    EXPECT_EQ(one->SetRunState(1, 0), 0);
    Target target;
    target.Draw(*one);
    ExpectPixels(target, {{20, 20, kGreen}}, "one-frame gif");

    CGifPicture* broken = Gif(MRect(50, 0, 90, 40), 7);
    // A damaged file and an absent one give the same answer, and the control then draws nothing.
    EXPECT_EQ(broken->SetImage(L"pics\\broken.gif", 1), 0);
    EXPECT_EQ(broken->SetImage(L"pics\\missing.gif", 1), 0);
    EXPECT_EQ(broken->SetRunState(1, 0), 0);
    target.Draw(*broken);
    ExpectPixels(target, {{70, 20, 0}}, "no gif");

    // Constructed directly and not through the paint manager, so loading answers 0 even for a file
    // that loads in the other tests.
    CGifPicture unbound(&parent, 9, MRect(0, 0, 40, 40), 1, 1);
    EXPECT_EQ(unbound.SetImage(L"pics\\three.gif", 1), 0);
}

TEST_F(GifPicture, TwoGifsOnOneCachedImageShowTheirOwnFrames) {
    CGifPicture* a = Gif(MRect(0, 0, 40, 40), 6);
    CGifPicture* b = Gif(MRect(50, 0, 90, 40), 7);
    ASSERT_EQ(a->SetImage(L"pics\\three.gif", 1), 1);
    ASSERT_EQ(b->SetImage(L"pics\\three.gif", 1), 1);
    a->SetRunState(0, 1);
    b->SetRunState(0, 2);
    Target target;
    target.Draw(*a);
    target.Draw(*b);
    // Drawing the first picture again after the second shows whether each selects its own frame
    // before drawing. If the second picture's selection stayed on the shared image, this would
    // paint blue over the green at (20, 20).
    target.Draw(*a);
    ExpectPixels(target, {{20, 20, kGreen}, {70, 20, kBlue}}, "shared gif");
}

TEST_F(GifPicture, HoverPlaysFromTheFirstFrameWhenMouseMoveActive) {
    CGifPicture* gif = Gif(MRect(0, 0, 40, 40));
    ASSERT_EQ(gif->SetImage(L"pics\\three.gif", 1), 1);
    gif->OnControlMouseMove(0, MPoint(10, 10));
    EXPECT_EQ(gif->IsRun(), 0);  // not active yet
    gif->SetMouseMoveActive(true);
    gif->OnControlMouseMove(0, MPoint(10, 10));
    EXPECT_EQ(gif->IsRun(), 1);
    // Five ticks make one advance, so the restart checked below has a frame other than 0 to go
    // back from.
    for (int i = 0; i < 5; ++i) gif->OnControlTimer();
    EXPECT_EQ(gif->GetShownFrame(), 1);
    gif->OnControlMouseMove(0, MPoint(11, 10));  // every move starts again
    EXPECT_EQ(gif->GetShownFrame(), 0);
    // A move outside the rectangle stops the playing, so the control must also be told of moves
    // that miss it.
    gif->OnControlMouseMove(0, MPoint(100, 100));
    EXPECT_EQ(gif->IsRun(), 0);
}

TEST_F(GifPicture, BadCallsDrawWhatTheyCan) {
    Target target;
    // Photo frame: nothing loads; it draws what lies under it.
    CPhotoFrame photo(&parent, 4, MRect(0, 0, 40, 40), 1, 1);
    EXPECT_EQ(photo.SetPhotoFrame(L"pics\\missing.png", 0), 0);
    EXPECT_EQ(photo.SetPhotoFrame(9999u, L"PNG", 1), 0);
    // The cast selects the overload that takes a path, so this tests a null file name.
    EXPECT_EQ(photo.SetImage((LPCWSTR) nullptr, 1), 0);
    target.Draw(photo);
    ExpectPixels(target, {{20, 20, 0}}, "empty photo frame");

    // Slider: an unknown side runs but never moves, and draws nothing over the background.
    CSliderPicture slider(&parent, 8, MRect(50, 0, 90, 40), 1, 1);
    EXPECT_EQ(slider.SetImage(L"pics\\missing.png", -3), 0);
    EXPECT_EQ(slider.SetRun(1, (SLIDER_MODE)7), 1);
    // The answer 0 means that no step was taken. The slide stays running, so the paint below does
    // not hide it as it hides an idle slider.
    EXPECT_EQ(slider.OnControlTimer(), 0);
    target.Draw(slider);
    EXPECT_EQ(slider.IsVisible(), 1);
    ExpectPixels(target, {{70, 20, 0}}, "unknown slide");

    // GIF: frames out of range select nothing; a shown frame past the end stays.
    CGifPicture* gif = Gif(MRect(100, 0, 140, 40));
    ASSERT_EQ(gif->SetImage(L"pics\\three.gif", 0), 1);
    // The frames are 0 to 2, so 3 is the first index past the end. These calls return nothing;
    // they only have to leave the picture usable.
    for (int frame : {-1, 3, 99}) gif->SelectActiveFrame(frame);
    // The frame number is stored without a range check, and the ticks that follow do not bring it
    // back to 0.
    EXPECT_EQ(gif->SetRunState(1, 99), 1);
    for (int i = 0; i < 10; ++i) gif->OnControlTimer();
    EXPECT_EQ(gif->GetShownFrame(), 99);
    target.Draw(*gif);
    // Never given an image, so each call below has to cope with there being no frames at all.
    CGifPicture empty(&parent, 9, MRect(150, 0, 190, 40), 1, 1);
    empty.ActiveNextFrame();
    empty.SelectActiveFrame(0);
    EXPECT_EQ(empty.SetRunState(1, 0), 0);
    target.Draw(empty);
    ExpectPixels(target, {{170, 20, 0}}, "gif without image");
}

// ---------------------------------------------------------------- threads and leaks

TEST_F(PictureFixtures, MillisecondTicksWhileTheWindowRestartsHoversAndDeletes) {
    // A frame as parent: the ticks' repaint requests go through its paint manager.
    RecorderFrame frame;
    HWND hwnd = frame.Open(60, 60, 200, 120);
    ASSERT_NE(hwnd, nullptr);
    PaintManager& pm = *frame.GetPaintManager();
    // Bounds the whole run at 20 seconds, so a deadlock between ticking and deleting would not
    // hang the test.
    WithWatchdog(20000, [&] {
        std::vector<MControl*> live;
        // Odd numbers make a GIF and even ones a slider. The rectangles are 60 wide but only 10
        // apart, so neighbours overlap and the repaint of one touches others.
        auto make = [&](int i) {
            const MRect rect(10 * (i % 8), 10, 10 * (i % 8) + 60, 70);
            const wchar_t* name = i % 2 ? L"CGifPicture" : L"CSliderPicture";
            MControl* c = frame.CreateControl(name, 20 + i, rect, L"", 1, 1);
            if (auto* gif = dynamic_cast<CGifPicture*>(c)) {
                gif->SetImage(L"pics\\three.gif", 1);
                gif->SetMouseMoveActive(true);
                gif->SetRunState(1, 0);
            } else if (auto* slider = dynamic_cast<CSliderPicture*>(c)) {
                slider->SetImage(L"pics\\two.png", 2);
                slider->SetRun(1, (SLIDER_MODE)(1 + i % 3));
            }
            // Only controls registered here receive the manager's ticks, so each new control is
            // added as soon as it is set up.
            pm.AddMTimer(c);
            live.push_back(c);
        };
        for (int i = 0; i < 8; ++i) make(i);
        pm.SetMTimer(1);
        const DWORD start = GetTickCount();
        int moved = 0;
        for (int round = 0; GetTickCount() - start < 1500; ++round) {
            for (MControl* c : live) {
                if (auto* slider = dynamic_cast<CSliderPicture*>(c)) {
                    // A slider that has finished hides itself at its next paint, so it has to be
                    // shown again before it is restarted.
                    slider->SetVisible(1);
                    slider->SetRun(1, (SLIDER_MODE)(1 + round % 3));
                } else if (auto* gif = dynamic_cast<CGifPicture*>(c)) {
                    gif->SetRunState(1, round % 3);
                }
            }
            // Sent, not posted, so the hover handling has finished before the removal below. The x
            // runs from 5 to 104 at height 30, across the row of pictures.
            SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(5 + round % 100, 30));
            // The oldest picture is deleted while the timer is running. Its pointer leaves the
            // list before anything walks the list again, so no loop meets a deleted control. The
            // round is a multiple of four and therefore even, so the replacement is a slider.
            if (round % 4 == 0) {
                pm.RemoveControl(live.front());
                live.erase(live.begin());
                make(round);
            }
            // Ticks and paints get their turn here, between one round of restarts and the next.
            PumpSome(2);
            // The ticks ran meanwhile: a slide restarted from the left moved on.
            if (round % 3 == 0)
                for (MControl* c : live)
                    if (auto* slider = dynamic_cast<CSliderPicture*>(c)) moved += slider->GetOffset() > 0;
        }
        // Guards against an empty success: if no tick ever arrived, the run would end without
        // having tested anything.
        EXPECT_GT(moved, 0);
        // The timer stops before the window goes, so no new ticks are started for controls being
        // destroyed; the pump then clears what was already queued.
        pm.KillMTimer();
        frame.DestroyWindow();
        PumpFor(20);
    }, "ticking pictures");
}

TEST_F(GifPicture, PicturesMadeDrawnAndDeletedLeakNoGdiHandles) {
    Target target;
    std::set<WORD> before;
    for (int round = 0; round < 440; ++round) {
        // Taken before this round's control exists, just as the final reading is taken after the
        // last one is removed. The 400 rounds between make 100 of each class.
        if (round == 40) before = NextGdiSlots();
        const MRect rect(0, 0, 40, 40);
        const wchar_t* classes[] = {L"MPicture", L"CPhotoFrame", L"CSliderPicture", L"CGifPicture"};
        MControl* c = pm.CreateControl(&parent, classes[round % 4], 30, rect, L"", 1, 1);
        ASSERT_NE(c, nullptr);
        // Only the first four rounds in each forty load an image, which gives each class one turn,
        // as the classes repeat every four rounds.
        if (round % 40 < 4) {
            if (auto* gif = dynamic_cast<CGifPicture*>(c)) gif->SetImage(L"pics\\three.gif", 1);
            else if (auto* font = dynamic_cast<MControlFont*>(c)) font->SetImage(L"pics\\tile.png", 1);
        }
        // A slider that is not running hides itself when painted, so it is started here to make it
        // draw its content.
        if (auto* slider = dynamic_cast<CSliderPicture*>(c)) slider->SetRun(1, SLIDER_MODE_LEFT);
        target.Draw(*c);
        // A control without a cached DC would have allocated nothing worth checking, so the test
        // stops instead of passing for nothing.
        if (!c->GetMemDC()) FAIL() << "no cache at round " << round;
        pm.RemoveControl(c);
    }
    EXPECT_EQ(NextGdiSlots(), before);
}
