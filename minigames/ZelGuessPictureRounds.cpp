// Guess the picture: reading the three answer tables and allocating the rounds of a game.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "content/ZelCountryPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelPlaceData.h"
#include "frame/ListExtensions.h"
#include "frame/ZelConstants.h"
#include "frame/ZelUtils.h"
#include "minigames/ZelGuessPictureManager.h"

namespace zel {

namespace {

// The result is a view into the caller's text, so it is valid only as long as that text lives.
// Stripping the carriage return lets tables with Windows line ends parse like the others.
std::string_view Trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const std::size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// Splits at every separator; the parts are trimmed.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    // Empty parts are kept, so "a,,b" gives three parts and an empty text gives one empty part.
    // The parsers rely on this when they check the exact number of fields.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(Trim(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// A whole field that is a 32-bit integer, with an optional sign.
bool ParseInt(std::string_view field, int& out) {
    // std::from_chars accepts a minus sign but not a plus, so the plus is removed by hand.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    if (field.empty()) return false;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), out);
    // Both checks are needed: the error code catches a number too large for int, and the end
    // position catches trailing characters. For "12x" the result is false although out already
    // holds 12, so callers must drop the row on failure.
    return ec == std::errc() && end == field.data() + field.size();
}

// The non-blank lines of a table, trimmed.
std::vector<std::string_view> Lines(std::string_view text) {
    // The lines are views into text too. The table parsers copy what they keep into strings, so
    // the loaded text may go away afterwards.
    std::vector<std::string_view> lines;
    for (std::string_view line : Split(text, '\n'))
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// May be null, so callers test the pointer and otherwise make their round without picture data.
ZelPersistentDataManager* Catalogue() { return ZelPersistentDataManager::Instance; }

}  // namespace

// ---- Records ----

void GuessPictureGamePlacesAnswers::AddWrongAnswer(const std::string& answer, int difficulty) {
    // Keeps the list free of the correct answer and of repeated names. When a name comes twice,
    // the first difficulty stays and the later one is ignored.
    if (answer == CorrectAnswer) return;
    for (const GuessPictureAnswer& a : WrongAnswers)
        if (a.first == answer) return;
    WrongAnswers.emplace_back(answer, difficulty);
}

void GuessPictureGamePlacesAnswers::SortWrongAnswers() {
    // A stable sort leaves answers of equal difficulty in the order the table gave them.
    std::stable_sort(WrongAnswers.begin(), WrongAnswers.end(), [](const GuessPictureAnswer& a, const GuessPictureAnswer& b) { return a.second < b.second; });
}

// ---- Tables ----

std::vector<GuessPictureGamePlacesAnswers> ZelGuessPictureManager::ParsePlacesAnswers(std::string_view text) {
    // A line reads "A:B,3;C,1;B,9": the place, a colon, then answers with their difficulty. This
    // one yields A with C at 1 and B at 3, the second B being dropped as a repeat. Text after a
    // second colon is ignored.
    std::vector<GuessPictureGamePlacesAnswers> places;
    for (std::string_view line : Lines(text)) {
        const std::vector<std::string_view> parts = Split(line, ':');
        if (parts.size() < 2 || parts[0].empty()) continue;
        GuessPictureGamePlacesAnswers place{std::string(parts[0])};
        for (std::string_view entry : Split(parts[1], ';')) {
            const std::vector<std::string_view> fields = Split(entry, ',');
            int difficulty = 0;
            // A broken entry costs only itself, not the line; a trailing semicolon, for instance,
            // leaves an empty entry with one field. A place may thus end up with no wrong answers
            // and is still kept, as AllocatePlaceRounds can fill the gaps.
            if (fields.size() != 2 || fields[0].empty() || !ParseInt(fields[1], difficulty)) continue;
            place.AddWrongAnswer(std::string(fields[0]), difficulty);
        }
        place.SortWrongAnswers();
        places.push_back(std::move(place));
    }
    return places;
}

std::vector<GuessPictureAnswer> ZelGuessPictureManager::ParseCountryFlagDifficulty(std::string_view text) {
    std::vector<GuessPictureAnswer> rows;
    for (std::string_view line : Lines(text)) {
        const std::vector<std::string_view> fields = Split(line, ',');
        int difficulty = 0;
        // Exactly a name and an integer are accepted. Repeated names are not filtered here, so the
        // allocation has to compare names and not just row indices.
        if (fields.size() != 2 || fields[0].empty() || !ParseInt(fields[1], difficulty)) continue;
        rows.emplace_back(std::string(fields[0]), difficulty);
    }
    return rows;
}

std::vector<GuessPictureCityRow> ZelGuessPictureManager::ParseCityDifficulty(std::string_view text) {
    std::vector<GuessPictureCityRow> rows;
    for (std::string_view line : Lines(text)) {
        const std::vector<std::string_view> fields = Split(line, ',');
        int difficulty = 0, chinese = 0;
        // Five fields are required, but of the three texts only the first must be non-empty. The
        // last field has to be an integer, and only the value 1 marks a Chinese city.
        if (fields.size() != 5 || fields[0].empty() || !ParseInt(fields[3], difficulty) || !ParseInt(fields[4], chinese)) continue;
        rows.push_back({std::string(fields[0]), std::string(fields[1]), std::string(fields[2]), difficulty, chinese == 1});
    }
    return rows;
}

void ZelGuessPictureManager::ReadFromPlacesAnswersText() {
    // The places list is replaced only when its text loads; the text is not kept.
    if (std::optional<std::string> text = ZelUtils::LoadTextResource(placesAnswersText)) placesAnswers = ParsePlacesAnswers(*text);
}

void ZelGuessPictureManager::ReadFromCountryFlagDifficultyText() {
    // Cleared before loading, so a failed load leaves an empty table and a game of this kind gets
    // no rounds.
    countryFlagsDifficulty.clear();
    if (std::optional<std::string> text = ZelUtils::LoadTextResource(countryFlagsDifficultyText))
        countryFlagsDifficulty = ParseCountryFlagDifficulty(*text);
}

void ZelGuessPictureManager::ReadFromCityDifficultyText() {
    // As with the flags, a failed load must not leave rows of an earlier read behind.
    cityDifficulty.clear();
    if (std::optional<std::string> text = ZelUtils::LoadTextResource(cityDifficultyText)) cityDifficulty = ParseCityDifficulty(*text);
}

// ---- Draws ----

int ZelGuessPictureManager::DifficultyTarget(float curveValue, float bias, int minDifficulty, int maxDifficulty) {
    // The bias lifts the lowest share and the curve fills the rest. With bias 0.25, curve value
    // 0.5 and difficulties 1 to 10, the share is 0.25 + 0.5 * 0.75 = 0.625 and t is 0.625 * 9 + 1
    // = 6.625, which the cast cuts to 6. A curve value above 1 gives a target above the hardest
    // item, which is allowed, since the target only serves to measure distance.
    const float t = (bias + curveValue * (1.0f - bias)) * static_cast<float>(maxDifficulty - minDifficulty) + static_cast<float>(minDifficulty);
    if (!std::isfinite(t)) return minDifficulty;
    // The largest int has no exact float and would round up to a value that no longer fits, so
    // half of it is used as the bound.
    const float limit = static_cast<float>(std::numeric_limits<int>::max() / 2);
    return static_cast<int>(std::clamp(t, -limit, limit));
}

std::vector<double> ZelGuessPictureManager::DifficultyWeights(const std::vector<int>& difficulties, int target, float steepness, int minDifficulty,
                                                              int maxDifficulty) {
    // Weights fall off exponentially with the distance from the target, measured against the whole
    // range. For difficulties 1, 3, 5, target 3 and steepness 8, the outer two get exp(-8 * 2 /
    // 4), about 0.018, against 1 for the middle; after normalising that is roughly 0.018, 0.965,
    // 0.018.
    std::vector<double> weights(difficulties.size(), 1.0);
    // One difficulty for every item gives every item the same weight (the formula would divide 0 by 0).
    const long long span = static_cast<long long>(maxDifficulty) - minDifficulty;
    if (span > 0) {
        for (std::size_t i = 0; i < difficulties.size(); ++i) {
            // The subtraction is done in 64 bits, because two ints far apart could overflow a
            // 32-bit difference.
            const float distance = static_cast<float>(std::llabs(static_cast<long long>(difficulties[i]) - target));
            const float quotient = (steepness * distance) / static_cast<float>(span);
            weights[i] = std::exp(-static_cast<double>(quotient));
        }
    }
    double sum = 0;
    for (double w : weights) sum += w;
    // A high steepness can push every weight down to 0. Dividing by that sum would give NaN, so
    // the zeros are left in place and the drawing code deals with them.
    if (sum > 0 && std::isfinite(sum))
        for (double& w : weights) w /= sum;
    return weights;
}

int ZelGuessPictureManager::SelectIndexByProbability(const std::vector<double>& weights, engine::Random& random) {
    // With weights 0.2, 0.5, 0.3 and a draw of 0.6, the running sum passes 0.2 and reaches 0.7 at
    // index 1, which is returned.
    const double r = random.NextDouble();
    double total = 0;
    // Summed in the same order as the running sum below, so both end on the same value and
    // rounding cannot leave the last item out of reach. The weights need not add up to 1. If all
    // are 0, the test becomes 0 <= 0 and index 0 is returned.
    for (double w : weights) total += w;
    double running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (r * total <= running) return static_cast<int>(i);
    }
    return -1;
}

namespace {

// One uniform draw among the allowed indices below count; -1 when none is allowed. A list too short
// for two wrong answers cannot loop.
template <class Allowed>
int RandomIndexWhere(int count, Allowed allowed, engine::Random& random) {
    // Counts the allowed indices, draws a position among them and walks to it. With count 5 and
    // indices 1 and 3 barred, 0, 2 and 4 remain, and a draw of 1 gives index 2. The test runs
    // twice per index, so it must answer the same both times.
    int n = 0;
    for (int i = 0; i < count; ++i) n += allowed(i) ? 1 : 0;
    if (n == 0) return -1;
    int k = random.Range(0, n);
    // k goes down only on allowed indices, because the && skips the decrement for the others.
    for (int i = 0; i < count; ++i)
        if (allowed(i) && k-- == 0) return i;
    return -1;
}

}  // namespace

int ZelGuessPictureManager::RandomIndexExcluding(int excludedIndex, int count, int additionalExcludedIndex, engine::Random& random) {
    return RandomIndexWhere(count, [&](int i) { return i != excludedIndex && i != additionalExcludedIndex; }, random);
}

std::string ZelGuessPictureManager::RandomCityExcluding(bool isChineseCity, const std::string& excludedCity, const std::string& additionalExcludedCity,
                                                        engine::Random& random) {
    const std::vector<std::string>& list =
        isChineseCity ? ZelConstants::kGuessPictureChineseCandidateCities : ZelConstants::kGuessPictureNonChineseCandidateCountries;
    // Pointers into the constant list spare copying the names; only the chosen one is copied on
    // return.
    std::vector<const std::string*> allowed;
    for (const std::string& name : list)
        if (name != excludedCity && name != additionalExcludedCity) allowed.push_back(&name);
    if (allowed.empty()) return {};
    return *allowed[static_cast<std::size_t>(random.Range(0, static_cast<int>(allowed.size())))];
}

std::array<std::string, 2> ZelGuessPictureManager::SelectPlaceTypeWrongAnswers(const std::vector<GuessPictureAnswer>& wrongAnswers, float difficultyIndex,
                                                                               std::array<int, 2>& difficulties, engine::Random& random) const {
    std::array<std::string, 2> chosen;
    difficulties = {0, 0};
    // Must come before the minimum and maximum are taken, as an empty list has no element for lo
    // and hi to point at.
    if (wrongAnswers.empty()) return chosen;
    std::vector<int> ds;
    for (const GuessPictureAnswer& a : wrongAnswers) ds.push_back(a.second);
    // lo and hi are iterators into ds, so ds must not be changed while they are in use.
    const auto [lo, hi] = std::minmax_element(ds.begin(), ds.end());
    const int target = DifficultyTarget(difficultyIndex, placeDifficultyBias, *lo, *hi);
    std::vector<double> weights = DifficultyWeights(ds, target, placeSteepnessFactor, *lo, *hi);
    for (std::size_t slot = 0; slot < 2; ++slot) {
        // Recomputed for each slot, because the answer taken before now weighs 0. This shares its
        // chance among the rest without normalising again. If nothing is left, the slot stays
        // empty for the caller to fill.
        double total = 0;
        for (double w : weights) total += w;
        if (!(total > 0)) break;
        const double r = random.NextDouble();
        double running = 0;
        int taken = -1;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            // The test for a positive weight below matters when r is 0: the running sum would
            // already reach the draw at an item of weight 0, and the second slot could repeat the
            // first.
            running += weights[i];
            // An answer already taken has weight 0 and is never taken again.
            if (weights[i] > 0 && running >= r * total) {
                taken = static_cast<int>(i);
                break;
            }
        }
        // If no running sum reached the draw, the last answer that still has weight is taken, so a
        // slot is filled as long as one remains. The index is compared before it is lowered, which
        // lets the unsigned counter stop at 0.
        if (taken < 0) {
            for (std::size_t i = weights.size(); i-- > 0;)
                if (weights[i] > 0) {
                    taken = static_cast<int>(i);
                    break;
                }
        }
        if (taken < 0) break;
        chosen[slot] = wrongAnswers[static_cast<std::size_t>(taken)].first;
        difficulties[slot] = wrongAnswers[static_cast<std::size_t>(taken)].second;
        // Setting the weight to 0 instead of erasing the item keeps the indices of weights and
        // wrongAnswers in step.
        weights[static_cast<std::size_t>(taken)] = 0;
    }
    return chosen;
}

// ---- Allocation ----

void ZelGuessPictureManager::AllocateGameRounds(GuessPictureGameType type) {
    // Only the list's references are dropped; a round still held by CurrentRound lives on until
    // the match moves to another.
    gameRounds.clear();
    // One source per allocation, drawn from the run's.
    engine::Random random(engine::Random::Shared().NextUInt());
    switch (type) {
        case GuessPictureGameType::CountryFlag: AllocateCountryFlagRounds(random); break;
        case GuessPictureGameType::Place: AllocatePlaceRounds(random); break;
        case GuessPictureGameType::City: AllocateCityRounds(random); break;
        case GuessPictureGameType::None: break;
    }
}

namespace {

// The rows of a table in the order a game asks them: each round aims at the curve's difficulty and
// draws one unused row by the weights around it.
template <class Row, class DifficultyOf>
std::vector<std::size_t> DrawRowOrder(const std::vector<Row>& rows, DifficultyOf difficultyOf, const Corvana::Math::CvnAnimationCurveAsset& curve,
                                      float bias, float steepness, engine::Random& random) {
    std::vector<std::size_t> order;
    if (rows.empty()) return order;
    // The range is taken once over the whole table, so targets and weights keep the same scale
    // while the rows run out.
    int minD = difficultyOf(rows.front()), maxD = minD;
    for (const Row& r : rows) {
        minD = std::min(minD, difficultyOf(r));
        maxD = std::max(maxD, difficultyOf(r));
    }
    std::vector<bool> used(rows.size(), false);
    std::vector<std::size_t> candidates;
    std::vector<int> difficulties;
    for (std::size_t round = 0; round < rows.size(); ++round) {
        // The curve is evaluated at the zero-based round index, not at a share of the game, so a
        // longer table reaches further along the curve.
        const int target = ZelGuessPictureManager::DifficultyTarget(curve.curve.Evaluate(static_cast<float>(round)), bias, minD, maxD);
        candidates.clear();
        difficulties.clear();
        // candidates and difficulties grow in parallel, so a position drawn from one can be looked
        // up in the other. With row 1 of three used, candidates holds 0 and 2, and a draw of 1
        // means row 2.
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!used[i]) {
                candidates.push_back(i);
                difficulties.push_back(difficultyOf(rows[i]));
            }
        int k = ZelGuessPictureManager::SelectIndexByProbability(
            ZelGuessPictureManager::DifficultyWeights(difficulties, target, steepness, minD, maxD), random);
        // A draw that found nothing falls back to the first unused row. Each pass has to use up
        // one row, so that the order holds every row exactly once.
        if (k < 0) k = 0;
        const std::size_t row = candidates[static_cast<std::size_t>(k)];
        used[row] = true;
        order.push_back(row);
    }
    return order;
}

}  // namespace

void ZelGuessPictureManager::AllocateCountryFlagRounds(engine::Random& random) {
    const auto& rows = countryFlagsDifficulty;
    // The wrong answers are drawn evenly from the full table, rows already asked included;
    // difficulty decides only the order of the questions.
    const int count = static_cast<int>(rows.size());
    for (std::size_t row : DrawRowOrder(rows, [](const GuessPictureAnswer& r) { return r.second; }, countryDifficultyIndexCurve, countryDifficultyBias,
                                        countrySteepnessFactor, random)) {
        // By index, and by name too: a name the table holds twice is still the correct answer.
        const std::string& correct = rows[row].first;
        // For a table of X, X, Y and the correct answer X, the name test bars both X rows and
        // leaves Y as the first wrong answer; no second one is left then, and the row is skipped.
        const int first = RandomIndexWhere(count, [&](int i) { return i != static_cast<int>(row) && rows[static_cast<std::size_t>(i)].first != correct; }, random);
        const std::string firstName = first >= 0 ? rows[static_cast<std::size_t>(first)].first : std::string();
        // Without a first wrong answer there is no point in a second draw, so -1 is passed on and
        // the row is dropped below.
        const int second = first < 0 ? -1
                                     : RandomIndexWhere(count, [&](int i) {
                                           const std::string& name = rows[static_cast<std::size_t>(i)].first;
                                           return i != static_cast<int>(row) && i != first && name != correct && name != firstName;
                                       }, random);
        // A table too short for two wrong answers gives no round for the row.
        if (first < 0 || second < 0) continue;
        auto round = std::make_shared<GuessPictureGameRound>();
        // Numbered by the list, not by the row, so skipped rows leave no gaps. The match uses this
        // number as the index of the next round, which works only while round n sits at index n -
        // 1.
        round->RoundNumber = static_cast<int>(gameRounds.size()) + 1;
        round->GameType = GuessPictureGameType::CountryFlag;
        round->CorrectAnswer = rows[row].first;
        round->WrongAnswers = {rows[static_cast<std::size_t>(first)].first, rows[static_cast<std::size_t>(second)].first};
        // If the catalogue or the country is not found, the round is still added, with its sprite
        // left at the default.
        if (ZelPersistentDataManager* catalogue = Catalogue())
            if (ZelCountryPlaceData* country = catalogue->GetCountryByChineseName(round->CorrectAnswer)) round->PictureSprite = country->StillMarkerSprite;
        gameRounds.push_back(std::move(round));
    }
}

void ZelGuessPictureManager::AllocateCityRounds(engine::Random& random) {
    const auto& rows = cityDifficulty;
    for (std::size_t row : DrawRowOrder(rows, [](const GuessPictureCityRow& r) { return r.difficulty; }, cityDifficultyIndexCurve, cityDifficultyBias,
                                        citySteepnessFactor, random)) {
        const GuessPictureCityRow& city = rows[row];
        // Wrong answers come from the fixed candidate list for the city's group, not from the
        // table, so even a table with a single row can give a round.
        const std::string first = RandomCityExcluding(city.isChineseCity, city.name, {}, random);
        const std::string second = first.empty() ? std::string() : RandomCityExcluding(city.isChineseCity, city.name, first, random);
        // A candidate list with fewer than two usable names gives no round for this city.
        if (first.empty() || second.empty()) continue;
        auto round = std::make_shared<GuessPictureGameRound>();
        round->RoundNumber = static_cast<int>(gameRounds.size()) + 1;
        round->GameType = GuessPictureGameType::City;
        round->CorrectAnswer = city.name;
        round->WrongAnswers = {first, second};
        // The table holds only the middle part of the key: a pictureKey of "abc" becomes
        // "guessCity_abc_image".
        round->PictureRawImageAddressableKey = "guessCity_" + city.pictureKey + "_image";
        round->PictureText = city.caption;
        gameRounds.push_back(std::move(round));
    }
}

void ZelGuessPictureManager::AllocatePlaceRounds(engine::Random& random) {
    // The order of places is random; the curve steers only the choice of wrong answers.
    std::vector<GuessPictureGamePlacesAnswers> places = placesAnswers;
    // Shuffles the local copy, so placesAnswers keeps the order of its table for later games.
    ListExtensions::Shuffle(places);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const GuessPictureGamePlacesAnswers& place = places[i];
        // i counts places in shuffled order, including those skipped below, so it can run ahead of
        // RoundNumber - 1.
        const float c = placeDifficultyIndexCurve.curve.Evaluate(static_cast<float>(i));
        std::array<int, 2> difficulties{};
        std::array<std::string, 2> wrong = SelectPlaceTypeWrongAnswers(place.WrongAnswers, c, difficulties, random);
        // A place with fewer than two wrong answers of its own borrows other places' names.
        for (std::string& slot : wrong) {
            if (!slot.empty()) continue;
            // slot refers into wrong, so a name borrowed for the first slot is already barred when
            // the second is filled. Correct answers are compared by name, which also covers a
            // place listed twice.
            std::vector<const std::string*> others;
            for (const GuessPictureGamePlacesAnswers& other : places)
                if (other.CorrectAnswer != place.CorrectAnswer && other.CorrectAnswer != wrong[0] && other.CorrectAnswer != wrong[1])
                    others.push_back(&other.CorrectAnswer);
            if (!others.empty()) slot = *others[static_cast<std::size_t>(random.Range(0, static_cast<int>(others.size())))];
        }
        // With too few places to borrow from, a slot is still empty here and the place gets no
        // round, as a round needs two wrong answers.
        if (wrong[0].empty() || wrong[1].empty()) continue;
        auto round = std::make_shared<GuessPictureGameRound>();
        round->RoundNumber = static_cast<int>(gameRounds.size()) + 1;
        round->GameType = GuessPictureGameType::Place;
        round->CorrectAnswer = place.CorrectAnswer;
        round->WrongAnswers = wrong;
        // The lookup goes by the correct answer's name. A place the catalogue does not know still
        // becomes a round, with its image key unset.
        if (ZelPersistentDataManager* catalogue = Catalogue())
            if (ZelPlaceData* record = catalogue->GetNonCountryPlaceByChineseName(place.CorrectAnswer))
                round->PictureRawImageAddressableKey = record->ContentImageAddressableKey();
        gameRounds.push_back(std::move(round));
    }
}

}  // namespace zel
