/*
 * Turns a reviewed JSON table into lookup maps and lays them over the facts of single country
 * records. Load parses the file and hands it to FromJson, which fills one object section by
 * section and then checks the sections against each other; a failure at either stage gives a
 * reason and no object. From then on the maps are only read: Apply overwrites fields of a record
 * found by its alpha2 code, and the small lookups answer none for a code the table does not hold.
 * Optional sections that are absent read as empty, while sovereignStates with its unMembers has to
 * be there.
 */
#include "tools/generator/CountryReview.h"

#include <algorithm>
#include <fstream>

namespace zel::tools {

using nlohmann::json;

namespace {

// Texts of a section that maps codes to texts, skipping its "about".
std::map<std::string, std::string> TextMap(const json& section) {
    // Values that are not strings are passed over without an error. The section may be a temporary
    // of the caller, since it lives until this call returns and the texts are copied out.
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : section.items()) {
        if (key != "about" && value.is_string()) {
            out[key] = value.get<std::string>();
        }
    }
    return out;
}

// Repeated codes collapse into one. An entry that is not a string throws, which FromJson turns
// into its error text.
std::set<std::string> CodeSet(const json& list) {
    std::set<std::string> out;
    for (const json& code : list) {
        out.insert(code.get<std::string>());
    }
    return out;
}

}  // namespace

std::optional<CountryReview> CountryReview::Load(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path.string();
        return std::nullopt;
    }
    // FromJson catches its own exceptions, so the catch here mainly serves json::parse, which
    // throws on bad syntax. FromJson does not know the file, so both ways out put the path before
    // the reason.
    try {
        auto review = FromJson(json::parse(in), error);
        if (!review) {
            *error = path.string() + ": " + *error;
        }
        return review;
    } catch (const std::exception& e) {
        *error = path.string() + ": " + e.what();
        return std::nullopt;
    }
}

std::optional<CountryReview> CountryReview::FromJson(const json& table, std::string* error) {
    CountryReview r;
    // at() throws on a missing key and get() on a wrong type, and the catch at the end turns
    // either into the reason. Required fields are therefore read with at(), optional ones with
    // value() and an empty default.
    try {
        const json& states = table.at("sovereignStates");
        r.unMembers_ = CodeSet(states.at("unMembers"));
        // The wider set starts as a copy of the UN members and gains the other states, so a code
        // in both lists counts once and UnMembers() keeps the narrower set.
        r.sovereign_ = r.unMembers_;
        for (const auto& code : CodeSet(states.value("otherStates", json::array()))) {
            r.sovereign_.insert(code);
        }
        r.names_ = TextMap(table.value("names", json::object()));
        r.currencies_ = TextMap(table.value("currencies", json::object()));
        r.countryCurrencies_ = TextMap(table.value("countryCurrencies", json::object()));
        r.noCurrency_ = CodeSet(table.value("noCurrency", json::object()).value("codes", json::array()));
        // Sections are held in locals: iterating the items of a temporary would read freed memory.
        const json continents = table.value("continents", json::object());
        for (const auto& [code, list] : continents.items()) {
            if (code == "about") {
                continue;
            }
            // An empty list is refused here because Apply takes the front of the list as the
            // record's main continent.
            r.continents_[code] = list.get<std::vector<std::string>>();
            if (r.continents_[code].empty()) {
                *error = "continents of " + code + " are empty";
                return std::nullopt;
            }
        }
        r.capitalZones_ = TextMap(table.value("capitalZones", json::object()));
        r.capitalCities_ = TextMap(table.value("capitals", json::object()));
        // Regions and disputed areas share this reader. Their relation texts stay empty, as only
        // territories carry them, and a missing "of" gives an empty parent, which the check after
        // loading refuses for regions but allows for disputed areas.
        auto readSpecial = [&](const json& section, EntityKind kind) {
            for (const auto& [code, entry] : section.items()) {
                if (code == "about") {
                    continue;
                }
                Special s;
                s.kind = kind;
                s.parent = entry.value("of", "");
                s.leadCN = entry.value("leadCN", "");
                s.leadEN = entry.value("leadEN", "");
                s.factsCN = entry.value("factsCN", std::vector<std::string>{});
                r.specials_[code] = std::move(s);
            }
        };
        readSpecial(table.value("regions", json::object()), EntityKind::Region);
        readSpecial(table.value("disputed", json::object()), EntityKind::Disputed);
        // Territories come in groups that share one parent and one pair of relation texts, so each
        // code of a group gets its own copy. All three fields are required, unlike the optional
        // ones above.
        for (const json& group : table.value("territories", json::object()).value("groups", json::array())) {
            for (const auto& code : CodeSet(group.at("codes"))) {
                Special s;
                s.kind = EntityKind::Territory;
                s.parent = group.at("of").get<std::string>();
                s.relationCN = group.at("relationCN").get<std::string>();
                s.relationEN = group.at("relationEN").get<std::string>();
                // emplace does not replace an existing entry, so a code already read as a region,
                // as a disputed area or in an earlier group stops the load.
                if (!r.specials_.emplace(code, std::move(s)).second) {
                    *error = code + " is listed twice among regions, disputed areas and territories";
                    return std::nullopt;
                }
            }
        }
        r.partOf_ = TextMap(table.value("capitalsOfParts", json::object()));
        r.flagOf_ = TextMap(table.value("flagOf", json::object()));
        const json borders = table.value("bordersThroughParts", json::object());
        for (const auto& [state, entry] : borders.items()) {
            if (state == "about") {
                continue;
            }
            // The key has a direction: the state owning the part comes first, the neighbour
            // second. An entry for (A, B) is not found when asking for (B, A), so B's own record
            // does not mention A's part.
            for (const auto& neighbour : CodeSet(entry.at("neighbours"))) {
                r.borderParts_[{state, neighbour}] = entry.at("partCN").get<std::string>();
            }
        }
        const json cities = table.value("cities", json::object());
        r.citiesLeftOut_ = TextMap(cities.value("leaveOut", json::object()));
        r.cityEnglishNames_ = TextMap(cities.value("englishNames", json::object()));
        const json standard = table.value("standardMap", json::object());
        r.standardJoins_ = TextMap(standard.value("joins", json::object()));
        for (const json& border : standard.value("borders", json::array())) {
            StandardMapBorder b;
            const auto units = border.at("units").get<std::vector<std::string>>();
            const auto box = border.at("box").get<std::vector<double>>();
            // The size checks come first, so the indexing after them stays in range. Both
            // comparisons are strict, which refuses a box without width or height, and also one
            // crossing the 180th meridian, where the smaller longitude would have to stand second.
            if (units.size() != 2 || box.size() != 4 || box[0] >= box[2] || box[1] >= box[3]) {
                *error = "a border of standardMap needs two units and a box [minLat, minLon, maxLat, maxLon]";
                return std::nullopt;
            }
            b.a = units[0];
            b.b = units[1];
            b.box = {box[0], box[1], box[2], box[3]};
            // Without a text of its own the border is described by its two codes, such as "A-B".
            b.about = border.value("about", b.a + "-" + b.b);
            r.standardBorders_.push_back(std::move(b));
        }
        const json places = table.value("places", json::object());
        for (const auto& [code, entry] : places.items()) {
            if (code == "about") {
                continue;
            }
            // The sentences are stored under the code before they are checked; a failed check
            // discards the whole object with them.
            Place& place = r.places_[code];
            place.locationCN = entry.value("locationCN", "");
            place.locationEN = entry.value("locationEN", "");
            place.surroundedByCN = entry.value("surroundedByCN", "");
            place.capitalCN = entry.value("capitalCN", "");
            place.capitalEN = entry.value("capitalEN", "");
            // The two emptiness tests differ only when one language is filled and the other is
            // not, so a pair may be left out entirely but not by half. surroundedByCN has no
            // English partner and is not checked.
            if (place.locationCN.empty() != place.locationEN.empty() || place.capitalCN.empty() != place.capitalEN.empty()) {
                *error = "places of " + code + " needs its location and capital sentences in both languages";
                return std::nullopt;
            }
        }
        r.pointOnly_ = CodeSet(table.value("pointOnly", json::object()).value("codes", json::array()));
    } catch (const std::exception& e) {
        *error = e.what();
        return std::nullopt;
    }
    // These checks need the finished maps, so they follow all the reading. A code may not be both
    // a state and a special entity; Apply relies on this, as it looks among the specials first and
    // would hide the state.
    for (const auto& [code, special] : r.specials_) {
        if (r.sovereign_.count(code)) {
            *error = code + " is a state and cannot also be a region, territory or disputed area";
            return std::nullopt;
        }
        if (special.kind == EntityKind::Region && special.parent.empty()) {
            *error = "the region " + code + " names no state it belongs to";
            return std::nullopt;
        }
    }
    return r;
}

std::optional<std::string> CountryReview::ParentOfPart(const std::string& code) const {
    const auto it = partOf_.find(code);
    // Naming the optional type in one arm gives both arms of the conditional a common type.
    return it == partOf_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<std::string> CountryReview::CapitalZone(const std::string& code) const {
    const auto it = capitalZones_.find(code);
    return it == capitalZones_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<std::string> CountryReview::ChooseCapitalZone(const std::string& code, const std::vector<std::string>& zones,
                                                           std::string* error) const {
    if (zones.empty()) {
        *error = "no zone in zone.tab";
        return std::nullopt;
    }
    // A single zone is taken without asking the table, so a reviewed entry for such a country has
    // no effect here.
    if (zones.size() == 1) {
        return zones.front();
    }
    const auto reviewed = CapitalZone(code);
    // With zones A and B, a reviewed A is returned, while a reviewed C or no entry gives none. The
    // message does not name the country, so a caller reporting several has to add it.
    if (!reviewed || std::find(zones.begin(), zones.end(), *reviewed) == zones.end()) {
        *error = "several zones: country-review.json must name one of them as its capital's zone";
        return std::nullopt;
    }
    return reviewed;
}

std::optional<std::string> CountryReview::CapitalCityId(const std::string& code) const {
    const auto it = capitalCities_.find(code);
    return it == capitalCities_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<std::string> CountryReview::CurrencyName(const std::string& currencyCode) const {
    const auto it = currencies_.find(currencyCode);
    return it == currencies_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<std::string> CountryReview::BorderPart(const std::string& state, const std::string& neighbour) const {
    const auto it = borderParts_.find({state, neighbour});
    return it == borderParts_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<std::string> CountryReview::FlagOf(const std::string& code) const {
    const auto it = flagOf_.find(code);
    return it == flagOf_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<std::string> CountryReview::CityLeftOut(const std::string& geonamesId) const {
    const auto it = citiesLeftOut_.find(geonamesId);
    return it == citiesLeftOut_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<std::string> CountryReview::CityEnglishName(const std::string& geonamesId) const {
    const auto it = cityEnglishNames_.find(geonamesId);
    return it == cityEnglishNames_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

// Fields the table says nothing about mostly keep what the sources gave. When the standing is
// unknown the result is false, though name and continents may have been changed by then, so the
// record should not be used further.
bool CountryReview::Apply(CountryFacts& f, std::string* error) const {
    if (const auto name = names_.find(f.alpha2); name != names_.end()) {
        f.nameCN = name->second;
    }
    if (const auto list = continents_.find(f.alpha2); list != continents_.end()) {
        f.continents = list->second;
        // The single continent follows the first of the list. Without a reviewed list, a lone
        // continent becomes a list of one, so later code can read either field.
        f.continent = list->second.front();
    } else if (f.continents.empty() && !f.continent.empty()) {
        f.continents = {f.continent};
    }
    if (const auto special = specials_.find(f.alpha2); special != specials_.end()) {
        const Special& s = special->second;
        f.kind = s.kind;
        f.parentCode = s.parent;
        f.relationCN = s.relationCN;
        f.relationEN = s.relationEN;
        f.leadCN = s.leadCN;
        f.leadEN = s.leadEN;
        f.extraFactsCN = s.factsCN;
    } else if (sovereign_.count(f.alpha2)) {
        f.kind = EntityKind::Sovereign;
    } else {
        *error = f.itemID + " (" + f.alpha2 + ") is neither a state nor a reviewed region, territory or disputed area";
        return false;
    }
    // A currency code from the sources wins over the table's. This step has to precede the name
    // lookup, which uses the code filled in here.
    if (f.currencyCode.empty()) {
        if (const auto code = countryCurrencies_.find(f.alpha2); code != countryCurrencies_.end()) {
            f.currencyCode = code->second;
        }
    }
    if (const auto name = currencies_.find(f.currencyCode); name != currencies_.end()) {
        f.currencyCN = name->second;
    }
    // Set both ways, so an earlier value in the record does not survive; pointOnly below works the
    // same.
    f.noCurrency = noCurrency_.count(f.alpha2) > 0;
    // The five texts are replaced together: one that the place entry leaves out empties the
    // record's field.
    if (const auto place = places_.find(f.alpha2); place != places_.end()) {
        f.locationCN = place->second.locationCN;
        f.locationEN = place->second.locationEN;
        f.surroundedByCN = place->second.surroundedByCN;
        f.capitalNoteCN = place->second.capitalCN;
        f.capitalNoteEN = place->second.capitalEN;
    }
    f.pointOnly = pointOnly_.count(f.alpha2) > 0;
    return true;
}

}  // namespace zel::tools
