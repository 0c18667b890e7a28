// MControlFont: defaults, the GDI font and its cache, repaint requests of the
// title and alignment setters, the text brush, and the skin image strip.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// The smallest concrete control, with read access to the protected fields.
class TextControl : public MControlFont {
public:
    // Id and rectangle are fixed. The repaint test compares requests with the same numbers, so
    // both places must be changed together.
    TextControl(MObject* parent, LPCWSTR title, int visible = 1)
        : MControlFont(parent, 5, MRect(10, 20, 110, 50), title, visible, 1, 1) {}
    // --- MControl ---
    int DrawControl(HDC&, MRect) override { return 0; }

    Gdiplus::ARGB TextColour() const { return m_dwTextColor; }
    // Still owned by the control's smart pointer. Setting a new text colour replaces the brush, so
    // fetch it again after such a call.
    Gdiplus::SolidBrush* Brush() const { return m_pTextBrush.get(); }
    int Hint() const { return m_nTextRenderingHint; }
    int GdiText() const { return m_bGDIText; }
    Gdiplus::Image* Image() const { return m_pImage; }
    int ImageCount() const { return m_nImageCount; }
};

// Records the repaint requests that reach it.
class RecordingParent : public MObject {
public:
    struct Request { MRect rect; int flag; MControl* control; };
    std::vector<Request> requests;
    // Just records and answers 0, so a test sees the request exactly as the control sent it.
    LRESULT OnControlUpdate(MRect rect, int flag, MControl* control) override {
        requests.push_back({rect, flag, control});
        return 0;
    }
};

LOGFONTW FontOf(HFONT font) {
    LOGFONTW lf = {};
    // An EXPECT, because the ASSERT macros cannot be used in a function that returns a value. On
    // failure the caller gets the zeroed structure.
    EXPECT_EQ((int)sizeof(lf), GetObjectW(font, sizeof(lf), &lf));
    return lf;
}

// The machine's default GUI font, used as the reference for weights, since these differ between
// systems. It is a stock object and must not be deleted.
LOGFONTW StockFont() { return FontOf((HFONT)GetStockObject(DEFAULT_GUI_FONT)); }

// Restores the global font after a test changes it.
struct GlobalFontGuard {
    // Read when the guard is created, so the guard must be declared before the first
    // Manager::SetFont of a test.
    MString name = Manager::GetFontName();
    int size = Manager::GetFontWidth();
    // As a destructor it also runs when an ASSERT leaves the test early, so later tests do not
    // inherit the changed font.
    ~GlobalFontGuard() { Manager::SetFont(name, size); }
};

TEST(ControlFont, DefaultsComeFromTheGlobalFontAtConstruction) {
    GlobalFontGuard guard;
    Manager::SetFont(L"Tahoma", 18);
    RecordingParent parent;
    TextControl first(&parent, L"Hello");
    // Changed while first is alive. A control that looked the font up on demand would now report
    // Arial.
    Manager::SetFont(L"Arial", 22);
    TextControl second(&parent, nullptr);

    EXPECT_STREQ(L"Tahoma", first.GetTextFont());  // the later change reaches new controls only
    EXPECT_EQ(18, first.GetFontWidth());
    EXPECT_STREQ(L"Arial", second.GetTextFont());
    EXPECT_EQ(22, second.GetFontWidth());

    EXPECT_STREQ(L"Hello", first.GetTitle());
    EXPECT_STREQ(L"", second.GetTitle());  // null title
    EXPECT_STREQ(L"MControl", first.GetClassNameW());
    EXPECT_EQ(0xFFB8D3EFu, first.TextColour());
    ASSERT_NE(nullptr, first.Brush());
    Gdiplus::Color brushColour;
    first.Brush()->GetColor(&brushColour);
    // The brush is a separate object built from the text colour, so the two are checked to agree
    // from the start.
    EXPECT_EQ(0xFFB8D3EFu, brushColour.GetValue());
    EXPECT_EQ(0, first.GetFontStyle());
    // DT_LEFT is 0, so starting from 0 would hide an output that was not written. With 99 both
    // must really be set.
    UINT h = 99, v = 99;
    first.GetAlignment(h, v);
    EXPECT_EQ((UINT)DT_LEFT, h);
    EXPECT_EQ((UINT)DT_VCENTER, v);
    EXPECT_EQ(Gdiplus::TextRenderingHintClearTypeGridFit, first.Hint());
    EXPECT_EQ(1, first.GdiText());
    EXPECT_EQ(nullptr, first.Image());
    EXPECT_EQ(4, first.ImageCount());
    EXPECT_EQ(0, first.GetImageSize().Width);
    EXPECT_EQ(0, first.GetImageSize().Height);
    EXPECT_STREQ(L"", first.GetImagePath());
    // The control was created visible, and still its construction asks for no repaint.
    EXPECT_TRUE(parent.requests.empty());
}

TEST(ControlFont, GdiFontFollowsTheFontFields) {
    // The control's font builds on this one, so the expected weights are derived at run time. With
    // a stock weight of 400, for example, bold gives 1100 and not 700.
    const LOGFONTW stock = StockFont();
    struct Case { int style; LONG weight; BYTE italic, underline; } cases[] = {
        {0, stock.lfWeight, 0, 0},
        {Gdiplus::FontStyleBold, stock.lfWeight + 700, 0, 0},  // the stock weight plus 700
        {Gdiplus::FontStyleItalic, stock.lfWeight, 1, 0},
        {Gdiplus::FontStyleUnderline, stock.lfWeight, 0, 1},
        {Gdiplus::FontStyleBold | Gdiplus::FontStyleItalic | Gdiplus::FontStyleUnderline, stock.lfWeight + 700, 1, 1},
    };
    for (const Case& c : cases) {
        TextControl control(nullptr, L"x");
        control.SetFont(L"Tahoma", 17, (Gdiplus::FontStyle)c.style);
        HFONT font = control.GetGDIFont();
        ASSERT_NE(nullptr, font);
        // The same handle both times: the font is created on the first request and kept until a
        // setter drops it.
        EXPECT_EQ(font, control.GetGDIFont()) << "cached";
        LOGFONTW lf = FontOf(font);
        EXPECT_STREQ(L"Tahoma", lf.lfFaceName);
        // A negative height asks GDI for the character height, without the internal leading, so 17
        // becomes -17. A positive value would mean the cell height and give smaller letters.
        EXPECT_EQ(-17, lf.lfHeight);
        EXPECT_EQ(DEFAULT_CHARSET, lf.lfCharSet);
        EXPECT_EQ(c.weight, lf.lfWeight) << "style " << c.style;
        EXPECT_EQ(c.italic, lf.lfItalic) << "style " << c.style;
        EXPECT_EQ(c.underline, lf.lfUnderline) << "style " << c.style;
    }

    // A family longer than the face name field keeps 31 characters and the terminator.
    std::wstring longName(40, L'F');
    // The letters run through the alphabet, so a cut at the wrong place shows. The last one kept
    // has index 30, and 30 % 26 = 4 gives E. With identical letters a shifted copy would go
    // unnoticed.
    for (int i = 0; i < 40; ++i) longName[i] = (wchar_t)(L'A' + i % 26);
    TextControl control(nullptr, L"x");
    control.SetFontName(longName.c_str());
    LOGFONTW lf = FontOf(control.GetGDIFont());
    // This string is built up to the terminator, so a missing one would make it longer than 31
    // characters and fail here.
    EXPECT_EQ(longName.substr(0, 31), std::wstring(lf.lfFaceName));
    EXPECT_EQ(0, lf.lfFaceName[31]);
}

// Which setters drop the cached GDI font, and that none of them repaints.
TEST(ControlFont, SettersThatDropTheCachedGdiFont) {
    struct Case {
        const char* setter;
        std::function<void(TextControl&)> apply;
        // Two setters marked false do change font fields, SetTextFont and SetFontStyle. Their
        // values stay invisible in the GDI font until something else drops the cache.
        bool drops;
        // Null where the setter changes nothing that the new font could show, as for SetTitle and
        // ClearGDIFont.
        std::function<void(const LOGFONTW&)> checkNewFont;  // for dropping setters
    };
    const LOGFONTW stock = StockFont();
    const Case cases[] = {
        {"SetTitle", [](TextControl& c) { c.SetTitle(L"new"); }, true, nullptr},
        {"SetFont", [](TextControl& c) { c.SetFont(L"Arial", 25, Gdiplus::FontStyleItalic); }, true,
         [](const LOGFONTW& lf) { EXPECT_STREQ(L"Arial", lf.lfFaceName); EXPECT_EQ(-25, lf.lfHeight); EXPECT_EQ(1, lf.lfItalic); }},
        {"SetFontName", [](TextControl& c) { c.SetFontName(L"Arial"); }, true,
         [](const LOGFONTW& lf) { EXPECT_STREQ(L"Arial", lf.lfFaceName); }},
        {"SetFontWidth", [](TextControl& c) { c.SetFontWidth(31); }, true,
         [](const LOGFONTW& lf) { EXPECT_EQ(-31, lf.lfHeight); }},
        {"ClearGDIFont", [](TextControl& c) { c.ClearGDIFont(); }, true, nullptr},
        {"SetTextFont", [](TextControl& c) { c.SetTextFont(L"Arial"); }, false, nullptr},
        {"SetFontStyle", [](TextControl& c) { c.SetFontStyle(Gdiplus::FontStyleBold); }, false, nullptr},
        {"SetTextColor", [](TextControl& c) { c.SetTextColor(Gdiplus::Color(0xFF102030)); }, false, nullptr},
        {"SetTextRenderingHint", [](TextControl& c) { c.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias); },
         false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setter);
        RecordingParent parent;
        TextControl control(&parent, L"t");  // visible
        // A known start that differs from the values in the table, so a change or its absence can
        // be seen in the font. Tahoma at 15 gives a height of -15, against -25 and -31 after the
        // dropping setters.
        control.SetFont(L"Tahoma", 15, Gdiplus::FontStyleRegular);
        HFONT before = control.GetGDIFont();
        ASSERT_NE(nullptr, before);
        // Counted just before the action, so the setup calls above do not enter the comparison.
        size_t requestsBefore = parent.requests.size();
        c.apply(control);
        if (c.drops) {
            // GetObjectType gives 0 for a deleted handle. This must be checked before the next
            // GetGDIFont, because the new font could receive the same handle value.
            EXPECT_EQ(0u, GetObjectType(before)) << "the old font must be deleted";
            HFONT after = control.GetGDIFont();
            ASSERT_NE(nullptr, after);
            if (c.checkNewFont) c.checkNewFont(FontOf(after));
        } else {
            EXPECT_EQ((DWORD)OBJ_FONT, GetObjectType(before));
            // The same handle again, so the setter neither deleted the font nor made the control
            // forget it.
            EXPECT_EQ(before, control.GetGDIFont());
            LOGFONTW lf = FontOf(before);  // still the old family, size and style
            EXPECT_STREQ(L"Tahoma", lf.lfFaceName);
            EXPECT_EQ(-15, lf.lfHeight);
            // Tells the SetFontStyle row apart: had bold been applied at once, the weight would be
            // higher by 700.
            EXPECT_EQ(stock.lfWeight, lf.lfWeight);
        }
        // SetTitle is left out because it does ask for a repaint, which the next test covers.
        if (std::string(c.setter) != "SetTitle") {
            EXPECT_EQ(requestsBefore, parent.requests.size()) << "no repaint";
        }
    }

    // A style kept while the font is cached shows once the cache is dropped.
    TextControl control(nullptr, L"t");
    // Fills the cache with the regular style. Without this call the bold style would be in the
    // first font made, and there would be no delay to show.
    control.GetGDIFont();
    control.SetFontStyle(Gdiplus::FontStyleBold);
    EXPECT_EQ(Gdiplus::FontStyleBold, control.GetFontStyle());
    // The style is already stored, but the cached font still has the old weight.
    EXPECT_EQ(stock.lfWeight, FontOf(control.GetGDIFont()).lfWeight);
    control.ClearGDIFont();
    EXPECT_EQ(stock.lfWeight + 700, FontOf(control.GetGDIFont()).lfWeight);
}

// Title and alignment ask the parent for a re-render (flag 1) only when visible and changed.
TEST(ControlFont, TitleAndAlignmentRepaintWhenVisibleAndChanged) {
    // The count expected for a visible control. The hidden run expects 0 for each row, so the
    // table does not repeat it.
    struct Case { const char* what; std::function<void(TextControl&)> apply; size_t visibleRequests; } cases[] = {
        {"SetTitle", [](TextControl& c) { c.SetTitle(L"other"); }, 1},
        {"SetTitle same text", [](TextControl& c) { c.SetTitle(L"start"); }, 1},  // always repaints
        {"SetAlignment twice", [](TextControl& c) { c.SetAlignment(DT_CENTER); c.SetAlignment(DT_CENTER); }, 1},
        {"SetAlignment unchanged", [](TextControl& c) { c.SetAlignment(DT_LEFT); }, 0},
        {"SetVAlignment", [](TextControl& c) { c.SetVAlignment(DT_BOTTOM); c.SetVAlignment(DT_BOTTOM); }, 1},
        {"SetVAlignment unchanged", [](TextControl& c) { c.SetVAlignment(DT_VCENTER); }, 0},
        {"SetAlignment both", [](TextControl& c) { c.SetAlignment(DT_RIGHT, DT_VCENTER); }, 1},
        {"SetAlignment both unchanged", [](TextControl& c) { c.SetAlignment(DT_LEFT, DT_VCENTER); }, 0},
        {"SetControlTitle", [](TextControl& c) { c.SetControlTitle(L"quiet"); }, 0},
    };
    for (const Case& c : cases) {
        for (int visible = 0; visible <= 1; ++visible) {
            SCOPED_TRACE(std::string(c.what) + (visible ? " (visible)" : " (hidden)"));
            RecordingParent parent;
            TextControl control(&parent, L"start", visible);
            c.apply(control);
            // The rows that set a value twice expect 1, because the second call finds nothing
            // changed. Ending the test on a wrong count also keeps the checks below to the
            // expected requests.
            ASSERT_EQ(visible ? c.visibleRequests : 0u, parent.requests.size());
            for (const auto& r : parent.requests) {
                EXPECT_EQ(1, r.flag);
                EXPECT_EQ(&control, r.control);
                // The whole control is repainted, not just the area of the text.
                EXPECT_TRUE(r.rect == MRect(10, 20, 110, 50));
            }
        }
    }
    // The values are stored whether or not the control is visible.
    TextControl hidden(nullptr, L"a", 0);
    hidden.SetTitle(L"b");
    // Both values differ from the defaults DT_LEFT and DT_VCENTER, and neither is 0, so a skipped
    // assignment would show in both outputs.
    hidden.SetAlignment(DT_RIGHT, DT_BOTTOM);
    UINT h = 0, v = 0;
    hidden.GetAlignment(h, v);
    EXPECT_STREQ(L"b", hidden.GetTitle());
    EXPECT_EQ((UINT)DT_RIGHT, h);
    EXPECT_EQ((UINT)DT_BOTTOM, v);
    // A null title is stored as an empty string, so callers of the getter need no null check.
    hidden.SetControlTitle(nullptr);
    EXPECT_STREQ(L"", hidden.GetControlTitle());
}

TEST(ControlFont, TextColourRemakesTheBrush) {
    TextControl control(nullptr, L"t");
    // Half-transparent on purpose: the alpha byte 0x80 must reach both the stored colour and the
    // brush, and must not be forced to opaque.
    control.SetTextColor(Gdiplus::Color(0x80112233));
    EXPECT_EQ(0x80112233u, control.TextColour());
    ASSERT_NE(nullptr, control.Brush());
    Gdiplus::Color colour;
    control.Brush()->GetColor(&colour);
    EXPECT_EQ(0x80112233u, colour.GetValue());
}

TEST(ControlFont, WithoutManagerImagesAndFamiliesAreRefused) {
    TextControl control(nullptr, L"t");
    // The file exists, so the refusal below is due to the missing manager and not to a failed
    // load.
    ASSERT_TRUE(MakeSkinPng(L"cf_nomanager.png", 40, 10, [](int, int) { return 0xFF00FF00; }));
    EXPECT_EQ(0, control.SetImage(L"cf_nomanager.png", 2));
    EXPECT_EQ(0, control.SetImage(101u, MString(L"PNG"), 2));
    EXPECT_EQ(nullptr, control.GetFontFamily(L"Tahoma"));
    EXPECT_EQ(nullptr, control.Image());
    // Still the default 4 and not the 2 that was asked for. A refused image must leave the frame
    // count alone.
    EXPECT_EQ(4, control.ImageCount());
    EXPECT_EQ(0, control.GetImageSize().Width);
    // The plain setter has no such condition: it stores the count even with no image loaded.
    control.SetImageCount(8);
    EXPECT_EQ(8, control.ImageCount());
}

// A paint manager without a window is enough for its image and font caches.
TEST(ControlFont, ImageStripFromTheWindowCache) {
    // 90 pixels wide for three frames, so the reported size is that of one frame: 90 / 3 = 30,
    // with the full height of 20.
    ASSERT_TRUE(MakeSkinPng(L"cf_strip.png", 90, 20, [](int, int) { return 0xFF3366CC; }));
    ASSERT_TRUE(MakeSkinPng(L"cf_single.png", 40, 10, [](int, int) { return 0xFF3366CC; }));
    // Removes a file that an earlier run may have left, so that loading this name really fails.
    RemoveSkinFile(L"cf_missing.png");
    // Declared before the controls and so destroyed after them. They keep a pointer to it, so it
    // must outlive them.
    PaintManager manager;
    RecordingParent parent;
    TextControl control(&parent, L"t");
    control.SetManager(&manager);
    // Starts the count afresh, so requests made during setup do not hide or imitate the one from
    // SetImage.
    parent.requests.clear();

    EXPECT_EQ(1, control.SetImage(L"cf_strip.png", 3));
    EXPECT_EQ(30, control.GetImageSize().Width);
    EXPECT_EQ(20, control.GetImageSize().Height);
    EXPECT_EQ(3, control.ImageCount());
    EXPECT_NE(nullptr, control.Image());
    ASSERT_EQ(1u, parent.requests.size());
    EXPECT_EQ(1, parent.requests[0].flag);
    EXPECT_STREQ(L"", control.GetImagePath());  // the path is not recorded

    // A file that does not load keeps the strip, and sends nothing.
    Gdiplus::Image* strip = control.Image();
    // Asks for 2 frames while the strip has 3. If the count were stored before loading, the size
    // and count checks below would fail.
    EXPECT_EQ(0, control.SetImage(L"cf_missing.png", 2));
    EXPECT_EQ(0, control.SetImage(4242u, MString(L"PNG"), 2));  // no such host resource
    EXPECT_EQ(strip, control.Image());
    EXPECT_EQ(30, control.GetImageSize().Width);
    EXPECT_EQ(3, control.ImageCount());
    EXPECT_EQ(1u, parent.requests.size());

    // A frame count below 1 is one frame.
    EXPECT_EQ(1, control.SetImage(L"cf_single.png", 0));
    EXPECT_EQ(40, control.GetImageSize().Width);
    EXPECT_EQ(1, control.ImageCount());

    // A hidden control takes the image silently.
    RecordingParent quiet;
    TextControl hidden(&quiet, L"t", 0);
    hidden.SetManager(&manager);
    quiet.requests.clear();
    // The result still reports success. Being hidden suppresses the repaint, not the loading.
    EXPECT_EQ(1, hidden.SetImage(L"cf_strip.png", 3));
    EXPECT_TRUE(quiet.requests.empty());
}

TEST(ControlFont, FontFamilyIsAClonedManagerFamily) {
    PaintManager manager;
    TextControl control(nullptr, L"t");
    control.SetManager(&manager);
    const wchar_t* installed = nullptr;
    Gdiplus::FontFamily* cached = nullptr;
    for (const wchar_t* name : {L"Tahoma", L"DejaVu Sans", L"Open Sans", L"Arial"}) {
        // Looks up the manager's own copy first, to have both a name that is known to work and a
        // pointer to compare with the control's.
        if ((cached = manager.FindTempFont(name)) != nullptr) { installed = name; break; }
    }
    // The list covers common fonts of several systems. Where none is present, there is nothing to
    // clone and the test is skipped instead of failing.
    if (!cached) GTEST_SKIP() << "no known family is installed";
    Gdiplus::FontFamily* family = control.GetFontFamily(installed);
    ASSERT_NE(nullptr, family);
    EXPECT_NE(cached, family);  // the control's own clone
    WCHAR name[LF_FACESIZE] = {};
    // Read before the next GetFontFamily call, because that call replaces the object family points
    // to.
    family->GetFamilyName(name);
    EXPECT_STREQ(installed, name);
    // A second call replaces the clone; a name no font has gives null.
    EXPECT_NE(nullptr, control.GetFontFamily(installed));
    EXPECT_EQ(nullptr, control.GetFontFamily(L"No Such Family 1234"));
}

} // namespace
