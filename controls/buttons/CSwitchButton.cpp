/*
 * Draws an on/off switch from two image strips, one for each check value, with a frame per state.
 * The cache holds only the strip for the current check, so a change of check asks for an update
 * with 1, while a mere state change mostly picks another slot. A click needs a press and a release
 * inside; m_bPressedIn links the two.
 */
#include "Buttons.h"
#include "Folders.h"
#include "MRender.h"
#include "PushButtonStates.h"
#include "RenderInternals.h"
#include "SlotCache.h"

namespace Qelvo {

namespace {
// Loads skin folder + name into image with its frame size; false (and no image) when it does not load.
bool LoadSwitchStrip(LPCWSTR name, int frames, std::unique_ptr<Gdiplus::Image>& image, int& fw, int& fh) {
    // The old image is dropped before the load result is known. On failure fw and fh keep their
    // old values, which does no harm as DrawControl tests the image first.
    image.reset(name ? MRender::LoadImageFromFile(GetSkinFolder() + name) : nullptr);
    if (!image) return false;
    // The frames lie side by side: a strip 200 wide with 4 frames gives fw = 50.
    fw = (int)(image->GetWidth() / (UINT)frames);
    fh = (int)image->GetHeight();
    return true;
}
} // namespace

CSwitchButton::CSwitchButton(MObject* parent, UINT id, MRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1),
      m_nState(PUSH_STATE_NORMAL),
      m_nOnWidth(0),
      m_nOnHeight(0),
      m_nOffWidth(0),
      m_nOffHeight(0),
      m_nCheck(0),
      m_bPressedIn(0) {
    m_bTabStop = 1;
}

CSwitchButton::~CSwitchButton() = default;

int CSwitchButton::DrawControl(HDC& hdc, MRect) {
    if (!GetUpdate()) {
        if (HDC cache = PrepareSlots(*this, hdc, PUSH_STATE_COUNT)) {
            const int w = m_rcControl.Width(), h = m_rcControl.Height();
            Gdiplus::Image* image = m_nCheck ? m_pOnImage.get() : m_pOffImage.get();
            const int fw = m_nCheck ? m_nOnWidth : m_nOffWidth, fh = m_nCheck ? m_nOnHeight : m_nOffHeight;
            if (image && fw > 0 && fh > 0) {
                Gdiplus::Graphics g(cache);
                for (int i = 0; i < PUSH_STATE_COUNT; ++i)
                    DrawImageInside(g, image, Gdiplus::Rect(SlotX(i, w), 0, w, h), fw * i, 0, fw, fh);
            }
        }
    }
    ShowSlot(*this, hdc, m_nState);
    return 1;
}

void CSwitchButton::SetControlEnabled(int enabled) { PushButtonEnable(*this, m_nState, enabled, PUSH_POLICY_BUTTON); }

int CSwitchButton::OnControlMouseMove(UINT, MPoint pt) {
    // While the button is held down the look stays as it is, even if the mouse leaves.
    if (!m_bEnabled || m_bPressedIn) return 0;
    const int next = m_rcControl.PtInRect(pt) ? PUSH_STATE_HOVER : PUSH_STATE_NORMAL;
    if (next == m_nState) return 0;
    m_nState = next;
    UpdateControl(0, 0);
    return 1;
}

int CSwitchButton::OnControlLButtonDown(UINT, MPoint pt) {
    if (!m_bEnabled || !m_rcControl.PtInRect(pt)) return 0;
    m_bPressedIn = 1;
    if (m_nState == PUSH_STATE_HOVER) return 0;
    // A press shows the hover look, not a pressed one.
    m_nState = PUSH_STATE_HOVER;
    UpdateControl(1, 0);
    return 1;
}

int CSwitchButton::OnControlLButtonUp(UINT, MPoint pt) {
    const int state = m_nState, check = m_nCheck;
    if (m_bEnabled) {
        if (!m_rcControl.PtInRect(pt)) {
            // A release outside cancels the click and leaves the check alone.
            m_nState = PUSH_STATE_NORMAL;
        } else if (m_bPressedIn) {
            m_nCheck = !m_nCheck;
            SendMessageW(NOTIFY_CLICK, 0, m_nCheck);
        }
    }
    m_bPressedIn = 0;
    // Compared after the notification, so a check changed back during it does not count as a
    // change here.
    if (m_nCheck != check) {
        UpdateControl(1, 0);
        return 1;
    }
    if (m_nState == state) return 0;
    UpdateControl(0, 0);
    return 1;
}

int CSwitchButton::OnControlKeyDown(UINT, UINT, UINT) { return 0; }

int CSwitchButton::SetCheck(int check) {
    const int was = m_nCheck;
    m_nCheck = check;
    // Works on a disabled switch and sends no notification. With an unchanged check the state is
    // reset without a repaint request.
    m_nState = PUSH_STATE_NORMAL;
    if (check != was) UpdateControl(1, 0);
    return check;
}

int CSwitchButton::SetImage(LPCWSTR on, LPCWSTR off, int frames) {
    // Guards the division by frames in LoadSwitchStrip.
    if (frames < 1) frames = 1;
    const bool onLoaded = LoadSwitchStrip(on, frames, m_pOnImage, m_nOnWidth, m_nOnHeight);
    // Loaded in its own statement, so the off strip is tried even when the on strip fails.
    const bool offLoaded = LoadSwitchStrip(off, frames, m_pOffImage, m_nOffWidth, m_nOffHeight);
    if (onLoaded) m_nImageCount = frames;
    return onLoaded && offLoaded ? 1 : 0;
}

} // namespace Qelvo
