/*
 * Swaps sprites to show a two-state value. The toggler family receives the state through
 * OnActiveChanged, called directly or through a bound event, and subclasses add a text or outline
 * change on top of the base sprite swap. ZelToggleSprites instead listens to the Toggle on its own
 * object and takes its "on" sprite from whatever the background shows at creation.
 */
#include "ui/widgets/ZelSpriteToggler.h"

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/widgets/ZelAnimatedEffects.h"
#include "engine/ui/UIProperties.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

void ZelSpriteToggler::OnActiveChanged(bool active) {
    if (Image* image = targetImage.Get()) image->SetSprite(active ? activeSprite : inactiveSprite);
}

// The listener is a non-virtual handler that calls the virtual OnActiveChanged, so subclasses need
// no binding of their own. UnBindAction must name the same object and handler to match this entry.
void ZelSpriteToggler::BindAction(Event<bool>& action) { action.AddListener(this, &ZelSpriteToggler::HandleActiveChanged); }

void ZelSpriteToggler::UnBindAction(Event<bool>& action) { action.RemoveListener(this, &ZelSpriteToggler::HandleActiveChanged); }

void ZelReadDescriptionSpriteToggler::OnActiveChanged(bool active) {
    ZelSpriteToggler::OnActiveChanged(active);
    if (Text* t = text.Get()) t->SetText(active ? "停止朗读" : "开始朗读");
}

void ZelAnimatableOutlinedSpriteToggler::OnActiveChanged(bool active) {
    ZelSpriteToggler::OnActiveChanged(active);
    // Either outline may be unset; each is switched on its own.
    if (Outline* o = outline.Get()) o->SetEnabled(active);
    if (ZelAnimatedOutline* a = animatedOutline.Get()) a->SetEnabled(active);
}

void ZelToggleSprites::OnCreated() { CreatedByEngine(); }

void ZelToggleSprites::OnCreation() {
    toggle_ = GetGameObject().GetComponent<Toggle>();
    background_ = TargetBackground ? TargetBackground : WeakRef<Image>(GetGameObject().GetComponentInChildren<Image>(true));
    // The sprite must be read before OnToggleChanged first runs, because an off toggle replaces it
    // with Inactive and the "on" picture would be lost.
    if (Image* bg = background_.Get()) activeSprite_ = bg->GetSprite();
    if (Toggle* t = toggle_.Get()) t->onValueChanged.AddListener(this, &ZelToggleSprites::OnToggleChanged);
}

void ZelToggleSprites::OnStarted() {
    RunCreation();
    // Applies the starting state by hand, as the listener is there for changes; creation has to
    // run first to fill in the toggle, background and sprite.
    if (Toggle* t = toggle_.Get()) OnToggleChanged(t->IsOn());
}

void ZelToggleSprites::OnToggleChanged(bool on) {
    if (Image* bg = background_.Get()) bg->SetSprite(on ? activeSprite_ : Inactive);
}

// ---- Template properties ----

template <class P>
void ZelSpriteToggler::DescribeProperties(P& p) {
    p.Field("inactiveSprite", &ZelSpriteToggler::inactiveSprite).Field("activeSprite", &ZelSpriteToggler::activeSprite);
    p.Ref("targetImage", &ZelSpriteToggler::targetImage);
}
// The template's body is in this source file, so other files can link to this version only if it
// is instantiated here. The subclasses' versions are instantiated by their calls below.
template void ZelSpriteToggler::DescribeProperties(engine::ui::UIProperties<ZelSpriteToggler>&);

void ZelReadDescriptionSpriteToggler::DescribeProperties(engine::ui::UIProperties<ZelReadDescriptionSpriteToggler>& p) {
    ZelSpriteToggler::DescribeProperties(p);
    p.Ref("text", &ZelReadDescriptionSpriteToggler::text);
}

void ZelAnimatableOutlinedSpriteToggler::DescribeProperties(engine::ui::UIProperties<ZelAnimatableOutlinedSpriteToggler>& p) {
    ZelSpriteToggler::DescribeProperties(p);
    p.Ref("outline", &ZelAnimatableOutlinedSpriteToggler::outline).Ref("animatedOutline", &ZelAnimatableOutlinedSpriteToggler::animatedOutline);
}

void ZelToggleSprites::DescribeProperties(engine::ui::UIProperties<ZelToggleSprites>& p) {
    p.Field("Inactive", &ZelToggleSprites::Inactive).Ref("TargetBackground", &ZelToggleSprites::TargetBackground);
}

}  // namespace zel
