#pragma once
// The 2D full-screen viewer "Main_Place2dFullScreen_Window" (in the video frame): the picture of a
// knowledge place or country, a geography place, a dinosaur or a primordial map event, fitted to
// the landscape screen, with a read button for its description and the spoken sentence as a
// fading subtitle. Its kind and picture are read from the record at every opening.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "knowledge/ZelFullScreenCaption.h"
#include "knowledge/ZelFullScreenPictureGeometry.h"
#include "knowledge/ZelPlace2dViewerRecord.h"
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

enum class ePlayVocalStatus : int;
class ZelSpriteToggler;

// Fade times of the full-screen views, in seconds.
struct ZelPlace2dFullScreenPlaySetting {
    float imageFadeInTime = 1.5f;
    float imageFadeOutTime = 1.0f;
    float textFadeInTime = 1.0f;
    float textFadeOutTime = 0.5f;
};

class ZelMainPlace2dFullScreenWindowController : public ZelNewWindowController<ZelMainPlace2dFullScreenWindowProperties>,
                                                 public ZelTemplateCreation {
public:
    static constexpr const char* kScreenId = "Main_Place2dFullScreen_Window";
    using ePlaceType = ZelMainPlace2dFullScreenWindowProperties::ePlaceType;

    engine::ui::Button *quitButton = nullptr, *readDescriptionButton = nullptr;
    engine::ui::Image* contentImage = nullptr;
    engine::ui::Image* commentaryBackground = nullptr;
    engine::ui::TextGraphic* commentaryText = nullptr;
    ZelPlace2dFullScreenPlaySetting playSetting;
    ZelSpriteToggler* readDescButtonSpriteTogger = nullptr;
    ZelFullScreenCaption caption;
    ZelFullScreenPictureGeometry screen;
    engine::ui::RectTransform* contentImageRT = nullptr;
    float imageAspectRatio = 1.0f;
    std::string placeAddressableNameKey;
    ePlaceType placeType = ePlaceType::Invalid;
    engine::Event<bool> readDescChangeEvent;

    static void DescribeProperties(engine::ui::UIProperties<ZelMainPlace2dFullScreenWindowController>& p);

    void OnCreated() override { CreatedByEngine(); }
    void AddListeners() override;
    void RemoveListeners() override;
    void OnPropertiesSet() override;
    void DefaultSetUpOnPropertiesSet() override {}
    void OpenAsNewOnPropertiesSet() override {}
    void WhileShowing() override;

    void LoadContentImage();
    void OnSoundManagerSpeechPlayStatusChanged(ePlayVocalStatus now, ePlayVocalStatus old);
    void OnReadDescriptionButtonClicked();
    void UpdateOnVocalTextDisplayManagerSubTitleNextLineStart(ZelVocalTextDisplayManagerTypes::NextLineData& line);
    void UpdateOnVocalTextDisplayManagerSubTitleNextLineEnd(ZelVocalTextDisplayManagerTypes::NextLineData& line);
    void QuitFullScreenWindow();

protected:
    void OnCreation() override;

private:
    engine::Routine CheckSubTitle();
    void StartCheckSubTitle();
    bool IsOwnVisibleLine(const ZelVocalTextDisplayManagerTypes::NextLineData& line) const;
};

// The screen in layout units of the window's canvas: the geometry of the pixel screen in
// landscape, its scale taken from the window's own rectangle so the picture fits the canvas
// whatever the canvas scaler does. With `pictureArea` (the safe area the picture is shown in),
// the picture fits or fills that area rather than the whole screen.
ZelFullScreenPictureGeometry FullScreenGeometryOf(const engine::ui::RectTransform* windowRect,
                                                  const engine::ui::RectTransform* pictureArea = nullptr);

void RegisterPlace2dFullScreenTemplateComponents(engine::ui::UITemplateLibrary& library);

}  // namespace zel
