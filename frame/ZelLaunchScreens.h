#pragma once
// The launch screens that cover the display while a scene starts. The globe scene's screen
// moves its progress bar by start-up stage and creeps between stages at a pace learnt from
// the last load of the globe scene.

#include <map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zel {

// A progress bar the launch screen drives (the boat bar of the UI); implemented by components.
class IZelProgressBar {
public:
    virtual ~IZelProgressBar() = default;
    virtual void SetProgress(float progress, bool ignoreMin) = 0;
};

enum class MainSceneLaunchEvents : int { Created = 0, EarthMapLoadStarted = 1, EarthMapLoadEnded = 2, GameAboutToStart = 3 };

class ZelMainSceneLaunchLoadingScreen : public zel::engine::Component {
public:
    zel::engine::WeakRef<zel::engine::GameObject> padLoadingScreen;
    zel::engine::WeakRef<zel::engine::GameObject> phoneLoadingScreen;
    // Bars of the UI folder, held weakly: they may go before the screen does.
    zel::engine::WeakRef<IZelProgressBar> padProgressBar;
    zel::engine::WeakRef<IZelProgressBar> phoneProgressBar;
    zel::engine::WeakRef<IZelProgressBar> progressBar;
    MainSceneLaunchEvents currentStage = MainSceneLaunchEvents::Created;
    float currentProgress = 0;
    std::map<MainSceneLaunchEvents, float> launchEventsPercentage = {
        {MainSceneLaunchEvents::Created, 0.1f},
        {MainSceneLaunchEvents::EarthMapLoadStarted, 0.2f},
        {MainSceneLaunchEvents::EarthMapLoadEnded, 0.9f},
        {MainSceneLaunchEvents::GameAboutToStart, 0.99f},
    };

    void OnCreated() override;
    void OnPhysicsStep(float stepSeconds) override;
    void SetProgress(MainSceneLaunchEvents stage);
    // What the bar shows now (0.5 + 0.5 x progress).
    float DisplayedProgress() const { return 0.5f + 0.5f * currentProgress; }

    template <class MapType>
    void OnLoadEarthMapStarted(MapType, int) { SetProgress(MainSceneLaunchEvents::EarthMapLoadStarted); }
    template <class MapType>
    void OnLoadEarthMapEnded(MapType, int) { SetProgress(MainSceneLaunchEvents::EarthMapLoadEnded); }
    void OnPreparingForStart() { SetProgress(MainSceneLaunchEvents::GameAboutToStart); }

private:
    void Show();
};

// The jigsaw and picture-reveal launch screens only pick their device variant.
class ZelMiniGameSceneLaunchLoadingScreen : public zel::engine::Component {
public:
    zel::engine::WeakRef<zel::engine::GameObject> padLoadingScreen;
    zel::engine::WeakRef<zel::engine::GameObject> phoneLoadingScreen;
    void OnCreated() override;
};

class ZelJigsawPuzzleSceneLaunchLoadingScreen : public ZelMiniGameSceneLaunchLoadingScreen {};
class ZelPictureRevealSceneLaunchLoadingScreen : public ZelMiniGameSceneLaunchLoadingScreen {};

}  // namespace zel
