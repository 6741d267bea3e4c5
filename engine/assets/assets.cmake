# The asset-delivery layer: asset types, PNG/JPEG/WAV decoding, content packs and catalogues,
# downloads over libcurl with SHA-256 checks (OpenSSL), and the delivery system itself.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)

target_sources(zel_engine PRIVATE
  assets/AssetDelivery.cpp
  assets/AudioClip.cpp
  assets/ContentCatalog.cpp
  assets/ContentHostBuilder.cpp
  assets/ContentPack.cpp
  assets/Downloader.cpp
  assets/ImageCodec.cpp
  assets/Material.cpp
  assets/Sha256.cpp
  assets/Sprite.cpp
  assets/TextAsset.cpp
  assets/Texture.cpp
  assets/WavCodec.cpp)
target_link_libraries(zel_engine PRIVATE PNG::PNG JPEG::JPEG CURL::libcurl OpenSSL::Crypto)

if(ZEL_TESTS)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(ZEL_ENGINE_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  zel_tests(engine_asset_tests
    SOURCES
      assets/tests/AssetDeliveryTests.cpp
      assets/tests/ContentCatalogTests.cpp
      assets/tests/ContentPackTests.cpp
      assets/tests/DownloaderTests.cpp
      assets/tests/ImageCodecTests.cpp
      assets/tests/WavCodecTests.cpp
    DEPS zel_engine PkgConfig::ZEL_ENGINE_HTTPLIB)
endif()
