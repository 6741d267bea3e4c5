#include "engine/assets/ImageCodec.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include <thread>

using namespace zel::engine;

namespace {

// A 3x2 picture whose lower-left pixel is red and upper-right is blue.
Texture Sample() {
    Texture t(3, 2);
    t.SetPixel(0, 0, Color(1, 0, 0, 1));
    t.SetPixel(1, 0, Color(0, 1, 0, 1));
    t.SetPixel(2, 0, Color(0, 0, 0, 0.5f));
    t.SetPixel(0, 1, Color(1, 1, 1, 1));
    t.SetPixel(2, 1, Color(0, 0, 1, 1));
    return t;
}

}  // namespace

TEST(ImageCodecTest, PngKeepsEveryPixelAndRowOrder) {
    Texture t = Sample();
    std::string png = image::EncodePng(t);
    ASSERT_EQ(image::DetectFormat(png), image::ImageFormat::Png);
    std::string error;
    auto back = image::Decode(png, true, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Width(), 3);
    EXPECT_EQ(back->Height(), 2);
    EXPECT_EQ(back->Rgba(), t.Rgba()) << "pixel (0, 0) is the lower-left corner in both";
}

TEST(ImageCodecTest, JpegDecodesClosePixelsBottomUp) {
    Texture t(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) t.SetPixel(x, y, y < 8 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
    std::string jpg = image::EncodeJpeg(t, 95);
    ASSERT_EQ(image::DetectFormat(jpg), image::ImageFormat::Jpeg);
    std::string error;
    auto back = image::Decode(jpg, true, &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->Width(), 16);
    Color bottom = back->GetPixel(4, 2), top = back->GetPixel(4, 13);
    EXPECT_GT(bottom.r, 0.8f);
    EXPECT_LT(bottom.b, 0.2f);
    EXPECT_GT(top.b, 0.8f);
    EXPECT_FLOAT_EQ(top.a, 1.0f);
}

TEST(ImageCodecTest, DamagedPicturesGiveAReasonNotACrash) {
    std::string png = image::EncodePng(Sample());
    std::string jpg = image::EncodeJpeg(Sample());
    struct Row {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"empty", ""},
        {"text", "hello, this is no picture"},
        {"png cut after the header", png.substr(0, 40)},
        {"jpeg cut in half", jpg.substr(0, jpg.size() / 2)},
        {"jpeg header only", jpg.substr(0, 4)},
    };
    for (const Row& row : rows) {
        std::string error;
        EXPECT_FALSE(image::Decode(row.bytes, true, &error)) << row.name;
        EXPECT_FALSE(error.empty()) << row.name;
    }
}

TEST(ImageCodecTest, ContentTexturesAreNotReadableButTheirCopiesAre) {
    std::string error;
    auto t = image::Decode(image::EncodePng(Sample()), false, &error);
    ASSERT_TRUE(t);
    LogCapture log;
    Log::SetEchoEnabled(false);
    EXPECT_EQ(t->GetPixel(0, 0), Color(0, 0, 0, 0));
    EXPECT_EQ(log.Count(LogLevel::Error, "not readable"), 1);
    auto copy = t->CreateReadableCopy();
    EXPECT_TRUE(copy->IsReadable());
    EXPECT_EQ(copy->GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(copy->GetPixel(2, 1), Color(0, 0, 1, 1));
    Log::SetEchoEnabled(true);
}

// A picture decoded only when read, or decoded now but keeping its file: the same pixels as
// Decode's, the size at once, and pixels let go and made again where the file is kept.
TEST(ImageCodecTest, DeferredAndReleasedPicturesReadTheSamePixels) {
    Texture t = Sample();
    for (const std::string& file : {image::EncodePng(t), image::EncodeJpeg(t, 95)}) {
        std::string error;
        auto eager = image::Decode(file, false, &error);
        ASSERT_TRUE(eager) << error;
        auto later = image::DecodeLater(file, "sample", false, &error);
        ASSERT_TRUE(later) << error;
        EXPECT_EQ(later->Width(), 3);
        EXPECT_EQ(later->Height(), 2);
        EXPECT_EQ(later->ByteSize(), 24u) << "known before the pixels are made";
        // Made on another thread ahead of the first read.
        auto task = later->PixelTask();
        ASSERT_TRUE(task);
        std::thread(task).join();
        EXPECT_FALSE(later->PixelTask()) << "made once";
        EXPECT_EQ(later->Rgba(), eager->Rgba());
        EXPECT_TRUE(later->ReleasePixels());
        EXPECT_EQ(later->Rgba(), eager->Rgba()) << "made again after the release";

        auto kept = image::DecodeKeepingFile(file, "sample", false, &error);
        ASSERT_TRUE(kept) << error;
        EXPECT_EQ(kept->Rgba(), eager->Rgba());
        EXPECT_TRUE(kept->ReleasePixels());
        EXPECT_EQ(kept->ByteSize(), 24u);
        EXPECT_EQ(kept->Rgba(), eager->Rgba());
        EXPECT_EQ(kept->CreateReadableCopy()->GetPixel(2, 1), eager->CreateReadableCopy()->GetPixel(2, 1));
    }
    EXPECT_FALSE(Texture(2, 2).ReleasePixels()) << "a texture without a file keeps its pixels";
}

TEST(ImageCodecTest, ADeferredPictureWhoseBodyIsDamagedReadsTransparentAndSaysSoOnce) {
    std::string png = image::EncodePng(Sample());
    std::string error;
    EXPECT_FALSE(image::DecodeLater("not a picture", "junk", false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(image::DecodeKeepingFile(png.substr(0, png.size() / 2), "cut", false, &error)) << "decoded now, it fails now";
    // The header reads; the compressed rows do not.
    std::string damaged = png;
    const std::size_t rows = damaged.find("IDAT");
    ASSERT_NE(rows, std::string::npos);
    for (std::size_t i = rows + 4; i < damaged.size() - 12; ++i) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    LogCapture log;
    auto later = image::DecodeLater(damaged, "damaged", false, &error);
    ASSERT_TRUE(later) << error;
    EXPECT_EQ(later->Rgba(), std::vector<std::uint8_t>(24, 0));
    EXPECT_EQ(log.Count(LogLevel::Warning, "picture 'damaged' does not decode"), 1);
}
