// Narration whose clips lie in a remote content pack that is not downloaded yet.

#include <chrono>
#include <thread>

#include "audio/ZelSoundManager.h"
#include "audio/tests/SoundFixture.h"
#include "content/ZelPlaceData.h"
#include "engine/assets/ContentHostBuilder.h"
#include "engine/testing/LocalHttpServer.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestMedia.h"
#include "engine/testing/Waiting.h"

using namespace zel;
using namespace zel::testing;
using engine::Signals;

TEST_F(SoundTest, ANarrationInAMissingPackRaisesTheMissingPackEventEachTime) {
    engine::testing::TempFolder host;
    engine::ContentHostBuilder builder;
    // The pack is offered by the server but not downloaded by the test, so the catalogue knows the
    // Panda description while its clip would still have to be fetched.
    builder.AddPack("knowledge", {"knowledgePlacesAssets"})
        .Add({"animals_Panda_DescriptionCN", "audio", "d.wav", {}, {}}, engine::testing::MakeWav(1.0f))
        .AddEntry("filler", std::string(50000, 'k'));
    std::string error;
    ASSERT_TRUE(builder.WriteTo(host.Path(), &error)) << error;
    // Declared after the folder it serves, so it is destroyed before that folder; Start below
    // needs its address.
    engine::testing::LocalHttpServer server(host.Path());
    AddClip("animals_Panda_NameCN", 0.3f, 0.1f);
    Start(server.Address());
    // A scene start brings the asset manager's catalogue up to date.
    bool updated = false;
    struct Flag {
        bool* set;
        void On() { *set = true; }
    } flag{&updated};
    // Added before the dispatch so that an update that ends quickly is still seen. The
    // registration points at a local, hence the removal once the wait is over.
    Signals::Get<AddressableHasInitializedAndUpdatedSignal>().AddListener(&flag, &Flag::On);
    Signals::Get<GameSceneHasStarted>().Dispatch();
    ASSERT_TRUE(engine::testing::PumpUntil([&] { return updated; }, [this] { Frames(1); }));
    Signals::Get<AddressableHasInitializedAndUpdatedSignal>().RemoveListener(&flag, &Flag::On);

    std::vector<std::string> packs;
    struct Listener {
        std::vector<std::string>* into;
        void On(const std::string& pack) { into->push_back(pack); }
    } listener{&packs};
    sound->sound_noRemoteAudioAssetFound.AddListener(&listener, &Listener::On);
    ZelAnimalPlaceData panda;
    panda.itemID = "Panda";
    // The second round shows that the event is raised again for a pack already reported: round 0
    // waits for one entry, round 1 for two.
    for (int i = 0; i < 2; ++i) {
        Signals::Get<KnowledgePlaceToggleReadDescriptionSignal>().Dispatch(panda, true);
        const std::size_t want = static_cast<std::size_t>(i + 1);
        ASSERT_TRUE(engine::testing::PumpUntil([&] { return packs.size() >= want; }, [this] { Frames(1); }));
    }
    // The listener is handed the name "知识包", not the builder's "knowledge".
    EXPECT_EQ(packs, (std::vector<std::string>{"知识包", "知识包"}));
    EXPECT_EQ(sound->VocalStatus(), ePlayVocalStatus::Stopped) << "nothing played";
    EXPECT_EQ(sound->CurrentVocalPlayback, nullptr);

    // The packaged name plays on the remote path as a local clip (its size is 0).
    sound->PlayVocalPlayableNameCn(panda, false);
    // The status need not change within the call itself, so frames are stepped until it does.
    ASSERT_TRUE(engine::testing::PumpUntil([&] { return sound->VocalStatus() == ePlayVocalStatus::PlayingNameCN; }, [this] { Frames(1); }));
    sound->sound_noRemoteAudioAssetFound.RemoveListener(&listener, &Listener::On);
}
