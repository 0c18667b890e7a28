// MenuWnd: the library's popup menu. A borderless tool window with its own
// paint manager whose MenuItem controls are stacked top to bottom; every item
// notification is posted to an owner window as a message of the host's choice.
// A click on an item or the loss of activation closes it. The object, its
// items and its queued changes outlive the window; the host deletes it.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "MWindow.h"
#include "MControl.h"
#include "PaintManager.h"
#include <list>
#include <utility>

namespace Qelvo {

class MenuItem;

// One queued change of an item, applied when the menu's window is built.
// Fields that hold -1 (and an empty title) leave the item as it is.
struct QELVO_API MenuItemChange {
    UINT itemId;       // the item found for the key, once found; MENU_NO_ITEM before
    MString key;       // the item's title, or its id in decimal
    MString title;     // new title; empty: unchanged
    int visible;       // 0 hides, other values show; -1 unchanged
    int enable;        // 0 disables, other values enable; -1 unchanged
    int check;         // new check; -1 unchanged
};

// Item id of a change that has not found its item yet; also the id of a
// plain control the layout draws as a divider line.
constexpr UINT MENU_NO_ITEM = 0xFFFFFFFF;
// Image id of an item added without an image.
constexpr int MENU_NO_IMAGE = -1;
// What the Add calls answer.
constexpr int MENU_ADD_RESULT = -1;
// Defaults of a new menu.
constexpr LPCWSTR MENU_DEFAULT_FONT = L"SourceHanSansCN-Regular";
constexpr int MENU_DEFAULT_FONT_SIZE = 14;
constexpr int MENU_DEFAULT_INSET = 5;
constexpr int MENU_DEFAULT_ITEM_HEIGHT = 25;
constexpr int MENU_DEFAULT_WIDTH = 300;
constexpr int MENU_DEFAULT_MARGIN = 6;
constexpr Gdiplus::ARGB MENU_DEFAULT_ITEM_FILL = 0xFFDCDCDC;
// Colours the simple Create gives the paint manager (COLORREF).
constexpr COLORREF MENU_BACK_COLOR = 0xFFFFFF;
constexpr COLORREF MENU_BORDER_COLOR = 0xE6E6E6;

class QELVO_API MenuWnd : public MWindow, public MObject {
public:
    explicit MenuWnd(MObject* owner);
    // Releases the queue, the images and the paint manager with the items;
    // a window that is still alive is unbound and destroyed.
    virtual ~MenuWnd();

    // --- MWindow ---
    // The menu's message map, then the paint manager, then DefWindowProcW.
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // 0: nothing is pre-translated.
    BOOL PreTranslateMessage(MSG* msg) override { return FALSE; }
    // Binds the paint manager (window drag off) and calls InitUI; 1.
    BOOL OnInitDialog() override;

    // --- menu virtuals, in slot order ---
    // The owner object.
    virtual MObject* GetParent();
    // Applies the queued changes, then lays the items out.
    virtual void InitUI(MRect client);
    // Nothing.
    virtual void UISize(MRect client);
    // An item's notification: posted to the owner window (lParam: the item id); a click closes; 1.
    virtual LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam);
    // Posts WM_CLOSE (wParam, lParam) when there is a window; 1.
    virtual LRESULT OnUserCloseWindow(WPARAM wParam, LPARAM lParam);
    // Posts WM_CLOSE (0, 0) when there is a window.
    virtual void CloseWindow();
    // Makes the window a captionless tool window; 1.
    virtual LRESULT OnCreate(CREATESTRUCT* cs);
    // UISize with the client rectangle, then repaints the client area; 0.
    virtual LRESULT OnSize(UINT type, int cx, int cy);
    // The handlers below without a note do nothing and answer 0.
    virtual LRESULT OnMouseMove(UINT flags, MPoint pt) { return 0; }
    virtual LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam) { return 0; }
    virtual LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam) { return 0; }
    virtual LRESULT OnMouseWheel(UINT keys, short delta, MPoint pt) { return 0; }
    virtual LRESULT OnLButtonDown(UINT flags, MPoint pt) { return 0; }
    virtual LRESULT OnLButtonUp(UINT flags, MPoint pt) { return 0; }
    virtual LRESULT OnLButtonDblClk(UINT flags, MPoint pt) { return 0; }
    virtual LRESULT OnRButtonDown(UINT flags, MPoint pt) { return 0; }
    virtual LRESULT OnRButtonUp(UINT flags, MPoint pt) { return 0; }
    virtual LRESULT OnRButtonDblClk(UINT flags, MPoint pt) { return 0; }
    virtual LRESULT OnKeyDown(UINT key, UINT count, UINT flags) { return 0; }
    virtual LRESULT OnNcHitTest(MPoint pt) { return 0; }
    virtual LRESULT OnGetMinMaxInfo(MINMAXINFO* info) { return 0; }
    virtual LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam) { return 0; }
    // Losing activation posts WM_CLOSE (0, 0); 1.
    virtual LRESULT OnNcActivate(WPARAM active);
    virtual LRESULT OnWindowPosChanging(WINDOWPOS* pos) { return 0; }
    // Raises the menu, recalculates its frame and re-sends its move and size; 1.
    virtual LRESULT OnWindowPosChanged(WINDOWPOS* pos);
    virtual LRESULT OnPaint() { return 0; }
    virtual void OnTimer(UINT id) {}
    virtual LRESULT OnNcPaint(HRGN region) { return 0; }
    // 1; WM_CLOSE then ends in DefWindowProcW, which destroys the window.
    virtual LRESULT OnClose() { return 1; }
    // Deletes the menu object; 1. Nothing in the library calls it.
    virtual LRESULT PostNcDestroy();
    virtual LRESULT OnDestroy() { return 0; }

    // --- MObject ---
    // Passes an item's notification to OnMessage.
    LRESULT OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) override {
        return OnMessage(id, code, wParam, lParam);
    }
    // Passes a repaint request to the paint manager.
    LRESULT OnControlUpdate(MRect rect, int flag, MControl* control) override {
        return m_paintManager.OnControlUpdate(rect, flag, control);
    }

    // --- building and showing ---
    // White menu with a light border, of this width, at pt (screen); 1 when a window exists.
    int Create(HWND ownerWindow, POINT pt, UINT messageId, int width);
    // Menu drawn with a skin background image; 1 when a window exists.
    int Create(HWND ownerWindow, POINT pt, UINT messageId, MString backImage, int width, int corner,
               enumBackMode mode);
    // Menu of the current width; 1 when a window exists.
    int Create(HWND ownerWindow, POINT pt, UINT messageId);
    // Adds an item; an image id other than MENU_NO_IMAGE gives it that "PNG" resource. MENU_ADD_RESULT.
    int AddMenu(MString title, UINT id, int imageId = MENU_NO_IMAGE, int unused1 = 0, int unused2 = 0);
    // Adds an item; a non-empty path gives it that skin image. MENU_ADD_RESULT.
    int AddMenu(MString title, UINT id, MString imagePath, int unused1 = 0, int unused2 = 0);
    // Adds a separator; a non-empty path gives it that skin image. MENU_ADD_RESULT.
    int AddSeparator(UINT id, MString imagePath = MString());
    // Lays the items out from the top margin and sizes the window to them.
    void SetMenuPoint();
    // Queues a new title for the item named by key.
    void SetItemTitle(MString key, MString title);
    // Queues hiding (0) or showing the item named by key.
    void SetItemVisible(MString key, int visible);
    // Queues disabling (0) or enabling the item named by key.
    void SetItemEnable(MString key, int enable);
    // Queues a check for the item named by key (checkable, enabled items only).
    void SetItemCheck(MString key, int check);
    // Posts the menu's message (wParam, lParam) to the owner window; code 2 closes; 1.
    LRESULT SendMessageToParent(UINT id, UINT code, WPARAM wParam, LPARAM lParam);

    // --- owner ---
    // Stores the owner object.
    void SetParent(MObject* owner) { m_pOwner = owner; }

    // --- forwarders to the paint manager ---
    // Creates an area (kind 0) with this menu as parent.
    MControl* CreateArea(LPCWSTR className, UINT id, MRect rect, LPCWSTR text, int a, int b) {
        return m_paintManager.CreateControl(0, this, className, id, rect, text, a, b);
    }
    // Creates a control (kind 1) with this menu as parent.
    MControl* CreateControl(LPCWSTR className, UINT id, MRect rect, LPCWSTR text, int a, int b) {
        return m_paintManager.CreateControl(1, this, className, id, rect, text, a, b);
    }
    // The control with this id, or null.
    MControl* GetControl(UINT id) { return m_paintManager.GetControl(id); }
    // Loads the background image from the skin folder; 0 on failure.
    int LoadBKImage(MString path) { return m_paintManager.LoadBKImage(path); }
    // Loads the background image from the host's resources; 0 on failure.
    int LoadBKImage(UINT id, MString type) { return m_paintManager.LoadBKImage(id, type); }
    // The background image's drawing mode and corner.
    void SetBackMode(enumBackMode mode, int corner) { m_paintManager.SetBackMode(mode, corner); }
    // The scroll-bar image resources of the menu's panels.
    void SetScrollResID(UINT vertical, UINT horizontal) {
        m_paintManager.SetScrollResID(vertical, horizontal);
    }
    // The paint manager's layered flag.
    void SetLayeredWindow(int layered) { m_paintManager.SetLayeredWindow(layered); }
    // Applies the alpha, else the colour key, as a layered window.
    void SetupBackTranslucent();
    // Gives the window a rounded region of its size.
    void SetupRegion(int corner);
    // The embedded paint manager.
    PaintManager* GetPaintManager() { return &m_paintManager; }

    // --- menu settings ---
    // The width of the window and of its rows.
    int GetWidth() { return m_nWidth; }
    // The message posted to the owner window.
    UINT GetMessageId() { return m_uMessageId; }
    // The window that receives the posted messages.
    HWND GetOwnerWindow() { return m_hOwnerWnd; }

    // --- live menus ---
    // Closes menu (posts WM_CLOSE) when it is a menu object that still exists
    // and has a window; 1 when it did. Safe with a pointer to a deleted menu.
    static int CloseLiveMenu(MenuWnd* menu);

protected:
    // The window part shared by the three Create forms.
    int CreateMenuWindow(HWND ownerWindow, POINT pt);
    // Creates one item through the factory with the menu's font; null if the factory refused.
    MenuItem* NewItem(UINT id, LPCWSTR title);
    // The item a queued change names (see MenuItemChange), or null.
    MenuItem* FindItem(MenuItemChange& change, const std::list<std::pair<MenuItem*, MString>>& titles);
    // Appends a change with every field unchanged but the key.
    MenuItemChange& Queue(MString key);

    MObject* m_pOwner;
    PaintManager m_paintManager;
    COLORREF m_crColorKey;
    int m_nAlpha;
    UINT m_uMessageId;
    MString m_strFontName;
    int m_nFontSize;
    int m_nFontStyle;
    int m_nInset;
    int m_nItemHeight;
    int m_nWidth;
    int m_nItemFrameWidth;
    int m_nTopMargin;
    int m_nBottomMargin;
    HWND m_hOwnerWnd;
    Gdiplus::Image* m_pSecondImage;  // owned
    int m_nSecondWidth, m_nSecondHeight;
    Gdiplus::Image* m_pHoverImage;   // owned
    int m_nHoverWidth, m_nHoverHeight;
    Gdiplus::ARGB m_dwItemFill;
    std::list<MenuItemChange> m_changes;

private:
    int m_bPosChanging;  // OnWindowPosChanged is running (its own SetWindowPos re-enters)
};

} // namespace Qelvo
