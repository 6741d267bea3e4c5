#pragma once
// The quiz service; the start-up form is its singleton.

#include "frame/ZelSingletonManager.h"

namespace zel {

class ZelQuizManager : public ZelSingletonManager<ZelQuizManager> {};

}  // namespace zel
