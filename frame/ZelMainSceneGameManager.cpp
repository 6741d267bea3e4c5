/*
 * Runs the globe scene from creation to start, and holds the shared parts of the thinner scene
 * managers. OnCreated caches the camera, loader and post-processing pointers that the later hooks
 * use, each of which may stay null. Loading the main scene sets the WaitingToStart state, whose
 * handler adds the turntable scene, and that load comes back through OnSceneLoaded to set up the
 * turntable. Once the game has started, the launch screen goes and the version check runs.
 */
#include "frame/ZelMainSceneGameManager.h"

#include <charconv>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "frame/ZelConstants.h"
#include "engine/core/Services.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelLoader.h"
#include "frame/ZelSceneHooks.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "frame/ZelSceneSettings.h"
#include "frame/ZelSignals.h"
#include "frame/ZelUtils.h"
#include "sdk/webservice/CvnHttpClient.h"
#include "sdk/webservice/CvnValue.h"
#include "sdk/webservice/CvnWSCore.h"
#include "sdk/core/CvnExceptions.h"

using namespace zel::engine;

namespace zel {

void ZelMainSceneGameManager::OnCreated() {
    Application::SetTargetFrameRate(AppFps);
    // A refused copy stops here, before the base set-up, so it caches nothing and starts no
    // routine. The frame rate above is set either way.
    if (!ClaimSingleton(this)) return;
    ZelGameManagerBase::OnCreated();
    if (GameObject* volumeObject = Engine::Get().FindByName("MainPostProcessVolume")) {
        mainPostProcessVolume = volumeObject->GetComponent<PostProcessVolume>();
        // Points into the volume component, so it is valid only as long as that volume exists.
        if (mainPostProcessVolume) mainPostProcess_ColorAdjustments = &mainPostProcessVolume->colorAdjustments;
    }
    if (mainCameraAdditionalData) mainCameraAdditionalData->rendererIndex = kNormalRendererIndex;
    if (Camera* main = Camera::Main()) {
        // The loader is looked up on the main camera's object; if it is not there, the launch
        // screen is not removed at start.
        loader = main->GetGameObject().GetComponent<ZelLoader>();
        cameraController = main->GetGameObject().GetComponent<IZelZoomLevelSource>();
    }
    if (Application::IsAndroid()) {
        if (mainCameraAdditionalData) mainCameraAdditionalData->renderPostProcessing = false;
        StartRoutineWhenActive(CopySharePicturesRoutine());
    }
}

void ZelMainSceneGameManager::OnDestroyed() {
    ZelGameManagerBase::OnDestroyed();
    ReleaseSingleton(this);
}

// Copies the share pictures one after another into the data folder, skipping those already there.
// The error_code overloads report file system failures through ec instead of throwing out of the
// routine.
Routine ZelMainSceneGameManager::CopySharePicturesRoutine() {
    static const char* const kFiles[] = {"globeIcon.png", "share01.jpg", "share02.jpg", "share03.jpg"};
    const std::filesystem::path folder = "SharedScreenShots";
    std::error_code ec;
    std::filesystem::create_directories(Application::DataPath() / folder, ec);
    // A copy: the routine outlives this frame.
    const auto copyStreamFile = Services::Get<ZelMainSceneGameManagerServices>().copyStreamFile;
    if (!copyStreamFile) {
        Log::Warning("[ZelMainSceneGameManager] no streaming-asset copier; share pictures are not copied");
        co_return;
    }
    for (const char* name : kFiles) {
        std::filesystem::path relative = folder / name;
        std::filesystem::path destination = Application::DataPath() / relative;
        // Presence alone decides: if share01.jpg exists and the others do not, only the other
        // three are copied.
        if (std::filesystem::exists(destination, ec)) continue;
        // Whatever its result, the next file waits for this copy to finish.
        auto done = std::make_shared<bool>(false);
        copyStreamFile(relative, destination, [done](bool) { *done = true; });
        // Stepped a frame at a time: GCC 12 may destroy a temporary inside co_await twice, and the
        // condition's copy of `done` with it.
        while (!*done) co_await NextFrame();
    }
}

void ZelMainSceneGameManager::OnSceneLoaded(Scene& scene, LoadSceneMode) {
    if (scene.Name() == ZelConstants::kMainSceneName) {
        // The state is set only when it differs, so a manager already waiting does not set it a
        // second time.
        if (gameState() != eZelGameState::WaitingToStart) SetGameState(eZelGameState::WaitingToStart);
    } else if (scene.Name() == ZelConstants::kTurnTableSceneName) {
        // The turntable is reached through a weak hook and may be absent. It is initialised before
        // its camera is asked for, and post-processing is then turned off on that camera.
        if (IZelTurnTableSceneClient* turnTable = ZelSceneHooks::turnTable.Get()) {
            turnTable->DoInitialize();
            if (Camera* camera = turnTable->TurnTableCamera()) {
                turntableCameraAdditioanData = &camera->GetRenderData();
                turntableCameraAdditioanData->renderPostProcessing = false;
            }
        }
    }
}

void ZelMainSceneGameManager::HandleGameIsWaitingToStart() {
    // Additive, so the globe scene stays loaded beside the turntable scene.
    Engine::Get().Scenes().LoadSceneAsync(ZelConstants::kTurnTableSceneName, LoadSceneMode::Additive);
}

void ZelMainSceneGameManager::HandleGameHasStarted() {
    ZelGameManagerBase::HandleGameHasStarted();
    if (loader) loader->TryDestroyLaunchScreen();
    // Called at every start; CheckUpdate itself limits how often a request is sent.
    CheckUpdate();
}

void ZelMainSceneGameManager::OnWindowDarkenBGVisibilityChanged(bool shown) { SetDOFRenderer(shown); }

void ZelMainSceneGameManager::OnGameSceneIsPreparingForStart() {
    ZelGameManagerBase::OnGameSceneIsPreparingForStart();
    // The cast yields null when the settings are of another type, so users of MainSceneSettings
    // must test it. With no settings at all the former value stays.
    if (sceneSettings) MainSceneSettings = dynamic_cast<ZelMainSceneSettings*>(sceneSettings);
}

// Returns 0 when the camera controller was never found or has since gone.
float ZelMainSceneGameManager::GetZoomLevel() const {
    const IZelZoomLevelSource* source = cameraController.Get();
    return source ? source->GetZoomLevel() : 0.0f;
}

void ZelMainSceneGameManager::EnableColorAdjustments(bool enable) {
    if (mainPostProcess_ColorAdjustments) mainPostProcess_ColorAdjustments->active = enable;
}

bool ZelMainSceneGameManager::IsColorAdjustmentsEnabled() const {
    return mainPostProcess_ColorAdjustments && mainPostProcess_ColorAdjustments->active;
}

// Depth of field is a choice of renderer: with the default indices, a darkened window background
// selects 1 and its removal selects 0.
void ZelMainSceneGameManager::SetDOFRenderer(bool dof) {
    if (mainCameraAdditionalData) mainCameraAdditionalData->rendererIndex = dof ? kDofRendererIndex : kNormalRendererIndex;
}

namespace {
// Splits at the dots and accepts only whole, non-negative numbers: "1.10" gives {1, 10}, while "",
// "1.", "v1" and a part too large for long long give nothing.
std::optional<std::vector<long long>> ParseVersion(const std::string& text) {
    std::vector<long long> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = text.find('.', start);
        std::string_view part(text.data() + start, (dot == std::string::npos ? text.size() : dot) - start);
        long long value = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first character that is no digit, so the end pointer must be
        // checked as well; otherwise "2b" would pass as 2.
        if (part.empty() || ec != std::errc() || ptr != part.data() + part.size() || value < 0) return std::nullopt;
        parts.push_back(value);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}
}  // namespace

std::optional<int> ZelMainSceneGameManager::CompareVersions(const std::string& a, const std::string& b) {
    auto pa = ParseVersion(a);
    auto pb = ParseVersion(b);
    if (!pa || !pb) return std::nullopt;
    // The shorter version is padded with zeros, so "1.2" equals "1.2.0". Parts compare as numbers,
    // so "1.10" against "1.9" gives 1, where a text comparison would put it lower.
    std::size_t n = std::max(pa->size(), pb->size());
    for (std::size_t i = 0; i < n; ++i) {
        long long x = i < pa->size() ? (*pa)[i] : 0;
        long long y = i < pb->size() ? (*pb)[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

Future<void> ZelMainSceneGameManager::CheckUpdate() {
    using namespace Corvana::WebService;
    const std::chrono::duration<double, std::ratio<86400>> sinceLastCheck =
        ZelUtils::GetTimeNowUtc8() - ZelPlayerPrefUtils::GetLastVersionCheckDate();
    // The duration counts days as a double: 60 hours is 2.5 and stops here, 72 hours is 3.0 and
    // goes on.
    if (sinceLastCheck.count() < 3.0) co_return;
    std::shared_ptr<CvnHttpClient> client = CvnWSCore::HttpClient();
    if (!client) co_return;
    std::string newest;
    // A failed check is said in one line (never with the request's keys) and asked again at the
    // next start of the globe scene.
    auto failed = [](const std::string& why) {
        Log::Warning("[ZelMainSceneGameManager] the version check failed (" + why + "); it is asked again at the next start");
    };
    try {
        Future<CvnDictionaryPtr> request = client->Get<CvnDictionaryPtr>("versions");  // awaited by name (GCC 12)
        CvnDictionaryPtr answer = co_await request;
        const CvnValue* vanilla = answer ? answer->Find("vanilla") : nullptr;
        // A null answer, a missing key and a null value all end the same way, with the check date
        // untouched.
        if (!vanilla || vanilla->IsNull()) {
            failed("its answer names no version");
            co_return;
        }
        newest = vanilla->ToText();
    } catch (const std::exception& e) {
        failed(DescribeFailure(e));
        co_return;
    }
    // The newest version is the first argument, so a positive order means that the running
    // application is behind.
    std::optional<int> order = CompareVersions(newest, Application::Version());
    if (!order) {
        failed("its answer holds no version number");
        co_return;
    }
    if (*order > 0) Signals::Get<PromptForAvailableVersionUpdateSignal>().Dispatch();
    // Reached after every comparable answer, with or without an update. The failure paths return
    // earlier and keep the old date, which lets the next start ask again.
    ZelPlayerPrefUtils::UpdateLastVersionCheckDate();
}

// ---- thin scene managers ----

void ZelThinSceneGameManager::SetUpThinScene() {
    // The qualified call runs the base version directly; a virtual call would re-enter the derived
    // OnCreated that called this function. Callers claim their singleton first.
    ZelGameManagerBase::OnCreated();
    loader = Engine::Get().FindFirst<ZelLoader>(true);
}

void ZelThinSceneGameManager::RemoveLaunchScreen() {
    if (loader) loader->TryDestroyLaunchScreen();
}

void ZelThinSceneGameManager::OnSceneLoaded(Scene&, LoadSceneMode) {
    if (gameState() != eZelGameState::WaitingToStart) SetGameState(eZelGameState::WaitingToStart);
}

void ZelModelsARSceneGameManager::OnCreated() {
    Application::SetTargetFrameRate(SceneFps);
    // This manager keeps its own instance pointer instead of using ZelSingleton. A second copy
    // destroys its whole object and returns before any set-up.
    if (instance && instance != this) {
        Objects::Destroy(&GetGameObject());
        return;
    }
    instance = this;
    SetUpThinScene();
}
void ZelModelsARSceneGameManager::OnDestroyed() {
    ZelGameManagerBase::OnDestroyed();
    // Only the registered instance clears the pointer, so the end of a rejected copy leaves the
    // live one in place.
    if (instance == this) instance = nullptr;
}

}  // namespace zel
