# zelglobe given a settings file nested 100,000 levels deep exits 2 and says why, without
# recursing over it. Run by ctest: cmake -DZELGLOBE=<exe> -P RunWithDeepSettings.cmake
string(RANDOM LENGTH 12 suffix)
set(work "$ENV{TMPDIR}")
if(NOT work)
  set(work "/tmp")
endif()
set(work "${work}/zel-deep-settings-${suffix}")
file(MAKE_DIRECTORY "${work}")
string(REPEAT "[" 100000 open)
string(REPEAT "]" 100000 close)
file(WRITE "${work}/settings.json" "{\"appId\": ${open}${close}}")
execute_process(
  COMMAND "${ZELGLOBE}" --frames 1 --settings "${work}/settings.json" --data-dir "${work}/data"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
file(REMOVE_RECURSE "${work}")
if(NOT rc STREQUAL "2")
  message(FATAL_ERROR "zelglobe should exit 2, gave '${rc}': ${err}")
endif()
if(NOT err MATCHES "settings.json' nests arrays and objects deeper than")
  message(FATAL_ERROR "zelglobe should name the reason, said: ${err}")
endif()
