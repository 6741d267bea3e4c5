// The puzzle's layout for the camera, the dealing of its pieces, its board and its saved progress.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "minigames/jigsaw/JigsawRandom.h"
#include "minigames/jigsaw/PiecePlacer.h"
#include "minigames/jigsaw/PuzzleController.h"
#include "minigames/jigsaw/PuzzlePieceGroup.h"

namespace Tessellor {

using namespace zel::engine;

namespace {

// Keeps only the milliseconds within the current second, so there are 1000 possible seeds: 12345
// ms since the epoch gives 345.
void ReseedWithWallClockMillisecond() {
    const auto sinceEpoch = Time::UtcNow().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
    JigsawRandom().Seed(static_cast<std::uint32_t>(ms));
}

// Texts of the saved layout are read and written the same way in every locale.
std::string FloatText(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

// True only if the whole text is one number in range: "12" passes, while an empty text, "12a" and
// " 12" fail. A failed call may still have changed out, as "12a" stores 12.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The parts are views into text, which must outlive them. A trailing separator yields a last empty
// part: "3|7|" gives "3", "7" and "".
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

// ---- Layout ----

float PuzzleController::GetDecomposeAreaSize(float multiplier, float& horizontalWidth, float& horizontalHeight, float& verticalWidth,
                                             float& verticalHeight) const {
    // Half the view's height is the multiplier times half the puzzle's height, and the strips are
    // what puzzle and offsets leave over. A puzzle 8 by 6 at an aspect of 4/3 and a multiplier of
    // 1.7 gives a size of 5.1, a half width of 6.8 and a side strip of 6.8 - 4 = 2.8 before the
    // offsets. Results can be negative, so the caller has to test them.
    const Vec3 s = puzzleBounds.Size();
    const Camera* camera = gameCamera.Get();
    const float aspect = camera ? camera->Aspect() : 1.0f;
    const float size = s.y * 0.5f * multiplier;
    const float halfWidth = size * aspect;
    horizontalWidth = halfWidth - s.x / 2.0f - horizontalAreaOffsetToBackground - horizontalAreaOffsetToEdge;
    horizontalHeight = 2.0f * size - 2.0f * horizontalAreaOffsetToTopBottom;
    verticalWidth = 2.0f * halfWidth - 2.0f * verticalAreaOffsetToLeftRight;
    verticalHeight = size - s.y / 2.0f - verticalAreaOffsetToBackground - verticalAreaOffsetToEdge;
    return size;
}

// Puts the puzzle under the camera, then zooms out step by step until the strips around it pass
// the size test, and stores them for DecomposePuzzle. puzzleBounds must be calculated beforehand.
void PuzzleController::AlignWithCameraCenterAndCalculateDecomposition(Camera* camera, bool centered) {
    if (!camera) camera = Camera::Main();
    if (!camera) {
        Log::Info("Please ensure that <i>_camera</i> exists");
        return;
    }
    // GetDecomposeAreaSize takes the aspect from gameCamera, so it is set before the search; a
    // camera assigned earlier stays.
    if (!gameCamera) gameCamera = camera;
    const Vec3 c = camera->ViewportToWorldPoint(Vec3(0.5f, 0.5f, camera->nearClipPlane));
    if (centered) {
        thisTransform->SetPosition(Vec3(c.x, c.y, 0));
    } else {
        thisTransform->SetPosition(Vec3(c.x - puzzleBounds.center.x, c.y - puzzleBounds.center.y, thisTransform->Position().z));
    }
    willDecomposeToLeft = willDecomposeToRight = true;
    willDecomposeToTop = willDecomposeToBottom = IsPad;

    float size = camera->orthographicSize, hW = 0, hH = 0, vW = 0, vH = 0;
    bool found = false;
    // Multipliers 1.7, 1.8, ... below 10, each as start + k * step.
    for (int k = 0;; ++k) {
        const float m = 1.7f + 0.1f * static_cast<float>(k);
        if (!(m < 10.0f)) break;
        size = GetDecomposeAreaSize(m, hW, hH, vW, vH);
        // IsPad accepts narrower side strips but needs room above and below too. Without it and
        // with offsets of 0, a puzzle 8 by 6 at an aspect of 4/3 fails at 1.7 (2.8 wide) and
        // passes at 1.8, where the strip is 7.2 - 4 = 3.2.
        const bool fits = IsPad ? (hW > 1.8f && hH > 0 && vW > 0 && vH > 0) : (hW > 3.0f && hH > 0);
        if (fits) {
            found = true;
            break;
        }
    }
    const Bounds& b = puzzleBounds;
    if (found) {
        leftDecomposeCenter = Vec3(b.Min().x - horizontalAreaOffsetToBackground - hW / 2, 0, 0);
        rightDecomposeCenter = Vec3(b.Max().x + horizontalAreaOffsetToBackground + hW / 2, 0, 0);
        leftDecomposeSize = rightDecomposeSize = Vec2(hW, hH);
        if (IsPad) {
            topDecomposeCenter = Vec3(0, b.Max().y + verticalAreaOffsetToBackground + vH / 2, 0);
            bottomDecomposeCenter = Vec3(0, b.Min().y - verticalAreaOffsetToBackground - vH / 2, 0);
            topDecomposeSize = bottomDecomposeSize = Vec2(vW, vH);
        }
    } else {
        leftDecomposeCenter = rightDecomposeCenter = topDecomposeCenter = bottomDecomposeCenter = Vec3(0);
        Log::Error(IsPad ? "Couldn't find a valid horizontal/vertical decompose area" : "Couldn't find a valid horizontal decompose area");
    }
    // The first multiplier that fits gives the closest view; if none does, the last size tried is
    // used.
    camera->orthographicSize = size;
}

// ---- Dealing ----

std::optional<std::string> PuzzleController::DecomposePuzzle(bool allowUnassembled, const std::vector<int>* filter) {
    // An empty result means success, or that an unassembled puzzle was left alone because
    // allowUnassembled is false; a text tells why dealing failed. A null filter deals every piece.
    if (!gameCamera) {
        const std::string message = "<color=red>ERROR</color>: No camera assigned for <b>" + GetGameObject().Name() + "</b> puzzle";
        Log::Error(message);
        return message;
    }
    if (!allowUnassembled && !IsAssembled()) return std::nullopt;
    ReseedWithWallClockMillisecond();

    struct Area {
        Vec3 centre;
        Vec2 size;
        float compactness;
    };
    std::vector<Area> areas;
    if (willDecomposeToLeft) areas.push_back({leftDecomposeCenter, leftDecomposeSize, 0.58f});
    if (willDecomposeToRight) areas.push_back({rightDecomposeCenter, rightDecomposeSize, 0.58f});
    if (willDecomposeToTop) areas.push_back({topDecomposeCenter, topDecomposeSize, 1.0f});
    if (willDecomposeToBottom) areas.push_back({bottomDecomposeCenter, bottomDecomposeSize, 1.0f});
    if (areas.empty()) return std::string("Could not find a suitable place for all pieces");

    std::vector<int> dealt;
    if (filter) {
        dealt = *filter;
        // Sorting lets unique catch every duplicate, and indices that pieces does not have are
        // dropped: with 10 pieces, {7, 2, 7, 12} becomes {2, 7}.
        std::sort(dealt.begin(), dealt.end());
        dealt.erase(std::unique(dealt.begin(), dealt.end()), dealt.end());
        dealt.erase(std::remove_if(dealt.begin(), dealt.end(), [&](int i) { return i < 0 || i >= static_cast<int>(pieces.size()); }), dealt.end());
    } else {
        for (int i = 0; i < static_cast<int>(pieces.size()); ++i) dealt.push_back(i);
    }
    std::vector<PiecePlacer> placers(areas.size());
    // Pieces go to the areas in turn, so 10 pieces over 4 areas make 3, 3, 2 and 2.
    for (std::size_t k = 0; k < dealt.size(); ++k) placers[k % areas.size()].pieces.push_back(&pieces[static_cast<std::size_t>(dealt[k])]);

    targetPositions.clear();
    for (std::size_t a = 0; a < areas.size(); ++a) {
        PiecePlacer& placer = placers[a];
        placer.areaCenter = Vec2(areas[a].centre.x, areas[a].centre.y);
        placer.areaSize = areas[a].size;
        // No piece moves until every area is placed, so a failure here leaves them all where they
        // were.
        if (!placer.Place(areas[a].compactness)) return std::string("Could not find a suitable place for all pieces");
        for (const auto& [piece, centre] : placer.PlacedPieces) targetPositions[GetPieceId(*piece)] = Vec3(centre, 0);
    }
    Random& random = JigsawRandom();
    for (int i : dealt) {
        auto it = targetPositions.find(i);
        if (it == targetPositions.end()) continue;
        PuzzlePiece& piece = pieces[static_cast<std::size_t>(i)];
        // t is the centre of the piece, while MovePiece gets the point half a size left and up: a
        // centre of (5, 1) and a size of 2 by 2 give (4, 2).
        const Vec3 t = it->second;
        piece.Disassemble();
        // Later pieces lie nearer the camera.
        MovePiece(i, Vec3(t.x - piece.size.x / 2, t.y + piece.size.y / 2, -0.001f * static_cast<float>(i + 1)), false, 0.0f);
        // The piece turns about the middle of its drawn bounds, so its origin has to circle that
        // point by the same angle: from (-1, 1) relative to it, 90 degrees lead to (-1, -1).
        // Turning the transform alone would swing the piece off its place.
        const Vec3 centre = piece.renderer ? piece.renderer->WorldBounds().center : piece.transform->Position();
        const float angle = random.Range(-decompositionMaxRotation, decompositionMaxRotation);
        const Quat turn = math::AngleAxis(angle, Vec3(0, 0, 1));
        piece.transform->SetPosition(centre + math::Rotate(turn, piece.transform->Position() - centre));
        piece.transform->SetRotation(turn * piece.transform->Rotation());
    }
    if (enablePiecesGroups && ungroupedPieces.empty()) CreateUngroupedPiecesList();
    hasDecomposed = true;
    return std::nullopt;
}

std::optional<std::string> PuzzleController::ShufflePuzzle() {
    // With groups on, pieces outside the ungrouped list stay where they are; otherwise everything
    // in movedPieces is dealt again. Passing true admits a puzzle that is not assembled.
    const std::vector<int> loose = enablePiecesGroups ? ungroupedPieces : movedPieces;
    return DecomposePuzzle(true, &loose);
}

// Marks every piece as moved and ungrouped without shifting it; the lookups keep the indices
// unique. SaveProgress would then list no piece as placed.
void PuzzleController::NonrandomPuzzle() {
    if (!IsAssembled()) return;
    invertedRules = true;
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
        if (std::find(movedPieces.begin(), movedPieces.end(), i) == movedPieces.end()) movedPieces.push_back(i);
        if (std::find(ungroupedPieces.begin(), ungroupedPieces.end(), i) == ungroupedPieces.end()) ungroupedPieces.push_back(i);
    }
}

void PuzzleController::SetAnchor(PuzzleAnchor anchor) {
    if (puzzleBounds.Size() == Vec3(0)) {
        Log::Warning("<b>PuzzleController: </b> <i> Can't set puzzle anchor</i>. Please ensure that you've called <i>Prepare</i> function "
                     "heretofore.</br> Or just press 'RECALCULATE'");
        return;
    }
    // A repeated call must not shift the children twice.
    if (anchor == anchoring) return;
    const Vec3 half = puzzleBounds.extents;
    // From the top-left corner to the centre the children move left and up by half the size.
    const Vec3 shift = anchor == PuzzleAnchor::Center ? Vec3(-half.x, half.y, 0) : Vec3(half.x, -half.y, 0);
    // Every child moves, a background too, so the board stays aligned with the pieces.
    // startPosition has to follow because ResetProgress puts pieces back there.
    for (Transform* child : thisTransform->Children()) child->SetLocalPosition(child->LocalPosition() + shift);
    for (PuzzlePiece& p : pieces) p.startPosition += shift;
    anchoring = anchor;
    CalculateBounds();
}

void PuzzleController::FitToScreen(Camera& camera, ScreenAnchor anchor) {
    if (anchor == ScreenAnchor::None) return;
    Transform& t = camera.GetTransform();
    const Vec3 position = t.Position();
    t.SetPosition(Vec3(puzzleBounds.center.x, puzzleBounds.center.y, position.z));
    // Equals size * (2x - 1), with x the viewport position of the puzzle's right edge, and brings
    // that edge to x = 1: a size of 5 and x = 0.9 give 4. This holds only because the camera was
    // centred first.
    camera.orthographicSize += 2.0f * camera.orthographicSize * (camera.WorldToViewportPoint(puzzleBounds.Max()).x - 1.0f);
    const float v = camera.WorldToViewportPoint(puzzleBounds.Min()).y;
    const float k = anchor == ScreenAnchor::TopLeft ? 1.0f : anchor == ScreenAnchor::Center ? 0.5f : 0.0f;
    // v is 0.5 only for bounds without height, where the division would be by zero. With k = 1 the
    // step is the gap below the puzzle in world units: a bottom at -3, a centre at 0 and v = 0.2
    // give 0.2 * 3 / 0.3 = 2, so the camera goes down by 2 and the puzzle's top meets the view's.
    if (std::abs(0.5f - v) > 1e-6f) {
        const Vec3 p = t.Position();
        t.SetPosition(Vec3(p.x, p.y - v * (puzzleBounds.center.y - k * puzzleBounds.Min().y) / (0.5f - v), p.z));
    }
}

// ---- Board ----

SpriteRenderer* PuzzleController::GenerateBackground(const std::shared_ptr<Texture>& picture, const std::string& frameTemplate,
                                                     float borderPixels, bool fitToPuzzle, bool centered) {
    if (!picture) {
        Log::Info("There's no source image passed (or puzzle generated)");
        return nullptr;
    }
    GameObject* board = Objects::Create(GetGameObject().Name() + "_background", thisTransform);
    board->GetTransform().SetAsFirstSibling();
    auto* renderer = board->AddComponent<SpriteRenderer>();
    const PixelRect whole{0, 0, static_cast<float>(picture->Width()), static_cast<float>(picture->Height())};
    renderer->sprite = std::make_shared<Sprite>(picture, whole, centered ? Vec2(0.5f, 0.5f) : Vec2(0.0f, 1.0f), 100.0f);
    if (fitToPuzzle) {
        board->SetActive(true);
        const Vec3 boardSize = renderer->WorldBounds().Size();
        const Vec3 puzzleSize = puzzleBounds.Size();
        const Vec3 scale = board->GetTransform().LocalScale();
        // A board 8 units wide over a puzzle of 6 gets a scale of 0.75; an axis without extent
        // gets 1 instead of a division by zero.
        board->GetTransform().SetLocalScale(Vec3(boardSize.x > 0 ? puzzleSize.x / boardSize.x : 1.0f, boardSize.y > 0 ? puzzleSize.y / boardSize.y : 1.0f, scale.z));
        // Dealt pieces have negative z and lie nearer the camera, so 0.2 keeps the board behind
        // them.
        board->GetTransform().SetLocalPosition(Vec3(0, 0, 0.2f));
        if (!frameTemplate.empty()) {
            if (GameObject* frame = Objects::Instantiate(frameTemplate, &board->GetTransform())) {
                const float W = static_cast<float>(picture->Width()), H = static_cast<float>(picture->Height());
                Transform& f = frame->GetTransform();
                // The first child takes the picture's size, the second adds the border on both
                // sides: 800 by 600 with a border of 20 gives scales of 200 by 150 and 210 by 160.
                if (f.ChildCount() > 0) f.GetChild(0)->SetLocalScale(Vec3(W / 4.0f, H / 4.0f, 1.0f));
                if (f.ChildCount() > 1) f.GetChild(1)->SetLocalScale(Vec3((W + 2 * borderPixels) / 4.0f, (H + 2 * borderPixels) / 4.0f, 1.0f));
            }
        }
    }
    board->SetTag(kPuzzleBackgroundTag);
    return renderer;
}

// ---- Progress ----

void PuzzleController::SaveProgress(const std::string& key) {
    // Pieces absent from movedPieces count as placed. Every index is followed by a bar, as in
    // "0|3|".
    std::string placed;
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        if (std::find(movedPieces.begin(), movedPieces.end(), i) == movedPieces.end()) placed += std::to_string(i) + "|";
    PlayerPrefs::SetString(key, placed);
    if (!enablePositionSaving) return;
    std::string positions;
    // One entry per moved piece, with its world position and angle: "5/1.5/-2/-0.006/90|".
    for (int i : movedPieces) {
        if (i < 0 || i >= static_cast<int>(pieces.size())) continue;
        const Transform& t = *pieces[static_cast<std::size_t>(i)].transform;
        const Vec3 p = t.Position();
        positions += std::to_string(i) + "/" + FloatText(p.x) + "/" + FloatText(p.y) + "/" + FloatText(p.z) + "/" + FloatText(t.EulerAngles().z) + "|";
    }
    PlayerPrefs::SetString(key + "_Positions", positions);
}

void PuzzleController::LoadProgress(const std::string& key) {
    if (!PlayerPrefs::HasKey(key)) {
        Log::Info("No saved data found for: <i>" + key + "</i>");
        return;
    }
    const int count = static_cast<int>(pieces.size());
    // Stays alive for the loop, as the entries are views into it.
    const std::string placed = PlayerPrefs::GetString(key);
    const std::vector<std::string_view> entries = Split(placed, '|');
    // Stopping one short skips the empty part behind the last bar.
    for (std::size_t e = 0; e + 1 < entries.size(); ++e) {
        int index = -1;
        if (!ParseNumber(entries[e], index) || index < 0 || index >= count) {
            Log::Warning("saved jigsaw progress '" + key + "': entry " + std::to_string(e + 1) + " is no piece of this puzzle; skipped");
            continue;
        }
        ReturnPiece(index, 0.0f);
    }
    const std::string positionsKey = key + "_Positions";
    if (!enablePositionSaving || !PlayerPrefs::HasKey(positionsKey)) return;
    const std::string positions = PlayerPrefs::GetString(positionsKey);
    const std::vector<std::string_view> items = Split(positions, '|');
    for (std::size_t e = 0; e + 1 < items.size(); ++e) {
        const std::vector<std::string_view> fields = Split(items[e], '/');
        int index = -1;
        float x = 0, y = 0, z = 0, angle = 0;
        // from_chars also reads "nan" and "inf", hence the isfinite tests. One bad field drops the
        // whole entry before its piece is touched.
        if (fields.size() != 5 || !ParseNumber(fields[0], index) || index < 0 || index >= count || !ParseNumber(fields[1], x) ||
            !ParseNumber(fields[2], y) || !ParseNumber(fields[3], z) || !ParseNumber(fields[4], angle) || !std::isfinite(x) ||
            !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(angle)) {
            Log::Warning("saved jigsaw layout '" + positionsKey + "': entry " + std::to_string(e + 1) + " is malformed; skipped");
            continue;
        }
        MovePiece(index, Vec3(x, y, z), false, 0.0f);
        if (randomizeRotation) pieces[static_cast<std::size_t>(index)].transform->SetRotation(math::AngleAxis(angle, Vec3(0, 0, 1)));
    }
    DelayedExecute(*this, 0.1f, [this] { TryToClampAllGroups(); });
}

void PuzzleController::ResetProgress(const std::string& key) {
    StopAllRoutines();
    PlayerPrefs::DeleteKey(key);
    PlayerPrefs::DeleteKey(key + "_Positions");
    movedPieces.clear();
    ungroupedPieces.clear();
    std::vector<GameObject*> groups;
    for (PuzzlePiece& p : pieces) {
        if (PuzzlePieceGroup* group = PuzzlePieceGroup::GroupOf(p)) {
            group->puzzlePieces.clear();
            // Several pieces can share a group, whose object must be destroyed only once.
            if (std::find(groups.begin(), groups.end(), &group->GetGameObject()) == groups.end()) groups.push_back(&group->GetGameObject());
        }
        p.transform->SetParent(thisTransform, false);
        p.transform->SetLocalPosition(p.startPosition);
        p.transform->SetLocalRotation(p.startRotation);
        p.Assemble();
    }
    // By now every piece is back under the puzzle's transform, so none is a child of a group being
    // destroyed.
    for (GameObject* g : groups) Objects::Destroy(g);
}

}  // namespace Tessellor
