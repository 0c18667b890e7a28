// The field side of in-place editing that MEdit and the number edits share:
// the field keeps its text in its title, an open box mirrors it, and the end
// of an edit commits the box's text back.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "MControl.h"
#include "MPanel.h"
#include "InPlaceEditOwner.h"

namespace Qelvo {
namespace EditField {

// Stores a different text (null: empty) into title; nothing else.
void Store(MString& title, LPCWSTR text);
// Stores a different text (null: empty) into title and an open box, then a
// repaint. font is the field's current font, which an open box takes first.
void SetTitle(MControl& field, MString& title, InPlaceEditOwner& box, LPCWSTR text, HFONT font);
// The open box's text, else title.
MString Text(const MString& title, InPlaceEditOwner& box);
// Ends an open edit: a text other than title becomes title (with a repaint),
// the box hides, NOTIFY_EDITHIDE. final (when given) receives the text as it
// ends. False when host code deleted the field meanwhile.
bool End(MControl& field, MString& title, InPlaceEditOwner& box, MString* final);
// A CImageButton child of panel (made through the panel's factory by name),
// with an empty rectangle and an image strip of 4 frames; null when the
// factory cannot make one.
MControl* MakeImageButton(MPanel& panel, UINT id, LPCWSTR image);
// Space with no modifier while editing: NOTIFY_PRESS, then NOTIFY_CLICK; true when sent.
bool Space(MControl& field, int editing, UINT key, UINT modifiers);

} // namespace EditField
} // namespace Qelvo
