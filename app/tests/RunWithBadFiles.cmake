# zelglobe given a broken file it cannot start without exits 2 and says why, never aborts:
#   CASE=deep-settings  a settings file nested 100,000 levels deep
#   CASE=scene-data     scene data (Editor/Scenes.json) whose "titleScene" is a number
# Run by ctest: cmake -DZELGLOBE=<exe> -DSAMPLE_SETTINGS=<file> -DCASE=<case> -P RunWithBadFiles.cmake
string(RANDOM LENGTH 12 suffix)
set(work "$ENV{TMPDIR}")
if(NOT work)
  set(work "/tmp")
endif()
set(work "${work}/zel-bad-files-${suffix}")
file(MAKE_DIRECTORY "${work}/content/Editor")
if(CASE STREQUAL "deep-settings")
  string(REPEAT "[" 100000 open)
  string(REPEAT "]" 100000 close)
  file(WRITE "${work}/settings.json" "{\"appId\": ${open}${close}}")
  set(expected "settings.json' nests arrays and objects deeper than")
elseif(CASE STREQUAL "scene-data")
  file(COPY_FILE "${SAMPLE_SETTINGS}" "${work}/settings.json")
  file(WRITE "${work}/content/Editor/Scenes.json" "{\"titleScene\": 5, \"scenes\": {}}")
  set(expected "Scenes.json: titleScene should be a text, not a whole number")
else()
  message(FATAL_ERROR "unknown CASE '${CASE}'")
endif()
execute_process(
  COMMAND "${ZELGLOBE}" --frames 1 --settings "${work}/settings.json" --data-dir "${work}/data"
          --content-dir "${work}/content" --generated-dir "${work}/generated"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
file(REMOVE_RECURSE "${work}")
if(NOT rc STREQUAL "2")
  message(FATAL_ERROR "zelglobe should exit 2, gave '${rc}': ${err}")
endif()
string(FIND "${err}" "${expected}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "zelglobe should say '${expected}', said: ${err}")
endif()
