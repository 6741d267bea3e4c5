#pragma once
// The sound manager's scene-set values: the music references by purpose, the effect clips, the
// quiz voice lines and the roar fade's timing; read from the scene's editor data (a JSON text).

#include <memory>
#include <string>
#include <vector>

#include "content/ZelAssetReferences.h"
#include "engine/assets/AudioClip.h"

namespace zel {

// An effect clip as the scene holds it.
class ZelAudioClip {
public:
    std::shared_ptr<engine::AudioClip> clip;
    std::string streamingPath;
};

// Music references by purpose; the field names are the lookup keys of the theme and map music.
class ZelBgmAssetReferences {
public:
    AssetReferenceAudioClip appDefaultPrimaryBgm;
    AssetReferenceAudioClip quizPrimaryBgm;
    AssetReferenceAudioClip guessPicturePrimaryBgm;
    AssetReferenceAudioClip jigsawPuzzlePrimaryBgm;
    AssetReferenceAudioClip KnowledgeEarthPrimaryBgm;
    AssetReferenceAudioClip GeographyEarthPrimaryBgm;
    AssetReferenceAudioClip HistoryEarthPrimaryBgm;
    AssetReferenceAudioClip LateTriassicPrimordialMapBgm;
    AssetReferenceAudioClip EarlyJurassicPrimordialMapBgm;
    AssetReferenceAudioClip MiddleJurassicPrimordialMapBgm;
    AssetReferenceAudioClip LateJurassicPrimordialMapBgm;
    AssetReferenceAudioClip EarlyCretaceousPrimordialMapBgm;
    AssetReferenceAudioClip LateCretaceousPrimordialMapBgm;
    AssetReferenceAudioClip secondaryOceanBgm;

    // The field of this name, or none.
    const AssetReferenceAudioClip* GetFieldValue(const std::string& name) const;
    AssetReferenceAudioClip* GetFieldValue(const std::string& name);
    static const std::vector<std::string>& FieldNames();
};

class ZelGamePlaySoundClips {
public:
    ZelAudioClip arModelPlacedSound;
};

class ZelUISoundClips {
public:
    ZelAudioClip buttonClickedSound, toggleSound, cameraSound, achievementSound;
};

class ZelEventSoundClips {
public:
    ZelAudioClip screenTappedSound;
};

class ZelQuizSoundClips {
public:
    ZelAudioClip quizCorrectSound, quizWrongSound, quizSelectChoiceSound, quizHelpButtonClickedSound, quizButtonDefaultClickedSound;
};

class ZelGuessPictureSoundClips {
public:
    ZelAudioClip guessPictureCorrectSound, guessPictureWrongSound, guessPictureTimeUpSound;
};

class ZelJigsawPuzzleSoundClips {
public:
    ZelAudioClip jigsawGrabSound, jigsawDropSound, jigsawAssembleSound, jigsawWinSound, jigsawLoseSound;
};

// What the scene sets, by clip key: {"bgms": {"<field>": "<key>"}, "effects": {"<clip field>": "<key>"},
// "voiceLines": {"<list field>": ["<key>", ...]}, "dinosaurRoarFadeOutStartTime": 1,
// "dinosaurRoarFadeOutDuration": 2, "bgmLoop": true, "secondaryBgmLoop": true}.
class ZelSoundManagerSettings {
public:
    ZelBgmAssetReferences bgms;
    // Effect clip field (buttonClickedSound, quizCorrectSound, jigsawWinSound...) and its key.
    std::vector<std::pair<std::string, std::string>> effects;
    // Voice list field (quizCountDown_CN, quizWon_CN...) and its keys.
    std::vector<std::pair<std::string, std::vector<std::string>>> voiceLines;
    float dinosaurRoarFadeOutStartTime = 1.0f;
    float dinosaurRoarFadeOutDuration = 2.0f;
    bool bgmLoop = true;
    bool secondaryBgmLoop = true;

    // Unknown fields and values of the wrong kind are reported in `warnings` and skipped.
    static ZelSoundManagerSettings FromJsonText(const std::string& text, std::vector<std::string>* warnings);
};

}  // namespace zel
