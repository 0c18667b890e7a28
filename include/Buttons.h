// The button family: the skinned push button MButton and its variants, and
// the check types (check box, radio, select, colour swatch, switch, text
// check). Every button renders all its looks once into its frame cache, side
// by side, and a change of state only switches the slot copied to the window.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "MControlFont.h"
#include "GroupMember.h"
#include <memory>

namespace Qelvo {

// Corner of the nine-grid stretch of a push button's strip frames until SetFrameSize.
constexpr int BUTTON_DEFAULT_CORNER = 8;
// Frames of an icon strip until SetIconImage.
constexpr int BUTTON_DEFAULT_ICON_FRAMES = 4;

// An icon image loaded from the skin folder and owned by its button, cut
// into frames side by side.
class QELVO_API IconStrip {
public:
    IconStrip();
    ~IconStrip();
    IconStrip(const IconStrip&) = delete;
    IconStrip& operator=(const IconStrip&) = delete;
    // Loads skin folder + name with frames (below 1: 1), freeing the icon it
    // replaces; 1, or 0 with no icon left when the file does not load.
    int Load(LPCWSTR name, int frames);
    // The image, or null.
    Gdiplus::Image* Image() const { return m_image.get(); }
    int FrameWidth() const { return m_nFrameWidth; }
    int FrameHeight() const { return m_nFrameHeight; }
    int FrameCount() const { return m_nFrameCount; }
private:
    std::unique_ptr<Gdiplus::Image> m_image;
    int m_nFrameWidth;
    int m_nFrameHeight;
    int m_nFrameCount;
};

// The skinned push button: four looks (normal, hover, pressed, disabled)
// from the first four frames of its strip, nine-grid stretched, with the
// title centred over each; NOTIFY_PRESS on a press, NOTIFY_CLICK on a
// release inside after a press; the hand cursor while hovered.
class QELVO_API MButton : public MControlFont {
public:
    // Enabled and visible as given, responsive; state normal whatever enabled says.
    MButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled);
    // Frees the icon.
    virtual ~MButton();

    // --- MControl ---
    // Renders the four looks when the cache is stale, then copies the current one.
    int DrawControl(HDC& hdc, MRect clip) override;
    // A changed flag: normal (enabled) or disabled, and a state-only repaint.
    void SetControlEnabled(int enabled) override;
    // Hover inside, normal outside (unless pressed), with the cursor; 1 when the state changed.
    int OnControlMouseMove(UINT flags, MPoint pt) override;
    // Pressed inside, NOTIFY_PRESS before the repaint; 1 when the state changed.
    int OnControlLButtonDown(UINT flags, MPoint pt) override;
    // Hover inside (NOTIFY_CLICK after the repaint when it was pressed), normal outside.
    int OnControlLButtonUp(UINT flags, MPoint pt) override;

    // --- MButton ---
    // Corner of the nine-grid stretch; no repaint.
    void SetFrameSize(int size);
    // Where the title goes, relative to the control (empty: the whole control); no repaint.
    void SetTextRect(MRect rect);
    // Loads an icon strip from the skin folder (below 1 frame: 1); 0 and no icon when it does not load.
    int SetIconImage(LPCWSTR name, int frames);
    // The visual state: 0 normal, 1 hover, 2 pressed, 3 disabled.
    int GetVisualState() { return m_nState; }

protected:
    // Renders the four looks into the cache when it is stale (subclasses show their own slot).
    void RenderLooks(HDC& hdc);

    int m_nState;
    int m_nFrameSize;
    IconStrip m_icon;
    MRect m_rcText;
};

// A push button drawn from its strip frames at their natural size with a
// centred icon and no title; while hovered it can show its title in the
// window's balloon tip (SetAlrBladderMode).
class QELVO_API CImageButton : public MButton {
public:
    CImageButton(MObject* parent, UINT id, MRect rect, LPCWSTR title, int visible, int enabled);
    virtual ~CImageButton();

    // --- MControl ---
    // Renders frames and icon into four slots when stale, copies the current one.
    int DrawControl(HDC& hdc, MRect clip) override;
    // MButton's move, then the balloon when the state changed.
    int OnControlMouseMove(UINT flags, MPoint pt) override;

    // --- CImageButton ---
    // Balloon placement while hovered (0: no balloon); nothing else.
    void SetAlrBladderMode(AIRBLADDER_MODE mode);

protected:
    // Renders the strip frames at natural size and the icon's first frame into four slots.
    void RenderImageLooks(HDC& hdc);

    AIRBLADDER_MODE m_balloonMode;
};

} // namespace Qelvo
