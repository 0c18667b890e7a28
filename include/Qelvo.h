// Everything a host includes: the library's public headers.
#pragma once
#include "QelvoDefs.h"
#include "MString.h"
#include "QelvoHandles.h"
#include "Manager.h"
#include "MWindow.h"
#include "MRender.h"
#include "MControl.h"
#include "MTimer.h"
#include "DragDrop.h"
#include "MShadow.h"
#include "PaintManager.h"
#include "MDialog.h"
