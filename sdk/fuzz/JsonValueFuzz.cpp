// Arbitrary bytes as a web-service answer: decoding gives a value or the reader's error, never a
// crash; whatever decodes can be written again, read as a server object, taken in every answer
// shape, and used as an error body.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/core/CvnExceptions.h"
#include "sdk/webservice/CvnHttpClient.h"
#include "sdk/webservice/CvnJsonConverter.h"
#include "sdk/webservice/CvnWSObject.h"

using namespace Corvana;
using namespace Corvana::WebService;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto error = CvnHttpClient::HandleErrorResponse(400, text);
    (void)error.what();
    std::optional<CvnValue> value;
    try {
        value = CvnJsonConverter::Read(text);
    } catch (const CvnJsonReaderException&) {
        return 0;
    }
    if (!value) return 0;
    std::string written = CvnJsonConverter::Write(*value);
    (void)CvnJsonConverter::Read(written);  // what was written must read again
    (void)value->ToText();
    try {
        (void)CvnAnswerShape<CvnDictionaryPtr>::From(value);
    } catch (const CvnJsonReaderException&) {
    }
    try {
        (void)CvnAnswerShape<CvnListPtr>::From(value);
    } catch (const CvnJsonReaderException&) {
    }
    try {
        (void)CvnAnswerShape<CvnDictionaryListsPtr>::From(value);
    } catch (const CvnJsonReaderException&) {
    }
    if (auto dict = value->AsDictionary()) {
        try {
            auto record = CvnWSObjectData::Decode(dict);
            auto object = CvnWSObject::Create(record->ClassName.empty() ? "X" : record->ClassName);
            object->Merge(record.get());
            (void)object->ToString();
        } catch (const CvnArgumentException&) {
        }
    }
    return 0;
}
