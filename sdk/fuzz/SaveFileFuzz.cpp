// Arbitrary bytes as a save file: the typed reader builds a registered record or refuses the bytes
// with its error, never crashes; the first byte chooses the plain reader (with or without the file
// header put in front, so the fuzzer reaches the records quickly) or the enciphered method.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/saveload/CvnBinaryArchive.h"
#include "sdk/saveload/CvnSaveLoadManagerMethod.h"
#include "sdk/saveload/tests/TestRecords.h"

using namespace Corvana::SaveLoad;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        sdktest::RegisterTestRecords();
        CvnSaveLoadManagerEncrypter::Configure("pReTvuNahS", "k4Tg81mQe63pRz5Hx0Ja");
        return true;
    }();
    (void)registered;
    if (size == 0) return 0;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 3) {
            case 0:
                CvnBinaryArchive::Read(bytes);
                break;
            case 1:
                CvnBinaryArchive::Read(std::string("CVNS\x01", 5) + bytes);
                break;
            default:
                CvnSaveLoadManagerMethodBinaryEncrypted().Load(sdktest::TestEverything::kTypeName, bytes);
                break;
        }
    } catch (const CvnArchiveException&) {
    } catch (const CvnDecryptException&) {
    }
    return 0;
}
