#pragma once
// The narrated slideshow of a historical place, "Main_HistoricalPlaceVideo_Window" (in the video
// frame, landscape): each picture fades in filling the screen, pans from edge to edge, then zooms
// out until it fits whole, while the part's narration plays and its sentences show one at a time
// below. After the last part the window closes by itself.

#include <memory>
#include <optional>

#include "engine/core/Routine.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "knowledge/ZelFullScreenCaption.h"
#include "knowledge/ZelFullScreenPictureGeometry.h"
#include "knowledge/ZelSlideshowTiming.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine::ui {
class Button;
class Image;
class RectTransform;
class TextGraphic;
template <class C>
class UIProperties;
class UITemplateLibrary;
}  // namespace zel::engine::ui

namespace zel {

// Times of the slideshow, in seconds.
struct ZelHistoricalPlaceVideoPlaySetting {
    float imageFadeInTime = 1.5f;
    float imageFadeOutTime = 1.0f;
    float playCommentaryDelay = 1.0f;
    float panSmoothTime = 2.0f;
    float zoomPanInterval = 0.8f;
    float zoomSmoothTime = 1.2f;
    float textFadeInTime = 1.0f;
    float textFadeOutTime = 0.5f;
    float commentaryEndToQuitDelay = 2.0f;
};

class ZelMainHistoricalPlaceVideoWindowController : public ZelNewWindowController<ZelMainHistoricalPlaceVideoWindowProperties>,
                                                    public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_HistoricalPlaceVideo_Window";

    engine::ui::Button* quitButton = nullptr;
    engine::ui::Image* contentImage = nullptr;
    engine::ui::Image* commentaryBackground = nullptr;
    engine::ui::TextGraphic* commentaryText = nullptr;
    ZelHistoricalPlaceVideoPlaySetting videoSetting;
    int currentVideoContentIndex = 0;
    ZelFullScreenCaption caption;
    ZelFullScreenPictureGeometry screen;
    engine::ui::RectTransform* contentImageRT = nullptr;
    float imageAspectRatio = 1.0f;
    // The current picture's pan and zoom; none while no picture shows.
    std::optional<ZelSlideshowPictureMotion> motion;
    engine::RoutineHandle imageMotionRoutine;
    // Decides the pan's direction of each picture; the window flips a coin by default.
    std::function<bool()> reversePan;

    static void DescribeProperties(engine::ui::UIProperties<ZelMainHistoricalPlaceVideoWindowController>& p);

    void OnCreated() override { CreatedByEngine(); }
    void AddListeners() override;
    void DefaultSetUpOnPropertiesSet() override {}
    void OpenAsNewOnPropertiesSet() override {}
    void WhileShowing() override;

    void ChangeToNextContentImage();
    void PlayNextVideoDescCN();
    void OnVideoPartPlaybackBegin();
    void OnVideoPartPlaybackEnd();
    void PrepareForNextPart();
    void StopImageRoutines();
    void QuitVideoMenu();

protected:
    void OnCreation() override;

private:
    engine::Routine MovePicture();
    engine::Routine KeepDisplayingCommentary(std::vector<ZelSlideshowCommentary::Line> lines);
    void After(float seconds, std::function<void()> action);
    std::size_t PartCount() const;
};

void RegisterHistoricalPlaceVideoTemplateComponents(engine::ui::UITemplateLibrary& library);

}  // namespace zel
