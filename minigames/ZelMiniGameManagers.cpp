#include "minigames/ZelMiniGameManagers.h"
