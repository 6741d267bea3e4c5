// zel_standin_service: the stand-in web service for local runs and tests.
//
//   zel_standin_service [--port N] [--state DIR] [--settings FILE] [--catalogue FILE] [--quiet]
//
// Listens on 127.0.0.1 (a free port unless --port is given) and prints, as its first line,
// "zel_standin_service listening on http://127.0.0.1:<port>". The app id, key and project come
// from the settings file (the app's, data/settings.sample.json by default) or the environment
// (ZEL_APP_ID, ZEL_APP_KEY, ZEL_PROJECT). The state (an SQLite database) lives in --state,
// "standin-state" of the working folder by default. Ends on SIGINT or SIGTERM.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/core/Settings.h"
#include "tools/standin/StandinService.h"

#ifndef ZEL_STANDIN_DEFAULT_SETTINGS
#define ZEL_STANDIN_DEFAULT_SETTINGS "data/settings.sample.json"
#endif
#ifndef ZEL_STANDIN_DEFAULT_CATALOGUE
#define ZEL_STANDIN_DEFAULT_CATALOGUE "data/Service/StandinCatalogue.json"
#endif

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

int Fail(const std::string& message) {
    std::fprintf(stderr, "zel_standin_service: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    zel::standin::StandinOptions options;
    options.stateDir = "standin-state";
    options.catalogueFile = ZEL_STANDIN_DEFAULT_CATALOGUE;
    std::string settingsFile = ZEL_STANDIN_DEFAULT_SETTINGS;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (arg == "--port") {
            const std::string v = value();
            if (v.empty() || v.size() > 5 || v.find_first_not_of("0123456789") != std::string::npos || std::stoi(v) > 65535)
                return Fail("--port needs a port number");
            options.port = std::stoi(v);
        } else if (arg == "--state") {
            options.stateDir = value();
            if (options.stateDir.empty()) return Fail("--state needs a folder");
        } else if (arg == "--settings") {
            settingsFile = value();
            if (settingsFile.empty()) return Fail("--settings needs a file");
        } else if (arg == "--catalogue") {
            options.catalogueFile = value();
            if (options.catalogueFile.empty()) return Fail("--catalogue needs a file");
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--help" || arg == "-h") {
            std::printf("usage: zel_standin_service [--port N] [--state DIR] [--settings FILE] [--catalogue FILE] [--quiet]\n");
            return 0;
        } else {
            return Fail("unknown argument '" + arg + "'");
        }
    }
    std::string error;
    auto settings = zel::engine::Settings::FromFile(settingsFile, &error);
    if (!settings) return Fail(error);
    settings->ApplyEnvironment();
    options.appId = settings->GetOr("appId", "");
    options.appKey = settings->GetOr("appKey", "");
    options.project = settings->GetOr("project", "");
    if (!quiet)
        options.log = [](const std::string& line) {
            std::fprintf(stdout, "%s\n", line.c_str());
            std::fflush(stdout);
        };

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    auto service = zel::standin::StandinService::Start(options, &error);
    if (!service) return Fail(error);
    std::fprintf(stdout, "zel_standin_service listening on %s\n", service->Address().c_str());
    std::fprintf(stdout, "zel_standin_service state in %s\n", options.stateDir.string().c_str());
    std::fflush(stdout);
    while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    service->Stop();
    return 0;
}
