// The composite colour picker: its start state, and the field, spins,
// presets, selected swatch and hex edit kept in step with the exact order of
// notices the parent sees.
#include "TestSupport.h"
#include <gtest/gtest.h>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

// The frame's build callback creates the picker and captures this, so picker stays null until Open
// has run the callback, and a PaletteFrame must not be copied or moved.
struct PaletteFrame {
    RecorderFrame frame;
    CColorPalette* picker = nullptr;
    PaletteFrame() {
        frame.build = [this](RecorderFrame& f, MRect) {
            MPanel* panel = AddPlainPanel(f, 900, MRect(0, 0, 360, 260));
            picker = static_cast<CColorPalette*>(
                panel->CreateControl(L"CColorPalette", 5, MRect(10, 10, 340, 240), L"", 1, 0));
        };
        frame.Open(30, 30, 360, 260);
    }
    // The destructor body runs before the members are destroyed, so the window goes while the
    // frame and its log still exist.
    ~PaletteFrame() { frame.DestroyWindow(); }
    std::vector<int> Spins() {
        return {picker->GetSpin(0)->GetCurValue(), picker->GetSpin(1)->GetCurValue(), picker->GetSpin(2)->GetCurValue()};
    }
    // Setting the title only places the text; the edit's change notice is then delivered by hand,
    // and the picker reads the text back while handling it.
    void Hex(LPCWSTR text) {
        picker->GetHexEdit()->SetControlTitle(text);
        picker->OnBaseMessage(COLOR_PALETTE_HEX_ID, NOTIFY_EDITCHANGE, 0, 0);
    }
};

} // namespace

TEST(ColorPalette, StartState) {
    PaletteFrame f;
    ASSERT_NE(nullptr, f.picker);
    ASSERT_NE(nullptr, f.picker->GetPalette());
    ASSERT_NE(nullptr, f.picker->GetHexEdit());
    ASSERT_NE(nullptr, f.picker->GetSpin(2));
    EXPECT_EQ(L"33FFFE", f.picker->GetHexEdit()->GetEditText());  // the field's default (51, 255, 254)
    // The parts do not agree at the start: spins at white, swatch at its own colour, hex text from
    // the field. They fall into step with the first change.
    EXPECT_EQ((std::vector<int>{255, 255, 255}), f.Spins());
    // A COLORREF is laid out 0x00BBGGRR, so this is red 255, green 225, blue 0.
    EXPECT_EQ(0x00E1FFu, f.picker->GetSelectedSwatch()->GetColor());
    EXPECT_EQ(1, f.picker->GetSelectedSwatch()->GetCheck());
    EXPECT_EQ(RGB(51, 255, 254), f.picker->GetSelectColor());
}

TEST(ColorPalette, HexSpinsAndPresetsStayInStep) {
    PaletteFrame f;
    f.Hex(L"FF80");  // four digits: nothing at all
    EXPECT_TRUE(f.frame.log.Codes().empty());
    f.Hex(L"FF8000");
    const COLORREF orange = RGB(255, 128, 0);
    EXPECT_EQ((std::vector<int>{255, 128, 0}), f.Spins());
    EXPECT_EQ(orange, f.picker->GetSelectedSwatch()->GetColor());
    std::vector<Notice> n = f.frame.log.Notices();
    // Order matters: the picker first reports the new colour under its own id, then passes on the
    // edit's notice, so a parent handling the second already has the colour.
    ASSERT_EQ(2u, n.size());
    EXPECT_EQ((UINT)NOTIFY_COLORCHANGE, n[0].code);
    EXPECT_EQ(5u, n[0].id);
    EXPECT_EQ((LONG)orange, n[0].lParam);
    EXPECT_EQ((UINT)NOTIFY_EDITCHANGE, n[1].code);
    EXPECT_EQ(COLOR_PALETTE_HEX_ID, n[1].id);

    // Malformed pairs read their leading hex digits only.
    f.frame.log.Clear();
    // The pairs are G1, -2 and x3. Each starts with a character that is no hex digit, so each
    // channel reads as 0.
    f.Hex(L"G1-2x3");
    EXPECT_EQ((std::vector<int>{0, 0, 0}), f.Spins());

    // A spin change: field and hex follow, the hex text without echo.
    f.frame.log.Clear();
    f.picker->GetSpin(0)->SetCurValue(16);
    // The other two spins are still 0 from the malformed text, so 16 gives (16, 0, 0), or 100000
    // in hex. A third notice here would mean the rewritten hex text had echoed.
    f.picker->OnBaseMessage(COLOR_PALETTE_FIRST_SPIN_ID, NOTIFY_SPINCHANGE, 0, 0);
    EXPECT_EQ(L"100000", f.picker->GetHexEdit()->GetEditText());
    EXPECT_EQ(RGB(16, 0, 0), f.picker->GetSelectedSwatch()->GetColor());
    n = f.frame.log.Notices();
    ASSERT_EQ(2u, n.size());
    EXPECT_EQ((UINT)NOTIFY_COLORCHANGE, n[0].code);
    EXPECT_EQ((UINT)NOTIFY_SPINCHANGE, n[1].code);

    // A preset press: the sixth preset's colour everywhere.
    f.frame.log.Clear();
    CColorButton* sixth = f.picker->GetPreset(5);
    const MRect r = sixth->GetRect();
    sixth->OnControlLButtonDown(MK_LBUTTON, MPoint(r.left + 5, r.top + 5));
    EXPECT_EQ((std::vector<int>{0x17, 0x15, 0xFC}), f.Spins());
    EXPECT_EQ(L"1715FC", f.picker->GetHexEdit()->GetEditText());
    ASSERT_LE(1u, f.frame.log.Notices().size());
    EXPECT_EQ((UINT)NOTIFY_COLORCHANGE, f.frame.log.Notices()[0].code);
    // The same colour as 1715FC with its bytes reversed: red 0x17 is lowest and blue 0xFC highest.
    EXPECT_EQ(0xFC1517, f.frame.log.Notices()[0].lParam);
}

TEST(ColorPalette, FieldChangesAreReportedByThePanelOnly) {
    PaletteFrame f;
    MPalette* field = f.picker->GetPalette();
    const MRect fr = field->GetFieldRect();
    field->OnControlLButtonDown(MK_LBUTTON, MPoint(fr.left + 1, fr.top + 40));
    const std::vector<Notice> n = f.frame.log.Notices();
    ASSERT_EQ(1u, n.size());  // the field's own notice is not passed on
    EXPECT_EQ(5u, n[0].id);
    EXPECT_EQ((LONG)field->GetSelectColor(), n[0].lParam);
    const COLORREF c = field->GetSelectColor();
    // The expected spins come from whatever colour the field picked, so the test does not depend
    // on the gradient's exact values.
    EXPECT_EQ((std::vector<int>{GetRValue(c), GetGValue(c), GetBValue(c)}), f.Spins());
    // The field's lower rows take presses after the height is set.
    EXPECT_EQ(fr.top + f.picker->GetPalette()->GetPalletHeight(), fr.bottom);
}

TEST(ColorPalette, CallsBeforeTheChildrenExistAreSafe) {
    // Constructed directly with a null parent, so each call below must cope with absent children.
    CColorPalette picker(nullptr, 1, MRect(0, 0, 330, 230), 1);
    EXPECT_EQ(0u, picker.GetSelectColor());
    EXPECT_EQ(0, picker.SetThumbImage(L"img_palette_thumb.png"));
    picker.SetSelectColor(RGB(1, 2, 3));
    picker.SetControlRect(MRect(0, 0, 340, 240));
    picker.SetControlEnabled(0);
    picker.SetTextColor(Gdiplus::Color(0xFF000000));
    // Reports 1 even without children, whereas SetThumbImage above reports 0.
    EXPECT_EQ(1, picker.SetImage(L"none.png", 2));
    picker.UpdateControlEx(1);
    EXPECT_EQ(0, picker.OnMessage(COLOR_PALETTE_HEX_ID, NOTIFY_EDITCHANGE, 0, 0));
    EXPECT_EQ(nullptr, picker.GetPreset(8));
    EXPECT_EQ(nullptr, picker.GetSpin(3));
}
