// The per-window manager of windowless controls: registry and lifetime,
// message routing, painting, timers, caret, tooltip, balloon, caches, drag
// and drop. One is embedded in every frame, popup and menu window.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "MControl.h"
#include "MTimer.h"
#include "DragDrop.h"
#include "MShadow.h"
#include <list>
#include <map>
#include <set>
#include <vector>

namespace Qelvo {

class MWindow;
class MAirBladder;
class MRichEdit;

// One cached skin image, owned by the paint manager's image cache.
struct QELVO_API ImgResInfo {
    ImgResInfo();
    ~ImgResInfo();
    ImgResInfo(const ImgResInfo&) = delete;
    ImgResInfo& operator=(const ImgResInfo&) = delete;
    Gdiplus::Image* image;  // owned
    int frameWidth;          // image width / frame count
    int frameHeight;         // image height
    int frameCount;          // frame count of the first request
    MString path;            // relative path ("" for a resource)
    UINT resourceId;         // resource id (0 for a path)
};

// One window timer of a control.
struct ControlTimer {
    HWND hwnd;           // the managed window when the timer was made
    UINT key;            // the control's own key
    UINT timerId;        // Win32 timer id on the window
    int killed;          // 1 after KillTimer(control, key); re-armed with the same id
    MControl* control;   // receives the ticks
};

// Window timer ids the manager keeps for itself.
enum {
    TIMER_ID_OVERLAY_HOST = 66,
    TIMER_ID_OVERLAY_FADE = 88,
    TIMER_ID_OVERLAY_PROGRESS = 99,
    TIMER_ID_CARET = 6553,
    CONTROL_TIMER_ID_RANGE = 240,
    TOOLTIP_TOOL_ID = 1313,
};

// Resources of the library's own module.
enum {
    LIB_RES_SCROLL_H_PNG = 101,   // "PNG": horizontal scroll-bar skin, 22 x 20
    LIB_RES_SCROLL_V_PNG = 102,   // "PNG": vertical scroll-bar skin, 12 x 72
    LIB_RES_BUILTIN_FONT = 106,   // "TTF": the built-in TrueType font
};
// Type names of those resources, and the built-in font's family name.
constexpr const wchar_t* LIB_RES_TYPE_PNG = L"PNG";
constexpr const wchar_t* LIB_RES_TYPE_TTF = L"TTF";
constexpr const wchar_t* BUILTIN_FONT_FAMILY = L"Open Sans Semibold";

class QELVO_API PaintManager : public CMTimer, public CIDropTarget {
    friend class ControlListLock;
public:
    PaintManager();
    virtual ~PaintManager();

    // --- CMTimer ---
    using CMTimer::OnMTimer;
    // The window's multimedia tick: runs the registered controls' timers.
    void OnMTimer(UINT id) override;

    // --- CIDropTarget ---
    // A drop on the window: becomes STM_SETIMAGE with a bitmap.
    bool OnDrop(FORMATETC* format, STGMEDIUM& medium, DWORD* effect) override;

    // ===== start and end =====
    // Binds the manager to its window (DC, drop target, scroll skins, built-in font).
    void Init(HWND hwnd, MWindow* owner);
    // Releases everything the window needed; only when initialised.
    void DestroyData();
    // DestroyData when hwnd is the managed window.
    void OnDestroyMessage(HWND hwnd);
    // DestroyData, then 1.
    int PostNcDestroy();

    // ===== control registry =====
    // Constructs a control by class name; kind 0 area, 1 control, other: unregistered.
    MControl* CreateControl(int kind, MObject* parent, LPCWSTR className, UINT id, MRect rect,
                            LPCWSTR text, int a, int b);
    MControl* CreateArea(MObject* parent, LPCWSTR className, UINT id, MRect rect, LPCWSTR text, int a, int b);
    MControl* CreateControl(MObject* parent, LPCWSTR className, UINT id, MRect rect, LPCWSTR text, int a, int b);
    // Controls in list order, then areas, each with its descendants; null on a miss.
    MControl* GetControl(UINT id);
    // Deletes a top-level control (areas are not searched).
    void RemoveControl(MControl* control);
    void ClearAreaControls();
    void ClearControls();
    void ClearAllControls();
    // The live control list.
    std::list<MControl*>* GetControls();
    // The live area list.
    std::list<MControl*>* GetAreas();
    // The owner window object given to Init.
    MWindow* GetMDialog();

    // Drops every reference the manager keeps to control and its descendants
    // (hover, focus, caret owner, tooltip owner, drag source, control timers,
    // multimedia-tick entries). Called once for every control that goes.
    void ForgetControl(MControl* control);
    // Forgets an unlinked control, then deletes it: at once, or after the
    // message or tick that is walking the lists returns.
    void DisposeControl(MControl* control);

    // ===== accessors and window calls =====
    HWND GetPaintWnd();
    HWND GetToolTipWnd();
    HDC GetPaintDC();
    void GetClientRect(MRect& rect);
    void GetWindowRect(MRect& rect);
    void GetClientSize(int& width, int& height);
    void SetCaptionRect(MRect rect);
    void GetCaptionRect(MRect& rect);
    void SetWindowMaxSize(int w, int h);
    void GetWindowManSize(int& w, int& h);
    void SetWindowMixSize(int w, int h);
    void GetWindowMinSize(int& w, int& h);
    HWND SetCapture();
    BOOL ReleaseCapture();
    int IsCaptured();
    void SetLayeredWindow(int layered);
    int IsLayered();
    void EnableWndDrag(int enable);
    LRESULT SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT PostMessageW(UINT msg, WPARAM wParam, LPARAM lParam);
    void SetScrollResID(UINT vertical, UINT horizontal);
    UINT GetScrollVID();
    UINT GetScrollHID();
    COLORREF GetDefaultEnabledColor();
    void SetDefaultEnabledColor(COLORREF colour);
    int IsInitialised() const { return m_bInit; }

    // ===== message routing =====
    // The router: non-zero means answered.
    LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // Tab order and tooltip relay inside a modal loop; 1 when consumed.
    int PreTranslateMessage(MSG* msg);
    void SetFocusControl(MControl* control);
    MControl* GetFocusControl();
    MControl* GetHoverControl();
    MControl* GetNextFocusableControl();
    MControl* GetPrevFocusableControl();

    // ===== painting and repaint =====
    // The WM_PAINT handler; 0 when there is no update region.
    int OnPaint();
    void DrawBackImage(Gdiplus::Graphics& graphics, MRect client);
    void DrawControl(HDC& hdc, MRect clip);
    void DrawCaret(HDC hdc, const MRect& paintRect);
    // Receives a repaint request from a top-level control.
    LRESULT OnControlUpdate(MRect rect, int flag, MControl* control);
    void InvalidateRect(MRect rect, BOOL erase);
    void Invalidate();
    void SetBackMode(enumBackMode mode, int corner);
    void SetBackColor(COLORREF background, COLORREF border);
    COLORREF GetBackColor() const { return m_crBack; }
    int LoadBKImage(MString path);
    int LoadBKImage(UINT id, MString type);
    // Overlay message box.
    void SetMessage(MString text, MRect rect, int fontSize);
    // Overlay with a progress value.
    void SetProgress(int progress, MString text, MRect rect);
    HFONT GetGDIFont();
    void ClearGDIFont();

    // ===== timers, caret, tooltip, balloon, shadow =====
    int SetTimer(MControl* control, UINT key, UINT elapse);
    int KillTimer(MControl* control, UINT key);
    void KillTimer(MControl* control);
    void ClearTimers();
    // While a window-timer tick of control is being run on this thread: 1 and
    // key := the key the control gave SetTimer; otherwise 0 (key untouched).
    int GetRunningTimerKey(MControl* control, UINT& key);
    // Starts the window's multimedia tick (ms apart). Called while the
    // control lock is held (inside a handler), a kill and a start after it
    // run once the outermost walk is over; ticks of a killed id stop at once.
    void SetMTimer(UINT ms);
    void KillMTimer(UINT id);
    void KillMTimer();
    // Registers a control for the window's multimedia ticks (once).
    int AddMTimer(MControl* control);
    int DeleteTimer(MControl* control);
    int CreateCaret(HBITMAP bitmap, int width, int height);
    int SetCaretPos(MRichEdit* owner, int x, int y);
    int ShowCaret(int show);
    MRichEdit* GetCurrentCaretObject();
    void SetTooltip(LPCWSTR text, MRect rect);
    void ClearTooltip();
    int GetTooltipCtrlID();
    void SetTooltipCtrlID(int id);
    int SetAirBladderMsg(LPCWSTR text, POINT pt, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode);
    int ShowAirBladder(int show, int ownerId);
    MAirBladder* GetAirBladder() { return m_pAirBladder; }
    void CreateShadow(int show, bool flag);
    void SetShadowShow(int show);
    int SetSize(int size);
    int SetSharpness(UINT sharpness);
    int SetDarkness(UINT darkness);
    int SetPosition(int x, int y);
    int SetShadowColor(COLORREF colour);
    void SetShadowImage(LPCWSTR path, MRect margins);
    void SetShadowImage(UINT id, MRect margins);
    void DisableShadow(int disable);
    MShadow* GetShadow() { return &m_shadow; }

    // ===== image and font caches =====
    ImgResInfo* AddImgResInfo(LPCWSTR path, int frames);
    ImgResInfo* AddImgResInfo(UINT id, MString type, int frames, int fromApp);
    void ClearImgResInfo();
    void AddGDITempFont(UINT id, MString type);
    Gdiplus::FontFamily* AddTempFont(LPCWSTR name, LPCWSTR filePath);
    Gdiplus::FontFamily* AddTempFont(LPCWSTR name, UINT id);
    Gdiplus::FontFamily* FindTempFont(LPCWSTR name);
    void ClearTempFont();

    // ===== drag and drop =====
    int InitDragDrop();
    HBITMAP GetDropBitmap(MControl* control, MRect rect, DWORD unused);
    HBITMAP GenerateBitmap(MControl* control, MRect rect, DWORD colour);

protected:
    // Router handlers.
    int OnMouseMove(UINT flags, MPoint pt);
    int OnMouseLeave();
    int OnMouseWheel(UINT keys, short delta, MPoint pt);
    int OnLButtonDown(UINT flags, MPoint pt);
    int OnLButtonUp(UINT flags, MPoint pt);
    int OnLButtonDblClk(UINT flags, MPoint pt);
    int OnRButtonDown(UINT flags, MPoint pt);
    int OnRButtonUp(UINT flags, MPoint pt);
    int OnKeyDown(WPARAM vk, LPARAM lParam);
    int OnKeyUp();
    int OnGetMinMaxInfo(MINMAXINFO* info);
    int OnNcActivate(WPARAM active);
    int OnCreate();
    int OnSize();
    int OnMouseHover();
    int OnRButtonDblClk();
    int OnNcHitTest();
    int OnNcCalcSize();
    int OnWindowPosChanging();
    int OnWindowPosChanged(WINDOWPOS* pos);
    int OnNcPaint();
    int OnDestroy();
    // WM_TIMER: caret, overlay and control timers.
    void OnTimerMessage(UINT id);
    // Runs a control drag with the armed drag image (returns when it ends).
    void RunControlDrag();
    // Invalidates rect, or the whole window with erase when layered.
    void InvalidateRule(const MRect& rect);

    // Dispatch depth guard: while a message or tick walks the lists, controls
    // removed from them are deleted only when the walk returns.
    // EnterDispatch takes the control lock and keeps it until LeaveDispatch,
    // which deletes the deferred controls and runs the deferred multimedia-
    // timer calls once the outermost walk is over and the lock is free (call
    // it without holding another Lock on it).
    void EnterDispatch();
    void LeaveDispatch();

protected:
    MWindow* m_pOwner;
    int m_bInit;
    HWND m_hWnd;
    HDC m_hDC;
    COLORREF m_crBack;
    COLORREF m_crBorder;
    MRect m_rcCaption;
    int m_nMaxWidth, m_nMaxHeight;
    int m_nMinWidth, m_nMinHeight;
    POINT m_ptDrag;
    int m_bDragArmed;
    GdiObject<HBITMAP> m_hDragImage;
    int m_bLayered;
    Gdiplus::Image* m_pBackImage;
    int m_nBackWidth, m_nBackHeight;
    MShadow m_shadow;
    MString m_strOverlay;
    int m_nOverlayAlpha;
    int m_nProgressShown, m_nProgressTarget;
    MRect m_rcOverlay;
    UINT m_uMTimerId;
    UINT m_uLastTimerId;
    int m_bActive;
    int m_bMouseTracking;
    int m_bLeftPressed;
    int m_bCaptured;
    int m_bWndDrag;
    UINT m_uScrollVID, m_uScrollHID;
    COLORREF m_crDefaultEnabled;
    MControl* m_pHover;
    MControl* m_pFocus;
    int m_nTooltipOwner;
    HWND m_hTooltip;
    MAirBladder* m_pAirBladder;
    int m_nAirBladderOwner;
    std::list<MControl*> m_areas;
    std::list<MControl*> m_controls;
    std::list<MControl*> m_mtimerControls;
    CriticalSection m_csAreas;
    CriticalSection m_csControls;
    CriticalSection m_csMTimer;
    enumBackMode m_backMode;
    int m_nBackCorner;
    MRect m_rcCaret;
    int m_nCaretPhase;
    int m_bCaretShown;
    MRichEdit* m_pCaretOwner;
    std::map<MString, ImgResInfo*> m_imagesByPath;
    std::map<UINT, ImgResInfo*> m_imagesByAppId;
    std::map<UINT, ImgResInfo*> m_imagesByLibId;
    CriticalSection m_csImages;
    std::list<ControlTimer*> m_timers;
    CriticalSection m_csTimers;
    std::map<MString, Gdiplus::FontFamily*> m_fonts;
    std::list<HANDLE> m_fontResources;
    CriticalSection m_csFonts;
    GdiObject<HFONT> m_hOverlayFont;
    int m_nOverlayFontSize;
    // The back buffer, kept from paint to paint: a 32-bit DIB section of the
    // client size selected into a memory DC. Made anew when the client size
    // changes or the window is initialised again; freed with the window.
    MemorySurface m_backBuffer;
    BYTE* m_pBackBits;

    // Sound-lifetime bookkeeping (guarded by the control lock).
    MControl* m_pDragSource;                 // the control that armed the drag
    std::set<MControl*> m_unregistered;      // kind-2 controls made here
    std::vector<MControl*> m_graveyard;      // unlinked during a walk, deleted after it
    int m_nDispatchDepth;
    // Multimedia-timer calls made while the caller held the control lock,
    // run in order once that lock is free (a kill waits for a tick, and a
    // tick waits for the control lock).
    struct DeferredMTimerCall {
        int op;       // MTIMER_CALL_*
        UINT value;   // timer id or interval
    };
    enum { MTIMER_CALL_KILL_ONE, MTIMER_CALL_KILL_ALL, MTIMER_CALL_START };
    std::vector<DeferredMTimerCall> m_deferredMTimerCalls;
    int m_bDropRegistered;
    DWORD m_dwWndThread;                     // thread of the managed window (0 before Init)
    // The control-timer tick being run (under the control lock), for GetRunningTimerKey.
    MControl* m_pTimerControl;
    UINT m_uTimerKey;

private:
    // --- registry helpers ---
    // Appends control and all its descendants (each child list read under its lock).
    static void CollectTree(MControl* control, std::vector<MControl*>& out);
    // True when controls may be deleted on the calling thread: the window's
    // thread, or any thread before Init.
    bool OnWindowThread() const;
    // Deletes the controls left in the graveyard when no walk is running and
    // the calling thread holds no control lock; else leaves them for later.
    void FlushGraveyard();
    // Records a multimedia-timer call for later when the calling thread
    // holds the control lock (a start only behind a recorded call, to keep
    // the order); false means run it now.
    bool DeferMTimerCall(int op, UINT value);
    // Runs the recorded multimedia-timer calls once the calling thread holds
    // no control lock.
    void RunDeferredMTimerCalls();

private:
    // --- painting and timer helpers ---
    // The caret owner's control focus and its text colour (0x00RRGGBB).
    int CaretOwnerFocused();
    DWORD CaretOwnerColour();
    // Makes the back buffer for a client of width x height unless the kept
    // one has that size; fresh tells that its pixels are all zero. False when
    // it cannot be made.
    bool PrepareBackBuffer(int width, int height, bool& fresh);
    // Frees the back buffer.
    void ReleaseBackBuffer();
    // Draws the overlay box and its centred text into the back buffer.
    void DrawOverlay(Gdiplus::Graphics& graphics, HDC dc);
    // Ticks of the overlay timers 66, 88 and 99.
    void OnOverlayTimer(UINT id);
    // Runs the controls whose live window timer has this id.
    void RunControlTimers(UINT id);
    // The next control-timer id that no overlay timer and no record uses;
    // false when every id of the range is taken. Caller holds the timer lock.
    bool NextControlTimerId(UINT& id);

private:
    // --- routing and drag-and-drop helpers ---
    // Holds the dispatch depth (and with it the control lock) for one scope,
    // so controls removed by a handler are deleted only after the walk.
    class DispatchScope {
    public:
        explicit DispatchScope(PaintManager* pm) : m_pm(pm) { m_pm->EnterDispatch(); }
        ~DispatchScope() { m_pm->LeaveDispatch(); }
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;
    private:
        PaintManager* m_pm;
    };
    // True while control is still an entry of the control list.
    bool IsListed(MControl* control);
    // Forgets an armed control drag: flag, source control and drag image.
    void DisarmDrag();
    // A press away from the focused control takes its focus away.
    void DropFocusOffHover();
    // A release or double click for the hover: handler runs when the hover
    // is visible and responsive (else the hover goes), and the hover goes
    // when the point was outside it before the handler ran.
    void ReleaseOnHover(int (MControl::*handler)(UINT, MPoint), UINT flags, MPoint pt);
    // WM_COMMAND and colour messages sent back to the child they came from.
    LRESULT ReflectToChild(UINT msg, WPARAM wParam, LPARAM lParam);
    // Hands a dropped picture to the window (STM_SETIMAGE); the window owns it.
    void SendDropImage(HBITMAP bitmap);
    // Draws control onto a canvas of canvasW x canvasH and copies the part
    // at (x, y) of w x h into a new 32-bit DIB section (null on failure),
    // filled with fill when its alpha is not 0. Frame caches the drawing
    // made over the bare canvas are marked stale again.
    HBITMAP RenderControlDib(MControl* control, int canvasW, int canvasH, int x, int y, int w, int h,
                             DWORD fill);
};

} // namespace Qelvo
