# Fails when a layer of src/core/ladder includes a header of a layer it must not see:
# model <- editing <- input, model <- drawing <- input.
#   cmake -DROOT=<source folder> -P check_layering.cmake
set(rules "model:editing|input|drawing" "editing:input|drawing" "drawing:editing|input")
set(failed FALSE)
foreach(rule IN LISTS rules)
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 layer)
  list(GET parts 1 banned)
  file(GLOB_RECURSE files "${ROOT}/src/core/ladder/${layer}/*.h"
                          "${ROOT}/src/core/ladder/${layer}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" hits REGEX "#include \"core/ladder/(${banned})/")
    if(hits)
      message("${f}: ${hits}")
      set(failed TRUE)
    endif()
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "a ladder layer includes a layer above it")
endif()
