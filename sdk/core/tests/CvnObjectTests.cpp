/*
 * Checks that objects can be made from a class name through a table of registered types and
 * constructors. The table is static and outlives a single test, so the fixture empties it after
 * each one and every test registers what it needs.
 */
#include "sdk/core/CvnObject.h"

#include <gtest/gtest.h>

#include "sdk/core/CvnExceptions.h"

using namespace Corvana;
using namespace Corvana::Core;

namespace {

struct Simple : CvnObject {
    Simple() : CvnObject("_AchievementSimple") {}
    // Lets a test tell which constructor made the object: 1 by default, 2 from the replacement.
    int version = 1;
};
struct Task : CvnObject {
    Task() : CvnObject("_TaskSimple") {}
};

class ObjectTest : public ::testing::Test {
protected:
    void TearDown() override { CvnObject::ClearSubclasses(); }
};

}  // namespace

TEST_F(ObjectTest, EmptyClassNameIsAnArgumentError) {
    try {
        CvnObject o("");
        FAIL();
    } catch (const CvnArgumentNullException& e) {
        // The message is exactly the parameter's name, with no text around it.
        EXPECT_STREQ(e.what(), "className");
    }
}

TEST_F(ObjectTest, CreateByRegisteredName) {
    CvnObject::RegisterSubclass<Simple>("_AchievementSimple", [] { return std::make_shared<Simple>(); });
    CvnObject::RegisterSubclass<Task>("_TaskSimple", [] { return std::make_shared<Task>(); });
    auto made = CvnObject::Create("_AchievementSimple");
    // Create returns the base type, so the cast proves that the registered constructor ran and not
    // merely that some object came back.
    ASSERT_TRUE(std::dynamic_pointer_cast<Simple>(made));
    EXPECT_EQ(made->ClassName(), "_AchievementSimple");
    EXPECT_EQ(CvnObject::GetClassType("_TaskSimple"), std::type_index(typeid(Task)));
    // An unknown name is an ordinary result, null or no type, and does not throw.
    EXPECT_EQ(CvnObject::Create("_Unknown"), nullptr);
    EXPECT_FALSE(CvnObject::GetClassType("_Unknown"));
}

TEST_F(ObjectTest, RegisteringTwiceKeepsTheSecondConstructor) {
    CvnObject::RegisterSubclass<Simple>("_AchievementSimple", [] { return std::make_shared<Simple>(); });
    CvnObject::RegisterSubclass<Simple>("_AchievementSimple", [] {
        auto s = std::make_shared<Simple>();
        s->version = 2;
        return s;
    });
    EXPECT_EQ(std::dynamic_pointer_cast<Simple>(CvnObject::Create("_AchievementSimple"))->version, 2);
}
