// The SDK's costly steps: decoding a catalogue answer, enciphering a progress file, and the key
// derivation that is therefore done once per run.
#include <benchmark/benchmark.h>

#include <string>

#include "sdk/saveload/CvnArchive.h"
#include "sdk/core/CvnCrypto.h"
#include "sdk/webservice/CvnJsonConverter.h"
#include "sdk/saveload/CvnRecord.h"
#include "sdk/saveload/CvnSaveLoadManagerMethod.h"

namespace {

using namespace Corvana;

// Times three separate SDK operations on made-up data: parsing JSON, saving and reloading an
// encrypted record, and deriving a key. The JSON text and the record are prepared before their
// loops, so only the SDK calls are measured. The record benchmark also has to register its type
// and configure the encrypter before the first save.
std::string Catalogue(int items) {
    std::string json = R"({"achievements":[)";
    for (int i = 0; i < items; ++i) {
        if (i) json += ',';
        json += R"({"id":"ACHV_)" + std::to_string(i) + R"(","score":)" + std::to_string(i * 10) +
                R"(,"ratio":0.5,"createdAt":"2024-01-02T03:04:05Z","tags":["a","b"]})";
    }
    return json + "]}";
}

struct Progress : SaveLoad::CvnRecordOf<Progress> {
    static constexpr const char* kTypeName = "BenchProgress";
    std::vector<std::string> ids;
    std::vector<int32_t> counts;
    void Serialize(SaveLoad::CvnArchive& a) override {
        a.Field("ids", ids);
        a.Field("counts", counts);
    }
};

void BM_DecodeCatalogue(benchmark::State& state) {
    std::string json = Catalogue(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(WebService::CvnJsonConverter::Read(json));
    // Counts the input bytes of all passes, so the report gives parsing speed per byte and the two
    // catalogue sizes can be compared.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_DecodeCatalogue)->Arg(100)->Arg(1000);

void BM_EncipheredRecordRoundTrip(benchmark::State& state) {
    // Load is given only a type name and bytes, so the type is registered under its name
    // beforehand.
    SaveLoad::CvnRecordRegistry::Register<Progress>();
    SaveLoad::CvnSaveLoadManagerEncrypter::Configure("bench-password", "bench-salt-0123456789");
    Progress p;
    for (int i = 0; i < 200; ++i) {
        p.ids.push_back("ACHV_" + std::to_string(i));
        p.counts.push_back(i);
    }
    SaveLoad::CvnSaveLoadManagerMethodBinaryEncrypted method;
    // One pass is a save plus a load, so the reported time is the sum of both.
    for (auto _ : state) {
        std::string bytes = method.Save(p);
        benchmark::DoNotOptimize(method.Load(Progress::kTypeName, bytes));
    }
}
BENCHMARK(BM_EncipheredRecordRoundTrip);

// PBKDF2 repeats its rounds for each hash-sized block of output. SHA-1 gives 20 bytes, so 48 bytes
// take three blocks, or 3,000 rounds per call.
void BM_KeyDerivation(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(CvnCrypto::Pbkdf2HmacSha1("pReTvuNahS", "k4Tg81mQe63pRz5Hx0Ja", 1000, 48));
}
BENCHMARK(BM_KeyDerivation);

}  // namespace

BENCHMARK_MAIN();
