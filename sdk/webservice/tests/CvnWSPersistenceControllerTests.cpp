/*
 * Runs the text file store against a temporary folder made for each test. Operations return
 * futures, which the tests complete by pumping the main thread's queue. An absent file is a normal
 * result, while a real file error fails the future.
 */
#include "sdk/webservice/CvnWSPersistenceController.h"

#include <gtest/gtest.h>

#include <fstream>

#include "sdk/core/tests/SdkTestSupport.h"

using namespace Corvana::WebService;

namespace {

class PersistenceTest : public ::testing::Test {
protected:
    // Work left over from an earlier test would otherwise run while this one pumps.
    void SetUp() override { zel::engine::MainThreadQueue::Get().Clear(); }

    // A failed ASSERT leaves only this helper, so the calling test carries on after it.
    template <class T>
    void Await(const zel::engine::Future<T>& f) {
        ASSERT_TRUE(sdktest::PumpUntilDone(f));
        ASSERT_FALSE(f.IsFaulted());
    }

    // Must stay declared before store, which is built from its path and must be destroyed first.
    sdktest::TempFolder folder;
    CvnWSPersistenceController store{std::make_shared<CvnWSAppPersistence>(folder.Path())};
};

}  // namespace

TEST_F(PersistenceTest, MissingFileReadsAbsentAndDeletesWithoutError) {
    auto read = store.ReadText("nothing-here");
    Await(read);
    EXPECT_FALSE(read.Get());
    Await(store.Delete("nothing-here"));
}

TEST_F(PersistenceTest, WriteReplacesTheFileWithUtf8WithoutMark) {
    Await(store.WriteText("f.json", "first, longer text"));
    Await(store.WriteText("f.json", "第二"));
    // The second text is shorter than the first, so bytes left from the old file would show up
    // here, as would a byte order mark.
    std::ifstream in(folder.Path() / "f.json", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, "第二");
    auto read = store.ReadText("f.json");
    Await(read);
    EXPECT_EQ(read.Get(), "第二");
}

TEST_F(PersistenceTest, OperationsKeepTheirOrder) {
    // Asked for back to back without waiting: the delete must not overtake the write.
    auto write = store.WriteText("order", "x");
    auto erase = store.Delete("order");
    auto read = store.ReadText("order");
    // Waiting for the last operation is enough, because the earlier two must be done by then.
    Await(read);
    EXPECT_TRUE(write.IsDone());
    EXPECT_TRUE(erase.IsDone());
    EXPECT_FALSE(read.Get());
}

TEST_F(PersistenceTest, FileErrorsFailTheFuture) {
    auto write = store.WriteText("missing-folder/f", "x");
    ASSERT_TRUE(sdktest::PumpUntilDone(write));
    // The missing parent folder is not created, and the error arrives in the future, not as an
    // exception from WriteText.
    EXPECT_TRUE(write.IsFaulted());
}

// With no persistence object there is nothing to wait for, so the futures are done without pumping
// and a read is absent even after a write.
TEST(PersistenceWithoutFolder, CompletesAtOnce) {
    CvnWSPersistenceController none(nullptr);
    EXPECT_TRUE(none.WriteText("f", "x").IsDone());
    EXPECT_TRUE(none.Delete("f").IsDone());
    auto read = none.ReadText("f");
    ASSERT_TRUE(read.IsDone());
    EXPECT_FALSE(read.Get());
}
