#pragma once
// Owns the pools of the screen-space items (history labels, historical place boxes, primordial
// event boxes) and fills each pool the first time a theme that needs it begins, so the other
// themes never pay for them. A filled pool stays filled for the scene.

#include "engine/core/Object.h"
#include "frame/ZelSharedEnums.h"
#include "frame/ZelSingletonManager.h"
#include "sdk/core/CvnObjectPool.h"

namespace zel {

class ZelMainSceneScreenSpaceItemManager : public ZelSingletonManager<ZelMainSceneScreenSpaceItemManager> {
public:
    // Editor-set pools (their templates and sizes too); each should not fill itself at start.
    engine::WeakRef<Corvana::Core::CvnObjectPool> historyAtlasLabelsPool;
    engine::WeakRef<Corvana::Core::CvnObjectPool> historyPlaceItemBoxPool;
    engine::WeakRef<Corvana::Core::CvnObjectPool> primordialEventItemBoxPool;

    void AddListeners() override;

private:
    void UpdateOnThemeChangeBegan(eEarthTheme newTheme);
};

}  // namespace zel
