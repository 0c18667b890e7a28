/*
 * Works out once, at construction, which of the two critical sections to take, then enters and
 * leaves that same pair through Retake and Release.
 */
#include "ControlListLock.h"
#include "MControl.h"
#include "PaintManager.h"

namespace Qelvo {

CriticalSection& ControlListLock::WindowLock(PaintManager& manager) { return manager.m_csControls; }

void ControlListLock::Targets(PaintManager* manager, MControl* owner, CriticalSection*& window,
                              CriticalSection*& own) {
    own = owner ? &owner->m_csControls : nullptr;
    window = nullptr;
    if (manager && !(own && own->IsHeldByCaller())) window = &WindowLock(*manager);
}

ControlListLock::ControlListLock(PaintManager* manager, MControl* owner) : m_held(false) {
    Targets(manager, owner, m_window, m_own);
    Retake();
}

ControlListLock::~ControlListLock() { Release(); }

void ControlListLock::Release() {
    // m_held turns a second Release, such as the destructor's after an explicit one, into a no-op,
    // so no lock is left twice.
    if (!m_held) return;
    if (m_own) m_own->Leave();
    if (m_window) m_window->Leave();
    m_held = false;
}

void ControlListLock::Retake() {
    if (m_held) return;
    if (m_window) m_window->Enter();
    if (m_own) m_own->Enter();
    m_held = true;
}

} // namespace Qelvo
