// Paint manager drag and drop: registering the drop target, turning dropped
// bitmaps, device-independent bitmaps, metafiles and file lists into one
// STM_SETIMAGE (and malformed ones into nothing), drag images of controls,
// and a control drag run to its end.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <shellapi.h>
#include <atomic>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace Qelvo;
using namespace QelvoTest;

namespace {

using Log = std::vector<std::string>;

// Drops hand-built data on a paint manager attached to a real window and judges the outcome by the
// messages that window receives. The builders make byte blocks or handles, DropWindow::Drop passes
// them to OnDrop and frees them according to its answer, and DropWindow::Proc logs the button-up
// and any picture. A good drop must log "up" and then one image, a malformed one "up" alone.
// TestManager opens the manager's state to the tests. The drag tests use the same window, but
// inspect rendered pixels, the cursor clip and free GDI slots instead.
struct TestManager : PaintManager {
    using PaintManager::m_bDragArmed;
    using PaintManager::m_bDropRegistered;
    using PaintManager::m_bLeftPressed;
    using PaintManager::m_formats;
    using PaintManager::m_hWnd;
};

// A window that hands its messages to a paint manager and records the
// button-ups and pictures that drops bring (deleting each picture: the
// window owns it).
struct DropWindow {
    TestManager pm;
    HWND hwnd = nullptr;
    Log log;
    // Kept for comparing handle values only; Picture has deleted the bitmap by the time a test
    // reads this.
    HBITMAP lastHandle = nullptr;
    COLORREF lastPixel = CLR_INVALID;  // pixel (1, 1) of the last picture

    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
        auto* self = (DropWindow*)GetWindowLongPtrW(h, GWLP_USERDATA);
        // Messages sent while CreateWindowExW is still running arrive before the user data is set,
        // so there is no object to hand them to yet.
        if (!self) return DefWindowProcW(h, msg, w, l);
        if (msg == STM_SETIMAGE) {
            self->Picture((HBITMAP)l, w);
            return 0;
        }
        // Logged and then still passed on, so the manager handles the button-up as usual.
        if (msg == WM_LBUTTONUP) self->log.push_back("up");
        // A non-zero answer from the manager ends the message; zero lets the default procedure
        // have it as well.
        if (LRESULT r = self->pm.OnWindowMessage(msg, w, l)) return r;
        return DefWindowProcW(h, msg, w, l);
    }
    void Picture(HBITMAP bitmap, WPARAM type) {
        BITMAP info = {};
        // GetObjectW returns 0 for a handle that is no live bitmap. The "bad image" entry then
        // makes the test's comparison of the log fail.
        if (type != IMAGE_BITMAP || !GetObjectW(bitmap, sizeof(info), &info)) {
            log.push_back("bad image");
            return;
        }
        log.push_back("image " + std::to_string(info.bmWidth) + "x" + std::to_string(info.bmHeight));
        lastHandle = bitmap;
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        lastPixel = GetPixel(dc, 1, 1);
        // A bitmap still selected into a device context cannot be deleted, so the old one goes
        // back first.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }

    DropWindow() {
        // A window class is registered once per process, while several tests construct a
        // DropWindow.
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = Proc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"QelvoDropTest";
            RegisterClassW(&wc);
            registered = true;
        }
        hwnd = CreateWindowExW(0, L"QelvoDropTest", L"drop", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
        // Set before Init, so that from Init onwards Proc routes messages to this object's
        // manager.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, (LONG_PTR)this);
        pm.Init(hwnd, nullptr);
    }
    ~DropWindow() {
        // The members are destroyed after this body, so pm is still there for the messages that
        // DestroyWindow sends through Proc.
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }

    // Drops one medium the way the drop target does: OnDrop, then the medium
    // is released when OnDrop says so. Returns OnDrop's answer.
    bool Drop(CLIPFORMAT format, STGMEDIUM medium) {
        // The storage type is taken from the medium itself, so a case that pairs a format with the
        // wrong kind of handle reaches OnDrop with both saying the same.
        FORMATETC fe = {format, nullptr, DVASPECT_CONTENT, -1, medium.tymed};
        DWORD effect = DROPEFFECT_COPY;
        bool release = pm.OnDrop(&fe, medium, &effect);
        // Frees the handle, or calls Release on pUnkForRelease when the medium has one and leaves
        // the handle to its owner.
        if (release) ReleaseStgMedium(&medium);
        return release;
    }
};

// With no pUnkForRelease set, ReleaseStgMedium frees the memory block itself.
STGMEDIUM Global(HGLOBAL h) {
    STGMEDIUM m = {};
    m.tymed = TYMED_HGLOBAL;
    m.hGlobal = h;
    return m;
}

HGLOBAL GlobalFrom(const std::vector<BYTE>& bytes) {
    // A movable block of size zero would be created as discarded, with no memory to lock, so an
    // empty input still gets one byte.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
    if (!bytes.empty()) {
        memcpy(GlobalLock(h), bytes.data(), bytes.size());
        GlobalUnlock(h);
    }
    return h;
}

// ---------------------------------------------------------------- packed DIBs

// A packed DIB laid out by the rules; fields may be bent to make it malformed.
struct DibSpec {
    // The defaults make a valid picture: rows of 4 pixels at 24 bits take 12 bytes, three rows
    // take 36, and with the 40-byte header the block has 76 bytes.
    DWORD headerSize = 40;
    LONG width = 4, height = 3;
    WORD planes = 1, bits = 24;
    DWORD compression = BI_RGB, coloursUsed = 0, sizeImage = 0;
    long long bitsBytes = -1;  // bytes of pixel data written; -1: what the size needs
    long long sizeDelta = 0;   // added to the block size
    BYTE pixel = 1;            // every byte of the pixel data
};

// Works out the sizes of header, colour table, masks and pixels, builds those parts in that order,
// and copies them into a block whose length sizeDelta may have changed. The fields in the header
// stay as the spec gives them, so header and block can be made to disagree.
std::vector<BYTE> PackedDib(const DibSpec& s) {
    const bool core = s.headerSize == 12;
    // Zero colours used means a full table up to 8 bits, so 256 entries at 8 bits and none at 24.
    const unsigned colours = s.coloursUsed ? s.coloursUsed : (s.bits <= 8 ? 1u << s.bits : 0);
    // The 12-byte core header goes with 3-byte table entries, the longer headers with 4-byte ones.
    const size_t entry = core ? 3 : 4;
    // Only the 40-byte header is followed by three separate mask values; the V5 header holds the
    // masks inside itself.
    const size_t masks = s.compression == BI_BITFIELDS && s.headerSize == 40 ? 12 : 0;
    // Rows are padded to a multiple of 32 bits: 8 pixels at 1 bit take (8 + 31) / 32 * 4 = 4
    // bytes, and 4 pixels at 24 bits take 12.
    const long long stride = (((long long)(s.width < 0 ? -s.width : s.width) * s.bits + 31) / 32) * 4;
    const long long rows = s.height < 0 ? -(long long)s.height : s.height;
    long long pixels = s.bitsBytes >= 0 ? s.bitsBytes : stride * rows;
    if (pixels > (1 << 20)) pixels = 64;  // a lie about the size: the data stays small
    // A negative sizeDelta can cut into the header: 40 + 0 - 38 leaves the two bytes of the "two
    // bytes" case.
    long long total = s.headerSize + (long long)colours * entry + masks + pixels + s.sizeDelta;
    std::vector<BYTE> out(total > 0 ? (size_t)total : 0, 0);
    // For header sizes below 64 the buffer takes a full 124-byte V5 header, and the first
    // headerSize bytes are cut from it later. At 64 and 124 the copy below is limited to the
    // buffer instead.
    std::vector<BYTE> header(s.headerSize < 64 ? 124 : s.headerSize, 0);
    if (core) {
        BITMAPCOREHEADER h = {12, (WORD)s.width, (WORD)s.height, s.planes, s.bits};
        memcpy(header.data(), &h, sizeof(h));
    } else {
        // A V5 header starts with the same fields as the 40-byte one, so filling this one
        // structure serves both.
        BITMAPV5HEADER h = {};
        h.bV5Size = s.headerSize;
        h.bV5Width = s.width;
        h.bV5Height = s.height;
        h.bV5Planes = s.planes;
        h.bV5BitCount = s.bits;
        h.bV5Compression = s.compression;
        h.bV5SizeImage = s.sizeImage;
        h.bV5ClrUsed = s.coloursUsed;
        if (s.compression == BI_BITFIELDS) {
            h.bV5RedMask = s.bits == 16 ? 0xF800 : 0xFF0000;
            h.bV5GreenMask = s.bits == 16 ? 0x07E0 : 0xFF00;
            h.bV5BlueMask = s.bits == 16 ? 0x001F : 0xFF;
        }
        memcpy(header.data(), &h, sizeof(h) < header.size() ? sizeof(h) : header.size());
    }
    // Table: entry 1 is pure red, every other entry blue.
    std::vector<BYTE> table(colours * entry, 0);
    for (unsigned i = 0; i < colours; ++i) {
        BYTE* e = &table[i * entry];
        if (i == 1) e[2] = 0xFF;  // red (b, g, r order)
        else e[0] = 0xFF;
    }
    // The bit-field specs in these tests use more than 8 bits and name no colours, so their table
    // is empty and the masks directly follow the header.
    std::vector<BYTE> maskBytes(masks, 0);
    if (masks) {
        DWORD m[3] = {s.bits == 16 ? 0xF800u : 0xFF0000u, s.bits == 16 ? 0x07E0u : 0xFF00u, s.bits == 16 ? 0x1Fu : 0xFFu};
        memcpy(maskBytes.data(), m, 12);
    }
    std::vector<BYTE> all(header.begin(), header.begin() + s.headerSize);
    all.insert(all.end(), table.begin(), table.end());
    all.insert(all.end(), maskBytes.begin(), maskBytes.end());
    all.insert(all.end(), (size_t)pixels, s.pixel);
    // Stops at the shorter of the two. With sizeDelta -1 the default picture loses its last pixel
    // byte, 75 bytes instead of 76, while its header still promises 36 bytes of pixels.
    for (size_t i = 0; i < out.size() && i < all.size(); ++i) out[i] = all[i];
    return out;
}

// ---------------------------------------------------------------- file lists

std::vector<BYTE> FileList(const std::wstring& names, bool wide = true, DWORD offset = sizeof(DROPFILES)) {
    // Nothing is added to the names: the caller supplies the null after each name and the extra
    // one that closes the list, and can leave either out to get a malformed list.
    const size_t unit = wide ? sizeof(wchar_t) : 1;
    std::vector<BYTE> out(sizeof(DROPFILES) + names.size() * unit, 0);
    DROPFILES df = {};
    // The names are written right behind the structure whatever this says, so any other offset
    // than the default points to the wrong place.
    df.pFiles = offset;
    df.fWide = wide;
    memcpy(out.data(), &df, sizeof(df));
    // The narrow form keeps the low byte of each character, which is enough for plain ASCII paths.
    for (size_t i = 0; i < names.size(); ++i) {
        if (wide) memcpy(&out[sizeof(DROPFILES) + i * unit], &names[i], unit);
        else out[sizeof(DROPFILES) + i] = (BYTE)names[i];
    }
    return out;
}

std::wstring TempBmp(int w, int h) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    // The size is part of the name, so the tests' 6x4 and 3x3 pictures are separate files. The
    // caller deletes the file.
    std::wstring path = std::wstring(dir) + L"qelvo_drop_" + std::to_wstring(w) + L"x" + std::to_wstring(h) + L".bmp";
    DibSpec s;
    s.width = w;
    s.height = h;
    std::vector<BYTE> dib = PackedDib(s);
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    // At 24 bits there is no colour table, so the pixels start right after the two headers, at 14
    // + 40 = 54.
    fh.bfOffBits = sizeof(fh) + 40;
    fh.bfSize = (DWORD)(sizeof(fh) + dib.size());
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    // A .bmp file is this file header followed by a packed DIB, so PackedDib's block can be
    // written as it is.
    WriteFile(f, &fh, sizeof(fh), &written, nullptr);
    WriteFile(f, dib.data(), (DWORD)dib.size(), &written, nullptr);
    CloseHandle(f);
    return path;
}

// ---------------------------------------------------------------- metafiles

HENHMETAFILE Metafile(HWND hwnd, RECT frame) {
    // The window's device context serves as the reference for resolution. The frame is in
    // hundredths of a millimetre, so 3000 by 1500 means 30 by 15 mm.
    HDC ref = GetDC(hwnd);
    HDC dc = CreateEnhMetaFileW(ref, nullptr, &frame, nullptr);
    ReleaseDC(hwnd, ref);
    Rectangle(dc, 0, 0, 10, 10);
    // Closing ends the recording device context and returns a metafile that the caller owns; in a
    // medium without an owner, ReleaseStgMedium deletes it.
    return CloseEnhMetaFile(dc);
}

STGMEDIUM MetaMedium(HENHMETAFILE h) {
    STGMEDIUM m = {};
    m.tymed = TYMED_ENHMF;
    m.hEnhMetaFile = h;
    return m;
}

// A do-nothing owner for a medium that the source keeps.
struct Keeper : IUnknown {
    // Starts at one for the test's own hold. Release just counts and does not delete, because the
    // object lives on the test's stack.
    LONG refs = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
};

// A control that follows the frame-cache rules: its cache holds the target
// under it with a 2-pixel border and a filled inside.
struct Painted : MControl {
    COLORREF colour;
    // Counts how often the cache was filled again, which tells a test whether a drawing reused it.
    int renders = 0;
    Painted(MRect rect, COLORREF c) : MControl(nullptr, 0, rect, 1, 1, 1), colour(c) {}
    int DrawControl(HDC& hdc, MRect) override {
        const int w = m_rcControl.Width(), h = m_rcControl.Height();
        // With m_bUpdate at 0 the cache is stale and is rebuilt from the target before use;
        // otherwise the stored pixels are copied out unchanged.
        if (!m_bUpdate) {
            UpdateMemDC(hdc, w, h);
            // The border keeps whatever the target showed at this moment. A cache made over black
            // therefore carries a black border, which would be wrong over the real window.
            BitBlt(GetMemDC(), 0, 0, w, h, hdc, m_rcControl.left, m_rcControl.top, SRCCOPY);
            HBRUSH brush = CreateSolidBrush(colour);
            RECT inner = {2, 2, w - 2, h - 2};
            FillRect(GetMemDC(), &inner, brush);
            DeleteObject(brush);
            ++renders;
        }
        BitBlt(hdc, m_rcControl.left, m_rcControl.top, w, h, GetMemDC(), 0, 0, SRCCOPY);
        return 1;
    }
    Painted* AddChild(MRect rect, COLORREF c) {
        auto* child = new Painted(rect, c);
        child->SetParent(this);
        // The list is changed under its lock, after the child already knows its parent.
        Lock lock(m_csControls);
        m_controls.push_back(child);
        return child;
    }
};

// Drops the top byte, which GDI drawing does not set reliably. The result has red on top, so
// RGB(200, 10, 10) reads as 0xC80A0A, whereas a COLORREF has red in its lowest byte.
DWORD Rgb(HBITMAP dib, int x, int y) { return DibPixel(dib, x, y) & 0xFFFFFF; }

} // namespace

// ---------------------------------------------------------------- registration

TEST(DropTarget, InitRegistersTheWindowWithItsFormatsOnce) {
    DropWindow w;
    EXPECT_EQ(w.pm.m_bDropRegistered, 1);
    // FORMATETC has no comparison of its own, so format and storage type are collected as pairs;
    // comparing the vectors checks their order too.
    std::vector<std::pair<CLIPFORMAT, DWORD>> formats;
    for (const FORMATETC& f : w.pm.m_formats) {
        formats.push_back({f.cfFormat, f.tymed});
        EXPECT_EQ(f.dwAspect, (DWORD)DVASPECT_CONTENT);
        EXPECT_EQ(f.lindex, -1);
        EXPECT_EQ(f.ptd, nullptr);
    }
    const std::vector<std::pair<CLIPFORMAT, DWORD>> expected = {
        {CF_BITMAP, TYMED_GDI}, {CF_DIB, TYMED_HGLOBAL}, {CF_HDROP, TYMED_HGLOBAL}, {CF_ENHMETAFILE, TYMED_ENHMF}};
    EXPECT_EQ(formats, expected);
    // Registering again fails in OLE; the manager keeps what it has.
    EXPECT_EQ(w.pm.InitDragDrop(), 1);
    EXPECT_EQ(w.pm.m_formats.size(), 4u);
}

TEST(DropTarget, AFailedRegistrationChangesNothing) {
    // A thread without OLE (it makes no window, which would start COM for
    // it here), and a window that is gone.
    HWND hwnd = MakePlainWindow(50, 50);
    HWND gone = MakePlainWindow(50, 50);
    DestroyWindow(gone);
    struct Case { const char* name; HWND window; bool ownThread; };
    for (const Case& c : {Case{"thread without OLE", hwnd, true}, Case{"destroyed window", gone, false}}) {
        // Start values that neither success nor failure would leave, so a run that never reached
        // its assignments cannot pass.
        int result = -1, registered = -1;
        size_t formats = 99;
        auto run = [&] {
            TestManager pm;
            // Set by hand, so that InitDragDrop is tried alone and not as a step of Init.
            pm.m_hWnd = c.window;
            result = pm.InitDragDrop();
            registered = pm.m_bDropRegistered;
            formats = pm.m_formats.size();
            if (registered) RevokeDragDrop(c.window);
            // The manager goes out of scope holding no window; the test itself destroys the live
            // one.
            pm.m_hWnd = nullptr;
        };
        // OLE is initialised per thread, so a new thread starts without it. Joining at once keeps
        // the captured locals alive for as long as the thread uses them.
        if (c.ownThread) std::thread(run).join();
        else run();
        EXPECT_EQ(result, 0) << c.name;
        EXPECT_EQ(registered, 0) << c.name;
        EXPECT_EQ(formats, 0u) << c.name;
    }
    DestroyWindow(hwnd);
}

// ---------------------------------------------------------------- drops

TEST(Drop, EachFormatBecomesOnePictureAfterTheButtonUp) {
    DropWindow w;
    const std::wstring bmp = TempBmp(6, 4);
    struct Case {
        const char* name;
        std::function<bool()> drop;  // OnDrop's answer
        bool released;
        std::string image;
        COLORREF pixel;  // CLR_INVALID: not checked
    };
    HDC screen = GetDC(w.hwnd);
    // HORZSIZE is in millimetres, so times 100 it matches the metafile's frame units and sx is
    // pixels per unit. For example, 1920 pixels over 480 mm give 0.04, and a frame 3000 wide
    // becomes 120 pixels.
    const float sx = (float)GetDeviceCaps(screen, HORZRES) / ((float)GetDeviceCaps(screen, HORZSIZE) * 100.0f);
    const float sy = (float)GetDeviceCaps(screen, VERTRES) / ((float)GetDeviceCaps(screen, VERTSIZE) * 100.0f);
    ReleaseDC(w.hwnd, screen);
    const std::string metaSize = std::to_string((int)(3000.0f * sx)) + "x" + std::to_string((int)(1500.0f * sy));

    auto dib = [&](DibSpec s) { return w.Drop(CF_DIB, Global(GlobalFrom(PackedDib(s)))); };
    DibSpec rgb24;
    DibSpec pal8;  // colours used 0: the bits start after 256 entries
    pal8.bits = 8;
    // Two entries of 4 bytes put the pixels at 40 + 8 = 48. Pixel bytes of 1 select entry 1, the
    // red one, so a wrong start or table shows in the colour.
    DibSpec pal8Two = pal8;
    pal8Two.coloursUsed = 2;
    // The smallest layout: a 12-byte header, two 3-byte entries and two rows of 4 bytes, 26 bytes
    // in all.
    DibSpec core1;
    core1.headerSize = 12;
    core1.bits = 1;
    core1.width = 8;
    core1.height = 2;
    core1.pixel = 0x55;
    DibSpec fields16;
    fields16.bits = 16;
    fields16.compression = BI_BITFIELDS;
    fields16.pixel = 0;
    // The masks lie inside the 124-byte header, so the pixels follow it directly. With every pixel
    // byte at 1, each channel reads 1.
    DibSpec v5;
    v5.headerSize = 124;
    v5.bits = 32;
    v5.compression = BI_BITFIELDS;
    // A negative height means that the top row comes first; the picture must still report 3 rows.
    DibSpec topDown;
    topDown.height = -3;

    const Case cases[] = {
        {"24-bit info header", [&] { return dib(rgb24); }, true, "image 4x3", CLR_INVALID},
        {"8-bit, table of 256", [&] { return dib(pal8); }, true, "image 4x3", RGB(255, 0, 0)},
        {"8-bit, table of 2", [&] { return dib(pal8Two); }, true, "image 4x3", RGB(255, 0, 0)},
        {"1-bit core header", [&] { return dib(core1); }, true, "image 8x2", CLR_INVALID},
        {"16-bit bit fields", [&] { return dib(fields16); }, true, "image 4x3", RGB(0, 0, 0)},
        {"32-bit V5 header", [&] { return dib(v5); }, true, "image 4x3", RGB(1, 1, 1)},
        {"top-down", [&] { return dib(topDown); }, true, "image 4x3", CLR_INVALID},
        {"bitmap",
         [&] {
             // With no owner in the medium, the bitmap passes to the window. OnDrop must then
             // answer false, or Drop would free a handle that is no longer the source's.
             STGMEDIUM m = {};
             m.tymed = TYMED_GDI;
             m.hBitmap = CreateBitmap(5, 7, 1, 32, nullptr);
             bool r = w.Drop(CF_BITMAP, m);
             EXPECT_EQ(w.lastHandle, m.hBitmap);  // that very bitmap, kept by the window
             return r;
         },
         false, "image 5x7", CLR_INVALID},
        {"bitmap the source keeps",
         [&] {
             // With an owner set, the source keeps its bitmap and the window must get a copy. The
             // window deletes what it receives, so finding the original alive afterwards proves
             // the two are separate.
             Keeper keeper;
             STGMEDIUM m = {};
             m.tymed = TYMED_GDI;
             m.hBitmap = CreateBitmap(5, 7, 1, 32, nullptr);
             m.pUnkForRelease = &keeper;
             bool r = w.Drop(CF_BITMAP, m);
             EXPECT_NE(w.lastHandle, m.hBitmap);  // a copy
             EXPECT_EQ(GetObjectType(m.hBitmap), (DWORD)OBJ_BITMAP);
             DeleteObject(m.hBitmap);
             return r;
         },
         true, "image 5x7", CLR_INVALID},
        {"metafile", [&] { return w.Drop(CF_ENHMETAFILE, MetaMedium(Metafile(w.hwnd, {0, 0, 3000, 1500}))); }, true,
         "image " + metaSize, CLR_INVALID},
        {"wide file list",
         [&] { return w.Drop(CF_HDROP, Global(GlobalFrom(FileList(bmp + L'\0' + L"other" + L'\0' + L'\0')))); },
         true, "image 6x4", CLR_INVALID},
        {"ANSI file list", [&] { return w.Drop(CF_HDROP, Global(GlobalFrom(FileList(bmp + L'\0' + L'\0', false)))); },
         true, "image 6x4", CLR_INVALID},
    };
    for (const Case& c : cases) {
        // The log and the pixel are reset, so a case cannot pass on the picture of the case before
        // it.
        w.log.clear();
        w.lastPixel = CLR_INVALID;
        EXPECT_EQ(c.drop(), c.released) << c.name;
        // Comparing the whole log checks the order, button-up first, and that no second picture
        // follows.
        EXPECT_EQ(w.log, (Log{"up", c.image})) << c.name;
        if (c.pixel != CLR_INVALID) {
            EXPECT_TRUE(ColourNear(w.lastPixel, c.pixel, 8)) << c.name << " " << std::hex << w.lastPixel;
        }
    }
    DeleteFileW(bmp.c_str());
}

TEST(Drop, MalformedMediaSendNothingButTheButtonUp) {
    DropWindow w;
    // A valid picture, so the file lists below that name it are refused for their shape and not
    // for the file.
    const std::wstring bmp = TempBmp(3, 3);
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    // The extension promises a bitmap but the content is plain text, so the name alone must not be
    // enough.
    const std::wstring text = std::wstring(dir) + L"qelvo_drop_text.bmp";
    {
        HANDLE f = CreateFileW(text.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD n = 0;
        WriteFile(f, "not a bitmap at all", 19, &n, nullptr);
        CloseHandle(f);
    }
    // Starts from the valid default picture and applies the case's changes, so what differs from a
    // good block stands in the case itself.
    auto bent = [](std::function<void(DibSpec&)> f) {
        DibSpec s;
        f(s);
        return s;
    };
    struct DibCase { const char* name; DibSpec spec; };
    // The negative deltas decide which part is cut. "table cut" is 40 + 1024 - 600 = 464 bytes, so
    // the header is whole and the table is not. "header cut" leaves 30 of 40 header bytes. "run
    // length beyond the block" claims 4000 bytes of pixels where 8 are present.
    const DibCase dibs[] = {
        {"header size 20", bent([](DibSpec& s) { s.headerSize = 20; })},
        {"header size 64", bent([](DibSpec& s) { s.headerSize = 64; })},
        {"3 bits", bent([](DibSpec& s) { s.bits = 3; })},
        {"0 bits", bent([](DibSpec& s) { s.bits = 0; })},
        {"64 bits", bent([](DibSpec& s) { s.bits = 64; })},
        {"257 colours", bent([](DibSpec& s) { s.bits = 8; s.coloursUsed = 257; })},
        {"3 colours at 1 bit", bent([](DibSpec& s) { s.bits = 1; s.coloursUsed = 3; })},
        {"width 0", bent([](DibSpec& s) { s.width = 0; })},
        {"height 0", bent([](DibSpec& s) { s.height = 0; })},
        {"negative width", bent([](DibSpec& s) { s.width = -4; })},
        {"2 planes", bent([](DibSpec& s) { s.planes = 2; })},
        {"bits one byte short", bent([](DibSpec& s) { s.sizeDelta = -1; })},
        {"table cut", bent([](DibSpec& s) { s.bits = 8; s.bitsBytes = 0; s.sizeDelta = -600; })},
        {"header cut", bent([](DibSpec& s) { s.bitsBytes = 0; s.sizeDelta = -10; })},
        {"two bytes", bent([](DibSpec& s) { s.bitsBytes = 0; s.sizeDelta = -38; })},
        {"bit fields at 24 bits", bent([](DibSpec& s) { s.compression = BI_BITFIELDS; })},
        {"bit fields without masks", bent([](DibSpec& s) { s.bits = 16; s.compression = BI_BITFIELDS; s.sizeDelta = -12; })},
        {"run length beyond the block", bent([](DibSpec& s) { s.bits = 8; s.compression = BI_RLE8; s.sizeImage = 4000; s.bitsBytes = 8; })},
        {"run length without size", bent([](DibSpec& s) { s.bits = 8; s.compression = BI_RLE8; s.bitsBytes = 8; })},
        {"JPEG", bent([](DibSpec& s) { s.compression = BI_JPEG; })},
        {"huge height", bent([](DibSpec& s) { s.bits = 1; s.width = 1; s.height = 0x7FFFFFFF; })},
        {"huge width", bent([](DibSpec& s) { s.bits = 32; s.width = 0x7FFFFFFF; s.height = 0x7FFFFFFF; })},
    };
    for (const DibCase& c : dibs) {
        w.log.clear();
        // OnDrop answers true for a refused block as well, so the memory is still released by the
        // caller.
        EXPECT_TRUE(w.Drop(CF_DIB, Global(GlobalFrom(PackedDib(c.spec))))) << c.name;
        EXPECT_EQ(w.log, (Log{"up"})) << c.name;
    }

    // The medium comes from a function because a drop uses it up; each handle is created just
    // before its own case runs.
    struct MediumCase { const char* name; CLIPFORMAT format; std::function<STGMEDIUM()> medium; };
    // The file lists fail at different points: offset 5000 lies beyond the block, offset 4 inside
    // the 20-byte header, one list lacks the null after its name, and another has that null but
    // not the closing one. The CF_DIB medium holding a bitmap handle contradicts its own format.
    const MediumCase media[] = {
        {"empty DIB handle", CF_DIB, [] { return Global(nullptr); }},
        {"DIB as a bitmap", CF_DIB, [] { STGMEDIUM m = {}; m.tymed = TYMED_GDI; m.hBitmap = CreateBitmap(2, 2, 1, 32, nullptr); return m; }},
        {"empty bitmap", CF_BITMAP, [] { STGMEDIUM m = {}; m.tymed = TYMED_GDI; return m; }},
        {"empty frame", CF_ENHMETAFILE, [&] { return MetaMedium(Metafile(w.hwnd, {0, 0, 0, 0})); }},
        {"frame left of the origin", CF_ENHMETAFILE, [&] { return MetaMedium(Metafile(w.hwnd, {-3000, -3000, -1000, -1000})); }},
        {"frame too large", CF_ENHMETAFILE, [&] { return MetaMedium(Metafile(w.hwnd, {0, 0, 20000000, 1000})); }},
        {"no files", CF_HDROP, [] { return Global(GlobalFrom(FileList(std::wstring(2, L'\0')))); }},
        {"names past the block", CF_HDROP, [&] { return Global(GlobalFrom(FileList(bmp + L'\0' + L'\0', true, 5000))); }},
        {"names inside the header", CF_HDROP, [&] { return Global(GlobalFrom(FileList(bmp + L'\0' + L'\0', true, 4))); }},
        {"unterminated name", CF_HDROP, [&] { return Global(GlobalFrom(FileList(bmp))); }},
        {"unterminated list", CF_HDROP, [&] { return Global(GlobalFrom(FileList(bmp + L'\0'))); }},
        {"header cut", CF_HDROP, [] { return Global(GlobalFrom(std::vector<BYTE>(10, 0))); }},
        {"missing file", CF_HDROP, [] { return Global(GlobalFrom(FileList(std::wstring(L"Z:\\no\\such.bmp") + L'\0' + L'\0'))); }},
        {"not a bitmap", CF_HDROP, [&] { return Global(GlobalFrom(FileList(text + L'\0' + L'\0'))); }},
        {"unknown format", CF_TEXT, [] { return Global(GlobalFrom(std::vector<BYTE>(4, 'a'))); }},
    };
    for (const MediumCase& c : media) {
        w.log.clear();
        EXPECT_TRUE(w.Drop(c.format, c.medium())) << c.name;
        EXPECT_EQ(w.log, (Log{"up"})) << c.name;
    }
    DeleteFileW(bmp.c_str());
    DeleteFileW(text.c_str());
}

TEST(Drop, TheOleTargetTakesAnAcceptedFormatAndTellsTheSourceNothing) {
    DropWindow w;
    CIDataObject* data = new CIDataObject(nullptr);
    // The test's own reference, given back by the Release at the end.
    data->AddRef();
    FORMATETC fe = {CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = Global(GlobalFrom(PackedDib(DibSpec())));
    // TRUE hands the medium to the data object, so the test must not release it after a success.
    ASSERT_EQ(data->SetData(&fe, &medium, TRUE), S_OK);
    POINTL pt = {20, 20};
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(w.pm.DragEnter(data, MK_CONTROL, pt, &effect), S_OK);
    EXPECT_EQ(effect, (DWORD)DROPEFFECT_COPY);
    // The effect is both input and output, and DragEnter has narrowed it to copy, so the full
    // offer is restored before the drop.
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(w.pm.Drop(data, MK_CONTROL, pt, &effect), S_OK);
    // No effect is reported although the picture was taken, so a source that offered a move has no
    // reason to delete its data.
    EXPECT_EQ(effect, (DWORD)DROPEFFECT_NONE);
    EXPECT_EQ(w.log, (Log{"up", "image 4x3"}));
    data->Release();
}

// ---------------------------------------------------------------- drag images

TEST(DragImage, ControlsAreRenderedAndTheirCachesLeftAsFound) {
    DropWindow w;
    Painted c(MRect(20, 30, 80, 70), RGB(200, 10, 10));
    // Given in window coordinates: the child covers (20, 10) to (30, 20) of the control's own
    // picture. Pixel (25, 15), checked below, lies inside the child's 2-pixel border.
    Painted* child = c.AddChild(MRect(40, 40, 50, 50), RGB(10, 10, 200));

    HBITMAP bmp = w.pm.GetDropBitmap(&c, MRect(0, 0, 60, 40), 0);
    ASSERT_NE(bmp, nullptr);
    DIBSECTION ds = {};
    // GetObjectW fills a whole DIBSECTION only for a DIB section, so the returned size also proves
    // the kind of bitmap.
    ASSERT_EQ(GetObjectW(bmp, sizeof(ds), &ds), (int)sizeof(ds));
    EXPECT_EQ(ds.dsBmih.biWidth, 60);
    EXPECT_EQ(ds.dsBmih.biHeight, 40);  // bottom-up
    EXPECT_EQ(ds.dsBmih.biBitCount, 32);
    EXPECT_EQ(Rgb(bmp, 10, 5), 0xC80A0Au);   // the inside
    EXPECT_EQ(Rgb(bmp, 0, 0), 0u);           // the border over the bare canvas
    EXPECT_EQ(Rgb(bmp, 25, 15), 0x0A0AC8u);  // the child at its place
    // The returned bitmap belongs to the caller.
    DeleteObject(bmp);
    // Rendered over black: both caches are stale again.
    EXPECT_EQ(c.GetUpdate(), 0);
    EXPECT_EQ(child->GetUpdate(), 0);
    EXPECT_EQ(c.renders, 1);

    // A part of the control only.
    bmp = w.pm.GetDropBitmap(&c, MRect(1, 1, 11, 6), 0);
    ASSERT_EQ(GetObjectW(bmp, sizeof(ds), &ds), (int)sizeof(ds));
    EXPECT_EQ(ds.dsBmih.biWidth, 10);
    EXPECT_EQ(ds.dsBmih.biHeight, 5);
    // The part starts at (1, 1), so its first pixel is still border, while its pixel (1, 1) is the
    // control's (2, 2), the first one of the filled inside.
    EXPECT_EQ(Rgb(bmp, 0, 0), 0u);
    EXPECT_EQ(Rgb(bmp, 1, 1), 0xC80A0Au);
    DeleteObject(bmp);

    // A cache made over the window's background is used as it is and kept.
    {
        HDC screen = GetDC(nullptr);
        MemorySurface white;
        white.CreateCompatible(screen, 200, 200);
        ReleaseDC(nullptr, screen);
        RECT all = {0, 0, 200, 200};
        FillRect(white.DC(), &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
        HDC dc = white.DC();
        // The caches are stale at this point, so this draws them afresh over white, and the border
        // now holds white.
        c.Draw(dc, MRect(0, 0, 200, 200));
    }
    ASSERT_EQ(c.GetUpdate(), 1);
    const int renders = c.renders;
    bmp = w.pm.GenerateBitmap(&c, MRect(20, 30, 80, 70), 0x00FFFFFF);  // alpha 0: no fill
    // White can only have come from the kept cache: alpha 0 fills nothing, and a new rendering
    // over the bare canvas would give 0 here.
    EXPECT_EQ(Rgb(bmp, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(Rgb(bmp, 10, 5), 0xC80A0Au);
    EXPECT_EQ(c.GetUpdate(), 1);
    EXPECT_EQ(c.renders, renders);
    DeleteObject(bmp);

    // Window coordinates reach outside the control; a colour with alpha fills all.
    bmp = w.pm.GenerateBitmap(&c, MRect(0, 0, 100, 100), 0);
    ASSERT_EQ(GetObjectW(bmp, sizeof(ds), &ds), (int)sizeof(ds));
    EXPECT_EQ(ds.dsBmih.biWidth, 100);
    // (5, 5) lies outside the control and shows the bare canvas; (30, 40) is the control's own
    // (10, 10).
    EXPECT_EQ(Rgb(bmp, 5, 5), 0u);
    EXPECT_EQ(Rgb(bmp, 30, 40), 0xC80A0Au);
    DeleteObject(bmp);
    bmp = w.pm.GenerateBitmap(&c, MRect(20, 30, 80, 70), 0xFF00FF00);
    // One point of the border, one of the inside and the last corner: the fill covers the control
    // completely.
    for (POINT p : {POINT{0, 0}, POINT{10, 5}, POINT{59, 39}}) EXPECT_EQ(Rgb(bmp, p.x, p.y), 0x00FF00u);
    DeleteObject(bmp);

    EXPECT_EQ(w.pm.GetDropBitmap(nullptr, MRect(0, 0, 10, 10), 0), nullptr);
    // Left equals right, so the part has no width and there is no bitmap to make.
    EXPECT_EQ(w.pm.GetDropBitmap(&c, MRect(5, 5, 5, 9), 0), nullptr);
    EXPECT_EQ(w.pm.GenerateBitmap(nullptr, MRect(0, 0, 10, 10), 0xFF000000), nullptr);
}

// ---------------------------------------------------------------- control drag

namespace {
struct DragProbe : MControl {
    DragProbe(MRect rect) : MControl(nullptr, 0, rect, 1, 1, 1) { SetDragDrop(1); }
    int DrawControl(HDC&, MRect) override { return 1; }
    int OnControlLButtonDown(UINT, MPoint) override { return 1; }
    // A new bitmap at each call, which its receiver has to delete. One kept per drag is the leak
    // that the slot comparison below looks for.
    HBITMAP GetControlDropBitmap() override { return CreateBitmap(16, 16, 1, 32, nullptr); }
};

} // namespace

TEST(ControlDrag, ADragRunsToItsEndFreesTheClipAndLeaksNoBitmap) {
    DropWindow w;
    auto* probe = new DragProbe(MRect(10, 10, 110, 110));
    w.pm.GetControls()->push_back(probe);
    probe->SetManager(&w.pm);
    PointerAt(w.hwnd, 50, 50);

    // The virtual screen spans all monitors and may start at negative coordinates. An unconfined
    // cursor has exactly this rectangle as its clip.
    RECT screen = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)};
    screen.right = screen.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    screen.bottom = screen.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // Plays one press, two short moves and a release. SendMessageW returns after the window has
    // handled the message, so the state can be checked at once. A failed ASSERT leaves this
    // lambda, not the test.
    auto drag = [&] {
        SendMessageW(w.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
        SendMessageW(w.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
        ASSERT_EQ(w.pm.m_bDragArmed, 1);
        // The first short step of the held pointer starts the drag.
        SendMessageW(w.hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(51, 50));
        SendMessageW(w.hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(52, 50));
        ASSERT_EQ(w.pm.m_bDragArmed, 0);
        ASSERT_EQ(w.pm.m_bLeftPressed, 0);
        RECT clip = {};
        GetClipCursor(&clip);
        ASSERT_TRUE(EqualRect(&clip, &screen));
        SendMessageW(w.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(52, 50));
    };
    WithWatchdog(60000, [&] {
        // First uses of the system's drag machinery: the system's own
        // objects of the window settle in their GDI slots within a few drags
        // (a leak never settles).
        std::set<WORD> settled = NextGdiSlots(64);
        // Drags until two snapshots in a row agree, at most five times. Pumping first lets posted
        // messages finish before the slots are read.
        for (int i = 0; i < 5; ++i) {
            drag();
            PumpFor(50);
            std::set<WORD> now = NextGdiSlots(64);
            if (now == settled) break;
            settled = now;
        }
        const std::set<WORD> before = settled;
        // Five more drags against a settled state: a bitmap lost in each would take five slots and
        // change the set.
        for (int i = 0; i < 5; ++i) drag();
        PumpFor(50);
        EXPECT_EQ(NextGdiSlots(64), before);
    }, "control drags");

    // The check above sees a single leaked bitmap.
    const std::set<WORD> before = NextGdiSlots(64);
    HBITMAP leaked = CreateBitmap(1, 1, 1, 1, nullptr);
    EXPECT_NE(NextGdiSlots(64), before);
    DeleteObject(leaked);
}

namespace {

// The bytes of a metafile with a rectangle and a 4 x 4 picture stretched in
// with StretchDIBits.
std::vector<BYTE> MetafileBytes(HWND hwnd) {
    HDC ref = GetDC(hwnd);
    RECT frame = {0, 0, 1000, 1000};
    HDC dc = CreateEnhMetaFileW(ref, nullptr, &frame, nullptr);
    ReleaseDC(hwnd, ref);
    // This call and StretchDIBits below produce the two record types that the test looks up and
    // bends.
    Rectangle(dc, 0, 0, 10, 10);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 4;
    bi.bmiHeader.biHeight = 4;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    DWORD pixels[16];
    for (DWORD& p : pixels) p = 0x00FF8040;
    StretchDIBits(dc, 0, 0, 8, 8, 0, 0, 4, 4, pixels, &bi, DIB_RGB_COLORS, SRCCOPY);
    HENHMETAFILE h = CloseEnhMetaFile(dc);
    // The call without a buffer returns the size needed, and the second call fills the vector. The
    // handle can then be deleted, since the bytes are a copy.
    std::vector<BYTE> bytes(GetEnhMetaFileBits(h, 0, nullptr));
    GetEnhMetaFileBits(h, (UINT)bytes.size(), bytes.data());
    DeleteEnhMetaFile(h);
    return bytes;
}

// Where the first record of a type starts in bytes (0 when there is none).
size_t FindRecord(const std::vector<BYTE>& bytes, DWORD type) {
    // Records lie end to end, each starting with its type and its size, so adding the size leads
    // to the next. A size below the 8-byte head ends the search, because a size of 0 would loop
    // for ever. Offset 0 holds the file's header record, so 0 can mean "not found" for other
    // types.
    for (size_t at = 0; at + sizeof(EMR) <= bytes.size();) {
        EMR head;
        memcpy(&head, bytes.data() + at, sizeof(head));
        if (head.iType == type) return at;
        if (head.nSize < sizeof(EMR)) break;
        at += head.nSize;
    }
    return 0;
}

// Overwrites sizeof(T) bytes without a range check, so the caller must keep the place inside the
// block. Naming T at the call fixes how many bytes change.
template <class T>
void Poke(std::vector<BYTE>& bytes, size_t at, T value) {
    memcpy(bytes.data() + at, &value, sizeof(value));
}

} // namespace

// Bitmap handles that are no live bitmap, and metafiles whose records would
// make the platform's player read past them: nothing is sent, nothing dies.
TEST(Drop, ForeignBitmapsAndMetafilesAreCheckedFirst) {
    DropWindow w;
    // Casts any GDI handle to a bitmap handle, so the medium can claim to hold a bitmap when it
    // does not.
    auto gdi = [](HGDIOBJ h) {
        STGMEDIUM m = {};
        m.tymed = TYMED_GDI;
        m.hBitmap = (HBITMAP)h;
        return m;
    };
    HBITMAP deleted = CreateBitmap(2, 2, 1, 32, nullptr);
    DeleteObject(deleted);
    const struct { const char* name; HGDIOBJ handle; } handles[] = {
        {"a brush", CreateSolidBrush(RGB(1, 2, 3))},
        {"a deleted bitmap", deleted},
        {"no object at all", (HGDIOBJ)(UINT_PTR)0x12345678},
    };
    for (const auto& c : handles) {
        w.log.clear();
        EXPECT_TRUE(w.Drop(CF_BITMAP, gdi(c.handle))) << c.name;
        EXPECT_EQ(w.log, (Log{"up"})) << c.name;
    }

    // Bending changes values but moves nothing, so the offsets found here hold for every copy of
    // these bytes.
    const std::vector<BYTE> good = MetafileBytes(w.hwnd);
    const size_t rect = FindRecord(good, EMR_RECTANGLE), dib = FindRecord(good, EMR_STRETCHDIBITS);
    ASSERT_NE(rect, 0u);
    ASSERT_NE(dib, 0u);
    EMRSTRETCHDIBITS stretch;
    // Copied out so that the cases can use the record's true size and header offset whatever they
    // write into their own bytes.
    memcpy(&stretch, good.data() + dib, sizeof(stretch));
    const size_t nSize = offsetof(EMR, nSize);
    // The picture needs 4 x 4 x 4 = 64 bytes of pixels. Starting them 8 bytes before the record's
    // end runs 56 bytes over, a byte count of 4 is too small for the header, and a height of 4000
    // asks for 64000 bytes.
    const struct { const char* name; std::function<void(std::vector<BYTE>&)> bend; } metafiles[] = {
        {"record under 8 bytes", [&](std::vector<BYTE>& b) { Poke<DWORD>(b, rect + nSize, 4); }},
        {"record size not a multiple of 4", [&](std::vector<BYTE>& b) { Poke<DWORD>(b, rect + nSize, 26); }},
        {"record past the data", [&](std::vector<BYTE>& b) { Poke<DWORD>(b, rect + nSize, (DWORD)b.size() + 64); }},
        {"pixels past the record", [&](std::vector<BYTE>& b) {
             Poke<DWORD>(b, dib + offsetof(EMRSTRETCHDIBITS, offBitsSrc), stretch.emr.nSize - 8);
         }},
        {"header past the record", [&](std::vector<BYTE>& b) {
             Poke<DWORD>(b, dib + offsetof(EMRSTRETCHDIBITS, cbBmiSrc), 0x7FFFFFF0);
         }},
        {"fewer pixels than the header asks for", [&](std::vector<BYTE>& b) {
             Poke<DWORD>(b, dib + offsetof(EMRSTRETCHDIBITS, cbBitsSrc), 4);
         }},
        {"a header larger than the picture's block", [&](std::vector<BYTE>& b) {
             Poke<LONG>(b, dib + stretch.offBmiSrc + offsetof(BITMAPINFOHEADER, biHeight), 4000);
         }},
    };
    // Counts the cases the platform let through. Without the minimum checked after the loop, the
    // test could pass with nothing dropped.
    int dropped = 0;
    // Played unchecked, some of these never end.
    WithWatchdog(20000, [&] {
        for (const auto& c : metafiles) {
            std::vector<BYTE> bytes = good;
            c.bend(bytes);
            HENHMETAFILE h = SetEnhMetaFileBits((UINT)bytes.size(), bytes.data());
            if (!h) continue;  // the platform refused it already
            ++dropped;
            w.log.clear();
            EXPECT_TRUE(w.Drop(CF_ENHMETAFILE, MetaMedium(h))) << c.name;
            EXPECT_EQ(w.log, (Log{"up"})) << c.name;
        }
    }, "bent metafiles dropped");
    EXPECT_GE(dropped, 5) << "most bent metafiles reach the drop";
    // The unbent metafile still becomes a picture.
    w.log.clear();
    // Shows that the checks do not simply refuse metafiles that contain a picture.
    EXPECT_TRUE(w.Drop(CF_ENHMETAFILE, MetaMedium(SetEnhMetaFileBits((UINT)good.size(), good.data()))));
    ASSERT_EQ(w.log.size(), 2u);
    // Finding the text at position 0 means the entry starts with it. The size after it depends on
    // the screen and is not compared.
    EXPECT_EQ(w.log[1].rfind("image ", 0), 0u) << w.log[1];
}
