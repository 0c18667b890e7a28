// The menu section: a caption in the frame, and beside the frame an open menu
// (a separator, one item under the pointer, one disabled) and a popup window
// carrying two rows. Both open once the frame is shown, without taking the
// activation, so they stay open.
#include "Gallery.h"

using namespace Qelvo;

namespace Gallery {

namespace {

constexpr UINT MENU_LABEL_ID = 400;
constexpr UINT OPEN_TIMER_KEY = 1;
constexpr UINT OPEN_DELAY_MS = 350;
// The menu's message to the frame (the gallery ignores it).
constexpr UINT MENU_MESSAGE = WM_APP + 40;
constexpr int MENU_WIDTH = 220;
constexpr int POPUP_WIDTH = 220, POPUP_HEIGHT = 96;
// Beside the frame: right of it, below the loading window of the balloon section.
constexpr int GAP = 16, TOP_OFFSET = 320;
constexpr COLORREF CAPTION_COLOUR = RGB(0xB8, 0xD3, 0xEF);
constexpr COLORREF POPUP_BACK = RGB(0xF4, 0xF4, 0xF4);
constexpr COLORREF POPUP_BORDER = RGB(0x90, 0x90, 0x90);

enum { ITEM_OPEN = 1, ITEM_SAVE, ITEM_RENAME, ITEM_DELETE, ITEM_SEPARATOR = 90 };

// A popup of the host's own: two rows made through the window's factory.
class GalleryPopup : public MPopupWnd {
public:
    // --- MPopupWnd ---
    void InitUI(MRect client) override {
        m_paintManager.SetBackColor(POPUP_BACK, POPUP_BORDER);
        const int row = 30, top = 18;
        CreateControl(L"MenuItem", 1, MRect(4, top, client.right - 4, top + row), L"Popup window", 1, 1);
        MControl* second =
            CreateControl(L"MenuItem", 2, MRect(4, top + row, client.right - 4, top + 2 * row), L"closes when it loses activation", 1, 1);
        if (auto* item = dynamic_cast<MenuItem*>(second)) item->SetFillColor(MENU_DEFAULT_ITEM_FILL);
    }
};

// The caption in the frame; it opens and owns the two windows.
class MenuSectionLabel : public MControlFont {
public:
    MenuSectionLabel(MObject* parent, MDialog& frame, MRect rect)
        : MControlFont(parent, MENU_LABEL_ID, rect, L"", 1, 1, 0), m_frame(frame) {
        SetFont(Manager::GetFontName(), 14, Gdiplus::FontStyleRegular);
    }
    ~MenuSectionLabel() override {
        delete m_pMenu;
        delete m_pPopup;
    }

    // --- MControl ---
    int DrawControl(HDC& hdc, MRect) override {
        MRender::DrawTextW(hdc, m_rcControl, L"Menu window and popup window: open beside the frame", CAPTION_COLOUR,
                           GetGDIFont(), DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        return 1;
    }
    int OnControlTimer() override {
        GetManager()->KillTimer(this, OPEN_TIMER_KEY);
        Open();
        return 1;
    }

private:
    void Open() {
        if (m_pMenu) return;
        RECT frame = {};
        m_frame.GetWindowRect(&frame);
        const POINT at = {frame.right + GAP, frame.top + TOP_OFFSET};

        m_pMenu = new MenuWnd(nullptr);
        m_pMenu->AddMenu(L"Open", ITEM_OPEN, -1, 0, 0);
        m_pMenu->AddMenu(L"Save", ITEM_SAVE, -1, 0, 0);
        m_pMenu->AddSeparator(ITEM_SEPARATOR);
        m_pMenu->AddMenu(L"Rename", ITEM_RENAME, -1, 0, 0);
        m_pMenu->AddMenu(L"Delete", ITEM_DELETE, -1, 0, 0);
        m_pMenu->SetItemEnable(L"Delete", 0);
        m_pMenu->Create(m_frame.GetSafeHwnd(), at, MENU_MESSAGE, MENU_WIDTH);
        // Shown without activation: a menu closes when it loses the activation.
        m_pMenu->ShowWindow(SW_SHOWNA);
        if (auto* save = dynamic_cast<MenuItem*>(m_pMenu->GetControl(ITEM_SAVE)))
            save->OnControlMouseMove(0, save->GetRect().CenterPoint());

        m_pPopup = new GalleryPopup;
        const int left = at.x + MENU_WIDTH + GAP;
        m_pPopup->Create(m_frame.GetSafeHwnd(), L"popup", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                         WS_EX_TOOLWINDOW, MRect(left, at.y, left + POPUP_WIDTH, at.y + POPUP_HEIGHT));
        m_pPopup->ShowWindow(SW_SHOWNA);
        if (auto* row = dynamic_cast<MenuItem*>(m_pPopup->GetControl(1)))
            row->OnControlMouseMove(0, row->GetRect().CenterPoint());
    }

    MDialog& m_frame;
    MenuWnd* m_pMenu = nullptr;
    GalleryPopup* m_pPopup = nullptr;
};

} // namespace

void BuildMenuSection(MDialog& frame, MRect area) {
    auto* label = new MenuSectionLabel(&frame, frame, MRect(area.left, area.top, area.right, area.top + 24));
    AddOwnControl(frame, label);
    frame.GetPaintManager()->SetTimer(label, OPEN_TIMER_KEY, OPEN_DELAY_MS);
}

} // namespace Gallery
