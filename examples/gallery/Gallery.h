// The gallery's frame and its sections.
#pragma once
#include "Qelvo.h"
#include "Folders.h"
#include <functional>
#include <memory>
#include <string>

namespace Gallery {

// Adds a control the gallery made itself to a frame's control list.
void AddOwnControl(Qelvo::MDialog& frame, Qelvo::MControl* control);
// The GDI+ encoder of PNG files.
bool PngEncoder(CLSID* clsid);
// Writes a w x h PNG whose pixel (x, y) is colour(x, y) (ARGB).
void WritePng(const Qelvo::MString& path, int w, int h, const std::function<DWORD(int, int)>& colour);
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

// A page of the gallery: a frame of its own, opened after the main frame and
// the pages before it. Headless, its screenshot is gallery-<name>.png beside
// the main screenshot.
struct Page {
    int order;             // pages open in ascending order
    const wchar_t* name;   // file-name part of the screenshot
    int width, height;     // the frame's client size
    // Builds the page's controls (runs from the frame's InitUI).
    std::function<void(Qelvo::MDialog& frame, Qelvo::MRect client)> build;
    // Optional: runs once the frame is shown, before the screenshot (hover, open boxes).
    std::function<void(Qelvo::MDialog& frame)> afterShow;
};
// Adds a page; a page file registers itself with a static PageRegistrar.
void RegisterPage(Page page);
struct PageRegistrar {
    explicit PageRegistrar(Page page) { RegisterPage(std::move(page)); }
};
// Pumps the thread's messages for ms milliseconds.
void PumpFor(DWORD ms);

} // namespace Gallery
