/*
 * Starts the SDK in three steps over shared static state: settings and client, then the account
 * user's class registration, then the file store; the shorter overload supplies the engine's data
 * folder and forwards.
 */
#include "sdk/webservice/CvnWSApplication.h"

#include "engine/core/Application.h"
#include "sdk/webservice/CvnASUser.h"
#include "sdk/webservice/CvnWSCore.h"

namespace Corvana::WebService {

void CvnWSApplication::Initialize(const std::string& appId, const std::string& appKey, const std::string& server,
                                  const std::string& project, const std::filesystem::path& dataPath) {
    // Comes first because it throws on a bad setting: a failed start then registers no class and
    // starts no store thread.
    CvnWSCore::Initialize(appId, appKey, server, project);
    CvnWSObject::RegisterSubclass<AccountService::CvnASUser>(
        AccountService::CvnASUser::CLASS_NAME, [] { return std::make_shared<AccountService::CvnASUser>(); });
    CvnWSCore::SetPersistenceController(
        std::make_shared<CvnWSPersistenceController>(std::make_shared<CvnWSAppPersistence>(dataPath)));
}

void CvnWSApplication::Initialize(const std::string& appId, const std::string& appKey, const std::string& server,
                                  const std::string& project) {
    Initialize(appId, appKey, server, project, zel::engine::Application::DataPath());
}

}  // namespace Corvana::WebService
