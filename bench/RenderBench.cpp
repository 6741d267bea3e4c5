// Frame time of a globe-like scene drawn off-screen at 1280x720 (a textured sphere, a few hundred
// country patches on it, grid lines, labels), and the cost of writing a screenshot.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <filesystem>

#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderHost.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Text3D.h"

using namespace zel::engine;

namespace {

// Builds a synthetic globe and measures drawing it and saving it as a picture. OnSphere turns
// latitude and longitude into positions, Patch builds meshes from them, and GlobeScene::Build
// stacks skin, country surfaces, grid lines and labels at slightly growing radii around this one.
// Each benchmark builds its own scene, renders once before timing, and skips with the reported
// error if no render host can be made.
constexpr float kRadius = 5.0f;

// Latitude 0, longitude 0 gives (0, 0, -radius), the point facing the camera on the negative z
// axis. Longitude 90 points along +x and latitude 90 along +y.
Vec3 OnSphere(float latDeg, float lonDeg, float radius) {
    const float lat = latDeg * math::kDeg2Rad, lon = lonDeg * math::kDeg2Rad;
    return {radius * std::cos(lat) * std::sin(lon), radius * std::sin(lat), -radius * std::cos(lat) * std::cos(lon)};
}

// A latitude/longitude patch of the sphere, wound to face outwards.
std::shared_ptr<Mesh> Patch(float lat0, float lon0, float size, int steps, float radius) {
    auto mesh = std::make_shared<Mesh>("patch");
    std::vector<Vec3> v;
    std::vector<Vec2> uv;
    // Both loops include the end value, so a patch has (steps + 1) squared vertices: 12 steps give
    // 169, and 96 give 9,409.
    for (int i = 0; i <= steps; ++i)
        for (int j = 0; j <= steps; ++j) {
            v.push_back(OnSphere(lat0 + size * i / steps, lon0 + size * j / steps, radius));
            uv.push_back({static_cast<float>(j) / steps, static_cast<float>(i) / steps});
        }
    std::vector<std::uint32_t> idx;
    const auto row = static_cast<std::uint32_t>(steps + 1);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(steps); ++i)
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(steps); ++j) {
            // The corners of a cell are a (low latitude, low longitude), b (next longitude), c
            // (next latitude) and d (both). With 12 steps a row holds 13 vertices, so the first
            // cell is 0, 1, 13, 14 and yields triangles 0-13-14 and 0-14-1. Changing this order
            // flips the facing, and the country surfaces cull back faces.
            const std::uint32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
            idx.insert(idx.end(), {a, c, d, a, d, b});
        }
    mesh->SetVertices(std::move(v));
    mesh->SetUv(std::move(uv));
    mesh->SetTriangles(std::move(idx));
    return mesh;
}

struct GlobeScene {
    std::unique_ptr<Engine> engine;
    // Declared after the engine, so this reference is released before the engine is destroyed.
    std::shared_ptr<RenderHost> host;

    // Returns false when no render host could be created; only the engine exists then, and host
    // must not be used.
    bool Build(std::string* error) {
        EngineConfig config;
        config.persistPreferences = false;
        engine = std::make_unique<Engine>(config);
        host = RenderHost::Create({false, 1280, 720, "bench"}, error);
        if (!host) return false;
        GameObject* cameraObject = engine->CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform().SetLocalPosition({0, 0, -16});
        cameraObject->AddComponent<Camera>()->backgroundColor = {0.02f, 0.05f, 0.12f, 1};

        // The skin: two hemispheres with a 2048x1024 picture each.
        for (int half = 0; half < 2; ++half) {
            // The picture is a checkerboard of 64-pixel squares, 32 across and 16 down, with green
            // switching between 0.3 and 0.5.
            auto skin = std::make_shared<Texture>(2048, 1024);
            std::vector<Color> pixels(2048u * 1024u);
            for (int y = 0; y < 1024; ++y)
                for (int x = 0; x < 2048; ++x)
                    pixels[static_cast<std::size_t>(y) * 2048 + x] = {0.1f, 0.3f + 0.2f * ((x / 64 + y / 64) % 2), 0.6f, 1};
            skin->SetPixels(pixels);
            skin->Apply();
            GameObject* o = engine->CreateObject("Skin");
            o->AddComponent<MeshFilter>()->SetSharedMesh(Patch(-90, -180 + 180 * half, 180, 96, kRadius));
            auto material = std::make_shared<Material>("Globe/Skin");
            material->SetTexture(Material::kMainTexture, skin);
            o->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        }
        // Country surfaces all round the globe, each with its own colour.
        for (int i = 0; i < 240; ++i) {
            GameObject* o = engine->CreateObject("Surf");
            // Twelve latitudes (-60 to 50) by twenty longitudes (-180 to 162): i = 13 lands at
            // -50, -162. Patches are 8 degrees wide on a 10 by 18 degree spacing, so they never
            // overlap. The radius of 5.01 lifts them off the skin to avoid depth fighting.
            o->AddComponent<MeshFilter>()->SetSharedMesh(Patch(-60 + (i % 12) * 10.0f, -180 + (i / 12) * 18.0f, 8, 12, kRadius * 1.002f));
            auto material = std::make_shared<Material>("Globe/Country");
            // Red cycles through five steps and green through seven, giving 35 different colours
            // over the 240 surfaces.
            material->color = {0.3f + (i % 5) * 0.1f, 0.8f - (i % 7) * 0.08f, 0.4f, 0.85f};
            material->MakeTransparent();
            // Set after MakeTransparent, so this value stands whatever that call chose.
            material->state.cull = CullMode::Back;
            o->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        }
        // Grid: parallels and meridians.
        for (int k = -8; k <= 8; ++k) {
            auto* line = engine->CreateObject("Parallel")->AddComponent<LineRenderer>();
            std::vector<Vec3> points;
            // The last point, at 360 degrees, repeats the first and closes the ring. Segments are
            // straight, so their middles dip to about 5.02 * cos(2.5°) = 5.015, still above the
            // country surfaces at 5.01.
            for (int s = 0; s <= 72; ++s) points.push_back(OnSphere(k * 10.0f, s * 5.0f, kRadius * 1.004f));
            line->SetPositions(points);
            line->SetWidths(0.02f, 0.02f);
        }
        for (int k = 0; k < 36; ++k) {
            auto* line = engine->CreateObject("Meridian")->AddComponent<LineRenderer>();
            std::vector<Vec3> points;
            for (int s = 0; s <= 36; ++s) points.push_back(OnSphere(-90 + s * 5.0f, k * 10.0f, kRadius * 1.004f));
            line->SetPositions(points);
            line->SetWidths(0.02f, 0.02f);
        }
        // Labels on the near side.
        for (int i = 0; i < 40; ++i) {
            GameObject* o = engine->CreateObject("Label");
            // Eight latitudes by five longitudes, none more than 40 degrees from the point facing
            // the camera.
            o->GetTransform().SetLocalPosition(OnSphere(-40 + (i % 8) * 10.0f, -40 + (i / 8) * 20.0f, kRadius * 1.01f));
            auto* text = o->AddComponent<Text3D>();
            text->SetText("中华人民共和国");
            text->SetFontSize(0.3f);
            text->SetRectSize({2, 0.5f});
        }
        // The occluder has the skin's radius, so the layers above it, from 5.01 to 5.05, lie
        // outside the sphere.
        host->Renderer().SetOccluder(SceneRenderer::Occluder{{0, 0, 0}, kRadius});
        engine->StepFrames(1, 1.0f / 60.0f);
        return true;
    }
};

void BM_GlobeFrame1280x720(benchmark::State& state) {
    GlobeScene scene;
    std::string error;
    if (!scene.Build(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // An untimed first frame absorbs one-time work such as first use of the textures and meshes.
    scene.host->Render();
    for (auto _ : state) {
        scene.host->Render();
        // GL calls may return before the drawing is done; waiting here makes the time cover the
        // finished frame, not just its submission.
        glFinish();
    }
    state.counters["drawCalls"] = scene.host->Renderer().LastStats().drawCalls;
    state.counters["triangles"] = scene.host->Renderer().LastStats().triangles;
    state.counters["occluded"] = scene.host->Renderer().LastStats().occluded;
}
BENCHMARK(BM_GlobeFrame1280x720)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ScreenshotWrite1280x720(benchmark::State& state) {
    GlobeScene scene;
    std::string error;
    if (!scene.Build(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The scene is drawn once, outside the timing; the loop then writes the same file over and
    // over, and it is removed at the end.
    scene.host->Render();
    const auto file = std::filesystem::temp_directory_path() / "zel-bench-screenshot.png";
    for (auto _ : state) {
        if (!scene.host->WriteScreenshot(file, &error)) state.SkipWithError(error.c_str());
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_ScreenshotWrite1280x720)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
