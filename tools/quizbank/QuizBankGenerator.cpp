/*
 * Builds a bank of four-choice quiz questions in Chinese from the game's data sets and writes it
 * as CSV. QuizBankSources::Load reads the data and gives up at the first stage that fails; the
 * generator then indexes countries, outlines and names in Impl. Generate goes through history,
 * geography and general questions in that order, finds a place's country from its coordinates and
 * its text, takes wrong choices from Distractors, and passes each question through one filter. The
 * position of the answer depends on how many questions were accepted before it, so changing the
 * order of the sections moves answers about.
 */
#include "tools/quizbank/QuizBankGenerator.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "content/MaroviDataAssets.h"
#include "content/ZelContentDataSets.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPlaceData.h"
#include "engine/core/Files.h"
#include "engine/core/JsonReader.h"
#include "globe/ZelCountryGeo.h"

namespace zel::tools {

namespace {

// Category texts that go into the questions and from there into the CSV: history, geography and
// general.
constexpr const char* kHistory = "历史";
constexpr const char* kGeography = "地理";
constexpr const char* kGeneral = "综合";

// Pairs of English key and Chinese name. The key has to equal a country's Continent field exactly,
// since ContinentCN compares whole strings.
const std::vector<std::pair<std::string, std::string>>& Continents() {
    static const std::vector<std::pair<std::string, std::string>> names = {
        {"Asia", "亚洲"},          {"Africa", "非洲"},          {"Europe", "欧洲"},   {"North America", "北美洲"},
        {"South America", "南美洲"}, {"Oceania", "大洋洲"}, {"Antarctica", "南极洲"}};
    return names;
}

// Wrong choices of a continent question: the continents a child is most likely to mix it up with.
std::vector<std::string> ContinentDistractors(const std::string& continent) {
    // Three entries for each continent, because with the answer they make the four choices that
    // Generate insists on.
    static const std::map<std::string, std::vector<std::string>> near = {
        {"Asia", {"Europe", "Africa", "Oceania"}},
        {"Africa", {"Asia", "Europe", "South America"}},
        {"Europe", {"Asia", "Africa", "North America"}},
        {"North America", {"South America", "Europe", "Asia"}},
        {"South America", {"North America", "Africa", "Oceania"}},
        {"Oceania", {"Asia", "South America", "Africa"}},
        {"Antarctica", {"Oceania", "South America", "Africa"}}};
    auto it = near.find(continent);
    // An unknown continent gives no wrong choices, and the question is then dropped for lack of
    // them.
    return it == near.end() ? std::vector<std::string>{} : it->second;
}

// Geographic words that hold a country's name without naming the country.
const std::vector<std::string>& NotCountryWords() {
    // The Indian Ocean begins with the name of India, 印度; NamedCountries steps over the whole word
    // so that India is not counted as named.
    static const std::vector<std::string> words = {"印度洋"};
    return words;
}

// Length in bytes of the character that starts with this byte: 印 starts with 0xE5, whose upper
// four bits are 0xE, so 3. A byte that cannot start a character counts as 1, so a scan still moves
// forward.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

std::string ParseFailure(const std::string& file, const std::string& why) { return file + ": " + why; }

// Gives null when the file cannot be read, with the path in the error text; parsing errors are
// left to FromJsonText to report.
template <class T>
std::shared_ptr<T> LoadSet(const std::filesystem::path& folder, const char* file, std::string* error) {
    std::optional<std::string> text = engine::files::ReadAll(folder / file);
    if (!text) {
        if (error) *error = std::string("cannot read ") + (folder / file).string();
        return nullptr;
    }
    return ZelContentDataSets::FromJsonText<T>(*text, file, error);
}

}  // namespace

std::optional<QuizBankSources> QuizBankSources::Load(const std::filesystem::path& data, const std::filesystem::path& flagFacts, std::string* error) {
    QuizBankSources s;
    s.countries = LoadSet<MaroviCountryDataAsset>(data, "MaroviCountryDataAsset.json", error);
    s.wonders = LoadSet<MaroviWonderDataAsset>(data, "MaroviWonderDataAsset.json", error);
    s.animals = LoadSet<MaroviAnimalDataAsset>(data, "MaroviAnimalDataAsset.json", error);
    s.cultures = LoadSet<MaroviCultureDataAsset>(data, "MaroviCultureDataAsset.json", error);
    s.sceneries = LoadSet<MaroviSceneryDataAsset>(data, "MaroviSceneryDataAsset.json", error);
    s.transports = LoadSet<MaroviTransportDataAsset>(data, "MaroviTransportDataAsset.json", error);
    s.people = LoadSet<MaroviPeopleDataAsset>(data, "MaroviPeopleDataAsset.json", error);
    s.geoPlaces = LoadSet<MaroviGeoPlaceDataAsset>(data, "MaroviGeoPlaceDataAsset.json", error);
    s.historicalPlaces = LoadSet<MaroviHistoricalPlaceDataAsset>(data, "MaroviHistoricalPlaceDataAsset.json", error);
    // One missing set fails the whole load, because Generate uses these sets without testing them.
    if (!s.countries || !s.wonders || !s.animals || !s.cultures || !s.sceneries || !s.transports || !s.people || !s.geoPlaces ||
        !s.historicalPlaces)
        return std::nullopt;
    std::optional<ZelFrontierDataAsset> frontier = ZelFrontierDataAsset::LoadFromFile(data / "ZelFrontierDataAsset.bin", error);
    if (!frontier) return std::nullopt;
    s.frontier = std::make_shared<ZelFrontierDataAsset>(std::move(*frontier));

    const std::string weightsFile = "ZelQuizMatchModeQuizGenerator.json";
    std::optional<std::string> weights = engine::files::ReadAll(data / weightsFile);
    // Parsing reports into a local string, as the caller's error pointer may be null.
    std::string why;
    std::optional<nlohmann::json> doc = weights ? engine::ParseJsonObject(*weights, weightsFile, &why) : std::nullopt;
    if (!doc) {
        // The document is missing for one of two reasons: there was no text to read, or the text
        // did not parse. Whether weights holds a value tells them apart.
        if (error) *error = weights ? why : "cannot read " + (data / weightsFile).string();
        return std::nullopt;
    }
    engine::JsonReader root(*doc, weightsFile);
    for (engine::JsonReader& pair : root.Objects("FlagsQuizCountryProbablities_Question")) {
        std::optional<std::string> name = pair.Require<std::string>("Name");
        std::optional<float> p = pair.Require<float>("Probability");
        // Tested before the two optionals are dereferenced below.
        if (!pair.Ok()) {
            if (error) *error = pair.Error();
            return std::nullopt;
        }
        // Being listed here is what makes a country sovereign for the generator, whatever its
        // weight. A name listed twice keeps the later value.
        s.weights[*name] = *p;
    }
    // Without weights no country would count as sovereign, and the questions that ask for a
    // country would all disappear.
    if (!root.Ok() || s.weights.empty()) {
        if (error) *error = root.Ok() ? ParseFailure(weightsFile, "has no flag question weights") : root.Error();
        return std::nullopt;
    }

    const std::string factsName = flagFacts.filename().string();
    std::optional<std::string> facts = engine::files::ReadAll(flagFacts);
    std::optional<nlohmann::json> factsDoc = facts ? engine::ParseJsonObject(*facts, factsName, &why) : std::nullopt;
    if (!factsDoc) {
        if (error) *error = facts ? why : "cannot read " + flagFacts.string();
        return std::nullopt;
    }
    engine::JsonReader factsRoot(*factsDoc, factsName);
    for (engine::JsonReader& f : factsRoot.Objects("facts")) {
        FlagFact fact;
        // A missing required field gives an empty string for the moment; the Ok test below then
        // rejects the fact.
        fact.country = f.Require<std::string>("country").value_or("");
        fact.question = f.Require<std::string>("question").value_or("");
        fact.explanation = f.Require<std::string>("explanation").value_or("");
        // These two fields may be left out: no country is then barred from the choices, and the
        // question is one step harder than the country's familiarity.
        fact.notAsChoices = f.Get<std::vector<std::string>>("notAsChoices", {});
        fact.offset = f.Get<int>("offset", 1);
        if (!f.Ok()) {
            if (error) *error = f.Error();
            return std::nullopt;
        }
        s.flagFacts.push_back(std::move(fact));
    }
    if (!factsRoot.Ok()) {
        if (error) *error = factsRoot.Error();
        return std::nullopt;
    }
    return s;
}

// Lookup tables over the sources. They hold a reference and plain pointers into them, so the
// sources must outlive the generator and keep their records in place.
struct QuizBankGenerator::Impl {
    const QuizBankSources& s;
    // Keyed by English name, the key that the outlines, weights, neighbours and flag facts use as
    // well.
    std::map<std::string, const ZelCountryPlaceData*> byName;
    std::vector<std::pair<std::shared_ptr<ZelCountryGeo>, const ZelCountryPlaceData*>> outlines;
    // Sovereign countries' Chinese names, longest first, for finding the countries a text names.
    std::vector<std::pair<std::string, const ZelCountryPlaceData*>> namesLongestFirst;

    explicit Impl(const QuizBankSources& sources) : s(sources) {
        // Must be filled first, since both loops below look their countries up in it.
        for (const auto& c : s.countries->Countries) byName[c->nameEN] = c.get();
        for (const SerializedCountryGeoData& geo : s.frontier->hiResCountryGeoData) {
            auto it = byName.find(geo.name);
            // An outline without a country record is passed over, so a point inside it is treated
            // as lying in no country.
            if (it != byName.end()) outlines.emplace_back(ZelFrontierDataAsset::MakeCountryGeo(geo), it->second);
        }
        for (const auto& [name, weight] : s.weights) {
            auto it = byName.find(name);
            // Going through the weights limits the list to sovereign countries. An empty name is
            // kept out because it would match at any position of a text.
            if (it != byName.end() && !it->second->NameCN.empty()) namesLongestFirst.emplace_back(it->second->NameCN, it->second);
        }
        std::stable_sort(namesLongestFirst.begin(), namesLongestFirst.end(),
                         [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    }

    // Gives 0 for a country without a weight. Sovereign looks for the entry itself, so a listed
    // weight of 0 still counts as sovereign.
    float Weight(const ZelCountryPlaceData& c) const {
        auto it = s.weights.find(c.nameEN);
        return it == s.weights.end() ? 0.0f : it->second;
    }
    bool Sovereign(const ZelCountryPlaceData& c) const { return s.weights.count(c.nameEN) != 0; }

    // Turns the weight into a step from 0, best known, to 6, least known, which the questions use
    // as the base of their difficulty. A weight of 50 passes the test for 45 and gives 2.
    int Familiarity(const ZelCountryPlaceData& c) const {
        const float w = Weight(c);
        if (w >= 65) return 0;
        if (w >= 55) return 1;
        if (w >= 45) return 2;
        if (w >= 35) return 3;
        if (w >= 25) return 4;
        if (w >= 15) return 5;
        return 6;
    }

    const ZelCountryPlaceData* Holding(float lat, float lon) const {
        // The first outline in list order wins where outlines overlap.
        for (const auto& [geo, country] : outlines)
            if (geo->Contains({lat, lon})) return country;
        return nullptr;
    }

    // The country whose outline holds the point; for a point on a coast the outlines leave out (a
    // harbour, a bay, a bridge), the one country found on rings around it out to half a degree.
    // Two countries near the point make it ambiguous: none.
    const ZelCountryPlaceData* At(float lat, float lon) const {
        if (const ZelCountryPlaceData* c = Holding(lat, lon)) return c;
        for (float radius : {0.1f, 0.2f, 0.35f, 0.5f}) {
            // A set, so that several points of a ring inside the same country count once.
            std::set<const ZelCountryPlaceData*> found;
            for (int k = 0; k < 16; ++k) {
                // Sixteen directions, 22.5 degrees apart.
                const float angle = static_cast<float>(k) * 3.14159265f / 8.0f;
                const float la = lat + radius * std::sin(angle);
                // A degree of longitude shrinks with the cosine of the latitude, so the step is
                // widened to keep the ring round on the ground: at 60 degrees a radius of 0.1
                // becomes 0.2 degrees of longitude. The floor of 0.2 limits this to five times
                // near the poles.
                const float lo = lon + radius * std::cos(angle) / std::max(0.2f, std::cos(lat * 3.14159265f / 180.0f));
                if (const ZelCountryPlaceData* c = Holding(la, lo)) found.insert(c);
            }
            // The smallest ring that meets a country decides, and wider rings are not tried: one
            // country is the answer, two or more make the point ambiguous.
            if (found.size() == 1) return *found.begin();
            if (found.size() > 1) return nullptr;
        }
        return nullptr;
    }

    // The sovereign countries a text names (longest names first, so 印度尼西亚 is not 印度).
    std::set<const ZelCountryPlaceData*> NamedCountries(const std::string& text) const {
        // Scans the text from left to right. At each position an excluded word is tried first,
        // then the country names; a match is stepped over whole, so a shorter name inside it is
        // not found as well. For 印度洋 the scan moves on nine bytes and names nobody.
        std::set<const ZelCountryPlaceData*> named;
        for (size_t at = 0; at < text.size();) {
            size_t step = 0;
            for (const std::string& word : NotCountryWords())
                if (text.compare(at, word.size(), word) == 0) step = word.size();
            if (!step) {
                for (const auto& [name, country] : namesLongestFirst) {
                    if (text.compare(at, name.size(), name) == 0) {
                        named.insert(country);
                        step = name.size();
                        break;
                    }
                }
            }
            // Without a match it moves on by one whole character, so that comparisons start at
            // character boundaries.
            at += step ? step : Utf8Length(static_cast<unsigned char>(text[at]));
        }
        return named;
    }

    // Gives the English keys, ready to compare with a country's Continent. A plain search is
    // enough, as none of the seven Chinese names contains another.
    static std::set<std::string> NamedContinents(const std::string& text) {
        std::set<std::string> named;
        for (const auto& [en, cn] : Continents())
            if (text.find(cn) != std::string::npos) named.insert(en);
        return named;
    }

    // Sovereign countries other than `answer` and `excluded`, on the answer's continent first, nearest
    // in weight first, whose choice texts are distinct and not empty.
    std::vector<const ZelCountryPlaceData*> Distractors(const ZelCountryPlaceData& answer, const std::vector<std::string>& excluded,
                                                        std::string (*text)(const ZelCountryPlaceData&), size_t count = 3) const {
        // The text function decides what the choices show, a name or a capital; countries for
        // which it gives nothing cannot be a choice.
        std::vector<const ZelCountryPlaceData*> candidates;
        for (const auto& c : s.countries->Countries)
            if (c.get() != &answer && Sovereign(*c) && std::find(excluded.begin(), excluded.end(), c->nameEN) == excluded.end() &&
                !text(*c).empty())
                candidates.push_back(c.get());
        const float w = Weight(answer);
        std::stable_sort(candidates.begin(), candidates.end(), [&](const ZelCountryPlaceData* a, const ZelCountryPlaceData* b) {
            // Continent outranks weight: for a European answer of weight 50, a European country of
            // weight 30 comes before an Asian one of weight 50. The English name settles ties,
            // which keeps the order the same from run to run.
            const bool sameA = a->Continent == answer.Continent, sameB = b->Continent == answer.Continent;
            if (sameA != sameB) return sameA;
            const float da = std::fabs(Weight(*a) - w), db = std::fabs(Weight(*b) - w);
            if (da != db) return da < db;
            return a->nameEN < b->nameEN;
        });
        std::vector<const ZelCountryPlaceData*> picked;
        // Starts with the answer's own text, so that no wrong choice can read the same as the
        // right one.
        std::set<std::string> texts{text(answer)};
        for (const ZelCountryPlaceData* c : candidates) {
            if (picked.size() == count) break;
            if (texts.insert(text(*c)).second) picked.push_back(c);
        }
        // May hold fewer than the number asked for; Generate then drops the question.
        return picked;
    }
};

namespace {

// Plain functions, because Distractors takes a function pointer for the choice text.
std::string NameOf(const ZelCountryPlaceData& c) { return c.NameCN; }
std::string CapitalOf(const ZelCountryPlaceData& c) { return c.CapitalNameCN; }

// Callers add offsets to the familiarity, so the sum can pass the top of the scale: 6 + 4 is
// brought back to 6.
int Clamp(int d) { return std::clamp(d, 0, 6); }

// Puts the answer at a position that moves from question to question, the wrong choices around it.
BankQuestion Make(size_t index, std::string question, const std::string& answer, const std::vector<std::string>& wrong, int difficulty,
                  const char* category, std::string explanation, std::string kind, std::string recordId) {
    BankQuestion q;
    q.question = std::move(question);
    // With three wrong choices the position is the index modulo 4: index 5 gives position 1, and
    // the order becomes first wrong choice, answer, second, third.
    q.answer = index % (wrong.size() + 1);
    q.choices = wrong;
    q.choices.insert(q.choices.begin() + static_cast<std::ptrdiff_t>(q.answer), answer);
    q.difficulty = Clamp(difficulty);
    q.category = category;
    q.explanation = std::move(explanation);
    q.kind = std::move(kind);
    q.recordId = std::move(recordId);
    return q;
}

// Removes a leading 约, "about", from the year. The question carries that word instead, so a choice
// does not stand out by it and equal years compare as equal.
std::string YearText(const HistoryDateTime& time) {
    std::string text = time.ToYearString();
    const std::string about = "约";
    if (text.starts_with(about)) text.erase(0, about.size());
    return text;
}

// Gathers the fields in which a country may be named, the location included. It serves to detect
// ambiguity and is not shown to the player.
std::string HistoricalText(const ZelHistoricalPlaceData& p) {
    std::string text = p.mainDescCN + " " + p.subtitleCN + " " + p.location;
    for (const std::string& part : p.videoDescCNs) text += " " + part;
    return text;
}

// The main description or, when that is empty, the video texts joined without separators.
std::string HistoricalExplanation(const ZelHistoricalPlaceData& p) {
    if (!p.mainDescCN.empty()) return p.mainDescCN;
    std::string joined;
    for (const std::string& part : p.videoDescCNs) joined += part;
    return joined;
}

}  // namespace

QuizBankGenerator::QuizBankGenerator(const QuizBankSources& sources) : impl_(std::make_unique<Impl>(sources)) {}
// Defined here, where Impl is a complete type, as the unique_ptr needs that to delete it.
QuizBankGenerator::~QuizBankGenerator() = default;

// The pointer belongs to the sources. It is null for a point with no country near it or with
// several.
const ZelCountryPlaceData* QuizBankGenerator::CountryAt(float latitude, float longitude) const { return impl_->At(latitude, longitude); }
const ZelCountryPlaceData* QuizBankGenerator::CountryByName(const std::string& name) const {
    auto it = impl_->byName.find(name);
    return it == impl_->byName.end() ? nullptr : it->second;
}
bool QuizBankGenerator::IsSovereign(const ZelCountryPlaceData& c) const { return impl_->Sovereign(c); }
int QuizBankGenerator::Familiarity(const ZelCountryPlaceData& c) const { return impl_->Familiarity(c); }

// An empty result means an unknown continent, which Generate uses to leave such countries out.
std::string QuizBankGenerator::ContinentCN(const std::string& continent) {
    for (const auto& [en, cn] : Continents())
        if (en == continent) return cn;
    return {};
}

std::vector<BankQuestion> QuizBankGenerator::Generate() const {
    const Impl& m = *impl_;
    std::vector<BankQuestion> out;
    // The one way into the result. The sections below can pass on questions with too few choices
    // and rely on this check; a rejected question does not advance the index that sets the next
    // answer's position.
    auto add = [&out](BankQuestion q) {
        // A question that gives its answer away, or lacks choices, is left out.
        if (q.choices.size() != 4 || q.question.find(q.choices[q.answer]) != std::string::npos) return;
        out.push_back(std::move(q));
    };

    // Where a place lies: the country whose outline holds it when its text names that country or
    // none, or its continent when its text names the continent and no country. A text naming another
    // country (a border, a station of another state) makes it ambiguous and it is left out.
    struct PlaceAsk {
        const ZelLatLonItemData* record;
        std::string name;
        std::string text;
        std::string explanation;
        std::string countryQuestion;  // "{0}" stands for the name
        std::string continentQuestion;
        int offset;
        const char* category;
        const char* kind = "country";
    };
    // Finds the country from the coordinates and then checks it against the text. A sovereign
    // country named alone, or a text that names neither country nor continent, leads to the
    // country question; a text that names just the right continent leads to the continent
    // question. Anything else gives no question.
    auto askPlace = [&](const PlaceAsk& a) {
        const ZelCountryPlaceData* at = m.At(a.record->latitude, a.record->longitude);
        if (!at) return;
        const std::set<const ZelCountryPlaceData*> named = m.NamedCountries(a.text);
        const std::set<std::string> continents = Impl::NamedContinents(a.text);
        auto fill = [&a](const std::string& pattern) {
            std::string q = pattern;
            // The pattern must contain {0}, since replace throws when the position is not found.
            // An empty continent pattern is therefore tested before this is called.
            q.replace(q.find("{0}"), 3, a.name);
            return q;
        };
        // Compares record pointers: the one country named must be the very record found from the
        // coordinates.
        const bool onlyThatCountry = named.size() == 1 && *named.begin() == at;
        if (m.Sovereign(*at) && (onlyThatCountry || (named.empty() && continents.empty()))) {
            std::vector<std::string> wrong;
            for (const ZelCountryPlaceData* c : m.Distractors(*at, {}, &NameOf)) wrong.push_back(c->NameCN);
            // The current size of the result serves as the index that moves the answer's position.
            add(Make(out.size(), fill(a.countryQuestion), at->NameCN, wrong, m.Familiarity(*at) + a.offset, a.category, a.explanation,
                     a.kind, a.record->itemID));
        } else if (named.empty() && continents.count(at->Continent) && !a.continentQuestion.empty()) {
            std::vector<std::string> wrong;
            for (const std::string& c : ContinentDistractors(at->Continent)) wrong.push_back(ContinentCN(c));
            // The difficulty is a fixed 1 here, because knowing the continent does not depend on
            // how well known the country is.
            add(Make(out.size(), fill(a.continentQuestion), ContinentCN(at->Continent), wrong, 1, a.category, a.explanation,
                     "placeContinent", a.record->itemID));
        }
    };

    // ---- 历史: wonders, historical places, famous people ----
    for (const auto& w : m.s.wonders->Wonders)
        askPlace({w.get(), w->NameCN, w->DescriptionCN, w->DescriptionCN, "{0}位于哪个国家？", "{0}位于哪个大洲？", 0, kHistory});

    // Shared by the place, year and order questions below. An event without a valid start time has
    // no year to ask for or to sort by.
    std::vector<const ZelHistoricalPlaceData*> events;
    for (const auto& p : m.s.historicalPlaces->HistoricalPlaces)
        if (!p->IsLabel() && p->startTime.IsValid()) events.push_back(p.get());
    for (const ZelHistoricalPlaceData* p : events) {
        using T = eHistoricalPlaceType;
        // These types get no country question, but they still take part in the year and order
        // questions.
        if (p->type == T::Voyage || p->type == T::Space || p->type == T::Shipwreck) continue;
        const bool built = p->type == T::Construction || p->type == T::Wonder;
        // Buildings are asked for where they stand, sport events for where they were held, and the
        // rest for where they happened. The empty pattern after it means that no continent
        // question is made.
        const std::string pattern = built ? "{0}位于哪个国家？" : p->type == T::Sport ? "{0}在哪个国家举行？" : "{0}发生在哪个国家？";
        askPlace({p, p->nameCN, HistoricalText(*p), HistoricalExplanation(*p), pattern, "", 1, kHistory});
    }

    // Years, with the years of the other events as wrong choices (nearest first).
    for (const ZelHistoricalPlaceData* p : events) {
        const bool built = p->type == eHistoricalPlaceType::Construction || p->type == eHistoricalPlaceType::Wonder;
        // When the end falls in another year, the question asks when the event began, since asking
        // when it happened would have no single answer.
        const bool span = p->endTime.IsValid() && p->endTime.year != p->startTime.year;
        const std::string about = p->startTime.yearIsApproximate ? "约" : "";
        const std::string question = p->nameCN + (built ? about + "建于哪一年？" : span ? about + "开始于哪一年？" : about + "发生在哪一年？");
        std::vector<const ZelHistoricalPlaceData*> others;
        for (const ZelHistoricalPlaceData* o : events)
            if (o != p) others.push_back(o);
        // Sorted by distance in years from the event asked about; events equally far away keep
        // their order in the data.
        std::stable_sort(others.begin(), others.end(), [p](const ZelHistoricalPlaceData* a, const ZelHistoricalPlaceData* b) {
            return std::abs(a->startTime.year - p->startTime.year) < std::abs(b->startTime.year - p->startTime.year);
        });
        // Takes the three nearest year texts that differ from the answer and from one another. For
        // 1900 with other events in 1895, 1900, 1910 and 1950, the second is skipped and the
        // choices are 1895, 1910 and 1950.
        std::vector<std::string> wrong;
        for (const ZelHistoricalPlaceData* o : others)
            if (wrong.size() < 3 && YearText(o->startTime) != YearText(p->startTime) &&
                std::find(wrong.begin(), wrong.end(), YearText(o->startTime)) == wrong.end())
                wrong.push_back(YearText(o->startTime));
        const ZelCountryPlaceData* at = m.At(p->latitude, p->longitude);
        // A year is harder than a place: the best known countries start at 4, others are capped at
        // 6, and an event outside any sovereign country gets 5.
        const int difficulty = at && m.Sovereign(*at) ? m.Familiarity(*at) + 4 : 5;
        add(Make(out.size(), question, YearText(p->startTime), wrong, difficulty, kHistory, HistoricalExplanation(*p), "year", p->itemID));
    }

    // Order: four events in a row of the timeline, asking alternately for the earliest and the latest.
    std::vector<const ZelHistoricalPlaceData*> timeline = events;
    std::stable_sort(timeline.begin(), timeline.end(),
                     [](const ZelHistoricalPlaceData* a, const ZelHistoricalPlaceData* b) { return a->startTime.year < b->startTime.year; });
    // The window moves on by one event, so an event can appear in up to four questions. Adding 4
    // on the left side of the test keeps it right for fewer than four events, where a subtraction
    // would wrap round.
    for (size_t first = 0; first + 4 <= timeline.size(); ++first) {
        std::vector<const ZelHistoricalPlaceData*> set(timeline.begin() + static_cast<std::ptrdiff_t>(first),
                                                       timeline.begin() + static_cast<std::ptrdiff_t>(first + 4));
        const bool earliest = first % 2 == 0;
        const ZelHistoricalPlaceData* answer = earliest ? set.front() : set.back();
        // The neighbour of the answer within the four: the second event when asking for the
        // earliest, the third when asking for the latest.
        const ZelHistoricalPlaceData* nearest = earliest ? set[1] : set[2];
        // Two events in the same year would both be right answers.
        if (answer->startTime.year == nearest->startTime.year) continue;
        // The closer the two years, the harder the question: a gap of 300 years or more gives 3,
        // of 50 to 299 gives 4, and a smaller one gives 5.
        const int gap = std::abs(answer->startTime.year - nearest->startTime.year);
        std::string explanation;
        // Lists the four events in order of time with their years, so the explanation shows the
        // whole comparison.
        for (const ZelHistoricalPlaceData* e : set) explanation += (explanation.empty() ? "" : "；") + e->nameCN + "：" + e->startTime.ToYearString();
        explanation += "。";
        std::vector<std::string> wrong;
        for (const ZelHistoricalPlaceData* e : set)
            if (e != answer) wrong.push_back(e->nameCN);
        BankQuestion q = Make(out.size(), earliest ? "以下哪一项发生得最早？" : "以下哪一项发生得最晚？", answer->nameCN, wrong,
                              gap >= 300 ? 3 : gap >= 50 ? 4 : 5, kHistory, explanation, earliest ? "earliest" : "latest", answer->itemID);
        // Done after Make has inserted the answer, because the record ids must follow the final
        // order of the choices.
        for (const std::string& choice : q.choices)
            for (const ZelHistoricalPlaceData* e : set)
                if (e->nameCN == choice) q.choiceRecordIds.push_back(e->itemID);
        add(std::move(q));
    }

    // The wording asks for today's country, since the birthplace is looked up in present outlines.
    // Two steps are added to the difficulty and no continent question is made.
    for (const auto& person : m.s.people->PeopleList)
        askPlace({person.get(), person->NameCN, person->DescriptionCN, person->DescriptionCN, "{0}出生在今天的哪个国家？", "", 2, kHistory,
                  "birthplace"});

    // ---- 地理: capitals, continents, geography places and sceneries ----
    std::vector<const ZelCountryPlaceData*> states;
    // The common pool of the capital and continent questions: sovereign countries on a continent
    // with a Chinese name, Antarctica left out.
    for (const auto& c : m.s.countries->Countries)
        // A state whose area rounds to nothing in its description (a city state) makes a poor explanation.
        if (m.Sovereign(*c) && !ContinentCN(c->Continent).empty() && c->Continent != "Antarctica" && c->Area >= 1.0f)
            states.push_back(c.get());
    // From best known to least known; the spread below relies on this order.
    std::stable_sort(states.begin(), states.end(), [&m](const ZelCountryPlaceData* a, const ZelCountryPlaceData* b) {
        if (m.Weight(*a) != m.Weight(*b)) return m.Weight(*a) > m.Weight(*b);
        return a->nameEN < b->nameEN;
    });
    // Evenly spread over how well known the countries are.
    auto spread = [](const std::vector<const ZelCountryPlaceData*>& list, size_t count) {
        std::vector<const ZelCountryPlaceData*> picked;
        if (list.empty()) return picked;
        // Equal steps through the sorted list, both ends included: with 100 countries and 12 to
        // pick, the indices are 0, 9, 18 and so on up to 99. The maximum avoids a division by zero
        // for a count of 1.
        for (size_t i = 0; i < count && i < list.size(); ++i) picked.push_back(list[i * (list.size() - 1) / std::max<size_t>(count - 1, 1)]);
        return picked;
    };

    // A capital that begins with the country's name, as 墨西哥城 does for 墨西哥, would be given away by
    // the question.
    std::vector<const ZelCountryPlaceData*> withCapitals;
    for (const ZelCountryPlaceData* c : states)
        if (!c->CapitalNameCN.empty() && !c->CapitalNameCN.starts_with(c->NameCN)) withCapitals.push_back(c);
    for (const ZelCountryPlaceData* c : spread(withCapitals, 12)) {
        std::vector<std::string> wrong;
        // The capitals of the countries that Distractors picks; passing CapitalOf makes it skip
        // countries without one and capitals that read the same.
        for (const ZelCountryPlaceData* d : m.Distractors(*c, {}, &CapitalOf)) wrong.push_back(d->CapitalNameCN);
        add(Make(out.size(), c->NameCN + "的首都是哪座城市？", c->CapitalNameCN, wrong, m.Familiarity(*c) + 1, kGeography, c->DescriptionCN,
                 "capital", c->nameEN));
    }

    // Continents of countries whose neighbours all lie on the same continent (none spans two).
    std::vector<const ZelCountryPlaceData*> oneContinent;
    for (const ZelCountryPlaceData* c : states) {
        const std::vector<std::string>* neighbours = m.s.frontier->GetNeighbours(c->nameEN);
        // Stays true for a country without a neighbour list, and a neighbour without a country
        // record is ignored.
        bool same = true;
        if (neighbours)
            for (const std::string& n : *neighbours)
                if (const ZelCountryPlaceData* other = CountryByName(n); other && other->Continent != c->Continent) same = false;
        if (same) oneContinent.push_back(c);
    }
    for (const ZelCountryPlaceData* c : spread(oneContinent, 10)) {
        std::vector<std::string> wrong;
        for (const std::string& d : ContinentDistractors(c->Continent)) wrong.push_back(ContinentCN(d));
        // No offset is added, so for the same country this is one step easier than the capital
        // question.
        add(Make(out.size(), c->NameCN + "位于哪个大洲？", ContinentCN(c->Continent), wrong, m.Familiarity(*c), kGeography, c->DescriptionCN,
                 "continent", c->nameEN));
    }

    // Geography places and sceneries take both questions: the text decides whether the country or
    // the continent is asked for.
    for (const auto& g : m.s.geoPlaces->GeoPlaces)
        askPlace({g.get(), g->nameCN, g->descriptionCN, g->descriptionCN, "{0}位于哪个国家？", "{0}位于哪个大洲？", 1, kGeography});
    for (const auto& p : m.s.sceneries->Sceneries)
        askPlace({p.get(), p->NameCN, p->DescriptionCN, p->DescriptionCN, "{0}位于哪个国家？", "{0}位于哪个大洲？", 1, kGeography});

    // ---- 综合: flags, animals, culture and transport ----
    for (const FlagFact& fact : m.s.flagFacts) {
        const ZelCountryPlaceData* c = CountryByName(fact.country);
        // A fact about an unknown or non-sovereign country is passed over without an error.
        if (!c || !m.Sovereign(*c)) continue;
        std::vector<std::string> wrong;
        // The fact lists, by English name, the countries that must not appear as wrong choices for
        // this question.
        for (const ZelCountryPlaceData* d : m.Distractors(*c, fact.notAsChoices, &NameOf)) wrong.push_back(d->NameCN);
        add(Make(out.size(), fact.question, c->NameCN, wrong, m.Familiarity(*c) + fact.offset, kGeneral, fact.explanation, "flag", c->nameEN));
    }
    // Oceanic animals are left out, since the questions ask for a country or a continent on land.
    for (const auto& a : m.s.animals->Animals)
        if (!a->IsOceanic)
            askPlace({a.get(), a->NameCN, a->DescriptionCN, a->DescriptionCN, "{0}主要生活在哪个国家？", "{0}生活在哪个大洲？", 0, kGeneral});
    for (const auto& c : m.s.cultures->Cultures)
        askPlace({c.get(), c->NameCN, c->DescriptionCN, c->DescriptionCN, "{0}起源于哪个国家？", "{0}起源于哪个大洲？", 1, kGeneral});
    for (const auto& t : m.s.transports->Transports)
        askPlace({t.get(), t->NameCN, t->DescriptionCN, t->DescriptionCN, "{0}位于哪个国家？", "{0}位于哪个大洲？", 1, kGeneral});
    return out;
}

namespace {
std::string Cell(const std::string& text, bool last) {
    // A comma, a quote or a line break would split the cell, so such text is quoted. An empty last
    // cell is written as "" so that the line does not end in a bare comma.
    const bool quote = text.find_first_of(",\"\r\n") != std::string::npos || (last && text.empty());
    if (!quote) return text;
    std::string out = "\"";
    for (char c : text) {
        // A quote inside a quoted cell is doubled: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}
}  // namespace

std::string QuizBankGenerator::ToCsv(const std::vector<BankQuestion>& questions) {
    std::string csv = std::string(kHeader) + "\n";
    for (const BankQuestion& q : questions) {
        std::vector<std::string> cells{q.question};
        // Four choice columns are written whatever the question holds, with blanks for missing
        // ones, so the columns after them stay in place.
        for (size_t i = 0; i < 4; ++i) cells.push_back(i < q.choices.size() ? q.choices[i] : "");
        // The answer's index as a letter: 0 gives a, 3 gives d.
        cells.push_back(std::string(1, static_cast<char>('a' + q.answer)));
        cells.push_back(std::to_string(q.difficulty));
        cells.push_back(q.category);
        cells.push_back(q.explanation);
        // The comma goes before each cell but the first, and the second argument tells Cell which
        // one ends the line.
        for (size_t i = 0; i < cells.size(); ++i) csv += (i ? "," : "") + Cell(cells[i], i + 1 == cells.size());
        csv += "\n";
    }
    return csv;
}

}  // namespace zel::tools
