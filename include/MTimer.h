// Periodic multimedia timers whose ticks become virtual calls. Ticks arrive on
// the system's multimedia timer thread.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include <list>

// One multimedia timer of a CMTimer.
struct TimerInfo {
    UINT id;                 // timeSetEvent's id (0 when refused)
    Qelvo::MString name;     // name given to SetTimer
    int applicationFlag;     // non-zero: ticks also reach the named OnMTimer
};

// Owner of multimedia timers. Killing a timer waits for a tick in progress
// (TIME_KILL_SYNCHRONOUS), so after KillTimer returns no tick of it runs.
// Ticks call the derived class's handlers, so a derived class kills its
// timers in its own destructor (or earlier): once ~CMTimer has begun, the
// handlers of the derived class are gone.
class QELVO_API CMTimer {
public:
    // No entries; joins the process's list of timer owners.
    CMTimer();
    // Kills every timer (waiting for a tick in progress), gives back this
    // object's raised timer resolution and leaves the list of owners.
    ~CMTimer();

    // Tick of an entry with the application flag, after OnMTimer(id).
    virtual void OnMTimer(UINT id, Qelvo::MString name);
    // Tick of every entry.
    virtual void OnMTimer(UINT id) = 0;

    // Starts a periodic timer; returns its id, 0 when the system refused.
    UINT SetTimer(UINT ms, Qelvo::MString name, int applicationFlag);
    // Kills the first entry with that id; returns the number of entries left.
    int KillTimer(UINT id);
    // Kills the first entry of that name; returns the number of entries left.
    int KillTimer(Qelvo::MString name);
    // Kills every entry.
    void KillTimer();
    // 1 when an entry has that id / name.
    int GetTimerIsRun(UINT id);
    int GetTimerIsRun(Qelvo::MString name);
    // The name of the first entry with that id, else "".
    Qelvo::MString GetTimerName(UINT id);
    // The application flag of the first entry with that id, else 0.
    int IsAppTimer(UINT id);
    // The first live owner holding an entry with that id, else null.
    static CMTimer* GetMTimer(UINT id);
    // The callback given to timeSetEvent.
    static void CALLBACK TimerCallProc(UINT id, UINT msg, DWORD_PTR user, DWORD_PTR, DWORD_PTR);
    // The resolution used for a device's period range: max(periodMin, 1),
    // then at most periodMax.
    static UINT ResolutionFromCaps(UINT periodMin, UINT periodMax);

    // The timer resolution has been computed (from the device's capabilities).
    static int m_bIsTmierOK;
    // Timer resolution in milliseconds.
    static UINT m_uAccuracy;

private:
    // Kills without holding the entry lock (the kill waits for the tick).
    static void KillEvent(UINT id);

    std::list<TimerInfo> m_timers;
    Qelvo::CriticalSection m_csTimers;
    // 1 while this object holds one timeBeginPeriod of the process.
    int m_bPeriodHeld;
};
