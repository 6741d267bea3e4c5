#pragma once
// What both quiz result windows show each time they open: the player's display name (cut to a width
// of 8), the head image of the signed-in user (the default picture for a guest) and one to three
// stars.

#include <array>
#include <memory>

#include "engine/ui/UIProperties.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class Sprite;
}
namespace zel::engine::ui {
class Button;
class Image;
class RawImage;
class TextGraphic;
}  // namespace zel::engine::ui

namespace Corvana::WebService::AccountService {
class CvnASUser;
}

namespace zel {

// Asks the head-image loader for a user's picture into the two head views (the default picture for
// none), the quiz windows' way.
void RequestQuizHeadImage(const Corvana::WebService::AccountService::CvnASUser* user, engine::ui::Image* defaultHead,
                          engine::ui::RawImage* realHead, const std::shared_ptr<engine::Sprite>& defaultSprite);

class ZelQuizResultWindowBase : public ZelWindowController<>, public ZelTemplateCreation {
public:
    template <class P>
    static void DescribeProperties(P& p) {
        ZelWindowController<>::DescribeProperties(p);
        p.Field("checkedSprite", &ZelQuizResultWindowBase::checkedSprite)
            .Field("uncheckedSprite", &ZelQuizResultWindowBase::uncheckedSprite)
            .Field("defaultHeadSprite", &ZelQuizResultWindowBase::defaultHeadSprite);
    }

    std::array<engine::ui::Image*, 3> markerImages{};
    engine::ui::Image* defaultHeadImage = nullptr;
    engine::ui::RawImage* realHeadImage = nullptr;
    engine::ui::TextGraphic* nameText = nullptr;
    std::shared_ptr<engine::Sprite> checkedSprite;
    std::shared_ptr<engine::Sprite> uncheckedSprite;
    std::shared_ptr<engine::Sprite> defaultHeadSprite;

    void OnCreated() override { CreatedByEngine(); }
    // The first `stars` pictures checked, the others not.
    void ShowStars(int stars);
    int CheckedStars() const;

protected:
    // Finds the shared parts (#star0..2, #defaultHead, #realHead, #nameText); the window's own
    // parts are found by FindParts before the listeners are added.
    void OnCreation() override;
    virtual void FindParts() = 0;
    // The name and the head image.
    void ShowPlayer();
};

}  // namespace zel
