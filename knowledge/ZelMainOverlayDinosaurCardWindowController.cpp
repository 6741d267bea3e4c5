/*
 * Fills the dinosaur card and keeps late results off it. Each showing starts a routine that picks
 * a background, waits a frame, sizes the dialog and then writes texts, diet icons and the two rows
 * of equivalents, while pictures arrive later through load callbacks. A build number advances when
 * a card is built and when the window hides; the background and dinosaur picture callbacks compare
 * it and drop what belongs to an earlier card. The tables behind the rows are computed once at
 * creation from shared settings, so those must be in place first. The roar button only sends a
 * signal, and its face follows the sound manager's status.
 */
#include "knowledge/ZelMainOverlayDinosaurCardWindowController.h"

#include <utility>

#include "audio/ZelSoundManager.h"
#include "content/ZelGeochronologicUnit.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/core/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelSignals.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelContentPictures.h"
#include "ui/widgets/ZelSpriteToggler.h"
#include "ui/widgets/ZelUIExtensions.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

namespace {

// Constructed at first use, so the setter and the getter share one object without depending on the
// order in which static objects are initialised.
ZelDinosaurCardSettings& Values() {
    static ZelDinosaurCardSettings values;
    return values;
}

void SetText(TextGraphic* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// The result points into sprites, so the caller must keep that object alive while it uses the
// pointer. Null means that the icon has nothing to show.
const ZelSpriteAsset* SpriteOf(ZelDinosaurCardFacts::DietIcon icon, const ZelDinosaurCardServices::DietSprites& sprites) {
    switch (icon) {
        case ZelDinosaurCardFacts::DietIcon::Herbivore: return &sprites.herbivore;
        case ZelDinosaurCardFacts::DietIcon::Carnivore: return &sprites.carnivore;
        case ZelDinosaurCardFacts::DietIcon::Piscivore: return &sprites.piscivore;
        case ZelDinosaurCardFacts::DietIcon::Hidden: break;
    }
    return nullptr;
}

}  // namespace

// Call this before a card window is created. OnCreation turns the representatives into tables
// once, while UpdateRow reads the icon list afresh, and a row's index must mean the same entry in
// both.
void ZelMainOverlayDinosaurCardWindowController::SetEditorValues(ZelDinosaurCardSettings settings) { Values() = std::move(settings); }
const ZelDinosaurCardSettings& ZelMainOverlayDinosaurCardWindowController::EditorValues() { return Values(); }

void ZelMainOverlayDinosaurCardWindowController::DescribeProperties(UIProperties<ZelMainOverlayDinosaurCardWindowController>& p) {
    ZelWindowController::DescribeProperties(p);
    p.Field("aspectRatio", &ZelMainOverlayDinosaurCardWindowController::aspectRatio)
        .Field("phoneWidthMargin", &ZelMainOverlayDinosaurCardWindowController::phoneWidthMargin)
        .Field("padHeightMargin", &ZelMainOverlayDinosaurCardWindowController::padHeightMargin)
        .Field("dinoCardLengthWeightEqivIconTemplate", &ZelMainOverlayDinosaurCardWindowController::dinoCardLengthWeightEqivIconTemplate);
}

void ZelMainOverlayDinosaurCardWindowController::OnCreation() {
    GameObject& root = GetGameObject();
    backgroundImage = ui_find::Get<Image>(root, "#backgroundImage");
    dialogRectTransform = ui_find::Get<RectTransform>(root, "#dialog");
    titleCnText = ui_find::Get<TextGraphic>(root, "#titleCnText");
    titleEnText = ui_find::Get<TextGraphic>(root, "#titleEnText");
    orderText = ui_find::Get<TextGraphic>(root, "#orderText");
    diet0Icon = ui_find::Get<Image>(root, "#diet0Icon");
    diet1Icon = ui_find::Get<Image>(root, "#diet1Icon");
    diet2Icon = ui_find::Get<Image>(root, "#diet2Icon");
    centerDinosaurMarkerImage = ui_find::Get<Image>(root, "#dinosaurImage");
    appearTimeText = ui_find::Get<TextGraphic>(root, "#appearTimeText");
    fossilText = ui_find::Get<TextGraphic>(root, "#fossilText");
    dietText = ui_find::Get<TextGraphic>(root, "#dietText");
    lengthText = ui_find::Get<TextGraphic>(root, "#lengthText");
    weightText = ui_find::Get<TextGraphic>(root, "#weightText");
    closeButton = ui_find::Get<Button>(root, "#closeButton");
    // The lookup yields a component, but the rows are switched on and off and filled through their
    // GameObject, so that is what is kept.
    if (auto* rt = ui_find::Get<RectTransform>(root, "#lengthIcons")) lengthIconsRoot = &rt->GetGameObject();
    if (auto* rt = ui_find::Get<RectTransform>(root, "#weightIcons")) weightIconsRoot = &rt->GetGameObject();
    playRoarSfxButton = ui_find::Get<Button>(root, "#roarButton");
    dinosaurImageParentRT = ui_find::Get<RectTransform>(root, "#dinosaurImageParent");
    if (playRoarSfxButton) playRoarSfxButtonSpriteTogger = playRoarSfxButton->GetGameObject().GetComponentInChildren<ZelSpriteToggler>(true);
    // The qualified call reaches the base version directly; an unqualified one would land in this
    // class's override, which calls CreatedByEngine() instead.
    ZelWindowController::OnCreated();
    // Only the values go into the tables. The position of an entry is kept as its identity, since
    // UpdateRow uses the index found here to pick the icon from the same list.
    lengthTable = ZelDinosaurCardFacts::BuildTable(ZelDinosaurCardSettings::ValuesOf(EditorValues().lengthRepresentatives));
    weightTable = ZelDinosaurCardFacts::BuildTable(ZelDinosaurCardSettings::ValuesOf(EditorValues().weightRepresentatives));
}

void ZelMainOverlayDinosaurCardWindowController::AddListeners() {
    ZelWindowController::AddListeners();
    if (closeButton) closeButton->onClick.AddListener(this, [] { Signals::Get<RequestCloseWindowSignal>().Dispatch(kScreenId); });
    if (playRoarSfxButton) playRoarSfxButton->onClick.AddListener(this, &ZelMainOverlayDinosaurCardWindowController::OnPlayRoarSfxButtonClicked);
    // The button's face is driven through this event, so the code below invokes the event instead
    // of touching the toggler. RemoveListeners undoes the binding.
    if (playRoarSfxButtonSpriteTogger) playRoarSfxButtonSpriteTogger->BindAction(playRoarSfxChangeEvent);
    Signals::Get<SoundManagerSelectedSfxStatusChangedSignal>().AddListener(
        this, &ZelMainOverlayDinosaurCardWindowController::OnSoundManagerSelectedSfxStatusChanged);
}

void ZelMainOverlayDinosaurCardWindowController::RemoveListeners() {
    if (playRoarSfxButtonSpriteTogger) playRoarSfxButtonSpriteTogger->UnBindAction(playRoarSfxChangeEvent);
    ZelWindowController::RemoveListeners();
}

void ZelMainOverlayDinosaurCardWindowController::OnPropertiesSet() {
    ZelWindowController::OnPropertiesSet();
    // Each opening starts with the face for "not playing"; the status signal changes it from then
    // on.
    playRoarSfxChangeEvent.Invoke(false);
}

void ZelMainOverlayDinosaurCardWindowController::WhileShowing() {
    ZelWindowController::WhileShowing();
    (void)StartRoutine(CreateDinosaurCard());
}

void ZelMainOverlayDinosaurCardWindowController::WhileHiding() {
    ZelWindowController::WhileHiding();
    // The roar belongs to the open card, so hiding the window ends it.
    if (ZelSoundManager* sound = ZelSoundManager::Instance) sound->StopAndRemovePlayingSelectedSfx();
    // Ends a build that is still waiting for its frame or for the picture measurement.
    StopAllRoutines();
    // Loads in flight are callbacks, not routines, so stopping routines does not reach them.
    // Advancing the number makes their IsCurrent test fail.
    ++build_;
}

void ZelMainOverlayDinosaurCardWindowController::OnPlayRoarSfxButtonClicked() {
    if (!properties || !properties->DinosaurData) return;
    // A running narration is stopped first, so that the roar does not play over it. The signal
    // then serves for both starting and stopping.
    if (ZelSoundManager* sound = ZelSoundManager::Instance) sound->StopAndRemovePlayingVocal();
    Signals::Get<DinosaurCardToggleRoarSfxSignal>().Dispatch(*properties->DinosaurData);
}

void ZelMainOverlayDinosaurCardWindowController::OnSoundManagerSelectedSfxStatusChanged(ePlaySelectedSfxStatus now, ePlaySelectedSfxStatus old) {
    // The old status is handled before the new one. If both are PlayingDinosaurPlaces, the event
    // gets false and then true, and the button ends on "playing"; the other order would leave it
    // on "stopped".
    if (old == ePlaySelectedSfxStatus::PlayingDinosaurPlaces) playRoarSfxChangeEvent.Invoke(false);
    if (now == ePlaySelectedSfxStatus::PlayingDinosaurPlaces) playRoarSfxChangeEvent.Invoke(true);
}

ZelDinosaurCardFacts::Row ZelMainOverlayDinosaurCardWindowController::FindLengthEquivalentIndexCount(float length) const {
    return ZelDinosaurCardFacts::FindEquivalent(lengthTable, length);
}

ZelDinosaurCardFacts::Row ZelMainOverlayDinosaurCardWindowController::FindWeightEquivalentIndexCount(float weight) const {
    return ZelDinosaurCardFacts::FindEquivalent(weightTable, weight);
}

void ZelMainOverlayDinosaurCardWindowController::UpdateLengthEquivalentIcons() {
    if (!properties || !properties->DinosaurData) return;
    UpdateRow(lengthIconsRoot, FindLengthEquivalentIndexCount(properties->DinosaurData->lengthInMeters), EditorValues().lengthRepresentatives);
}

void ZelMainOverlayDinosaurCardWindowController::UpdateWeightEquivalentIcons() {
    if (!properties || !properties->DinosaurData) return;
    UpdateRow(weightIconsRoot, FindWeightEquivalentIndexCount(properties->DinosaurData->weightInKilograms), EditorValues().weightRepresentatives);
}

// Reuses the icons already under root and creates just the missing ones. With five children and a
// count of 3, children 4 and 3 are hidden and 0 to 2 are shown; with two children and the same
// count, a third is instantiated.
void ZelMainOverlayDinosaurCardWindowController::UpdateRow(GameObject* root, ZelDinosaurCardFacts::Row row,
                                                           const std::vector<ZelDinosaurCardSettings::Representative>& icons) {
    if (!root) return;
    // Without an equivalent the row goes, rather than keeping the previous dinosaur's icons.
    root->SetActive(row.Shown() && row.index < static_cast<int>(icons.size()));
    // Leaving here for a hidden row also guards the element access below, because a row that stays
    // active has an index smaller than icons.size().
    if (!root->IsActiveSelf()) return;
    Transform& parent = root->GetTransform();
    for (int i = parent.ChildCount() - 1; i >= row.count; --i) parent.GetChild(i)->GetGameObject().SetActive(false);
    const std::string& key = icons[static_cast<std::size_t>(row.index)].icon.key;
    for (int i = 0; i < row.count; ++i) {
        // ChildCount is read again on each pass, so icons added by this loop count as children for
        // the next one.
        GameObject* icon = i < parent.ChildCount() ? &parent.GetChild(i)->GetGameObject()
                                                   : Objects::Instantiate(dinoCardLengthWeightEqivIconTemplate, &parent);
        // Further passes would use the same template name, so a failed creation ends the row.
        if (!icon) return;
        icon->SetActive(true);
        Image* image = icon->GetComponentInChildren<Image>(true);
        if (!image) continue;
        // The load can finish after the icon is destroyed; the weak reference then yields null,
        // where a captured raw pointer would dangle.
        WeakRef<Image> target(image);
        ZelContentPictures::Load(key, [target](std::shared_ptr<Sprite> sprite) {
            if (Image* i = target.Get()) i->SetSprite(std::move(sprite));
        });
    }
}

// Reads properties without a test, so the caller must have checked them, as CreateDinosaurCard
// does at its start.
void ZelMainOverlayDinosaurCardWindowController::ShowDiet() {
    const ZelDinosaurCardFacts::DietFace face = ZelDinosaurCardFacts::Diet(properties->DinosaurData->diet);
    const auto& services = Services::Get<ZelDinosaurCardServices>();
    // This local copy has to live through the loop, because SpriteOf returns pointers into it.
    // Without a provider the sprites are default ones.
    const ZelDinosaurCardServices::DietSprites sprites = services.dietSprites ? services.dietSprites() : ZelDinosaurCardServices::DietSprites{};
    Image* icons[3] = {diet0Icon, diet1Icon, diet2Icon};
    for (int i = 0; i < 3; ++i) {
        if (!icons[i]) continue;
        const ZelSpriteAsset* sprite = SpriteOf(face.icons[static_cast<std::size_t>(i)], sprites);
        // Sets both states, since the window object may still show the icons of an earlier
        // dinosaur with a different diet.
        icons[i]->GetGameObject().SetActive(sprite != nullptr);
        if (!sprite) continue;
        WeakRef<Image> target(icons[i]);
        ZelContentPictures::Load(sprite->key, [target](std::shared_ptr<Sprite> s) {
            if (Image* image = target.Get()) image->SetSprite(std::move(s));
        });
    }
}

// Fits the dialog to the height on a pad and to the width on a phone, with aspectRatio as width
// over height. The horizontal delta is relative to the parent's width, the vertical one is the
// height itself. A 1024 by 768 pad parent with margin 20 gives h = 728, a width of 455 and a delta
// of -569. A phone parent 375 wide with margin 8 gives w = 359, a delta of -16 and a height of
// 574.4.
void ZelMainOverlayDinosaurCardWindowController::SizeCard() {
    RectTransform* parent = dialogRectTransform ? dialogRectTransform->ParentRect() : nullptr;
    if (!parent) return;
    const Vec2 size = parent->Size();
    if (ZelDeviceManager::IsPad) {
        const float h = size.y - 2.0f * padHeightMargin;
        dialogRectTransform->SetSizeDelta({aspectRatio * h - size.x, h});
    } else {
        const float w = size.x - 2.0f * phoneWidthMargin;
        dialogRectTransform->SetSizeDelta({-2.0f * phoneWidthMargin, w / aspectRatio});
    }
}

Routine ZelMainOverlayDinosaurCardWindowController::CreateDinosaurCard() {
    if (!properties || !properties->DinosaurData) co_return;
    ZelDinosaurPlaceData& dinosaur = *properties->DinosaurData;
    // Taken before the first load starts, so that each callback carries the number of the card it
    // was requested for.
    const unsigned build = ++build_;
    WeakRef<ZelMainOverlayDinosaurCardWindowController> self(this);

    // Transparent until the new picture arrives, so an earlier dinosaur's background does not show
    // meanwhile.
    if (backgroundImage) backgroundImage->SetColor({1, 1, 1, 0});
    const auto& services = Services::Get<ZelDinosaurCardServices>();
    const std::vector<std::string>& backgrounds = EditorValues().backgroundSprites;
    const int background = ZelPrimordialSiblings::CardBackgroundIndex(services.maps.DinosaursOfItsMap(dinosaur), dinosaur, backgrounds.size());
    // A negative index means that there is no background to choose, and the image stays
    // transparent.
    if (background >= 0 && backgroundImage) {
        ZelContentPictures::Load(backgrounds[static_cast<std::size_t>(background)], [self, build](std::shared_ptr<Sprite> sprite) {
            // The weak reference covers a window that is gone, the build number one that has been
            // hidden or rebuilt since.
            ZelMainOverlayDinosaurCardWindowController* card = self.Get();
            if (!card || !card->IsCurrent(build) || !sprite || !card->backgroundImage) return;
            card->backgroundImage->SetSprite(std::move(sprite));
            card->backgroundImage->SetColor({1, 1, 1, 1});
            CanvasExtensions::SizeToParent(*card->backgroundImage, 0.0f, true);
        });
    }

    // SizeCard needs the parent's size, so the opening gets a frame to be laid out first.
    co_await NextFrame();
    SizeCard();

    SetText(titleCnText, dinosaur.nameCN);
    SetText(titleEnText, dinosaur.nameEN);
    SetText(orderText, dinosaur.biologicalOrderText);
    ShowDiet();

    if (centerDinosaurMarkerImage) centerDinosaurMarkerImage->SetColor({1, 1, 1, 0});
    ZelContentPictures::Load(dinosaur.MarkerImageAddressableKey(), [self, build](std::shared_ptr<Sprite> sprite) {
        ZelMainOverlayDinosaurCardWindowController* card = self.Get();
        // A plain callback cannot wait, and the first picture may have to wait for its
        // measurement, so a routine takes over the sprite.
        if (card && card->IsCurrent(build) && sprite) (void)card->StartRoutine(card->AssignLoadedDinosaurImage(std::move(sprite)));
    });

    // The epoch can be null; the text then ends after the years, without a trailing space.
    const ZelGeochronologicUnit_Epoch* epoch = dinosaur.AppearInEpochObject();
    SetText(appearTimeText, "出现时期：" + dinosaur.GetReadableAppearYearText() + (epoch ? " " + epoch->nameCn : std::string()));
    SetText(fossilText, "化石发现地：" + dinosaur.GetFoundInCountriesChineseText());
    SetText(dietText, ZelDinosaurCardFacts::DietText(dinosaur.diet));
    SetText(lengthText, ZelDinosaurCardFacts::LengthText(dinosaur.lengthInMeters));
    SetText(weightText, ZelDinosaurCardFacts::WeightText(dinosaur.weightInKilograms));
    UpdateLengthEquivalentIcons();
    UpdateWeightEquivalentIcons();
}

Routine ZelMainOverlayDinosaurCardWindowController::AssignLoadedDinosaurImage(std::shared_ptr<Sprite> sprite) {
    Image* picture = centerDinosaurMarkerImage;
    if (!picture || !properties || !properties->DinosaurData) co_return;
    picture->SetColor({1, 1, 1, 0});
    // A negative ratio means not measured yet. Once a measurement succeeds, later cards skip the
    // wait and show their picture at once.
    if (deviceImageParentRatio < 0.0f) {
        co_await WaitSeconds(kMeasureDelay);
        const Vec2 parent = dinosaurImageParentRT ? dinosaurImageParentRT->Size() : Vec2(0.0f);
        // A parent not laid out yet is measured again by the next card instead of caching a
        // division by zero.
        const std::optional<float> ratio = ZelDinosaurCardFacts::PictureScaleFactor(parent.x, parent.y);
        if (ratio) deviceImageParentRatio = *ratio;
    }
    const ZelDinosaurPlaceData& dinosaur = *properties->DinosaurData;
    // Until the ratio is known the dinosaur's own scale is used alone: a cardImageScale of 1.2
    // gives 0.6 with a ratio of 0.5, and 1.2 without one.
    const float scale = dinosaur.cardImageScale * (deviceImageParentRatio > 0.0f ? deviceImageParentRatio : 1.0f);
    picture->SetSprite(std::move(sprite));
    picture->SetColor({1, 1, 1, 1});
    if (auto* rt = picture->GetGameObject().GetComponent<RectTransform>()) {
        rt->SetLocalScale({scale, scale, 1.0f});
        // Equal minimum and maximum offsets shift the picture without changing its size relative
        // to its anchors. A cardImageOffsetY of 30 sets both to (0, -30). Both are assigned, not
        // added, so no shift of an earlier dinosaur remains.
        const Vec2 offset = dinosaur.cardImageOffsetY != 0.0f ? Vec2(0.0f, -dinosaur.cardImageOffsetY) : Vec2(0.0f);
        rt->SetOffsetMin(offset);
        rt->SetOffsetMax(offset);
    }
}

// The string is the name under which the library knows the component, so renaming it affects the
// templates that use it.
void RegisterDinosaurCardTemplateComponents(UITemplateLibrary& library) {
    RegisterUIComponent<ZelMainOverlayDinosaurCardWindowController>(library, "ZelMainOverlayDinosaurCardWindowController");
}

}  // namespace zel
