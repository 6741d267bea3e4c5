#pragma once
// The atlas's label rows are content records; the screen-space labels below this folder hold them.
#include "content/ZelDbRecordHistoryAtlasLabel.h"
