// Static read sides (Application, Time, Input) over the current engine.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace zel::engine {

// Forwards the static calls of Application, Time and Input to whichever engine is current, looked
// up afresh on each call. No engine state is cached here, so after a switch of engine the same
// calls answer from the new one. References returned for paths, the version and touches point into
// that engine and must not outlive it. The pointer-over-UI query is the exception: it is held once
// for the process and stays set across engines.
const std::filesystem::path& Application::DataPath() { return Engine::Get().Config().dataPath; }
const std::filesystem::path& Application::PackagedPath() { return Engine::Get().Config().packagedPath; }
const std::filesystem::path& Application::GeneratedPath() { return Engine::Get().Config().generatedPath; }
const std::filesystem::path& Application::ResourcesPath() { return Engine::Get().Config().resourcesPath; }
const std::string& Application::Version() { return Engine::Get().Config().version; }
RuntimePlatform Application::GetPlatform() { return Engine::Get().Config().platform; }
void Application::SetTargetFrameRate(int fps) { Engine::Get().targetFrameRate = fps; }
int Application::TargetFrameRate() { return Engine::Get().targetFrameRate; }
void Application::Quit() { Engine::Get().quitRequested = true; }
bool Application::IsQuitRequested() { return Engine::Get().quitRequested; }

// Narrowing costs precision in long runs: past 131072 seconds a float steps by about 0.016,
// roughly a 60 Hz frame. GameTimeAsDouble keeps the full value.
float Time::GameTime() { return static_cast<float>(Engine::Get().GameTime()); }
double Time::GameTimeAsDouble() { return Engine::Get().GameTime(); }
float Time::DeltaTime() {
    Engine& e = Engine::Get();
    // Inside a physics step the fixed step applies, so code shared by OnFrame and OnPhysicsStep
    // integrates correctly: 0.02 by default, whatever the frame's own delta.
    return e.InPhysicsStep() ? e.FixedDeltaTime() : e.DeltaTime();
}
float Time::UnscaledTime() { return static_cast<float>(Engine::Get().UnscaledTime()); }
float Time::UnscaledDeltaTime() { return Engine::Get().UnscaledDeltaTime(); }
float Time::RealtimeSinceStartup() { return static_cast<float>(Engine::Get().RealtimeSinceStartup()); }
long long Time::FrameCount() { return Engine::Get().FrameCount(); }
float Time::TimeScale() { return Engine::Get().TimeScale(); }
void Time::SetTimeScale(float scale) { Engine::Get().SetTimeScale(scale); }
float Time::FixedDeltaTime() { return Engine::Get().FixedDeltaTime(); }
std::chrono::system_clock::time_point Time::UtcNow() { return Engine::Get().GetClock().UtcNow(); }

int Input::TouchCount() { return static_cast<int>(Engine::Get().CurrentInput().touches.size()); }
// A bad index throws std::out_of_range; -1 does too, as the cast turns it into a huge value.
Touch Input::GetTouch(int index) { return Engine::Get().CurrentInput().touches.at(static_cast<std::size_t>(index)); }
const std::vector<Touch>& Input::Touches() { return Engine::Get().CurrentInput().touches; }
Vec2 Input::MousePosition() { return Engine::Get().CurrentInput().mousePosition; }
bool Input::GetMouseButtonDown(int b) { return Engine::Get().CurrentInput().mouseDown.count(b) != 0; }
bool Input::GetMouseButton(int b) { return Engine::Get().CurrentInput().mouseHeld.count(b) != 0; }
bool Input::GetMouseButtonUp(int b) { return Engine::Get().CurrentInput().mouseUp.count(b) != 0; }
bool Input::GetKeyDown(KeyCode k) { return Engine::Get().CurrentInput().keysDown.count(k) != 0; }
bool Input::GetKey(KeyCode k) { return Engine::Get().CurrentInput().keysHeld.count(k) != 0; }
bool Input::GetKeyUp(KeyCode k) { return Engine::Get().CurrentInput().keysUp.count(k) != 0; }
Vec2 Input::MouseScrollDelta() { return Engine::Get().CurrentInput().mouseScroll; }
void Input::Inject(FrameInput input) { Engine::Get().QueueInput(std::move(input)); }

namespace {
// Built on first use, so setting the query during static initialization works.
std::function<bool()>& PointerOverUiQuery() {
    static std::function<bool()> query;
    return query;
}
}  // namespace

bool Input::IsPointerOverUi() {
    const auto& query = PointerOverUiQuery();
    // Calling an empty std::function would throw, so with no query set the answer is false.
    return query && query();
}
void Input::SetPointerOverUiQuery(std::function<bool()> query) { PointerOverUiQuery() = std::move(query); }

}  // namespace zel::engine
