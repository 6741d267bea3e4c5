/*
 * Shows the launch picture for the device at hand and, in the globe scene, moves its bar. Start-up
 * signals make it jump to a stage's value, and physics steps creep it towards the next one.
 */
#include "frame/ZelLaunchScreens.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelSignals.h"

using namespace zel::engine;

namespace zel {

void ZelMainSceneLaunchLoadingScreen::OnCreated() {
    if (ZelDeviceManager::IsPad) {
        if (GameObject* phone = phoneLoadingScreen.Get()) phone->SetActive(false);
        progressBar = padProgressBar;
    } else {
        if (GameObject* pad = padLoadingScreen.Get()) pad->SetActive(false);
        progressBar = phoneProgressBar;
    }
    SetProgress(MainSceneLaunchEvents::Created);
    Signals::Get<LoadEarthMapStartedSignal>().AddListener(this, &ZelMainSceneLaunchLoadingScreen::OnLoadEarthMapStarted<ZelEarthGeoManagerTypes::eEarthMapType>);
    Signals::Get<LoadEarthMapEndedSignal>().AddListener(this, &ZelMainSceneLaunchLoadingScreen::OnLoadEarthMapEnded<ZelEarthGeoManagerTypes::eEarthMapType>);
    Signals::Get<GameSceneIsPreparingForStart>().AddListener(this, &ZelMainSceneLaunchLoadingScreen::OnPreparingForStart);
}


void ZelMainSceneLaunchLoadingScreen::SetProgress(MainSceneLaunchEvents stage) {
    // Every stage needs an entry in the map: looking up a missing one would insert 0 and empty the
    // bar.
    currentProgress = launchEventsPercentage[stage];
    currentStage = stage;
    Show();
}

void ZelMainSceneLaunchLoadingScreen::OnPhysicsStep(float stepSeconds) {
    float loadTime = ZelGameInstance::Instance ? ZelGameInstance::Instance->MainSceneLoadTime : 0.0f;
    // Without a measured load there is no pace, so the bar moves by stages alone.
    if (loadTime <= 0) return;
    float ceiling = 1.0f;
    if (currentStage != MainSceneLaunchEvents::GameAboutToStart)
        ceiling = launchEventsPercentage[static_cast<MainSceneLaunchEvents>(static_cast<int>(currentStage) + 1)];
    // With a 4 s load each 0.02 s step adds 0.02 / 12, about 0.0017, so creeping from 0.1 to the
    // ceiling of 0.2 takes 1.2 s.
    currentProgress = std::clamp(currentProgress + stepSeconds / (3.0f * loadTime), 0.0f, ceiling);
    Show();
}

void ZelMainSceneLaunchLoadingScreen::Show() {
    if (IZelProgressBar* bar = progressBar.Get()) bar->SetProgress(DisplayedProgress(), false);
}

void ZelMiniGameSceneLaunchLoadingScreen::OnCreated() {
    if (ZelDeviceManager::IsPad) {
        if (GameObject* phone = phoneLoadingScreen.Get()) phone->SetActive(false);
    } else {
        if (GameObject* pad = padLoadingScreen.Get()) pad->SetActive(false);
    }
}

}  // namespace zel
