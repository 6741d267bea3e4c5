#include "audio/ZelSoundManager.h"

namespace zel {

void ZelSoundManager::RegisterEvents() { sfx_onScreenTapped.AddListener(this, &ZelSoundManager::PlayScreenTappedEffect); }

void ZelSoundManager::UnregisterEvents() { sfx_onScreenTapped.RemoveListener(this, &ZelSoundManager::PlayScreenTappedEffect); }

}  // namespace zel
