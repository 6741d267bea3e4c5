// Arbitrary bytes as a JSON save file: the JSON save methods build a registered record or refuse
// the bytes with their error, never crash; the first byte chooses the plain or the enciphered
// method. A record read writes back to a text that reads again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "sdk/saveload/CvnArchive.h"
#include "sdk/saveload/CvnSaveLoadManagerMethod.h"
#include "sdk/saveload/tests/TestRecords.h"

using namespace Corvana::SaveLoad;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        sdktest::RegisterTestRecords();
        CvnSaveLoadManagerEncrypter::Configure("pReTvuNahS", "k4Tg81mQe63pRz5Hx0Ja");
        // The plain method logs every text it reads: not under test.
        zel::engine::Log::SetEchoEnabled(false);
        return true;
    }();
    (void)registered;
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool enciphered = data[0] % 2 == 1;
    std::shared_ptr<CvnRecord> record;
    try {
        record = enciphered ? CvnSaveLoadManagerMethodJsonEncrypted().Load(sdktest::TestEverything::kTypeName, bytes)
                            : CvnSaveLoadManagerMethodJson().Load(sdktest::TestEverything::kTypeName, bytes);
    } catch (const CvnArchiveException&) {
        return 0;
    } catch (const CvnDecryptException&) {
        return 0;
    }
    if (!record) return 0;
    CvnSaveLoadManagerMethodJson json;
    if (!json.Load(record->GetTypeName(), json.Save(*record))) __builtin_trap();
    return 0;
}
