# The bridge to the platform's native side: the interface, the desktop side and the test double.
find_package(date REQUIRED)

target_sources(zel_engine PRIVATE
  NativeBridge.cpp
  DesktopNativeSide.cpp
  ScriptedNativeSide.cpp)
target_link_libraries(zel_engine PRIVATE date::date-tz)

zel_tests(engine_native_tests
  SOURCES
    tests/NativeBridgeTests.cpp
    tests/DesktopNativeSideTests.cpp
    tests/ScreenTests.cpp
    tests/ARSessionTests.cpp
  DEPS zel_engine date::date)

# Platform facts the device manager needs: the display and the AR framework's availability.
target_sources(zel_engine PRIVATE
  Screen.cpp
  ARSession.cpp)
