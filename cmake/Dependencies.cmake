# Everything the build takes from the system, found once, here. The folders link the targets this
# file makes and never call find_package or pkg_check_modules themselves.
#
# Each dependency also names the files it was found by (a library, a key header, a tool, a font or
# driver file the app opens at run time). They are written to <build>/dependency-files.txt, which
# tools/check-packages.py maps to the Debian packages that own them: every owner must be in
# tools/debian-packages.txt or pulled in by a package listed there.

set(ZEL_DEPENDENCY_FILES_LIST "")

# zel_note_files(NAME file...): files NAME was found by.
macro(zel_note_files name)
  foreach(zel_note_file ${ARGN})
    if(zel_note_file AND EXISTS "${zel_note_file}" AND NOT IS_DIRECTORY "${zel_note_file}")
      list(APPEND ZEL_DEPENDENCY_FILES_LIST "${name}|${zel_note_file}")
    endif()
  endforeach()
endmacro()

# zel_note_target(NAME TARGET [HEADERS header...]): the library files of an imported target and the
# first match of each header under its include directories.
function(zel_note_target name target)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  set(files "")
  set(properties IMPORTED_LOCATION INTERFACE_LINK_LIBRARIES)
  get_target_property(configurations ${target} IMPORTED_CONFIGURATIONS)
  foreach(configuration IN LISTS configurations)
    if(configuration)
      list(APPEND properties IMPORTED_LOCATION_${configuration})
    endif()
  endforeach()
  foreach(property IN LISTS properties)
    get_target_property(values ${target} ${property})
    foreach(value IN LISTS values)
      if(IS_ABSOLUTE "${value}")
        list(APPEND files "${value}")
      endif()
    endforeach()
  endforeach()
  get_target_property(includes ${target} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(header IN LISTS ARG_HEADERS)
    string(MAKE_C_IDENTIFIER "ZEL_HEADER_${name}_${header}" variable)
    find_file(${variable} ${header} HINTS ${includes} NO_CACHE)
    if(NOT ${variable})
      message(FATAL_ERROR "${name}: header ${header} not found")
    endif()
    list(APPEND files "${${variable}}")
  endforeach()
  zel_note_files(${name} ${files})
  set(ZEL_DEPENDENCY_FILES_LIST "${ZEL_DEPENDENCY_FILES_LIST}" PARENT_SCOPE)
endfunction()

# zel_note_program(VARIABLE name [REQUIRED]): a tool the build runs.
function(zel_note_program variable program)
  cmake_parse_arguments(ARG "REQUIRED" "" "" ${ARGN})
  if(ARG_REQUIRED)
    find_program(${variable} ${program} REQUIRED)
  else()
    find_program(${variable} ${program})
  endif()
  zel_note_files(${program} "${${variable}}")
  set(ZEL_DEPENDENCY_FILES_LIST "${ZEL_DEPENDENCY_FILES_LIST}" PARENT_SCOPE)
endfunction()

# zel_note_data(NAME [REQUIRED] PATHS file...): files the app or the build opens by path at run time.
function(zel_note_data name)
  cmake_parse_arguments(ARG "REQUIRED" "" "PATHS" ${ARGN})
  foreach(path IN LISTS ARG_PATHS)
    if(EXISTS "${path}")
      zel_note_files(${name} "${path}")
    elseif(ARG_REQUIRED)
      message(FATAL_ERROR "${name}: ${path} not found")
    endif()
  endforeach()
  set(ZEL_DEPENDENCY_FILES_LIST "${ZEL_DEPENDENCY_FILES_LIST}" PARENT_SCOPE)
endfunction()

find_package(PkgConfig REQUIRED)
zel_note_files(pkg-config "${PKG_CONFIG_EXECUTABLE}")

# Engine core, content, globe and the SDK
find_package(Threads REQUIRED)
find_package(nlohmann_json REQUIRED)
zel_note_target(nlohmann_json nlohmann_json::nlohmann_json HEADERS nlohmann/json.hpp)
find_package(glm REQUIRED)
zel_note_target(glm glm::glm HEADERS glm/glm.hpp)
find_package(date REQUIRED)
zel_note_target(date date::date-tz HEADERS date/tz.h)
find_package(OpenSSL REQUIRED)
zel_note_target(OpenSSL OpenSSL::Crypto HEADERS openssl/evp.h)
zel_note_target(OpenSSL OpenSSL::SSL HEADERS openssl/ssl.h)
find_package(CURL REQUIRED)
zel_note_target(CURL CURL::libcurl HEADERS curl/curl.h)
# The triangulation of country surfaces and the geometry repairs of the generators.
set(CGAL_DO_NOT_WARN_ABOUT_CMAKE_BUILD_TYPE TRUE)
find_package(CGAL REQUIRED)
zel_note_target(CGAL CGAL::CGAL HEADERS CGAL/version.h gmp.h mpfr.h)

# The history atlas's database and the stand-in web service's store.
pkg_check_modules(ZEL_SQLITE REQUIRED IMPORTED_TARGET sqlite3)
zel_note_target(SQLite PkgConfig::ZEL_SQLITE HEADERS sqlite3.h)
# The stand-in web service and the tests' local web servers.
pkg_check_modules(ZEL_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
zel_note_target(cpp-httplib PkgConfig::ZEL_HTTPLIB HEADERS httplib.h)

# Pictures and sounds
find_package(PNG REQUIRED)
zel_note_target(PNG PNG::PNG HEADERS png.h)
find_package(JPEG REQUIRED)
zel_note_target(JPEG JPEG::JPEG HEADERS jpeglib.h)
pkg_check_modules(ZEL_SNDFILE REQUIRED IMPORTED_TARGET sndfile)
zel_note_target(sndfile PkgConfig::ZEL_SNDFILE HEADERS sndfile.h)

# Text
find_package(Freetype REQUIRED)
zel_note_target(Freetype Freetype::Freetype HEADERS ft2build.h)
pkg_check_modules(ZEL_HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
zel_note_target(harfbuzz PkgConfig::ZEL_HARFBUZZ HEADERS hb.h)

# The renderer: OpenGL 3.3 core through libepoxy, a window through SDL2 or an off-screen context
# through EGL's surfaceless platform.
pkg_check_modules(ZEL_GL REQUIRED IMPORTED_TARGET epoxy egl sdl2 libpng)
zel_note_target(GL PkgConfig::ZEL_GL HEADERS epoxy/gl.h EGL/egl.h)
# What the off-screen context opens at run time: the vendor-neutral EGL library, Mesa's EGL vendor
# and its software rasteriser where there is no GPU.
zel_note_data(Mesa REQUIRED PATHS
  /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/libEGL.so.1
  /usr/share/glvnd/egl_vendor.d/50_mesa.json
  /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/libEGL_mesa.so.0
  /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri/swrast_dri.so)

# The time zones of the capital clocks (read by date-tz at run time).
zel_note_data(tzdata REQUIRED PATHS /usr/share/zoneinfo/Asia/Shanghai)

# Sound output and video decoding
find_package(SDL2 REQUIRED)
zel_note_target(SDL2 SDL2::SDL2 HEADERS SDL2/SDL.h)
pkg_check_modules(ZEL_FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
zel_note_target(FFmpeg PkgConfig::ZEL_FFMPEG HEADERS libavformat/avformat.h libswscale/swscale.h)

# Fonts every text is drawn with, and the icons of the UI sprite sheet.
zel_note_data(fonts REQUIRED PATHS
  /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
  /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf)

# Tests: GoogleTest and the local web server of the test support (cpp-httplib).
if(ZEL_TESTS)
  find_package(GTest REQUIRED)
  zel_note_target(GTest GTest::gtest HEADERS gtest/gtest.h gmock/gmock.h)
  zel_note_target(GTest GTest::gmock)
  # The window test drives zelglobe on a virtual X display.
  zel_note_program(ZEL_XVFB_RUN xvfb-run)
  zel_note_program(ZEL_XAUTH xauth)
  # The checks of the package list and of the repository's file sizes.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  zel_note_files(Python3 "${Python3_EXECUTABLE}")
endif()

if(ZEL_BENCH)
  find_package(benchmark REQUIRED)
  zel_note_target(benchmark benchmark::benchmark HEADERS benchmark/benchmark.h)
  # The R-tree peer of the country search benchmark (Boost.Geometry, header only).
  find_path(ZEL_BOOST_GEOMETRY boost/geometry.hpp REQUIRED)
  zel_note_files(Boost "${ZEL_BOOST_GEOMETRY}/boost/geometry.hpp")
endif()

# Tools the build runs to make the sample content (each optional: without one its output is missing).
zel_note_program(ZEL_FFMPEG_TOOL ffmpeg)
zel_note_program(ZEL_FLUIDSYNTH fluidsynth)
set(ZEL_SOUNDFONT /usr/share/sounds/sf2/TimGM6mb.sf2)
set(ZEL_FREEDESKTOP_SOUNDS /usr/share/sounds/freedesktop/stereo)
zel_note_data(sounds PATHS ${ZEL_SOUNDFONT} ${ZEL_FREEDESKTOP_SOUNDS}/complete.oga)
if(ZEL_SAMPLE_CONTENT)
  zel_note_program(ZEL_ESPEAK espeak-ng)
endif()

if(ZEL_FUZZ)
  # libFuzzer and the sanitizer runtimes of clang.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.fuzzer-x86_64.a
                  OUTPUT_VARIABLE zel_fuzzer_runtime OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  zel_note_files(libFuzzer "${zel_fuzzer_runtime}")
endif()
zel_note_files(compiler "${CMAKE_CXX_COMPILER}")
zel_note_files(ninja "${CMAKE_MAKE_PROGRAM}")

list(REMOVE_DUPLICATES ZEL_DEPENDENCY_FILES_LIST)
list(JOIN ZEL_DEPENDENCY_FILES_LIST "\n" zel_dependency_text)
file(WRITE ${CMAKE_BINARY_DIR}/dependency-files.txt "# dependency|file, written by cmake/Dependencies.cmake\n${zel_dependency_text}\n")
