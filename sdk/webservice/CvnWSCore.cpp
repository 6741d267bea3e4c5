/*
 * Keeps the web-service settings, the HTTP client and the persistence controller in one static
 * state that the accessors read. Initialize checks its input, then replaces the settings and the
 * client but leaves the controller alone. Shutdown stops the client and empties the whole state.
 */
#include "sdk/webservice/CvnWSCore.h"

#include "sdk/core/CvnExceptions.h"

namespace Corvana::WebService {

namespace {

struct CoreState {
    std::string appId;
    std::string server;
    std::string project;
    std::shared_ptr<CvnHttpClient> client;
    std::shared_ptr<CvnWSPersistenceController> persistence;
};

CoreState& State() {
    static CoreState state;
    return state;
}

}  // namespace

void CvnWSCore::Initialize(const std::string& appId, const std::string& appKey, const std::string& server,
                           const std::string& project) {
    if (appId.empty()) throw CvnArgumentException("appId");
    if (appKey.empty()) throw CvnArgumentException("appKey");
    if (server.empty()) throw CvnArgumentException("server");
    if (project.empty()) throw CvnArgumentException("project");
    if (!CvnHttpClient::IsAcceptedServer(server)) throw CvnArgumentException("server");
    // Nothing before this point writes to the state, so a throw leaves the earlier settings and
    // client in use.
    auto& s = State();
    // The client it replaces stops too: nobody may keep a transfer thread running past the run.
    if (s.client) s.client->Shutdown();
    s.appId = appId;
    s.server = server;
    s.project = project;
    s.client = std::make_shared<CvnHttpClient>(appId, appKey, server, project, SDKVersion, APIVersion);
}

// The reference points into the shared state: a later Initialize or Shutdown changes the text
// behind it, so copy it to keep it.
const std::string& CvnWSCore::AppId() { return State().appId; }
const std::string& CvnWSCore::Server() { return State().server; }
const std::string& CvnWSCore::Project() { return State().project; }
std::shared_ptr<CvnHttpClient> CvnWSCore::HttpClient() { return State().client; }

std::shared_ptr<CvnWSPersistenceController> CvnWSCore::PersistenceController() { return State().persistence; }

void CvnWSCore::SetPersistenceController(std::shared_ptr<CvnWSPersistenceController> controller) {
    State().persistence = std::move(controller);
}

void CvnWSCore::Shutdown() {
    auto& s = State();
    // Coroutines may still hold the client; its transfer thread must stop before the process exits.
    if (s.client) s.client->Shutdown();
    s.client.reset();
    // Drops this reference only; the controller finishes its queued jobs and joins its thread when
    // the last holder lets go.
    s.persistence.reset();
    s.appId.clear();
    s.server.clear();
    s.project.clear();
}

}  // namespace Corvana::WebService
