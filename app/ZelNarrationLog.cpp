/*
 * Logs vocal status changes and starting subtitle lines, and can drive one country's narration by
 * dispatching signals. The start of the game scene looks the country up and asks for its details
 * window. From then on the status changes carry the sequence: the English name, then a stop, leads
 * to the description request, and the start of the Chinese description launches the subtitle
 * routine.
 */
#include "app/ZelNarrationLog.h"

#include "content/ZelCountryPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "frame/ZelConstants.h"
#include "frame/ZelPlaceWindowProperties.h"

namespace zel::app {
namespace {

using engine::Log;
using engine::Signals;

const char* StatusName(ePlayVocalStatus s) {
    switch (s) {
        case ePlayVocalStatus::Stopped: return "Stopped";
        case ePlayVocalStatus::PlayingNameCN: return "PlayingNameCN";
        case ePlayVocalStatus::PlayingNameEN: return "PlayingNameEN";
        case ePlayVocalStatus::PlayingDescCN: return "PlayingDescCN";
        case ePlayVocalStatus::PlayingDescEN: return "PlayingDescEN";
        case ePlayVocalStatus::PlayingPhrase: return "PlayingPhrase";
    }
    // Reached only by a value outside the named cases, so the log line still gets printable text.
    return "?";
}

}  // namespace

void ZelNarrationLog::OnCreated() {
    Signals::Get<GameSceneHasStarted>().AddListener(this, &ZelNarrationLog::OnGameSceneHasStarted);
    Signals::Get<SoundManagerVocalStatusChangedSignal>().AddListener(this, &ZelNarrationLog::OnStatus);
    Signals::Get<VocalTextDisplayManagerSubTitleNextLineStartSignal>().AddListener(this, &ZelNarrationLog::OnLineStart);
}


void ZelNarrationLog::OnGameSceneHasStarted() {
    // Once country_ is set, a repeated start signal does not open the window again.
    if (countryToNarrate.empty() || country_) return;
    engine::Scene* scene = engine::Engine::Get().Scenes().ActiveScene();
    // The request is kept here, so a later start in the main scene can still serve it.
    if (!scene || scene->Name() != ZelConstants::kMainSceneName) return;
    ZelPersistentDataManager* data = ZelPersistentDataManager::Instance;
    const auto* countries = data ? data->GetCountries(ZelPersistentDataManager::CountryListFilter::All) : nullptr;
    if (countries)
        for (ZelCountryPlaceData* c : *countries)
            if (c && c->itemID == countryToNarrate) country_ = c;
    if (!country_) {
        Log::Warning("[Narration] no country '" + countryToNarrate + "' to narrate");
        // An empty name makes later start signals return early, so the warning appears once.
        countryToNarrate.clear();
        return;
    }
    Log::Info("[Narration] selecting " + country_->itemID + " (" + country_->NameCN + ")");
    // Opening its details window says both names; its description follows.
    ZelMainKnowledgeCountryDetailsWindowProperties properties(*country_, false);
    Signals::Get<NavigateToKnowledgeCountryDetailsWindowSignal>().Dispatch(properties);
}

void ZelNarrationLog::OnStatus(ePlayVocalStatus now, ePlayVocalStatus old) {
    Log::Info(std::string("[Narration] ") + StatusName(old) + " -> " + StatusName(now));
    if (!country_) return;
    if (now == ePlayVocalStatus::PlayingNameEN) namesSaid_ = true;
    // A stop counts only after the English name was seen, so PlayingNameCN -> Stopped asks for
    // nothing. The descriptionAsked_ flag keeps the stop after the description from asking again.
    if (now == ePlayVocalStatus::Stopped && namesSaid_ && !descriptionAsked_) {
        descriptionAsked_ = true;
        ZelCountryPlaceData* country = country_;
        // The request goes through DelayedExecute instead of being dispatched from inside this
        // status handler.
        engine::DelayedExecute(*this, 0.0f, [country] { Signals::Get<KnowledgeCountryToggleReadDescriptionSignal>().Dispatch(*country, true); });
    }
    if (now == ePlayVocalStatus::PlayingDescCN && ZelVocalTextDisplayManager::Instance)
        (void)StartRoutine(ZelVocalTextDisplayManager::Instance->ShowKnowledgeCountryDetailsSubTitleRoutine(*this, *country_));
}

void ZelNarrationLog::OnLineStart(ZelVocalTextDisplayManagerTypes::NextLineData& line) { Log::Info("[Subtitle] " + line.nextLine); }

}  // namespace zel::app
