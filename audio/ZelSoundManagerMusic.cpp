// The sound manager's music: primary music by theme, map, place and activity, the ocean
// background, and the responses to selections on the globe.

#include "audio/ZelSoundManager.h"
#include "content/IZelVocalAudioPlayable.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "frame/ZelConstants.h"
#include "frame/ZelExtensions.h"
#include "globe/ZelEarthThemeManager.h"
#include "interaction/ZelGeoPlaceItem.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSelection.h"

namespace zel {
namespace {

// The names become the first part of a field name in allBgms, so they must match the fields there
// letter for letter. The primordial theme has no entry because its music depends on the map.
const char* ThemeName(eEarthTheme theme) {
    switch (theme) {
        case eEarthTheme::KnowledgeEarth: return "KnowledgeEarth";
        case eEarthTheme::GeographyEarth: return "GeographyEarth";
        case eEarthTheme::HistoryEarth: return "HistoryEarth";
        default: return nullptr;
    }
}

const char* MapName(ePrimordialEarthGeochronologicMapType map) {
    switch (map) {
        case ePrimordialEarthGeochronologicMapType::LateTriassicMap: return "LateTriassicMap";
        case ePrimordialEarthGeochronologicMapType::EarlyJurassicMap: return "EarlyJurassicMap";
        case ePrimordialEarthGeochronologicMapType::MiddleJurassicMap: return "MiddleJurassicMap";
        case ePrimordialEarthGeochronologicMapType::LateJurassicMap: return "LateJurassicMap";
        case ePrimordialEarthGeochronologicMapType::EarlyCretaceousMap: return "EarlyCretaceousMap";
        case ePrimordialEarthGeochronologicMapType::LateCretaceousMap: return "LateCretaceousMap";
        default: return nullptr;
    }
}

// Gives false if there is no current engine or no active scene, so the callers skip their jigsaw
// music then.
bool ActiveSceneIs(const std::string& name) {
    if (!engine::Engine::HasCurrent()) return false;
    engine::Scene* scene = engine::Engine::Get().Scenes().ActiveScene();
    return scene && scene->Name() == name;
}

// A reference that exists but has an empty asset key counts as no music, just like a null one.
bool HasKey(const AssetReferenceAudioClip* reference) { return reference && !reference->AssetGUID().empty(); }

}  // namespace

const AssetReferenceAudioClip* ZelSoundManager::GetPrimaryBgmForTheme(eEarthTheme theme) const {
    const char* name = ThemeName(theme);
    // KnowledgeEarth looks up the field "KnowledgeEarthPrimaryBgm". A theme without a name gives
    // null.
    return name ? allBgms.GetFieldValue(std::string(name) + "PrimaryBgm") : nullptr;
}

const AssetReferenceAudioClip* ZelSoundManager::GetBgmForPrimordialMap(ePrimordialEarthGeochronologicMapType map) const {
    const char* name = MapName(map);
    if (!name) return nullptr;
    std::string stem = name;
    // LateTriassicMap is cut to "LateTriassic", which then looks up
    // "LateTriassicPrimordialMapBgm". The size test keeps a bare "Map" from becoming an empty
    // stem.
    if (stem.size() > 3 && stem.ends_with("Map")) stem.resize(stem.size() - 3);
    return allBgms.GetFieldValue(stem + "PrimordialMapBgm");
}

const AssetReferenceAudioClip& ZelSoundManager::GetCurrentThemePrimaryBgmClip() const {
    // Without a theme manager the theme is None, which leads to the default music below.
    const eEarthTheme theme = ZelEarthThemeManager::Instance ? ZelEarthThemeManager::Instance->CurrentTheme() : eEarthTheme::None;
    const AssetReferenceAudioClip* found = nullptr;
    switch (theme) {
        case eEarthTheme::KnowledgeEarth:
        case eEarthTheme::GeographyEarth:
        case eEarthTheme::HistoryEarth: found = GetPrimaryBgmForTheme(theme); break;
        case eEarthTheme::PrimordialEarth:
            // The map comes through a service because its manager lives in a higher layer. An
            // empty service leaves nothing found, and the default is used.
            if (const auto& map = engine::Services::Get<ZelSoundManagerServices>().currentPrimordialMap) found = GetBgmForPrimordialMap(map());
            break;
        default: break;
    }
    return HasKey(found) ? *found : allBgms.appDefaultPrimaryBgm;
}

void ZelSoundManager::PlayThemePrimaryBgm(bool forceStopCurrent) { PlayPrimaryBgm(GetCurrentThemePrimaryBgmClip().AssetGUID(), forceStopCurrent); }

void ZelSoundManager::PlayPlacePrimaryBgm(const IZelBgmInterface& place) {
    const AssetReferenceAudioClip* own = place.BgmClip();
    // Not forced, so going from one place to another with the same music, or with none of their
    // own, does not restart the track.
    if (HasKey(own)) PlayPrimaryBgm(own->AssetGUID(), false);
    else PlayThemePrimaryBgm(false);
}

void ZelSoundManager::PlayQuizPrimaryBgm() { PlayPrimaryBgm(allBgms.quizPrimaryBgm.AssetGUID(), false); }
void ZelSoundManager::PlayGuessPicturePrimaryBgm() { PlayPrimaryBgm(allBgms.guessPicturePrimaryBgm.AssetGUID(), false); }
void ZelSoundManager::PlayJigsawPuzzlePrimaryBgm() { PlayPrimaryBgm(allBgms.jigsawPuzzlePrimaryBgm.AssetGUID(), false); }

void ZelSoundManager::PlayPrimaryBgm(const std::string& key, bool forceStopCurrent) {
    // With no current track registered, both key checks are skipped and the request goes straight
    // on to a new playback.
    if (auto current = CurrentPrimaryBgmPlayback) {
        if (forceStopCurrent) {
            current->StopPlay();
        } else {
            if (current->clipKey == key) return;
            // Several signals can ask for the same track while it is still waiting; without this
            // test each of them would build another playback.
            if (NextPrimaryBgmPlaybackAfterDelay && NextPrimaryBgmPlaybackAfterDelay->clipKey == key) return;
        }
    }
    auto music = std::make_shared<ZelPrimaryBgmAudioClipPlayback>(key);
    engine::WeakRef<ZelSoundManager> self(this);
    // The fallback is worked out when the load fails, not when it was requested, so it follows a
    // theme changed in between. If quiz music fails, the theme's track is requested; if that one
    // fails too, its key equals the theme's key and the chain ends.
    music->onLoadFailedEvent = [self, key] {
        if (!self) return;
        // The theme music failing itself would ask for the same key again, without end.
        const std::string theme = self->GetCurrentThemePrimaryBgmClip().AssetGUID();
        if (theme == key) return;
        self->PlayThemePrimaryBgm(false);
    };
    music->PlayLocalClip();
}

void ZelSoundManager::StartSecondaryBgm(eSecondaryBGMType type) {
    if (type == eSecondaryBGMType::Ocean) PlaySecondaryBgm(allBgms.secondaryOceanBgm.AssetGUID());
}

void ZelSoundManager::PlaySecondaryBgm(const std::string& key) {
    // Going from one ocean to another asks for the same key, so the background runs on without a
    // break.
    if (CurrentSecondaryBgmPlayback && CurrentSecondaryBgmPlayback->clipKey == key) return;
    CurrentSecondaryBgmPlayback = std::make_shared<ZelSecondaryBgmAudioClipPlayback>(key);
    // A second owner for the duration of the call: the playback stays alive even if the registered
    // pointer is replaced while it starts.
    auto playback = CurrentSecondaryBgmPlayback;
    playback->PlayLocalClip();
}

// ---- Handlers ----

void ZelSoundManager::OnPureMaskWindowFadedOutAtGameLaunch() {
    // Set before the request, so theme changes from here on bring their own music; those that
    // ended earlier are covered by the request below.
    uiIsReady = true;
    PlayThemePrimaryBgm(false);
}

void ZelSoundManager::OnThemeChangeEnded(eEarthTheme) {
    if (uiIsReady) PlayThemePrimaryBgm(false);
}

// The theme stays the same when the map changes, but its music is looked up by map, so it has to
// be requested again.
void ZelSoundManager::OnLoadPrimordialEarthGeochronologicMapEnded(ePrimordialEarthGeochronologicMapType) { PlayThemePrimaryBgm(false); }
void ZelSoundManager::OnNavigateToQuizEntranceWindow(ZelNewWindowProperties&) { PlayQuizPrimaryBgm(); }
void ZelSoundManager::OnExitQuizEntranceWindow() { PlayThemePrimaryBgm(false); }
void ZelSoundManager::OnNavigateToGuessPictureMatchOrResultWindow() { PlayGuessPicturePrimaryBgm(); }
void ZelSoundManager::OnExitGuessPictureMatchAndResultWindow() { PlayThemePrimaryBgm(false); }

void ZelSoundManager::OnGameSceneHasStarted() {
    // Settings go first because the jigsaw request below reads its key from allBgms, which is one
    // of the scene-set values.
    ApplySceneSettingsOnce();
    if (ActiveSceneIs(ZelConstants::kJigsawPuzzleSceneName)) PlayJigsawPuzzlePrimaryBgm();
}

void ZelSoundManager::OnGameSceneIsLeaving() {
    if (!ActiveSceneIs(ZelConstants::kJigsawPuzzleSceneName)) return;
    // Only leaving the jigsaw scene cuts the music. No replacement is requested here.
    if (auto current = CurrentPrimaryBgmPlayback) current->StopPlay();
}

void ZelSoundManager::OnKnowledgePlaceSelectionChanged(ZelPlaceMarker* marker, bool isOcean, ZelSelectionEventData& data) {
    // A missing marker is passed on as a missing record, which the response treats as nothing
    // selected.
    RespondToKnowledgePlaceSelection(marker ? marker->PlaceData : nullptr, isOcean, data.IsTap());
}

void ZelSoundManager::OnGeoPlaceSelectionChanged(ZelGeoPlaceItem* item, ZelSelectionEventData&) {
    // The second argument keeps "no item" apart from "an item without a record"; the music falls
    // back to the theme in both cases.
    RespondToGeoPlaceSelection(item ? item->GeoPlaceData : nullptr, item != nullptr);
}

void ZelSoundManager::OnDinosaurPlaceSelectionChanged(ZelDinosaurPlaceMarker* marker, ZelSelectionEventData& data) {
    RespondToDinosaurPlaceSelection(marker ? marker->PlaceData : nullptr, data.IsTap());
}

// The name is spoken only for a tap and only from a local clip, so this path never leads to a
// download request.
void ZelSoundManager::RespondToKnowledgePlaceSelection(ZelPlaceData* place, bool isOcean, bool byTap) {
    if (byTap && place) PlayVocalPlayableNameCn(*place, true);
    if (isOcean) StartSecondaryBgm(eSecondaryBGMType::Ocean);
    else StopAndRemoveSecondaryBgm();
    if (place) {
        // Forced, so selecting a place whose effect still sounds starts that effect from the
        // beginning, while the music below is left running if it is the same.
        PlayPlaceSelectedSFX(*place, true);
        PlayPlacePrimaryBgm(*place);
    } else {
        PlayThemePrimaryBgm(false);
    }
}

void ZelSoundManager::RespondToGeoPlaceSelection(ZelGeoPlaceData* place, bool itemGiven) {
    if (itemGiven && place) {
        // The manager is held weakly but the record as a plain pointer, so the record must still
        // exist when the delayed action runs.
        engine::WeakRef<ZelSoundManager> self(this);
        behaviourExtensions::DelayedExecute(*this, 0.0f, [self, place] {
            if (self) self->PlayVocalPlayableNameInBothLanguages(*place, true);
        });
    }
    if (place) {
        PlayPlaceSelectedSFX(*place, true);
        PlayPlacePrimaryBgm(*place);
    } else {
        PlayThemePrimaryBgm(false);
    }
}

void ZelSoundManager::RespondToDinosaurPlaceSelection(ZelDinosaurPlaceData* dinosaur, bool byTap) {
    // Unlike the other two selections, this may use the remote path, so a missing name clip can
    // lead to a download request.
    if (byTap && dinosaur) PlayVocalPlayableNameCn(*dinosaur, false);
    if (dinosaur) {
        // Forced and with a fade: choosing a dinosaur replaces the roar that sounds, and the new
        // one is faded out by the manager.
        PlayDinoPlaceSelectedSFX(*dinosaur, true, true);
        PlayPlacePrimaryBgm(*dinosaur);
    } else {
        PlayThemePrimaryBgm(false);
    }
}

}  // namespace zel
