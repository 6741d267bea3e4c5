#pragma once
// Whether a record's narration can be played at all: a clip key that no catalogue knows, packaged
// or remote, never plays, so a window leaves its read button off for it. A clip of a remote pack
// that is still to be downloaded counts as there: the sound manager offers the download when
// asked to play it.

#include <string>

namespace zel {

class IZelVocalAudioPlayable;
class ZelHistoricalPlaceData;

class ZelNarrationClips {
public:
    // Whether a catalogue knows the clip. A missing clip is logged once per key and run, with the
    // record's key, so a gap in the content shows in the log without filling it.
    static bool HasClip(const std::string& clipKey);
    // The description in Chinese or English (prefix + identifier + "_DescriptionCN" / "_DescriptionEN").
    static bool HasDescription(const IZelVocalAudioPlayable& record, bool chinese);
    // A historical place's main description, and a part of its slideshow (numbered from 1).
    static bool HasMainDescription(const ZelHistoricalPlaceData& place);
    static bool HasSlideshowPart(const ZelHistoricalPlaceData& place, int partNumber);
};

}  // namespace zel
