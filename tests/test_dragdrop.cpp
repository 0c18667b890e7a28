// OLE drag-and-drop objects: COM identity and counts, the format enumerator,
// the data object's storage and copies, and the drop target's protocol.
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Qelvo;

namespace {

class OleSession : public testing::Environment {
public:
    // OLE calls need OleInitialize on the thread that makes them; the environment runs it once
    // before the first test and undoes it after the last.
    void SetUp() override { OleInitialize(nullptr); }
    void TearDown() override { OleUninitialize(); }
};
// Registering during static initialisation puts the environment in place before main runs the
// tests; gtest takes ownership and deletes it, so nothing here may.
testing::Environment* const g_ole = testing::AddGlobalTestEnvironment(new OleSession);

FORMATETC Format(CLIPFORMAT cf, DWORD tymed, DWORD aspect = DVASPECT_CONTENT) {
    FORMATETC f = {cf, nullptr, aspect, -1, tymed};
    return f;
}

// An HGLOBAL medium holding text (owned by the caller until handed over).
STGMEDIUM TextMedium(const char* text) {
    STGMEDIUM m = {};
    // The count includes the terminating zero, which TextOf relies on to find the end.
    size_t n = strlen(text) + 1;
    m.tymed = TYMED_HGLOBAL;
    m.hGlobal = GlobalAlloc(GMEM_MOVEABLE, n);
    memcpy(GlobalLock(m.hGlobal), text, n);
    GlobalUnlock(m.hGlobal);
    return m;
}

// Reads without releasing: the medium still belongs to the caller afterwards.
std::string TextOf(const STGMEDIUM& m) {
    const char* p = static_cast<const char*>(GlobalLock(m.hGlobal));
    std::string s = p ? p : "";
    GlobalUnlock(m.hGlobal);
    return s;
}

// Counts its releases; stands in for a medium's release object.
class CountingUnknown : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override { *object = nullptr; return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    // Counts but does not delete, since the test keeps this object on the stack.
    ULONG STDMETHODCALLTYPE Release() override { ++releases; return --refs; }
    LONG refs = 1;
    int releases = 0;
};

// Records its drops; whether the medium is released is up to the test.
class RecordingTarget : public CIDropTarget {
public:
    RecordingTarget() : CIDropTarget(nullptr) {}
    // The answer decides who frees the medium: true lets Drop release it, false leaves it to the
    // test. droppedMedium is a plain copy of the struct, so after true its handle is already dead
    // and good only for checking that. effectAtDrop is saved here because Drop sets *effect to
    // DROPEFFECT_NONE afterwards.
    bool OnDrop(FORMATETC* format, STGMEDIUM& medium, DWORD* effect) override {
        ++drops;
        droppedFormat = format->cfFormat;
        droppedMedium = medium;
        effectAtDrop = *effect;
        return releaseMedium;
    }
    void SetAllowDrop(bool allow) { m_bAllowDrop = allow; }
    bool AllowDrop() const { return m_bAllowDrop; }
    FORMATETC* CurrentFormat() const { return m_pCurrentFormat; }
    int Refs() const { return m_nRefCount; }
    // Takes over the caller's reference without an AddRef, and first gives back the one the base
    // class was holding. Null leaves the target without a service.
    void UseHelper(IDropTargetHelper* helper) {
        if (m_pDropTargetHelper) m_pDropTargetHelper->Release();
        m_pDropTargetHelper = helper;
    }

    int drops = 0;
    CLIPFORMAT droppedFormat = 0;
    STGMEDIUM droppedMedium = {};
    DWORD effectAtDrop = 0;
    bool releaseMedium = true;
};

// The shell's drag-image service, as the drop target sees it.
class FakeTargetHelper : public IDropTargetHelper {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override { *object = nullptr; return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    HRESULT STDMETHODCALLTYPE DragEnter(HWND hwnd, IDataObject*, POINT* pt, DWORD) override {
        calls += "enter;"; window = hwnd; point = *pt; return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { calls += "leave;"; return S_OK; }
    HRESULT STDMETHODCALLTYPE DragOver(POINT* pt, DWORD) override { calls += "over;"; point = *pt; return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject*, POINT*, DWORD) override { calls += "drop;"; return S_OK; }
    HRESULT STDMETHODCALLTYPE Show(BOOL) override { return S_OK; }
    LONG refs = 1;
    std::string calls;
    HWND window = nullptr;
    POINT point = {};
};

HBITMAP MakeBitmap(int w, int h) {
    // The screen's DC is used because a bitmap compatible with a fresh memory DC would be
    // monochrome.
    HDC screen = GetDC(nullptr);
    HBITMAP b = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    return b;
}

// GetObjectW fails on a deleted handle, so a full BITMAP coming back means the bitmap still
// exists.
bool IsLiveBitmap(HGDIOBJ h) { BITMAP bm; return h && GetObjectW(h, sizeof(bm), &bm) == sizeof(bm); }

// A data object offering the given formats, each with a small medium.
CIDataObject* OfferData(std::initializer_list<CLIPFORMAT> formats) {
    // A new object's count is 0; the AddRef makes the one reference that the caller has to
    // release. Formats are stored in the given order, which the enumeration and QueryGetData tests
    // depend on.
    auto* data = new CIDataObject(nullptr);
    data->AddRef();
    for (CLIPFORMAT cf : formats) {
        if (cf == CF_BITMAP) {
            FORMATETC f = Format(CF_BITMAP, TYMED_GDI);
            STGMEDIUM m = {};
            m.tymed = TYMED_GDI;
            m.hBitmap = MakeBitmap(4, 3);
            // TRUE hands the medium to the data object, so it is not released here.
            data->SetData(&f, &m, TRUE);
        } else {
            FORMATETC f = Format(cf, TYMED_HGLOBAL);
            STGMEDIUM m = TextMedium("x");
            data->SetData(&f, &m, TRUE);
        }
    }
    return data;
}

} // namespace

TEST(DragDropCom, QueryInterfaceAnswersIUnknownAndItsOwnInterfaceOnly) {
    RecordingTarget target;
    auto* data = new CIDataObject(nullptr);
    auto* source = new CIDropSource;
    auto* formats = new CEnumFormatEtc(std::vector<FORMATETC>{});
    struct Case { IUnknown* object; const IID* own; } cases[] = {
        {&target, &IID_IDropTarget}, {data, &IID_IDataObject}, {source, &IID_IDropSource}, {formats, &IID_IEnumFORMATETC},
    };
    for (const Case& c : cases) {
        c.object->AddRef();
        void* out = nullptr;
        EXPECT_EQ(S_OK, c.object->QueryInterface(IID_IUnknown, &out));
        EXPECT_EQ(c.object, out);
        EXPECT_EQ(S_OK, c.object->QueryInterface(*c.own, &out));
        EXPECT_EQ(c.object, out);
        // A non-null start value shows that a refused request clears the pointer.
        out = reinterpret_cast<void*>(1);
        EXPECT_EQ(E_NOINTERFACE, c.object->QueryInterface(IID_IStream, &out));
        EXPECT_EQ(nullptr, out);
        EXPECT_EQ(E_POINTER, c.object->QueryInterface(IID_IUnknown, nullptr));
        // One AddRef plus two answers: three references.
        EXPECT_EQ(4u, c.object->AddRef());
        // The fourth AddRef is undone first, so the answers run 3, 2, 1, and the Release after the
        // loop brings the count to 0.
        for (ULONG left = 3; left > 0; --left) EXPECT_EQ(left, c.object->Release());
        c.object->Release();  // the self-deleting ones go here
    }
    // The embedded drop target counts down but never deletes itself.
    EXPECT_EQ(0, target.Refs());
    // At 0 a further Release stays at 0 instead of going to -1; otherwise the AddRef after it
    // would answer 0, not 1.
    EXPECT_EQ(0u, target.Release());
    EXPECT_EQ(1u, target.AddRef());
}

TEST(DragDropCom, DataObjectReleasesItsMediaAtTheLastRelease) {
    CountingUnknown owner;
    auto* data = new CIDataObject(nullptr);
    data->AddRef();
    FORMATETC f = Format(CF_TEXT, TYMED_HGLOBAL);
    STGMEDIUM m = TextMedium("kept");
    m.pUnkForRelease = &owner;  // the data object takes this medium over
    ASSERT_EQ(S_OK, data->SetData(&f, &m, TRUE));
    // An extra pair takes the count to 2 and back to 1: only reaching 0 may give the media up.
    data->AddRef();
    data->Release();
    EXPECT_EQ(0, owner.releases);
    data->Release();
    EXPECT_EQ(1, owner.releases);
    GlobalFree(m.hGlobal);  // with a release object the memory stays the caller's
}

TEST(EnumFormatEtc, NextSkipResetAndCloneWalkACopyOfTheList) {
    std::vector<FORMATETC> list = {Format(CF_BITMAP, TYMED_GDI), Format(CF_DIB, TYMED_HGLOBAL),
                                   Format(CF_HDROP, TYMED_HGLOBAL)};
    auto* e = new CEnumFormatEtc(list);
    e->AddRef();
    list.clear();  // the enumerator has its own copy

    FORMATETC out[4] = {};
    ULONG fetched = 99;
    EXPECT_EQ(S_OK, e->Next(1, out, nullptr));
    EXPECT_EQ(CF_BITMAP, out[0].cfFormat);
    // The refused call must not move the position, or the later Next(4) would find fewer than two
    // entries.
    EXPECT_EQ(S_FALSE, e->Next(2, out, nullptr));  // more than one needs a count back
    EXPECT_EQ(S_FALSE, e->Next(0, out, &fetched));
    EXPECT_EQ(0u, fetched);
    EXPECT_EQ(S_FALSE, e->Next(4, out, &fetched));  // only two are left
    EXPECT_EQ(2u, fetched);
    EXPECT_EQ(CF_DIB, out[0].cfFormat);
    EXPECT_EQ(CF_HDROP, out[1].cfFormat);
    EXPECT_EQ(S_FALSE, e->Next(1, out, &fetched));  // at the end
    EXPECT_EQ(0u, fetched);

    EXPECT_EQ(S_OK, e->Reset());
    // Three entries from position 0 end at 3, one past the last, which Skip refuses. Skip(1) then
    // moves to 1, and from there Skip(2) reaches 3 again and is refused too.
    EXPECT_EQ(S_FALSE, e->Skip(3));  // would land on the end: no move
    EXPECT_EQ(S_OK, e->Skip(1));
    EXPECT_EQ(S_FALSE, e->Skip(2));
    // In 32 bits 1 + 0xFFFFFFFF wraps to 0, which a plain sum would take for a valid position.
    EXPECT_EQ(S_FALSE, e->Skip(0xFFFFFFFFu));

    IEnumFORMATETC* clone = nullptr;
    EXPECT_EQ(E_POINTER, e->Clone(nullptr));
    ASSERT_EQ(S_OK, e->Clone(&clone));
    // e is advanced before the clone is read, so the clone's CF_DIB shows that the two keep
    // separate positions.
    EXPECT_EQ(S_OK, e->Next(1, out, &fetched));
    EXPECT_EQ(CF_DIB, out[0].cfFormat);
    EXPECT_EQ(S_OK, clone->Next(1, out, &fetched));  // the clone starts where e was
    EXPECT_EQ(CF_DIB, out[0].cfFormat);
    EXPECT_EQ(S_OK, clone->Next(1, out, &fetched));
    EXPECT_EQ(CF_HDROP, out[0].cfFormat);
    EXPECT_EQ(0u, clone->Release());
    EXPECT_EQ(0u, e->Release());
}

TEST(EnumFormatEtc, TargetDevicesAreCopiedForTheCaller) {
    auto* device = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(sizeof(DVTARGETDEVICE) + 8));
    memset(device, 0, sizeof(DVTARGETDEVICE) + 8);
    // tdSize gives the length of the whole block, the extra 8 bytes included, so a copy can tell
    // how much to take.
    device->tdSize = sizeof(DVTARGETDEVICE) + 8;
    device->tdData[0] = 0x5A;
    FORMATETC withDevice = Format(CF_TEXT, TYMED_HGLOBAL);
    withDevice.ptd = device;
    std::vector<FORMATETC*> pointers = {&withDevice, nullptr};
    auto* e = new CEnumFormatEtc(pointers);
    e->AddRef();
    // Freed before the first Next, so the 0x5A read back below has to come from the enumerator's
    // own copy.
    CoTaskMemFree(device);

    FORMATETC out = {};
    ULONG fetched = 0;
    ASSERT_EQ(S_OK, e->Next(1, &out, &fetched));
    ASSERT_NE(nullptr, out.ptd);
    EXPECT_EQ(0x5A, out.ptd->tdData[0]);
    CoTaskMemFree(out.ptd);  // the caller owns what Next gave it
    EXPECT_EQ(S_FALSE, e->Next(1, &out, &fetched));  // the null pointer was skipped
    e->Release();
}

TEST(DataObject, SetDataAndGetDataStoreOwnCopies) {
    auto* data = new CIDataObject(nullptr);
    data->AddRef();
    FORMATETC text = Format(CF_TEXT, TYMED_HGLOBAL);
    STGMEDIUM m = TextMedium("first");
    EXPECT_EQ(E_INVALIDARG, data->SetData(nullptr, &m, FALSE));
    EXPECT_EQ(E_INVALIDARG, data->SetData(&text, nullptr, FALSE));
    ASSERT_EQ(S_OK, data->SetData(&text, &m, FALSE));  // copied: m stays the caller's
    // Overwriting the caller's memory after SetData shows whether the store is separate; 5 bytes
    // replace exactly the letters of "first" and leave the terminating zero.
    memcpy(GlobalLock(m.hGlobal), "XXXXX", 5);
    GlobalUnlock(m.hGlobal);
    ReleaseStgMedium(&m);

    STGMEDIUM got = {};
    EXPECT_EQ(E_INVALIDARG, data->GetData(nullptr, &got));
    ASSERT_EQ(S_OK, data->GetData(&text, &got));
    EXPECT_EQ(TYMED_HGLOBAL, got.tymed);
    // With no release object, ReleaseStgMedium frees the memory itself, so the copy is wholly the
    // receiver's.
    EXPECT_EQ(nullptr, got.pUnkForRelease);
    EXPECT_EQ("first", TextOf(got));
    STGMEDIUM again = {};
    ASSERT_EQ(S_OK, data->GetData(&text, &again));
    EXPECT_NE(got.hGlobal, again.hGlobal);  // every GetData is a copy of its own
    ReleaseStgMedium(&got);
    ReleaseStgMedium(&again);

    // A second SetData of the format replaces the first.
    STGMEDIUM second = TextMedium("second");
    ASSERT_EQ(S_OK, data->SetData(&text, &second, TRUE));
    ASSERT_EQ(S_OK, data->GetData(&text, &got));
    EXPECT_EQ("second", TextOf(got));
    ReleaseStgMedium(&got);

    // A bitmap comes back as a bitmap of its own of the same size.
    FORMATETC bitmap = Format(CF_BITMAP, TYMED_GDI);
    STGMEDIUM b = {};
    b.tymed = TYMED_GDI;
    b.hBitmap = MakeBitmap(7, 5);
    ASSERT_EQ(S_OK, data->SetData(&bitmap, &b, FALSE));
    ASSERT_EQ(S_OK, data->GetData(&bitmap, &got));
    BITMAP bm = {};
    ASSERT_EQ((int)sizeof(bm), GetObjectW(got.hBitmap, sizeof(bm), &bm));
    EXPECT_NE(b.hBitmap, got.hBitmap);
    EXPECT_EQ(7, bm.bmWidth);
    EXPECT_EQ(5, bm.bmHeight);
    ReleaseStgMedium(&got);
    // SetData got FALSE for this bitmap, so the test still has to delete it.
    DeleteObject(b.hBitmap);

    // Requests that match nothing.
    struct Case { FORMATETC request; } misses[] = {
        {Format(CF_TEXT, TYMED_ISTREAM)}, {Format(CF_TEXT, TYMED_HGLOBAL, DVASPECT_ICON)}, {Format(CF_DIB, TYMED_HGLOBAL)},
    };
    for (Case& c : misses) {
        // got is filled with a made-up handle so that a failed request can be seen to clear it.
        // The rows differ from the stored CF_TEXT entry in medium, in aspect and in format.
        got.tymed = TYMED_HGLOBAL;
        got.hGlobal = reinterpret_cast<HGLOBAL>(1);
        EXPECT_EQ(DV_E_FORMATETC, data->GetData(&c.request, &got));
        EXPECT_EQ(nullptr, got.hGlobal);
    }
    EXPECT_EQ(0u, data->Release());
}

TEST(DataObject, QueryGetDataVerdicts) {
    auto* empty = new CIDataObject(nullptr);
    empty->AddRef();
    FORMATETC text = Format(CF_TEXT, TYMED_HGLOBAL);
    EXPECT_EQ(DV_E_TYMED, empty->QueryGetData(&text));
    empty->Release();

    CIDataObject* data = OfferData({CF_TEXT, CF_BITMAP});  // HGLOBAL, then GDI
    // A request matches when one of its TYMED bits fits the entry, so GDI | HGLOBAL finds the
    // bitmap. Without a match the order of the entries matters: CF_DIB with GDI fails on TYMED at
    // the text, then on format at the bitmap, and the later verdict is returned. The icon aspect
    // gives DV_E_DVASPECT even though the last entry does not share its TYMED.
    struct Case { FORMATETC request; HRESULT expected; } cases[] = {
        {Format(CF_TEXT, TYMED_HGLOBAL), S_OK},
        {Format(CF_BITMAP, TYMED_GDI | TYMED_HGLOBAL), S_OK},
        {Format(CF_TEXT, TYMED_HGLOBAL, DVASPECT_ICON), DV_E_DVASPECT},
        {Format(CF_DIB, TYMED_GDI), DV_E_CLIPFORMAT},    // the last entry shares the TYMED
        {Format(CF_DIB, TYMED_HGLOBAL), DV_E_TYMED},     // the last entry does not
        {Format(CF_TEXT, TYMED_FILE), DV_E_TYMED},
    };
    for (Case& c : cases)
        EXPECT_EQ(c.expected, data->QueryGetData(&c.request)) << c.request.cfFormat << " " << c.request.tymed;
    EXPECT_EQ(E_INVALIDARG, data->QueryGetData(nullptr));
    data->Release();
}

TEST(DataObject, EnumeratesItsFormatsAndRefusesTheRest) {
    CIDataObject* data = OfferData({CF_BITMAP, CF_TEXT});
    // The made-up pointer shows that DATADIR_SET clears the output as well as refusing.
    IEnumFORMATETC* e = reinterpret_cast<IEnumFORMATETC*>(1);
    EXPECT_EQ(E_POINTER, data->EnumFormatEtc(DATADIR_GET, nullptr));
    EXPECT_EQ(E_NOTIMPL, data->EnumFormatEtc(DATADIR_SET, &e));
    EXPECT_EQ(nullptr, e);
    ASSERT_EQ(S_OK, data->EnumFormatEtc(DATADIR_GET, &e));
    FORMATETC out[3] = {};
    ULONG fetched = 0;
    EXPECT_EQ(S_FALSE, e->Next(3, out, &fetched));
    ASSERT_EQ(2u, fetched);
    EXPECT_EQ(CF_BITMAP, out[0].cfFormat);
    EXPECT_EQ(CF_TEXT, out[1].cfFormat);
    EXPECT_EQ(0u, e->Release());

    // canonical starts as a format unlike in, so a write to it would show.
    FORMATETC in = Format(CF_TEXT, TYMED_HGLOBAL), canonical = Format(CF_DIB, TYMED_GDI);
    STGMEDIUM m = {};
    EXPECT_EQ(E_INVALIDARG, data->GetCanonicalFormatEtc(&in, nullptr));
    EXPECT_EQ(DATA_S_SAMEFORMATETC, data->GetCanonicalFormatEtc(&in, &canonical));
    EXPECT_EQ(CF_DIB, canonical.cfFormat);  // untouched
    EXPECT_EQ(E_NOTIMPL, data->GetDataHere(&in, &m));
    EXPECT_EQ(E_NOTIMPL, data->DUnadvise(1));
    DWORD connection = 0;
    IEnumSTATDATA* advises = nullptr;
    EXPECT_EQ(OLE_E_ADVISENOTSUPPORTED, data->DAdvise(&in, 0, nullptr, &connection));
    EXPECT_EQ(OLE_E_ADVISENOTSUPPORTED, data->EnumDAdvise(&advises));
    data->Release();
}

TEST(DataObject, ReleasingACopiedFileMediumKeepsTheFile) {
    wchar_t folder[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"qdd", 0, path);  // creates the file
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path));
    auto fileMedium = [&] {
        STGMEDIUM m = {};
        m.tymed = TYMED_FILE;
        // ReleaseStgMedium on a file medium frees the name with CoTaskMemFree and deletes the
        // file, so each medium needs a name string of its own from CoTaskMemAlloc.
        m.lpszFileName = static_cast<LPOLESTR>(CoTaskMemAlloc((wcslen(path) + 1) * sizeof(WCHAR)));
        wcscpy(m.lpszFileName, path);
        return m;
    };
    FORMATETC f = Format(CF_TEXT, TYMED_FILE);

    auto* data = new CIDataObject(nullptr);
    data->AddRef();
    STGMEDIUM mine = fileMedium();
    ASSERT_EQ(S_OK, data->SetData(&f, &mine, FALSE));  // a copy: the file stays mine
    STGMEDIUM got = {};
    ASSERT_EQ(S_OK, data->GetData(&f, &got));
    EXPECT_EQ(TYMED_FILE, got.tymed);
    EXPECT_STREQ(path, got.lpszFileName);
    EXPECT_NE(mine.lpszFileName, got.lpszFileName);
    ReleaseStgMedium(&got);
    // A file medium released in the ordinary way takes its file along; a copy from GetData must
    // not, or the first receiver would destroy the data for the others.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path));
    // The last reference goes here, and with it the stored copy; the file is still the test's
    // because SetData got FALSE.
    data->Release();
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path));

    // Handed over with release TRUE, the file is the data object's to delete;
    // copies given out in between still leave it.
    data = new CIDataObject(nullptr);
    data->AddRef();
    // A second name string for the same file: mine is still held and is released at the end.
    STGMEDIUM given = fileMedium();
    ASSERT_EQ(S_OK, data->SetData(&f, &given, TRUE));
    ASSERT_EQ(S_OK, data->GetData(&f, &got));
    ReleaseStgMedium(&got);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path));
    data->Release();
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path));
    ReleaseStgMedium(&mine);  // deletes nothing more: the file is gone already
}

TEST(DropTarget, QueryDropPicksTheEffectFromKeysAndAllowedEffects) {
    const DWORD C = DROPEFFECT_COPY, M = DROPEFFECT_MOVE, L = DROPEFFECT_LINK, N = DROPEFFECT_NONE;
    // Control asks for copy, Shift for move, both together for link; without them the first
    // allowed of copy, move and link is taken, so M | L gives M. A mouse button counts as no
    // modifier.
    struct Case { bool allow; DWORD keys, allowed, effect; bool result; } cases[] = {
        {false, 0, C | M | L, N, false},
        {false, MK_CONTROL, C, N, false},
        {true, MK_CONTROL, C | M, C, true},
        {true, MK_CONTROL, M, N, false},
        {true, MK_SHIFT, C | M, M, true},
        {true, MK_SHIFT, C, N, false},
        {true, MK_CONTROL | MK_SHIFT, C, N, false},  // no fallback when a modifier asked
        {true, MK_CONTROL | MK_SHIFT, L | C, L, true},
        {true, MK_LBUTTON, C | M | L, C, true},
        {true, 0, M | L, M, true},
        {true, 0, L, L, true},
        {true, 0, N, N, false},
    };
    RecordingTarget target;
    for (const Case& c : cases) {
        target.SetAllowDrop(c.allow);
        // The argument goes in as the allowed effects and comes out as the chosen one, so it is
        // loaded afresh for each row.
        DWORD effect = c.allowed;
        EXPECT_EQ(c.result, target.QueryDrop(c.keys, &effect)) << c.keys << " " << c.allowed;
        EXPECT_EQ(c.effect, effect) << c.keys << " " << c.allowed;
    }
}

TEST(DropTarget, DragChoosesTheFirstAcceptedFormatAndDropAlwaysAnswersNone) {
    RecordingTarget target;
    target.UseHelper(nullptr);  // the shell's service is optional
    // The target's own order decides: the data offers CF_HDROP first, but CF_BITMAP stands first
    // in this list and is chosen.
    FORMATETC accepted[] = {Format(CF_BITMAP, TYMED_GDI), Format(CF_DIB, TYMED_HGLOBAL), Format(CF_HDROP, TYMED_HGLOBAL)};
    for (FORMATETC& f : accepted) target.AddSuportedFormat(f);

    CIDataObject* data = OfferData({CF_HDROP, CF_BITMAP});
    POINTL pt = {5, 6};
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(E_INVALIDARG, target.DragEnter(nullptr, 0, pt, &effect));
    ASSERT_EQ(S_OK, target.DragEnter(data, MK_CONTROL, pt, &effect));
    EXPECT_TRUE(target.AllowDrop());
    ASSERT_NE(nullptr, target.CurrentFormat());
    EXPECT_EQ(CF_BITMAP, target.CurrentFormat()->cfFormat);
    EXPECT_EQ((DWORD)DROPEFFECT_COPY, effect);
    // DragEnter left only the chosen copy in effect; without the reload DragOver would see move as
    // not allowed.
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(S_OK, target.DragOver(MK_SHIFT, pt, &effect));
    EXPECT_EQ((DWORD)DROPEFFECT_MOVE, effect);

    // Dropped and released by the target: the medium's bitmap is deleted.
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // The refused call must not end the drag: the Drop after it is still expected to deliver
    // CF_BITMAP.
    EXPECT_EQ(E_INVALIDARG, target.Drop(nullptr, MK_CONTROL, pt, &effect));
    ASSERT_EQ(S_OK, target.Drop(data, MK_CONTROL, pt, &effect));
    EXPECT_EQ(1, target.drops);
    EXPECT_EQ(CF_BITMAP, target.droppedFormat);
    EXPECT_EQ((DWORD)DROPEFFECT_COPY, target.effectAtDrop);
    // The source hears DROPEFFECT_NONE even after a successful copy; the effect really chosen is
    // seen by OnDrop alone.
    EXPECT_EQ((DWORD)DROPEFFECT_NONE, effect);
    EXPECT_FALSE(target.AllowDrop());
    EXPECT_EQ(nullptr, target.CurrentFormat());
    EXPECT_FALSE(IsLiveBitmap(target.droppedMedium.hBitmap));

    // Kept by the target (OnDrop false): the bitmap stays alive.
    target.releaseMedium = false;
    effect = DROPEFFECT_COPY;
    target.DragEnter(data, 0, pt, &effect);
    effect = DROPEFFECT_COPY;
    ASSERT_EQ(S_OK, target.Drop(data, 0, pt, &effect));
    EXPECT_EQ(2, target.drops);
    EXPECT_TRUE(IsLiveBitmap(target.droppedMedium.hBitmap));
    DeleteObject(target.droppedMedium.hBitmap);

    // Keys asking for an effect the source does not allow: nothing dropped.
    effect = DROPEFFECT_MOVE;
    target.DragEnter(data, MK_CONTROL, pt, &effect);
    EXPECT_EQ((DWORD)DROPEFFECT_NONE, effect);
    effect = DROPEFFECT_MOVE;
    target.Drop(data, MK_CONTROL, pt, &effect);
    EXPECT_EQ(2, target.drops);
    data->Release();

    // Data without an accepted format: refused, and DragLeave forgets the drag.
    CIDataObject* text = OfferData({CF_TEXT});
    effect = DROPEFFECT_COPY;
    target.DragEnter(text, 0, pt, &effect);
    EXPECT_FALSE(target.AllowDrop());
    EXPECT_EQ(nullptr, target.CurrentFormat());
    EXPECT_EQ((DWORD)DROPEFFECT_NONE, effect);
    effect = DROPEFFECT_COPY;
    target.Drop(text, 0, pt, &effect);
    EXPECT_EQ(2, target.drops);
    // The text drag left nothing to forget, so an accepted CF_DIB sets the state up again before
    // DragLeave has to clear it.
    CIDataObject* dib = OfferData({CF_DIB});
    effect = DROPEFFECT_COPY;
    target.DragEnter(dib, 0, pt, &effect);
    EXPECT_TRUE(target.AllowDrop());
    EXPECT_EQ(S_OK, target.DragLeave());
    EXPECT_FALSE(target.AllowDrop());
    EXPECT_EQ(nullptr, target.CurrentFormat());
    text->Release();
    dib->Release();
}

TEST(DropTarget, TheDragImageServiceFollowsTheDragAndIsReleased) {
    // Declared outside the block so that it outlives the target, whose destructor gives back the
    // reference taken by UseHelper and brings refs from 1 to 0.
    FakeTargetHelper helper;
    HWND window = reinterpret_cast<HWND>(0x1234);
    {
        RecordingTarget target;
        target.UseHelper(&helper);
        target.SetTargetWnd(window);
        // The target has no accepted formats, yet the service is told of each step: it follows the
        // drag, not the outcome.
        CIDataObject* data = OfferData({CF_TEXT});
        POINTL pt = {11, 12};
        DWORD effect = DROPEFFECT_COPY;
        target.DragEnter(data, 0, pt, &effect);
        EXPECT_EQ(window, helper.window);
        pt.x = 20;
        target.DragOver(0, pt, &effect);
        EXPECT_EQ(20, helper.point.x);
        EXPECT_EQ(12, helper.point.y);
        target.DragLeave();
        target.DragEnter(data, 0, pt, &effect);
        target.Drop(data, 0, pt, &effect);
        EXPECT_EQ("enter;over;leave;enter;drop;", helper.calls);
        data->Release();
    }
    EXPECT_EQ(0, helper.refs);
}

TEST(DropSource, QueryContinueDragCancelsDropsOrContinues) {
    // Escape wins over the buttons. Otherwise a held left or right button keeps the drag going,
    // and Control alone is no button, so it counts as released and drops.
    struct Case { BOOL escape; DWORD keys; HRESULT expected; bool dropped; } cases[] = {
        {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL, false},
        {TRUE, 0, DRAGDROP_S_CANCEL, false},
        {FALSE, MK_LBUTTON, S_OK, false},
        {FALSE, MK_RBUTTON | MK_CONTROL, S_OK, false},
        {FALSE, MK_CONTROL, DRAGDROP_S_DROP, true},
        {FALSE, 0, DRAGDROP_S_DROP, true},
    };
    for (const Case& c : cases) {
        // A new source for each row keeps IsDropped from carrying over from the row before.
        auto* source = new CIDropSource;
        source->AddRef();
        EXPECT_EQ(c.expected, source->QueryContinueDrag(c.escape, c.keys)) << c.escape << " " << c.keys;
        EXPECT_EQ(c.dropped, source->IsDropped());
        EXPECT_EQ(DRAGDROP_S_USEDEFAULTCURSORS, source->GiveFeedback(DROPEFFECT_COPY));
        source->Release();
    }
}

TEST(DragSourceHelper, WorksWithOrWithoutTheShellService) {
    CDragSourceHelper helper;
    CIDataObject* data = OfferData({CF_BITMAP});
    POINT hot = {2, 2};
    RECT rect = {0, 0, 4, 3};
    // Without a bitmap the call has to fail whether or not the shell service could be created.
    EXPECT_TRUE(FAILED(helper.InitializeFromBitmap(nullptr, hot, rect, data)));
    HBITMAP image = MakeBitmap(4, 3);
    // The result is not asserted, since it depends on the service; it is used only to settle who
    // deletes the bitmap.
    HRESULT hr = helper.InitializeFromBitmap(image, hot, rect, data);
    if (FAILED(hr)) DeleteObject(image);  // on success the service owns it
    data->Release();
}
