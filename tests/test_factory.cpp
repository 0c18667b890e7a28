// The class-name tables of the window and panel factories: every accepted name
// is listed for the right factories, built classes come out with their
// arguments, and everything else gives null.
#include "TestSupport.h"
#include "ControlFactory.h"
#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace Qelvo;

namespace {

constexpr int FRAME = FACTORY_FRAME, PANEL = FACTORY_PANEL, BOTH = FACTORY_BOTH;

// Answers whether a made control is of the class its name promises.
using ClassCheck = bool (*)(MControl*);
template <class T>
bool IsA(MControl* control) { return dynamic_cast<T*>(control) != nullptr; }

// What the factories must accept. When a class is built into the library, its
// check goes here too, e.g. {L"MenuItem", BOTH, &IsA<MenuItem>}.
struct Expected {
    const wchar_t* name;
    int factories;
    ClassCheck check;  // null while the class is not built
};
const Expected kExpected[] = {
    // Two integers.
    {L"MPicture", BOTH, &IsA<MPicture>},
    {L"CPhotoFrame", BOTH, &IsA<CPhotoFrame>},
    {L"CSliderPicture", BOTH, &IsA<CSliderPicture>},
    {L"CGifPicture", BOTH, &IsA<CGifPicture>},
    {L"MProgress", BOTH, &IsA<MProgress>},
    {L"MSlider", BOTH, &IsA<MSlider>},
    {L"LightSlider", BOTH, &IsA<LightSlider>},
    {L"DPISlider", BOTH, &IsA<DPISlider>},
    {L"MLevelCtrl", BOTH, &IsA<MLevelCtrl>},
    {L"CColorButton", BOTH, &IsA<CColorButton>},
    {L"MSpinButton", BOTH, &IsA<MSpinButton>},
    {L"CSpinButton", BOTH, &IsA<CSpinButton>},
    {L"CSwitchButton", BOTH, &IsA<CSwitchButton>},
    {L"MComboBox", BOTH, &IsA<MComboBox>},
    {L"MTabCtrl", BOTH, &IsA<MTabCtrl>},
    // Text and two integers.
    {L"MButton", BOTH, &IsA<MButton>},
    {L"CImageButton", BOTH, &IsA<CImageButton>},
    {L"CTextButton", BOTH, &IsA<CTextButton>},
    {L"CCheckButton", BOTH, &IsA<CCheckButton>},
    {L"CRadioButton", BOTH, &IsA<CRadioButton>},
    {L"CSelectButton", BOTH, &IsA<CSelectButton>},
    {L"CIconButton", BOTH, &IsA<CIconButton>},
    {L"CTimerButton", BOTH, &IsA<CTimerButton>},
    {L"CHelpButton", BOTH, &IsA<CHelpButton>},
    {L"MEdit", BOTH, &IsA<MEdit>},
    {L"MRichEdit", BOTH, &IsA<MRichEdit>},
    {L"MEditEx", BOTH, &IsA<MEditEx>},
    // One integer.
    {L"MTabLayout", BOTH, &IsA<MTabLayout>},
    {L"MListBox", BOTH, &IsA<MListBox>},
    {L"DListBox", BOTH, &IsA<DListBox>},
    {L"MPalette", BOTH, &IsA<MPalette>},
    {L"CColorPalette", BOTH, &IsA<CColorPalette>},
    {L"CColorSelect", BOTH, &IsA<CColorSelect>},
    {L"EmojiControl", BOTH, &IsA<EmojiControl>},
    {L"MacroList", PANEL, &IsA<MacroList>},
    {L"CRecordList", PANEL, &IsA<CRecordList>},
    {L"DPIControl", PANEL, &IsA<DPIControl>},
    {L"MouseKeyCtrl", PANEL, &IsA<MouseKeyCtrl>},
    {L"MouseCtrl", PANEL, &IsA<MouseCtrl>},
    {L"PaletteBar", PANEL, &IsA<PaletteBar>},
    {L"NumberEdit", PANEL, &IsA<NumberEdit>},
    {L"NumberEdit2", PANEL, &IsA<NumberEdit2>},
    // Integer and 1.
    {L"CArea", BOTH, &IsA<CArea>},
    {L"CirclePalette", BOTH, &IsA<CirclePalette>},
    {L"CComboBoxList", FRAME, &IsA<CComboBoxList>},
    {L"BatteryCtrl", FRAME, &IsA<BatteryCtrl>},
    {L"MComboBox2", PANEL, &IsA<MComboBox2>},
    {L"MButton2", PANEL, &IsA<MButton2>},
    {L"MButton3", PANEL, &IsA<MButton3>},
    {L"CRoundArea", PANEL, &IsA<CRoundArea>},
    // Text, integer and 1.
    {L"MenuItem", BOTH, &IsA<MenuItem>},
    {L"TextCheckButton", FRAME, &IsA<TextCheckButton>},
    {L"UpgradeButton", PANEL, &IsA<UpgradeButton>},
    {L"DownloadButton", PANEL, &IsA<DownloadButton>},
    {L"LongPressButton", PANEL, &IsA<LongPressButton>},
    {L"ColorButtonEx", PANEL, &IsA<ColorButtonEx>},
    // Static text; device state.
    {L"MText", BOTH, &IsA<MText>},
    {L"CDeviceState", FRAME, &IsA<CDeviceState>},
};

using Factory = MControl* (*)(LPCWSTR, MObject*, UINT, MRect, LPCWSTR, int, int);
struct FactoryCase { const char* what; int kind; Factory create; int expectedNames; };
const FactoryCase kFactories[] = {
    {"window factory", FRAME, &CreateFrameControl, 42},
    {"panel factory", PANEL, &CreatePanelControl, 54},
};

std::string Narrow(const wchar_t* s) { return s ? std::string(s, s + wcslen(s)) : "(null)"; }

std::map<std::wstring, const ControlFactoryEntry*> TableByName() {
    int count = 0;
    const ControlFactoryEntry* table = GetControlFactoryTable(count);
    std::map<std::wstring, const ControlFactoryEntry*> byName;
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(byName.emplace(table[i].name, &table[i]).second) << "listed twice: " << Narrow(table[i].name);
    }
    return byName;
}

TEST(ControlFactory, TablesListExactlyTheAcceptedNames) {
    auto byName = TableByName();
    EXPECT_EQ(sizeof(kExpected) / sizeof(kExpected[0]), byName.size());
    for (const Expected& e : kExpected) {
        auto it = byName.find(e.name);
        ASSERT_NE(byName.end(), it) << "not listed: " << Narrow(e.name);
        EXPECT_EQ(e.factories, it->second->factories) << Narrow(e.name);
        // A class switched on in the factory needs its check here, and the other way round.
        EXPECT_EQ(e.check != nullptr, it->second->make != nullptr) << "built state differs: " << Narrow(e.name);
    }
    for (const FactoryCase& f : kFactories) {
        int names = 0;
        for (auto& entry : byName) names += (entry.second->factories & f.kind) ? 1 : 0;
        EXPECT_EQ(f.expectedNames, names) << f.what;
    }
}

// Each name gives its class (with parent, id and rectangle passed on) once the
// class is built, and null until then; a factory never makes the other's names.
TEST(ControlFactory, EachNameMakesItsClassOrNothing) {
    MObject parent;
    const MRect rect(3, 4, 53, 24);
    for (const FactoryCase& f : kFactories) {
        for (const Expected& e : kExpected) {
            SCOPED_TRACE(std::string(f.what) + ": " + Narrow(e.name));
            MControl* control = f.create(e.name, &parent, 77, rect, L"title", 1, 1);
            if (!(e.factories & f.kind) || !e.check) {
                EXPECT_EQ(nullptr, control);
                delete control;
                continue;
            }
            ASSERT_NE(nullptr, control);
            EXPECT_TRUE(e.check(control));
            EXPECT_EQ(&parent, control->GetParantObject());
            EXPECT_EQ(77u, control->GetControlID());
            EXPECT_TRUE(control->GetRect() == rect);
            EXPECT_EQ(nullptr, control->GetManager());  // binding is the caller's job
            delete control;
        }
    }
}

TEST(ControlFactory, RefusedNames) {
    const wchar_t* refused[] = {
        nullptr, L"", L"mbutton", L"MBUTTON", L"MButton ", L" MButton", L"MButto", L"MButtonX",
        L"MPanel", L"MControl", L"MControlFont", L"CLogonEdit", L"CColorCombo", L"Unknown",
    };
    MObject parent;
    for (const FactoryCase& f : kFactories)
        for (const wchar_t* name : refused)
            EXPECT_EQ(nullptr, f.create(name, &parent, 1, MRect(0, 0, 10, 10), L"t", 1, 1))
                << f.what << ": " << Narrow(name);
    // Names of one factory only.
    EXPECT_EQ(nullptr, CreateFrameControl(L"CRoundArea", &parent, 1, MRect(), L"", 1, 1));
    EXPECT_EQ(nullptr, CreateFrameControl(L"MacroList", &parent, 1, MRect(), L"", 1, 1));
    EXPECT_EQ(nullptr, CreatePanelControl(L"CDeviceState", &parent, 1, MRect(), L"", 1, 1));
    EXPECT_EQ(nullptr, CreatePanelControl(L"CComboBoxList", &parent, 1, MRect(), L"", 1, 1));
}

} // namespace
