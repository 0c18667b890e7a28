// The drop shadow of a frame window: a click-through, per-pixel-alpha popup
// that sits behind its parent and follows it (it subclasses the parent), and
// shows either a computed soft shadow of the parent's shape or a nine-grid
// skin image stretched around it.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include <map>
#include <memory>

namespace Qelvo {

class PaintManager;

class QELVO_API MShadow {
public:
    // Hidden, not attached; the default size, sharpness, darkness and offset.
    MShadow();
    // Unsubclasses a parent that is still alive, leaves the shadow map and
    // destroys the shadow window.
    virtual ~MShadow();
    MShadow(const MShadow&) = delete;
    MShadow& operator=(const MShadow&) = delete;

    // Registers the "ShadowWnd" class unless done already (or when forced); 1 when it tried.
    static int Initialize(HINSTANCE instance, bool force);
    // Makes the shadow window for the paint manager's window and subclasses
    // that window; nothing while show is 0 or when that window already has a shadow.
    void Create(PaintManager* manager);

    // The show setting: nothing is made or drawn while it is 0.
    void ShowShadow(int show);
    int IsShowShadow() const;
    // While non-zero the shadow is hidden and ignores its parent.
    void DisableShadow(int disable);
    int IsDisableShadow() const;

    // Growth beyond the parent, -35 to 35 (0: no computed shadow); 0 when refused.
    int SetSize(int size);
    // Width of the soft edge, 0 to 35; 0 when refused.
    int SetSharpness(UINT sharpness);
    // Alpha of the solid part, 0 to 255; 0 when refused.
    int SetDarkness(UINT darkness);
    // Shift against the parent, each -35 to 35; 0 (nothing stored) when refused.
    int SetPosition(int x, int y);
    // Colour of the computed shadow (0x00RRGGBB); 1.
    int SetColor(DWORD colour);
    // Uses a skin-folder image as the shadow; 1 when it loaded, 0 otherwise.
    int SetImage(LPCWSTR path);
    // Uses a "PNG" resource of the host's module as the shadow; 1 when it loaded, 0 otherwise.
    int SetImage(UINT id);
    // Nine-grid margins of the image, also how far it extends; 0 (nothing stored)
    // when one is negative or above 256 (ShadowMath::kMaxShadowMargin).
    int SetShadowCorner(RECT margins);
    // Gives other this shadow's settings; 1.
    int CopyShadow(MShadow* other);
    // Each colour byte times alpha / 255; the top byte 0.
    static DWORD PreMultiply(DWORD colour, BYTE alpha);

    // Redraws and places the shadow of parent.
    void Update(HWND parent);
    // Computes the soft shadow of parent (window rectangle parentRect) into a
    // cleared bottom-up 32-bit bitmap of (width + 2 size) x (height + 2 size).
    void MakeShadow(DWORD* pixels, HWND parent, RECT parentRect);
    // Renders the shadow of parent into surface (a new 32-bit DIB) and gives
    // the shadow window's screen rectangle; 0 when there is nothing to draw
    // or a side of the bitmap would exceed 32767 pixels.
    int DrawShadowBitmap(HWND parent, MemorySurface& surface, RECT& placement);
    // The parent's subclass procedure.
    static LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // The shadow window (null before Create and after its parent is destroyed).
    HWND GetShadowWnd() const { return m_hWnd; }
    // The subclassed parent (null when detached).
    HWND GetParentWnd() const { return m_hParent; }
    // Status flags: 1 enabled, 2 shown, 4 parent visible.
    BYTE GetStatus() const { return m_status; }
    // The stored settings, as the setters above left them.
    int GetSize() const { return m_nSize; }
    UINT GetSharpness() const { return m_nSharpness; }
    UINT GetDarkness() const { return m_nDarkness; }
    int GetXOffset() const { return m_nxOffset; }
    int GetYOffset() const { return m_nyOffset; }
    DWORD GetColor() const { return m_color; }
    int IsUseImage() const { return m_bUseImage; }
    RECT GetShadowCorner() const { return m_rcMargins; }
    // 1 while a redraw waits for the parent's next WM_PAINT.
    int IsUpdatePending() const { return m_bUpdate; }

    // Every parent window with its shadow (UI threads only).
    static std::map<HWND, MShadow*>& GetShadowMap();

private:
    // Keeps image (when GDI+ could read it) as the shadow image, updates; 1 when kept.
    int AdoptImage(Gdiplus::Image* image);
    // Updates when the window exists and is shown.
    void UpdateIfShown();
    // Moves the shadow window to its place against the parent, behind it.
    void FollowParent(HWND parent);
    // Shows the shadow window without activation and marks it shown.
    void ShowShadowWindow();
    // Hides the shadow window and marks it not shown.
    void HideShadowWindow();
    // Leaves the map and restores the parent's procedure; when another was
    // subclassed over ours, leaves a forwarder unless the parent is going.
    void Detach(bool parentGoing);
    // Handles one parent message before it goes on.
    void OnParentMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    PaintManager* m_pManager;
    HWND m_hWnd;
    WNDPROC m_pOldProc;
    BYTE m_status;
    int m_bUseImage;
    int m_bShow;
    int m_bDisabled;
    std::unique_ptr<Gdiplus::Image> m_pImage;
    int m_nImageWidth, m_nImageHeight;
    BYTE m_nDarkness;
    BYTE m_nSharpness;
    signed char m_nSize;
    signed char m_nxOffset, m_nyOffset;
    WORD m_wLastWidth, m_wLastHeight;
    int m_bUpdate;
    DWORD m_color;
    MString m_strImagePath;
    UINT m_uImageId;
    RECT m_rcMargins;
    HWND m_hParent;  // the subclassed parent window

    static bool s_bHasInit;
};

} // namespace Qelvo
