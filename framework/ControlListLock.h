// The lock of one control list, taken in the library's lock order (see
// QelvoDefs.h): the window's control lock first, then the owning control's own
// control lock. Framework code that walks a list it does not own (the group
// check, a panel's child walks) takes it here, so the order is written once.
#pragma once
#include "QelvoDefs.h"
#include "QelvoHandles.h"

namespace Qelvo {

class MControl;
class PaintManager;

class QELVO_API ControlListLock {
public:
    // Takes the lock of owner's control list, or of the window's top-level
    // list when owner is null; manager may be null (no window lock then).
    ControlListLock(PaintManager* manager, MControl* owner);
    ~ControlListLock();
    ControlListLock(const ControlListLock&) = delete;
    ControlListLock& operator=(const ControlListLock&) = delete;

    // Gives both locks back, for a call that must run unlocked.
    void Release();
    // Takes them again, in order, after Release.
    void Retake();

    // The two locks to take for owner's list (either may come back null). A
    // thread that already holds the owner's lock gets no window lock: taking
    // it after the owner's would reverse the order.
    static void Targets(PaintManager* manager, MControl* owner, CriticalSection*& window, CriticalSection*& own);
    // The window's control lock.
    static CriticalSection& WindowLock(PaintManager& manager);

private:
    CriticalSection* m_window;
    CriticalSection* m_own;
    bool m_held;
};

} // namespace Qelvo
