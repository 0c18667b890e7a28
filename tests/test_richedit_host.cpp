// The text-services host: COM identity, the host operations as the services
// see them through ITextHost, default formats and property bits, bars that
// follow the content, the transparent back, and a host that cannot be made.
#include "RichEditFixture.h"
#include <memory>

using namespace Qelvo;
using namespace QelvoTest;

namespace Qelvo {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of
// MRect. Without it a failed rectangle comparison would print raw bytes instead of the four edges.
void PrintTo(const MRect& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
} // namespace Qelvo

namespace {

// Reads the text area the host reports at this moment. The RECT is turned into an MRect so the
// tests can compare it with EXPECT_EQ and have a mismatch printed through PrintTo.
MRect ClientOf(CTxtWinHost* host) {
    RECT r = {};
    host->GetControlRect(&r);
    return MRect(r.left, r.top, r.right, r.bottom);
}

using HostTest = RichEditFrame;

TEST_F(HostTest, ComIdentityAndCounts) {
    MRichEdit* edit = nullptr;
    // The callback runs inside Open, so the pointer is captured by reference and stays null until
    // Open returns. That is why the null checks come after Open.
    build = [&](MDialog&) { edit = Make(L"MRichEdit", 5, MRect(10, 10, 210, 110)); };
    Open();
    ASSERT_NE(nullptr, edit);
    CTxtWinHost* host = edit->GetTextHost();
    ASSERT_NE(nullptr, host);
    ASSERT_NE(nullptr, edit->GetTextServices());
    ITextHost* itf = host;

    // The owner's reference (1, plus whatever the services keep).
    const ULONG base = itf->AddRef() - 1;
    // The count is measured, not assumed, because the services may hold references of their own.
    // The Release below gives back the probe's reference, so the loop can compare against the same
    // base.
    EXPECT_GE(base, 1u);
    EXPECT_EQ(base, itf->Release());

    struct Case { const char* name; const IID* iid; bool taken; };
    const Case cases[] = {{"IUnknown", &IID_IUnknown, true},     {"ITextHost", &IID_ITextHost, true},
                          {"ITextHost (later)", &IID_ITextHostAlt, true}, {"ITextHost2", &IID_ITextHost2, false},
                          {"ITextServices", &IID_ITextServices, false}, {"IDispatch", &IID_IDispatch, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a non-null junk value, so a null after a refused interface proves that
        // QueryInterface cleared the output and did not just leave it alone.
        void* out = reinterpret_cast<void*>(1);
        const HRESULT hr = itf->QueryInterface(*c.iid, &out);
        if (c.taken) {
            EXPECT_EQ(S_OK, hr);
            EXPECT_EQ(static_cast<ITextHost*>(host), out);
            // A successful QueryInterface hands out one counted reference. Releasing it must land
            // exactly on the base: a higher number means it counted twice, a lower one that it did
            // not count at all.
            EXPECT_EQ(base, itf->Release());
        } else {
            EXPECT_EQ(E_NOINTERFACE, hr);
            EXPECT_EQ(nullptr, out);
        }
    }
    EXPECT_EQ(E_POINTER, itf->QueryInterface(IID_IUnknown, nullptr));
}

// A host made on its own deletes itself at the last Release.
TEST(HostAlone, LastReleaseDeletesAndNullServicesAreSafe) {
    CTxtWinHost* host = new CTxtWinHost();
    EXPECT_EQ(nullptr, host->GetTextServices());
    // The first AddRef answers 1, so a new host starts at zero and belongs to nobody until its
    // maker takes a reference. The calls run 1, 2, then 1 and finally 0 on release.
    EXPECT_EQ(1u, host->AddRef());
    EXPECT_EQ(2u, host->AddRef());
    EXPECT_EQ(1u, host->Release());
    // No services: the setters only change the host's copy.
    host->SetMaxLength(0);
    // Zero is not stored as a limit of no characters; it selects the default maximum.
    EXPECT_EQ(HOST_DEFAULT_MAX_LENGTH, host->GetMaxLength());
    host->SetColor(0);
    EXPECT_EQ(RGB(0, 0, 1), host->GetCharFormat().crTextColor);
    host->Activate();
    host->ApplyFont(nullptr);
    EXPECT_EQ(0u, host->Release());  // deleted; the destructor skips the missing services
}

TEST_F(HostTest, PropertyBitsAndScrollStylesFromTheEditStyle) {
    MRichEdit* edit = nullptr;
    MRichEdit* single = nullptr;
    build = [&](MDialog&) {
        edit = Make(L"MRichEdit", 5, MRect(10, 10, 210, 110));
        // Built by hand instead of through Make, because the styles and the rich flag have to be
        // in place before SetManager attaches the control.
        single = new MRichEdit(&frame, 6, MRect(10, 120, 210, 150), L"", 1, 1);
        single->SetWinStyle(ES_AUTOHSCROLL | ES_CENTER | ES_READONLY | ES_PASSWORD | ES_NOHIDESEL);
        single->SetRich(0);
        single->SetManager(Pm());
    };
    Open();
    ASSERT_NE(nullptr, edit->GetTextHost());
    ASSERT_NE(nullptr, single->GetTextHost());
    DWORD bits = 0;
    ITextHost* host = edit->GetTextHost();
    EXPECT_EQ(S_OK, host->TxGetPropertyBits(0xFFFFFFFF, &bits));
    // EXPECT_EQ on the full mask checks absent bits as well as present ones, so a stray property
    // bit fails here too.
    EXPECT_EQ(TEXT_BIT_RICHTEXT | TEXT_BIT_MULTILINE | TEXT_BIT_HIDESELECTION | TEXT_BIT_WORDWRAP, bits);
    // The mask limits the answer: bits that are set but were not asked for must be left out.
    host->TxGetPropertyBits(TEXT_BIT_MULTILINE, &bits);
    EXPECT_EQ(TEXT_BIT_MULTILINE, bits);
    DWORD bars = 0;
    host->TxGetScrollBars(&bars);
    EXPECT_EQ((DWORD)(WS_VSCROLL | ES_AUTOVSCROLL), bars);

    host = single->GetTextHost();
    host->TxGetPropertyBits(0xFFFFFFFF, &bits);
    // Each missing bit has its cause in the setup: SetRich(0) drops rich text, ES_NOHIDESEL drops
    // the hidden selection, and a single line that scrolls sideways has neither multiline nor word
    // wrap.
    EXPECT_EQ(TEXT_BIT_READONLY | TEXT_BIT_USEPASSWORD, bits);
    host->TxGetScrollBars(&bars);
    EXPECT_EQ((DWORD)ES_AUTOHSCROLL, bars);
    EXPECT_EQ(PFA_CENTER, single->GetTextHost()->GetParaFormat().wAlignment);
    EXPECT_EQ(PFA_LEFT, edit->GetTextHost()->GetParaFormat().wAlignment);
    EXPECT_EQ(1, edit->GetTextHost()->GetParaFormat().cTabCount);
    EXPECT_EQ(HOST_DEFAULT_TAB_TWIPS, edit->GetTextHost()->GetParaFormat().rgxTabs[0]);
    delete single;  // never listed: the test owns it
}

TEST_F(HostTest, DefaultFormatFromTheControlFont) {
    MRichEdit* edit = nullptr;
    build = [&](MDialog&) {
        edit = Make(L"MRichEdit", 5, MRect(10, 10, 210, 110));
    };
    Open();
    ASSERT_NE(nullptr, edit->GetTextHost());
    CTxtWinHost* host = edit->GetTextHost();
    WindowDC dc(hwnd);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    const CHARFORMAT2W& cf = host->GetCharFormat();
    EXPECT_EQ(sizeof(CHARFORMAT2W), cf.cbSize);
    // Character heights are in twips, 1440 to the inch, so pixels are multiplied by 1440 and
    // divided by the DPI. The value returned by GetFontWidth serves as the pixel height here.
    EXPECT_EQ(edit->GetFontWidth() * 1440 / dpi, cf.yHeight);
    EXPECT_STREQ(edit->GetTextFont().GetString(), cf.szFaceName);
    EXPECT_EQ(RGB(0x14, 0x14, 0x14), cf.crTextColor);
    EXPECT_EQ(0u, cf.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE));

    struct Case { int size; int style; DWORD effects; };
    // The last column holds the effect bits expected from the style. At 96 DPI the three sizes
    // give heights of 210, 240 and 300 twips.
    const Case cases[] = {{14, 0, 0}, {16, Gdiplus::FontStyleBold, CFE_BOLD},
                          {20, Gdiplus::FontStyleItalic | Gdiplus::FontStyleUnderline, CFE_ITALIC | CFE_UNDERLINE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // This changes the font kept by the control. FillCharFormat then reads it into a separate
        // structure, and only the later edit->SetFont() is expected to bring it into the host's
        // own format and the services.
        edit->MControlFont::SetFont(L"Arial", c.size, (Gdiplus::FontStyle)c.style);
        CHARFORMAT2W filled = {};
        ASSERT_EQ(S_OK, host->FillCharFormat(edit, &filled));
        EXPECT_EQ(c.size * 1440 / dpi, filled.yHeight);
        EXPECT_EQ(c.effects, filled.dwEffects);
        EXPECT_STREQ(L"Arial", filled.szFaceName);
        edit->SetFont();  // the same through the services' default format
        EXPECT_EQ(c.size * 1440 / dpi, host->GetCharFormat().yHeight);
        EXPECT_EQ(c.effects, host->GetCharFormat().dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE));
        CHARFORMAT2W applied = {};
        // Reads the format back from the edit instead of the host's copy, so a change that stopped
        // at the host would be caught.
        edit->GetDefaultCharFormat(applied);
        EXPECT_EQ(c.size * 1440 / dpi, applied.yHeight) << "the services took the default format";
    }
    // A literal answer that does not repeat the formula under test: 14 * 1440 / 96 = 210. It holds
    // only at 96 DPI, hence the condition.
    if (dpi == 96) {
        edit->MControlFont::SetFont(L"Arial", 14, Gdiplus::FontStyleRegular);
        CHARFORMAT2W filled = {};
        host->FillCharFormat(edit, &filled);
        EXPECT_EQ(210, filled.yHeight);
    }
}

TEST_F(HostTest, BlackIsRaisedWhereItWouldVanish) {
    MRichEdit* edit = nullptr;
    build = [&](MDialog&) { edit = Make(L"MRichEdit", 5, MRect(10, 10, 210, 110)); };
    Open();
    CTxtWinHost* host = edit->GetTextHost();
    ASSERT_NE(nullptr, host);
    edit->SetTextColor(Gdiplus::Color(0xFF000000));
    EXPECT_EQ(RGB(0, 0, 1), host->GetCharFormat().crTextColor) << "SetColor raises black";
    // Only the host's copy is raised; the control still answers the plain black it was given.
    EXPECT_EQ(0u, edit->GetTextColor());
    CHARFORMAT2W cf = {};
    host->FillCharFormat(edit, &cf);
    EXPECT_EQ(RGB(0, 0, 0), cf.crTextColor) << "opaque window: black stays";
    // FillCharFormat decides by the window: the same black colour stays 0 in an opaque window and
    // becomes RGB(0, 0, 1) in a layered one. SetColor, checked above, raises it in the opaque
    // window as well.
    Pm()->SetLayeredWindow(1);
    host->FillCharFormat(edit, &cf);
    EXPECT_EQ(RGB(0, 0, 1), cf.crTextColor) << "layered window: raised";
    Pm()->SetLayeredWindow(0);
    edit->SetTextColor(Gdiplus::Color(0xFF102030));
    // The channels change order on the way: the Gdiplus value holds red in bits 16 to 23, a
    // COLORREF in its lowest byte. 0xFF102030 therefore becomes 0x00302010, which is RGB(0x10,
    // 0x20, 0x30).
    EXPECT_EQ(RGB(0x10, 0x20, 0x30), host->GetCharFormat().crTextColor);

    // A system colour that is black comes back as RGB(1, 0, 0).
    for (int index = 0; index <= COLOR_MENUBAR; ++index) {
        const COLORREF c = GetSysColor(index);
        // The raised value 1 sets the lowest byte, which is red in a COLORREF, while SetColor
        // raises blue. GetSysColor also answers 0 for an index it does not know, and the same rule
        // covers that.
        EXPECT_EQ((c & 0xFFFFFF) == 0 ? (COLORREF)1 : c, static_cast<ITextHost*>(host)->TxGetSysColor(index));
    }
}

TEST_F(HostTest, SimpleAnswersThroughTheInterface) {
    MRichEdit* edit = nullptr;
    build = [&](MDialog&) { edit = Make(L"MRichEdit", 5, MRect(10, 10, 210, 110)); };
    Open();
    ITextHost* host = edit->GetTextHost();
    ASSERT_NE(nullptr, host);
    // The host lends out the paint manager's own DC and makes no new one, so code that draws
    // through it shares the state of the current paint.
    EXPECT_EQ(Pm()->GetPaintDC(), host->TxGetDC());
    EXPECT_EQ(1, host->TxReleaseDC(host->TxGetDC()));
    // Filled with a non-empty rectangle first, so the zeros checked below must have been written
    // by the call. IsRectEmpty alone would also accept an inverted rectangle, hence the separate
    // edge checks.
    RECT inset = {1, 2, 3, 4};
    EXPECT_EQ(S_OK, host->TxGetViewInset(&inset));
    EXPECT_TRUE(IsRectEmpty(&inset) && inset.left == 0 && inset.bottom == 0);
    LONG pos = 0;
    host->TxGetAcceleratorPos(&pos);
    // Minus one tells the services that there is no accelerator to underline; 0 would name the
    // first character.
    EXPECT_EQ(-1, pos);
    host->TxGetSelectionBarWidth(&pos);
    EXPECT_EQ(0, pos);
    TEXT_BACK_STYLE back = TEXT_BACK_OPAQUE;
    host->TxGetBackStyle(&back);
    EXPECT_EQ(TEXT_BACK_TRANSPARENT, back);
    EXPECT_EQ(nullptr, host->TxImmGetContext());
    EXPECT_EQ(S_OK, host->TxActivate(nullptr));
    EXPECT_EQ(S_OK, host->TxDeactivate(0));
    POINT pt = {0, 0};
    EXPECT_TRUE(host->TxClientToScreen(&pt));
    // The point (0, 0) becomes the screen position of the window's client origin, whose x is 80
    // here. Converting back must return to 0.
    EXPECT_EQ(80, pt.x);
    EXPECT_TRUE(host->TxScreenToClient(&pt));
    EXPECT_EQ(0, pt.x);

    // The text limit: the owner's, 0x7fff for none, also inside the services.
    DWORD limit = 0;
    host->TxGetMaxLength(&limit);
    EXPECT_EQ((DWORD)RICHEDIT_DEFAULT_LIMIT, limit);
    struct Case { int set; DWORD expected; };
    // A positive limit passes through unchanged, while zero and negative values both turn into
    // 0x7fff. Each case is read twice, from the host and from the services, because both hold the
    // limit.
    for (const Case& c : {Case{10, 10}, Case{0, 0x7fff}, Case{-3, 0x7fff}}) {
        edit->SetLimitText(c.set);
        host->TxGetMaxLength(&limit);
        EXPECT_EQ(c.expected, limit);
        LRESULT inside = 0;
        edit->TxSendMessage(EM_GETLIMITTEXT, 0, 0, &inside);
        EXPECT_EQ((LRESULT)c.expected, inside) << "the services got it too";
    }
    edit->SetLimitText(5);
    // Typed characters reach the edit only while it has the focus, so this comes before Type. Of
    // the eight letters typed, five fit.
    edit->SetControlFocus(1);
    Type(L"abcdefgh");
    EXPECT_STREQ(L"abcde", edit->GetControlTitle().GetString()) << "typing stops at the limit";

    // Extent in HIMETRIC of the text area.
    SIZEL extent = {};
    host->TxGetExtent(&extent);
    WindowDC dc(hwnd);
    const MRect client = ClientOf(edit->GetTextHost());
    // HIMETRIC counts 2540 units to the inch. With a text area 190 pixels wide at 96 DPI, MulDiv
    // gives 190 * 2540 / 96, rounded to 5027.
    EXPECT_EQ(MulDiv(client.Width(), 2540, GetDeviceCaps(dc, LOGPIXELSX)), extent.cx);
    EXPECT_EQ(MulDiv(client.Height(), 2540, GetDeviceCaps(dc, LOGPIXELSY)), extent.cy);
}

TEST_F(HostTest, RequestResizeMovesTheViewBeforeTheOwnerHears) {
    struct Watch : MRichEdit {
        using MRichEdit::MRichEdit;
        std::vector<MRect> seen;
        // Records the host's rectangle at the moment the notification arrives, before the base
        // class can react. That is what proves the order; a check after TxNotify would see only
        // the final state.
        void OnTxNotify(DWORD code, void* data) override {
            if (code == EN_REQUESTRESIZE) {
                RECT r = {};
                GetTextHost()->GetControlRect(&r);
                seen.push_back(MRect(r.left, r.top, r.right, r.bottom));
            }
            MRichEdit::OnTxNotify(code, data);
        }
    };
    Watch* edit = nullptr;
    build = [&](MDialog&) {
        edit = new Watch(&frame, 5, MRect(5, 0, 205, 100), L"", 1, 1);
        edit->SetManager(Pm());
    };
    Open();
    ASSERT_NE(nullptr, edit->GetTextHost());
    ITextHost* host = edit->GetTextHost();
    edit->GetTextHost()->SetViewRect(MRect(10, 5, 100, 50));
    REQRESIZE request = {};
    // Only the size of this rectangle counts. The view keeps its top left corner at (10, 5) and
    // takes 200 by 40, which gives (10, 5, 210, 45).
    request.rc = {0, 0, 200, 40};
    EXPECT_EQ(S_OK, host->TxNotify(EN_REQUESTRESIZE, &request));
    ASSERT_EQ(1u, edit->seen.size());
    EXPECT_EQ(MRect(10, 5, 210, 45), edit->seen[0]);
    EXPECT_EQ(MRect(10, 5, 210, 45), ClientOf(edit->GetTextHost()));
    delete edit;
}

TEST_F(HostTest, BarsFollowTheRangeBothWays) {
    MRichEdit* edit = nullptr;
    build = [&](MDialog&) { edit = Make(L"MRichEdit", 5, MRect(10, 10, 210, 110)); };
    Open();
    ITextHost* host = edit->GetTextHost();
    ASSERT_NE(nullptr, host);
    CScrollVertical* v = edit->GetScrollVertical();
    CScrollHorizontal* h = edit->GetScrollHorizontal();
    const MRect client = ClientOf(edit->GetTextHost());
    EXPECT_EQ(MRect(15, 15, 205, 105), client) << "inside the padding";
    const int height = client.Height();

    EXPECT_TRUE(host->TxSetScrollRange(SB_VERT, 0, height, TRUE));
    // The range equals the visible height exactly, so this checks the boundary: a bar appears only
    // when the range is larger than the view.
    EXPECT_FALSE(v->IsVisible()) << "a range that fits shows no bar";
    host->TxSetScrollRange(SB_VERT, 0, height + 200, TRUE);
    EXPECT_TRUE(v->IsVisible());
    EXPECT_EQ(height + 200, v->GetScrollMaxRange());
    // Showing the vertical bar re-lays the owner out: the text makes room for it.
    host->TxShowScrollBar(SB_VERT, TRUE);
    EXPECT_EQ(MRect(205 - PANEL_DEFAULT_BAR_WIDTH, 15, 205, 105), v->GetRect());
    EXPECT_EQ(205 - PANEL_DEFAULT_BAR_WIDTH - RICHEDIT_BAR_GAP, ClientOf(edit->GetTextHost()).right);
    // The length of the range decides, not its end: from 10 to 20 there are 10 units to show, far
    // less than the 90 pixels of height.
    host->TxSetScrollRange(SB_VERT, 10, 20, TRUE);
    EXPECT_FALSE(v->IsVisible()) << "and hides again when the content shrinks";
    host->TxShowScrollBar(SB_VERT, FALSE);
    // Hiding the bar through TxShowScrollBar lays the owner out again, so the text area gets back
    // the width it gave up for the bar and the gap.
    EXPECT_EQ(205, ClientOf(edit->GetTextHost()).right);

    // A position never shows a bar; a position while hidden is kept for later.
    host->TxSetScrollPos(SB_VERT, 30, TRUE);
    EXPECT_FALSE(v->IsVisible());
    host->TxSetScrollPos(SB_HORZ, 30, TRUE);
    EXPECT_FALSE(h->IsVisible());

    host->TxSetScrollRange(SB_HORZ, 0, 1000, TRUE);
    EXPECT_TRUE(h->IsVisible());
    EXPECT_EQ(1000, h->GetScrollMaxRange());
    host->TxSetScrollRange(SB_HORZ, 0, 5, TRUE);
    EXPECT_FALSE(h->IsVisible());

    // Enabling shows, disabling hides.
    struct Case { INT bars; INT arrows; bool v, h; };
    // The cases run in order on the same two bars, so each builds on the one before: the second
    // expects the vertical bar still shown by the first. Disabling one arrow still counts as
    // enabled; only ESB_DISABLE_BOTH hides a bar.
    const Case cases[] = {{SB_VERT, ESB_ENABLE_BOTH, true, false}, {SB_HORZ, ESB_DISABLE_LEFT, true, true},
                          {SB_BOTH, ESB_DISABLE_BOTH, false, false}, {SB_VERT, ESB_DISABLE_UP, true, false},
                          {SB_VERT, ESB_DISABLE_BOTH, false, false}};
    for (const Case& c : cases) {
        host->TxEnableScrollBar(c.bars, c.arrows);
        EXPECT_EQ(c.v, v->IsVisible() != 0) << c.bars << "/" << c.arrows;
        EXPECT_EQ(c.h, h->IsVisible() != 0) << c.bars << "/" << c.arrows;
    }
    host->TxShowScrollBar(SB_BOTH, TRUE);
    EXPECT_TRUE(v->IsVisible() && h->IsVisible());
    host->TxShowScrollBar(SB_BOTH, FALSE);
    EXPECT_FALSE(v->IsVisible() || h->IsVisible());

    // The real services: long text shows the bar, clearing it hides it.
    MString lines;
    for (int i = 0; i < 40; ++i) lines += L"line\r";
    edit->SetControlTitle(lines);
    // A paint comes before each check so that the bars are read after the services have handled
    // the new text. Forty lines are far taller than the 90 pixel view.
    Paint();
    EXPECT_TRUE(v->IsVisible());
    edit->Clear();
    Paint();
    EXPECT_FALSE(v->IsVisible());
}

TEST_F(HostTest, EmptyTransparentEditShowsTheSkinBehind) {
    MRichEdit* edit = nullptr;
    const COLORREF fill = RGB(0x30, 0x90, 0x50);
    ASSERT_TRUE(MakeSkinPng(L"re_frame.png", 64, 16, [&](int, int) {
        // The skin's pixels are ARGB with red above blue, the reverse of a COLORREF, so the
        // channels are moved one by one. The fill becomes 0xFF309050.
        return 0xFF000000u | (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill);
    }));
    build = [&](MDialog&) {
        edit = Make(L"MRichEdit", 5, MRect(10, 10, 210, 110));
        edit->SetImage(L"re_frame.png", 4);
    };
    Open();
    Paint();
    // The point lies in the middle of the edit, inside its text area, so an opaque background
    // drawn by the services would cover the skin's colour there. The tolerance of 3 allows for
    // small rounding in drawing.
    EXPECT_TRUE(ColourNear(fill, WindowPixel(hwnd, 100, 60), 3)) << std::hex << WindowPixel(hwnd, 100, 60);
    RemoveSkinFile(L"re_frame.png");
}

TEST_F(HostTest, TimersOfTheServicesTickAsWmTimer) {
    struct Watch : MRichEdit {
        using MRichEdit::MRichEdit;
        std::vector<std::pair<UINT, WPARAM>> sent;
        // Notes each WM_TIMER on its way to the services and then forwards it, so the timer path
        // runs as usual while the test listens.
        HRESULT TxSendMessage(UINT msg, WPARAM w, LPARAM l, LRESULT* r) override {
            if (msg == WM_TIMER) sent.push_back({msg, w});
            return MRichEdit::TxSendMessage(msg, w, l, r);
        }
    };
    Watch* edit = nullptr;
    build = [&](MDialog&) {
        edit = new Watch(&frame, 5, MRect(5, 0, 205, 100), L"", 1, 1);
        edit->SetManager(Pm());
    };
    Open();
    ITextHost* host = edit->GetTextHost();
    ASSERT_NE(nullptr, host);
    EXPECT_TRUE(host->TxSetTimer(4242, 10));
    // A timer id can run only once at a time; the second request is refused and the first timer
    // goes on.
    EXPECT_FALSE(host->TxSetTimer(4242, 10)) << "already running";
    EXPECT_TRUE(PumpUntil([&] { return !edit->sent.empty(); }, 2000));
    ASSERT_FALSE(edit->sent.empty());
    EXPECT_EQ((WPARAM)4242, edit->sent[0].second);
    host->TxKillTimer(4242);
    // Ticks already queued when the timer was killed may still arrive, so they are drained before
    // the count is taken. The next 60 ms would bring several more ticks of a 10 ms timer that was
    // still running.
    PumpFor(30);
    const size_t count = edit->sent.size();
    PumpFor(60);
    EXPECT_EQ(count, edit->sent.size());
    // A tick that is not a window timer of the edit sends nothing.
    edit->OnControlTimer();
    EXPECT_EQ(count, edit->sent.size());
    delete edit;
}

// Without a window DC the host is not made; the control answers its stored values.
TEST(HostFailure, NoWindowMeansNoHostAndSafeAnswers) {
    PaintManager unbound;
    MObject parent;
    MRichEdit edit(&parent, 3, MRect(0, 0, 100, 40), L"tip", 1, 1);
    edit.SetManager(&unbound);
    EXPECT_EQ(nullptr, edit.GetTextHost());
    EXPECT_EQ(nullptr, edit.GetTextServices());
    edit.SetControlTitle(L"stored");
    EXPECT_STREQ(L"stored", edit.GetControlTitle().GetString());
    LRESULT result = 77;
    // S_FALSE tells the caller that no services took the message. The result keeps its starting
    // value of 77, so callers have to set a default of their own before the call.
    EXPECT_EQ(S_FALSE, edit.TxSendMessage(WM_CHAR, 'a', 0, &result));
    EXPECT_EQ(77, result) << "untouched";

    // One table of calls without a host: each answers 0 or empty and nothing crashes.
    CHARFORMAT2W cf = {};
    PARAFORMAT2 pf = {};
    EDITSTREAM es = {};
    // Every result is turned into a long so that calls with different return types fit one table.
    // The name goes into the failure message, since the loop runs them all from a single line.
    const std::pair<const char*, std::function<long()>> calls[] = {
        {"GetModify", [&] { return (long)edit.GetModify(); }},
        {"GetTextLength", [&] { return edit.GetTextLength(); }},
        {"GetLineCount", [&] { return (long)edit.GetLineCount(); }},
        {"CanUndo", [&] { return (long)edit.CanUndo(); }},
        {"CanRedo", [&] { return (long)edit.CanRedo(); }},
        {"CanPaste", [&] { return (long)edit.CanPaste(); }},
        {"Undo", [&] { return (long)edit.Undo(); }},
        {"Redo", [&] { return (long)edit.Redo(); }},
        {"SetZoom", [&] { return (long)edit.SetZoom(2, 1); }},
        {"SetDefaultCharFormat", [&] { return (long)edit.SetDefaultCharFormat(cf); }},
        {"SetSelectionCharFormat", [&] { return (long)edit.SetSelectionCharFormat(cf); }},
        {"SetWordCharFormat", [&] { return (long)edit.SetWordCharFormat(cf); }},
        {"SetParaFormat", [&] { return (long)edit.SetParaFormat(pf); }},
        {"LineFromChar", [&] { return edit.LineFromChar(3); }},
        {"CharFromPos", [&] { return (long)edit.CharFromPos(MPoint(1, 1)); }},
        {"SetUndoLimit", [&] { return (long)edit.SetUndoLimit(5); }},
        {"StreamOut", [&] { return edit.StreamOut(SF_RTF, es); }},
        {"StreamIn", [&] { return edit.StreamIn(SF_RTF, es); }},
        {"SaveRtf", [&] { return (long)edit.SaveRtf(L"never.rtf"); }},
        {"LoadRtf", [&] { return (long)edit.LoadRtf(L"never.rtf"); }},
        {"GetSelText", [&] { return (long)edit.GetSelText().GetLength(); }},
        {"GetTextRange", [&] { return (long)edit.GetTextRange(0, -1).GetLength(); }},
        {"GetLine", [&] { return (long)edit.GetLine(0, 10).GetLength(); }},
        {"OnWindowMessage", [&] { return (long)edit.OnWindowMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5)); }},
    };
    for (const auto& call : calls) EXPECT_EQ(0, call.second()) << call.first;
    // SaveRtf must give up before it opens its file; otherwise a failed save would leave an empty
    // file behind or wipe an existing one.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"never.rtf")) << "no file made without a host";
    EXPECT_EQ(nullptr, edit.GetTxDropTarget());
    // These calls have no result to compare, so the check is that they return at all without a
    // host.
    edit.SetFont();
    edit.Clear();
    edit.Copy();
    edit.SetLimitText(3);
    edit.SetPassword(1);
    HDC dc = GetDC(nullptr);
    MRect clip(0, 0, 100, 40);
    // Drawing still answers 1 without a host, unlike the calls in the table, which answer 0.
    EXPECT_EQ(1, edit.DrawControl(dc, clip));
    ReleaseDC(nullptr, dc);
}

TEST_F(HostTest, NoFontHandleLeaks) {
    MRichEdit* edit = nullptr;
    build = [&](MDialog&) { edit = Make(L"MRichEdit", 5, MRect(10, 10, 210, 110)); };
    Open();
    ASSERT_NE(nullptr, edit->GetTextHost());
    // More fonts than the process may hold at once: a leak would exhaust them.
    for (int i = 0; i < 70000; ++i) {
        CHARFORMAT2W cf = {};
        ASSERT_EQ(S_OK, edit->GetTextHost()->FillCharFormat(edit, &cf)) << i;
        // Every fiftieth round switches the face, Tahoma at multiples of 100 and Arial halfway
        // between, so the loop covers font changes as well as repeated fills of the same font.
        if (i % 50 == 0) edit->SetTextFont(i % 100 ? L"Arial" : L"Tahoma");
    }
    LOGFONTW lf = {};
    lf.lfHeight = -12;
    // One more font is created directly through GDI. It fails if the loop has used up the handles,
    // even when FillCharFormat itself reported success every time.
    GdiObject<HFONT> probe(CreateFontIndirectW(&lf));
    EXPECT_TRUE(probe);
}

} // namespace
