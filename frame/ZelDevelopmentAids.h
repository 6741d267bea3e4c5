#pragma once
// Small components for development and test scenes: a particle point cloud, the parser of
// sampled points and normals, a texture list, the target frame-rate readout, a button that
// unloads unreferenced assets and the permission-manager shell. Nothing of the app calls them;
// they act when placed in a scene or bound to a control.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/ParticleSystem.h"
#include "frame/ZelManagerBase.h"
#include "frame/ZelSingleton.h"

namespace zel::engine {
class Texture;
namespace ui {
class Text;
}
}  // namespace zel::engine

namespace zel {

// Hands a set of coloured points to the particle system on the same object.
class PointCloud : public engine::Component {
public:
    std::vector<engine::Particle> cloud;
    bool bPointsUpdated = false;

    // One particle per position, size 0.1, coloured by the colour of the same index in 8-bit
    // channels (clamped, rounded half to even); a position without a colour is white.
    void SetPoints(const std::vector<engine::Vec3>& positions, const std::vector<engine::Color>& colors);
    void OnFrame() override;
};

// Sampled points and normals from two text assets: "[x,y,z][x,y,z]..." and "(x,y,z)(x,y,z)...".
class SamplingPointsList {
public:
    std::string PositionFile;
    std::string NormalFile;
    std::vector<float> floatValPOS;
    std::vector<float> floatValNM;
    std::vector<engine::Vec3> Positions;
    std::vector<engine::Vec3> Normals;

    void GetPosFromFile();
    // A piece that is no number reads as 0; values after the last whole triple are ignored.
    void ParsePos(std::string_view text);
    void ParseNM(std::string_view text);
};

// A list of textures for a test scene; it does nothing by itself.
class TextureArray : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Texture>> ordinaryTextures;
    engine::WeakRef<engine::GameObject> objectToAddTextureTo;
};

// Shows the application's target frame rate at start.
class RokGetTargetFPS : public engine::Component {
public:
    engine::WeakRef<engine::ui::Text> myText;
    void OnStarted() override;
};

class ZelDebugUnloadUnusdAssetsButton : public engine::Component {
public:
    // Bound to a button: asks the game instance to unload unreferenced assets.
    void UnloadUnusedAssets();
};

// A manager with only its singleton; no loader template makes it.
class ZelAndroidRequestPermissionManager : public ZelManagerBase, public ZelSingleton<ZelAndroidRequestPermissionManager> {
public:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace zel
