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
    // The social-media manager's share events, which live in a folder above this one; the app
    // points these at them.
    static inline OnWechatShareSuccessed* shareSucceededEvent = nullptr;
    static inline OnWechatShareFailed* shareFailedEvent = nullptr;

    ZelMainUIController* controller = nullptr;

    void OnCreated() override;
    void RegisterEvents() override;
    void UnregisterEvents() override;

    void OnShareSucceeded(ZelSocialMediaManagerTypes::eWechatSharePurpose purpose);
    void OnShareFailed(ZelSocialMediaManagerTypes::eWechatSharePurpose purpose);
    void OnNoRemoteAudioAssetFound(const std::string& packName);
};

}  // namespace zel
