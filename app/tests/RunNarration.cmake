# zelglobe narrating a country in a headless run: its subtitles reach the log, its voice sounds in
# the mix (the narration's own level, not the mix's, which the music alone can fill), and the mix
# keeps its headroom (never clipped at full scale).
# Run by ctest: cmake -DZELGLOBE=<exe> -DSAMPLE_SETTINGS=<file> -DDATA_DIR=<folder> -P RunNarration.cmake
execute_process(
  COMMAND "${ZELGLOBE}" --frames 900 --data-dir "${DATA_DIR}" --settings "${SAMPLE_SETTINGS}" --narrate-country France
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
set(log "${out}${err}")
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "zelglobe exited '${rc}': ${log}")
endif()
if(log MATCHES "no country")
  message(FATAL_ERROR "the country was not found: ${log}")
endif()
if(NOT log MATCHES "\\[Subtitle\\] [^\n]+")
  message(FATAL_ERROR "no subtitle reached the log: ${log}")
endif()
if(NOT log MATCHES "peak level ([0-9.]+), voice peak ([0-9.]+)")
  message(FATAL_ERROR "the run reports no levels: ${log}")
endif()
set(mix "${CMAKE_MATCH_1}")
set(voice "${CMAKE_MATCH_2}")
# The spoken clips peak at about -3 dBFS (0.708) at full volume.
if(voice LESS 0.3)
  message(FATAL_ERROR "the narration is silent or too quiet in the mix: voice peak ${voice}, mix peak ${mix}")
endif()
if(NOT mix LESS 0.9)
  message(FATAL_ERROR "the mix has no headroom: peak ${mix}")
endif()
message(STATUS "narration heard: voice peak ${voice}, mix peak ${mix}")
