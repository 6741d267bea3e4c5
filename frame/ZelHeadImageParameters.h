#pragma once
// What a head-image request names: the pair of interface images it fills (a sprite image for the
// default picture and a raw image for the real one), the user and picture address, the sign-in
// platform and the default pictures. The screens build it; the head-image loader of the
// engagement folder (TryLoadHeadImageSignal) fills the pair.

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "frame/signals/SignalPayloads.h"

namespace zel {

// The default pictures (editor-set).
class ZelLogInUserHeadImageSetting {
public:
    std::shared_ptr<engine::Sprite> defaultHeadSprite;
    std::shared_ptr<engine::Sprite> appleUserHeadSprite;
    std::shared_ptr<engine::Sprite> huaweiUserDefaultHeadSprite;
};

class ZelLogInUserHeadImageLoaderTypes::LoadHeadImageParameters {
public:
    LoadHeadImageParameters() = default;
    // platform: weixin 1, apple 2, huawei 3, else 0 (as CvnASUser::Platform).
    LoadHeadImageParameters(std::string userId, std::string profileUrl, int platform, engine::ui::Image* defaultImage,
                            engine::ui::RawImage* realHeadImage, std::shared_ptr<ZelLogInUserHeadImageSetting> setting)
        : defaultImage(defaultImage),
          realHeadImage(realHeadImage),
          userId(std::move(userId)),
          profileUrl(std::move(profileUrl)),
          platform(platform),
          setting(std::move(setting)) {}

    engine::WeakRef<engine::ui::Image> defaultImage;
    engine::WeakRef<engine::ui::RawImage> realHeadImage;
    std::string userId;
    std::string profileUrl;
    int platform = 0;
    std::shared_ptr<ZelLogInUserHeadImageSetting> setting;
};

}  // namespace zel
