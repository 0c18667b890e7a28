// The in-place edit section: a label of the gallery's own with its title
// editor open over it. What is typed becomes the label's title at once; the
// line below the box echoes it.
#include "Gallery.h"

using namespace Qelvo;

namespace Gallery {

namespace {

constexpr UINT EDIT_LABEL_ID = 200;
constexpr int BOX_HEIGHT = 34;
constexpr COLORREF CAPTION_COLOUR = RGB(0xB8, 0xD3, 0xEF);
constexpr COLORREF BOX_FRAME_COLOUR = RGB(0x78, 0xA6, 0xD8);

// A renamable label: a caption, a box holding the title, and an echo line.
// It owns its editor the way the library's owners do.
class EditableLabel : public MControlFont {
public:
    EditableLabel(MObject* parent, MRect rect) : MControlFont(parent, EDIT_LABEL_ID, rect, L"Rename me", 1, 1, 1) {
        SetFont(Manager::GetFontName(), 14, Gdiplus::FontStyleRegular);
    }
    ~EditableLabel() override {
        if (m_pEdit) m_pEdit->DestroyForOwner();
    }

    // The box the title sits in (and the editor covers).
    MRect BoxRect() const { return MRect(m_rcControl.left, m_rcControl.top + 22, m_rcControl.right, m_rcControl.top + 22 + BOX_HEIGHT); }

    // Opens the editor over the box, one text line high.
    void OpenEditor() {
        if (m_pEdit) return;
        m_pEdit = new CEditWindow;
        MRect box = BoxRect();
        box.DeflateRect(1, 1);
        MRect line(box.left + 8, 0, box.right - 8, 0);
        line.top = box.top + (box.Height() - (m_nFontSize + 6)) / 2;
        line.bottom = line.top + m_nFontSize + 6;
        m_pEdit->Init(this, line);
        m_pEdit->m_ppOwnerSlot = &m_pEdit;
    }

    // --- MControl ---
    int DrawControl(HDC& hdc, MRect) override {
        HFONT font = GetGDIFont();
        MRect caption(m_rcControl.left, m_rcControl.top, m_rcControl.right, m_rcControl.top + 20);
        MRender::DrawTextW(hdc, caption, L"In-place edit: type to rename the label", CAPTION_COLOUR, font,
                           DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        MRect box = BoxRect();
        MRender::FillSolidRect(hdc, &box, BOX_FRAME_COLOUR);
        box.DeflateRect(1, 1);
        MRender::FillSolidRect(hdc, &box, EDIT_WINDOW_BK_COLOR);
        MRect echo(m_rcControl.left, box.bottom + 8, m_rcControl.right, box.bottom + 28);
        MString text = MString(L"Title now: ") + m_strTitle;
        MRender::DrawTextW(hdc, echo, text, CAPTION_COLOUR, font, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        return 1;
    }

private:
    CEditWindow* m_pEdit = nullptr;
};

} // namespace

void BuildEditSection(MDialog& frame, MRect area) {
    auto* label = new EditableLabel(&frame, MRect(area.left, area.top, area.left + 360, area.top + 90));
    AddOwnControl(frame, label);
    label->OpenEditor();
}

} // namespace Gallery
