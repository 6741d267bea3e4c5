/*
 * Follows a server answer on its way into an object. JSON text is decoded into a CvnWSObjectData
 * record, where known server fields get their own members and the rest go to CustomPropertyDict.
 * Merge then lays the record over a CvnWSObject, which is read through Item, the indexer and
 * ToString. The remaining tests cover the registry that picks the C++ class for a class name, and
 * the refusal to write objects that refer back to themselves. The registry is static, so the
 * fixture clears it after each test.
 */
#include "sdk/webservice/CvnWSObject.h"

#include <gtest/gtest.h>

#include "sdk/core/CvnExceptions.h"
#include "sdk/webservice/CvnJsonConverter.h"

using namespace Corvana;
using namespace Corvana::WebService;

namespace {

// Text that is not a JSON object throws in ReadObject, before Decode is reached.
std::shared_ptr<CvnWSObjectData> DecodeText(const char* json) {
    return CvnWSObjectData::Decode(CvnJsonConverter::ReadObject(json));
}

class Special : public CvnWSObject {
public:
    Special() : CvnWSObject("_Special") {}
};

class WSObjectTest : public ::testing::Test {
protected:
    void TearDown() override { CvnWSObject::ClearSubclasses(); }
};

}  // namespace

TEST_F(WSObjectTest, EmptyClassNameIsAnArgumentError) {
    try {
        CvnWSObject o("");
        FAIL();
    } catch (const CvnArgumentNullException& e) {
        EXPECT_STREQ(e.what(), "className");
    }
}

TEST_F(WSObjectTest, DecodeRecognisesTheServerFieldsWhateverTheirCase) {
    auto r = DecodeText(R"({"ClassName":"_CvnASUser","OBJECTID":"o1","CreatedAt":"2020-01-02T03:04:05Z",)"
                        R"("updatedat":"2021-05-06 07:08:09","userId":"42"})");
    EXPECT_EQ(r->ClassName, "_CvnASUser");
    EXPECT_EQ(r->ObjectId, "o1");
    EXPECT_EQ(r->CreatedAt.ToIso8601(), "2020-01-02T03:04:05Z");
    EXPECT_EQ(r->UpdatedAt.ToIso8601(), "2021-05-06T07:08:09Z") << "a time without zone counts as UTC";
    // Of the five fields four went to members, so only userId is left as a custom property.
    EXPECT_EQ(r->CustomPropertyDict.Size(), 1u);
}

TEST_F(WSObjectTest, ADateThatDoesNotParseStaysACustomProperty) {
    auto r = DecodeText(R"({"className":"X","createdAt":"soon","updatedAt":12})");
    EXPECT_TRUE(r->CreatedAt.IsZero());
    EXPECT_TRUE(r->UpdatedAt.IsZero());
    CvnWSObject o("X");
    o.Merge(r.get());
    // Both rejected values keep their key and their own type, the text "soon" and the integer 12,
    // while the date members stay zero.
    EXPECT_EQ(*o.Item("createdAt").AsText(), "soon");
    EXPECT_EQ(*o.Item("updatedAt").AsInt32(), 12);
}

TEST_F(WSObjectTest, NullClassNameFailsDecoding) {
    EXPECT_THROW(DecodeText(R"({"className":null})"), CvnArgumentNullException);
    // A missing dictionary gives a null record, unlike a null class name, which throws.
    EXPECT_EQ(CvnWSObjectData::Decode(nullptr), nullptr);
}

TEST_F(WSObjectTest, MergeWithoutIdAndDatesKeepsThemAndAddsProperties) {
    CvnWSObject o("X");
    o.Merge(DecodeText(R"({"objectId":"o1","createdAt":"2020-01-02T03:04:05Z","a":1,"b":2})").get());
    // This record has no id and no dates, and Merge must not overwrite the object's own with those
    // blanks. Among the properties b goes from 2 to 20, c is added and a stays 1.
    o.Merge(DecodeText(R"({"b":20,"c":30})").get());
    EXPECT_EQ(o.ObjectId(), "o1");
    EXPECT_EQ(o.CreatedAt().ToIso8601(), "2020-01-02T03:04:05Z");
    EXPECT_EQ(*o.Item("a").AsInt32(), 1);
    EXPECT_EQ(*o.Item("b").AsInt32(), 20);
    EXPECT_EQ(*o.Item("c").AsInt32(), 30);
    EXPECT_EQ(o.ClassName(), "X") << "a merge never changes the class";
    EXPECT_THROW(o.Merge(nullptr), CvnArgumentNullException);
}

TEST_F(WSObjectTest, IndexerMatchesKeysExactly) {
    CvnWSObject o("X");
    o.Merge(DecodeText(R"({"userId":"42"})").get());
    EXPECT_EQ(*o["userId"].AsText(), "42");
    // Custom keys are case-sensitive, unlike the server fields in decoding, and an unknown key
    // reads as null without an error.
    EXPECT_TRUE(o["UserId"].IsNull());
}

TEST_F(WSObjectTest, ReadValuesCopyOneLevel) {
    CvnWSObject o("X");
    auto record = DecodeText(R"({"tasks":[{"id":"t1"}]})");
    o.Merge(record.get());
    // Item returns a new list holding the same shared dictionaries. The added element therefore
    // stays out of the record, whose list still has one entry, but the changed id shows up in it.
    auto list = o.Item("tasks").AsList();
    list->push_back(CvnValue("extra"));
    EXPECT_EQ(o.Data().CustomPropertyDict.Get("tasks").AsList()->size(), 1u) << "adding to the read list leaves the record";
    (*list)[0].AsDictionary()->Set("id", CvnValue("changed"));
    EXPECT_EQ(*o.Data().CustomPropertyDict.Get("tasks").AsList()->at(0).AsDictionary()->Get("id").AsText(), "changed")
        << "elements are shared";
}

TEST_F(WSObjectTest, RegistryMakesTheRegisteredClass) {
    // Compares the exact type, since a dynamic_cast to the base would also accept a subclass.
    EXPECT_EQ(typeid(*CvnWSObject::Create("_Special")), typeid(CvnWSObject));
    CvnWSObject::RegisterSubclass<Special>("_Special", [] { return std::make_shared<Special>(); });
    EXPECT_TRUE(std::dynamic_pointer_cast<Special>(CvnWSObject::Create("_Special")));
    EXPECT_EQ(CvnWSObject::GetSubclassInfo("_Special")->Type, std::type_index(typeid(Special)));
    // The class is chosen by the className inside the text, so it must be registered before
    // parsing.
    auto parsed = CvnWSObject::ParseObject(R"({"className":"_Special","objectId":"s1","k":[1]})");
    EXPECT_TRUE(std::dynamic_pointer_cast<Special>(parsed));
    EXPECT_EQ(parsed->ObjectId(), "s1");
    EXPECT_THROW(CvnWSObject::ParseObject("[1]"), CvnJsonReaderException);
}

TEST_F(WSObjectTest, ToStringWritesThePublicProperties) {
    CvnWSObject o("X");
    o.Merge(DecodeText(R"({"objectId":"o1","createdAt":"2020-01-02T03:04:05Z","hidden":1})").get());
    // Custom properties such as "hidden" are left out, and a date that was never set is written as
    // year 1 without a zone.
    EXPECT_EQ(o.ToString(), R"({"ClassName":"X","ObjectId":"o1","CreatedAt":"2020-01-02T03:04:05Z",)"
                            R"("UpdatedAt":"0001-01-01T00:00:00"})");
}

TEST_F(WSObjectTest, ASelfReferringObjectCannotBeWritten) {
    auto a = std::make_shared<CvnWSObject>("A");
    auto b = std::make_shared<CvnWSObject>("B");
    CvnWSObjectData toB;
    // The references are nested in a list here and in a dictionary below, so the search for a
    // circle has to look inside containers.
    toB.CustomPropertyDict.Set("child", CvnValue::List({CvnValue(b)}));
    a->Merge(&toB);
    EXPECT_NO_THROW(a->ToString()) << "an object that holds another is fine";
    CvnWSObjectData toA;
    toA.CustomPropertyDict.Set("parent", CvnValue::Dictionary({{"p", CvnValue(a)}}));
    // Closes the circle: a holds b through the list, and b holds a through the dictionary.
    b->Merge(&toA);
    try {
        a->ToString();
        FAIL();
    } catch (const CvnArgumentException& e) {
        EXPECT_STREQ(e.what(), "Found a circle dependency when save.");
    }
    // Siblings holding the same object are not a circle.
    auto c = std::make_shared<CvnWSObject>("C");
    CvnWSObjectData twice;
    twice.CustomPropertyDict.Set("x", CvnValue(c));
    // The check may count only objects on the path being written. One that remembered each object
    // it had met would reject c the second time.
    twice.CustomPropertyDict.Set("y", CvnValue(c));
    auto d = std::make_shared<CvnWSObject>("D");
    d->Merge(&twice);
    EXPECT_NO_THROW(d->ToString());
    // Break the cycle so both are freed.
    CvnWSObjectData clear;
    clear.CustomPropertyDict.Set("parent", CvnValue());
    // Merging a null over "parent" drops b's reference to a. Otherwise the two would keep each
    // other alive.
    b->Merge(&clear);
}
