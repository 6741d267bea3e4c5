# Runs the atlas generator into OUT_DIR and compares every file with data/HistoryAtlas/ byte for
# byte. Without the basemaps beside the checkout the test is skipped (exit code 77).
set(basemaps ${SOURCE_DIR}/../shared/data/historical-basemaps/geojson)
if(NOT EXISTS ${basemaps})
  message("no basemaps at ${basemaps}: skipped")
  cmake_language(EXIT 77)
endif()
file(REMOVE_RECURSE ${OUT_DIR})
execute_process(
  COMMAND ${GENERATOR} --source ${basemaps} --names ${SOURCE_DIR}/tools/atlas/atlas-names.tsv
          --corrections ${SOURCE_DIR}/tools/atlas/atlas-corrections.json --years ${SOURCE_DIR}/tools/atlas/atlas-years.json
          --places ${SOURCE_DIR}/data/MaroviHistoricalPlaceDataAsset.json --out ${OUT_DIR}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the atlas generator failed (${result})")
endif()
file(GLOB_RECURSE made RELATIVE ${OUT_DIR} ${OUT_DIR}/*)
file(GLOB_RECURSE committed RELATIVE ${SOURCE_DIR}/data/HistoryAtlas ${SOURCE_DIR}/data/HistoryAtlas/*)
list(SORT made)
list(SORT committed)
if(NOT made STREQUAL committed)
  message(FATAL_ERROR "the generator makes other files than data/HistoryAtlas holds; run tools/make-atlas.sh")
endif()
foreach(f IN LISTS made)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT_DIR}/${f} ${SOURCE_DIR}/data/HistoryAtlas/${f} RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${f} differs from data/HistoryAtlas/${f}; run tools/make-atlas.sh")
  endif()
endforeach()
list(LENGTH made count)
message("data/HistoryAtlas is what the generator makes (${count} files)")
