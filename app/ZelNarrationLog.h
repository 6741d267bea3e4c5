#pragma once
// Writes the narration to the log: the vocal status and every subtitle line as it starts and ends.
// On request it narrates one country once the main scene has started (its names, then its
// description with subtitles), which is how a headless run shows narration without a screen.

#include <string>

#include "audio/ZelSoundManager.h"
#include "audio/ZelVocalTextDisplayManager.h"
#include "engine/core/Component.h"

namespace zel::app {

class ZelNarrationLog : public engine::Component {
public:
    // The itemID of the country to narrate; empty: only log.
    std::string countryToNarrate;

    void OnCreated() override;

private:
    void OnGameSceneHasStarted();
    void OnStatus(ePlayVocalStatus now, ePlayVocalStatus old);
    void OnLineStart(ZelVocalTextDisplayManagerTypes::NextLineData& line);
    ZelCountryPlaceData* country_ = nullptr;
    bool namesSaid_ = false;
    bool descriptionAsked_ = false;
};

}  // namespace zel::app
