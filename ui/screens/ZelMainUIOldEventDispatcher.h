#pragma once
// The globe scene's event bridge: share results become toasts (and the quiz's help answer), a
// narration pack that is not downloaded becomes a dialog leading to the download window.

#include <string>

#include "frame/ZelManagerBase.h"
#include "frame/ZelSignals.h"

namespace zel {

class ZelMainUIController;

class ZelMainUIOldEventDispatcher : public ZelManagerBase {
public:
    ZelMainUIController* controller = nullptr;

    void OnCreated() override;
    void RegisterEvents() override;
    void UnregisterEvents() override;

    void OnShareSucceeded(ZelSocialMediaManagerTypes::eWechatSharePurpose purpose);
    void OnShareFailed(ZelSocialMediaManagerTypes::eWechatSharePurpose purpose);
    void OnNoRemoteAudioAssetFound(const std::string& packName);
};

}  // namespace zel
