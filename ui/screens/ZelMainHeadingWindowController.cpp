/*
 * Fills one reusable window with whichever item was tapped and runs that item's action when the
 * window is pressed. OnCreation finds the parts once; after that OnPropertiesSet hands the binding
 * to BuildHeadingPanel, which copies its parameters, sets the texts and starts the picture loads.
 * Those loads finish later, so each carries the value of build_ it was started under and is
 * ignored once a newer build has begun. Globe touch signals switch the window's raycast target off
 * during a gesture and on again after it.
 */
#include "ui/screens/ZelMainHeadingWindowController.h"

#include "content/ZelAddressableManager.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelSignals.h"
#include "ui/widgets/ZelContentPictures.h"
#include "ui/widgets/ZelUIExtensions.h"
#include "ui/frame/ZelUIFind.h"
#include "interaction/ZelSpriteAnimation.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

// The angles are in radians, so pi about y is the half turn. The quaternion is built on the first
// call and reused.
Quat ZelMainHeadingWindowController::FlipXLocalRotation() {
    static const Quat flip = Quat(Vec3(0.0f, glm::pi<float>(), 0.0f));
    return flip;
}

// Parts that are not found stay null, which is why the other methods test them before use.
void ZelMainHeadingWindowController::OnCreation() {
    GameObject& w = GetGameObject();
    rootButton = ui_find::Get<Button>(w, "#rootButton");
    rootMenuImage = ui_find::Get<Image>(w, "#rootMenuImage");
    // The layout group sits on the same object as the button, hence the same id twice.
    rootVLG = ui_find::Get<VerticalLayoutGroup>(w, "#rootButton");
    headingText = ui_find::Get<TextGraphic>(w, "#headingText");
    flagImage = ui_find::Get<Image>(w, "#flagImage");
    placeImageRoot = ui_find::Object(w, "#placeImageRoot");
    placeImage = ui_find::Get<Image>(w, "#placeImage");
    bottomRightImage1 = ui_find::Get<Image>(w, "#bottomRightImage1");
    bottomRightImage2 = ui_find::Get<Image>(w, "#bottomRightImage2");
    tipText = ui_find::Get<TextGraphic>(w, "#tipText");
    arrowImage = ui_find::Get<Image>(w, "#arrowImage");
    debugNextButton = ui_find::Object(w, "#debugNextButton");
    debugPreviousButton = ui_find::Object(w, "#debugPreviousButton");
    if (placeImage) {
        placeImageRT = placeImage->GetGameObject().GetComponent<RectTransform>();
        // The animation component is added if the template has none. It starts disabled and is
        // enabled only by a build whose item has animated frames.
        placeImageAnimation = placeImage->GetGameObject().GetComponent<ZelUIImageSpriteAnimation>();
        if (!placeImageAnimation) placeImageAnimation = placeImage->GetGameObject().AddComponent<ZelUIImageSpriteAnimation>();
        placeImageAnimation->SetEnabled(false);
    }
    if (debugNextButton) debugNextButton->SetActive(false);
    if (debugPreviousButton) debugPreviousButton->SetActive(false);
    ZelWindowController::OnCreated();
}

void ZelMainHeadingWindowController::AddListeners() {
    using W = ZelMainHeadingWindowController;
    ZelWindowController::AddListeners();
    // A drag and a pinch share the two handlers: either one takes the window out of the way of
    // touches, and the end of either puts it back.
    Signals::Get<EarthInteractionSingleTouchMovedSignal>().AddListener(this, &W::OnTouchMoved);
    Signals::Get<EarthInteractionSingleTouchEndedSignal>().AddListener(this, &W::OnTouchEnded);
    Signals::Get<EarthInteractionPinchStartedSignal>().AddListener(this, &W::OnTouchMoved);
    Signals::Get<EarthInteractionPinchEndedSignal>().AddListener(this, &W::OnTouchEnded);
}

void ZelMainHeadingWindowController::OnPropertiesSet() {
    ZelWindowController::OnPropertiesSet();
    BuildHeadingPanel(properties ? properties->DataBinding : nullptr);
}

void ZelMainHeadingWindowController::OnPropertiesSet_AndroidExtra() {
    ZelWindowController::OnPropertiesSet_AndroidExtra();
    // The offset is added to the padding already there, so the flag must stop a second run: a top
    // padding of 8 becomes 38 with the default offset of 30, and would become 68 the next time the
    // properties are set.
    if (ZelDeviceManager::IsPad || doneSettingUpAndroid || !rootVLG) return;
    RectOffset padding = rootVLG->Padding();
    padding.top += PosYAndroidOffset;
    rootVLG->SetPadding(padding);
    doneSettingUpAndroid = true;
}

// The window does not reach into other screens; it announces its showing and hiding by signal, and
// whoever depends on that listens.
void ZelMainHeadingWindowController::WhileShowing() {
    ZelWindowController::WhileShowing();
    Signals::Get<HeadingWindowWhileShowing>().Dispatch();
}

void ZelMainHeadingWindowController::WhileHiding() {
    ZelWindowController::WhileHiding();
    Signals::Get<HeadingWindowWhileHiding>().Dispatch();
}

void ZelMainHeadingWindowController::SetEnableButtonRaycast(bool on) {
    if (rootMenuImage) rootMenuImage->raycastTarget = on;
}

// The callbacks given as `use` capture the window or its images as plain pointers. They may do so
// because `use` runs only after the weak reference has shown that the window still exists and the
// build number that it still shows the same item.
void ZelMainHeadingWindowController::LoadPicture(const ZelSpriteAsset& picture, std::function<void(std::shared_ptr<Sprite>)> use) {
    WeakRef<ZelMainHeadingWindowController> self(this);
    const std::uint64_t build = build_;
    ZelContentPictures::Load(picture.key, [self, build, use = std::move(use)](std::shared_ptr<Sprite> sprite) {
        // A picture for an item the window no longer shows is dropped.
        if (self && self->build_ == build) use(std::move(sprite));
    });
}

void ZelMainHeadingWindowController::BuildHeadingPanel(IZelMainHeadingPanelDataBinding* binding) {
    // Counted up before the null check, so that a build without a binding also drops the pictures
    // still loading for the item before.
    ++build_;
    binding_ = binding;
    // The binding is an interface and need not be a component. A weak reference is empty both for
    // a destroyed component and for a binding that never was one; bindingIsComponent_ tells the
    // two apart when the button is clicked.
    auto* owner = dynamic_cast<Component*>(binding);
    bindingIsComponent_ = owner != nullptr;
    bindingOwner_ = WeakRef<Component>(owner);
    if (!binding) return;
    // A copy is kept because PlacePicture reads it again when a picture arrives, after this call
    // has returned.
    parameters_ = binding->ShowInHeadingPanelUiParameters();
    const HeadingPanelUiParameters& p = parameters_;

    // A badge without a picture is hidden, so one left from the previous item does not remain.
    auto badge = [this](Image* image, const ZelSpriteAsset& picture) {
        if (!image) return;
        image->GetGameObject().SetActive(picture.IsSet());
        if (picture.IsSet()) LoadPicture(picture, [image](std::shared_ptr<Sprite> s) { image->SetSprite(std::move(s)); });
    };
    badge(bottomRightImage1, p.bottomRightImageSprite1);
    badge(bottomRightImage2, p.bottomRightImageSprite2);
    if (headingText) headingText->SetText(p.titleText);
    if (arrowImage) arrowImage->GetGameObject().SetActive(true);
    if (tipText) tipText->SetText(kTipText);

    auto showPlaceSlot = [&](bool place) {
        if (placeImageRoot) placeImageRoot->SetActive(place);
        if (flagImage) flagImage->GetGameObject().SetActive(!place);
    };
    if (!p.willUseSquareImage) {
        showPlaceSlot(false);
        if (flagImage) {
            // Cleared at once, or the previous item's flag would stand under the new title until
            // the load ends.
            flagImage->SetSprite(nullptr);
            LoadPicture(p.stillMarkerSprite, [this](std::shared_ptr<Sprite> s) { flagImage->SetSprite(std::move(s)); });
        }
    } else if (p.stillMarkerSprite.IsSet() || !p.animatedMarkerSprites.empty()) {
        PlacePicture();
        showPlaceSlot(true);
        if (!p.animatedMarkerSprites.empty() && placeImageAnimation) {
            placeImageAnimation->SetEnabled(true);
            // The list gets its full length of empty slots first, because loads may finish in any
            // order: with three frames arriving as 2, 0, 1, each still lands at its own index.
            placeImageAnimation->imageSprites.assign(p.animatedMarkerSprites.size(), nullptr);
            placeImageAnimation->intervalSprite = nullptr;
            placeImageAnimation->speed = p.animatedMarkerAnimationSpeed;
            placeImageAnimation->minInterval = p.animatedMarkerMinInterval;
            placeImageAnimation->maxInterval = p.animatedMarkerMaxInterval;
            placeImageAnimation->Reset();
            for (std::size_t i = 0; i < p.animatedMarkerSprites.size(); ++i)
                LoadPicture(p.animatedMarkerSprites[i], [this, i](std::shared_ptr<Sprite> s) {
                    if (i >= placeImageAnimation->imageSprites.size()) return;
                    placeImageAnimation->imageSprites[i] = std::move(s);
                    // The first frame restarts the animation, which was last reset while its slots
                    // were still empty.
                    if (i == 0) placeImageAnimation->Reset();
                });
            if (p.animatedMarkerIntervalSprite.IsSet())
                LoadPicture(p.animatedMarkerIntervalSprite, [this](std::shared_ptr<Sprite> s) { placeImageAnimation->intervalSprite = std::move(s); });
        } else {
            // A still picture needs the animation off, since both use the same image.
            if (placeImageAnimation) placeImageAnimation->SetEnabled(false);
            if (placeImage) LoadPicture(p.stillMarkerSprite, [this](std::shared_ptr<Sprite> s) { placeImage->SetSprite(std::move(s)); });
        }
    } else if (!p.markerSpriteReference.empty()) {
        if (placeImageAnimation) placeImageAnimation->SetEnabled(false);
        showPlaceSlot(true);
        // Made fully transparent so that the previous item's picture is not seen in the slot
        // during the load; the callback sets the colour back to opaque white together with the new
        // sprite.
        if (placeImage) placeImage->SetColor({0, 0, 0, 0});
        if (ZelAddressableManager::Instance) {
            // This load goes to the addressable manager directly and not through LoadPicture, so
            // it repeats the same weak reference and build check.
            WeakRef<ZelMainHeadingWindowController> self(this);
            const std::uint64_t build = build_;
            ZelAddressableManager::Instance->LoadSpriteAsset(p.markerSpriteReference, [self, build](const AssetHandle<Sprite>& handle) {
                ZelMainHeadingWindowController* w = self.Get();
                // A picture for an item the window no longer shows is dropped.
                if (!w || w->build_ != build || !handle.Succeeded() || !handle.Result() || !w->placeImage) return;
                w->PlacePicture();
                w->placeImage->SetSprite(handle.Result());
                w->placeImage->SetColor({1, 1, 1, 1});
            });
        }
    }
    // Otherwise the picture slots stay as the previous item left them.

    if (placeImage) placeImage->GetGameObject().GetTransform().SetLocalRotation(p.spriteFlipX ? FlipXLocalRotation() : Quat(1, 0, 0, 0));

    if (rootButton) {
        // The button outlives the item. Without the removal each rebuild would add another
        // listener, and one click would run the action several times.
        ButtonExtensions::RemoveAllListenersExceptClickSound(*rootButton);
        rootButton->onClick.AddListener(this, &ZelMainHeadingWindowController::OnRootButtonClicked);
    }
}

// Reads parameters_, so it must run after BuildHeadingPanel has stored the new item's values. An
// offset of x 10 and y 5 gives both corners (10, -5).
void ZelMainHeadingWindowController::PlacePicture() {
    if (!placeImageRT) return;
    const float s = parameters_.headingWindowScale;
    placeImageRT->GetGameObject().GetTransform().SetLocalScale({s, s, s});
    const float x = parameters_.headingWindowOffsetX, y = parameters_.headingWindowOffsetY;
    // Both corners move together: the picture keeps its size, right by x and down by y.
    const Vec2 shift = (x != 0.0f || y != 0.0f) ? Vec2(x, -y) : Vec2(0, 0);
    placeImageRT->SetOffsetMin(shift);
    placeImageRT->SetOffsetMax(shift);
}

void ZelMainHeadingWindowController::OnRootButtonClicked() {
    // A destroyed component leaves binding_ pointing at freed memory, so the weak reference is
    // tested before the pointer is used.
    if (!binding_ || (bindingIsComponent_ && !bindingOwner_)) return;
    // The action is asked for at the click and not stored by the build, so the item can answer
    // with what applies now; an empty one does nothing.
    if (auto action = binding_->HeadingPanelRootButtonClickAction()) action();
}

}  // namespace zel
