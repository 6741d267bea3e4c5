#pragma once
#include "split/one/One.h"
