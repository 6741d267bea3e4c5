/*
 * Checks reading a member by its name, or by a dotted path through nested objects. Each sample
 * type answers GetMember from a table of names and member pointers, and ObjectExtensions follows
 * the path from one object to the next. A name that cannot be followed gives an absent value,
 * while a value of the wrong type throws.
 */
#include "sdk/core/ObjectExtensions.h"

#include <gtest/gtest.h>

using namespace Corvana;

namespace {

struct Inner : ICvnFieldSource {
    std::string PrimaryBgm = "theme.ogg";
    std::any GetMember(std::string_view name) const override {
        // Built once, on the first call, and shared by all instances. This works because it holds
        // member pointers rather than values; the object to read is passed to Get.
        static const auto table = CvnMemberTable<Inner>().Add("PrimaryBgm", &Inner::PrimaryBgm);
        return table.Get(*this, name);
    }
};

struct Settings : ICvnFieldSource {
    int KnowledgeMapMaterial_L = 3;
    Inner KnowledgeEarth;
    // Stays null, so a path through "Missing" finds a known name with no object behind it.
    const ICvnFieldSource* missing = nullptr;
    std::any GetMember(std::string_view name) const override {
        static const auto table = CvnMemberTable<Settings>()
                                      .Add("KnowledgeMapMaterial_L", &Settings::KnowledgeMapMaterial_L)
                                      .Add("KnowledgeEarth", &Settings::KnowledgeEarth)
                                      .Add("Missing", &Settings::missing);
        return table.Get(*this, name);
    }
};

}  // namespace

TEST(ObjectExtensions, ReadsMembersByName) {
    Settings s;
    EXPECT_EQ(ObjectExtensions::GetFieldValue<int>(&s, "KnowledgeMapMaterial_L"), 3);
    // The first part yields the nested Inner, whose own table then resolves the second part.
    EXPECT_EQ(ObjectExtensions::GetFieldValue<std::string>(&s, "KnowledgeEarth.PrimaryBgm"), "theme.ogg");
    EXPECT_EQ(ObjectExtensions::GetPropValue<std::string>(&s, "KnowledgeEarth.PrimaryBgm"), "theme.ogg");
}

TEST(ObjectExtensions, AbsentAlongTheWayIsAbsent) {
    Settings s;
    EXPECT_FALSE(ObjectExtensions::GetFieldValue<int>(&s, "NeogeneFirstDescSprite"));
    EXPECT_FALSE(ObjectExtensions::GetFieldValue<int>(&s, "Nope.PrimaryBgm"));
    EXPECT_FALSE(ObjectExtensions::GetFieldValue<int>(&s, "Missing.PrimaryBgm")) << "an absent object on the way";
    EXPECT_FALSE(ObjectExtensions::GetFieldValue<int>(&s, "KnowledgeMapMaterial_L.x")) << "not a field source";
    EXPECT_FALSE(ObjectExtensions::GetFieldValue<int>(nullptr, "KnowledgeMapMaterial_L"));
    // any_cast needs the exact stored type, so the result must hold a pointer to the const
    // interface, not a Settings pointer.
    EXPECT_EQ(std::any_cast<const ICvnFieldSource*>(ObjectExtensions::GetFieldValue(&s, "")), &s);
}

TEST(ObjectExtensions, AValueOfAnotherTypeIsACastError) {
    Settings s;
    // The member exists but holds an int, so the mismatch is reported and not passed off as an
    // absent value.
    EXPECT_THROW(ObjectExtensions::GetFieldValue<std::string>(&s, "KnowledgeMapMaterial_L"), std::bad_any_cast);
}
