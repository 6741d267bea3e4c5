#pragma once
// The SDK's web-service settings and the one HTTP client of the run.

#include <memory>
#include <string>

#include "sdk/webservice/CvnHttpClient.h"
#include "sdk/webservice/CvnWSPersistenceController.h"

namespace Corvana::WebService {

class CvnWSCore {
public:
    static constexpr const char* SDKName = CvnHttpClient::kSDKName;
    static constexpr const char* SDKVersion = "2.0";
    static constexpr const char* APIVersion = "2.0";

    // Checks the four settings in this order and throws CvnArgumentException naming the first
    // empty one ("appId", "appKey", "server", "project"), or "server" for an address the client
    // does not talk to (see CvnHttpClient::IsAcceptedServer), changing nothing; otherwise stores them
    // and makes the client, shutting down the one it replaces (see CvnHttpClient::Shutdown). The
    // application key is kept only inside the client, for signing.
    static void Initialize(const std::string& appId, const std::string& appKey, const std::string& server,
                           const std::string& project);

    static const std::string& AppId();
    static const std::string& Server();
    static const std::string& Project();
    // Null before Initialize.
    static std::shared_ptr<CvnHttpClient> HttpClient();

    static std::shared_ptr<CvnWSPersistenceController> PersistenceController();
    static void SetPersistenceController(std::shared_ptr<CvnWSPersistenceController> controller);

    // Drops the settings, the client and the persistence controller, as at the end of the run (and
    // between tests). The client is shut down first, so its transfers fail as cancelled and its
    // thread has ended even while coroutines still hold it.
    static void Shutdown();
};

}  // namespace Corvana::WebService
