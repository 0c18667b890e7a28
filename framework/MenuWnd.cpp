/*
 * Runs a popup menu whose rows are MenuItem controls owned by the window's paint manager. A Create
 * overload stores the owner window and message id and then makes the window; rows added through
 * NewItem are stacked by SetMenuPoint, which also sets the window's height. Changes made by key
 * are only queued, and InitUI applies them in order. A notification is posted to the owner window,
 * and a click also closes the menu. The object deletes itself in PostNcDestroy, so a locked
 * process-wide set records which menus still exist.
 */
#include "MenuWnd.h"
#include "MenuItem.h"
#include "MDialog.h"
#include "LibraryWindow.h"
#include <cerrno>
#include <cwchar>
#include <set>
#include <vector>

namespace Qelvo {

namespace {
constexpr LPCWSTR MENU_WINDOW_NAME = L"Menu Window";
constexpr LPCWSTR MENU_ITEM_CLASS = L"MenuItem";
constexpr LPCWSTR MENU_IMAGE_TYPE = L"PNG";
// Frames of an item's image and of a separator's.
constexpr int MENU_ITEM_IMAGE_FRAMES = 4;
constexpr int MENU_SEPARATOR_IMAGE_FRAMES = 1;
// A margin of 0 counts as this.
constexpr int MENU_MIN_MARGIN = 2;
// Left and right edges of an item row inside the window.
constexpr int MENU_ROW_EDGE = 2;
// Rows taken by a separator or a divider line.
constexpr int MENU_LINE_STEP = 4;
// A divider line (a plain control with id MENU_NO_ITEM): left and right insets.
constexpr int MENU_LINE_LEFT = 4;
constexpr int MENU_LINE_RIGHT = 9;
// Marks a field of a queued change as unset; 0 cannot serve, since it means hidden, disabled or
// unchecked.
constexpr int NO_CHANGE = -1;

// Every menu object that exists, so a pointer kept elsewhere can be checked.
CriticalSection& LiveLock() {
    // Built on first use, so a menu constructed during static initialisation still finds it ready.
    static CriticalSection lock;
    return lock;
}
std::set<MenuWnd*>& LiveMenus() {
    static std::set<MenuWnd*> menus;
    return menus;
}

// Only 0 is replaced: 0 gives 2, while 1 stays 1.
int MarginOf(int margin) { return margin == 0 ? MENU_MIN_MARGIN : margin; }

// The key as a decimal id; false unless it is digits only and fits.
bool DecimalId(const MString& key, UINT& id) {
    const wchar_t* s = key.GetString();
    if (!s || !*s) return false;
    // The scan comes first because wcstoul itself accepts leading spaces and a sign, so a title
    // such as "-1" would pass as a number.
    for (const wchar_t* p = s; *p; ++p)
        if (*p < L'0' || *p > L'9') return false;
    wchar_t* end = nullptr;
    // wcstoul sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good key. "42" gives 42; "4294967296" is refused.
    errno = 0;
    unsigned long value = wcstoul(s, &end, 10);
    if (errno == ERANGE || (end && *end) || value > 0xFFFFFFFFul) return false;
    id = (UINT)value;
    return true;
}

// Null for a null control as well as for one of another class, so callers can pass a lookup result
// straight in.
MenuItem* AsMenuItem(MControl* control) {
    if (!control || !control->IsClass(MENU_ITEM_CLASS)) return nullptr;
    return dynamic_cast<MenuItem*>(control);
}
} // namespace

MenuWnd::MenuWnd(MObject* owner)
    : m_pOwner(owner),
      m_crColorKey(NO_COLOR_KEY),
      m_nAlpha(OPAQUE_ALPHA),
      m_uMessageId(0),
      m_strFontName(MENU_DEFAULT_FONT),
      m_nFontSize(MENU_DEFAULT_FONT_SIZE),
      m_nFontStyle(Gdiplus::FontStyleRegular),
      m_nInset(MENU_DEFAULT_INSET),
      m_nItemHeight(MENU_DEFAULT_ITEM_HEIGHT),
      m_nWidth(MENU_DEFAULT_WIDTH),
      m_nItemFrameWidth(0),
      m_nTopMargin(MENU_DEFAULT_MARGIN),
      m_nBottomMargin(MENU_DEFAULT_MARGIN),
      m_hOwnerWnd(nullptr),
      m_pSecondImage(nullptr),
      m_nSecondWidth(0),
      m_nSecondHeight(0),
      m_pHoverImage(nullptr),
      m_nHoverWidth(0),
      m_nHoverHeight(0),
      m_dwItemFill(MENU_DEFAULT_ITEM_FILL),
      m_bPosChanging(0) {
    Lock lock(LiveLock());
    LiveMenus().insert(this);
}

MenuWnd::~MenuWnd() {
    {
        // Leaving the set comes before any teardown, so CloseLiveMenu cannot find a menu that is
        // half destroyed.
        Lock lock(LiveLock());
        LiveMenus().erase(this);
    }
    m_changes.clear();
    // The items go with the manager's data, before the images they point to.
    LibraryWindow::ReleaseWindow(m_hWnd, this, &m_paintManager);
    m_hWnd = nullptr;
    delete m_pSecondImage;
    m_pSecondImage = nullptr;
    delete m_pHoverImage;
    m_pHoverImage = nullptr;
}

// The pointer is looked up by value and not dereferenced until it is found, so it may point to a
// menu already gone. The lock is held until the close is posted, because the destructor needs the
// same lock and so cannot finish in between. Returns 0 for a null or unknown menu.
int MenuWnd::CloseLiveMenu(MenuWnd* menu) {
    if (!menu) return 0;
    Lock lock(LiveLock());
    if (LiveMenus().find(menu) == LiveMenus().end()) return 0;
    return LibraryWindow::PostClose(menu->m_hWnd) ? 1 : 0;
}

// --- MWindow ---

LRESULT MenuWnd::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return LibraryWindow::PopupWindowMessage(*this, m_pPrevProc, msg, wParam, lParam);
}

BOOL MenuWnd::OnInitDialog() { return LibraryWindow::PopupInitDialog(*this); }

// --- menu virtuals ---

MObject* MenuWnd::GetParent() { return m_pOwner; }

// Tries the key as a title first, then the id found by an earlier pass, then the key as a decimal
// id. With equal titles the first item in the list wins, and a row titled "12" is preferred to the
// row whose id is 12.
MenuItem* MenuWnd::FindItem(MenuItemChange& change, const std::list<std::pair<MenuItem*, MString>>& titles) {
    MenuItem* item = nullptr;
    for (const auto& entry : titles) {
        if (entry.second == change.key) {
            item = entry.first;
            break;
        }
    }
    if (!item && change.itemId != MENU_NO_ITEM) item = AsMenuItem(m_paintManager.GetControl(change.itemId));
    UINT id = 0;
    if (!item && DecimalId(change.key, id)) item = AsMenuItem(m_paintManager.GetControl(id));
    // Kept in the record so that a later pass still finds the item once its title no longer
    // matches the key.
    if (item) change.itemId = item->GetControlID();
    return item;
}

void MenuWnd::InitUI(MRect) {
    // Keys name items by their titles as they were before any change ran,
    // so a renamed item is still found by the records queued after.
    std::list<std::pair<MenuItem*, MString>> titles;
    for (MControl* control : *m_paintManager.GetControls())
        if (MenuItem* item = AsMenuItem(control)) titles.emplace_back(item, item->GetTitle());

    // Records run in the order they were queued, so the last one for a field wins. They stay
    // queued afterwards, and another call applies them again.
    for (MenuItemChange& change : m_changes) {
        MenuItem* item = FindItem(change, titles);
        if (!item) continue;
        // An empty title means no change, so a queued record cannot blank an item's text.
        if (!change.title.IsEmpty()) {
            item->ClearGDIFont();
            item->SetControlTitle(change.title.GetString());
            item->UpdateControl(1, 0);
        }
        if (change.visible != NO_CHANGE) {
            const int visible = change.visible ? 1 : 0;
            // Both sides are reduced to true or false, so an item already in the wanted state is
            // not repainted.
            if ((item->IsVisible() != 0) != (visible != 0)) {
                item->SetControlVisible(visible);
                item->UpdateControl(1, 1);
            }
        }
        if (change.enable != NO_CHANGE) item->SetControlEnabled(change.enable ? 1 : 0);
        if (change.check != NO_CHANGE) item->SetCheck(change.check);
    }
    // Hiding or showing an item moves the rows below it, so the layout follows the whole queue.
    SetMenuPoint();
}

// Rows are placed from the stored width and not from the window's size, so a resize has nothing to
// move.
void MenuWnd::UISize(MRect) {}

// The owner gets wParam unchanged and the control's id as lParam, whatever the code. Posting
// returns at once, so the owner handles it later and its result is not seen here.
LRESULT MenuWnd::OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM) {
    if (m_hOwnerWnd) ::PostMessageW(m_hOwnerWnd, m_uMessageId, wParam, (LPARAM)id);
    if (code == NOTIFY_CLICK) CloseWindow();
    return 1;
}

LRESULT MenuWnd::OnUserCloseWindow(WPARAM wParam, LPARAM lParam) {
    return LibraryWindow::PopupUserClose(m_hWnd, wParam, lParam);
}

void MenuWnd::CloseWindow() { LibraryWindow::PostClose(m_hWnd); }

LRESULT MenuWnd::OnCreate(CREATESTRUCT*) { return LibraryWindow::PopupCreate(m_hWnd); }

LRESULT MenuWnd::OnSize(UINT, int, int) { return LibraryWindow::PopupSize(*this); }

LRESULT MenuWnd::OnNcActivate(WPARAM active) { return LibraryWindow::PopupNcActivate(m_hWnd, active); }

LRESULT MenuWnd::OnWindowPosChanged(WINDOWPOS* pos) {
    return LibraryWindow::PopupWindowPosChanged(*this, m_bPosChanging, pos);
}

LRESULT MenuWnd::PostNcDestroy() {
    // The menu must have been made with new, and nothing may touch its members after this line.
    delete this;
    return 1;
}

// --- building and showing ---

int MenuWnd::CreateMenuWindow(HWND ownerWindow, POINT pt) {
    // The height is provisional and equals the width: at (10, 20) with width 150 the rectangle is
    // (10, 20, 160, 170). SetMenuPoint sets the real height once there are controls.
    MRect rect(pt.x, pt.y, pt.x + m_nWidth, pt.y + m_nWidth);
    MWindow::Create(ownerWindow, MENU_WINDOW_NAME, DEFAULT_WINDOW_STYLE, 0, rect, nullptr);
    return IsWindowAlive() ? 1 : 0;
}

int MenuWnd::Create(HWND ownerWindow, POINT pt, UINT messageId, int width) {
    // The width has to be stored before the window is made, since CreateMenuWindow builds its
    // rectangle from it.
    m_nWidth = width;
    m_uMessageId = messageId;
    m_hOwnerWnd = ownerWindow;
    m_paintManager.SetBackColor(MENU_BACK_COLOR, MENU_BORDER_COLOR);
    return CreateMenuWindow(ownerWindow, pt);
}

int MenuWnd::Create(HWND ownerWindow, POINT pt, UINT messageId, MString backImage, int width, int corner,
                    enumBackMode mode) {
    m_uMessageId = messageId;
    m_hOwnerWnd = ownerWindow;
    m_nWidth = width;
    m_paintManager.LoadBKImage(backImage);
    m_paintManager.SetBackMode(mode, corner);
    return CreateMenuWindow(ownerWindow, pt);
}

// Keeps the width the menu already has and leaves the background alone.
int MenuWnd::Create(HWND ownerWindow, POINT pt, UINT messageId) {
    m_uMessageId = messageId;
    m_hOwnerWnd = ownerWindow;
    return CreateMenuWindow(ownerWindow, pt);
}

MenuItem* MenuWnd::NewItem(UINT id, LPCWSTR title) {
    // Kind 1 puts the control in the manager's control list, which SetMenuPoint walks and which
    // owns the item from here on.
    MControl* control = m_paintManager.CreateControl(1, this, MENU_ITEM_CLASS, id, MRect(), title, 1, 1);
    return dynamic_cast<MenuItem*>(control);
}

// The last two parameters are ignored, and the result is the same constant even when no item could
// be made. The font is the menu's current one; rows added earlier keep theirs.
int MenuWnd::AddMenu(MString title, UINT id, int imageId, int, int) {
    if (MenuItem* item = NewItem(id, title.GetString())) {
        item->SetFont(m_strFontName.GetString(), m_nFontSize, (Gdiplus::FontStyle)m_nFontStyle);
        if (imageId != MENU_NO_IMAGE) item->SetImage((UINT)imageId, MString(MENU_IMAGE_TYPE), MENU_ITEM_IMAGE_FRAMES);
    }
    SetMenuPoint();
    return MENU_ADD_RESULT;
}

int MenuWnd::AddMenu(MString title, UINT id, MString imagePath, int, int) {
    if (MenuItem* item = NewItem(id, title.GetString())) {
        item->SetFont(m_strFontName.GetString(), m_nFontSize, (Gdiplus::FontStyle)m_nFontStyle);
        if (!imagePath.IsEmpty()) item->SetImage(imagePath.GetString(), MENU_ITEM_IMAGE_FRAMES);
    }
    SetMenuPoint();
    return MENU_ADD_RESULT;
}

int MenuWnd::AddSeparator(UINT id, MString imagePath) {
    if (MenuItem* item = NewItem(id, L"")) {
        item->SetSeparator(1);
        if (!imagePath.IsEmpty()) item->SetImage(imagePath.GetString(), MENU_SEPARATOR_IMAGE_FRAMES);
    }
    SetMenuPoint();
    return MENU_ADD_RESULT;
}

// Stacks the rows from the top margin down. With both margins 0 and an item height of 30, an item,
// a separator and an item start at 2, 32 and 36; y ends at 66 and the window becomes 68 high.
void MenuWnd::SetMenuPoint() {
    int y = MarginOf(m_nTopMargin);
    std::list<MControl*>* list = m_paintManager.GetControls();
    // Without controls the window keeps its present size.
    if (list->empty()) return;
    // A copy: a repaint request below must not meet a list that changes.
    const std::vector<MControl*> controls(list->begin(), list->end());
    for (MControl* control : controls) {
        if (!control) continue;
        if (MenuItem* item = AsMenuItem(control)) {
            item->SetFrameWidth(m_nItemFrameWidth);
            MRect old = item->GetRect();
            // Stays empty for a hidden item, which takes no height, so the rows below close up.
            MRect rect;
            if (item->IsVisible()) {
                if (item->IsSeparator()) {
                    // The line is one pixel high, one pixel below the top of its step of 4.
                    rect = MRect(m_nInset + 1, y + 1, m_nWidth - 1, y + 2);
                    y += MENU_LINE_STEP;
                } else {
                    rect = MRect(MENU_ROW_EDGE, y, m_nWidth - MENU_ROW_EDGE, y + m_nItemHeight);
                    y += m_nItemHeight;
                    item->SetTextIndent(m_nInset);
                    // The hover image takes the place of the fill colour; a row is given one or
                    // the other.
                    if (m_pHoverImage)
                        item->SetHoverImage(m_pHoverImage, m_nHoverWidth, m_nHoverHeight);
                    else
                        item->SetFillColor(m_dwItemFill);
                    if (m_pSecondImage) item->SetSecondImage(m_pSecondImage, m_nSecondWidth, m_nSecondHeight);
                }
            }
            item->SetControlRect(rect);
            if (item->IsVisible()) {
                MRect both;
                // Covers the old place as well as the new, so a row that moved leaves no trace
                // behind.
                both.UnionRect(old, rect);
                m_paintManager.OnControlUpdate(both, 1, item);
            }
        } else if (control->GetControlID() == MENU_NO_ITEM) {
            control->SetRect(MRect(m_nInset + MENU_LINE_LEFT, y + 1, m_nWidth - MENU_LINE_RIGHT, y + 2));
            y += MENU_LINE_STEP;
        }
    }
    if (IsWindowAlive()) {
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, m_nWidth, y + MarginOf(m_nBottomMargin), SWP_NOMOVE);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

// The caller must fill the returned record at once, before another call adds to the queue. Each
// call makes its own record, even for a key already queued.
MenuItemChange& MenuWnd::Queue(MString key) {
    m_changes.push_back(MenuItemChange{MENU_NO_ITEM, key, MString(), NO_CHANGE, NO_CHANGE, NO_CHANGE});
    return m_changes.back();
}

void MenuWnd::SetItemTitle(MString key, MString title) { Queue(key).title = title; }
void MenuWnd::SetItemVisible(MString key, int visible) { Queue(key).visible = visible ? 1 : 0; }
void MenuWnd::SetItemEnable(MString key, int enable) { Queue(key).enable = enable ? 1 : 0; }
// Stored as given, not reduced to 0 or 1, so -1 reads as no change.
void MenuWnd::SetItemCheck(MString key, int check) { Queue(key).check = check; }

// Unlike OnMessage, this passes the caller's lParam on, and the id is dropped.
LRESULT MenuWnd::SendMessageToParent(UINT, UINT code, WPARAM wParam, LPARAM lParam) {
    if (m_hOwnerWnd) ::PostMessageW(m_hOwnerWnd, m_uMessageId, wParam, lParam);
    if (code == NOTIFY_CLICK) CloseWindow();
    return 1;
}

// --- window setup ---

void MenuWnd::SetupBackTranslucent() { LibraryWindow::ApplyTranslucency(*this, m_nAlpha, m_crColorKey); }

void MenuWnd::SetupRegion(int corner) { LibraryWindow::SetupRoundRegion(m_hWnd, corner); }

} // namespace Qelvo
