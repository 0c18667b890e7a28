// The key-assignment page: a key list with a hovered and a selected row,
// callouts on both sides of a mouse picture with one label hot, batteries at
// three charges, a device-state label fitted to its title, a level bar, an
// emoji grid with a hovered cell and a cell whose file is missing, and a
// key-tips window above a point of the frame. All art is made at run time.
#include "Gallery.h"
#include <cmath>
#include <memory>

using namespace Qelvo;

namespace Gallery {

namespace {

constexpr int PAGE_WIDTH = 940, PAGE_HEIGHT = 600;
constexpr const wchar_t* MOUSE_FILE = L"keys_mouse.png";
constexpr const wchar_t* LABEL_FILE = L"keys_label.png";
constexpr const wchar_t* OUTLINE_FILE = L"keys_battery_outline.png";
constexpr const wchar_t* SEGMENTS_FILE = L"keys_battery_segments.png";
constexpr const wchar_t* CHARGE_FILE = L"keys_battery_charge.png";
constexpr const wchar_t* STATE_FILE = L"keys_state_back.png";
constexpr int MOUSE_W = 150, MOUSE_H = 240;
constexpr int EMOJI_COUNT = 9;

// The skins of this page.
void WriteKeySkins() {
    MString skin = GetSkinFolder();
    CreateDirectoryW(skin, nullptr);
    // A mouse seen from above: a rounded body, two buttons and a wheel.
    WritePng(skin + MOUSE_FILE, MOUSE_W, MOUSE_H, [](int x, int y) -> DWORD {
        const double cx = MOUSE_W / 2.0, rx = MOUSE_W / 2.0 - 2, top = 60, ry = 150;
        const double dx = (x - cx) / rx, dyTop = (y - top) / 58.0, dyBottom = (y - (MOUSE_H - ry)) / (ry - 4);
        bool inside = y < top ? dx * dx + dyTop * dyTop <= 1.0 : dx * dx + dyBottom * dyBottom <= 1.0 || y < 100;
        if (std::fabs(dx) > 1.0) inside = false;
        if (!inside) return 0;
        if (y < 100 && std::abs(x - (int)cx) <= 1) return 0xFF101820;            // button split
        if (y == 100) return 0xFF101820;                                          // buttons' edge
        if (std::abs(x - (int)cx) <= 6 && y > 30 && y < 70) return 0xFF5A6B80;    // wheel
        return y < 100 ? 0xFF3A4758 : 0xFF2C3744;
    });
    // Label strip: plain and hot frames, 24 x 26 each, with a rim.
    WritePng(skin + LABEL_FILE, 48, 26, [](int x, int y) -> DWORD {
        const bool hot = x >= 24;
        const int fx = x % 24;
        const bool rim = fx == 0 || fx == 23 || y == 0 || y == 25;
        if (rim) return hot ? 0xFF9CC4EE : 0xFF3D556D;
        return hot ? 0xFF2F4E70 : 0xFF1A2430;
    });
    // Battery: a 52 x 22 outline with a cap, and 4 segments of 10 (4 * 10 + 6 = 46 wide).
    WritePng(skin + OUTLINE_FILE, 52, 22, [](int x, int y) -> DWORD {
        const bool body = x < 48 && (x == 0 || x == 47 || y == 0 || y == 21);
        const bool cap = x >= 48 && y >= 7 && y <= 14;
        return body || cap ? 0xFFD8E2EE : 0;
    });
    WritePng(skin + SEGMENTS_FILE, 46, 22, [](int x, int y) -> DWORD {
        if (y < 3 || y > 18 || x < 3) return 0;
        return (x % 12) < 10 ? 0xFF4CC36A : 0;
    });
    WritePng(skin + CHARGE_FILE, 8, 8, [](int, int) { return 0xFFFFD040u; });
    WritePng(skin + STATE_FILE, 8, 8, [](int, int y) { return y < 4 ? 0xFF245A3Au : 0xFF1D4A30u; });
    // Emoji: faces of one to three colours.
    const DWORD faces[3] = {0xFFFFC83D, 0xFF7FD1FF, 0xFFFF8C8C};
    for (int i = 0; i < 3; ++i) {
        wchar_t name[32];
        swprintf(name, 32, L"keys_emoji_%d.png", i);
        const int size = 34 + i * 4;
        WritePng(skin + name, size, size, [&, i, size](int x, int y) -> DWORD {
            const double r = size / 2.0, dx = x - r + 0.5, dy = y - r + 0.5;
            if (dx * dx + dy * dy > r * r) return 0;
            const bool eye = (std::fabs(dx + r / 3) < 2.5 || std::fabs(dx - r / 3) < 2.5) && std::fabs(dy + r / 4) < 3;
            const bool mouth = dy > r / 4 && dy < r / 4 + 3 && std::fabs(dx) < r / 2;
            return eye || mouth ? 0xFF2A2A2A : faces[i];
        });
    }
}

// The mouse picture under the callouts.
class MousePicture : public MControl {
public:
    MousePicture(MObject* parent, MRect rect) : MControl(parent, 0, rect, 1, 1, 0) {
        m_image.reset(MRender::LoadImageFromFile(GetSkinFolder() + MOUSE_FILE));
    }
    // --- MControl ---
    int DrawControl(HDC& hdc, MRect) override {
        if (!m_image) return 1;
        Gdiplus::Graphics g(hdc);
        g.DrawImage(m_image.get(), Gdiplus::Rect(m_rcControl.left, m_rcControl.top, MOUSE_W, MOUSE_H), 0, 0, MOUSE_W,
                    MOUSE_H, Gdiplus::UnitPixel);
        return 1;
    }
private:
    std::unique_ptr<Gdiplus::Image> m_image;
};

// Holds the page's key-tips window, so it goes with the frame's controls.
class TipsHolder : public MControl {
public:
    explicit TipsHolder(MObject* parent) : MControl(parent, 0, MRect(), 0, 0, 0) {}
    // --- MControl ---
    int DrawControl(HDC&, MRect) override { return 1; }
    CKeyboardTips tips;
};

// One pointer hovers one control at a time (and the pointer's position when
// the frame appears takes every hover away); the page shows several hovers at
// once through these subclasses, once the frame is up.
class ShownKeyList : public MouseKeyCtrl {
public:
    using MouseKeyCtrl::MouseKeyCtrl;
    void ShowHover(int index) {
        m_nHover = index;
        UpdateControl(1, 0);
    }
};
class ShownCallouts : public MouseCtrl {
public:
    using MouseCtrl::MouseCtrl;
    void ShowHover(int index) {
        m_nHover = index;
        UpdateControl(1, 0);
    }
};
class ShownEmoji : public EmojiControl {
public:
    using EmojiControl::EmojiControl;
    void ShowHover(int index) {
        m_nHover = index;
        UpdateControl(1, 0);
    }
};

// A plain panel over the page that takes the device lists as its children.
class KeysPanel : public MPanel {
public:
    KeysPanel(MObject* parent, MRect rect) : MPanel(parent, 900, rect, 1, 1) {}
    template <class T>
    T* Add(T* child) {
        child->SetManager(m_pManager);
        ChildLock lock(this);
        m_controls.push_back(child);
        return child;
    }
};

TipsHolder* g_tips = nullptr;
ShownKeyList* g_keys = nullptr;
ShownCallouts* g_callouts = nullptr;
ShownEmoji* g_emoji = nullptr;

void BuildKeysPage(MDialog& frame, MRect client) {
    WriteKeySkins();
    frame.GetPaintManager()->SetBackColor(RGB(0x12, 0x18, 0x22), RGB(0x2E, 0x3A, 0x4C));
    AddOwnControl(frame, new MousePicture(&frame, MRect(410, 50, 410 + MOUSE_W, 50 + MOUSE_H)));
    auto* panel = new KeysPanel(&frame, client);
    AddOwnControl(frame, panel);

    // Key list: a hovered row and a selected row.
    auto* keys = panel->Add(new ShownKeyList(panel, 10, MRect(20, 20, 300, 330), 1));
    const wchar_t* names[][2] = {{L"Left", L"Primary click"},   {L"Right", L"Context menu"},
                                 {L"Middle", L"Auto scroll"},   {L"Back", L"Browser back"},
                                 {L"Forward", L"Browser next"}, {L"DPI+", L"Next DPI stage"},
                                 {L"DPI-", L"Previous DPI stage"}, {L"Wheel", L"Volume up and down"},
                                 {L"Sniper", L"Hold for precision"}, {L"Profile", L"Switch profile"}};
    for (int i = 0; i < 10; ++i) keys->AddItem(MString(names[i][0]), MString(names[i][1]), 100 + i);
    g_keys = keys;
    keys->SetSelectItem(4);

    // Callouts on both sides of the picture, one label hot.
    auto* callouts = panel->Add(new ShownCallouts(panel, 11, MRect(310, 20, 660, 330), 1));
    callouts->SetImage(LABEL_FILE, 2);
    // Design points relative to the control: the picture spans x 100..250, y 30..270.
    callouts->AddItem(MString(L"Left Button"), 1, 2, POINT{95, 50}, POINT{135, 75});
    callouts->AddItem(MString(L"Back"), 4, 2, POINT{95, 165}, POINT{108, 165});
    callouts->AddItem(MString(L"Forward"), 5, 2, POINT{95, 200}, POINT{110, 200});
    callouts->AddItem(MString(L"Right click"), 2, 1, POINT{215, 75}, POINT{255, 50});
    callouts->AddItem(MString(L"Auto scroll"), 3, 1, POINT{175, 85}, POINT{255, 110});
    callouts->AddItem(MString(L"DPI cycle"), 6, 1, POINT{175, 140}, POINT{255, 170});
    g_callouts = callouts;

    // Gauges: three charges, a state label fitted to its title, a level bar.
    const int levels[3] = {100, 55, 12};
    for (int i = 0; i < 3; ++i) {
        auto* battery = static_cast<BatteryCtrl*>(
            frame.CreateControl(L"BatteryCtrl", 20 + i, MRect(680 + i * 80, 40, 680 + i * 80 + 60, 64), L"", 1, 1));
        battery->SetImage(OUTLINE_FILE, 1);
        battery->SetBatteryIcon(SEGMENTS_FILE, CHARGE_FILE);
        battery->SetBatteryInfo(levels[i], 0);
    }
    auto* state = static_cast<CDeviceState*>(
        frame.CreateControl(L"CDeviceState", 30, MRect(680, 90, 700, 120), L"Connected", 1, 1));
    state->SetImage(STATE_FILE, 1);
    state->SetAlignment(DT_CENTER, DT_VCENTER);
    auto* level = static_cast<MLevelCtrl*>(frame.CreateControl(L"MLevelCtrl", 31, MRect(680, 150, 920, 190), L"", 1, 1));
    level->SetTitle(L"Brightness ");
    level->SetTextColor(Gdiplus::Color(0xFFD8E2EE));
    level->SetLevelValue(9);

    // Emoji grid: a hovered cell, a selected one and one whose file is missing.
    auto* emoji = panel->Add(new ShownEmoji(panel, 12, MRect(680, 220, 930, 330), 1));
    for (int i = 0; i < EMOJI_COUNT; ++i) {
        wchar_t file[32];
        swprintf(file, 32, i == 4 ? L"keys_emoji_missing.png" : L"keys_emoji_%d.png", i % 3);
        wchar_t data[16];
        swprintf(data, 16, L":face%d:", i);
        emoji->AddEmoji(i, MString(data), MString(file));
    }
    g_emoji = emoji;
    emoji->SetSelectItem(6);

    // The key-tips window, shown above a point of the frame after it appears.
    g_tips = new TipsHolder(&frame);
    AddOwnControl(frame, g_tips);
    g_tips->tips.Create(frame.GetSafeHwnd(), L"Key tips", WS_POPUP, 0, MRect(0, 0, KEYTIPS_WIDTH, KEYTIPS_HEIGHT));
}

void ShowHoversAndKeyTips(MDialog& frame) {
    if (g_keys) g_keys->ShowHover(1);
    if (g_callouts) g_callouts->ShowHover(3);
    if (g_emoji) g_emoji->ShowHover(2);
    if (!g_tips) return;
    POINT anchor = {220, 470};  // a point of the frame below the key list
    ::ClientToScreen(frame.GetSafeHwnd(), &anchor);
    g_tips->tips.SetAirBladderMsg(L"Side button 4", L"Assigned to", L"Browser back", anchor);
    g_tips->tips.ShowWindow(SW_SHOWNOACTIVATE);
    ::UpdateWindow(g_tips->tips.GetSafeHwnd());
}

const PageRegistrar keysPage(Page{40, L"keys", PAGE_WIDTH, PAGE_HEIGHT, BuildKeysPage, ShowHoversAndKeyTips});

} // namespace

} // namespace Gallery
