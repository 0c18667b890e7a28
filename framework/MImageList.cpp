/*
 * Holds an ordered list of image strips, each one file cut into equal frames side by side, and
 * draws single frames from it. Entries are found by position or by the caller's id; inserting in
 * the middle shifts later positions but leaves ids alone. One lock guards the list, and the public
 * methods take it before calling EntryAt or EntryWithId, which do not lock. The list owns its
 * entries until DelAllImages.
 */
#include "MImageList.h"
#include "MRender.h"
#include "RenderInternals.h"
#include <iterator>

namespace Qelvo {

MImageList::MImageList() : m_nDrawWidth(0), m_nDrawHeight(0) {}

MImageList::~MImageList() { DelAllImages(); }

int MImageList::AddImage(LPCWSTR path, int id, int count) { return InsertImage(-1, path, id, count); }

int MImageList::InsertImage(int index, LPCWSTR path, int id, int count) {
    if (!path || index < -1) return -1;
    // A strip has at least one frame (the frame width divides by the count).
    if (count < 1) count = 1;
    Lock lock(m_lock);
    const int size = (int)m_images.size();
    // An index must name an existing entry: with three entries 0 to 2 are accepted and 3 is
    // refused. Appending, also to an empty list, takes -1.
    if (index > size - 1) return -1;
    _M_IAMGELIST* entry = new _M_IAMGELIST;
    entry->id = id;
    entry->frameCount = count;
    entry->path = path;
    entry->image = MRender::LoadImageFromFile(entry->path);
    // An entry is stored even if its file fails to load. It keeps its position and path, and the
    // draw methods skip it.
    if (entry->image) {
        entry->frameHeight = (int)entry->image->GetHeight();
        // Division drops the remainder: a strip 100 wide with 3 frames gives 33 per frame, and the
        // last column is never drawn.
        entry->frameWidth = (int)entry->image->GetWidth() / count;
    }
    if (index == -1) {
        m_images.push_back(entry);
        return size;
    }
    auto it = m_images.begin();
    std::advance(it, index);
    m_images.insert(it, entry);
    return index;
}

void MImageList::DrawItemIcon(Gdiplus::Graphics& graphics, MRect rect, int index) {
    // Drawn under the lock, so DelAllImages on another thread cannot free the image meanwhile.
    Lock lock(m_lock);
    _M_IAMGELIST* entry = EntryAt(index);
    if (!entry || !entry->image) return;
    // Source offset 0, 0 selects the first frame.
    DrawImageInside(graphics, entry->image, Gdiplus::Rect(rect.left, rect.top, rect.Width(), rect.Height()), 0, 0,
                    entry->frameWidth, entry->frameHeight);
}

void MImageList::DrawItemIcon(Gdiplus::Graphics& graphics, MRect rect, int index, int state) {
    Lock lock(m_lock);
    _M_IAMGELIST* entry = EntryAt(index);
    if (!entry || !entry->image) return;
    // The state is clamped to the strip: with 4 frames, state 7 draws frame 3 and state -2 draws
    // frame 0.
    int frame = state < entry->frameCount - 1 ? state : entry->frameCount - 1;
    if (frame < 0) frame = 0;
    // Centres the frame at its own size. A 16-wide frame in a 50-wide rectangle starts 17 in; a
    // 30-wide frame in 20 starts 5 before the left edge.
    const int x = rect.left + (rect.Width() - entry->frameWidth) / 2;
    const int y = rect.top + (rect.Height() - entry->frameHeight) / 2;
    // Explicit pixel rectangles: the image's own resolution must not scale the frame.
    graphics.DrawImage(entry->image, Gdiplus::Rect(x, y, entry->frameWidth, entry->frameHeight),
                       frame * entry->frameWidth, 0, entry->frameWidth, entry->frameHeight, Gdiplus::UnitPixel);
}

int MImageList::SetDrawImgSize(int width, int height) {
    m_nDrawWidth = width;
    m_nDrawHeight = height;
    return 1;
}

Gdiplus::Size MImageList::GetIconSize() { return Gdiplus::Size(m_nDrawWidth, m_nDrawHeight); }

// The lock covers the lookup alone. The entry still belongs to the list and must not be deleted by
// the caller.
_M_IAMGELIST* MImageList::GetItemImageData(int index) {
    Lock lock(m_lock);
    return EntryAt(index);
}

_M_IAMGELIST* MImageList::GetImageDataByID(int id) {
    Lock lock(m_lock);
    return EntryWithId(id);
}

MString MImageList::GetImagePath(int index) {
    Lock lock(m_lock);
    _M_IAMGELIST* entry = EntryAt(index);
    return entry ? entry->path : MString();
}

MString MImageList::GetImagePathByID(int id) {
    Lock lock(m_lock);
    _M_IAMGELIST* entry = EntryWithId(id);
    return entry ? entry->path : MString();
}

int MImageList::GetImageCount() {
    Lock lock(m_lock);
    return (int)m_images.size();
}

int MImageList::DelAllImages() {
    std::list<_M_IAMGELIST*> gone;
    {
        Lock lock(m_lock);
        // The swap empties the list under the lock, and the deletes run after it, so other threads
        // wait only briefly.
        gone.swap(m_images);
    }
    for (_M_IAMGELIST* entry : gone) delete entry;
    return 1;
}

_M_IAMGELIST* MImageList::EntryAt(int index) {
    if (index < 0 || index >= (int)m_images.size()) return nullptr;
    auto it = m_images.begin();
    std::advance(it, index);
    return *it;
}

// With duplicate ids the entry nearest the front wins.
_M_IAMGELIST* MImageList::EntryWithId(int id) {
    for (_M_IAMGELIST* entry : m_images)
        if (entry->id == id) return entry;
    return nullptr;
}

} // namespace Qelvo
