#pragma once
#include "split/two/Two.h"
#include "low/Low.h"
