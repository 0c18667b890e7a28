// The drop shadow of a frame window.
#pragma once
#include "QelvoDefs.h"

namespace Qelvo {

class PaintManager;

class QELVO_API MShadow {
public:
    MShadow();
    virtual ~MShadow();
};

} // namespace Qelvo
