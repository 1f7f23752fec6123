# Fails when code below ui/ includes a Qt header: the converter must run without a
# display, and the file code must stay free of the windowing toolkit.
foreach(layer services bitmap core)
  file(GLOB_RECURSE sources ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Q")
    if(hits)
      message(FATAL_ERROR "${source} includes Qt: ${hits}")
    endif()
  endforeach()
endforeach()
