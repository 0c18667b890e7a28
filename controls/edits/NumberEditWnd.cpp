// The two-digit boxes of the number edits.
#include "Edits.h"
#include "PaintManager.h"

namespace Qelvo {

namespace {
constexpr const wchar_t* NUMBER_EDIT_WND_CLASS = L"CNumberEditWnd";
constexpr const wchar_t* NUMBER_EDIT_WND2_CLASS = L"CNumberEditWnd2";
} // namespace

NumberEditWndBase::NumberEditWndBase(LPCWSTR className)
    : m_pszClass(className) {}

NumberEditWndBase::~NumberEditWndBase() = default;

CNumberEditWnd::CNumberEditWnd() : NumberEditWndBase(NUMBER_EDIT_WND_CLASS) {}

CNumberEditWnd2::CNumberEditWnd2() : NumberEditWndBase(NUMBER_EDIT_WND2_CLASS) {}

// --- MWindow ---

LPCWSTR NumberEditWndBase::GetWindowClassName() const { return m_pszClass; }

// --- box ---

void NumberEditWndBase::Init(NumberEditBase* owner) {
    AttachOwner(owner);
    if (!owner) return;
    EditSetup setup;
    setup.style = ES_CENTER;
    // Over a layered frame a popup, as the single-line edit's box: a child would not show.
    setup.popupOnLayered = true;
    setup.font = owner->GetBoxFont();
    setup.limit = NUMBER_EDIT_DIGITS;
    const MString title = owner->GetTitleEx();
    setup.text = title;
    setup.enabled = owner->IsEnabled() == 1;
    setup.numberOnly = true;
    CreateEdit(owner->GetTextRect(), setup);
}

} // namespace Qelvo
