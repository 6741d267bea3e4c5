/*
 * Defines record types whose Serialize methods pass each member to an archive under its own name,
 * plus one filled sample. TestAchievement is a plain struct stored by value, while the types
 * derived from CvnRecordOf are held through shared pointers. RegisterTestRecords enters those
 * derived types in the registry, and SampleEverything builds a TestEverything from values that are
 * easy to damage in a round trip.
 */
#pragma once
// Record types for the save-file tests and the fuzz target, shaped like the records the app saves.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/saveload/CvnArchive.h"
#include "sdk/saveload/CvnRecord.h"

namespace sdktest {

using Corvana::CvnDateTime;
using Corvana::SaveLoad::CvnArchive;
using Corvana::SaveLoad::CvnRecord;
using Corvana::SaveLoad::CvnRecordOf;
using Corvana::SaveLoad::CvnRecordRegistry;
using Corvana::WebService::CvnValue;

struct TestAchievement {
    static constexpr const char* kTypeName = "SerializedZelAchievement";
    std::string achievementID;
    std::vector<std::string> stringArrayValue;
    std::vector<int32_t> integerArrayValue;
    std::vector<float> floatArrayValue;

    void Serialize(CvnArchive& a) {
        a.Field("achievementID", achievementID);
        a.Field("stringArrayValue", stringArrayValue);
        a.Field("integerArrayValue", integerArrayValue);
        a.Field("floatArrayValue", floatArrayValue);
    }
    // Compares member by member, floats exactly, and is what lets whole Achievements vectors be
    // compared with ==.
    bool operator==(const TestAchievement&) const = default;
};

struct TestActivity : CvnRecordOf<TestActivity> {
    static constexpr const char* kTypeName = "SerializedZelUserActivityManager";
    std::vector<TestAchievement> Achievements;
    void Serialize(CvnArchive& a) override { a.Field("Achievements", Achievements); }
};

// Blue is the third name but has the value 7, so mixing up position and value shows.
enum class TestColor { Red = 0, Green = 1, Blue = 7 };

struct TestEverything : CvnRecordOf<TestEverything> {
    static constexpr const char* kTypeName = "TestEverything";
    bool b = false;
    int32_t i = 0;
    int64_t l = 0;
    float f = 0;
    double d = 0;
    std::string s;
    CvnDateTime t;
    CvnValue v;
    TestColor color = TestColor::Red;
    std::vector<bool> flags;
    std::map<std::string, int32_t> counts;
    std::vector<std::vector<std::string>> grid;
    std::shared_ptr<TestActivity> child;
    // SampleEverything leaves this null, which covers an empty pointer of the base record type.
    std::shared_ptr<CvnRecord> nothing;

    void Serialize(CvnArchive& a) override {
        a.Field("b", b);
        a.Field("i", i);
        a.Field("l", l);
        a.Field("f", f);
        a.Field("d", d);
        a.Field("s", s);
        a.Field("t", t);
        a.Field("v", v);
        a.Field("color", color);
        a.Field("flags", flags);
        a.Field("counts", counts);
        a.Field("grid", grid);
        a.Field("child", child);
        a.Field("nothing", nothing);
    }
};

// A record that can hold itself, for depth limits.
struct TestNode : CvnRecordOf<TestNode> {
    static constexpr const char* kTypeName = "TestNode";
    int32_t value = 0;
    // Null ends the chain. A node linked back to itself would never be freed, since shared
    // pointers do not break cycles.
    std::shared_ptr<TestNode> next;
    void Serialize(CvnArchive& a) override {
        a.Field("value", value);
        a.Field("next", next);
    }
};

// TestAchievement is not registered: it has no CvnRecordOf base and is reached by value through
// Achievements.
inline void RegisterTestRecords() {
    CvnRecordRegistry::Register<TestActivity>();
    CvnRecordRegistry::Register<TestEverything>();
    CvnRecordRegistry::Register<TestNode>();
}

inline std::shared_ptr<TestEverything> SampleEverything() {
    auto e = std::make_shared<TestEverything>();
    e->b = true;
    e->i = -123456;
    // Above the 32-bit maximum of 2147483647, so a narrowing to int32_t would change it.
    e->l = 9000000000LL;
    e->f = 0.1f;
    // Far below the smallest float, so a detour through float would turn it into 0.
    e->d = 2.5e-300;
    e->s = "文字 with \"quotes\"\n";
    // The result is dereferenced unchecked, so the parts must form a real date; 2024 is a leap
    // year, so 29 February exists.
    e->t = *CvnDateTime::FromParts(2024, 2, 29, 12, 30, 45, 1234567, CvnDateTime::Kind::Utc);
    e->v = CvnValue::Dictionary({{"n", 1}, {"big", 5000000000LL}, {"list", CvnValue::List({1.5f, "x", CvnValue()})},
                                 {"when", CvnValue(*CvnDateTime::FromParts(2020, 1, 1, 0, 0, 0))}});
    e->color = TestColor::Blue;
    e->flags = {true, false, true};
    e->counts = {{"a", 1}, {"中", 2}};
    // The empty middle row must survive for "r2c0" to stay in row 2.
    e->grid = {{"r0c0", "r0c1"}, {}, {"r2c0"}};
    e->child = std::make_shared<TestActivity>();
    e->child->Achievements = {{"ACHV_1", {"a", "b"}, {1, 2, 3}, {0.5f}}, {"ACHV_2", {}, {}, {}}};
    return e;
}

}  // namespace sdktest
