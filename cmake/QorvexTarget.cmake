# qorvex_sources(VAR dir... [INCLUDE regex] [EXCLUDE regex]): every .cpp below the folders.
# New files join their target without editing this file.
function(qorvex_sources out)
  cmake_parse_arguments(ARG "" "INCLUDE;EXCLUDE" "" ${ARGN})
  set(files "")
  foreach(dir ${ARG_UNPARSED_ARGUMENTS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  if(ARG_INCLUDE)
    list(FILTER files INCLUDE REGEX "${ARG_INCLUDE}")
  endif()
  if(ARG_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Our own code: rooted includes, warnings as errors.
function(qorvex_target target)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
endfunction()
