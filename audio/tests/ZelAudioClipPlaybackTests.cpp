/*
 * Runs several kinds of playback through the sound manager and compares the journal of hooks,
 * handlers and unload requests with the exact order expected. The clips differ in level, 0.5 for
 * the voice and 0.25 for the music, so the measured output tells which one is heard. Tests clear
 * the journal between phases, so that a list holds only the events of the phase just run. Where a
 * list is compared with no frame stepped in between, the events must have come within the call
 * itself.
 */
#include "audio/ZelAudioClipPlayback.h"

#include "audio/tests/SoundFixture.h"

using namespace zel;
using namespace zel::testing;

namespace {

using Strings = std::vector<std::string>;

class PlaybackTest : public SoundTest {
protected:
    // The base setup comes first because it removes all signal listeners, and the clips come
    // before Start because it writes the catalogue. The listener is added last, when the start is
    // over.
    void SetUp() override {
        SoundTest::SetUp();
        AddClip("voice", 1.0f, 0.5f);
        AddClip("music", 2.0f, 0.25f);
        AddBrokenClip("broken");
        Start();
        engine::Signals::Get<DelayedRequestToUnloadUnusedAudioClipAssetsSignal>().AddListener(this, &PlaybackTest::OnUnloadRequest);
    }
    void TearDown() override {
        engine::Signals::Get<DelayedRequestToUnloadUnusedAudioClipAssetsSignal>().RemoveListener(this, &PlaybackTest::OnUnloadRequest);
        SoundTest::TearDown();
    }
    // Puts the signal into the same list as the hooks, which shows where the request falls: after
    // the begin handler.
    void OnUnloadRequest() { journal.push_back("unload-request"); }
    // A member and not a local, so it outlives the playbacks of the test body and the engine
    // shutdown in TearDown.
    Strings journal;
};

}  // namespace

TEST_F(PlaybackTest, LoadPlayAndEndReportInOrderAndTheClipSoundsForItsLength) {
    auto p = std::make_shared<Journaled<ZelPlaceItemAudioClipPlayback>>("voice", &journal);
    EXPECT_EQ(p->targetAudioSource.Get(), sound->speechAudioSource) << "names are spoken on the speech channel";
    p->PlayLocalClip();
    Frames(2);
    EXPECT_EQ(journal, (Strings{"OnLoadBegin", "onLoadBegin", "OnLoadEnd", "onLoadComplete", "OnPlayBegin", "onPlayBegin", "unload-request"}));
    EXPECT_FLOAT_EQ(p->clipDuration, 1.0f);
    EXPECT_EQ(sound->CurrentVocalPlayback, p);
    EXPECT_NEAR(LevelNow(), 0.5f, 1e-3f);
    journal.clear();
    // 51 steps, or 1.02 s, after the two above: long enough for the 1 s clip to run out even if it
    // began only in the second of those.
    Seconds(1.02f);
    EXPECT_EQ(journal, (Strings{"OnPlayEnd", "onPlayEnd"}));
    EXPECT_FLOAT_EQ(p->clipDuration, -1.0f);
    EXPECT_EQ(sound->CurrentVocalPlayback, nullptr);
    EXPECT_FLOAT_EQ(LevelNow(), 0.0f);

    // Loaded now: the next play starts within the call, without load events.
    journal.clear();
    p->PlayLocalClip();
    EXPECT_EQ(journal, (Strings{"OnPlayBegin", "onPlayBegin", "unload-request"}));
}

// Shows that onLoadComplete alone does not mean a clip is there: it is reported before the failure
// too. The failed cases end with the onPlayEnd handler, yet without the OnPlayEnd hook, a begin
// event or an unload request.
TEST_F(PlaybackTest, EmptyMissingAndBrokenKeys) {
    struct Case {
        const char* key;
        Strings expected;
    };
    const Case cases[] = {
        {"", {}},
        // A clip that fails ends its playback: the end handler follows the failure.
        {"no_such_clip", {"OnLoadBegin", "onLoadBegin", "OnLoadEnd", "onLoadComplete", "OnLoadFailed", "onLoadFailed", "onPlayEnd"}},
        {"broken", {"OnLoadBegin", "onLoadBegin", "OnLoadEnd", "onLoadComplete", "OnLoadFailed", "onLoadFailed", "onPlayEnd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        journal.clear();
        auto p = std::make_shared<Journaled<ZelPlaceItemAudioClipPlayback>>(c.key, &journal);
        p->PlayLocalClip();
        Frames(3);
        EXPECT_EQ(journal, c.expected);
        EXPECT_FLOAT_EQ(LevelNow(), 0.0f);
        journal.clear();
        p->PlayRemoteClip();
        Frames(3);
        // An empty key has to stay without events on the remote path as well.
        if (c.key[0] == '\0') {
            EXPECT_TRUE(journal.empty());
        }
    }
}

TEST_F(PlaybackTest, PrimaryMusicWaitsItsDelayAndIsPendingMeanwhile) {
    auto music = std::make_shared<Journaled<ZelPrimaryBgmAudioClipPlayback>>("music", &journal);
    EXPECT_FALSE(music->playOneshot);
    music->PlayLocalClip();
    Frames(2);
    // Only the last entry is compared, since the load events stand before it. They do not appear
    // after the delay either, so the clip is loaded first and the delay runs afterwards.
    EXPECT_EQ(journal.back(), "OnPlayDelayBegin");
    EXPECT_EQ(sound->NextPrimaryBgmPlaybackAfterDelay, music);
    EXPECT_FLOAT_EQ(LevelNow(), 0.0f);
    journal.clear();
    music->StopPlay();  // the delay cannot be cancelled
    Seconds(0.5f);
    EXPECT_EQ(journal, (Strings{"OnPlayDelayEnd", "OnPlayBegin", "onPlayBegin", "unload-request"}));
    EXPECT_EQ(sound->NextPrimaryBgmPlaybackAfterDelay, nullptr);
    EXPECT_EQ(sound->CurrentPrimaryBgmPlayback, music);
    Frames(1);
    EXPECT_NEAR(LevelNow(), 0.25f, 1e-3f);
    // The music channel loops: past the end wait the music goes on and stays current.
    journal.clear();
    // 105 steps, or 2.1 s, pass the 2 s length of the music. The end is reported once, but unlike
    // a narration the playback stays registered as current and is still heard.
    Seconds(2.1f);
    EXPECT_EQ(journal, (Strings{"OnPlayEnd", "onPlayEnd"}));
    EXPECT_EQ(sound->CurrentPrimaryBgmPlayback, music);
    EXPECT_NEAR(LevelNow(), 0.25f, 1e-3f);
}

TEST_F(PlaybackTest, StopAndReplayInterruptInTheirOrder) {
    // An idle playback: the channel stops, no event.
    auto secondary = std::make_shared<Journaled<ZelSecondaryBgmAudioClipPlayback>>("music", &journal);
    secondary->StopPlay();
    EXPECT_TRUE(journal.empty());

    // A replay of a running playback that registers nowhere: begin first, then the old wait's interruption.
    auto plain = std::make_shared<Journaled<ZelBgmAudioClipPlayback>>("music", &journal);
    plain->PlayLocalClip();
    Frames(2);
    journal.clear();
    // The clip is loaded by now, so the replay reports everything before the call returns and no
    // frame is stepped before the comparison.
    plain->PlayLocalClip();
    EXPECT_EQ(journal, (Strings{"OnPlayBegin", "onPlayBegin", "OnPlayInterrupted", "onPlayInterupted", "unload-request"}));

    // A channel-bound one stops the current playback of its channel, itself, in its begin hook.
    secondary->PlayLocalClip();
    Frames(2);
    journal.clear();
    secondary->PlayLocalClip();
    EXPECT_EQ(journal, (Strings{"OnPlayBegin", "OnPlayInterrupted", "onPlayInterupted", "onPlayBegin", "unload-request"}))
        ;

    // Narration replayed while current: the interruption comes from its begin hook, and the
    // duration stays -1 for that play.
    auto voice = std::make_shared<Journaled<ZelPlaceItemAudioClipPlayback>>("voice", &journal);
    voice->PlayLocalClip();
    Frames(2);
    journal.clear();
    voice->PlayLocalClip();
    EXPECT_EQ(journal, (Strings{"OnPlayBegin", "OnPlayInterrupted", "onPlayInterupted", "onPlayBegin", "unload-request"}));
    EXPECT_FLOAT_EQ(voice->clipDuration, -1.0f);

    // StopPlay on a running narration silences the channel and interrupts once.
    journal.clear();
    Frames(1);
    voice->StopPlay();
    // Moves the present past the stop, so that the level is read from output without the voice.
    Frames(1);
    EXPECT_EQ(journal, (Strings{"OnPlayInterrupted", "onPlayInterupted"}));
    EXPECT_FLOAT_EQ(LevelNow(), 0.25f) << "only the secondary music sounds";
    // 60 steps, or 1.2 s, outlast the 1 s voice, so a wait still alive would report its end here.
    // The music playbacks write to the same journal, but only 66 steps, or 1.32 s, have passed
    // since the first of their replays, too few for a 2 s clip to end and spoil the count.
    Seconds(1.2f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "OnPlayEnd"), 0) << "a cancelled wait never ends";
}

TEST_F(PlaybackTest, ManualLoadHandsOverTheClipWithoutPlaying) {
    auto p = std::make_shared<Journaled<ZelPlaceItemAudioClipPlayback>>("voice", &journal);
    std::vector<float> lengths;
    // The callback gets a null clip when the key is not found, so it tests the pointer before
    // asking for the length; -1 stands for that case here.
    p->ManualLoadLocalClipOnly([&](const ZelAudioClipPlayback::Clip& c) { lengths.push_back(c ? c->Length() : -1.0f); });
    auto missing = std::make_shared<ZelPlaceItemAudioClipPlayback>("nothing");
    missing->ManualLoadLocalClipOnly([&](const ZelAudioClipPlayback::Clip& c) { lengths.push_back(c ? c->Length() : -1.0f); });
    Frames(3);
    // The missing key answers first although it was asked for second: callbacks do not arrive in
    // the order of the calls.
    EXPECT_EQ(lengths, (std::vector<float>{-1.0f, 1.0f}));
    EXPECT_TRUE(journal.empty());
    EXPECT_FLOAT_EQ(LevelNow(), 0.0f);
}

// Start was given no content host, so the clip has to come from the packaged folder. The test
// looks only for a begin and for the absence of a download request, not for the full order.
TEST_F(PlaybackTest, RemoteClipOfAPackagedKeyPlaysAsALocalOne) {
    auto p = std::make_shared<Journaled<ZelPlaceItemAudioClipPlayback>>("voice", &journal);
    p->PlayRemoteClip();
    Frames(4);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "onPlayBegin"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "onRemoteAssetRequireDownload"), journal.end());
}
