/*
 * Keeps a field's title and its in-place box in step: a new title is stored first and then pushed
 * to the box, and ending an edit carries the box's text back into the title. The functions hold no
 * state of their own and work on the title and box the caller passes in. Once a box call reports
 * OwnerGone, the field and its title must not be touched.
 */
#include "EditField.h"

namespace Qelvo {
namespace EditField {

namespace {
// The buttons of the number edits and the spin field, and their frames.
constexpr const wchar_t* IMAGE_BUTTON_CLASS = L"CImageButton";
constexpr int IMAGE_BUTTON_FRAMES = 4;
} // namespace

void Store(MString& title, LPCWSTR text) {
    if (!text) text = L"";
    if (title.Compare(text) != 0) title = text;
}

void SetTitle(MControl& field, MString& title, InPlaceEditOwner& box, LPCWSTR text, HFONT font) {
    if (!text) text = L"";
    // A title change may have dropped the field's font: the box keeps its own copy.
    if (box.HasWindow()) box.KeepFont(font);
    if (title.Compare(text) == 0) return;
    title = text;
    // The field no longer exists in this case, so the repaint is skipped.
    if (box.SetText(text) == EditResult::OwnerGone) return;
    field.UpdateControl(1, 0);
}

MString Text(const MString& title, InPlaceEditOwner& box) {
    MString text;
    if (box.IsOpen() && box.ReadText(text)) return text;
    return title;
}

bool End(MControl& field, MString& title, InPlaceEditOwner& box, MString* final) {
    // Filled in first, because the commit callback overwrites it only when the box holds a
    // different text.
    if (final) *final = title;
    const EditResult ended = box.Commit(
        title,
        [&](const MString& text) {
            if (final) *final = text;
            title = text;
            field.UpdateControl(1, 0);
        },
        [&] { field.SendMessageW(NOTIFY_EDITHIDE, 0, 0); });
    return ended != EditResult::OwnerGone;
}

MControl* MakeImageButton(MPanel& panel, UINT id, LPCWSTR image) {
    MControl* button = panel.CreateControl(IMAGE_BUTTON_CLASS, id, MRect(), L"", 1, 1);
    // The cast of a null button is null too, so a failed creation skips the image and returns
    // null.
    if (auto* skinned = dynamic_cast<MControlFont*>(button)) skinned->SetImage(image, IMAGE_BUTTON_FRAMES);
    return button;
}

bool Space(MControl& field, int editing, UINT key, UINT modifiers) {
    if (!editing || key != VK_SPACE || modifiers != 0) return false;
    field.SendMessageW(NOTIFY_PRESS, 0, 0);
    field.SendMessageW(NOTIFY_CLICK, 0, 0);
    return true;
}

} // namespace EditField
} // namespace Qelvo
