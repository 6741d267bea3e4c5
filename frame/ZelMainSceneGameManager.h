#pragma once
// The globe scene's game manager: frame rate, depth of field behind windows, colour adjustment,
// the additive model-viewer scene, the share pictures on Android and the version check.

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/scene/Camera.h"
#include "engine/core/Tasks.h"
#include "frame/ZelGameManagerBase.h"
#include "frame/ZelSceneHooks.h"
#include "frame/ZelSingleton.h"

namespace zel {

class ZelMainSceneSettings;

// What the globe scene's game manager needs of the content folder (engine::Services).
struct ZelMainSceneGameManagerServices {
    static constexpr const char* kConsumer = "ZelMainSceneGameManager";
    // Copies a packaged file into the data folder; calls back once the copy has finished, whatever its result.
    std::function<void(const std::filesystem::path& packagedRelative, const std::filesystem::path& destination,
                       std::function<void(bool copied)> onFinished)>
        copyStreamFile;
    template <class Check>
    void Describe(Check& check) const {
        check("copyStreamFile", copyStreamFile);
    }
};

class ZelMainSceneGameManager : public ZelGameManagerBase, public ZelSingleton<ZelMainSceneGameManager> {
public:
    int AppFps = 60;
    ZelMainSceneSettings* MainSceneSettings = nullptr;
    zel::engine::PostProcessVolume* mainPostProcessVolume = nullptr;
    zel::engine::PostProcessVolume::ColorAdjustments* mainPostProcess_ColorAdjustments = nullptr;
    zel::engine::CameraRenderData* turntableCameraAdditioanData = nullptr;
    int kNormalRendererIndex = 0;
    int kDofRendererIndex = 1;
    // The camera controller of the interaction folder, held weakly.
    zel::engine::WeakRef<IZelZoomLevelSource> cameraController;

    void OnCreated() override;
    void OnDestroyed() override;
    void OnSceneLoaded(zel::engine::Scene& scene, zel::engine::LoadSceneMode mode) override;
    void HandleGameIsWaitingToStart() override;
    void HandleGameHasStarted() override;
    void OnWindowDarkenBGVisibilityChanged(bool shown) override;
    void OnGameSceneIsPreparingForStart() override;

    float GetZoomLevel() const;
    void EnableColorAdjustments(bool enable);
    bool IsColorAdjustmentsEnabled() const;
    void SetDOFRenderer(bool dof);

    // The newest-version check, at most once every three days; errors end it silently. The date
    // test and the request happen at once; the rest when the answer arrives on the main thread.
    static zel::engine::Future<void> CheckUpdate();

    // Dot-separated version parts compared as integers: -1, 0 or 1; nothing when a text is no version.
    static std::optional<int> CompareVersions(const std::string& a, const std::string& b);

private:
    zel::engine::Routine CopySharePicturesRoutine();
};

// The thin game managers of the jigsaw, picture-reveal and AR scenes.
class ZelThinSceneGameManager : public ZelGameManagerBase {
public:
    int SceneFps = 60;
    void OnSceneLoaded(zel::engine::Scene& scene, zel::engine::LoadSceneMode mode) override;

protected:
    void SetUpThinScene();
    void RemoveLaunchScreen();
};

// A thin scene manager that is a singleton and removes its launch screen when the scene starts.
template <class T>
class ZelLaunchedSceneGameManager : public ZelThinSceneGameManager, public ZelSingleton<T> {
public:
    void OnCreated() override {
        zel::engine::Application::SetTargetFrameRate(SceneFps);
        if (!ZelSingleton<T>::ClaimSingleton(static_cast<T*>(this))) return;
        SetUpThinScene();
    }
    void OnDestroyed() override {
        ZelGameManagerBase::OnDestroyed();
        ZelSingleton<T>::ReleaseSingleton(static_cast<T*>(this));
    }
    void HandleGameHasStarted() override {
        ZelGameManagerBase::HandleGameHasStarted();
        RemoveLaunchScreen();
    }
};

class ZelJigsawPuzzleSceneGameManager : public ZelLaunchedSceneGameManager<ZelJigsawPuzzleSceneGameManager> {};
class ZelPictureRevealSceneGameManager : public ZelLaunchedSceneGameManager<ZelPictureRevealSceneGameManager> {};

class ZelModelsARSceneGameManager : public ZelThinSceneGameManager {
public:
    static inline ZelModelsARSceneGameManager* instance = nullptr;
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace zel
