// The balloon and loading section: a button-like control with the frame's
// balloon tip below it (a click shows it again), and the loading window
// beside the frame with its logo, animation and close button.
#include "Gallery.h"
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qelvo;

namespace Gallery {

namespace {

constexpr UINT BALLOON_ANCHOR_ID = 300;
// Shows the balloon and opens the loading window once the frame is placed.
constexpr UINT SHOW_TIMER_KEY = 1;
constexpr UINT SHOW_DELAY_MS = 300;
constexpr int LOADING_WIDTH = 400, LOADING_HEIGHT = 300, LOADING_GAP = 16;
constexpr COLORREF CAPTION_COLOUR = RGB(0xB8, 0xD3, 0xEF);
constexpr COLORREF BOX_COLOUR = RGB(0x2A, 0x3A, 0x50);
constexpr COLORREF BOX_FRAME_COLOUR = RGB(0x78, 0xA6, 0xD8);
const wchar_t* const LOADING_BACK_FILE = L"gallery_loading_bk.png";
const wchar_t* const BALLOON_TEXT = L"A balloon tip below its control\nclick the box to show it again";

// Writes an animated GIF: GDI+ encodes single frames only, so the bytes are
// made here with 8-bit LZW codes and frequent clear codes (the code width
// never grows). index(frame, x, y) picks one of four palette colours.
template <class F>
void WriteGif(const MString& path, int frames, int w, int h, F index) {
    std::vector<unsigned char> g;
    auto put16 = [&](int v) { g.push_back((unsigned char)(v & 0xFF)); g.push_back((unsigned char)(v >> 8)); };
    const char* header = "GIF89a";
    g.insert(g.end(), header, header + 6);
    put16(w);
    put16(h);
    g.push_back(0xF6); // a global table of 128 colours
    g.push_back(0);
    g.push_back(0);
    const unsigned char palette[4][3] = {{0xF4, 0xF6, 0xFA}, {0xC8, 0xD8, 0xEC}, {0x78, 0xA6, 0xD8}, {0x2A, 0x5A, 0x9A}};
    for (int i = 0; i < 128; ++i) g.insert(g.end(), palette[i % 4], palette[i % 4] + 3);
    const unsigned char loop[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                                  0x03, 0x01, 0x00, 0x00, 0x00};
    g.insert(g.end(), loop, loop + sizeof(loop));
    for (int f = 0; f < frames; ++f) {
        const unsigned char control[] = {0x21, 0xF9, 0x04, 0x00, 0x04, 0x00, 0x00, 0x00};
        g.insert(g.end(), control, control + sizeof(control));
        g.push_back(0x2C);
        put16(0);
        put16(0);
        put16(w);
        put16(h);
        g.push_back(0);
        g.push_back(7);
        std::vector<unsigned char> codes;
        for (int i = 0; i < w * h; ++i) {
            if (i % 100 == 0) codes.push_back(128);
            codes.push_back((unsigned char)index(f, i % w, i / w));
        }
        codes.push_back(129);
        for (size_t at = 0; at < codes.size(); at += 255) {
            size_t n = codes.size() - at < 255 ? codes.size() - at : 255;
            g.push_back((unsigned char)n);
            g.insert(g.end(), codes.begin() + at, codes.begin() + at + n);
        }
        g.push_back(0);
    }
    g.push_back(0x3B);
    FILE* file = _wfopen(path, L"wb");
    if (!file) return;
    fwrite(g.data(), 1, g.size(), file);
    fclose(file);
}

// The balloon's skin and the loading window's images.
void WriteBalloonSkins() {
    MString skin = GetSkinFolder();
    CreateDirectoryW(skin, nullptr);
    WritePng(skin + AIRBLADDER_BK_IMAGE, 24, 24, [](int x, int y) {
        bool corner = (x < 3 || x > 20) && (y < 3 || y > 20);
        return corner ? 0x00000000u : 0xE0304A6Au;
    });
    WritePng(skin + LOADING_BACK_FILE, 30, 30, [](int x, int y) {
        // A white card whose rim fades to light blue.
        int rim = std::min(std::min(x, y), std::min(29 - x, 29 - y));
        return rim < 2 ? 0xFFC8D8ECu : 0xF8FFFFFFu;
    });
    // Four close-button frames side by side: normal, hover, pressed, disabled.
    const DWORD crosses[4] = {0xFF6A7A90, 0xFFD84848, 0xFF902020, 0xFFB0B0B0};
    WritePng(skin + LOADING_CLOSE_IMAGE, 80, 20, [&](int x, int y) {
        int fx = x % 20 - 10, fy = y - 10;
        bool cross = (fx == fy || fx == -fy || fx + 1 == fy || fx + 1 == -fy) && fx > -6 && fx < 6;
        return cross ? crosses[x / 20] : 0u;
    });
    CreateDirectoryW(skin + L"logo", nullptr);
    WritePng(skin + LOADING_LOGO_IMAGE, 160, 40, [](int x, int y) {
        // Bars rising from left to right, dark to light blue.
        int bar = x / 12, height = 6 + bar * 2;
        bool on = (x % 12) < 8 && y >= 36 - height && y < 36;
        DWORD shade = (DWORD)(0x2A + bar * 8);
        return on ? 0xFF000000u | (shade << 16) | ((shade + 0x30) << 8) | 0xC8u : 0u;
    });
    CreateDirectoryW(skin + L"loading", nullptr);
    // Twelve frames of a bright block running along a track.
    WriteGif(skin + LOADING_GIF_IMAGE, 12, 96, 24, [](int f, int x, int y) {
        if (y < 10 || y > 13) return 0;
        int block = x / 8;
        return block == f ? 3 : block == (f + 11) % 12 ? 2 : 1;
    });
}

// A box to anchor the balloon to; it also owns the loading window.
class BalloonAnchor : public MControl {
public:
    BalloonAnchor(MObject* parent, MDialog& frame, MRect rect)
        : MControl(parent, BALLOON_ANCHOR_ID, rect, 1, 1, 1), m_frame(frame) {
        LOGFONTW lf = {};
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
        lstrcpynW(lf.lfFaceName, Manager::GetFontName(), LF_FACESIZE);
        lf.lfHeight = -14;
        m_font.Reset(CreateFontIndirectW(&lf));
    }
    ~BalloonAnchor() override { delete m_pLoading; }

    // Shows the frame's balloon below the box, centred.
    void ShowBalloon() {
        m_frame.SetAirBladderMsg(BALLOON_TEXT, m_frame.GetAirBladderPoint(this, 1), AIRBLADDER_TYPE_KEEP);
    }

    // Opens the loading window to the right of the frame.
    void OpenLoading() {
        if (m_pLoading) return;
        RECT frame = {};
        m_frame.GetWindowRect(&frame);
        m_pLoading = new LoadingWnd();
        m_pLoading->LoadBKImage(LOADING_BACK_FILE);
        MRect at(frame.right + LOADING_GAP, frame.top, frame.right + LOADING_GAP + LOADING_WIDTH,
                 frame.top + LOADING_HEIGHT);
        m_pLoading->CreateDlg(m_frame.GetSafeHwnd(), at);
    }

    // --- MControl ---
    int DrawControl(HDC& hdc, MRect) override {
        MRect caption(m_rcControl.left, m_rcControl.top, m_rcControl.right, m_rcControl.top + 20);
        MRender::DrawTextW(hdc, caption, L"Balloon tip and loading window", CAPTION_COLOUR, m_font,
                           DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        MRect box(m_rcControl.left, m_rcControl.top + 24, m_rcControl.right, m_rcControl.bottom);
        MRender::FillSolidRect(hdc, &box, BOX_FRAME_COLOUR);
        box.DeflateRect(1, 1);
        MRender::FillSolidRect(hdc, &box, BOX_COLOUR);
        MRender::DrawTextW(hdc, box, L"Click for the balloon", CAPTION_COLOUR, m_font,
                           DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        return 1;
    }
    int OnControlLButtonDown(UINT, MPoint) override {
        ShowBalloon();
        return 1;
    }
    int OnControlTimer() override {
        GetManager()->KillTimer(this, SHOW_TIMER_KEY);
        // The loading window first: the balloon hides when another window takes the focus.
        OpenLoading();
        ShowBalloon();
        return 1;
    }

private:
    MDialog& m_frame;
    GdiObject<HFONT> m_font;
    LoadingWnd* m_pLoading = nullptr;
};

} // namespace

void BuildBalloonSection(MDialog& frame, MRect area) {
    WriteBalloonSkins();
    auto* anchor = new BalloonAnchor(&frame, frame, MRect(area.left, area.top, area.left + 260, area.top + 64));
    AddOwnControl(frame, anchor);
    frame.GetPaintManager()->SetTimer(anchor, SHOW_TIMER_KEY, SHOW_DELAY_MS);
}

} // namespace Gallery
