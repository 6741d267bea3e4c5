#pragma once
// Fills a pair of interface images with a user's head image: the picture saved on the device when
// there is one, otherwise downloaded once into the account manager's head image folder, otherwise
// a default picture that depends on the sign-in platform. It hears TryLoadHeadImageSignal and stops
// its downloads on HeadImageLoaderStopAllCoroutinesSignal while it exists (the scene's UI hosts it).
//
// Only http and https addresses are downloaded, at most 2 MiB, and only a JPEG is shown.

#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "frame/ZelHeadImageParameters.h"
#include "frame/ZelSignals.h"

namespace zel {

class ZelLogInUserHeadImageLoader : public engine::Component {
public:
    using LoadHeadImageParameters = ZelLogInUserHeadImageLoaderTypes::LoadHeadImageParameters;
    static constexpr std::size_t kMaxHeadImageBytes = 2 * 1024 * 1024;

    void OnCreated() override;
    void OnDestroyed() override;

    void TryLoadRealHeadImage(const LoadHeadImageParameters& parameters);
    void LoadSavedHeadImage(const LoadHeadImageParameters& parameters);
    void LoadDefaultHeadImage(const LoadHeadImageParameters& parameters);

    // An http or https address with a host.
    static bool IsDownloadableAddress(const std::string& address);

    void OnTryLoadHeadImage(LoadHeadImageParameters& parameters) { TryLoadRealHeadImage(parameters); }
    void OnStopAllRoutines() { StopAllRoutines(); }

private:
    static void ShowRealSlot(const LoadHeadImageParameters& parameters);
};

}  // namespace zel
