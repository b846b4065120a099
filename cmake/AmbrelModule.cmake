# A module is one folder of sources built as its own static library, so that a
# fault in one module never stops the others from building. Its tests live in
# the mirrored folder under tests/ and become one test program.
#
#   ambrel_module(<name> DIR <folder>... [RECURSIVE] [MATCH <regex>] [EXCLUDE <regex>]
#                 [DEPS <modules or targets>...])
#
# MATCH keeps only the files whose name matches; EXCLUDE drops those that do
# (two modules may share folders, split by file name).
#
# The layer (core, platform, shared, app) is the first component of the folder;
# each layer's aggregate target links all of its modules.
function(ambrel_module name)
  cmake_parse_arguments(M "RECURSIVE" "MATCH;EXCLUDE" "DIR;DEPS" ${ARGN})
  if(M_RECURSIVE)
    set(glob_kind GLOB_RECURSE)
  else()
    set(glob_kind GLOB)
  endif()
  set(srcs "")
  set(tsrcs "")
  foreach(dir IN LISTS M_DIR)
    file(${glob_kind} found CONFIGURE_DEPENDS
         ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND srcs ${found})
    file(${glob_kind} found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
    list(APPEND tsrcs ${found})
  endforeach()
  foreach(var srcs tsrcs)
    if(M_MATCH)
      list(FILTER ${var} INCLUDE REGEX "${M_MATCH}")
    endif()
    if(M_EXCLUDE)
      list(FILTER ${var} EXCLUDE REGEX "${M_EXCLUDE}")
    endif()
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ambrel_base ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ambrel_base ${M_DEPS})
  endif()

  list(GET M_DIR 0 first_dir)
  string(REGEX MATCH "^[^/]+" layer "${first_dir}")
  set_property(GLOBAL APPEND PROPERTY AMBREL_MODULES_${layer} ${name})

  if(AMBREL_TESTS)
    if(tsrcs)
      add_executable(test_${name} ${tsrcs})
      target_link_libraries(test_${name} PRIVATE ${name} ambrel_testsupport GTest::gmock)
      add_test(NAME ${name} COMMAND test_${name})
      set_tests_properties(${name} PROPERTIES
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/tests/data
        ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/testhome;AMBREL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;AMBREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    endif()
  endif()
endfunction()

# The aggregate target of a layer: every module of that layer.
function(ambrel_layer layer)
  get_property(mods GLOBAL PROPERTY AMBREL_MODULES_${layer})
  add_library(ambrel_${layer} INTERFACE)
  target_link_libraries(ambrel_${layer} INTERFACE ${mods})
endfunction()
