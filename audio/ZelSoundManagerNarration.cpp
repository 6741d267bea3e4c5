// The sound manager's narration: names, descriptions, phrases and slideshow parts of the content
// records, the read toggles and title buttons of the windows, and the narration status.

#include "audio/ZelSoundManager.h"
#include "content/IZelVocalAudioPlayable.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialMapEventData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/core/Signal.h"
#include "frame/ZelExtensions.h"
#include "frame/ZelPlaceWindowProperties.h"

namespace zel {
namespace {

// The package name passed on with sound_noRemoteAudioAssetFound when a historical recording has to
// be downloaded. It must match the name its listeners know.
constexpr const char* kHistoryPack = "历史包";
// Sent together with a country's id each time its phrase begins to play.
constexpr const char* kGreetingsAchievement = "ACHV_KNOW_ALL_GREETINGS";

}  // namespace

// Covers both languages, so a running description is stopped by the toggle of either language. A
// name or phrase that plays does not count.
bool ZelSoundManager::DescriptionPlays() const {
    return _vocalStatus == ePlayVocalStatus::PlayingDescCN || _vocalStatus == ePlayVocalStatus::PlayingDescEN;
}

void ZelSoundManager::StopVocal() { StopAndRemovePlayingVocal(); }

// The one place where narration starts. It replaces the playback's handlers on every call, so a
// record's playback can be used again and answers to the latest request only. The handlers must be
// in place before the start at the end, or an early begin would be missed.
void ZelSoundManager::PlayVocal(ZelVocalAudioClipPlayback* playback, VocalRequest request) {
    if (!playback) return;
    engine::WeakRef<ZelSoundManager> self(this);
    const ePlayVocalStatus status = request.status;
    playback->onPlayBeginEvent = [self, status, began = std::move(request.extraOnPlayBegan)] {
        if (!self) return;
        self->SetVocalStatus(status);
        if (began) began();
    };
    playback->onPlayEndEvent = [self, stop = request.stopStatusWhenEnd, ended = std::move(request.extraOnPlayEnd)] {
        if (!self) return;
        // The status is reset before the extra action runs. That action may start the next clip,
        // whose own status would otherwise be overwritten with Stopped.
        if (stop) self->SetVocalStatus(ePlayVocalStatus::Stopped);
        if (ended) ended();
    };
    // Does not run the extra end action, so stopping a chain, such as the two names or the parts
    // of a slideshow, also keeps its next clip from starting.
    playback->onPlayInteruptedEvent = [self] {
        if (self) self->SetVocalStatus(ePlayVocalStatus::Stopped);
    };
    if (request.local) {
        playback->PlayLocalClip();
        return;
    }
    // Set on the remote path only. The package name travels in the handler, so listeners learn
    // which package to offer.
    playback->onRemoteAssetRequireDownloadEvent = [self, pack = std::move(request.packName)] {
        if (self) self->sound_noRemoteAudioAssetFound.Invoke(pack);
    };
    playback->PlayRemoteClip();
}

void ZelSoundManager::PlayVocalPlayableNameCn(IZelVocalAudioPlayable& record, bool tryLocalClipOnly, std::function<void()> extraOnPlayEnd) {
    PlayVocal(record.PlayBackNameCN(), {ePlayVocalStatus::PlayingNameCN, record.AudioClipRemotePackageName(), tryLocalClipOnly, true, {},
                                        std::move(extraOnPlayEnd)});
}

void ZelSoundManager::PlayVocalPlayableNameEn(IZelVocalAudioPlayable& record, bool tryLocalClipOnly, std::function<void()> extraOnPlayEnd) {
    PlayVocal(record.PlayBackNameEN(), {ePlayVocalStatus::PlayingNameEN, record.AudioClipRemotePackageName(), tryLocalClipOnly, true, {},
                                        std::move(extraOnPlayEnd)});
}

void ZelSoundManager::PlayVocalPlayableDescCn(IZelVocalAudioPlayable& record, bool tryLocalClipOnly) {
    PlayVocal(record.PlayBackDescCN(), {ePlayVocalStatus::PlayingDescCN, record.AudioClipRemotePackageName(), tryLocalClipOnly, true, {}, {}});
}

void ZelSoundManager::PlayVocalPlayableDescEn(IZelVocalAudioPlayable& record, bool tryLocalClipOnly) {
    PlayVocal(record.PlayBackDescEN(), {ePlayVocalStatus::PlayingDescEN, record.AudioClipRemotePackageName(), tryLocalClipOnly, true, {}, {}});
}

void ZelSoundManager::PlayVocalPlayableNameInBothLanguages(IZelVocalAudioPlayable& record, bool tryLocalClipOnly) {
    engine::WeakRef<ZelSoundManager> self(this);
    // A plain pointer kept until the Chinese name has ended, so the record must live at least that
    // long.
    IZelVocalAudioPlayable* item = &record;
    PlayVocalPlayableNameCn(record, tryLocalClipOnly, [self, item] {
        // The English name is taken only from a local clip, so a missing one cannot raise a second
        // download request after the Chinese name.
        if (self) self->PlayVocalPlayableNameEn(*item, true);
    });
}

void ZelSoundManager::PlayCountryPhrase(ZelCountryPlaceData& country) {
    // Copied, so the handler does not reach back into the country record when the phrase begins.
    const std::string id = country.itemID;
    // The achievement signal goes out when the phrase begins, so a phrase that never starts is not
    // counted as viewed. The package name stays empty because the local path does not use it.
    PlayVocal(country.playBackPhrase(), {ePlayVocalStatus::PlayingPhrase, {}, true, true, [id] {
                                             engine::Signals::Get<AchievementViewAllItemsJustViewedSignal>().Dispatch(kGreetingsAchievement, id);
                                         }, {}});
}

void ZelSoundManager::PlayHistoricalPlaceItemSpeechMainDescCN(ZelHistoricalPlaceData& place) {
    // A single main recording takes precedence. Only a record without one is read part by part
    // from its slideshow.
    if (ZelPlaceItemAudioClipPlayback* main = place.PlayBackMainDescCN()) {
        PlayVocal(main, {ePlayVocalStatus::PlayingDescCN, kHistoryPack, false, true, {}, {}});
        return;
    }
    const auto* parts = place.PlayBackVideoDescCNs();
    // The manager must be active and enabled to run the routine; otherwise the request is dropped
    // without a sound.
    if (parts && !parts->empty() && IsActiveAndEnabled()) (void)StartRoutine(LoadAllHistoricalPlaceVideoDescClipsFirstThenPlayOneByOne(&place));
}

void ZelSoundManager::PlayHistoricalPlaceItemVideoDescCN(ZelHistoricalPlaceData& place, int partNumber, std::function<void()> extraOnPlayBegan,
                                                         std::function<void()> extraOnPlayEnd, bool SetStopStatusWhenEnd) {
    const auto* parts = place.PlayBackVideoDescCNs();
    // The negative test comes before the cast, which would turn -1 into a very large index.
    if (!parts || partNumber < 0 || static_cast<std::size_t>(partNumber) >= parts->size()) return;
    PlayVocal((*parts)[static_cast<std::size_t>(partNumber)].get(),
              {ePlayVocalStatus::PlayingDescCN, kHistoryPack, false, SetStopStatusWhenEnd, std::move(extraOnPlayBegan), std::move(extraOnPlayEnd)});
}

engine::Routine ZelSoundManager::LoadAllHistoricalPlaceVideoDescClipsFirstThenPlayOneByOne(ZelHistoricalPlaceData* place) {
    const auto* parts = place->PlayBackVideoDescCNs();
    if (!parts || parts->empty()) co_return;
    // Shared rather than local to the coroutine frame, because the load callbacks hold on to the
    // totals and may run after this point.
    auto total = std::make_shared<float>(0.0f);
    auto loaded = std::make_shared<std::size_t>(0);
    const std::size_t count = parts->size();
    for (const auto& part : *parts) {
        if (!part) {
            // An empty slot counts as loaded; otherwise the wait below would never reach the full
            // count.
            ++*loaded;
            continue;
        }
        part->ManualLoadLocalClipOnly([total, loaded](const Clip& clip) {
            // A clip that failed to load adds no length but is still counted. Lengths of 3.0 and
            // 4.5 seconds with one failure between them give a total of 7.5 and a count of 3.
            if (clip) *total += clip->Length();
            ++*loaded;
        });
    }
    while (*loaded < count) co_await engine::NextFrame();
    place->totalVideoDescClipsLength = *total;
    // The part-ended action plays the next part until the last one has played.
    auto index = std::make_shared<int>(0);
    auto next = std::make_shared<std::function<void()>>();
    engine::WeakRef<ZelSoundManager> self(this);
    std::weak_ptr<std::function<void()>> weakNext = next;
    *next = [self, place, index, count, weakNext] {
        // The function refers to itself weakly, since a strong reference would keep it alive for
        // good. The end handler of the part that plays holds the strong one.
        auto again = weakNext.lock();
        if (!self || !again) return;
        ++*index;
        // The last part's end arrives here too. With three parts the index goes 1, 2 and then 3,
        // which ends the chain.
        if (static_cast<std::size_t>(*index) >= count) return;
        // Only the last part resets the status. In between it stays at the Chinese description, so
        // the read toggle can still stop the narration between two parts.
        self->PlayHistoricalPlaceItemVideoDescCN(*place, *index, {}, [again] { (*again)(); }, static_cast<std::size_t>(*index) == count - 1);
    };
    // Starts the chain with part 0. A single part is also the last one, so it resets the status
    // itself.
    PlayHistoricalPlaceItemVideoDescCN(*place, 0, {}, [next] { (*next)(); }, count == 1);
}

// ---- Toggles ----

void ZelSoundManager::OnToggleKnowledgePlaceReadDescription(ZelPlaceData& place, bool isChinese) {
    // A running description is stopped whichever place and language it belongs to; reading this
    // place then takes a second press.
    if (DescriptionPlays()) {
        StopVocal();
        return;
    }
    if (isChinese) PlayVocalPlayableDescCn(place, false);
    else PlayVocalPlayableDescEn(place, false);
}

void ZelSoundManager::OnToggleKnowledgeCountryReadDescription(ZelCountryPlaceData& country, bool isChinese) {
    // A country is handled as a place here, so both toggles share the same stop and language
    // rules.
    OnToggleKnowledgePlaceReadDescription(country, isChinese);
}

void ZelSoundManager::OnToggleKnowledgeCountryReadPhrase(ZelCountryPlaceData& country) {
    // Tests for the phrase alone: a running description does not turn this press into a stop.
    if (_vocalStatus == ePlayVocalStatus::PlayingPhrase) StopVocal();
    else PlayCountryPhrase(country);
}

void ZelSoundManager::OnToggleGeoPlaceReadDescription(ZelGeoPlaceData& place) {
    if (DescriptionPlays()) StopVocal();
    else PlayVocalPlayableDescCn(place, false);
}

void ZelSoundManager::OnToggleHistoricalPlaceReadMainDescription(ZelHistoricalPlaceData& place) {
    // Goes through the function that chooses between the main recording and the slideshow parts,
    // instead of the general description call.
    if (DescriptionPlays()) StopVocal();
    else PlayHistoricalPlaceItemSpeechMainDescCN(place);
}

void ZelSoundManager::OnDinosaurPlaceToggleReadDescription(ZelDinosaurPlaceData& dinosaur) {
    if (DescriptionPlays()) StopVocal();
    else PlayVocalPlayableDescCn(dinosaur, false);
}

void ZelSoundManager::OnPrimordialMapEventToggleReadDescription(ZelPrimordialMapEventData& event) {
    if (DescriptionPlays()) StopVocal();
    else PlayVocalPlayableDescCn(event, false);
}

// ---- Title buttons ----

void ZelSoundManager::OnKnowledgePlaceDetailsTitleTextButtonClicked(ZelPlaceData& place) {
    // A title press is ignored while a description is read, so it cannot cut the reading short.
    // The names come from local clips only.
    if (!DescriptionPlays()) PlayVocalPlayableNameInBothLanguages(place, true);
}
void ZelSoundManager::OnKnowledgeFullScreenTurnTableTitleTextButtonClicked(ZelPlaceData& place) {
    if (!DescriptionPlays()) PlayVocalPlayableNameInBothLanguages(place, true);
}
void ZelSoundManager::OnGeoPlaceDetailsTitleTextButtonClicked(ZelGeoPlaceData& place) {
    if (!DescriptionPlays()) PlayVocalPlayableNameInBothLanguages(place, true);
}
void ZelSoundManager::OnDinosaurPlaceDetailsTitleTextButtonClicked(ZelDinosaurPlaceData& dinosaur) {
    // Here the Chinese name may come from the remote path, so a press can lead to a download
    // request.
    if (!DescriptionPlays()) PlayVocalPlayableNameInBothLanguages(dinosaur, false);
}
void ZelSoundManager::OnPrimordialMapEventDetailsTitleTextButtonClicked(ZelPrimordialMapEventData& event) {
    if (!DescriptionPlays()) PlayVocalPlayableNameInBothLanguages(event, false);
}
void ZelSoundManager::OnHistoryPlaceDetailsTitleTextButtonClicked(ZelHistoricalPlaceData& place) {
    // Historical places speak the Chinese name only, and may use the remote path for it.
    if (!DescriptionPlays()) PlayVocalPlayableNameCn(place, false);
}

// ---- Window openings ----

void ZelSoundManager::OnNavigateToKnowledgePlaceDetailsWindow(ZelMainKnowledgePlaceDetailsWindowProperties& properties) {
    // The record pointer is taken out now, so the delayed action does not depend on the window's
    // properties still existing. The record itself must still be there when it runs.
    ZelPlaceData* place = properties.placeData;
    if (!place) return;
    engine::WeakRef<ZelSoundManager> self(this);
    behaviourExtensions::DelayedExecute(*this, 0.0f, [self, place] {
        if (self) self->PlayVocalPlayableNameInBothLanguages(*place, true);
    });
}

void ZelSoundManager::OnNavigateToKnowledgeCountryDetailsWindow(ZelMainKnowledgeCountryDetailsWindowProperties& properties) {
    ZelCountryPlaceData* country = properties.countryData;
    if (!country) return;
    engine::WeakRef<ZelSoundManager> self(this);
    behaviourExtensions::DelayedExecute(*this, 0.0f, [self, country] {
        if (self) self->PlayVocalPlayableNameInBothLanguages(*country, true);
    });
}

void ZelSoundManager::OnNavigateToDinosaurPlaceDetailsWindow(ZelMainDinosaurPlaceDetailsWindowProperties& properties) {
    ZelDinosaurPlaceData* dinosaur = properties.PlaceData;
    if (!dinosaur) return;
    engine::WeakRef<ZelSoundManager> self(this);
    behaviourExtensions::DelayedExecute(*this, 0.0f, [self, dinosaur] {
        // Unlike the place and country windows, this one lets the Chinese name use the remote
        // path.
        if (self) self->PlayVocalPlayableNameInBothLanguages(*dinosaur, false);
    });
}

void ZelSoundManager::OnNavigateToKnowledgeFullScreenTurnTableWindow(ZelMainKnowledgeFullScreenTurnTableWindowProperties& properties) {
    using Requester = ZelMainKnowledgeFullScreenTurnTableWindowControllerTypes::eFullScreenTurnTableRequester;
    // Speaks only when the model item window asked for the turntable; opened from elsewhere, it
    // stays silent.
    if (properties.uiRequester != Requester::ModelItemWindow || !properties.placeData) return;
    PlayVocalPlayableNameInBothLanguages(*properties.placeData, true);
}

void ZelSoundManager::OnPlayHistoricalPlaceItemNameCn(ZelHistoricalPlaceData& place) {
    engine::WeakRef<ZelSoundManager> self(this);
    // The reference becomes a pointer so that the delayed action can carry it; the record has to
    // outlive the delay.
    ZelHistoricalPlaceData* item = &place;
    behaviourExtensions::DelayedExecute(*this, 0.0f, [self, item] {
        if (self) self->PlayVocalPlayableNameCn(*item, false);
    });
}

void ZelSoundManager::OnPlayPrimordialMapEventItemBothNames(ZelPrimordialMapEventData& event) {
    engine::WeakRef<ZelSoundManager> self(this);
    ZelPrimordialMapEventData* item = &event;
    behaviourExtensions::DelayedExecute(*this, 0.0f, [self, item] {
        // Both names are spoken, the Chinese one with the remote path allowed.
        if (self) self->PlayVocalPlayableNameInBothLanguages(*item, false);
    });
}

}  // namespace zel
