# The layers of the architecture and the folders under src/ that make each
# one; tests/ mirrors the same folders. Every target, test program and the
# include check take their folders from here, so a new folder of a subsystem
# builds, is tested and is checked without any other list edit.
set(VELLUMAX_PLATFORM_FOLDERS platform)
set(VELLUMAX_ENGINE_FOLDERS spreadsheet)
set(VELLUMAX_ADDIN_FOLDERS host store pane explorer organizer favorites reports options)
set(VELLUMAX_DRIVER_FOLDERS driver)
set(VELLUMAX_APP_FOLDERS app)
# Folders of tests/ that belong to no layer of src/.
set(VELLUMAX_TEST_ONLY_FOLDERS support scenarios data crash attack)

set(VELLUMAX_LAYERS PLATFORM ENGINE ADDIN DRIVER APP)

# Which layers each layer's sources may include (quoted includes, by their
# first folder). The add-in sees the platform only; the engine implements it;
# the front ends see everything.
set(VELLUMAX_PLATFORM_MAY_INCLUDE PLATFORM)
set(VELLUMAX_ENGINE_MAY_INCLUDE PLATFORM ENGINE)
set(VELLUMAX_ADDIN_MAY_INCLUDE PLATFORM ADDIN)
set(VELLUMAX_DRIVER_MAY_INCLUDE PLATFORM ENGINE ADDIN DRIVER)
set(VELLUMAX_APP_MAY_INCLUDE PLATFORM ENGINE ADDIN DRIVER APP)

# Libraries beyond the standard library, by the start of their headers'
# names, and the layers that may use them.
set(VELLUMAX_LIBRARY_HEADERS Q zip pugixml expat openssl/ curl/ httplib nlohmann/ gtest/ gmock/
    benchmark/)
set(VELLUMAX_ENGINE_MAY_USE zip pugixml expat openssl/)
set(VELLUMAX_APP_MAY_USE Q)

# Stops the configuration when a folder of src/ or tests/ belongs to no layer:
# its files would otherwise silently not build.
function(vellumax_check_folders root)
  set(known)
  foreach(layer IN LISTS VELLUMAX_LAYERS)
    list(APPEND known ${VELLUMAX_${layer}_FOLDERS})
  endforeach()
  foreach(tree src tests)
    file(GLOB entries LIST_DIRECTORIES true RELATIVE ${root}/${tree} ${root}/${tree}/*)
    foreach(entry IN LISTS entries)
      if(NOT IS_DIRECTORY ${root}/${tree}/${entry})
        continue()
      endif()
      if(entry IN_LIST known OR (tree STREQUAL "tests" AND entry IN_LIST VELLUMAX_TEST_ONLY_FOLDERS))
        continue()
      endif()
      message(FATAL_ERROR "${tree}/${entry}/ belongs to no layer: add it to cmake/layers.cmake")
    endforeach()
  endforeach()
endfunction()
