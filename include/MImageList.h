// MImageList: an ordered list of image files, each cut into equal frames side
// by side and tagged with an id; list controls draw item icons from it.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include <list>

namespace Qelvo {

// One entry of an image list; the list owns it and its image.
struct _M_IAMGELIST {
    Gdiplus::Image* image = nullptr;  // null when the file did not load
    int frameWidth = 0;               // image width / frame count
    int frameHeight = 0;              // image height
    int id = 0;                       // the caller's tag
    int frameCount = 0;               // frames side by side
    MString path;                     // the file the image came from

    _M_IAMGELIST() = default;
    ~_M_IAMGELIST() { delete image; }
    _M_IAMGELIST(const _M_IAMGELIST&) = delete;
    _M_IAMGELIST& operator=(const _M_IAMGELIST&) = delete;
};

class QELVO_API MImageList {
public:
    // An empty list with draw size 0 x 0.
    MImageList();
    // Releases every entry with its image.
    ~MImageList();

    MImageList(const MImageList&) = delete;
    MImageList& operator=(const MImageList&) = delete;

    // Appends an entry; its index, or -1 for a null path.
    int AddImage(LPCWSTR path, int id, int count);
    // Inserts an entry before index (-1 appends); the new index, or -1 for a null path or a bad index.
    // A file that does not load still gives an entry (without image); a count below 1 is 1.
    int InsertImage(int index, LPCWSTR path, int id, int count);
    // Draws the first frame of entry index stretched to rect.
    void DrawItemIcon(Gdiplus::Graphics& graphics, MRect rect, int index);
    // Draws frame state (clamped to the entry's frames) unscaled, centred in rect.
    void DrawItemIcon(Gdiplus::Graphics& graphics, MRect rect, int index, int state);
    // Stores the draw size (drawing does not use it); 1.
    int SetDrawImgSize(int width, int height);
    // The draw size.
    Gdiplus::Size GetIconSize();
    // The entry at index, or null.
    _M_IAMGELIST* GetItemImageData(int index);
    // The first entry with that id, or null.
    _M_IAMGELIST* GetImageDataByID(int id);
    // The entry's path; empty for an index outside the list.
    MString GetImagePath(int index);
    // The path of the first entry with that id; empty when none has it.
    MString GetImagePathByID(int id);
    // The number of entries.
    int GetImageCount();
    // Releases every entry with its image; 1.
    int DelAllImages();

private:
    // The entry at index, or null; the caller holds the lock.
    _M_IAMGELIST* EntryAt(int index);
    // The first entry with id, or null; the caller holds the lock.
    _M_IAMGELIST* EntryWithId(int id);

    std::list<_M_IAMGELIST*> m_images;
    CriticalSection m_lock;
    int m_nDrawWidth;
    int m_nDrawHeight;
};

} // namespace Qelvo
