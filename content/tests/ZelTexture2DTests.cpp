/*
 * Checks that PNG and JPEG bytes decode to pixels of four bytes, and that bytes which cannot be
 * decoded give null with a reason.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content/ZelTexture2D.h"
#include "engine/Files.h"

using namespace zel;

namespace {

std::string SampleFile(const std::string& relative) {
    auto bytes = zel::engine::files::ReadAll(std::filesystem::path(ZEL_SOURCE_DIR) / "data" / relative);
    EXPECT_TRUE(bytes.has_value()) << relative;
    return bytes.value_or("");
}

}  // namespace

TEST(ZelTexture2D, DecodesPngAndJpegOfTheSampleContent) {
    auto png = ZelTexture2D::Decode(SampleFile("Flags/China.png"));
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->Width(), 320);
    EXPECT_EQ(png->Height(), 240);
    // Four bytes for each pixel: 320 * 240 * 4 = 307200.
    EXPECT_EQ(png->Pixels().size(), 320u * 240u * 4u);
    auto jpeg = ZelTexture2D::Decode(SampleFile("Skins/EarlyCretaceousMapMaterial_L.jpg"));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_GT(jpeg->Width(), 0);
    // Byte 3 is the alpha of the first pixel. JPEG stores none, so the decoder has to fill it in
    // as opaque.
    EXPECT_EQ(jpeg->Pixels()[3], 255);
}

TEST(ZelTexture2D, BrokenPicturesGiveNoneWithTheReason) {
    const std::string png = SampleFile("Flags/China.png");
    const std::string jpeg = SampleFile("Skins/EarlyCretaceousMapMaterial_L.jpg");
    // The cuts keep the leading signature, 8 bytes long in a PNG, so those two rows are still
    // recognised by format and fail later, with the reason of that format.
    struct Row {
        const char* what;
        std::string bytes;
        const char* reason;
    } rows[] = {
        {"not a picture", "GIF89a....", "not a PNG or JPEG picture"},
        {"empty", "", "not a PNG or JPEG picture"},
        {"cut PNG", png.substr(0, 100), "broken PNG"},
        {"cut JPEG", jpeg.substr(0, 16), "broken JPEG"},
    };
    for (const Row& row : rows) {
        std::string error;
        EXPECT_EQ(ZelTexture2D::Decode(row.bytes, &error), nullptr) << row.what;
        EXPECT_NE(error.find(row.reason), std::string::npos) << row.what << ": " << error;
    }
}
