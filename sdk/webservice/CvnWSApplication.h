#pragma once
// The SDK's start-up entry, called once by the game instance.

#include <filesystem>
#include <string>

namespace Corvana::WebService {

class CvnWSApplication {
public:
    // Initialises the web-service settings and client (CvnWSCore::Initialize, which may throw its
    // argument error), registers the account-service user under "_CvnASUser" and makes the
    // persistence controller over the app's persistent data folder.
    static void Initialize(const std::string& appId, const std::string& appKey, const std::string& server,
                           const std::string& project, const std::filesystem::path& dataPath);
    // The same over the running engine's persistent data folder.
    static void Initialize(const std::string& appId, const std::string& appKey, const std::string& server,
                           const std::string& project);
};

}  // namespace Corvana::WebService
