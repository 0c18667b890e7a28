// The combo box: its items, the face drawing and input, and the protocol
// with its drop-down (open, choice, close and the reopen guard).
#include "Combo.h"
#include "MRender.h"
#include "PaintManager.h"
#include "SlotCache.h"
#include "TitleText.h"
#include "ValueConvert.h"
#include "buttons/PushButtonStates.h"
#include <algorithm>

namespace Qelvo {

namespace {
// The face's text rectangle inside the control.
constexpr int TEXT_INSET_X = 10;
constexpr int TEXT_INSET_Y = 3;
// The stored face margins until SetShowModeMID (the drawing uses FACE_MARGIN_*).
constexpr int SHOW_MODE_LEFT = 4, SHOW_MODE_TOP = 4, SHOW_MODE_RIGHT = 35, SHOW_MODE_BOTTOM = 4;
// Nine-grid margins of the face's strip frames.
constexpr int FACE_MARGIN_LEFT = 6, FACE_MARGIN_TOP = 6, FACE_MARGIN_RIGHT = 32, FACE_MARGIN_BOTTOM = 6;
// A new combo box's horizontal alignment: no horizontal bit (drawn left-aligned).
constexpr UINT FACE_H_ALIGNMENT = 4;
// The face text's flags besides the alignment.
constexpr UINT FACE_TEXT_FLAGS = DT_SINGLELINE | DT_WORD_ELLIPSIS;
// Defaults of the drop-down's background.
constexpr const wchar_t* DROP_BACK_FILE = L"img_combobox_bkg.png";
constexpr const wchar_t* DROP_BACK_TYPE = L"PNG";
// Text colours of the hover, pressed and disabled frames.
constexpr Gdiplus::ARGB FACE_LIT_TEXT = 0xFFB8D3EF;
constexpr Gdiplus::ARGB FACE_DISABLED_TEXT = 0xFF808080;

// Tells a handler that notifies the host whether the combo box is gone
// when the host returns (a choice handler may delete it).
class ComboDeleteWatch {
public:
    // Shares ownership of the flag, so it can still be read after the combo box is gone; the
    // destructor sets it to false. A handler makes a watch before calling out and must touch no
    // member once Deleted() is true.
    explicit ComboDeleteWatch(const std::shared_ptr<bool>& alive) : m_alive(alive) {}
    bool Deleted() const { return !*m_alive; }
private:
    std::shared_ptr<bool> m_alive;
};
} // namespace

MComboBox::MComboBox(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1),
      m_nCurSel(-1),
      m_pDropDown(nullptr),
      m_nState(PUSH_STATE_NORMAL),
      m_nMarginLeft(SHOW_MODE_LEFT),
      m_nMarginTop(SHOW_MODE_TOP),
      m_nMarginRight(SHOW_MODE_RIGHT),
      m_nMarginBottom(SHOW_MODE_BOTTOM),
      m_strBackFile(DROP_BACK_FILE),
      m_uBackResId(0),
      m_strBackResType(DROP_BACK_TYPE),
      m_uScrollVID(0),
      m_uScrollHID(0),
      m_bReopenGuard(false),
      m_dwHoverText(FACE_LIT_TEXT),
      m_dwPressedText(FACE_LIT_TEXT),
      m_dwDisabledText(FACE_DISABLED_TEXT),
      m_alive(std::make_shared<bool>(true)) {
    m_uAlignment = FACE_H_ALIGNMENT;
    m_uVAlignment = DEFAULT_VALIGNMENT;
    m_nImageCount = PUSH_STATE_COUNT;
    // An empty rectangle leaves the text box unset until SetControlRect brings a real one.
    if (!rect.IsRectEmpty()) ResetTextRect();
}

MComboBox::~MComboBox() {
    *m_alive = false;
    if (CComboBoxWnd* drop = m_pDropDown) {
        // Cleared before the release, so nothing called from it finds the old drop-down here.
        m_pDropDown = nullptr;
        drop->Release();  // reports to nobody; deleted now or once its own messages return
    }
}

// --- MControl ---

void MComboBox::RenderFace(HDC& hdc, const Gdiplus::ARGB* gdiColours, const Gdiplus::ARGB* plusColours) {
    // Draws one face for each state side by side, the image first and the title over it, with the
    // colours indexed by state. GDI and GDI+ text have separate colour arrays, though DrawControl
    // passes the same one for both.
    HDC cache = PrepareSlots(*this, hdc, PUSH_STATE_COUNT);
    if (!cache) return;
    const int w = m_rcControl.Width(), h = m_rcControl.Height();
    if (m_pImage) {
        Gdiplus::Graphics g(cache);
        // The image holds the frames in a row: with frames 100 wide, state 2 is cut from x = 200.
        for (int i = 0; i < PUSH_STATE_COUNT; ++i)
            MRender::DrawImageFrameMID(g, m_pImage, MRect(SlotX(i, w), 0, SlotX(i + 1, w), h), i * m_nImageWidth, 0,
                                       m_nImageWidth, m_nImageHeight, FACE_MARGIN_LEFT, FACE_MARGIN_TOP,
                                       FACE_MARGIN_RIGHT, FACE_MARGIN_BOTTOM);
    }
    if (m_strTitle.IsEmpty()) return;
    if (m_bGDIText) {
        ::SetBkMode(cache, TRANSPARENT);
        HGDIOBJ oldFont = ::SelectObject(cache, GetGDIFont());
        const UINT flags = m_uVAlignment | m_uAlignment | FACE_TEXT_FLAGS;
        for (int i = 0; i < PUSH_STATE_COUNT; ++i) {
            MRect text = m_rcText;
            text.OffsetRect(SlotX(i, w), 0);
            ::SetTextColor(cache, ArgbToColorref(gdiColours[i]));
            ::DrawTextW(cache, m_strTitle, -1, &text, flags);
        }
        ::SelectObject(cache, oldFont);
        return;
    }
    TitleFont font(*this, m_nFontSize);
    if (!font.Ok()) return;
    Gdiplus::Graphics g(cache);
    g.SetTextRenderingHint((Gdiplus::TextRenderingHint)m_nTextRenderingHint);
    const TitleFormat format(m_uAlignment, m_uVAlignment);
    for (int i = 0; i < PUSH_STATE_COUNT; ++i) {
        // Only the left edge and width come from the text box; the height is the whole control's,
        // and the format places the text in it.
        const Gdiplus::RectF layout((Gdiplus::REAL)(m_rcText.left + SlotX(i, w)), 0, (Gdiplus::REAL)m_rcText.Width(),
                                    (Gdiplus::REAL)h);
        font.Draw(g, m_strTitle, layout, format, plusColours[i]);
    }
}

int MComboBox::DrawControl(HDC& hdc, MRect) {
    if (!GetUpdate()) {
        // The order matters: RenderFace indexes the array by state, so these must stay in step
        // with the PUSH_STATE values.
        const Gdiplus::ARGB colours[PUSH_STATE_COUNT] = {m_dwTextColor, m_dwHoverText, m_dwPressedText,
                                                         m_dwDisabledText};
        RenderFace(hdc, colours, colours);
    }
    // The guard shows the pressed frame whatever the mouse state is.
    const int frame = m_bReopenGuard ? PUSH_STATE_PRESSED : m_nState;
    ShowSlot(*this, hdc, (frame >= 0 && frame < PUSH_STATE_COUNT) ? frame : PUSH_STATE_NORMAL);
    return 1;
}

LRESULT MComboBox::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    // The open request from the face has its own id and is tested first, because it arrives with
    // the same code as a choice in the list.
    if (id == COMBO_OPEN_ID && code == NOTIFY_CLICK) {
        OpenDropDown();
        return 0;
    }
    if (code == NOTIFY_CLICK) {
        if (lParam != COMBO_LIST_MARK) return 0;
        // The selection changes before the host is told, so its handler already reads the new item
        // through GetCurData.
        SetCurSel((int)wParam);
        {
            ComboDeleteWatch watch(m_alive);
            SendMessageW(NOTIFY_CLICK, wParam, 0);
            // The host's handler may delete this combo box, and the lines below use its members.
            if (watch.Deleted()) return 0;
        }
        m_bReopenGuard = false;
        RepaintState();
        // Destroyed once the list's handling of the release has returned.
        if (m_pDropDown) m_pDropDown->CloseWindow();
        return 0;
    }
    if (code == NOTIFY_DROPCLOSE || id == COMBO_OPEN_ID) OnDropClosed();
    return 0;
}

void MComboBox::SetControlRect(MRect rect) {
    m_rcControl = rect;
    if (!rect.IsRectEmpty()) ResetTextRect();
    UpdateControl(1, 0);
}

void MComboBox::SetControlEnabled(int enabled) { PushButtonEnable(*this, m_nState, enabled, PUSH_POLICY_COMBO_FACE); }

int MComboBox::OnControlMouseMove(UINT, MPoint pt) { return PushButtonMove(*this, m_nState, pt, PUSH_POLICY_COMBO_FACE); }

int MComboBox::OnControlLButtonDown(UINT, MPoint pt) {
    return PushButtonDown(*this, m_nState, pt, PUSH_POLICY_COMBO_FACE);
}

int MComboBox::OnControlLButtonUp(UINT, MPoint pt) {
    // Goes through OnMessage with the open id, as a plain function pointer cannot capture this
    // object.
    return FaceRelease(pt, [](MControl& combo) { combo.OnMessage(COMBO_OPEN_ID, NOTIFY_CLICK, 0, 0); });
}

int MComboBox::FaceRelease(MPoint pt, void (*onInside)(MControl&)) {
    int changed;
    {
        ComboDeleteWatch watch(m_alive);
        changed = PushButtonUp(*this, m_nState, pt, PUSH_POLICY_COMBO_FACE, onInside);
        if (watch.Deleted()) return changed;
    }
    // The guard lasts for one release: if it was set, it has just kept OpenDropDown from opening,
    // and clearing it lets the next click do so. A guard set by an opening during this release is
    // cleared as well.
    m_bReopenGuard = false;
    return changed;
}

int MComboBox::OnControlKeyDown(UINT key, UINT, UINT modifiers) {
    // Answers 1 only when key and modifiers both match exactly; key 0 means that none is set.
    return (m_uAccelKey != 0 && key == m_uAccelKey && modifiers == m_uAccelModifiers) ? 1 : 0;
}

// --- the drop-down ---

void MComboBox::DropLeftover() {
    // The drop-down object outlives its window: a close destroys the window alone, and the object
    // stays until the next opening or the destructor releases it.
    CComboBoxWnd* drop = m_pDropDown;
    if (!drop) return;
    // Its close reaches OnDropClosed while it is still ours.
    if (::IsWindow(drop->GetSafeHwnd())) drop->DestroyWindow();
    // Destroying the window calls back into this object, so the pointer is compared again before
    // the release.
    if (m_pDropDown == drop) {
        m_pDropDown = nullptr;
        drop->Release();
    }
}

void MComboBox::OpenDropDown() {
    HWND frame = m_pManager ? m_pManager->GetPaintWnd() : nullptr;
    // A point just below the face in client coordinates, turned into screen coordinates because
    // the drop-down is a popup.
    POINT origin = {m_rcControl.left, m_rcControl.bottom + COMBO_DROP_GAP};
    if (frame) ::ClientToScreen(frame, &origin);
    // Longer lists scroll. The two insets added to the height make up for those that
    // CComboBoxWnd::InitUI takes off its client area, so that three items get 3 *
    // COMBO_ROW_HEIGHT.
    const int rows = std::min(GetItemCount(), COMBO_MAX_VISIBLE_ROWS);
    const MRect rect(origin.x, origin.y, origin.x + m_rcControl.Width(),
                     origin.y + rows * COMBO_ROW_HEIGHT + 2 * COMBO_LIST_INSET_Y);

    {
        ComboDeleteWatch watch(m_alive);
        // Must come before the guard test. Closing an open list runs OnDropClosed, which sets the
        // guard when the pointer is on the face, so a click there closes the list without opening
        // it again.
        DropLeftover();
        if (watch.Deleted()) return;
    }
    if (m_bReopenGuard) return;
    // Without a window there is nothing to own the drop-down.
    if (!frame || !::IsWindow(frame)) return;

    CComboBoxWnd* drop = new CComboBoxWnd();
    // Scroll resources, parent and m_pDropDown are set before Create, so that they are in place
    // for messages sent while the window is made.
    drop->SetScrollResID(m_uScrollVID, m_uScrollHID);
    drop->SetParent(this);
    m_pDropDown = drop;
    drop->Create(frame, COMBO_DROP_WINDOW_NAME, COMBO_DROP_STYLE, COMBO_DROP_EX_STYLE, rect, nullptr);

    if (!m_strBackFile.IsEmpty()) drop->LoadBKImage(m_strBackFile);
    else if (m_uBackResId != 0) drop->LoadBKImage(m_uBackResId, m_strBackResType);

    // A copy taken under the item lock fills the list: the lock is a leaf,
    // and filling takes the list's lock and the window's.
    std::vector<ComboItemInfo> items;
    {
        Lock lock(m_csItems);
        items = m_items;
    }
    // Filling needs the list control that InitUI makes, so it follows Create; without that control
    // AddListItem gives -1 and adds nothing.
    for (const ComboItemInfo& item : items) drop->AddListItem(item.text, item.data, item.imageName, item.colour);
    drop->UpdateList();
    drop->SetListAlignment(m_uAlignment, m_uVAlignment);
    drop->SetListFont(m_strFontName, m_nFontSize, (Gdiplus::FontStyle)m_nFontStyle);
    drop->ShowWindow(SW_SHOW);
    m_bReopenGuard = true;
    RepaintState();
}

void MComboBox::OnDropClosed() {
    m_bReopenGuard = false;
    RepaintState();
    HWND frame = m_pManager ? m_pManager->GetPaintWnd() : nullptr;
    POINT pt = {};
    if (!frame || !::GetCursorPos(&pt) || !::ScreenToClient(frame, &pt)) return;
    // The press that closed the list may be on the face, and its release would open the list
    // again; the guard blocks that one.
    if (m_rcControl.PtInRect(pt)) m_bReopenGuard = true;
}

// --- items ---

int MComboBox::AddItem(LPCWSTR text, int data, LPCWSTR imageName, Gdiplus::ARGB colour) {
    return InsertItem(-1, text, data, imageName, colour);
}

int MComboBox::InsertItem(int index, LPCWSTR text, int data, LPCWSTR imageName, Gdiplus::ARGB colour) {
    Lock lock(m_csItems);
    const int count = (int)m_items.size();
    // Valid positions are 0 to count - 1, and -1 appends; an empty list takes only -1.
    if (index < -1 || index > count - 1) return -1;
    ComboItemInfo item(text, data, imageName, colour);
    if (index == -1 || count == 0) m_items.push_back(std::move(item));
    else m_items.insert(m_items.begin() + index, std::move(item));
    // Gives the last index, not the place of insertion: putting an item at 1 among three gives 3.
    return (int)m_items.size() - 1;
}

int MComboBox::SetItemData(int index, int data) {
    Lock lock(m_csItems);
    if (!ValidIndex(index)) return 0;
    m_items[index].data = data;
    return 1;
}

int MComboBox::GetItemData(int index) {
    Lock lock(m_csItems);
    // A bad index also gives 0, so stored data of 0 cannot be told from a missing item.
    return ValidIndex(index) ? m_items[index].data : 0;
}

int MComboBox::SetItemText(int index, LPCWSTR text) {
    {
        Lock lock(m_csItems);
        if (!ValidIndex(index)) return 0;
        const MString next(text);
        if (m_items[index].text == next) return 1;
        m_items[index].text = next;
        // The face draws the title, so the title follows the text of the selected item.
        if (index == m_nCurSel) SetControlTitle(next);
    }
    UpdateControl(1, 0);
    return 1;
}

MString MComboBox::GetItemText(int index) {
    Lock lock(m_csItems);
    return ValidIndex(index) ? m_items[index].text : MString();
}

int MComboBox::SetCurSel(int index) {
    {
        Lock lock(m_csItems);
        // Index -1 is valid and clears the selection and the title. The host is not notified here;
        // OnMessage does that for a choice in the list.
        if (index < -1 || index > (int)m_items.size() - 1) return 0;
        m_nCurSel = index;
        SetControlTitle(index == -1 ? L"" : m_items[index].text.GetString());
    }
    UpdateControl(1, 0);
    return 1;
}

int MComboBox::GetCurData() {
    Lock lock(m_csItems);
    // The selection outlives a deletion of its item: past the end there is no data.
    return ValidIndex(m_nCurSel) ? m_items[m_nCurSel].data : 0;
}

int MComboBox::DeleteItem(int index) {
    Lock lock(m_csItems);
    // Index -1 passes the check and deletes nothing, yet the result is 1.
    if (index < -1 || index > (int)m_items.size() - 1) return 0;
    if (index >= 0) m_items.erase(m_items.begin() + index);
    return 1;
}

int MComboBox::DelAllItems() {
    {
        Lock lock(m_csItems);
        m_nCurSel = -1;
        SetControlTitle(L"");
        m_items.clear();
    }
    UpdateControl(1, 0);
    return 1;
}

// With duplicate data the first item wins.
int MComboBox::FindData(int data) {
    Lock lock(m_csItems);
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].data == data) return (int)i;
    return -1;
}

int MComboBox::SelectData(int data) {
    const int index = FindData(data);
    if (index < 0) return 0;
    SetCurSel(index);
    return 1;
}

int MComboBox::GetItemCount() {
    Lock lock(m_csItems);
    return (int)m_items.size();
}

// --- look ---

void MComboBox::SetTextColorEx(Gdiplus::Color normal, Gdiplus::Color second) {
    MControlFont::SetTextColor(normal);
    // Hover and pressed share the second colour; the disabled colour is kept.
    m_dwHoverText = second.GetValue();
    m_dwPressedText = second.GetValue();
}

int MComboBox::SetShowModeMID(int left, int top, int right, int bottom) {
    m_nMarginLeft = left;
    m_nMarginTop = top;
    m_nMarginRight = right;
    m_nMarginBottom = bottom;
    UpdateControl(1, 0);
    return 1;
}

int MComboBox::SetBackImage(LPCWSTR path) {
    // Read when the drop-down next opens, and preferred to the resource image while it is not
    // empty.
    m_strBackFile = path;
    return 1;
}

int MComboBox::SetBackImage(UINT id, MString type) {
    m_uBackResId = id;
    m_strBackResType = type;
    return 1;
}

void MComboBox::SetScrollResID(UINT vertical, UINT horizontal) {
    m_uScrollVID = vertical;
    m_uScrollHID = horizontal;
}

void MComboBox::ResetTextRect() {
    // Relative to the control: a size of 120 by 26 gives the box (10, 3, 110, 23).
    m_rcText = MRect(TEXT_INSET_X, TEXT_INSET_Y, m_rcControl.Width() - TEXT_INSET_X,
                     m_rcControl.Height() - TEXT_INSET_Y);
}

} // namespace Qelvo
