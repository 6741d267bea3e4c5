# zelglobe on a phone held upright: the script agrees to the consent, switches to the primordial
# theme and asks for a dinosaur's card, taps its roar button and closes it. The log names each
# window as it opens, and no screen is reported as not registered.
# Run by ctest: cmake -DZELGLOBE=<exe> -DSAMPLE_SETTINGS=<file> -DSCRIPT=<file> -DDATA_DIR=<folder>
#   [-DSCREENSHOT=<file>] -P RunDinosaurCard.cmake
file(REMOVE_RECURSE "${DATA_DIR}")
set(args --frames 620 --size 750x1334 --data-dir "${DATA_DIR}" --settings "${SAMPLE_SETTINGS}" --input "${SCRIPT}")
if(SCREENSHOT)
  list(APPEND args --screenshot "${SCREENSHOT}")
endif()
execute_process(COMMAND "${ZELGLOBE}" ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 150)
set(log "${out}${err}")
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "zelglobe exited '${rc}': ${log}")
endif()
# The primordial theme's screen-space overlay panel is made with the primordial earth's screens,
# not here; any other screen reported as not registered fails the run.
string(REGEX MATCHALL "[^\n]*not registered[^\n]*" unregistered "${log}")
foreach(line IN LISTS unregistered)
  if(NOT line MATCHES "Main_Home_PrimordialThemeScreenSpaceOverlays_Panel")
    message(FATAL_ERROR "a screen is not registered: ${line}")
  endif()
endforeach()
foreach(line
    "\\[Windows\\] opened Phone_Common_OverlayScrollMessage_Window"
    "switching to theme 3"
    "asking for the card of the dinosaur 'Plateosaurus'"
    "\\[Windows\\] opened Phone_Main_OverlayDinosaurCard_Window"
    "\\[Card\\] roar of 'Plateosaurus' toggled"
    "\\[UI\\] window 'Phone_Main_OverlayDinosaurCard_Window' closes")
  if(NOT log MATCHES "${line}")
    message(FATAL_ERROR "the log lacks '${line}': ${log}")
  endif()
endforeach()
message(STATUS "the dinosaur card opened, roared and closed")
