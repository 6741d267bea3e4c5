/*
 * Turns the JSON editor data into object templates and scene builders. RegisterAppScenes reads
 * Scenes.json and its companion files into one static EditorData, registers the templates and then
 * one build function per scene. A build function creates the scene's objects and, except in the
 * turntable scene, a loader whose template names ConfigureLoader takes from that data. Many
 * template builders hold a reference to the EditorData and read it when they run, so it has to
 * outlive them. A bad Scenes.json stops the start with an error, whereas a companion file that
 * ReadEditorFile cannot read costs a warning.
 */
#include "app/ZelAppScenes.h"
#include "app/ZelAppQuiz.h"
#include "app/ZelGlobeItemTemplates.h"

#include <array>
#include <map>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/ZelSoundManager.h"
#include "audio/ZelVocalTextDisplayManager.h"
#include "content/MaroviDataAssets.h"
#include "content/ZelAddressableManager.h"
#include "content/ZelContentDataSets.h"
#include "content/ZelContentServices.h"
#include "content/ZelEarthMapMaterialReferences.h"
#include "content/ZelGeochronologicUnit.h"
#include "content/ZelLocalizationManager.h"
#include "content/ZelPackagedFiles.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelStreamingAssetManager.h"
#include "engagement/ZelEngagementManagers.h"
#include "engagement/ZelSocialMediaManager.h"
#include "engine/assets/Material.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Collider.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/SplinePath.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Services.h"
#include "engine/core/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UITemplates.h"
#include "frame/ZelConstants.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelLaunchScreens.h"
#include "frame/ZelLoader.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelPreferenceManager.h"
#include "frame/ZelSceneHooks.h"
#include "frame/ZelSceneSettings.h"
#include "frame/ZelSpawnManager.h"
#include "frame/ZelTimeUtil.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "globe/ZelConversion.h"
#include "globe/ZelEarthGeoManager.h"
#include "globe/ZelEarthMesh.h"
#include "globe/ZelEarthThemeManager.h"
#include "globe/ZelEarthVisualControl.h"
#include "globe/ZelFrontierDataAsset.h"
#include "globe/ZelGeographyEarthModeManager.h"
#include "globe/ZelGridManager.h"
#include "history/ZelHistoryAtlasDatabase.h"
#include "history/ZelHistoryAtlasManager.h"
#include "history/ZelPrimordialEarthManager.h"
#include "history/ZelThemeDrawSettings.h"
#include "engine/ar/ARModule.h"
#include "interaction/ZelCameraController.h"
#include "app/ZelAppGlobeItems.h"
#include "app/ZelAppServices.h"
#include "interaction/ZelDevelopmentAids.h"
#include "interaction/ZelEarthInteraction.h"
#include "interaction/ZelGeoPlaceItem.h"
#include "interaction/ZelInputManager.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSelection.h"
#include "interaction/ZelModelsARScene.h"
#include "interaction/ZelTurnTableManager.h"
#include "interaction/ZelTurnTableModels.h"
#include "app/ZelMiniGameTemplates.h"
#include "minigames/ZelMiniGameManagers.h"
#include "quiz/ZelQuizManager.h"
#include "ui/widgets/ZelProgressBarWithBoat.h"
#include "ui/screens/ZelModelsARUIController.h"
#include "ui/screens/ZelTitleUIController.h"
#include "ui/screens/ZelCommonPanels.h"
#include "ui/screens/ZelMainUIController.h"
#include "ui/screens/ZelMainUIOldEventDispatcher.h"
#include "ui/screens/ZelMainUIWindowScheduler.h"
#include "ui/screens/ZelTutorialWindowController.h"
#include "ui/screens/ZelUIController.h"
#include "ui/frame/ZelFrameTemplateComponents.h"
#include "ui/screens/ZelGlobeScreenTemplates.h"
#include "ui/widgets/ZelWidgetTemplates.h"

using namespace zel::engine;
using nlohmann::json;

namespace zel::app {
namespace {

// Holds the default until RegisterAppScenes has read the scene data; the title scene is registered
// under this name and TitleSceneName hands it out.
std::string gTitleScene = "Title";

// What the editor set in a scene: the loader's template names, the objects placed in the scene
// and the spawner's entries.
struct SceneData {
    // Keyed by slot name as listed in ConfigureLoader, with the template name as the value.
    std::map<std::string, std::string> loader;
    // Instantiated in this order by BuildMain; the other scene builders do not read the list.
    std::vector<std::string> objects;
    // Read by the SpawnManager template, which finds the list by the name of the target scene.
    std::vector<ZelSpawnFromAddressableData> spawns;
    // The place (latitude, longitude) the globe faces when the scene opens, when it has a globe.
    std::optional<Vec2> earthFacing;
};

// Filled in two steps: ReadEditorData sets the title scene, persistent names, template fields and
// scenes, and RegisterAppScenes then adds the skins, sound, mini-games and turntable models from
// their own files.
struct EditorData {
    std::string titleScene = "Title";
    std::vector<ZelTurnTableModel> turnTableModels;
    std::map<std::string, SceneData> scenes;
    // Names of manager templates whose persistentDuringSceneChange flag is set when they are
    // built; a name that is absent means false.
    std::set<std::string> persistent;
    // Editor-set fields of templates by template name: the files a component references, and the
    // few whole-number fields (kTemplateNumbers).
    std::map<std::string, std::map<std::string, std::string>> templateFiles;
    // Kept apart from the file fields, so a number is checked as a number when the data is read
    // and not when a template uses it.
    std::map<std::string, std::map<std::string, int>> templateNumbers;
    // The asset manager's skin references (Editor/EarthSkinMaterials.json).
    ZelEarthMapMaterialReferences earthSkins;
    // The sound manager's music, effects and voice lines (Editor/SoundManager.json).
    ZelSoundManagerSettings sound;
    // The mini-games' values (Editor/MiniGames.json).
    ZelMiniGameSettings miniGames;

    // An unknown scene yields a shared empty record, so a builder runs with defaults instead of
    // having to test for null. The result is a reference into the map or to that static record;
    // both stay valid while the data is left unchanged.
    const SceneData& Scene(const std::string& name) const {
        static const SceneData none;
        auto it = scenes.find(name);
        return it == scenes.end() ? none : it->second;
    }
    // Gives an empty string both when the template has no entry and when the field is unset;
    // callers take that to mean that no file is wanted.
    std::string TemplateFile(const std::string& templateName, const std::string& field) const {
        auto t = templateFiles.find(templateName);
        if (t == templateFiles.end()) return {};
        auto f = t->second.find(field);
        return f == t->second.end() ? std::string() : f->second;
    }
    // Returns the caller's fallback for an unknown template as well as for an unset field, so a
    // stored 0 is told apart from no value.
    int TemplateNumber(const std::string& templateName, const std::string& field, int fallback) const {
        auto t = templateNumbers.find(templateName);
        if (t == templateNumbers.end()) return fallback;
        auto f = t->second.find(field);
        return f == t->second.end() ? fallback : f->second;
    }
};

// Template fields that hold whole numbers; every other template field names a file.
const std::set<std::string> kTemplateNumbers = {"languageOverride", "mapsUseZoomLevel"};

// Reads the scene data through typed reads, so a wrong field stops the start with its name
// instead of surfacing later, while a scene is being built.
std::optional<EditorData> ReadEditorData(const json& doc, const std::string& file, std::string* error) {
    // The error pointer is written without a test on each failing path, so callers must pass a
    // real string, as both of them do with a local one.
    JsonReader reader(doc, file);
    EditorData data;
    data.titleScene = reader.Get<std::string>("titleScene", "Title");
    // Names go into a set, so one listed twice does no harm.
    for (const auto& name : reader.Get<std::vector<std::string>>("persistentManagers", {})) data.persistent.insert(name);
    JsonReader templates = reader.Object("templates");
    for (const auto& [name, value] : templates.Value().items()) {
        JsonReader fields(value, file, templates.FieldPath(name));
        // Makes the template's entry even when it holds no file field, so the later lookup finds
        // the template and reports the field as unset.
        auto& files = data.templateFiles[name];
        for (const auto& [field, v] : fields.Value().items()) {
            if (kTemplateNumbers.count(field)) {
                // A number is stored only if Has confirms the field. Storing 0 regardless would
                // hide the fallback that the caller gives TemplateNumber.
                if (fields.Has(field)) data.templateNumbers[name][field] = fields.Get<int>(field, 0);
                continue;
            }
            files[field] = fields.Get<std::string>(field, "");
        }
        // The comma expression first stores the message and then yields nullopt. Each template has
        // a reader of its own, so its state has to be checked inside the loop, before the reader
        // goes away.
        if (!fields.Ok()) return (*error = fields.Error(), std::nullopt);
    }
    // The scenes entry is required. Its absence is recorded as a failure first, so that the check
    // two lines below stops before any scene is read.
    if (!reader.Has("scenes")) reader.Fail("scenes", "is missing");
    JsonReader scenes = reader.Object("scenes");
    // Covers the title scene, the persistent managers and the other top-level reads at once, as
    // they share this reader.
    if (!reader.Ok()) return (*error = reader.Error(), std::nullopt);
    for (const auto& [name, value] : scenes.Value().items()) {
        JsonReader scene(value, file, scenes.FieldPath(name));
        // The record is filled in place. If a later check fails, the whole EditorData is dropped,
        // so a half-read scene does not reach a caller.
        SceneData& out = data.scenes[name];
        JsonReader loader = scene.Object("loader");
        // Slot names are not checked here; ConfigureLoader skips one it does not know.
        for (const auto& [slot, v] : loader.Value().items()) out.loader[slot] = loader.Get<std::string>(slot, "");
        out.objects = scene.Get<std::vector<std::string>>("objects", {});
        // Optional: without it the globe keeps the rotation it was created with.
        if (scene.Has("earthFacing")) {
            const auto facing = scene.Get<std::vector<float>>("earthFacing", {});
            // Wants exactly two numbers, latitude first, with the limits included: [90, -180]
            // passes, while [91, 10] and [10] fail with the field's name.
            if (facing.size() == 2 && std::abs(facing[0]) <= 90 && std::abs(facing[1]) <= 180)
                out.earthFacing = Vec2(facing[0], facing[1]);
            else
                scene.Fail("earthFacing", "wants a latitude in -90..90 and a longitude in -180..180");
        }
        // Fields left out take neutral values: an empty asset name, 0 flags, order 0 and both
        // switches off. The entries keep the order of the file; spawnOrder is passed on without
        // sorting here.
        for (JsonReader& s : scene.Objects("spawns")) {
            ZelSpawnFromAddressableData e;
            e.asset = s.Get<std::string>("asset", "");
            e.spawnFlags = s.Get<int>("spawnFlags", 0);
            e.spawnOrder = s.Get<int>("spawnOrder", 0);
            e.deactivateWhenSpawn = s.Get<bool>("deactivateWhenSpawn", false);
            e.parentGameTag = s.Get<std::string>("parentGameTag", "");
            e.spawnOnlyOnceDuringGamePlay = s.Get<bool>("spawnOnlyOnceDuringGamePlay", false);
            // Each entry has its own reader, so it is checked before the entry is added to the
            // list.
            if (!s.Ok()) return (*error = s.Error(), std::nullopt);
            out.spawns.push_back(e);
        }
        // The loader object and the scene are read through separate readers, and a failure in
        // either one drops the whole data.
        if (!loader.Ok()) return (*error = loader.Error(), std::nullopt);
        if (!scene.Ok()) return (*error = scene.Error(), std::nullopt);
    }
    return data;
}

// A data set a template names in its editor data, read from the packaged folder with the scene.
template <class T>
std::shared_ptr<T> DataSetField(const EditorData& data, const char* templateName, const char* field) {
    // Called while a manager is being built, so the set is read then and not at start. With no
    // file named the result is null, and the manager's field stays null as well.
    const std::string file = data.TemplateFile(templateName, field);
    if (file.empty()) return nullptr;
    return ZelContentDataSets::LoadPackaged<T>(file);
}

// A template of a singleton manager: the component, its editor flag and its instance check.
template <class T>
void RegisterSingletonTemplate(TemplateRegistry& templates, const std::string& name, const EditorData& data) {
    // Looked up now and captured by value, so these builders hold no reference to the editor data.
    // A manager that needs more than this flag, such as SoundManager, is registered by hand.
    bool persistent = data.persistent.count(name) != 0;
    templates.Register(name, ObjectTemplate{[persistent](GameObject& o) {
                                                o.AddComponentWith<T>([persistent](T& m) { m.persistentDuringSceneChange = persistent; });
                                            },
                                            [] { return T::Instance != nullptr; }});
}

// A template of a component made anew per scene: "exists" means one is in the running scenes.
template <class T>
void RegisterPerSceneTemplate(TemplateRegistry& templates, const std::string& name) {
    // Such a component has no persistent flag and no Instance pointer here, so the existence check
    // searches the running scenes for its type.
    templates.Register(name, ObjectTemplate{[](GameObject& o) { o.AddComponent<T>(); },
                                            [] { return Engine::Get().FindFirst<T>(true) != nullptr; }});
}

// The globe's country layer manager on the globe object, with its surfaces and labels roots (and the
// globe mesh with its two skin slots, when the object has none yet),
// the frontier data and colours read from the packaged folder, and the materials the country layer draws with.
void BuildEarthGeoManager(GameObject& o, const EditorData& data) {
    // Runs on two kinds of object: BuildMain passes the globe, which already has a mesh, and the
    // EarthGeoManager template passes an object of its own, which gets one here.
    const std::filesystem::path packaged = Engine::Get().Config().packagedPath;
    std::shared_ptr<ZelFrontierDataAsset> frontier;
    const std::string frontierFile = data.TemplateFile("EarthGeoManager", "frontierDataAsset");
    // Without a named or loadable file the pointer stays null, and the manager is given null
    // frontier data.
    if (!frontierFile.empty()) {
        if (auto asset = ZelFrontierDataAsset::LoadFromFile(packaged / frontierFile)) frontier = std::make_shared<ZelFrontierDataAsset>(std::move(*asset));
    }
    // Starts with the default colours, which remain if no file is named or the file yields
    // nothing.
    CountryGeoColorSetting colors;
    const std::string colorFile = data.TemplateFile("EarthGeoManager", "countryColoringSetting");
    if (!colorFile.empty()) {
        std::vector<std::string> warnings;
        auto text = files::ReadAll(packaged / colorFile);
        // An unreadable file and an unusable text both end as nullopt, so one warning below covers
        // the two cases. Warnings about single entries are logged even when the rest of the file
        // is used.
        auto setting = text ? CountryGeoColorSetting::FromJsonText(*text, &warnings) : std::nullopt;
        for (const auto& w : warnings) Log::Warning("[Scenes] " + colorFile + ": " + w);
        if (setting) colors = std::move(*setting);
        else Log::Warning("[Scenes] " + colorFile + " gives no country colours");
    }
    // The surfaces are scaled by 1.004 and the labels by 1.006. For a point at radius 0.5, the
    // size of MakeEarth's collider, that means 0.502 and 0.503, which keeps the order globe,
    // surfaces, labels. A change to one factor has to keep that order.
    GameObject* surfaces = Objects::Create("SurfacesRoot", &o.GetTransform());
    // The surfaces' flat triangles cut below the globe mesh's own; lifted a little they stay above it.
    surfaces->GetTransform().SetLocalScale(Vec3(1.004f));
    GameObject* labels = Objects::Create("LabelTextsRoot", &o.GetTransform());
    // The country names lie just above the country surfaces.
    labels->GetTransform().SetLocalScale(Vec3(1.006f));
    // Labels start hidden; whoever holds labelTextsRoot has to activate the object to show them.
    labels->SetActive(false);
    // A mesh child that is already there is kept; a second one would draw the globe twice in the
    // same place.
    if (!o.GetTransform().Find(ZelEarthGeoManager::kEarthMeshName)) {
        GameObject* mesh = Objects::Create(ZelEarthGeoManager::kEarthMeshName, &o.GetTransform());
        mesh->AddComponent<MeshFilter>()->SetSharedMesh(MakeEarthMesh());
        // Two empty slots, one for each half of the mesh, so that the skins can later be put into
        // existing places.
        mesh->AddComponent<MeshRenderer>()->SetSharedMaterials({nullptr, nullptr});
    }
    // Makes a new material with each call, so changing the colour of one layer leaves the other
    // materials alone.
    auto material = [](const char* name, const char* shader, Color color) {
        auto m = std::make_shared<Material>(shader);
        m->name = name;
        m->SetColor(Material::kColor, color);
        return m;
    };
    // The function captures locals by reference and moves the colours out, so it is fit to run
    // once and before this builder returns. The manager shares ownership of the frontier data and
    // the materials.
    o.AddComponentWith<ZelEarthGeoManager>([&](ZelEarthGeoManager& m) {
        m.frontierDataAsset = frontier;
        m.countryColoringSetting = std::move(colors);
        m.hudMatCountry = material("HUD_Country", "Zel/CountryHighlight", Color(1.0f, 0.85f, 0.2f, 0.8f));
        m.countryColoredAlphaMat = material("CountryColoredAlpha", "Zel/CountryColoredAlpha", Color(1, 1, 1, 1));
        m.countryColoredAlphaMat->MakeTransparent();
        m.outlineMat = material("CountryOutline", "Zel/CountryOutline", Color(1, 1, 1, 1));
        // Both roots are children of the same globe object as the manager, so they turn with it
        // and go when it goes.
        m.surfacesRoot = surfaces;
        m.labelTextsRoot = labels;
    });
}

// Stores builders under names; the objects themselves are made later, on request. Builders with
// [&data] read the editor data at that time, so the referenced object must live as long as the
// registry, while [persistent] and [model] builders carry their own copies. Where a template has a
// second function, it tells whether such an object already exists.
void RegisterTemplates(TemplateRegistry& templates, const EditorData& data) {
    // The server clock comes after the instance, whose creation starts the web-service client
    // that the clock's first sync uses.
    templates.Register("GameInstance", ObjectTemplate{[](GameObject& o) {
                                                          auto* instance = o.AddComponent<ZelGameInstance>();
                                                          instance->timeUtilComponent = o.AddComponent<ZelTimeUtil>();
                                                      },
                                                      [] { return ZelGameInstance::Instance != nullptr; }});
    // The check asks for the base class, not for this one, so a game manager of another kind that
    // is still present also counts as existing. The three registrations below do the same.
    templates.Register("MainSceneGameManager",
                       ObjectTemplate{[](GameObject& o) { o.AddComponent<ZelMainSceneGameManager>(); },
                                      [] { return Engine::Get().FindFirst<ZelGameManagerBase>(true) != nullptr; }});
    templates.Register("JigsawPuzzleSceneGameManager",
                       ObjectTemplate{[](GameObject& o) { o.AddComponent<ZelJigsawPuzzleSceneGameManager>(); },
                                      [] { return Engine::Get().FindFirst<ZelGameManagerBase>(true) != nullptr; }});
    templates.Register("PictureRevealSceneGameManager",
                       ObjectTemplate{[](GameObject& o) { o.AddComponent<ZelPictureRevealSceneGameManager>(); },
                                      [] { return Engine::Get().FindFirst<ZelGameManagerBase>(true) != nullptr; }});
    templates.Register("ModelsARSceneGameManager",
                       ObjectTemplate{[](GameObject& o) { o.AddComponent<ZelModelsARSceneGameManager>(); },
                                      [] { return Engine::Get().FindFirst<ZelGameManagerBase>(true) != nullptr; }});

    // The model viewer of the globe scene and the AR model scene's manager.
    templates.Register("TurnTableManager", ObjectTemplate{[](GameObject& o) { o.AddComponent<ZelTurnTableManager>(); },
                                                          [] { return ZelTurnTableManager::Instance != nullptr; }});
    templates.Register("ModelsARSceneARManager", ObjectTemplate{[](GameObject& o) { o.AddComponent<ZelModelsARSceneARManager>(); },
                                                                [] { return ZelModelsARSceneARManager::Instance != nullptr; }});
    // The turntable's models, by name under the models' folder: the solids of the editor data.
    for (const ZelTurnTableModel& model : data.turnTableModels) {
        // The full name is the models' root folder, a slash and the model's name, so a model
        // called "Cube" ends in "/Cube". The loop runs at registration, so the models must have
        // been read before, and each builder keeps a copy of its model.
        templates.Register(ZelConstants::kResourceFolderModelsRootDir + "/" + model.name,
                           [model](GameObject& o) { ZelTurnTableModels::AddTo(o, model); });
    }

    // The AR scene's detected planes: see-through yellow, seen from either side.
    templates.Register("ARPlaneYellow", [](GameObject& o) {
        // Each plane gets its own material, so changing one plane's colour does not touch the
        // others.
        auto material = std::make_shared<Material>("Zel/Unlit");
        material->name = "ARPlaneYellow";
        material->color = Color{1.0f, 0.86f, 0.2f, 0.45f};
        material->MakeTransparent();
        material->state.cull = CullMode::Off;
        o.AddComponent<MeshFilter>();
        o.AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    });

    // The spawner's entries come from the scene's editor data.
    templates.Register("SpawnManager", ObjectTemplate{[&data](GameObject& o) {
                                                          // The list is looked up when the object is built, by
                                                          // the name of the target scene, so one template
                                                          // serves every scene. A scene without spawn entries
                                                          // gives an empty list. The builder needs a target
                                                          // scene to be set, as the pointer is used without a
                                                          // test.
                                                          const std::string scene = Engine::Get().Scenes().TargetScene()->Name();
                                                          const std::vector<ZelSpawnFromAddressableData> entries = data.Scene(scene).spawns;
                                                          o.AddComponentWith<ZelSpawnManager>([&](ZelSpawnManager& m) { m.assetSpawns = entries; });
                                                      },
                                                      [] { return ZelSpawnManager::Instance != nullptr; }});

    // The content catalogue, the primordial-earth manager and the localisation manager with their
    // editor data.
    templates.Register("PersistentDataManager",
                       ObjectTemplate{[&data](GameObject& o) {
                                          // Cannot use RegisterSingletonTemplate, because the data
                                          // sets are needed along with the flag. Each set is
                                          // loaded from the file named in the template's own
                                          // fields; one without a file name stays null.
                                          o.AddComponentWith<ZelPersistentDataManager>([&](ZelPersistentDataManager& m) {
                                              m.persistentDuringSceneChange = data.persistent.count("PersistentDataManager") != 0;
                                              m.countryDataAsset = DataSetField<MaroviCountryDataAsset>(data, "PersistentDataManager", "countryDataAsset");
                                              m.animalDataAsset = DataSetField<MaroviAnimalDataAsset>(data, "PersistentDataManager", "animalDataAsset");
                                              m.wonderDataAsset = DataSetField<MaroviWonderDataAsset>(data, "PersistentDataManager", "wonderDataAsset");
                                              m.transportDataAsset = DataSetField<MaroviTransportDataAsset>(data, "PersistentDataManager", "transportDataAsset");
                                              m.sceneryDataAsset = DataSetField<MaroviSceneryDataAsset>(data, "PersistentDataManager", "sceneryDataAsset");
                                              m.cultureDataAsset = DataSetField<MaroviCultureDataAsset>(data, "PersistentDataManager", "cultureDataAsset");
                                              m.peopleDataAsset = DataSetField<MaroviPeopleDataAsset>(data, "PersistentDataManager", "peopleDataAsset");
                                              m.cityDataAsset = DataSetField<MaroviCityDataAsset>(data, "PersistentDataManager", "cityDataAsset");
                                              m.geoDataAsset = DataSetField<MaroviGeoPlaceDataAsset>(data, "PersistentDataManager", "geoDataAsset");
                                              m.historicalDataAsset = DataSetField<MaroviHistoricalPlaceDataAsset>(data, "PersistentDataManager", "historicalDataAsset");
                                          });
                                      },
                                      [] { return ZelPersistentDataManager::Instance != nullptr; }});
    templates.Register("PrimordialEarthManager",
                       ObjectTemplate{[&data](GameObject& o) {
                                          // Takes three data sets in the same way; the persistent
                                          // flag is not set here, so listing this manager as
                                          // persistent has no effect.
                                          o.AddComponentWith<ZelPrimordialEarthManager>([&](ZelPrimordialEarthManager& m) {
                                              m.geochronologicUnitsDataAsset =
                                                  DataSetField<ZelGeochronologicUnitsDataAsset>(data, "PrimordialEarthManager", "geochronologicUnitsDataAsset");
                                              m.dinosaurPlaceDataAsset = DataSetField<ZelDinosaurPlaceDataAsset>(data, "PrimordialEarthManager", "dinosaurPlaceDataAsset");
                                              m.mapEventsDataAsset = DataSetField<ZelPrimordialMapEventDataAsset>(data, "PrimordialEarthManager", "mapEventsDataAsset");
                                          });
                                      },
                                      [] { return ZelPrimordialEarthManager::Instance != nullptr; }});
    // The history atlas: its manager with the surfaces' root under the globe (they turn with it, just
    // above the country layer's surfaces), and the template carrying the atlas database's access.
    templates.Register("HistoryAtlasManager",
                       ObjectTemplate{[&data](GameObject& o) {
                                          // Without an earth geo manager the root hangs under this
                                          // object instead, so the atlas can still be built but
                                          // does not turn with a globe. The globe therefore has to
                                          // exist before this template is instantiated.
                                          Transform* globe = ZelEarthGeoManager::Instance ? &ZelEarthGeoManager::Instance->GetGameObject().GetTransform()
                                                                                          : &o.GetTransform();
                                          GameObject* root = Objects::Create("HistoryAtlasSurfacesRoot", globe);
                                          // A new object does not take its parent's layer by
                                          // itself in this code, so the globe's layer is copied to
                                          // the root.
                                          root->SetLayer(globe->GetGameObject().Layer());
                                          root->GetTransform().SetLocalScale(Vec3(1.004f));
                                          auto material = std::make_shared<Material>("Zel/CountryColoredAlpha");
                                          material->name = "HistoryCountryColoredAlpha";
                                          // Blending is needed for the alpha of 0.8 in the colour
                                          // multiplier below to let the skin show through.
                                          material->MakeTransparent();
                                          o.AddComponentWith<ZelHistoryAtlasManager>([&](ZelHistoryAtlasManager& m) {
                                              m.atlasDatabaseRef = data.TemplateFile("HistoryAtlasManager", "atlasDatabaseRef");
                                              m.HistoryAtlasSurfacesRoot = root;
                                              m.countryColoredAlphaMat = material;
                                              // The historical skin shows through the countries a little.
                                              m.surfaceColorMultiplier = Color(1.0f, 1.0f, 1.0f, 0.8f);
                                          });
                                      },
                                      [] { return ZelHistoryAtlasManager::Instance != nullptr; }});
    // Has no existence check, unlike the manager that uses it. The file name is read when the
    // template is built and may be empty.
    templates.Register("HistoryAtlasDatabase", [&data](GameObject& o) {
        o.AddComponentWith<ZelHistoryAtlasDbAccess>(
            [&](ZelHistoryAtlasDbAccess& a) { a.databaseFile = data.TemplateFile("HistoryAtlasDatabase", "databaseFile"); });
    });
    templates.Register("LocalizationManager",
                       ObjectTemplate{[&data](GameObject& o) {
                                          o.AddComponentWith<ZelLocalizationManager>([&](ZelLocalizationManager& m) {
                                              m.persistentDuringSceneChange = data.persistent.count("LocalizationManager") != 0;
                                              const int language = data.TemplateNumber("LocalizationManager", "languageOverride", 0);
                                              // Casts only the values 0 to 2. Another number, such
                                              // as 3 or -1, leaves the component's own default in
                                              // place, while an unset field arrives as 0 and is
                                              // assigned.
                                              if (language >= 0 && language <= 2) m.languageOverride = static_cast<eZelForceLanguage>(language);
                                          });
                                      },
                                      [] { return ZelLocalizationManager::Instance != nullptr; }});
    RegisterSingletonTemplate<ZelStreamingAssetManager>(templates, "StreamingAssetManager", data);
    // The same shape as RegisterSingletonTemplate, written out because the manager also gets its
    // copy of the skin references.
    templates.Register("AddressableManager", ObjectTemplate{[&data](GameObject& o) {
                                                                bool persistent = data.persistent.count("AddressableManager") != 0;
                                                                o.AddComponentWith<ZelAddressableManager>([&](ZelAddressableManager& m) {
                                                                    m.persistentDuringSceneChange = persistent;
                                                                    m.earthSkinMaterials = data.earthSkins;
                                                                });
                                                            },
                                                            [] { return ZelAddressableManager::Instance != nullptr; }});
    RegisterSingletonTemplate<ZelDeviceManager>(templates, "DeviceManager", data);
    RegisterSingletonTemplate<ZelPreferenceManager>(templates, "PreferenceManager", data);
    templates.Register("SoundManager", ObjectTemplate{[&data](GameObject& o) {
                                                          bool persistent = data.persistent.count("SoundManager") != 0;
                                                          o.AddComponentWith<ZelSoundManager>([&](ZelSoundManager& m) {
                                                              m.persistentDuringSceneChange = persistent;
                                                              // Copied at build time, so a later change to the
                                                              // editor data does not reach a manager that is
                                                              // already running.
                                                              m.sceneSettings = data.sound;
                                                          });
                                                      },
                                                      [] { return ZelSoundManager::Instance != nullptr; }});
    RegisterSingletonTemplate<ZelVocalTextDisplayManager>(templates, "VocalTextDisplayManager", data);
    RegisterSingletonTemplate<ZelSocialMediaManager>(templates, "SocialMediaManager", data);
    RegisterSingletonTemplate<ZelTelemetryManager>(templates, "TelemetryManager", data);
    RegisterSingletonTemplate<ZelNotificationManager>(templates, "PushNotificationManager", data);
    RegisterSingletonTemplate<ZelAccountManager>(templates, "AccountManager", data);
    RegisterSingletonTemplate<ZelUserActivityManager>(templates, "UserActivityManager", data);
    // The values are matched to the fields of ZelAppQuizData by position. Nearly all are strings,
    // so swapping two still compiles and gives a mode the wrong file. Empty template names are
    // replaced by defaults in RegisterQuizTemplates. The generator and configuration files are
    // looked up under QuizChallengeMode and QuizPracticeMode even when the data gives the mode
    // templates other names.
    RegisterQuizTemplates(templates, ZelAppQuizData{data.persistent.count("QuizManager") != 0,
                                                    data.TemplateFile("QuizManager", "pureTextCsv"),
                                                    data.TemplateFile("QuizManager", "challengeModeTemplate"),
                                                    data.TemplateFile("QuizManager", "practiceModeTemplate"),
                                                    data.TemplateFile("QuizChallengeMode", "generator"),
                                                    data.TemplateFile("QuizChallengeMode", "config"),
                                                    data.TemplateFile("QuizPracticeMode", "generator"),
                                                    data.TemplateFile("QuizPracticeMode", "config")});
    // The persistent flags are worked out here, since the mini-game templates receive their own
    // settings and not the editor data.
    RegisterMiniGameTemplates(templates, data.miniGames, data.persistent.count("GuessPictureManager") != 0,
                              data.persistent.count("JigsawPuzzleManager") != 0);
    RegisterSingletonTemplate<ZelPictureRevealManager>(templates, "PictureRevealManager", data);
    // The globe scene's UI controller with its window scheduler, event bridge and dimming on the
    // same object.
    templates.Register("MainUIController", ObjectTemplate{[](GameObject& o) {
                                                              o.AddComponent<ZelMainUIController>();
                                                              o.AddComponent<ZelMainUIWindowScheduler>();
                                                              o.AddComponent<ZelMainUIOldEventDispatcher>();
                                                              // Head images of the settings and quiz windows.
                                                              o.AddComponent<ZelLogInUserHeadImageLoader>();
                                                          },
                                                          [] { return Engine::Get().FindFirst<ZelMainUIController>(true) != nullptr; }});
    // These four belong to the running scene and are made anew for each one, so they have no
    // persistent flag.
    RegisterPerSceneTemplate<ZelUIController>(templates, "UIController");
    RegisterPerSceneTemplate<ZelModelsARUIController>(templates, "ModelsARUIController");
    RegisterPerSceneTemplate<ZelScreenShotController>(templates, "ScreenShotController");
    RegisterPerSceneTemplate<ZelInputManager>(templates, "InputManager");

    RegisterSingletonTemplate<ZelEarthThemeManager>(templates, "EarthThemeManager", data);
    RegisterSingletonTemplate<ZelGeographyEarthModeManager>(templates, "GeographyEarthModeManager", data);
    // Gives the country layer an object of its own. The globe scene does not need this route:
    // BuildMain calls BuildEarthGeoManager on the globe directly.
    templates.Register("EarthGeoManager", ObjectTemplate{[&data](GameObject& o) { BuildEarthGeoManager(o, data); },
                                                         [] { return ZelEarthGeoManager::Instance != nullptr; }});
    // The grid's line templates: mesh lines (circles, meridians, date line) and polylines in the grid
    // parent's space (nine-dash line, India-Pakistan lines).
    templates.Register("GridMeshLine", [](GameObject& o) {
        // A new material per line, with white at an alpha of 0.35, so lines can be faded or
        // coloured one by one.
        auto line = std::make_shared<Material>("Zel/GridLine");
        line->name = "GridLine";
        line->SetColor(Material::kColor, Color(1, 1, 1, 0.35f));
        line->MakeTransparent();
        o.AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(line));
        AddGridLineSurfaceItem(o);
    });
    templates.Register("GridPolyline", [](GameObject& o) {
        auto line = std::make_shared<Material>("Zel/Line");
        line->name = "GridPolyline";
        line->MakeTransparent();
        auto* renderer = o.AddComponent<LineRenderer>();
        // The points are in the parent's space. In world space the line would stay where it was
        // while the globe turned under it.
        renderer->SetUseWorldSpace(false);
        // The same width at both ends: 0.0015 is 0.15 per cent of the diameter of a globe of
        // radius 0.5.
        renderer->SetWidths(0.0015f, 0.0015f);
        renderer->SetSharedMaterial(std::move(line));
        AddGridLineSurfaceItem(o);
    });
    // The grid turns with the globe: its parent hangs under the earth geo manager when there is one.
    templates.Register("GridManager", ObjectTemplate{[](GameObject& o) {
                                                     // Looks for the globe when the grid is built, so the
                                                     // globe has to come first; otherwise the grid hangs
                                                     // under this object and does not follow the globe.
                                                     Transform* globe = ZelEarthGeoManager::Instance
                                                                            ? &ZelEarthGeoManager::Instance->GetGameObject().GetTransform()
                                                                            : &o.GetTransform();
                                                     GameObject* gridParent = Objects::Create("GridRoot", globe);
                                                     o.AddComponentWith<ZelGridManager>([&](ZelGridManager& g) {
                                                         g.gridParent = gridParent;
                                                         // Steps of 15 degrees from -75 to 75, which makes
                                                         // ten circles. 0 is left out because the equator has
                                                         // parameters of its own and would be drawn twice.
                                                         g.latitudeParams.anglesToDraw = {-75, -60, -45, -30, -15, 15, 30, 45, 60, 75};
                                                         // The list holds pointers, so the loop changes the
                                                         // manager's own parameters; a list of values would
                                                         // set the template on copies.
                                                         for (ZelGridDrawParameters* p :
                                                              std::initializer_list<ZelGridDrawParameters*>{
                                                                  &g.equatorParams, &g.idlParams, &g.latitudeParams, &g.longitudeParams,
                                                                  &g.arcticCircleParams, &g.antarcticCircleParams, &g.tropicOfCancerParams,
                                                                  &g.tropicOfCapricornParams})
                                                             p->lineTemplate = "GridMeshLine";
                                                         // These two are open lines drawn as polylines, so
                                                         // they are left out of the loop above.
                                                         g.nineDashLineParams.lineTemplate = "GridPolyline";
                                                         g.indiaPakistanExtraLinesParams.lineTemplate = "GridPolyline";
                                                         // The date line and the two polyline groups are
                                                         // given this elevation; the other lines keep their
                                                         // default.
                                                         g.idlParams.elevationRatio = 0.002f;
                                                         g.indiaPakistanExtraLinesParams.elevationRatio = 0.002f;
                                                         g.nineDashLineParams.elevationRatio = 0.002f;
                                                     });
                                                 },
                                                 [] { return ZelGridManager::Instance != nullptr; }});
    templates.Register("EarthVisualControl", ObjectTemplate{[&data](GameObject& o) {
                                                                o.AddComponentWith<ZelEarthVisualControl>([&](ZelEarthVisualControl& c) {
                                                                    // An unset field counts as 0. The number is cast as
                                                                    // it stands, so the data has to hold a value that
                                                                    // the map type enumeration knows.
                                                                    c.mapsUseZoomLevel = static_cast<ZelEarthVisualControl::eEarthMapType>(
                                                                        data.TemplateNumber("EarthVisualControl", "mapsUseZoomLevel", 0));
                                                                });
                                                            },
                                                            [] { return Engine::Get().FindFirst<ZelEarthVisualControl>(true) != nullptr; }});

    // Cities, their signs, geography places and the earth glow.
    RegisterCityAndPlaceTemplates(templates);
}

// The loader's template names from the scene's editor data.
void ConfigureLoader(ZelLoader& loader, const std::map<std::string, std::string>& fields) {
    // Links each key of the scene data to a member of the loader. A new loader slot needs an entry
    // here, because a key that is not in this table is passed over without a message.
    const std::pair<const char*, std::string ZelLoader::*> slots[] = {
        {"gameInstance", &ZelLoader::gameInstance}, {"persistentDataManager", &ZelLoader::persistentDataManager},
        {"gameManager", &ZelLoader::gameManager}, {"soundManager", &ZelLoader::soundManager},
        {"socialMediaManager", &ZelLoader::socialMediaManager}, {"localizationManager", &ZelLoader::localizationManager},
        {"gestureManager", &ZelLoader::gestureManager}, {"deviceManager", &ZelLoader::deviceManager},
        {"spawnManager", &ZelLoader::spawnManager}, {"preferenceManager", &ZelLoader::preferenceManager},
        {"uiController", &ZelLoader::uiController}, {"screenShotController", &ZelLoader::screenShotController},
        {"selectionManager", &ZelLoader::selectionManager}, {"pushNotificationManager", &ZelLoader::pushNotificationManager},
        {"quizManager", &ZelLoader::quizManager}, {"guessPictureManager", &ZelLoader::guessPictureManager},
        {"jigsawPuzzleManager", &ZelLoader::jigsawPuzzleManager}, {"pictureRevealManager", &ZelLoader::pictureRevealManager},
        {"turnTableManager", &ZelLoader::turnTableManager}, {"modelsARSceneARManager", &ZelLoader::modelsARSceneARManager},
        {"addressableManager", &ZelLoader::addressableManager}, {"streamingAssetManager", &ZelLoader::streamingAssetManager},
        {"telemetryManager", &ZelLoader::telemetryManager}, {"accountManager", &ZelLoader::accountManager},
        {"userActivityManager", &ZelLoader::userActivityManager}, {"vocalTextDisplayManager", &ZelLoader::vocalTextDisplayManager},
    };
    // Overwrites just the slots the data names, so the others keep the loader's defaults. With
    // "soundManager" set to "SoundManager", loader.soundManager becomes "SoundManager". A key with
    // an empty string does overwrite, which clears the slot's default.
    for (auto& [key, member] : slots)
        if (auto it = fields.find(key); it != fields.end()) loader.*member = it->second;
}

// Builds the pad and the phone variant, each with its own bar, whatever the device is. The screen
// component receives both pairs, so the choice between them is left to it.
GameObject* MakeLaunchScreen() {
    GameObject* screen = Objects::Create("LaunchScreen");
    GameObject* pad = Objects::Create("PadLoadingScreen", &screen->GetTransform());
    GameObject* phone = Objects::Create("PhoneLoadingScreen", &screen->GetTransform());
    auto* padBar = pad->AddComponent<ZelProgressBarWithBoat>();
    auto* phoneBar = phone->AddComponent<ZelProgressBarWithBoat>();
    screen->AddComponentWith<ZelMainSceneLaunchLoadingScreen>([&](ZelMainSceneLaunchLoadingScreen& s) {
        s.padLoadingScreen = pad;
        s.phoneLoadingScreen = phone;
        s.padProgressBar = padBar;
        s.phoneProgressBar = phoneBar;
    });
    return screen;
}

void BuildTitle(const SceneData& scene) {
    GameObject* loaderObject = Objects::Create("TitleLoader");
    // The loader makes its managers as it is added, and the layout below relies on the device
    // manager. The template names are therefore given in the set-up function; set afterwards they
    // would come too late.
    loaderObject->AddComponentWith<ZelLoader>([&](ZelLoader& l) { ConfigureLoader(l, scene.loader); });
    // One canvas over the screen with a root per device kind, each holding its title home window
    // (a template of data/ui/TitleScreens.json) with the boat bar.
    GameObject* ui = Objects::Create("TitleUI");
    ui->AddComponent<engine::ui::RectTransform>();
    ui->AddComponent<engine::ui::Canvas>();
    // Laid out for the device's design size, which fits whole on any screen of its kind (the
    // loader above has made the device manager).
    auto* scaler = ui->AddComponent<engine::ui::CanvasScaler>();
    scaler->uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    using D = ZelDeviceManager;
    // IsPad has to be settled by now, as the design size is chosen once and not revised when the
    // value changes later.
    scaler->referenceResolution = D::IsPad ? Vec2(D::kPadDesignWidth, D::kPadDesignHeight) : Vec2(D::kPhoneDesignWidth, D::kPhoneDesignHeight);
    scaler->screenMatchMode = engine::ui::CanvasScaler::MatchMode::Expand;
    // Both roots are filled on each device and handed to the title controller, so a missing
    // template for the other device kind matters too.
    GameObject* phone = Objects::Create("PhoneUIRoot", &ui->GetTransform());
    GameObject* pad = Objects::Create("PadUIRoot", &ui->GetTransform());
    const std::pair<GameObject*, const char*> roots[] = {{phone, "PhoneTitleHome"}, {pad, "PadTitleHome"}};
    for (auto [root, screen] : roots) {
        root->AddComponent<engine::ui::RectTransform>()->Stretch();
        GameObject* window = engine::ui::UITemplateLibrary::Get().Instantiate(screen, &root->GetTransform());
        // When the template cannot be made, an empty window stands in, so the controller and the
        // bar still have an object to sit on.
        if (!window) window = Objects::Create("TitleHomeWindow", &root->GetTransform());
        // Prefers the child called "ProgressBar" from the template; without it the window itself
        // holds the bar.
        Transform* barObject = window->GetTransform().Find("ProgressBar");
        GameObject& barHolder = barObject ? barObject->GetGameObject() : *window;
        // Reuses a bar the template already brought along. Adding one blindly could leave two on
        // the object, with the controller driving just one of them.
        auto* bar = barHolder.GetComponent<ZelProgressBarWithBoat>();
        if (!bar) bar = barHolder.AddComponent<ZelProgressBarWithBoat>();
        // Captures the pointer by value, since bar is a local of this loop turn; it is not null
        // here thanks to the two steps above.
        window->AddComponentWith<ZelTitleHomeWindowController>([bar](ZelTitleHomeWindowController& w) { w.progressBar = bar; });
    }
    // Added last, so that both roots already hold their windows when the controller arrives.
    ui->AddComponentWith<ZelTitleUIController>([&](ZelTitleUIController& c) {
        c.phoneUIRoot = phone;
        c.padUIRoot = pad;
    });
}

// The globe at the world origin: its mesh in two halves, whose skin materials the map's manager
// puts on as they load.
GameObject* MakeEarth() {
    GameObject* earth = Objects::Create("Earth");
    earth->SetLayer(LayerMask::Register("EarthLayer"));
    earth->AddComponent<Rigidbody>();
    // With a radius of 0.5 the globe is one unit across, the size that the small lifts and line
    // widths elsewhere in this code are chosen for.
    earth->AddComponent<SphereCollider>()->radius = 0.5f;
    earth->AddComponent<ZelEarthInteraction>();
    // The name is written out here, while BuildEarthGeoManager searches for kEarthMeshName. The
    // two must agree, or the globe gets a second mesh.
    GameObject* mesh = Objects::Create("EarthMesh(Clone)", &earth->GetTransform());
    mesh->AddComponent<MeshFilter>()->SetSharedMesh(MakeEarthMesh());
    mesh->AddComponent<MeshRenderer>()->SetSharedMaterials({nullptr, nullptr});
    return earth;
}

// The globe scene's settings with the draw settings of the history and primordial themes, read
// from the editor data; the dinosaur markers take their diet badges from them.
void BuildMainSceneSettings() {
    // Must run before the loader is added, as BuildMain does, so that what the loader makes can
    // already find the settings.
    GameObject* o = Objects::Create("MainSceneSettings");
    auto* settings = o->AddComponent<ZelMainSceneSettings>();
    const std::string file = "Editor/ThemeDrawSettings.json";
    std::vector<std::string> warnings;
    const auto text = ZelPackagedFiles::ReadAll(file);
    // A missing file and an unusable text both leave this empty; the warnings collected on the way
    // are logged in either case.
    auto read = text ? ZelThemeDrawSettings::FromJsonText(*text, file, &warnings) : std::nullopt;
    for (const auto& w : warnings) Log::Warning("[Scenes] " + w);
    if (!read) {
        Log::Warning("[Scenes] " + file + " gives no draw settings; the themes use the defaults");
        // Fills in default settings, so the code below can take the value without another test.
        read.emplace();
    }
    auto* holder = o->AddComponent<ZelThemeDrawSettingsHolder>();
    // The holder owns the settings. The scene settings below keep plain pointers into them, so
    // both components sit on one object, and replacing holder->settings later would leave those
    // pointers dangling.
    holder->settings = std::make_shared<ZelThemeDrawSettings>(std::move(*read));
    ZelThemeDrawSettings& d = *holder->settings;
    // d refers to the object inside the shared pointer, not to a local copy, so these addresses
    // stay valid after this function returns.
    settings->historicalPlaceItemBoxDrawSetting = &d.historicalPlaceItemBoxDrawSetting;
    settings->primordialEventItemBoxDrawSetting = &d.primordialEventItemBoxDrawSetting;
    settings->historicalPlaceLabelDrawSetting = &d.historicalPlaceLabelDrawSetting;
    settings->historicalPlaceDrawSettings = &d.historicalPlaceDrawSettings;
    settings->primordialThemeDrawSettings = &d.primordialThemeDrawSettings;
}

// The order of the steps matters: globe and country layer, placed objects, settings, launch
// screen, camera, loader, surface items and at last the labels. Each step uses objects made by an
// earlier one.
void BuildMain(const SceneData& scene, const EditorData& data) {
    Objects::Create("MainPostProcessVolume")->AddComponent<PostProcessVolume>();
    // The globe comes first: the country layer's manager lives on it, and the grid hangs under it.
    GameObject* earth = MakeEarth();
    // Done before anything is attached by the steps below; children added later keep their place
    // relative to the turned globe.
    if (scene.earthFacing) earth->GetTransform().SetRotation(ZelEarthInteraction::RotationFacing(*scene.earthFacing));
    BuildEarthGeoManager(*earth, data);
    // Objects placed in the scene itself (not made by the loader).
    for (const std::string& name : scene.objects) Engine::Get().Templates().Instantiate(name);
    BuildMainSceneSettings();
    // Made before the loader, which receives it as sceneLaunchScreen.
    GameObject* launch = MakeLaunchScreen();
    // The camera track: zooming in raises the camera and tilts it down until, at the closest view,
    // it looks at the front point from as far as the front point lies from the widest view's
    // camera, so the closest view looks down onto the northern side facing it.
    const float tilt = ZelCameraController::kMaxLocalRotationX;
    const Vec3 front = ZelEarthInteraction::kFrontPoint;
    const Vec3 widest{0, 0, -ZelCameraController::kZDistance};
    // The direction in which the tilted camera looks: forward turned about the x axis by the tilt,
    // still of length 1.
    const Vec3 view = math::Rotate(math::Euler(tilt, 0, 0), math::Forward());
    // Steps back from the front point along the view direction by the widest view's distance. If
    // the front point were (0, 0, -0.5), the widest camera (0, 0, -1.7) and the tilt 30 degrees,
    // the distance would be 1.2, the view about (0, -0.5, 0.87) and the closest camera about (0,
    // 0.6, -1.54): higher up, at the same distance and aimed at the front point.
    const Vec3 closest = front - view * glm::distance(front, widest);
    GameObject* trackObject = Objects::Create("CameraTrack");
    auto* track = trackObject->AddComponent<SplinePath>();
    // The order gives the direction of the zoom: the track starts at the widest view and ends at
    // the closest. The tilt handed to the controller belongs to the second point.
    track->SetPoints({widest, closest});
    GameObject* camera = Objects::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition({0, 0, -1.7f});
    camera->AddComponent<Camera>();
    // The follower gets its path before the controller is added, so the controller meets a camera
    // that is already on its track.
    camera->AddComponent<SplineFollower>()->SetPath(track);
    camera->AddComponentWith<ZelCameraController>([track, tilt](ZelCameraController& c) {
        c.cameraTrack = track;
        // The same tilt that placed the closest point. With another value the camera would no
        // longer look at the front point there.
        c.trackTiltAtClosest = tilt;
    });
    // Added when the globe, settings, launch screen and camera exist, so the managers it makes can
    // find them.
    camera->AddComponentWith<ZelLoader>([&](ZelLoader& l) {
        ConfigureLoader(l, scene.loader);
        l.sceneLaunchScreen = launch;
    });
    // After the loader: the items are made from the content records.
    MakeGlobeItems(*earth);
    // After the camera: the names that fade with the zoom listen to its controller.
    ConnectLabelsToSurfaceItems(*BuildGeoLabels(earth->GetTransform()));
}

// Takes no scene data and adds no loader, so its managers have to come from a scene that is
// already running.
void BuildTurnTable(const SceneData&) {
    GameObject* camera = Objects::Create("TurnTableCamera");
    camera->SetTag("MainCamera");
    // The camera bears the MainCamera tag, as the globe scene's does, but starts switched off, so
    // opening this scene does not by itself change the picture.
    camera->AddComponent<Camera>()->SetEnabled(false);
    // Far from the globe, so the viewer's models never meet it.
    GameObject* spawn = Objects::Create("TurnTableSpawner");
    spawn->GetTransform().SetPosition({0, -100, 0});
    spawn->AddComponent<ZelTurnTableSpawner>();
}

// The AR session and its origin with the AR camera, plane detection, the ray caster and the
// placement. On the desktop the surroundings are simulated: unless a run scripted its own, a
// 2 m square of floor 1.2 m below the camera and 1.5 m ahead.
void BuildARModels(const SceneData& scene) {
    // The test keeps planes that a run added beforehand. It also keeps a second visit from laying
    // another floor while the first is still listed.
    if (ar::ARSimulation::Planes().empty())
        ar::ARSimulation::AddPlane({{{0, -1.2f, 1.5f}, math::Identity()}, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}});
    Objects::Create("AR Session")->AddComponent<ar::ARSessionComponent>();
    GameObject* origin = Objects::Create("AR Session Origin");
    // The camera is a child of the session origin, so moving the origin moves the tracked view
    // with it.
    GameObject* camera = Objects::Create("AR Camera", &origin->GetTransform());
    camera->SetTag("MainCamera");
    // Looks 30 degrees down, so that the simulated floor is in view: from 1.2 m up the line of
    // sight meets the floor about 2.1 m ahead, inside the square, which reaches from 0.5 m to 2.5
    // m.
    camera->GetTransform().SetLocalEulerAngles({30, 0, 0});
    camera->AddComponent<Camera>();
    origin->AddComponent<ar::ARSessionOrigin>();
    // Has to match the template name registered in RegisterTemplates, from which the detected
    // planes are made.
    origin->AddComponent<ar::ARPlaneManager>()->planeTemplate = "ARPlaneYellow";
    origin->AddComponent<ar::ARRaycastManager>();
    origin->AddComponent<ZelARPlaceOnPlane>();
    GameObject* launch = Objects::Create("LaunchScreen");
    // The loader sits on the AR camera and comes after the session parts, so the managers it makes
    // find the session, planes and ray caster in place.
    camera->AddComponentWith<ZelLoader>([&](ZelLoader& l) {
        ConfigureLoader(l, scene.loader);
        l.sceneLaunchScreen = launch;
    });
}

// Serves both mini-game scenes. The picture reveal scene keeps the plain camera, and the jigsaw
// scene has its camera set up before the loader is added.
void BuildGameScene(const SceneData& scene, const EditorData& data, bool jigsaw) {
    GameObject* launch = Objects::Create("LaunchScreen");
    GameObject* camera = Objects::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    // The puzzle's pieces are sprites seen by an orthographic camera that the player pans and zooms.
    if (jigsaw) SetUpJigsawScene(*camera, data.miniGames);
    // Both locals are captured by reference, which is fine because the set-up function is used
    // during this call and is not kept.
    camera->AddComponentWith<ZelLoader>([&](ZelLoader& l) {
        ConfigureLoader(l, scene.loader);
        l.sceneLaunchScreen = launch;
    });
}

}  // namespace

// Returns a copy. Call it after RegisterAppScenes, as the name from the scene data is not known
// earlier.
std::string TitleSceneName() { return gTitleScene; }

// Parses the models without registering them and returns how many were read. The warnings replace
// what problems held before, and problems may be null when just the count is wanted.
std::size_t CheckTurnTableModels(std::string_view text, std::vector<std::string>* problems) {
    std::vector<std::string> warnings;
    const std::size_t count = ZelTurnTableModels::Read(text, &warnings).size();
    if (problems) *problems = std::move(warnings);
    return count;
}

// Runs the same parse and the same typed reads as RegisterAppScenes and throws the result away, so
// both accept the same scene data. The error is written on failure alone and may be null.
bool CheckSceneData(std::string_view text, const std::string& file, std::string* error) {
    std::string why;
    auto doc = ParseJsonObject(text, file, &why);
    // Reading starts only if the parse gave a document; otherwise why already holds the parser's
    // message and is left as it is.
    const bool ok = doc && ReadEditorData(*doc, file, &why);
    if (!ok && error) *error = why;
    return ok;
}

namespace {
// An editor file the scenes use: one line naming it when it cannot be read, and the app goes on
// without what it holds.
std::optional<std::string> ReadEditorFile(const std::filesystem::path& contentFolder, const std::string& name, const char* without) {
    // Receives the reason of a failed read, which ReadFailure turns into words. The last argument
    // completes the line with what the app will lack, for example "the globe has no skins".
    int code = 0;
    auto text = files::ReadAll(contentFolder / "Editor" / name, &code);
    if (!text) Log::Warning("[Scenes] cannot read 'Editor/" + name + "' (" + files::ReadFailure(code) + "): " + without);
    return text;
}
}  // namespace

// Call once at start, before a scene is opened. A false result comes from Scenes.json alone and
// before anything has been registered, so the engine is then unchanged.
bool RegisterAppScenes(Engine& engine, const std::filesystem::path& contentFolder, std::string* error) {
    const std::filesystem::path file = contentFolder / "Editor" / "Scenes.json";
    auto text = files::ReadAll(file);
    if (!text) {
        if (error) *error = "cannot read the scene data '" + file.string() + "'";
        return false;
    }
    std::string why;
    auto doc = ParseJsonObject(*text, file.string(), &why);
    // When the text does not parse, the reader is skipped and why keeps the parse error, so the
    // message below fits both kinds of failure.
    std::optional<EditorData> read = doc ? ReadEditorData(*doc, file.string(), &why) : std::nullopt;
    if (!read) {
        if (error) *error = "cannot use the scene data: " + why;
        return false;
    }
    // Kept for the whole run: the templates read it when they build.
    static EditorData data;
    // Replaces the whole value, companion settings included. Templates and scenes refer to this
    // one object, so another call would also change what earlier registrations read.
    data = std::move(*read);
    // Set before the scenes are registered, because the title scene is registered under this name.
    gTitleScene = data.titleScene;
    if (auto skins = ReadEditorFile(contentFolder, "EarthSkinMaterials.json", "the globe has no skins")) {
        std::vector<std::string> warnings;
        // Warnings about single entries are logged, while the entries that could be read are still
        // used.
        data.earthSkins = ZelEarthMapMaterialReferences::FromJsonText(*skins, &warnings);
        for (const auto& w : warnings) Log::Warning("[Scenes] EarthSkinMaterials.json: " + w);
    }
    data.sound = {};
    if (auto sound = ReadEditorFile(contentFolder, "SoundManager.json", "the app has no music, effects or voice lines")) {
        std::vector<std::string> warnings;
        data.sound = ZelSoundManagerSettings::FromJsonText(*sound, &warnings);
        for (const auto& w : warnings) Log::Warning("[Scenes] SoundManager.json: " + w);
    }

    // Stored before the templates are registered, since RegisterMiniGameTemplates is handed these
    // settings during that call.
    data.miniGames = LoadMiniGameSettings(contentFolder / "Editor" / "MiniGames.json");
    if (auto models = ReadEditorFile(contentFolder, "TurnTableModels.json", "the turntable has no models")) {
        std::vector<std::string> warnings;
        // Has to come before RegisterTemplates, which loops over the models at once and registers
        // a template for each; models read later would have none.
        data.turnTableModels = ZelTurnTableModels::Read(*models, &warnings);
        for (const auto& w : warnings) Log::Warning("[Scenes] " + w);
    }

    // The companion data is complete at this point. The reference passed on is to the static
    // object, which the stored builders may keep.
    RegisterTemplates(engine.Templates(), data);
    RegisterGlobeItemTemplates(engine.Templates());
    // The screens, windows and widgets made from data, by template name, and the sprites they
    // name (drawn by the build into the generated content).
    engine::ui::UISpriteLibrary::Get().LoadFolder(engine.Config().generatedPath / "UI");
    // These calls tell the library which components the names in the UI files stand for, so they
    // come before LoadFolder reads those files.
    RegisterZelWidgetTemplates(engine::ui::UITemplateLibrary::Get());
    RegisterFrameTemplateComponents(engine::ui::UITemplateLibrary::Get());
    RegisterGlobeScreenTemplateComponents(engine::ui::UITemplateLibrary::Get());
    RegisterCommonPanelTemplateComponents(engine::ui::UITemplateLibrary::Get());
    RegisterTitleTemplateComponents(engine::ui::UITemplateLibrary::Get());
    RegisterARModelsTemplateComponents(engine::ui::UITemplateLibrary::Get());
    engine::ui::UITemplateLibrary::Get().LoadFolder(contentFolder / "ui");
    // Comes after LoadFolder, when the library knows its templates, and makes them available
    // through the same registry as the ones built in code.
    engine::ui::UITemplateLibrary::Get().RegisterWith(engine.Templates());
    // What the lower folders need of the higher ones, checked here.
    ProvideServices();
    // Uses the static data without capturing it and returns a reference, not a copy. The lookup
    // happens when a scene is built, and an unknown scene name gives the empty record.
    auto sceneData = [](const std::string& name) -> const SceneData& { return data.Scene(name); };
    auto& scenes = engine.Scenes();
    // Registering stores the function; nothing is built until the engine opens the scene.
    // Reopening a scene runs its function again with the same data.
    scenes.RegisterScene(gTitleScene, [=](Scene&) { BuildTitle(sceneData(gTitleScene)); });
    scenes.RegisterScene(ZelConstants::kMainSceneName, [=](Scene&) { BuildMain(sceneData(ZelConstants::kMainSceneName), data); });
    scenes.RegisterScene(ZelConstants::kTurnTableSceneName, [=](Scene&) { BuildTurnTable(sceneData(ZelConstants::kTurnTableSceneName)); });
    scenes.RegisterScene(ZelConstants::kARModelsSceneName, [=](Scene&) { BuildARModels(sceneData(ZelConstants::kARModelsSceneName)); });
    for (const std::string& name : {ZelConstants::kJigsawPuzzleSceneName, ZelConstants::kPictureRevealSceneName}) {
        // [=] copies the name into the function. A reference would dangle, because the loop's list
        // is gone when the scene is built. The comparison at build time tells the jigsaw scene
        // from the picture reveal scene.
        scenes.RegisterScene(name, [=](Scene&) { BuildGameScene(sceneData(name), data, name == ZelConstants::kJigsawPuzzleSceneName); });
    }
    return true;
}

}  // namespace zel::app
