#include "ControlFactory.h"
#include "Qelvo.h"
#include <cwchar>

namespace Qelvo {

namespace {

// Argument mappings onto the constructors; parent, id and rectangle always come first.
// Two integers: (a, b), the visible and enabled flags.
template <class T>
MControl* MakeAB(MObject* parent, UINT id, MRect rect, LPCWSTR, int a, int b) {
    return new T(parent, id, rect, a, b);
}
// Text and two integers: (text, a, b).
template <class T>
MControl* MakeTextAB(MObject* parent, UINT id, MRect rect, LPCWSTR text, int a, int b) {
    return new T(parent, id, rect, text, a, b);
}
// One integer: (a), the visible flag.
template <class T>
MControl* MakeA(MObject* parent, UINT id, MRect rect, LPCWSTR, int a, int) {
    return new T(parent, id, rect, a);
}
// Integer and 1: (a, 1), always enabled.
template <class T>
MControl* MakeA1(MObject* parent, UINT id, MRect rect, LPCWSTR, int a, int) {
    return new T(parent, id, rect, a, 1);
}
// Text, integer and 1: (text, a, 1), always enabled.
template <class T>
MControl* MakeTextA1(MObject* parent, UINT id, MRect rect, LPCWSTR text, int a, int) {
    return new T(parent, id, rect, text, a, 1);
}
// Text and integer: (text, a); a label decides its own enabled and response flags.
template <class T>
MControl* MakeTextA(MObject* parent, UINT id, MRect rect, LPCWSTR text, int a, int) {
    return new T(parent, id, rect, text, a);
}

constexpr int FRAME = FACTORY_FRAME;
constexpr int PANEL = FACTORY_PANEL;
constexpr int BOTH = FACTORY_BOTH;

// Every class name the factories accept. A class is switched on by filling in
// its constructor with the mapping named in its section, e.g.
//     {L"MenuItem", BOTH, &MakeTextA1<MenuItem>}  ->  {L"MenuItem", BOTH, &MakeTextA1<MenuItem>}
const ControlFactoryEntry kControlClasses[] = {
    // MakeA1: (a, 1). Looked up first.
    {L"CArea", BOTH, &MakeA1<CArea>},
    {L"CirclePalette", BOTH, &MakeA1<CirclePalette>},
    {L"CComboBoxList", FRAME, &MakeA1<CComboBoxList>},
    {L"BatteryCtrl", FRAME, &MakeA1<BatteryCtrl>},
    {L"MComboBox2", PANEL, &MakeA1<MComboBox2>},
    {L"MButton2", PANEL, &MakeA1<MButton2>},
    {L"MButton3", PANEL, &MakeA1<MButton3>},
    {L"CRoundArea", PANEL, &MakeA1<CRoundArea>},

    // MakeAB: (a, b).
    {L"MPicture", BOTH, &MakeAB<MPicture>},
    {L"CPhotoFrame", BOTH, &MakeAB<CPhotoFrame>},
    {L"CSliderPicture", BOTH, &MakeAB<CSliderPicture>},
    {L"CGifPicture", BOTH, &MakeAB<CGifPicture>},
    {L"MProgress", BOTH, &MakeAB<MProgress>},
    {L"MSlider", BOTH, &MakeAB<MSlider>},
    {L"LightSlider", BOTH, &MakeAB<LightSlider>},
    {L"DPISlider", BOTH, &MakeAB<DPISlider>},
    {L"MLevelCtrl", BOTH, &MakeAB<MLevelCtrl>},
    {L"CColorButton", BOTH, &MakeAB<CColorButton>},
    {L"MSpinButton", BOTH, &MakeAB<MSpinButton>},
    {L"CSpinButton", BOTH, &MakeAB<CSpinButton>},
    {L"CSwitchButton", BOTH, &MakeAB<CSwitchButton>},
    {L"MComboBox", BOTH, &MakeAB<MComboBox>},
    {L"MTabCtrl", BOTH, &MakeAB<MTabCtrl>},

    // MakeTextAB: (text, a, b).
    {L"MButton", BOTH, &MakeTextAB<MButton>},
    {L"CImageButton", BOTH, &MakeTextAB<CImageButton>},
    {L"CTextButton", BOTH, &MakeTextAB<CTextButton>},
    {L"CCheckButton", BOTH, &MakeTextAB<CCheckButton>},
    {L"CRadioButton", BOTH, &MakeTextAB<CRadioButton>},
    {L"CSelectButton", BOTH, &MakeTextAB<CSelectButton>},
    {L"CIconButton", BOTH, &MakeTextAB<CIconButton>},
    {L"CTimerButton", BOTH, &MakeTextAB<CTimerButton>},
    {L"CHelpButton", BOTH, &MakeTextAB<CHelpButton>},
    {L"MEdit", BOTH, &MakeTextAB<MEdit>},
    {L"MRichEdit", BOTH, &MakeTextAB<MRichEdit>},
    {L"MEditEx", BOTH, &MakeTextAB<MEditEx>},

    // MakeA: (a).
    {L"MTabLayout", BOTH, &MakeA<MTabLayout>},
    {L"MListBox", BOTH, &MakeA<MListBox>},
    {L"DListBox", BOTH, &MakeA<DListBox>},
    {L"MPalette", BOTH, &MakeA<MPalette>},
    {L"CColorPalette", BOTH, &MakeA<CColorPalette>},
    {L"CColorSelect", BOTH, &MakeA<CColorSelect>},
    {L"EmojiControl", BOTH, &MakeA<EmojiControl>},
    {L"MacroList", PANEL, &MakeA<MacroList>},
    {L"CRecordList", PANEL, &MakeA<CRecordList>},
    {L"DPIControl", PANEL, &MakeA<DPIControl>},
    {L"MouseKeyCtrl", PANEL, &MakeA<MouseKeyCtrl>},
    {L"MouseCtrl", PANEL, &MakeA<MouseCtrl>},
    {L"PaletteBar", PANEL, &MakeA<PaletteBar>},
    {L"NumberEdit", PANEL, &MakeA<NumberEdit>},
    {L"NumberEdit2", PANEL, &MakeA<NumberEdit2>},

    // MakeTextA1: (text, a, 1).
    {L"MenuItem", BOTH, &MakeTextA1<MenuItem>},
    {L"TextCheckButton", FRAME, &MakeTextA1<TextCheckButton>},
    {L"CDeviceState", FRAME, &MakeTextA1<CDeviceState>},
    {L"UpgradeButton", PANEL, &MakeTextA1<UpgradeButton>},
    {L"DownloadButton", PANEL, &MakeTextA1<DownloadButton>},
    {L"LongPressButton", PANEL, &MakeTextA1<LongPressButton>},
    {L"ColorButtonEx", PANEL, &MakeTextA1<ColorButtonEx>},

    // MakeTextA: (text, a).
    {L"MText", BOTH, &MakeTextA<MText>},
};

constexpr int kControlClassCount = (int)(sizeof(kControlClasses) / sizeof(kControlClasses[0]));

MControl* Create(int factory, LPCWSTR className, MObject* parent, UINT id, MRect rect, LPCWSTR text, int a,
                 int b) {
    if (!className || !*className) return nullptr;
    for (const ControlFactoryEntry& entry : kControlClasses) {
        if (!(entry.factories & factory) || wcscmp(entry.name, className) != 0) continue;
        return entry.make ? entry.make(parent, id, rect, text, a, b) : nullptr;
    }
    return nullptr;
}

} // namespace

MControl* CreateFrameControl(LPCWSTR className, MObject* parent, UINT id, MRect rect, LPCWSTR text, int a,
                             int b) {
    return Create(FACTORY_FRAME, className, parent, id, rect, text, a, b);
}

MControl* CreatePanelControl(LPCWSTR className, MObject* parent, UINT id, MRect rect, LPCWSTR text, int a,
                             int b) {
    return Create(FACTORY_PANEL, className, parent, id, rect, text, a, b);
}

const ControlFactoryEntry* GetControlFactoryTable(int& count) {
    count = kControlClassCount;
    return kControlClasses;
}

} // namespace Qelvo
