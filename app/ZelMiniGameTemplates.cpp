/*
 * Loads the mini-game settings and turns them into object templates and a jigsaw scene.
 * RegisterMiniGameTemplates puts builders into the registry under names, and SetUpJigsawScene
 * prepares the camera and the puzzle's entry object. The parts refer to each other by template
 * name: the jigsaw manager is given the names of the generator and the game controller, and the
 * entry object that of the board frame, so registration has to happen before those names are used.
 * The builders hold copies of the settings, so changes the caller makes afterwards do not reach
 * them.
 */
#include "app/ZelMiniGameTemplates.h"

#include <memory>

#include "engine/assets/ImageCodec.h"
#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SpriteRenderer.h"
#include "minigames/ZelGuessPictureManager.h"
#include "minigames/ZelJigsawPuzzleManager.h"
#include "minigames/jigsaw/CameraController.h"
#include "minigames/jigsaw/GameController.h"
#include "minigames/jigsaw/PuzzleGenerator_Runtime.h"
#include "minigames/jigsaw/RuntimeGeneration.h"

namespace zel::app {

using namespace zel::engine;

namespace {

// The knob template, read once from the packaged folder (readable: cutting reads its pixels).
std::shared_ptr<Texture> KnobTemplate(const std::string& path) {
    // A cache of one entry: asking for another path replaces it, while holders of the earlier
    // texture keep theirs alive through the shared pointer. After a failure `knob` is null, so the
    // next call reads the file again and, if that fails too, warns again.
    static std::string loadedPath;
    static std::shared_ptr<Texture> knob;
    if (knob && loadedPath == path) return knob;
    const std::filesystem::path file = Engine::Get().Config().packagedPath / path;
    std::optional<std::string> bytes = files::ReadAll(file);
    // Set up front for the unreadable file, since Decode, which otherwise supplies the reason, is
    // not called in that case.
    std::string error = bytes ? std::string() : "cannot read the file";
    knob = bytes ? image::Decode(*bytes, true, &error) : nullptr;
    loadedPath = path;
    if (!knob) Log::Warning("[MiniGames] no jigsaw knob template '" + file.string() + "': " + error + "; puzzles cannot be cut");
    return knob;
}

std::shared_ptr<Material> PieceMaterial(const char* name, Color color) {
    auto material = std::make_shared<Material>("Zel/Unlit");
    material->name = name;
    material->color = color;
    material->MakeTransparent();
    // With culling off a piece is drawn from both sides, so its mesh does not depend on which way
    // its triangles wind.
    material->state.cull = CullMode::Off;
    return material;
}

// A plain sprite of 4 x 4 pixels at 100 pixels per unit: the board frame's children are scaled by
// the picture's size over 4.
std::shared_ptr<Sprite> Swatch(Color color) {
    // Every call makes a new texture, so two board frames share no pixels and recolouring one
    // leaves the other alone.
    auto texture = std::make_shared<Texture>(4, 4, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, color);
    texture->Apply();
    // 4 pixels at 100 per unit make a square 0.04 units wide. The pivot is in the middle, so
    // scaling grows it evenly to all sides.
    return std::make_shared<Sprite>(texture, PixelRect{0, 0, 4, 4}, Vec2(0.5f, 0.5f), 100.0f);
}

}  // namespace

// Always returns usable settings: defaults when the file cannot be read, otherwise whatever
// FromJsonText makes of the text. Problems it reports are logged one by one and do not stop the
// load.
ZelMiniGameSettings LoadMiniGameSettings(const std::filesystem::path& file) {
    std::optional<std::string> text = files::ReadAll(file);
    if (!text) {
        Log::Warning("[MiniGames] cannot read '" + file.string() + "'; the mini-games use their defaults");
        return {};
    }
    std::vector<std::string> warnings;
    ZelMiniGameSettings settings = ZelMiniGameSettings::FromJsonText(*text, &warnings);
    for (const std::string& w : warnings) Log::Warning("[MiniGames] " + file.filename().string() + ": " + w);
    return settings;
}

void RegisterMiniGameTemplates(TemplateRegistry& templates, const ZelMiniGameSettings& settings, bool guessPicturePersistent, bool jigsawPersistent) {
    // A copy, because the builder below runs after this function has returned, when the `settings`
    // reference may no longer be valid. The jigsaw settings are copied for the same reason.
    const ZelGuessPictureSettings guess = settings.guessPicture;
    templates.Register("GuessPictureManager", ObjectTemplate{[guess, guessPicturePersistent](GameObject& o) {
                                                                 // The inner lambda captures by reference, so it has
                                                                 // to run before the builder returns. The function
                                                                 // passed after the builder tells whether a manager
                                                                 // already exists.
                                                                 o.AddComponentWith<ZelGuessPictureManager>([&](ZelGuessPictureManager& m) {
                                                                     m.persistentDuringSceneChange = guessPicturePersistent;
                                                                     m.countryFlagsDifficultyText = guess.countryFlagsDifficultyText;
                                                                     m.countryDifficultyIndexCurve = guess.country.difficultyIndexCurve;
                                                                     m.countryDifficultyBias = guess.country.difficultyBias;
                                                                     m.countrySteepnessFactor = guess.country.steepnessFactor;
                                                                     m.placesAnswersText = guess.placesAnswersText;
                                                                     m.placeDifficultyIndexCurve = guess.place.difficultyIndexCurve;
                                                                     m.placeDifficultyBias = guess.place.difficultyBias;
                                                                     m.placeSteepnessFactor = guess.place.steepnessFactor;
                                                                     m.cityDifficultyText = guess.cityDifficultyText;
                                                                     m.cityDifficultyIndexCurve = guess.city.difficultyIndexCurve;
                                                                     m.cityDifficultyBias = guess.city.difficultyBias;
                                                                     m.citySteepnessFactor = guess.city.steepnessFactor;
                                                                     m.gameConfig = guess.config;
                                                                 });
                                                             },
                                                             [] { return ZelGuessPictureManager::Instance != nullptr; }});

    const ZelJigsawSettings jigsaw = settings.jigsaw;
    templates.Register("JigsawPuzzleManager", ObjectTemplate{[jigsaw, jigsawPersistent](GameObject& o) {
                                                                 o.AddComponentWith<ZelJigsawPuzzleManager>([&](ZelJigsawPuzzleManager& m) {
                                                                     m.persistentDuringSceneChange = jigsawPersistent;
                                                                     m.easyPuzzleSettings = jigsaw.easy;
                                                                     m.mediumPuzzleSettings = jigsaw.medium;
                                                                     m.hardPuzzleSettings = jigsaw.hard;
                                                                     // The manager gets names, not objects. They have to
                                                                     // be the same constants the generator and game
                                                                     // controller are registered under further down.
                                                                     m.puzzleGeneratorTemplate = kJigsawGeneratorTemplate;
                                                                     m.gameControllerTemplate = kJigsawGameControllerTemplate;
                                                                 });
                                                             },
                                                             [] { return ZelJigsawPuzzleManager::Instance != nullptr; }});

    // Both materials are made once, at registration, and the builder shares them with every
    // generator it sets up. Changing one at run time therefore shows in all puzzles that use it.
    auto loose = PieceMaterial("JigsawPiece", jigsaw.pieceColor);
    auto assembled = PieceMaterial("JigsawPieceAssembled", jigsaw.assembledPieceColor);
    templates.Register(kJigsawGeneratorTemplate, [jigsaw, loose, assembled](GameObject& o) {
        o.AddComponentWith<Tessellor::PuzzleGenerator_Runtime>([&](Tessellor::PuzzleGenerator_Runtime& g) {
            // Runs when a generator is built, not at registration, so the knob file is not read
            // until a puzzle needs it. The result may be null if the file is missing or cannot be
            // decoded.
            g.subElement = KnobTemplate(jigsaw.knobTemplate);
            g.material = loose;
            g.assembledMaterial = assembled;
            // Only 1 selects the centre; 0 and any other number fall back to the top left.
            g.anchoring = jigsaw.anchoring == 1 ? Tessellor::PuzzleAnchor::Center : Tessellor::PuzzleAnchor::TopLeft;
            g.imageScale = jigsaw.imageScale;
            g.elementBaseSize = jigsaw.elementBaseSize;
            g.pixelsPerUnit = jigsaw.pixelsPerUnit;
            g.useShadows = jigsaw.useShadows;
            g.shadowOffset = jigsaw.shadowOffset;
            g.shadowColor = jigsaw.shadowColor;
            g.allowedDistance = jigsaw.allowedDistance;
            g.allowedRotation = jigsaw.allowedRotation;
            g.randomizeRotation = jigsaw.randomizeRotation;
        });
    });
    templates.Register(kJigsawGameControllerTemplate, [jigsaw](GameObject& o) {
        o.AddComponentWith<Tessellor::GameController>([&](Tessellor::GameController& g) { g.backgroundTransparency = jigsaw.backgroundTransparency; });
    });
    // Child 0 the board area, child 1 the frame around it, just behind.
    templates.Register(kJigsawBoardFrameTemplate, [jigsaw](GameObject& o) {
        // Created before the frame because the order of creation gives the children their indices.
        // Swapping the two blocks would swap area and frame for code that looks them up by index.
        GameObject* area = Objects::Create("BoardArea", &o.GetTransform());
        area->AddComponent<SpriteRenderer>()->sprite = Swatch(jigsaw.boardAreaColor);
        GameObject* frame = Objects::Create("BoardFrame", &o.GetTransform());
        // The camera stands at z -10, so the area at 0 is 10 units away and the frame 10.01. The
        // small gap keeps the area in front where the two overlap.
        frame->GetTransform().SetLocalPosition(Vec3(0, 0, 0.01f));
        frame->AddComponent<SpriteRenderer>()->sprite = Swatch(jigsaw.boardFrameColor);
    });
}

// Meant to run once per scene: it does not look for an earlier camera controller or entry object,
// so a second call would add another of each.
void SetUpJigsawScene(GameObject& camera, const ZelMiniGameSettings& settings) {
    const ZelJigsawSettings& jigsaw = settings.jigsaw;
    camera.GetTransform().SetPosition(Vec3(0, 0, -10));
    // Reuses a camera component that is already there, so the object does not end up with two; its
    // projection, size and background are overwritten either way.
    Camera* view = camera.GetComponent<Camera>();
    if (!view) view = camera.AddComponent<Camera>();
    view->orthographic = true;
    view->orthographicSize = 8;
    view->backgroundColor = jigsaw.cameraBackground;
    camera.AddComponentWith<Tessellor::CameraController>([&](Tessellor::CameraController& c) {
        c.zoomSpeed = jigsaw.zoomSpeed;
        c.zoomLimits = jigsaw.zoomLimits;
        c.panLimits = jigsaw.panLimits;
        c.doubleClickMaxDelay = jigsaw.doubleClickMaxDelay;
    });
    // Passes on only the template's name, so the board frame itself is not built here.
    Objects::Create("PuzzleEntry")->AddComponentWith<Tessellor::RuntimeGeneration>([&](Tessellor::RuntimeGeneration& r) {
        r.backgroundAndBorderTemplate = kJigsawBoardFrameTemplate;
        r.backgroundBorderPixel = jigsaw.borderPixels;
    });
}

}  // namespace zel::app
