# Adds every child folder that brings its own CMakeLists.txt, so each subsystem adds its tests,
# benchmarks or fuzz targets without touching the parent.
function(add_child_folders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
