#pragma once
// The icon of an achievement, task or reward: a sprite of the UI's sprite library named by the
// record's icon key. A key the library lacks keeps the picture the template gave the image, so a
// record without its own picture still shows the kind's icon.

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/UISpriteLibrary.h"

namespace zel {

inline void ShowEngagementIcon(engine::ui::Image* image, const std::string& key) {
    if (!image || key.empty()) return;
    if (auto sprite = engine::ui::UISpriteLibrary::Get().Find(key)) image->SetSprite(std::move(sprite));
}

}  // namespace zel
