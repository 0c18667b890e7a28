// Construction of controls by class name: the tables behind the window's
// factory (PaintManager::CreateControl) and the panel's (MPanel::CreateControl).
// These only construct; registering the new control is the caller's job.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "MControl.h"

namespace Qelvo {

// Builds one class from the factory's arguments, mapping text, a and b onto its constructor.
using ControlConstructor = MControl* (*)(MObject* parent, UINT id, MRect rect, LPCWSTR text, int a, int b);

// Which factories accept a class name.
enum ControlFactoryKind { FACTORY_FRAME = 1, FACTORY_PANEL = 2, FACTORY_BOTH = FACTORY_FRAME | FACTORY_PANEL };

// One accepted class name; make is null while the class is not built into the library.
struct ControlFactoryEntry {
    LPCWSTR name;
    int factories;  // ControlFactoryKind bits
    ControlConstructor make;
};

// Constructs the class named className (exact, case-sensitive) for the window's factory;
// null for a null, empty or unknown name or a class that is not built.
QELVO_API MControl* CreateFrameControl(LPCWSTR className, MObject* parent, UINT id, MRect rect, LPCWSTR text,
                                       int a, int b);
// The same for the panel's factory.
QELVO_API MControl* CreatePanelControl(LPCWSTR className, MObject* parent, UINT id, MRect rect, LPCWSTR text,
                                       int a, int b);
// Every class name of both factories, in lookup order; count receives the number of entries.
QELVO_API const ControlFactoryEntry* GetControlFactoryTable(int& count);

} // namespace Qelvo
