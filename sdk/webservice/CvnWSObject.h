#pragma once
// Objects of the web service's named classes: decoded from an answer, merged with later answers,
// made by class name through one registry, and written as JSON text.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "sdk/core/CvnDateTime.h"
#include "sdk/webservice/CvnValue.h"

namespace Corvana::WebService {

// The decoded record of one server object.
struct CvnWSObjectData {
    std::string ClassName;
    std::optional<std::string> ObjectId;
    // UTC; the zero date-time when unknown.
    CvnDateTime CreatedAt;
    CvnDateTime UpdatedAt;
    // Every other field of the answer, normalised.
    CvnDictionary CustomPropertyDict;

    // The record of one JSON object (nullptr for none). The keys className, objectId, createdAt and
    // updatedAt are recognised whatever their case; a date that does not parse stays a custom
    // property. Throws CvnArgumentNullException("className") for a null class name.
    static std::shared_ptr<CvnWSObjectData> Decode(const CvnDictionaryPtr& dictionary);
};

struct CvnWSSubclassInfo {
    std::string ClassName;
    std::type_index Type;
    std::function<CvnWSObjectPtr()> Constructor;
};

class CvnWSObject {
public:
    // Throws CvnArgumentNullException("className") for an empty name.
    explicit CvnWSObject(std::string className);
    virtual ~CvnWSObject() = default;

    const std::string& ClassName() const { return data_.ClassName; }
    const std::optional<std::string>& ObjectId() const { return data_.ObjectId; }
    const CvnDateTime& CreatedAt() const { return data_.CreatedAt; }
    const CvnDateTime& UpdatedAt() const { return data_.UpdatedAt; }
    const CvnWSObjectData& Data() const { return data_; }

    // The current value of a field (exact key), or null when the object has none.
    CvnValue Item(std::string_view key) const;
    CvnValue operator[](std::string_view key) const { return Item(key); }
    const CvnDictionary& EstimatedData() const { return estimatedData_; }

    // Takes the record's id and dates when it has them and its custom properties key by key; the
    // class name never changes. Throws CvnArgumentNullException("data") for no record.
    void Merge(const CvnWSObjectData* record);

    // The public read properties that the JSON text shows: ClassName, ObjectId, CreatedAt,
    // UpdatedAt and those a subclass adds.
    virtual CvnDictionary GetPublicProperties() const;

    // The JSON text of GetPublicProperties. Throws CvnArgumentException with the message
    // "Found a circle dependency when save." when the object's values lead back to itself.
    virtual std::string ToString() const;

    // Whether the value, walked through lists, dictionaries and the fields of server objects, meets a
    // server object again that is already on its path (or a container that holds itself).
    static bool HasCircleReference(const CvnValue& value);

    template <class T>
    static void RegisterSubclass(const std::string& className, std::function<std::shared_ptr<T>()> constructor) {
        Registry().insert_or_assign(className,
                                    CvnWSSubclassInfo{className, std::type_index(typeid(T)),
                                                      [constructor] { return CvnWSObjectPtr(constructor()); }});
    }
    static const CvnWSSubclassInfo* GetSubclassInfo(const std::string& className);
    // Removes every registration (between tests).
    static void ClearSubclasses();

    // The registered class's object, or a plain server object of that class name.
    static CvnWSObjectPtr Create(const std::string& className);

    // A server object from a JSON object text: decoded, created by its class name and merged.
    // Throws CvnJsonReaderException for text that is not a JSON object.
    static CvnWSObjectPtr ParseObject(std::string_view text);

private:
    static std::map<std::string, CvnWSSubclassInfo>& Registry();

    CvnWSObjectData data_;
    CvnDictionary estimatedData_;
};

}  // namespace Corvana::WebService
