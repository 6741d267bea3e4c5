#pragma once
// The record the quiz match window opens with: no fields, the match shown is the quiz manager's
// active mode.

#include "frame/ZelWindowProperties.h"

namespace zel {

class ZelMainQuizMatchWindowProperties : public ZelNewWindowProperties {};

}  // namespace zel
