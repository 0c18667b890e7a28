/*
 * Loads a strip of equally wide icon frames from the skin folder and keeps it with the size of one
 * frame.
 */
#include "Buttons.h"
#include "Folders.h"
#include "MRender.h"

namespace Qelvo {

IconStrip::IconStrip() : m_nFrameWidth(0), m_nFrameHeight(0), m_nFrameCount(BUTTON_DEFAULT_ICON_FRAMES) {}

IconStrip::~IconStrip() = default;

int IconStrip::Load(LPCWSTR name, int frames) {
    // The image cache treats a count below 1 as 1; so do icons.
    if (frames < 1) frames = 1;
    // Dropped first, so a null name or a failed load leaves no image and a zero frame size.
    m_image.reset();
    m_nFrameWidth = m_nFrameHeight = 0;
    if (!name) return 0;
    std::unique_ptr<Gdiplus::Image> image(MRender::LoadImageFromFile(GetSkinFolder() + name));
    if (!image) return 0;
    // Rounds down: 100 pixels in 3 frames gives 33 each.
    m_nFrameWidth = (int)(image->GetWidth() / (UINT)frames);
    m_nFrameHeight = (int)image->GetHeight();
    m_nFrameCount = frames;
    m_image = std::move(image);
    return 1;
}

} // namespace Qelvo
