/*
 * Cuts a picture into jigsaw pieces and builds the scene objects of a playable puzzle from them.
 * CreatePuzzleFromImage runs the whole path: it scales the picture, brings the settings into
 * range, has GeneratePuzzlePieces choose the edges and cut a texture for each cell, lays the
 * pieces out with CreateSceneObjects and attaches a PuzzleController, which shares the grid of
 * elements. Steps that cannot go on throw, and CreatePuzzleFromImage turns the exception into a
 * warning and a null result.
 */
#include "minigames/jigsaw/PuzzleGenerator_Runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "engine/assets/Sprite.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/SpriteRenderer.h"
#include "minigames/jigsaw/JigsawRandom.h"
#include "minigames/jigsaw/TextureUtility.h"

namespace Tessellor {

using namespace zel::engine;

namespace {

int RoundHalfToEven(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

// Columns come before rows, as in "Puzzle_a_4x3". The root takes this name and the preference keys
// for cols and rows are built on it, so each grid size of an item has its own keys.
std::string PuzzleGenerator_Runtime::PuzzleName(const std::string& placeItemId) const {
    return "Puzzle_" + placeItemId + "_" + std::to_string(cols) + "x" + std::to_string(rows);
}

// After a failure the root made so far is destroyed and puzzle is left empty. The range limits are
// written back to the members, so a later call starts from the adjusted values.
PuzzleController* PuzzleGenerator_Runtime::CreatePuzzleFromImage(const std::shared_ptr<Texture>& picture, const std::string& placeItemId, bool isPad) {
    GameObject* root = nullptr;
    try {
        if (!picture || picture->Width() < 1 || picture->Height() < 1) throw std::runtime_error("there is no picture to cut");
        if (!picture->IsReadable()) throw std::runtime_error("the picture is not readable");
        puzzle.Reset();
        if (imageScale != 1.0f) {
            // std::nearbyint rounds halves to the even neighbour in the default rounding mode.
            const int w = RoundHalfToEven(static_cast<float>(picture->Width()) * imageScale);
            const int h = RoundHalfToEven(static_cast<float>(picture->Height()) * imageScale);
            image = TextureUtility::Scale(*picture, w, h);
            if (!image) throw std::runtime_error("the picture cannot be scaled to " + std::to_string(w) + "x" + std::to_string(h));
        } else {
            image = picture;
        }
        // Edge shapes differ between runs.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Time::UtcNow().time_since_epoch()).count() % 1000;
        JigsawRandom().Seed(static_cast<std::uint32_t>(ms));

        if (!subElement || subElement->Width() < 1 || subElement->Height() < 1) throw std::runtime_error("there is no knob template");
        const int sw = subElement->Width();
        // Keeps the body between two and four template widths: a template 30 wide allows 60 to
        // 120, so an unscaled knob spans at most half of an edge.
        if (elementBaseSize > 4 * sw) elementBaseSize = 4 * sw;
        if (elementBaseSize < 2 * sw) elementBaseSize = 2 * sw;
        pixelsPerUnit = std::clamp(pixelsPerUnit, 10, 1024);
        // The limits must be applied before the cut, since the grid's size, the root's name and
        // the saved numbers all come from cols and rows.
        cols = std::clamp(cols, 2, 35);
        rows = std::clamp(rows, 2, 35);

        puzzleGrid = std::make_shared<std::vector<PuzzleElement>>(GeneratePuzzlePieces(cols, rows, *subElement, elementBaseSize, *image));
        root = CreateSceneObjects(placeItemId);
        auto* controller = root->AddComponentWith<PuzzleController>([&](PuzzleController& c) {
            c.PlaceItemId = placeItemId;
            c.IsPad = isPad;
            c.pieceMaterial_assembled = assembledMaterial;
            c.anchoring = anchoring;
            c.puzzleGrid = puzzleGrid;
        });
        controller->Prepare();
        if (controller->pieces.empty()) throw std::runtime_error("the puzzle has no pieces");
        controller->allowedDistance = allowedDistance;
        controller->allowedRotation = allowedRotation;
        controller->dragTiltSpeed = 0.0f;
        controller->randomizeRotation = randomizeRotation;
        PlayerPrefs::SetInt(root->Name() + "_X", cols);
        PlayerPrefs::SetInt(root->Name() + "_Y", rows);
        puzzle = controller;
        return controller;
    } catch (const std::exception& e) {
        Log::Warning(std::string("<color=red>SOMETHING WENT WRONG!</color> \n") + e.what());
        if (root) Objects::Destroy(root);
        puzzle.Reset();
        return nullptr;
    }
}

std::vector<PuzzleElement> PuzzleGenerator_Runtime::GeneratePuzzlePieces(int cols_, int rows_, const Texture& knob, int baseSize,
                                                                        const Texture& picture) {
    if (!knob.IsReadable()) throw std::runtime_error("the knob template is not readable");
    const int W = picture.Width(), H = picture.Height();
    const int sw = knob.Width(), sh = knob.Height();
    const int B = std::max(baseSize, 1);
    // Picture pixels per mask pixel. A picture of 1000 by 600 cut 5 by 4 has cells of 200 by 150,
    // so B = 100 gives 2 and 1.5.
    const float ratioX = (static_cast<float>(W) / static_cast<float>(cols_)) / static_cast<float>(B);
    const float ratioY = (static_cast<float>(H) / static_cast<float>(rows_)) / static_cast<float>(B);
    if (!(ratioX > 0.0f) || !(ratioY > 0.0f)) throw std::runtime_error("the picture is too small to cut");
    const float a = ratioX / ratioY;
    const ColorArray knobPixels = knob.GetPixels();
    // Knobs the same size in the picture on all four sides: sw * ratioY along the edge and sh *
    // ratioX deep. Very tall or wide cells would ask for a knob larger than the body; it is kept
    // within it.
    const int tw = std::clamp(static_cast<int>(static_cast<float>(sw) / a), 1, B);
    // With ratios of 2 and 1.5, a is 4/3 and a template of 30 by 20 becomes 22 by 26. In the
    // picture that is 44 by 39 pixels, close to the 45 by 40 of a side knob, which is not scaled
    // by a; truncation makes the difference.
    const int th = std::clamp(static_cast<int>(a * static_cast<float>(sh)), 1, B);
    std::optional<ColorArray> topKnob = TextureUtility::Scale(knobPixels, sw, sh, tw, th);
    const int lw = std::min(sw, B), lh = std::min(sh, B);
    std::optional<ColorArray> sideSource = (lw == sw && lh == sh) ? std::optional<ColorArray>(knobPixels) : TextureUtility::Scale(knobPixels, sw, sh, lw, lh);
    // The quarter turn makes the template's depth its width, as the side stamps need.
    std::optional<ColorArray> sideKnob = sideSource ? TextureUtility::Rotate90(*sideSource, lw, lh, false) : std::nullopt;
    if (!topKnob || !sideKnob) throw std::runtime_error("the knob template cannot be prepared");

    std::vector<PuzzleElement> grid;
    grid.reserve(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_));
    Random& random = JigsawRandom();
    auto randomEdge = [&random] { return random.Range(-1, 1) == 0 ? 1 : -1; };
    for (int y = 0; y < rows_; ++y)
        for (int x = 0; x < cols_; ++x) {
            // Row-major order means the pieces above and to the left already exist. Taking the
            // negative of their edges pairs every knob with a hole; only bottom and right are
            // drawn at random, and edges on the picture's border stay straight.
            const int top = y == 0 ? 0 : -grid[static_cast<std::size_t>((y - 1) * cols_ + x)].bottom;
            const int left = x == 0 ? 0 : -grid[static_cast<std::size_t>(y * cols_ + x - 1)].right;
            const int bottom = y == rows_ - 1 ? 0 : randomEdge();
            const int right = x == cols_ - 1 ? 0 : randomEdge();
            PuzzleElement element(top, left, bottom, right, B, {tw, th}, {lw, lh}, *topKnob, *sideKnob, false);
            element.texture = ExtractFromImage(picture, element, x, y, B, Vec2(ratioX, ratioY), kPiecePadding, kPiecePadding);
            const float tW = static_cast<float>(element.texture->Width()), tH = static_cast<float>(element.texture->Height());
            const PixelRect& o = element.pixelOffset;
            const float pad = static_cast<float>(kPiecePadding);
            // The offset is measured from the top edge, hence the 1 minus. With ratioX 2, a left
            // knob of 20 and a padding of 14, a texture 268 wide has its body starting at 54 and
            // 200 wide, so pivot.x is 54 / 268 and the centre lies at 154 / 268.
            element.pivot = Vec2((ratioX * o.x + pad) / tW, 1.0f - (ratioY * o.y + pad) / tH);
            element.pivotToMainBodyCenterOffset =
                Vec2(element.pivot.x + ((tW - 2 * pad) - ratioX * o.x - ratioX * o.width) * 0.5f / tW,
                     element.pivot.y - ((tH - 2 * pad) - ratioY * o.y - ratioY * o.height) * 0.5f / tH);
            // The texture's alpha holds the mask from now on.
            element.mask = std::vector<float>();
            grid.push_back(std::move(element));
        }
    return grid;
}

std::shared_ptr<Texture> PuzzleGenerator_Runtime::ExtractFromImage(const Texture& picture, const PuzzleElement& element, int x, int y, int baseSize,
                                                                   Vec2 ratio, int padX, int padY) const {
    const float B = static_cast<float>(baseSize);
    const PixelRect& o = element.pixelOffset;
    // The block begins before its cell by the depth of a left knob: column 2 with B = 100, a ratio
    // of 2 and a knob of 20 starts at 400 - 40 = 360.
    const int left = static_cast<int>(ratio.x * (B * static_cast<float>(x) - o.x));
    // Grid rows count from the top and picture rows from the bottom: in a picture 600 high, row 0
    // with B = 100, a ratio of 1.5 and a bottom knob of 26 starts at 600 - 150 - 39 = 411.
    const int bottom = static_cast<int>(static_cast<float>(picture.Height()) - ratio.y * static_cast<float>(y + 1) * B - ratio.y * o.height);
    const int w = static_cast<int>(ratio.x * static_cast<float>(element.maskWidth));
    const int h = static_cast<int>(ratio.y * static_cast<float>(element.maskHeight));
    (void)padY;
    return element.ApplyMask(picture, left, bottom, w, h, padX);
}

GameObject* PuzzleGenerator_Runtime::CreateSceneObjects(const std::string& placeItemId) {
    GameObject* root = Objects::Create(PuzzleName(placeItemId));
    const float W = static_cast<float>(image ? image->Width() : 0), H = static_cast<float>(image ? image->Height() : 0);
    const float ppu = static_cast<float>(pixelsPerUnit);
    const float uW = (W / static_cast<float>(cols)) / ppu, uH = (H / static_cast<float>(rows)) / ppu;
    // A piece's position is the top-left corner of its body, where the sprite's pivot lies. With 5
    // columns of 2 units, centring starts them at -5 instead of 0.
    const float oX = anchoring == PuzzleAnchor::Center ? uW * static_cast<float>(cols) / 2.0f : 0.0f;
    const float oY = anchoring == PuzzleAnchor::Center ? uH * static_cast<float>(rows) / 2.0f : 0.0f;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            const PuzzleElement& element = (*puzzleGrid)[static_cast<std::size_t>(y * cols + x)];
            GameObject* piece = Objects::Create("piece_" + std::to_string(x) + "x" + std::to_string(y), &root->GetTransform());
            piece->GetTransform().SetPosition(Vec3(uW * static_cast<float>(x) - oX, oY - uH * static_cast<float>(y), 0));
            const PixelRect whole{0, 0, static_cast<float>(element.texture->Width()), static_cast<float>(element.texture->Height())};
            auto sprite = std::make_shared<Sprite>(element.texture, whole, element.pivot, ppu);
            auto* renderer = piece->AddComponent<SpriteRenderer>();
            renderer->sprite = sprite;
            // The shadow is a child that shares the sprite, so it follows the piece and has the
            // same outline.
            if (useShadows) {
                GameObject* shadow = Objects::Create(piece->Name() + "_Shadow", &piece->GetTransform());
                shadow->GetTransform().SetLocalPosition(shadowOffset);
                auto* shade = shadow->AddComponent<SpriteRenderer>();
                shade->sprite = sprite;
                shade->color = shadowColor;
                shade->sortingOrder = 0;
            }
            if (material) renderer->SetSharedMaterial(material);
        }
    return root;
}

// The controller was given the same grid, so the elements stay, with their edges and pivots, and
// only their textures are let go. The puzzle's objects are not destroyed here; only the reference
// to the controller is dropped.
void PuzzleGenerator_Runtime::ReleaseResources() {
    image.reset();
    if (puzzleGrid)
        for (PuzzleElement& e : *puzzleGrid) e.texture.reset();
    puzzle.Reset();
}

}  // namespace Tessellor
