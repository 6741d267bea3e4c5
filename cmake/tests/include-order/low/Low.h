#pragma once
// Wrong: a lower folder includes a higher one.
#include "high/High.h"
