/*
 * Gives a city's dot on the globe a name sign borrowed from a shared pool, and takes it back
 * again. The city item holds the sign and the sign points back to the city; both links are set on
 * attaching and cleared on removal. Through its link the sign reads the city's name and picks the
 * capital or the normal settings, on which its layout, height and screen rectangle depend. The
 * city item's own height, alpha and rectangle calls are passed on to the attached sign and do
 * nothing, or return zero or an empty rectangle, without one.
 */
#include "interaction/ZelCitySurfaceItem.h"

#include <algorithm>

#include "content/ZelCityData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Utf.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "interaction/ZelCitySurfaceItemsManager.h"
#include "interaction/ZelFadableObject.h"
#include "sdk/core/CvnObjectPool.h"

namespace zel {

using engine::GameObject;

Corvana::Core::CvnObjectPool* ZelCitySurfaceItem::SignagesPool() {
    ZelCitySurfaceItemsManager* cities = ZelCitySurfaceItemsManager::Instance;
    // Null without a manager or a pool; attaching then does nothing, and removal only hides the
    // sign.
    return cities ? cities->citySignagesPool.Get() : nullptr;
}

void ZelCitySurfaceItem::OnCreated() {
    ZelLatLongSurfaceItem::OnCreated();
    sr = GetGameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    // A dot renderer that is already set is kept; otherwise the renderer just found serves as the
    // dot too.
    if (!dotSpriteRenderer.Get()) dotSpriteRenderer = sr;
}

engine::Renderer* ZelCitySurfaceItem::GetRenderer() const { return sr.Get(); }

// A city without data counts as an ordinary one, so it gets the normal sign settings.
bool ZelCitySurfaceItem::IsCapital() const { return CityData && CityData->cityType == CityType::country_capital; }

void ZelCitySurfaceItem::AttachSignage() {
    // A city holds one sign at a time, so a repeated call does not take a second one from the
    // pool.
    if (attachedSignage.Get()) return;
    Corvana::Core::CvnObjectPool* pool = SignagesPool();
    GameObject* object = pool ? pool->GetPooledObject(false) : nullptr;
    if (!object) return;
    ZelCitySurfaceItemSignage* sign = object->GetComponent<ZelCitySurfaceItemSignage>();
    if (!sign) return;
    attachedSignage = sign;
    // The link has to be set before UpdateWhenAttached, which returns at once without a parent
    // item.
    sign->parentItem = this;
    sign->UpdateWhenAttached();
    UpdateCityDotSprite();
    // The sign is activated last, when its place, text, size and alpha are already those of this
    // city.
    object->SetActive(true);
}

void ZelCitySurfaceItem::RemoveSignage() {
    ZelCitySurfaceItemSignage* sign = attachedSignage.Get();
    if (!sign) return;
    if (Corvana::Core::CvnObjectPool* pool = SignagesPool()) {
        pool->SetPooledObjectNotInUse(&sign->GetGameObject());
    } else {
        sign->GetGameObject().SetActive(false);
    }
    // Cutting both links makes the idle sign answer as unattached, and lets AttachSignage give
    // this city a new one.
    sign->parentItem = nullptr;
    attachedSignage = nullptr;
}

void ZelCitySurfaceItem::UpdateCityDotSprite() {
    // Without data the dot keeps its present sprite.
    if (!CityData) return;
    if (engine::SpriteRenderer* dot = dotSpriteRenderer.Get()) dot->sprite = IsCapital() ? capitalCityDotSprite : normalCityDotSprite;
}

Rect ZelCitySurfaceItem::GetSignageScreenSpaceRect() const {
    const ZelCitySurfaceItemSignage* sign = attachedSignage.Get();
    return sign ? sign->GetScreenSpaceRect() : Rect{};
}

void ZelCitySurfaceItem::SetSignageAlpha(float alpha) {
    if (ZelCitySurfaceItemSignage* sign = attachedSignage.Get()) sign->SetCanvasAlpha(alpha);
}

void ZelCitySurfaceItem::ApplyOffsetToCurrentHeight(float offset) {
    if (ZelCitySurfaceItemSignage* sign = attachedSignage.Get()) sign->ApplyOffsetToCurrentHeight(offset);
}

float ZelCitySurfaceItem::GetCurrentHeight() const {
    const ZelCitySurfaceItemSignage* sign = attachedSignage.Get();
    // Zero stands for "no sign" here, and the sign also returns it when it has no layout to
    // measure.
    return sign ? sign->GetCurrentHeight() : 0.0f;
}

float ZelCitySurfaceItem::GetDefaultHeight() const {
    const ZelCitySurfaceItemSignage* sign = attachedSignage.Get();
    return sign ? sign->GetDefaultHeight() : 0.0f;
}

const ZelCityData* ZelCitySurfaceItemSignage::CityData() const {
    const ZelCitySurfaceItem* city = parentItem.Get();
    return city ? city->CityData : nullptr;
}

void ZelCitySurfaceItemSignage::OnCreated() {
    if (!canvasGroup.Get()) canvasGroup = GetGameObject().GetComponentInChildren<engine::ui::CanvasGroup>(true);
    // A new sign stays invisible until UpdateWhenAttached gives it the layer's alpha.
    if (engine::ui::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0.0f;
    // Each style has its own button, and both lead to the same handler, so a click is handled
    // alike whichever style is showing.
    for (CitySignageSetting* setting : {&normalCitySignageSettings, &capitalCitySignageSettings})
        if (engine::ui::Button* button = setting->signageButton.Get())
            button->onClick.AddListener(this, &ZelCitySurfaceItemSignage::OnSignageClicked);
}


const CitySignageSetting* ZelCitySurfaceItemSignage::GetCurrentSetting() const {
    const ZelCitySurfaceItem* city = parentItem.Get();
    if (!city) return nullptr;
    // Chosen anew on each call, because a pooled sign can serve a capital now and an ordinary city
    // later. A sign without a city has no settings.
    return city->IsCapital() ? &capitalCitySignageSettings : &normalCitySignageSettings;
}

// Finds the layout element whose preferred height is the height of the sign's handle. A result
// other than null means that there are current settings too; callers rely on this when they
// dereference GetCurrentSetting without a check.
engine::ui::LayoutElement* ZelCitySurfaceItemSignage::HandleLayout() const {
    const CitySignageSetting* setting = GetCurrentSetting();
    GameObject* handle = setting ? setting->handle.Get() : nullptr;
    return handle ? handle->GetComponent<engine::ui::LayoutElement>() : nullptr;
}

void ZelCitySurfaceItemSignage::UpdateWhenAttached() {
    ZelCitySurfaceItem* city = parentItem.Get();
    if (!city) return;
    engine::Transform& transform = GetTransform();
    // The parent comes first, so that the local position, rotation and scale set below are
    // measured from this city.
    transform.SetParent(&city->GetTransform(), false);
    const bool capital = city->IsCapital();
    const CitySignageSetting& setting = capital ? capitalCitySignageSettings : normalCitySignageSettings;
    const CitySignageSetting& other = capital ? normalCitySignageSettings : capitalCitySignageSettings;
    // The sign may come from a city of the other kind with that style still showing, so one root
    // is switched off as the other is switched on.
    if (GameObject* root = other.root.Get()) root->SetActive(false);
    if (GameObject* root = setting.root.Get()) root->SetActive(true);
    transform.SetLocalPosition(setting.signageLocalPosition);
    transform.SetLocalEulerAngles(setting.signageLocalEulerRotation);
    transform.SetLocalScale(setting.signageLocalScale);
    if (engine::ui::Text* text = setting.textMesh.Get()) text->SetText(city->CityData ? city->CityData->nameCN : std::string());
    // The width follows from the city's name and the settings, not from the text element, so it
    // does not depend on the text having been laid out.
    if (GameObject* panel = setting.panel.Get())
        if (auto* rect = panel->GetComponent<engine::ui::RectTransform>()) rect->SetSizeDelta({CalculateWidth(), 0.0f});
    // A reused sign may still have the height it was moved to at its last city.
    SetToDefaultHeight();
    // A sign attached in mid-fade takes the city layer's alpha, so it matches the dots; without a
    // fading control the layer is shown in full.
    const ZelCitySurfaceItemsManager* cities = ZelCitySurfaceItemsManager::Instance;
    const ZelCitySurfaceItemsFadingControl* fading = cities ? cities->cityItemsFadingControl.Get() : nullptr;
    SetCanvasAlpha(fading ? fading->currentAlpha : 1.0f);
}

// Projects the sign's two corner markers and spans a rectangle between them. It is empty when the
// sign has no city, a marker is missing or there is no main camera.
Rect ZelCitySurfaceItemSignage::GetScreenSpaceRect() const {
    const CitySignageSetting* setting = GetCurrentSetting();
    if (!setting) return {};
    const GameObject* bottomLeft = setting->bottomLeftPoint.Get();
    const GameObject* topRight = setting->topRightPoint.Get();
    const engine::Camera* camera = engine::Camera::Main();
    if (!bottomLeft || !topRight || !camera) return {};
    const engine::Vec3 a = camera->WorldToScreenPoint(bottomLeft->GetTransform().Position());
    const engine::Vec3 b = camera->WorldToScreenPoint(topRight->GetTransform().Position());
    // The second point becomes a size: corners at (100, 200) and (180, 230) give a rectangle 80
    // wide and 30 high.
    return Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

void ZelCitySurfaceItemSignage::SetCanvasAlpha(float alpha) {
    if (engine::ui::CanvasGroup* group = canvasGroup.Get()) group->alpha = alpha;
}

// Moves the handle's height by the offset, keeps it within the limits and returns the height now
// in force, or -1 when there is no layout. The result is stored, so successive offsets add up.
// With a height of 40, limits of 20 and 60 and an offset of 30, the sum of 70 is cut to 60.
float ZelCitySurfaceItemSignage::ApplyOffsetToCurrentHeight(float offset) {
    engine::ui::LayoutElement* layout = HandleLayout();
    if (!layout) return -1.0f;
    const CitySignageSetting& setting = *GetCurrentSetting();
    // The minimum first, so that limits set the wrong way round end at the maximum.
    const float height = std::min(std::max(layout->PreferredHeight() + offset, setting.minHandleHeight), setting.maxHandleHeight);
    layout->SetPreferredHeight(height);
    return height;
}

float ZelCitySurfaceItemSignage::GetCurrentHeight() const {
    const engine::ui::LayoutElement* layout = HandleLayout();
    return layout ? layout->PreferredHeight() : 0.0f;
}

float ZelCitySurfaceItemSignage::GetDefaultHeight() const {
    const CitySignageSetting* setting = GetCurrentSetting();
    return setting ? setting->defaultHandleHeight : 0.0f;
}

float ZelCitySurfaceItemSignage::CalculateWidth() const {
    const CitySignageSetting* setting = GetCurrentSetting();
    const ZelCityData* city = CityData();
    if (!setting || !city) return 0.0f;
    // Counts characters, not bytes: a name of three Chinese characters takes nine bytes in UTF-8
    // but counts as 3. With a padding of 10 and a character width of 20, the panel is 2 * 10 + 3 *
    // 20 = 80 wide.
    const auto characters = static_cast<float>(engine::utf::CodePointCount(city->nameCN));
    return setting->padding * 2.0f + setting->singleCharWidth * characters;
}

void ZelCitySurfaceItemSignage::SetToDefaultHeight() {
    // The default is written as it is, without the limits that ApplyOffsetToCurrentHeight applies.
    if (engine::ui::LayoutElement* layout = HandleLayout()) layout->SetPreferredHeight(GetCurrentSetting()->defaultHandleHeight);
}

}  // namespace zel
