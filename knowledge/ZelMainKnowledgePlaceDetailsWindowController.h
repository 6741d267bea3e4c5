#pragma once
// The details window of a knowledge place "Main_KnowledgePlaceDetails_Window": its picture or,
// for a place with a 3D model, the live mini view of the model turntable; the description in
// Chinese or English; the full-screen view of the picture or the model; previous and next over the
// places of its category, behind the download gate for a place whose pack is still to be fetched.

#include "knowledge/ZelDetailsWindow.h"

namespace zel {

class ZelMainKnowledgePlaceDetailsWindowController : public ZelDetailsWindow<ZelMainKnowledgePlaceDetailsWindowProperties> {
public:
    static constexpr const char* kScreenId = "Main_KnowledgePlaceDetails_Window";
    static constexpr const char* kNextNeedsDownloadText = "下个地点需要下载知识包才可以查看";

    enum class eContentImageType : int { None = 0, Image = 1, Mini3DTurntable = 2 };

    engine::ui::Button* toggle3DModelButton = nullptr;
    // Faces of the 3D and full-screen buttons (the images the buttons show).
    engine::ui::Graphic* toggle3DButton_3dto2d = nullptr;
    engine::ui::Graphic* toggle3DButton_2dto3d = nullptr;
    engine::ui::Graphic* toggleFullButton_2d = nullptr;
    engine::ui::Graphic* toggleFullButton_3d = nullptr;

    // The mini model plays its entrance zoom at its next start.
    bool doEntranceAnimation = false;
    // None while the window is left for good; what to show on return from its full-screen view.
    eContentImageType requestContentImageType = eContentImageType::None;

    eContentImageType currentContentImageType() const { return currentContentImageType_; }
    void SetCurrentContentImageType(eContentImageType type);

    void OnReadTitleButtonClicked();
    void OnReadDescriptionButtonClicked();
    void OnToggle3DModelButtonClicked();
    void OnToggleFullScreenButtonClicked();
    // The achievement a view of a place of this category counts for; empty outside the six.
    static std::string AchievementOf(eZelPlaceCategory category);

protected:
    void FindOwnParts(engine::GameObject& window) override;
    void AddOwnListeners() override;
    void OpenAsNewOnPropertiesSet() override;
    void DefaultSetUpOnPropertiesSet() override { doEntranceAnimation = false; }
    void WhileShowing() override;
    void WhileHiding() override;

    DisplayUiType Kind() const override { return DisplayUiType::KnowledgePlaceDetails; }
    bool HasRecord() const override { return Place() != nullptr; }
    std::string DescriptionOf(bool chinese) const override;
    engine::Routine SubTitleRoutine() override;
    void StepTo(bool forward) override;
    void OnLeavingForGood() override { requestContentImageType = eContentImageType::None; }

private:
    ZelPlaceData* Place() const { return properties ? properties->placeData : nullptr; }
    void BuildDetailsWindow();
    void ShowTurnTableInMiniWindow();
    void OpenNewPlace(ZelPlaceData& place);
    void ShowFaces(bool model);
    eContentImageType currentContentImageType_ = eContentImageType::None;
};

}  // namespace zel
