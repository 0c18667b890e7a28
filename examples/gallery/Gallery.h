// The gallery's frame and its sections.
#pragma once
#include "Qelvo.h"
#include "Folders.h"
#include <memory>
#include <string>

namespace Gallery {

// Adds a control the gallery made itself to a frame's control list.
void AddOwnControl(Qelvo::MDialog& frame, Qelvo::MControl* control);
// Writes the gallery's skin images into the Skin folder beside the executable.
void WriteSkins();
// The drawing functions section.
void BuildRenderSection(Qelvo::MDialog& frame, Qelvo::MRect area);
// An in-place edit box open over a label.
void BuildEditSection(Qelvo::MDialog& frame, Qelvo::MRect area);
// A scrolling panel of labels with both scroll bars.
void BuildPanelSection(Qelvo::MDialog& frame, Qelvo::MRect area);
// An open menu and a popup beside the frame.
void BuildMenuSection(Qelvo::MDialog& frame, Qelvo::MRect area);
// A balloon tip under a control and the loading window beside the frame.
void BuildBalloonSection(Qelvo::MDialog& frame, Qelvo::MRect area);

} // namespace Gallery
