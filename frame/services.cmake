# Frame services: native bridges, utilities and the server clock, stored preferences and the
# device manager. Included from this folder's CMakeLists.txt after zel_frame is declared.

target_sources(zel_frame PRIVATE
  SubtractiveRandom.cpp
  ListExtensions.cpp
  ZelExtensions.cpp
  ZelUtils.cpp
  ZelUtilityPlugin.cpp
  ZelWechatPlugin.cpp
  ZelNotificationsPlugin.cpp
  ZelSpeechToTextPlugin.cpp
  DeviceNativeTTS.cpp
  ZelTimeUtil.cpp
  ZelDateTimeText.cpp
  ZelPlayerPrefUtils.cpp
  ZelPreferenceManager.cpp
  ZelDeviceManager.cpp)
target_link_libraries(zel_frame PUBLIC zel_engine zel_sdk PRIVATE OpenSSL::Crypto)

zel_tests(frame_services_tests
  SOURCES
    tests/SubtractiveRandomTests.cpp
    tests/ListExtensionsTests.cpp
    tests/ZelExtensionsTests.cpp
    tests/ZelUtilsTests.cpp
    tests/ZelUtilityPluginTests.cpp
    tests/ZelWechatPluginTests.cpp
    tests/DeviceNativeTTSTests.cpp
    tests/ZelPlayerPrefUtilsTests.cpp
    tests/ZelPreferenceManagerTests.cpp
    tests/ZelDeviceManagerTests.cpp
    tests/ZelPlaceWindowPropertiesTests.cpp
    tests/ZelTimeUtilTests.cpp
    tests/ZelDateTimeTextTests.cpp
  DEPS zel_frame zel_test_support)
