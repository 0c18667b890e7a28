// Multimedia timers: entries per owner, the process's list of owners and the
// tick callback that runs on the system's timer thread.
#include "MTimer.h"
#include <algorithm>

using Qelvo::CriticalSection;
using Qelvo::Lock;
using Qelvo::MString;

int CMTimer::m_bIsTmierOK = 0;
UINT CMTimer::m_uAccuracy = 1;

namespace {

// Every live CMTimer, with its own lock. The lock is taken before an owner's
// entry lock (GetMTimer), never after it. Built on first use so owners made
// by other static initialisers find it ready.
struct TimerOwners {
    CriticalSection lock;
    std::list<CMTimer*> owners;
};

TimerOwners& s_timerList() {
    static TimerOwners list;
    return list;
}

// Removes the first entry that matches under the entry lock; gives its id
// (0 when none matched, or the system refused it) and the number left.
template <class Match>
int TakeFirst(std::list<TimerInfo>& timers, CriticalSection& cs, Match match, UINT& id) {
    Lock lock(cs);
    id = 0;
    auto it = std::find_if(timers.begin(), timers.end(), match);
    if (it != timers.end()) {
        id = it->id;
        timers.erase(it);
    }
    return (int)timers.size();
}

} // namespace

CMTimer::CMTimer() : m_bPeriodHeld(0) {
    TimerOwners& list = s_timerList();
    Lock lock(list.lock);
    list.owners.push_back(this);
}

CMTimer::~CMTimer() {
    KillTimer();
    if (m_bPeriodHeld) {
        timeEndPeriod(m_uAccuracy);
        m_bPeriodHeld = 0;
    }
    TimerOwners& list = s_timerList();
    Lock lock(list.lock);
    list.owners.remove(this);
}

void CMTimer::OnMTimer(UINT, MString) {}

UINT CMTimer::ResolutionFromCaps(UINT periodMin, UINT periodMax) {
    return std::min(std::max(periodMin, 1u), periodMax);
}

UINT CMTimer::SetTimer(UINT ms, MString name, int applicationFlag) {
    {
        // The resolution is computed once for the process; the owners' lock
        // keeps two threads from computing it at the same time.
        TimerOwners& list = s_timerList();
        Lock lock(list.lock);
        if (!m_bIsTmierOK) {
            TIMECAPS caps = {};
            if (timeGetDevCaps(&caps, sizeof(caps)) == TIMERR_NOERROR) {
                m_uAccuracy = ResolutionFromCaps(caps.wPeriodMin, caps.wPeriodMax);
                m_bIsTmierOK = 1;
            }
        }
    }
    // Each owner raises the resolution once and lowers it once, in its
    // destructor, so the process's calls stay balanced.
    if (m_bIsTmierOK && !m_bPeriodHeld && timeBeginPeriod(m_uAccuracy) == TIMERR_NOERROR)
        m_bPeriodHeld = 1;

    UINT id = timeSetEvent(ms, m_uAccuracy, &CMTimer::TimerCallProc, (DWORD_PTR)this,
                           TIME_PERIODIC | TIME_CALLBACK_FUNCTION | TIME_KILL_SYNCHRONOUS);
    Lock lock(m_csTimers);
    m_timers.push_back(TimerInfo{id, name, applicationFlag});
    return id;
}

void CMTimer::KillEvent(UINT id) {
    if (id != 0) timeKillEvent(id);
}

int CMTimer::KillTimer(UINT id) {
    UINT gone = 0;
    int left = TakeFirst(m_timers, m_csTimers, [id](const TimerInfo& t) { return t.id == id; }, gone);
    KillEvent(gone);
    return left;
}

int CMTimer::KillTimer(MString name) {
    UINT gone = 0;
    int left = TakeFirst(m_timers, m_csTimers, [&name](const TimerInfo& t) { return t.name == name; }, gone);
    KillEvent(gone);
    return left;
}

void CMTimer::KillTimer() {
    std::list<TimerInfo> gone;
    {
        Lock lock(m_csTimers);
        gone.swap(m_timers);
    }
    for (const TimerInfo& t : gone) KillEvent(t.id);
}

int CMTimer::GetTimerIsRun(UINT id) {
    Lock lock(m_csTimers);
    for (const TimerInfo& t : m_timers)
        if (t.id == id) return 1;
    return 0;
}

int CMTimer::GetTimerIsRun(MString name) {
    Lock lock(m_csTimers);
    for (const TimerInfo& t : m_timers)
        if (t.name == name) return 1;
    return 0;
}

MString CMTimer::GetTimerName(UINT id) {
    Lock lock(m_csTimers);
    for (const TimerInfo& t : m_timers)
        if (t.id == id) return t.name;
    return MString(L"");
}

int CMTimer::IsAppTimer(UINT id) {
    Lock lock(m_csTimers);
    for (const TimerInfo& t : m_timers)
        if (t.id == id) return t.applicationFlag;
    return 0;
}

CMTimer* CMTimer::GetMTimer(UINT id) {
    TimerOwners& list = s_timerList();
    Lock lock(list.lock);
    for (CMTimer* owner : list.owners)
        if (owner->GetTimerIsRun(id)) return owner;
    return nullptr;
}

void CALLBACK CMTimer::TimerCallProc(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    CMTimer* owner = reinterpret_cast<CMTimer*>(user);
    if (!owner) return;
    // Read the entry in one go, then call the handlers with no lock held:
    // they take the paint manager's locks, and a kill waits for this tick.
    // A tick with no entry is dropped: it came before SetTimer recorded the
    // id (the owner does not know the id yet) or after KillTimer removed it.
    bool live = false;
    int application = 0;
    MString name;
    {
        Lock lock(owner->m_csTimers);
        for (const TimerInfo& t : owner->m_timers) {
            if (t.id == id) {
                live = true;
                application = t.applicationFlag;
                name = t.name;
                break;
            }
        }
    }
    if (!live) return;
    owner->OnMTimer(id);
    if (application) owner->OnMTimer(id, name);
}
