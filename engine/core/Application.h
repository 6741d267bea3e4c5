#pragma once
// Facts about the running application: folders, version, platform, frame rate, quitting.

#include <filesystem>
#include <string>

namespace zel::engine {

enum class RuntimePlatform { Android, IPhone, Desktop, Editor };

class Application {
public:
    // The app's persistent data folder.
    static const std::filesystem::path& DataPath();
    // The packaged (streaming) files shipped with the app: the content folder.
    static const std::filesystem::path& PackagedPath();
    // Text and object resources by path.
    static const std::filesystem::path& ResourcesPath();
    // The app's version text, three numbers joined by points.
    static const std::string& Version();
    static RuntimePlatform GetPlatform();
    static bool IsAndroid() { return GetPlatform() == RuntimePlatform::Android; }
    static bool IsEditor() { return GetPlatform() == RuntimePlatform::Editor; }
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();
    // Asks the runner to stop after the current frame.
    static void Quit();
    static bool IsQuitRequested();
};

}  // namespace zel::engine
