#pragma once
// Sprite togglers: an image that shows which of two states a button is in (narration on or off,
// a leaderboard choice, an expanded row), and a toggle that swaps its background sprite.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ui/frame/ZelTemplateCreation.h"

namespace zel::engine::ui {
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel::engine {
class Sprite;
}
namespace zel::engine::ui {
class Image;
class Outline;
class Text;
class Toggle;
}  // namespace zel::engine::ui

namespace zel {

class ZelAnimatedOutline;

class ZelSpriteToggler : public engine::Component {
public:
    // The properties a UI template may set, for this class and its subclasses (engine/ui/UIProperties.h).
    template <class P>
    static void DescribeProperties(P& p);
    std::shared_ptr<engine::Sprite> inactiveSprite;
    std::shared_ptr<engine::Sprite> activeSprite;
    engine::WeakRef<engine::ui::Image> targetImage;

    virtual void OnActiveChanged(bool active);
    // Adds this toggler (its most derived OnActiveChanged) to a caller's state action; UnBindAction
    // takes it off again.
    void BindAction(engine::Event<bool>& action);
    void UnBindAction(engine::Event<bool>& action);

private:
    void HandleActiveChanged(bool active) { OnActiveChanged(active); }
};

// Also names the narration button's action: "停止朗读" while reading, "开始朗读" otherwise.
class ZelReadDescriptionSpriteToggler : public ZelSpriteToggler {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelReadDescriptionSpriteToggler>& p);
    engine::WeakRef<engine::ui::Text> text;
    void OnActiveChanged(bool active) override;
};

// Also shows an outline (and its pulse) exactly while active.
class ZelAnimatableOutlinedSpriteToggler : public ZelSpriteToggler {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelAnimatableOutlinedSpriteToggler>& p);
    engine::WeakRef<engine::ui::Outline> outline;
    engine::WeakRef<ZelAnimatedOutline> animatedOutline;
    void OnActiveChanged(bool active) override;
};

// A toggle whose background shows its own sprite while on and `Inactive` while off.
class ZelToggleSprites : public engine::Component, public ZelTemplateCreation {
public:
    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelToggleSprites>& p);
    std::shared_ptr<engine::Sprite> Inactive;
    // The background; the first image among the descendants when not set.
    engine::WeakRef<engine::ui::Image> TargetBackground;

    void OnCreated() override;
    void OnStarted() override;

    engine::ui::Toggle* GetToggle() const { return toggle_.Get(); }
    engine::ui::Image* Background() const { return background_.Get(); }
    const std::shared_ptr<engine::Sprite>& ActiveSprite() const { return activeSprite_; }

protected:
    void OnCreation() override;

private:
    void OnToggleChanged(bool on);
    engine::WeakRef<engine::ui::Toggle> toggle_;
    engine::WeakRef<engine::ui::Image> background_;
    std::shared_ptr<engine::Sprite> activeSprite_;
};

}  // namespace zel
