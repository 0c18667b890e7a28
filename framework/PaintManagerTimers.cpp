// PaintManager: window timers of controls, the window's multimedia ticks,
// the WM_TIMER dispatch (caret blink, overlay, control timers), the painted
// caret and the window's tooltip.
#include "PaintManager.h"
#include "PaintInternals.h"
#include "Folders.h"
#include <algorithm>
#include <vector>

namespace Qelvo {

namespace {

// The tooltip's window class (also used as its window name).
constexpr const wchar_t* TOOLTIP_CLASS = L"tooltips_class32";
constexpr int TOOLTIP_MAX_WIDTH = 256;
constexpr COLORREF TOOLTIP_BACK_COLOUR = 0xF5F5F5;
// Code page whose tooltips get their own margins.
constexpr UINT TOOLTIP_MARGIN_CODE_PAGE = 936;
constexpr RECT TOOLTIP_MARGINS = {2, 3, 0, 0};

bool WindowAlive(HWND hwnd) { return hwnd && ::IsWindow(hwnd); }

// Multimedia ticks that gave their turn to a waiting thread, for the tests.
volatile LONG s_skippedTickTurns = 0;

// The description of the window's single tool.
TOOLINFOW ToolInfo(HWND owner, UINT flags, LPCWSTR text) {
    TOOLINFOW ti = {};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.uFlags = flags;
    ti.hwnd = owner;
    ti.uId = TOOLTIP_TOOL_ID;
    ti.lpszText = const_cast<LPWSTR>(text);
    return ti;
}

} // namespace

// ===== control timers =====

bool PaintManager::NextControlTimerId(UINT& id) {
    for (UINT tries = 0; tries < CONTROL_TIMER_ID_RANGE; ++tries) {
        UINT candidate = (m_uLastTimerId + 1) % CONTROL_TIMER_ID_RANGE;
        m_uLastTimerId = candidate;
        // 0 is skipped too: a window timer of id 0 cannot be told from a refusal.
        if (candidate == 0 || candidate == TIMER_ID_OVERLAY_HOST || candidate == TIMER_ID_OVERLAY_FADE ||
            candidate == TIMER_ID_OVERLAY_PROGRESS)
            continue;
        bool held = false;
        for (ControlTimer* t : m_timers)
            if (t->hwnd == m_hWnd && t->timerId == candidate) { held = true; break; }
        if (held) continue;
        id = candidate;
        return true;
    }
    return false;
}

int PaintManager::SetTimer(MControl* control, UINT key, UINT elapse) {
    if (!control || !WindowAlive(m_hWnd)) return 0;
    Lock lock(m_csTimers);
    for (ControlTimer* t : m_timers) {
        if (t->control != control || t->hwnd != m_hWnd || t->key != key) continue;
        if (!t->killed) return 0; // already running
        if (!::SetTimer(m_hWnd, t->timerId, elapse, nullptr)) return 0;
        t->killed = 0;
        return 1;
    }
    UINT id = 0;
    if (!NextControlTimerId(id)) return 0;
    if (!::SetTimer(m_hWnd, id, elapse, nullptr)) return 0;
    m_timers.push_back(new ControlTimer{m_hWnd, key, id, 0, control});
    return 1;
}

int PaintManager::KillTimer(MControl* control, UINT key) {
    Lock lock(m_csTimers);
    for (ControlTimer* t : m_timers) {
        if (t->control != control || t->hwnd != m_hWnd || t->key != key || t->killed) continue;
        if (WindowAlive(m_hWnd)) ::KillTimer(m_hWnd, t->timerId);
        t->killed = 1; // kept, so the next SetTimer re-arms the same id
        return 1;
    }
    return 0;
}

void PaintManager::KillTimer(MControl* control) {
    Lock lock(m_csTimers);
    const bool window = WindowAlive(m_hWnd);
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        ControlTimer* t = *it;
        if (t->control != control || t->hwnd != m_hWnd) {
            ++it;
            continue;
        }
        if (!t->killed && window) ::KillTimer(m_hWnd, t->timerId);
        delete t;
        it = m_timers.erase(it);
    }
}

void PaintManager::ClearTimers() {
    Lock lock(m_csTimers);
    const bool window = WindowAlive(m_hWnd);
    for (ControlTimer* t : m_timers) {
        if (t->hwnd == m_hWnd && !t->killed && window) ::KillTimer(m_hWnd, t->timerId);
        delete t;
    }
    m_timers.clear();
}

int PaintManager::GetRunningTimerKey(MControl* control, UINT& key) {
    // The record is written and read under the control lock, so a tick on
    // another thread never sees this thread's record.
    if (!control || control != m_pTimerControl || !m_csControls.IsHeldByCaller()) return 0;
    key = m_uTimerKey;
    return 1;
}

void PaintManager::RunControlTimers(UINT id) {
    std::vector<MControl*> targets;
    {
        Lock lock(m_csTimers);
        for (ControlTimer* t : m_timers)
            if (t->hwnd == m_hWnd && t->timerId == id && !t->killed && t->control) targets.push_back(t->control);
    }
    if (targets.empty()) return;
    // The timer lock is a leaf: the handlers run under the control lock, as
    // message handlers do, and each is checked again right before it runs (an
    // earlier handler may have killed it or removed its control).
    EnterDispatch(); // takes the control lock until LeaveDispatch
    for (MControl* control : targets) {
        bool live = false;
        UINT key = 0;
        {
            Lock lock(m_csTimers);
            for (ControlTimer* t : m_timers)
                if (t->hwnd == m_hWnd && t->timerId == id && !t->killed && t->control == control) {
                    live = true;
                    key = t->key;
                    break;
                }
        }
        if (!live) continue;
        MControl* outerControl = m_pTimerControl;
        const UINT outerKey = m_uTimerKey;
        m_pTimerControl = control;
        m_uTimerKey = key;
        control->OnTimer();
        m_pTimerControl = outerControl;
        m_uTimerKey = outerKey;
    }
    LeaveDispatch();
}

// ===== WM_TIMER dispatch =====

void PaintManager::OnTimerMessage(UINT id) {
    switch (id) {
    case TIMER_ID_CARET:
        if (WindowAlive(m_hWnd)) InvalidateRule(m_rcCaret);
        m_nCaretPhase = m_nCaretPhase ? 0 : 1;
        return;
    case TIMER_ID_OVERLAY_HOST:
    case TIMER_ID_OVERLAY_FADE:
    case TIMER_ID_OVERLAY_PROGRESS:
        OnOverlayTimer(id);
        return;
    default:
        RunControlTimers(id);
        return;
    }
}

void PaintManager::OnOverlayTimer(UINT id) {
    const bool window = WindowAlive(m_hWnd);
    switch (id) {
    case TIMER_ID_OVERLAY_HOST:
        // The host's request to fade the overlay out.
        if (window) {
            ::KillTimer(m_hWnd, TIMER_ID_OVERLAY_HOST);
            ::SetTimer(m_hWnd, TIMER_ID_OVERLAY_FADE, OVERLAY_FADE_INTERVAL_MS, nullptr);
        }
        break;
    case TIMER_ID_OVERLAY_FADE:
        m_nOverlayAlpha -= OVERLAY_FADE_STEP;
        if (m_nOverlayAlpha < OVERLAY_FADE_END) {
            m_nOverlayAlpha = 0;
            m_nProgressShown = 0;
            if (window) ::KillTimer(m_hWnd, TIMER_ID_OVERLAY_FADE);
            Invalidate();
        }
        InvalidateRect(m_rcOverlay, FALSE);
        break;
    case TIMER_ID_OVERLAY_PROGRESS:
        m_nProgressShown += OVERLAY_PROGRESS_STEP;
        if (m_nProgressShown >= m_nProgressTarget && window) ::KillTimer(m_hWnd, TIMER_ID_OVERLAY_PROGRESS);
        InvalidateRect(m_rcOverlay, FALSE);
        if (m_nProgressShown >= OVERLAY_PROGRESS_DONE && window)
            ::SetTimer(m_hWnd, TIMER_ID_OVERLAY_FADE, OVERLAY_FADE_INTERVAL_MS, nullptr);
        break;
    default:
        break;
    }
}

// ===== multimedia ticks =====

LONG MTimerSkippedTurns() { return s_skippedTickTurns; }

bool PaintManager::DeferMTimerCall(int op, UINT value) {
    if (!m_csControls.IsHeldByCaller()) return false;
    // The caller holds the control lock, so the list is ours to change.
    if (op == MTIMER_CALL_START && m_deferredMTimerCalls.empty()) return false;
    m_deferredMTimerCalls.push_back(DeferredMTimerCall{op, value});
    return true;
}

void PaintManager::RunDeferredMTimerCalls() {
    if (m_csControls.IsHeldByCaller()) return;
    std::vector<DeferredMTimerCall> calls;
    {
        Lock lock(m_csControls);
        calls.swap(m_deferredMTimerCalls);
    }
    for (const DeferredMTimerCall& call : calls) {
        switch (call.op) {
        case MTIMER_CALL_KILL_ONE:
            CMTimer::KillTimer(call.value);
            break;
        case MTIMER_CALL_KILL_ALL:
            CMTimer::KillTimer();
            break;
        case MTIMER_CALL_START:
            m_uMTimerId = CMTimer::SetTimer(call.value, MString(), 0);
            break;
        default:
            break;
        }
    }
}

void PaintManager::SetMTimer(UINT ms) {
    if (DeferMTimerCall(MTIMER_CALL_START, ms)) return;
    m_uMTimerId = CMTimer::SetTimer(ms, MString(), 0);
}

void PaintManager::KillMTimer(UINT id) {
    // A tick already on its way sees the id is no longer the window's.
    if (id == m_uMTimerId) m_uMTimerId = 0;
    // The kill waits for a tick in progress, which may be waiting for the
    // control lock: with that lock held, it runs after the walk.
    if (DeferMTimerCall(MTIMER_CALL_KILL_ONE, id)) return;
    CMTimer::KillTimer(id);
}

void PaintManager::KillMTimer() {
    m_uMTimerId = 0;
    if (DeferMTimerCall(MTIMER_CALL_KILL_ALL, 0)) return;
    CMTimer::KillTimer();
}

int PaintManager::AddMTimer(MControl* control) {
    Lock lock(m_csMTimer);
    if (control && std::find(m_mtimerControls.begin(), m_mtimerControls.end(), control) == m_mtimerControls.end())
        m_mtimerControls.push_back(control);
    return 1;
}

int PaintManager::DeleteTimer(MControl* control) {
    Lock lock(m_csMTimer);
    auto it = std::find(m_mtimerControls.begin(), m_mtimerControls.end(), control);
    if (it == m_mtimerControls.end()) return 0;
    m_mtimerControls.erase(it);
    MControl::NoteUnlink(&m_mtimerControls, control);
    return 1;
}

void PaintManager::OnMTimer(UINT id) {
    if (id == 0 || id != m_uMTimerId) return;
    // The window's thread goes first. A timer thread whose handlers fill most
    // of the period would otherwise take the lock again the moment it lets it
    // go, and the window's thread could wait for seconds: a tick that finds
    // another thread waiting for (or taking) the control lock or the tick
    // list's lets it have them and skips its turn; the next period runs as
    // usual.
    if (m_csControls.IsWanted() || m_csMTimer.IsWanted()) {
        InterlockedIncrement(&s_skippedTickTurns);
        return;
    }
    // Same order as the router: the control lock first, so removals on the
    // user-interface thread wait for the tick and deletions made by a
    // handler wait until the walk is over.
    EnterDispatch(); // takes the control lock until LeaveDispatch
    // The timer may have been killed while this tick waited for the lock.
    if (id == m_uMTimerId) {
        Lock ticks(m_csMTimer);
        // A control unregistered by an earlier handler is skipped.
        MControl::WalkSnapshot(m_mtimerControls, [](MControl* control) {
            if (control->IsRunTimer() && control->IsVisible() && control->IsParentVisible()) control->OnTimer();
            return false;
        });
    }
    LeaveDispatch();
}

// ===== caret =====

int PaintManager::CreateCaret(HBITMAP bitmap, int width, int height) {
    ::CreateCaret(m_hWnd, bitmap, width, height);
    m_rcCaret.right = m_rcCaret.left + width;
    m_rcCaret.bottom = m_rcCaret.top + height;
    return 1;
}

int PaintManager::SetCaretPos(MRichEdit* owner, int x, int y) {
    if (!::SetCaretPos(x, y)) return 0;
    m_pCaretOwner = owner;
    const MRect old = m_rcCaret;
    m_rcCaret.OffsetRect(x - m_rcCaret.left, y - m_rcCaret.top);
    InvalidateRule(old);
    InvalidateRule(m_rcCaret);
    return 1;
}

int PaintManager::ShowCaret(int show) {
    show = show ? 1 : 0;
    if (show == m_bCaretShown) return 1;
    m_bCaretShown = show;
    const bool window = WindowAlive(m_hWnd);
    if (show) {
        if (window) ::SetTimer(m_hWnd, TIMER_ID_CARET, ::GetCaretBlinkTime(), nullptr);
        if (m_nCaretPhase == 0) {
            InvalidateRule(m_rcCaret);
            m_nCaretPhase = 1;
        }
    } else {
        if (window) ::KillTimer(m_hWnd, TIMER_ID_CARET);
        if (m_nCaretPhase == 1) InvalidateRule(m_rcCaret);
        m_nCaretPhase = 0;
    }
    return 1;
}

MRichEdit* PaintManager::GetCurrentCaretObject() { return m_pCaretOwner; }

// ===== tooltip =====

void PaintManager::SetTooltip(LPCWSTR text, MRect /*rect*/) {
    const bool tooltip = WindowAlive(m_hTooltip);
    if (!text || !*text) {
        if (tooltip) {
            TOOLINFOW ti = ToolInfo(m_hWnd, TTF_TRACK | TTF_ABSOLUTE | TTF_PARSELINKS, L"");
            ::SendMessageW(m_hTooltip, TTM_UPDATETIPTEXTW, 0, (LPARAM)&ti);
            ::SendMessageW(m_hTooltip, TTM_TRACKACTIVATE, FALSE, (LPARAM)&ti);
        }
        return;
    }
    if (tooltip) {
        TOOLINFOW ti = ToolInfo(m_hWnd, TTF_TRACK | TTF_ABSOLUTE | TTF_PARSELINKS, text);
        ::SendMessageW(m_hTooltip, TTM_UPDATETIPTEXTW, 0, (LPARAM)&ti);
        ::SendMessageW(m_hTooltip, TTM_TRACKACTIVATE, TRUE, (LPARAM)&ti);
        return;
    }
    if (!WindowAlive(m_hWnd)) return;
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    // A handle left from a window that died is replaced; the new one lives
    // until the manager's destructor.
    m_hTooltip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIP_CLASS, TOOLTIP_CLASS, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                   GetLibraryModule(), nullptr);
    if (!m_hTooltip) return;
    ::SendMessageW(m_hTooltip, TTM_SETMAXTIPWIDTH, 0, TOOLTIP_MAX_WIDTH);
    ::SendMessageW(m_hTooltip, TTM_SETTIPBKCOLOR, TOOLTIP_BACK_COLOUR, 0);
    TOOLINFOW add = ToolInfo(m_hWnd, TTF_PARSELINKS, L"");
    ::GetClientRect(m_hWnd, &add.rect);
    ::SendMessageW(m_hTooltip, TTM_ADDTOOLW, 0, (LPARAM)&add);
    TOOLINFOW ti = ToolInfo(m_hWnd, TTF_TRACK | TTF_ABSOLUTE | TTF_PARSELINKS, text);
    ::SendMessageW(m_hTooltip, TTM_UPDATETIPTEXTW, 0, (LPARAM)&ti);
    if (::GetACP() == TOOLTIP_MARGIN_CODE_PAGE) {
        RECT margins = TOOLTIP_MARGINS;
        ::SendMessageW(m_hTooltip, TTM_SETMARGIN, 0, (LPARAM)&margins);
    }
    ::SendMessageW(m_hTooltip, TTM_TRACKACTIVATE, TRUE, (LPARAM)&ti);
}

void PaintManager::ClearTooltip() {
    if (WindowAlive(m_hTooltip)) {
        TOOLINFOW ti = ToolInfo(m_hWnd, TTF_TRACK | TTF_ABSOLUTE | TTF_PARSELINKS, L"");
        ::SendMessageW(m_hTooltip, TTM_UPDATETIPTEXTW, 0, (LPARAM)&ti);
        ::SendMessageW(m_hTooltip, TTM_TRACKACTIVATE, FALSE, (LPARAM)&ti);
    }
    m_nTooltipOwner = 0;
}

int PaintManager::GetTooltipCtrlID() { return m_nTooltipOwner; }

void PaintManager::SetTooltipCtrlID(int id) { m_nTooltipOwner = id; }

} // namespace Qelvo
