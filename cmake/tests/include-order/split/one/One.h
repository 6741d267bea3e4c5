#pragma once
#include "low/Low.h"
// Wrong: a sub-folder includes a later sub-folder of its folder.
#include "split/two/Two.h"
