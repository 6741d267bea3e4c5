# Shared build settings and the two helpers every folder uses.

add_library(zel_warnings INTERFACE)

# Every test executable carries the debug information of the libraries it links: kept compressed,
# a build tree takes a third of the disk (ld and gdb read the compressed sections as they are).
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
check_cxx_compiler_flag(-gz=zlib ZEL_COMPILER_COMPRESSES_DEBUG)
check_linker_flag(CXX -Wl,--compress-debug-sections=zlib ZEL_LINKER_COMPRESSES_DEBUG)
if(ZEL_COMPILER_COMPRESSES_DEBUG AND ZEL_LINKER_COMPRESSES_DEBUG)
  add_compile_options(-gz=zlib)
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()
target_compile_options(zel_warnings INTERFACE -Wall -Wextra)

if(ZEL_SANITIZE)
  # GCC's "undefined" leaves out float-cast-overflow (a double too large for an int): asked for too.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# zel_library(NAME SOURCES... DEPS ...): one library target per folder, headers
# included as "folder/Header.h" from the project root.
function(zel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE zel_warnings)
endfunction()

# zel_tests(NAME SOURCES... DEPS ...): a GoogleTest executable registered with CTest.
function(zel_tests name)
  if(NOT ZEL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock zel_warnings)
  target_compile_definitions(${name} PRIVATE ZEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "ZEL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
