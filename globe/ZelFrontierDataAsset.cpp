/*
 * Converts the frontier data set to and from its binary form, builds country geometry from its
 * records and looks up neighbours. Serialize goes through Writer and Parse through Reader, in the
 * same order: magic, version, three counts, low-resolution countries, high-resolution countries,
 * neighbours. A field added on one side has to be added at the same place on the other, with the
 * minimum sizes adjusted and kVersion raised. Reader keeps the reason of a failure, Parse hands it
 * on, and LoadFromFile adds the path and logs it.
 */
#include "globe/ZelFrontierDataAsset.h"
#include "engine/core/Files.h"

#include "engine/core/Log.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

namespace zel {

namespace {

static_assert(std::endian::native == std::endian::little, "the frontier file is read in place as little-endian");

// Appends values to one growing buffer without padding. A string is its 32-bit length followed by
// its bytes, without a terminator, so "abc" takes 7 bytes.
class Writer {
public:
    void U32(uint32_t v) { Raw(&v, 4); }
    void I32(int32_t v) { Raw(&v, 4); }
    void F32(float v) { Raw(&v, 4); }
    void Pair(glm::vec2 p) {
        F32(p.x);
        F32(p.y);
    }
    void Text(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        Raw(s.data(), s.size());
    }
    void Raw(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    std::vector<uint8_t> bytes;
};

// Every read checks the remaining length first, so a count or length taken from a damaged file can
// never read past the end or reserve more than the file could hold.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool Need(size_t size, const char* what) {
        // pos_ moves only after this check has passed, so it stays within the data and the
        // subtraction cannot wrap. Comparing pos_ + size with the end instead could overflow for a
        // huge size.
        if (bytes_.size() - pos_ < size) {
            Fail(std::string("truncated while reading ") + what);
            return false;
        }
        return true;
    }
    bool U32(uint32_t& v, const char* what) { return Copy(&v, 4, what); }
    bool I32(int32_t& v, const char* what) { return Copy(&v, 4, what); }
    bool Pair(glm::vec2& p, const char* what) { return Copy(&p.x, 4, what) && Copy(&p.y, 4, what); }
    bool Text(std::string& s, const char* what) {
        uint32_t size = 0;
        // The length is checked against the remaining bytes before the string is assigned, so a
        // wrong length fails without a large allocation.
        if (!U32(size, what) || !Need(size, what)) {
            return false;
        }
        s.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), size);
        pos_ += size;
        return true;
    }
    // A count of items each at least minItemSize bytes long.
    bool Count(uint32_t& count, size_t minItemSize, const char* what) {
        if (!U32(count, what)) {
            return false;
        }
        // The product is formed in 64 bits, where a 32-bit count times these small sizes cannot
        // overflow. For example, 100 regions of at least 32 bytes need 3200 remaining bytes.
        // Callers can therefore resize to the count straight away.
        if (static_cast<uint64_t>(count) * minItemSize > bytes_.size() - pos_) {
            Fail(std::string("count of ") + what + " exceeds the file");
            return false;
        }
        return true;
    }
    bool Copy(void* out, size_t size, const char* what) {
        if (!Need(size, what)) {
            return false;
        }
        // Nothing to copy (an empty list has no storage: its pointer may be null).
        if (size == 0) return true;
        // Strings of any length come before the numbers, so a value may start at an unaligned
        // address; memcpy copes with that where a pointer cast would not.
        std::memcpy(out, bytes_.data() + pos_, size);
        pos_ += size;
        return true;
    }
    void Fail(std::string message) {
        // The first failure is kept, with the position reached at that moment. A 2-byte file gives
        // "truncated while reading header at byte 0".
        if (error.empty()) {
            error = std::move(message) + " at byte " + std::to_string(pos_);
        }
    }
    bool AtEnd() const { return pos_ == bytes_.size(); }

    std::string error;

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

// Writes the fields in exactly the order in which ReadCountry takes them.
void WriteCountry(Writer& w, const SerializedCountryGeoData& c) {
    w.Text(c.name);
    w.Text(c.continent);
    w.I32(c.mainRegionIndex);
    w.Pair(c.latlonCenter);
    w.Pair(c.min);
    w.Pair(c.max);
    w.U32(static_cast<uint32_t>(c.regions.size()));
    for (const SerializedRegionGeoData& r : c.regions) {
        w.I32(r.regionIndex);
        w.Pair(r.latlonCenter);
        w.Pair(r.min);
        w.Pair(r.max);
        w.U32(static_cast<uint32_t>(r.latlon.size()));
        // The vertices go out as one block of float pairs, the same layout Pair would give one by
        // one. ReadCountry copies them back in one block too.
        w.Raw(r.latlon.data(), r.latlon.size() * sizeof(glm::vec2));
    }
}

// Smallest possible region: index, three pairs and the vertex count, 4 + 24 + 4 = 32 bytes with no
// vertices.
constexpr size_t kMinRegionSize = 4 + 3 * 8 + 4;
// Smallest possible country: two empty strings (a length each), main region index, three pairs and
// the region count, 40 bytes in all.
constexpr size_t kMinCountrySize = 4 + 4 + 4 + 3 * 8 + 4;

// On false the reason is in the reader and c may be half filled, so the caller has to discard it.
bool ReadCountry(Reader& r, SerializedCountryGeoData& c) {
    uint32_t regionCount = 0;
    // The || chain reads the fields from left to right and stops at the first failure; its order
    // is the file order.
    if (!r.Text(c.name, "country name") || !r.Text(c.continent, "continent") ||
        !r.I32(c.mainRegionIndex, "main region index") || !r.Pair(c.latlonCenter, "country centre") ||
        !r.Pair(c.min, "country minimum") || !r.Pair(c.max, "country maximum") ||
        !r.Count(regionCount, kMinRegionSize, "regions")) {
        return false;
    }
    c.regions.resize(regionCount);
    for (SerializedRegionGeoData& region : c.regions) {
        uint32_t vertexCount = 0;
        if (!r.I32(region.regionIndex, "region index") || !r.Pair(region.latlonCenter, "region centre") ||
            !r.Pair(region.min, "region minimum") || !r.Pair(region.max, "region maximum") ||
            !r.Count(vertexCount, sizeof(glm::vec2), "vertices")) {
            return false;
        }
        region.latlon.resize(vertexCount);
        if (!r.Copy(region.latlon.data(), vertexCount * sizeof(glm::vec2), "vertices")) {
            return false;
        }
    }
    return true;
}

void SetError(std::string* error, const std::string& message) {
    if (error) {
        *error = message;
    }
}

}  // namespace

// The name table stores indices into countryNeighboursData and is built once, so that list must be
// complete before the first call: entries added later are not found. The result points into the
// list and becomes invalid when the list is changed. Because the first call fills the table, it
// must not run at the same time as another.
const std::vector<std::string>* ZelFrontierDataAsset::GetNeighbours(std::string_view countryName) {
    if (countryName.empty()) {
        return nullptr;
    }
    if (!neighboursBuilt_) {
        neighboursByName_.clear();
        for (size_t i = 0; i < countryNeighboursData.size(); ++i) {
            neighboursByName_[countryNeighboursData[i].countryName] = i;
        }
        neighboursBuilt_ = true;
    }
    const auto it = neighboursByName_.find(std::string(countryName));
    return it == neighboursByName_.end() ? nullptr : &countryNeighboursData[it->second].neighbours;
}

std::shared_ptr<ZelCountryGeo> ZelFrontierDataAsset::MakeCountryGeo(const SerializedCountryGeoData& record) {
    auto country = std::make_shared<ZelCountryGeo>(record.name, record.continent);
    RegionList regions;
    regions.reserve(record.regions.size());
    for (const SerializedRegionGeoData& r : record.regions) {
        // Each region is constructed with a pointer to its country, so the country has to exist
        // first.
        auto region = std::make_shared<ZelRegionGeo>(country.get(), r.regionIndex);
        region->SetLatlon(r.latlon);
        region->SetLatlonCenter(r.latlonCenter);
        // x is latitude and y longitude, so width is the latitude span. A minimum of (40, -5) and
        // a maximum of (44, 3) give width 4, height 8 and area 32 in square degrees.
        const Rect rect{r.min.x, r.min.y, r.max.x - r.min.x, r.max.y - r.min.y};
        region->SetLatlonRect2D(rect);
        region->rect2DArea = rect.width * rect.height;
        regions.push_back(std::move(region));
    }
    country->SetRegions(std::move(regions));
    country->hidden = false;
    country->SetMainRegionIndex(record.mainRegionIndex);
    country->SetLatlonCenter(record.latlonCenter);
    country->SetRegionsRect2D(Rect{record.min.x, record.min.y, std::abs(record.max.x - record.min.x),
                                   std::abs(record.max.y - record.min.y)});
    return country;
}

std::vector<uint8_t> ZelFrontierDataAsset::Serialize() const {
    Writer w;
    w.Raw(kMagic, 4);
    w.U32(kVersion);
    // All three counts stand in the header, ahead of any record. An empty data set is therefore 20
    // bytes: magic, version and three zero counts.
    w.U32(static_cast<uint32_t>(lowResCountryGeoData.size()));
    w.U32(static_cast<uint32_t>(hiResCountryGeoData.size()));
    w.U32(static_cast<uint32_t>(countryNeighboursData.size()));
    for (const auto& c : lowResCountryGeoData) {
        WriteCountry(w, c);
    }
    for (const auto& c : hiResCountryGeoData) {
        WriteCountry(w, c);
    }
    for (const auto& n : countryNeighboursData) {
        w.Text(n.countryName);
        w.U32(static_cast<uint32_t>(n.neighbours.size()));
        for (const auto& name : n.neighbours) {
            w.Text(name);
        }
    }
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // buffer would be copied.
    return std::move(w.bytes);
}

// ok carries the result from step to step: once it is false the remaining sections are skipped and
// the partly filled asset is dropped at the end.
std::optional<ZelFrontierDataAsset> ZelFrontierDataAsset::Parse(std::span<const uint8_t> bytes, std::string* error) {
    Reader r(bytes);
    char magic[4] = {};
    uint32_t version = 0;
    uint32_t lowCount = 0;
    uint32_t hiCount = 0;
    uint32_t neighbourCount = 0;
    ZelFrontierDataAsset asset;
    // Magic and version are read together before either is judged, so a foreign file shorter than
    // 8 bytes is reported as truncated rather than as having a bad magic.
    bool ok = r.Copy(magic, 4, "header") && r.U32(version, "header");
    if (ok && std::memcmp(magic, kMagic, 4) != 0) {
        r.Fail("not a frontier data file (bad magic)");
        ok = false;
    }
    if (ok && version != kVersion) {
        r.Fail("unsupported version " + std::to_string(version));
        ok = false;
    }
    // Each count is checked by itself against the bytes after it, not against the sum of the
    // three; the reads further down catch a total that does not fit. A neighbour entry takes at
    // least 8 bytes, a name length and a count.
    ok = ok && r.Count(lowCount, kMinCountrySize, "low-resolution countries") &&
         r.Count(hiCount, kMinCountrySize, "high-resolution countries") &&
         r.Count(neighbourCount, 8, "neighbour entries");
    if (ok) {
        asset.lowResCountryGeoData.resize(lowCount);
        for (auto& c : asset.lowResCountryGeoData) {
            // The assignment inside the condition is intended: it records the failure in ok, which
            // also skips the sections below.
            if (!(ok = ReadCountry(r, c))) {
                break;
            }
        }
    }
    if (ok) {
        asset.hiResCountryGeoData.resize(hiCount);
        for (auto& c : asset.hiResCountryGeoData) {
            if (!(ok = ReadCountry(r, c))) {
                break;
            }
        }
    }
    if (ok) {
        asset.countryNeighboursData.resize(neighbourCount);
        for (auto& n : asset.countryNeighboursData) {
            uint32_t count = 0;
            ok = r.Text(n.countryName, "neighbour country name") && r.Count(count, 4, "neighbour names");
            if (!ok) {
                break;
            }
            n.neighbours.resize(count);
            for (auto& name : n.neighbours) {
                if (!(ok = r.Text(name, "neighbour name"))) {
                    break;
                }
            }
            // The break above leaves just the loop over names. Without this one the next entry
            // would overwrite ok and hide the failure.
            if (!ok) {
                break;
            }
        }
    }
    // Leftover bytes mean that the counts and the content disagree, so the file is rejected even
    // though each record could be read.
    if (ok && !r.AtEnd()) {
        r.Fail("unexpected bytes after the last neighbour entry");
        ok = false;
    }
    if (!ok) {
        SetError(error, r.error);
        return std::nullopt;
    }
    return asset;
}

std::optional<ZelFrontierDataAsset> ZelFrontierDataAsset::LoadFromFile(const std::filesystem::path& path,
                                                                     std::string* error) {
    std::ifstream in;
    // A path that fails this check leaves the stream closed and ends in the "cannot open the file"
    // branch.
    if (engine::files::IsRegularFile(path)) in.open(path, std::ios::binary);
    std::string reason;
    std::optional<ZelFrontierDataAsset> asset;
    if (!in.is_open() || !in) {
        reason = "cannot open the file";
    } else {
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration. Parse copies what it needs, so the buffer may go away after the
        // call.
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        asset = Parse(bytes, &reason);
    }
    if (!asset) {
        const std::string message = "could not read frontier data '" + path.string() + "': " + reason;
        engine::Log::Error(message);
        SetError(error, message);
    }
    return asset;
}

// The file is truncated on opening, so its earlier content is lost even when the write then fails.
// Unlike LoadFromFile, a failure is returned to the caller but not logged.
bool ZelFrontierDataAsset::SaveToFile(const std::filesystem::path& path, std::string* error) const {
    const std::vector<uint8_t> bytes = Serialize();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state and write then does nothing, so this test
    // covers that case too.
    if (!out) {
        SetError(error, "could not write frontier data '" + path.string() + "'");
        return false;
    }
    return true;
}

}  // namespace zel
