// The display's own resolution, which a form applies to its windows at
// their first showing (see Forms.h).
#include <windows.h>

#include "platform/Graphics.h"

// For now the windows keep the design's 96 dpi and the layouts the
// screen's text-height rule.
int Platform::DisplayPixelsPerInch() { return TDisplayScale::DesignPixelsPerInch; }
