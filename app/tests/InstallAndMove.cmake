# Installs the build into a temporary prefix, moves the prefix elsewhere and runs the moved zelglobe
# headless from a third folder: it must find its content and generated content beside itself.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK}/installed
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${err}")
endif()
file(RENAME ${WORK}/installed ${WORK}/moved)
file(MAKE_DIRECTORY ${WORK}/elsewhere)
execute_process(COMMAND ${WORK}/moved/${BIN}/zelglobe --frames 120 --data-dir userdata
                        --settings ${WORK}/moved/${SHARE}/data/settings.sample.json
                WORKING_DIRECTORY ${WORK}/elsewhere
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE log)
file(REMOVE_RECURSE ${WORK})
set(expected
  "\\[GameStateSet\\] MAIN InProgress"                   # the content folder's scenes and records
  "PendingRemoteAssetsSize knowledgePlacesAssets is"     # the generated content host's packs
  "peak level 0\\.0*[1-9]")                              # the generated music
foreach(pattern IN LISTS expected)
  if(NOT log MATCHES "${pattern}")
    message(FATAL_ERROR "the moved installation's log lacks '${pattern}' (exit ${rc}):\n${log}")
  endif()
endforeach()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the moved installation exited ${rc}:\n${log}")
endif()
