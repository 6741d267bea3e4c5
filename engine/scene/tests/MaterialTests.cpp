/*
 * Checks what users of a material rely on: a copy holds its own property values while pointing at
 * the same textures, a property nobody set reads as a default, and turning transparent changes
 * blending, depth writes and queue together. Each test builds its own materials, so no state
 * passes from one to the next.
 */
#include "engine/assets/Material.h"

#include <gtest/gtest.h>

namespace zel::engine {
namespace {

TEST(Material, CopyIsAnIndependentPropertySetSharingTextures) {
    auto texture = std::make_shared<Texture>(2, 2);
    Material shared("Unlit/Color");
    shared.name = "CountryColored";
    shared.color = {1, 0, 0, 1};
    shared.SetFloat("_ZoomLevel", 0.25f);
    shared.SetInt("_Stencil", 3);
    shared.SetColor("_TintColor", {0, 1, 0, 0.5f});
    shared.SetVector("_MainTex_ST", {1, 1, 0, 0});
    shared.SetTexture(Material::kMainTexture, texture);
    shared.renderQueue = 3100;

    // All the properties set above except the name are now overwritten on the copy with different
    // values, so storage shared by the two would show as a changed value in the original.
    Material copy = shared;
    copy.color.a = 0.2f;
    copy.SetFloat("_ZoomLevel", 0.9f);
    copy.SetInt("_Stencil", 7);
    copy.SetColor("_TintColor", {0, 0, 1, 1});
    copy.SetVector("_MainTex_ST", {2, 2, 0, 0});
    copy.SetTexture(Material::kMainTexture, nullptr);
    copy.renderQueue = 2000;

    EXPECT_EQ(shared.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(shared.GetFloat("_ZoomLevel"), 0.25f);
    EXPECT_EQ(shared.GetInt("_Stencil"), 3);
    EXPECT_EQ(shared.GetColor("_TintColor"), (Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(shared.GetVector("_MainTex_ST"), Vec4(1, 1, 0, 0));
    EXPECT_EQ(shared.MainTexture(), texture);
    EXPECT_EQ(shared.renderQueue, 3100);
    EXPECT_EQ(copy.name, "CountryColored") << "copies keep the name the country layer compares";
    EXPECT_TRUE(copy.HasTexture(Material::kMainTexture)) << "an emptied slot is still a slot";
    EXPECT_EQ(copy.MainTexture(), nullptr);
}

TEST(Material, MissingPropertiesReadAsDefaultsAndTheMainColourIsAProperty) {
    Material m;
    EXPECT_FALSE(m.HasFloat("_Alpha"));
    EXPECT_EQ(m.GetFloat("_Alpha"), 0.0f);
    EXPECT_FALSE(m.HasInt("_Stencil"));
    EXPECT_FALSE(m.HasColor("_TintColor"));
    EXPECT_EQ(m.GetColor("_TintColor"), (Color{1, 1, 1, 1}));
    EXPECT_FALSE(m.HasTexture(Material::kMainTexture));

    EXPECT_TRUE(m.HasColor(Material::kColor));
    m.SetColor(Material::kColor, {0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(m.color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    // The missing _TintColor was read earlier, so a single name here also shows that reading an
    // absent colour does not add it to the set.
    EXPECT_EQ(m.ColorNames(), std::vector<std::string>{Material::kColor});
}

TEST(Material, TransparentMaterialsBlendWithoutDepthWritesInTheTransparentQueue) {
    Material m;
    EXPECT_FALSE(m.IsTransparent());
    m.MakeTransparent();
    EXPECT_TRUE(m.IsTransparent());
    EXPECT_EQ(m.state.blend, BlendMode::Alpha);
    EXPECT_FALSE(m.state.depthWrite);
    EXPECT_EQ(m.renderQueue, RenderQueue::kTransparent);
    // The queue is first put past the transparent one, so a second call that assigned the queue
    // without comparing would pull the material back.
    m.renderQueue = RenderQueue::kOverlay;
    m.MakeTransparent(BlendMode::Additive);
    EXPECT_EQ(m.renderQueue, RenderQueue::kOverlay) << "a later queue is kept";
}

}  // namespace
}  // namespace zel::engine
