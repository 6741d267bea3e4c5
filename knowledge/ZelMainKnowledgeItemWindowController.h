#pragma once
// The knowledge item list "Main_KnowledgeItem_Window": a grid of the places of one category
// (opened from the category window) or of every place with a 3D model (opened from the home
// bottom bar). A place opens its details window after the download check; a model opens the
// full-screen turntable. The grid is rebuilt at every showing; when the places outnumber the
// prepared buttons, more are made from the button template.

#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelSharedEnums.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

#include <string>

namespace zel::engine {
class GameObject;
}
namespace zel::engine::ui {
class Button;
class RectTransform;
class ScrollRect;
class TextGraphic;
template <class C>
class UIProperties;
}  // namespace zel::engine::ui

namespace zel {

class ZelGridLayoutGroupCellScaler;
class ZelPlaceData;
class ZelPlaceModelData;

struct ItemWindowTypeExtensions {
    using eItemWindowType = ZelMainKnowledgeItemWindowControllerTypes::eItemWindowType;
    // The category of a place list; false (and Country) for the model list and other values.
    static bool GetPlaceCategory(eItemWindowType kind, eZelPlaceCategory& category);
};

class ZelMainKnowledgeItemWindowController : public ZelNewWindowController<ZelMainKnowledgeItemWindowProperties>, public ZelTemplateCreation {
public:
    using eItemWindowType = ZelMainKnowledgeItemWindowControllerTypes::eItemWindowType;
    static constexpr const char* kScreenId = "Main_KnowledgeItem_Window";
    static constexpr const char* kModelHeadline = "3D模型";
    static constexpr const char* kDownloadMessage = "需要下载知识包才可以查看";

    // The properties a UI template may set (engine/ui/UIProperties.h).
    static void DescribeProperties(engine::ui::UIProperties<ZelMainKnowledgeItemWindowController>& p);

    engine::ui::RectTransform* buttonsParent = nullptr;
    engine::ui::ScrollRect* scrollRect = nullptr;
    engine::ui::Button* returnButton = nullptr;
    engine::ui::Button* closeButton = nullptr;
    ZelGridLayoutGroupCellScaler* gridLayoutGroupScaler = nullptr;
    engine::ui::TextGraphic* headlineText = nullptr;
    float placeItemsAspectRatio = 0.8f;
    float modelItemsAspectRatio = 0.8f;
    // The template of one grid button, for lists longer than the prepared buttons.
    std::string buttonItemTemplate;

    void OnCreated() override { CreatedByEngine(); }
    void AddListeners() override;
    void WhileShowing() override;
    void DefaultSetUpOnPropertiesSet() override {}
    void OpenAsNewOnPropertiesSet() override;

    static std::string GetHeadlineText(eItemWindowType kind);
    engine::GameObject* GetChildButton(int index) const;
    void DeactiveAllItems();
    void BuildPlaceItems(eItemWindowType kind);
    void BuildModelItems();

    void TryOpenRemotePlaceItemDetailsWindow(ZelPlaceData& place);
    void OpenPlaceItemDetailsWindow(ZelPlaceData& place);
    void OpenModel(ZelPlaceData& place);

protected:
    void OnCreation() override;

private:
    engine::GameObject* ButtonOrNewCopy(int index);
};

}  // namespace zel
