# A module is one folder of sources built as its own static library, so that a
# fault in one module never stops the others from building. Its tests live in
# the mirrored folder under tests/ and become one test program.
#
#   ambrel_module(<name> DIR <folder> [DEPS <modules or targets>...]
#                 [TEST_DIRS <folders>...] [TEST_DEPS <modules>...] [FONTS])
#
# TEST_DIRS: the tests of these folders' modules (the mirrored folders under
# tests/) join this module's test program instead of making programs of their
# own; declare the module before those modules.
#
# TEST_DEPS are linked into the module's test program only: a test may store
# what it checks through a module above the one under test. FONTS: the tests
# measure or draw text, so they see only the fonts the program is installed
# with (tests/data/fonts), which keeps layouts the same on every machine.
#
# A module is the whole of one folder (not its sub-folders, which are modules
# of their own); scripts/check-structure holds the tree to that.
#
# The layer (core, platform, shared, app) is the first component of the folder;
# each layer's aggregate target links all of its modules.
function(ambrel_module name)
  cmake_parse_arguments(M "FONTS" "DIR" "DEPS;TEST_DEPS;TEST_DIRS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${M_DIR}/*.cpp ${PROJECT_SOURCE_DIR}/${M_DIR}/*.c)
  file(GLOB hdrs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${M_DIR}/*.h)
  get_property(taken GLOBAL PROPERTY AMBREL_TEST_DIRS_TAKEN)
  set(tsrcs "")
  if(NOT M_DIR IN_LIST taken)
    file(GLOB tsrcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${M_DIR}/*.cpp)
  endif()
  foreach(dir IN LISTS M_TEST_DIRS)
    file(GLOB more CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
    list(APPEND tsrcs ${more})
    set_property(GLOBAL APPEND PROPERTY AMBREL_TEST_DIRS_TAKEN ${dir})
  endforeach()
  if(M_TEST_DIRS)
    # In the order of their names, whatever their folder: the test files are
    # batched as they were in one folder (see ambrel_test_batches).
    set(keyed "")
    foreach(f IN LISTS tsrcs)
      get_filename_component(base ${f} NAME)
      list(APPEND keyed "${base}|${f}")
    endforeach()
    list(SORT keyed)
    list(TRANSFORM keyed REPLACE "^[^|]*\\|" "")
    set(tsrcs ${keyed})
  endif()
  if(srcs)
    if(AMBREL_SHARED_MODULES)
      add_library(${name} SHARED ${srcs})
      install(TARGETS ${name} LIBRARY DESTINATION lib/ambrel)
    else()
      add_library(${name} STATIC ${srcs})
    endif()
    target_link_libraries(${name} PUBLIC ambrel_base ${M_DEPS})
    target_precompile_headers(${name} REUSE_FROM ambrel_pch)
    ambrel_module_batches(${name} ${srcs})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ambrel_base ${M_DEPS})
  endif()

  # What the structure check (scripts/check-structure) reads: the module's
  # files and the modules it names as dependencies.
  set(record "{\"name\": \"${name}\", \"deps\": [")
  set(sep "")
  foreach(dep IN LISTS M_DEPS)
    string(APPEND record "${sep}\"${dep}\"")
    set(sep ", ")
  endforeach()
  string(APPEND record "], \"files\": [")
  set(sep "")
  foreach(f IN LISTS srcs hdrs)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${f})
    string(APPEND record "${sep}\"${rel}\"")
    set(sep ", ")
  endforeach()
  string(APPEND record "], \"tests\": [")
  set(sep "")
  foreach(f IN LISTS tsrcs)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${f})
    string(APPEND record "${sep}\"${rel}\"")
    set(sep ", ")
  endforeach()
  string(APPEND record "]}")
  set_property(GLOBAL APPEND PROPERTY AMBREL_MODULE_RECORDS "${record}")
  set_property(GLOBAL APPEND PROPERTY AMBREL_HEADERS ${hdrs})

  string(REGEX MATCH "^[^/]+" layer "${M_DIR}")
  set_property(GLOBAL APPEND PROPERTY AMBREL_MODULES_${layer} ${name})

  if(AMBREL_TESTS)
    _ambrel_test_program(${name} "${M_FONTS}" "${tsrcs}" ${name} ${M_TEST_DEPS})
  endif()
endfunction()

# A test program of tests that no one module's program holds: those that
# need several modules of one level together (the command families drawn in
# one graph, say), which would otherwise make each of those modules' own
# programs link all the others.
#
#   ambrel_test_program(<name> DIR <folder under tests/> DEPS <modules>... [FONTS])
#
# The program is test_<name>, the test <name>, run as a module's.
function(ambrel_test_program name)
  cmake_parse_arguments(P "FONTS" "DIR" "DEPS" ${ARGN})
  if(NOT AMBREL_TESTS)
    return()
  endif()
  file(GLOB tsrcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${P_DIR}/*.cpp)
  _ambrel_test_program(${name} "${P_FONTS}" "${tsrcs}" ${P_DEPS})
endfunction()

# Test programs too long to run as one test in the sanitizer suite (its
# timeout is 600 s), each with the gtest filters of its parts: every part
# runs as a test of its own, <name>_partN, beside the test <name> of the
# rest. The program knows its variables by itself (ambrel_write_test_environments),
# so a part runs as the whole does.
set(AMBREL_TEST_PARTS
  app_commandfamilies "UnreadableReferences.*"
  app_commandfamilies "UnreadableSettings.*:DegenerateData.*:Gallery.*")

function(_ambrel_test_parts name)
  set(parts ${AMBREL_TEST_PARTS})
  set(rest "")
  set(k 0)
  while(parts)
    list(POP_FRONT parts program filter)
    if(NOT program STREQUAL name)
      continue()
    endif()
    math(EXPR k "${k} + 1")
    add_test(NAME ${name}_part${k} COMMAND test_${name} --gtest_filter=${filter})
    set_tests_properties(${name}_part${k} PROPERTIES WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/tests/data)
    if(rest)
      string(APPEND rest ":")
    endif()
    string(APPEND rest "${filter}")
  endwhile()
  if(rest)
    add_test(NAME ${name} COMMAND test_${name} --gtest_filter=-${rest})
  else()
    add_test(NAME ${name} COMMAND test_${name})
  endif()
endfunction()

# test_<name> of the sources, linking the libraries given, registered as the
# test <name> with the environment every test program runs in.
function(_ambrel_test_program name fonts tsrcs)
  if(NOT AMBREL_MODULE_TESTS)
    ambrel_tests_skipped_by_asan(tsrcs ${tsrcs})
  endif()
  if(NOT tsrcs)
    return()
  endif()
  add_executable(test_${name} ${tsrcs})
  target_link_libraries(test_${name} PRIVATE ${ARGN} ambrel_testsupport GTest::gmock)
  ambrel_test_optimisation(test_${name})
  target_precompile_headers(test_${name} REUSE_FROM ambrel_testsupport)
  ambrel_test_batches(test_${name})
  _ambrel_test_parts(${name})
  set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/tests/data)
  set_property(GLOBAL APPEND PROPERTY AMBREL_TEST_PROGRAMS ${name})
  ambrel_test_environment(${name}
    "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/testhome"
    "AMBREL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
    "AMBREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(fonts)
    ambrel_test_environment(${name} "FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/tests/data/fonts/fonts.conf")
  endif()
endfunction()

# Variables a module's test runs with (VAR=value each): ctest sets them, and
# the test program knows them too (ambrel_write_test_environments), so that
# it runs by hand from any folder as it does under ctest; a variable the
# caller has set wins. A later value of a variable wins over an earlier one.
function(ambrel_test_environment name)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${ARGN})
  set_property(GLOBAL APPEND PROPERTY AMBREL_TEST_ENVIRONMENT_${name} ${ARGN})
endfunction()

# Gives every test program its environment as a table of "VAR=value" texts
# (ambrelTestEnvironment, read by tests/support/TestMain.cpp): written by the
# build once every program and variable is known, each in its own small file
# so that no test file is compiled with a path of this build in it.
function(ambrel_write_test_environments)
  get_property(programs GLOBAL PROPERTY AMBREL_TEST_PROGRAMS)
  foreach(name IN LISTS programs)
    get_property(vars GLOBAL PROPERTY AMBREL_TEST_ENVIRONMENT_${name})
    set(rows "")
    foreach(v IN LISTS vars)
      string(REPLACE "\\" "\\\\" v "${v}")
      string(REPLACE "\"" "\\\"" v "${v}")
      string(APPEND rows "    \"${v}\",\n")
    endforeach()
    set(out ${CMAKE_BINARY_DIR}/generated/test_${name}_environment.cpp)
    file(GENERATE OUTPUT ${out} CONTENT
         "// Written by the build (cmake/AmbrelModule.cmake): the variables test_${name} runs with.\nextern const char* const ambrelTestEnvironment[];\nconst char* const ambrelTestEnvironment[] = {\n${rows}    nullptr,\n};\n")
    target_sources(test_${name} PRIVATE ${out})
    set_source_files_properties(${out} TARGET_DIRECTORY test_${name} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# A library of test helpers that several modules' test programs share: the
# sources of one folder under tests/ (not a module's mirrored test folder),
# linked with what the helpers use. It stands below the tests that use it: a
# test program links it through TEST_DEPS, and it links none of the modules
# whose tests use it, so that one module's tests never drag another module in
# through a helper.
#
#   ambrel_test_support(<name> DIR <folder under tests/> DEPS <modules>...)
function(ambrel_test_support name)
  cmake_parse_arguments(S "" "DIR" "DEPS" ${ARGN})
  if(NOT AMBREL_TESTS)
    return()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${S_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC ${S_DEPS} ambrel_testsupport GTest::gmock)
  ambrel_test_optimisation(${name})
  target_precompile_headers(${name} REUSE_FROM ambrel_testsupport)
endfunction()

# Of the test files given, those that hold a test AddressSanitizer leaves out
# (one that skips under it, or is compiled only without it): they are what a build
# without the module tests (AMBREL_MODULE_TESTS off) still runs.
function(ambrel_tests_skipped_by_asan out)
  set(kept "")
  foreach(f IN LISTS ARGN)
    file(STRINGS ${f} hits REGEX "__SANITIZE_ADDRESS__|__has_feature\\(address_sanitizer\\)" LIMIT_COUNT 1)
    if(hits)
      list(APPEND kept ${f})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# Test programs are compiled at -O0 whatever the build type: the code under
# test is the module's library, built as it ships; optimising the test code
# itself (GoogleTest's expanded assertions) costs a third of its compile time
# at -O1 and a little more at -O2, and buys nothing: the suite's time is spent
# in the libraries. Appended last, so it wins over the build type's.
#
# GoogleTest guards its assertions against a dangling else (`if (c)
# EXPECT_EQ(a, b) << why;` is sound), and GCC 12 as Debian 12 ships it warns
# at every such line all the same; with warnings as errors that stops the
# build, so the warning is off in tests.
function(ambrel_test_optimisation target)
  target_compile_options(${target} PRIVATE -O0)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-dangling-else)
  endif()
endfunction()

# A test file spends most of its compile time reading the module's headers and
# expanding the same GoogleTest templates as its neighbours: compiled in
# batches (AMBREL_UNITY_BATCH_SIZE files to a translation unit, 16 by
# default), the test programs take well under half the processor time. The
# files of one batch share a scope, so names in a test file's anonymous
# namespace have to be unique within its test program. GCC takes a type of an
# anonymous namespace in an included file for one in a header, which is what
# -Wsubobject-linkage is about; here every included file is a main file.
function(ambrel_test_batches target)
  if(AMBREL_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${AMBREL_UNITY_BATCH_SIZE})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# A module's files read mostly the same headers (a class split over several
# files, its neighbours' headers): compiled in batches, each header is parsed
# once per batch instead of once per file. The batch takes files in folder
# order, so the files of one class land together. File-local names must be
# unique within a module for this, as in the test programs.
# The files listed in cmake/UnityAlone.txt still share a file-local name with a
# neighbour and are kept out of the batches. A line of several files is a
# batch of its own: files that clash with their neighbours but not with each
# other, compiled as one translation unit (a file compiled alone spends most
# of its time reading the module's headers, as a batch does once).
function(ambrel_module_batches target)
  if(AMBREL_UNITY_MODULES)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${AMBREL_UNITY_BATCH_SIZE})
    file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/UnityAlone.txt lines REGEX "^[^#]")
    set(rels "")
    foreach(src IN LISTS ARGN)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
      list(APPEND rels ${rel})
    endforeach()
    set(n 0)
    foreach(line IN LISTS lines)
      separate_arguments(listed UNIX_COMMAND "${line}")
      # Only the files of the line that this module still has.
      set(group "")
      foreach(rel IN LISTS listed)
        if(rel IN_LIST rels)
          list(APPEND group ${rel})
        endif()
      endforeach()
      if(NOT group)
        continue()
      endif()
      set(text "")
      foreach(rel IN LISTS group)
        set_source_files_properties(${PROJECT_SOURCE_DIR}/${rel} TARGET_DIRECTORY ${target}
                                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        string(APPEND text "#include \"${PROJECT_SOURCE_DIR}/${rel}\"\n")
      endforeach()
      list(LENGTH group count)
      if(count GREATER 1)
        math(EXPR n "${n} + 1")
        set(batch ${CMAKE_BINARY_DIR}/unity_alone/${target}_${n}.cxx)
        file(CONFIGURE OUTPUT ${batch} CONTENT "${text}")
        foreach(rel IN LISTS group)
          set_source_files_properties(${PROJECT_SOURCE_DIR}/${rel} TARGET_DIRECTORY ${target}
                                      PROPERTIES HEADER_FILE_ONLY ON)
        endforeach()
        target_sources(${target} PRIVATE ${batch})
        set_source_files_properties(${batch} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# The aggregate target of a layer: every module of that layer.
function(ambrel_layer layer)
  get_property(mods GLOBAL PROPERTY AMBREL_MODULES_${layer})
  add_library(ambrel_${layer} INTERFACE)
  target_link_libraries(ambrel_${layer} INTERFACE ${mods})
endfunction()

# Writes every module's record to <build>/ambrel-modules.json for the
# structure check (module graph without cycles, includes only along it).
function(ambrel_write_module_records)
  get_property(records GLOBAL PROPERTY AMBREL_MODULE_RECORDS)
  list(JOIN records ",\n " body)
  file(WRITE ${CMAKE_BINARY_DIR}/ambrel-modules.json "[\n ${body}\n]\n")
endfunction()

# Compiles every header of the program on its own (twice in one translation
# unit, so a missing include guard shows too) and all of them together in one
# translation unit, so a header that leans on what its includer happened to
# include, or two classes of one name, fail the build.
#
# A header's file spends its time reading the headers it includes, ours and
# the standard library's. A few sets of them are precompiled for the check,
# and each file is compiled with the largest set all of whose files it reads
# anyway and that does not hold the header under check (found by
# preprocessing it first: scripts/header-check-unit), so what it sees and
# what it lacks are as without them. A set is the header named (with what it
# includes) or a list of standard headers; they are what the check's files
# read most, weighed by their compile time. A file that reads no set whole is
# compiled as before.
set(AMBREL_HEADER_CHECK_DEFAULT_SETS
  "platform/UI/View.h"
  "platform/PropertyList/PropertyList.h"
  "shared/Support/Misc/Container/VQValue.h"
  "shared/Support/DragSupport/VQDraggableEntry.h"
  "app/Model/CommandBase/DataDrawingCommand.h"
  "shared/Arrays/Storage/VQArrayHandle.h"
  "shared/VQExpression/Handlers/VQExprArray.h"
  "app/Model/Columns/AmbrelColumn.h"
  "app/Settings/InputControllers/KRInputController.h"
  "shared/Quartz/VQDrawingGroup.h"
  "<compare> <concepts> <cstdint> <cstdio> <cstdlib> <initializer_list> <iosfwd> <new> <string> <string_view> <type_traits>"
  "<climits> <compare> <concepts> <cstdint> <cstdio> <cstdlib> <exception> <initializer_list> <iosfwd> <memory> <new> <ostream> <stdexcept> <string> <string_view> <system_error> <tuple> <type_traits> <typeinfo>"
  "<algorithm> <climits> <cmath> <compare> <concepts> <cstdint> <cstdio> <cstdlib> <exception> <initializer_list> <iosfwd> <limits> <memory> <new> <optional> <ostream> <stdexcept> <string> <string_view> <system_error> <tuple> <type_traits> <typeinfo> <vector>"
  "<array> <climits> <compare> <concepts> <cstdint> <cstdio> <cstdlib> <exception> <functional> <initializer_list> <iosfwd> <memory> <new> <ostream> <stdexcept> <string> <string_view> <system_error> <tuple> <type_traits> <typeinfo> <unordered_map> <vector>"
  "<algorithm> <array> <atomic> <climits> <cmath> <compare> <concepts> <cstddef> <cstdint> <cstdio> <cstdlib> <exception> <functional> <initializer_list> <iosfwd> <limits> <map> <memory> <new> <optional> <ostream> <set> <stdexcept> <string> <string_view> <system_error> <tuple> <type_traits> <typeinfo> <unordered_map> <unordered_set> <utility> <variant> <vector>"
  )
set(AMBREL_HEADER_CHECK_SETS ${AMBREL_HEADER_CHECK_DEFAULT_SETS}
    CACHE STRING "Headers precompiled for the header check, one set to a text")
# A set kept in the cache from before its header moved would stop the build:
# such a cache takes the default sets again.
foreach(set IN LISTS AMBREL_HEADER_CHECK_SETS)
  if(NOT set MATCHES "^<" AND NOT EXISTS "${PROJECT_SOURCE_DIR}/${set}")
    message(STATUS "Header check: ${set} is gone; the default sets are used")
    set(AMBREL_HEADER_CHECK_SETS ${AMBREL_HEADER_CHECK_DEFAULT_SETS}
        CACHE STRING "Headers precompiled for the header check, one set to a text" FORCE)
    break()
  endif()
endforeach()

function(ambrel_header_check)
  get_property(hdrs GLOBAL PROPERTY AMBREL_HEADERS)
  list(SORT hdrs)
  set(dir ${CMAKE_BINARY_DIR}/header_check)
  set(rels "")
  set(all "")
  foreach(h IN LISTS hdrs)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${h})
    list(APPEND rels ${rel})
    string(APPEND all "#include \"${rel}\"\n")
  endforeach()
  # Where the launcher chooses the precompiled sets, a file checks a chain
  # of headers, each read by the next: each sees before its own text only
  # what it reads anyway, and the chain costs about what its last header
  # costs alone (a third fewer files, the launcher checks that each is read
  # by the next). Elsewhere a file checks one header.
  set(chains ${rels})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND AMBREL_HEADER_CHECK_SETS)
    find_program(PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
    list(JOIN rels "\n" listing)
    file(WRITE ${dir}/headers.txt "${listing}\n")
    execute_process(COMMAND ${PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/header-check-unit --chains
                            ${PROJECT_SOURCE_DIR} ${dir}/headers.txt ${AMBREL_HEADER_CHECK_SETS}
                    OUTPUT_VARIABLE plan RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "Header check: the chains of headers could not be planned")
    endif()
    string(STRIP "${plan}" plan)
    string(REPLACE "\n" ";" chains "${plan}")
  endif()
  set(srcs "")
  foreach(chain IN LISTS chains)
    separate_arguments(members UNIX_COMMAND "${chain}")
    list(GET members -1 last)
    string(MAKE_C_IDENTIFIER "${last}" id)
    set(content "")
    foreach(rel IN LISTS members)
      string(APPEND content "#include \"${rel}\"\n#include \"${rel}\"\n")
    endforeach()
    set(out ${dir}/${id}.cpp)
    if(EXISTS ${out})
      file(READ ${out} old)
    else()
      set(old "")
    endif()
    if(NOT old STREQUAL content)
      file(WRITE ${out} "${content}")
    endif()
    list(APPEND srcs ${out})
  endforeach()
  file(WRITE ${dir}/all_headers.cpp.new "${all}")
  file(COPY_FILE ${dir}/all_headers.cpp.new ${dir}/all_headers.cpp ONLY_IF_DIFFERENT)
  add_library(ambrel_header_check OBJECT ${srcs} ${dir}/all_headers.cpp)
  ambrel_header_check_settings(ambrel_header_check)

  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND AMBREL_HEADER_CHECK_SETS)
    set(launcher ${PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/header-check-unit --cxx ${CMAKE_CXX_COMPILER})
    set(n 0)
    set(gchs "")
    foreach(set IN LISTS AMBREL_HEADER_CHECK_SETS)
      math(EXPR n "${n} + 1")
      separate_arguments(names UNIX_COMMAND "${set}")
      # The set is a header of its own, written only when it changes, so that
      # a changed set is precompiled again.
      set(text "")
      foreach(name IN LISTS names)
        if(name MATCHES "^<")
          string(APPEND text "#include ${name}\n")
        else()
          string(APPEND text "#include \"${name}\"\n")
        endif()
      endforeach()
      file(CONFIGURE OUTPUT ${dir}/set${n}.h CONTENT "${text}")
      set(std ${dir}/set${n}.h)
      # Same flags as the check's files, or GCC could not use the set.
      add_library(ambrel_header_check_std${n} OBJECT ${CMAKE_BINARY_DIR}/ambrel_pch.cpp)
      ambrel_header_check_settings(ambrel_header_check_std${n})
      target_precompile_headers(ambrel_header_check_std${n} PRIVATE ${std})
      set(pch ${CMAKE_BINARY_DIR}/CMakeFiles/ambrel_header_check_std${n}.dir/cmake_pch.hxx)
      list(APPEND launcher --pch ${pch})
      list(APPEND gchs ${pch}.gch)
    endforeach()
    # Each file waits for the sets, so that it can choose among them all.
    set_source_files_properties(${srcs} PROPERTIES OBJECT_DEPENDS "${gchs}")
    list(APPEND launcher -- ${CMAKE_CXX_COMPILER_LAUNCHER})
    set_target_properties(ambrel_header_check PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
  endif()
endfunction()

function(ambrel_header_check_settings target)
  # The check is about what compiles, not about code: nothing is optimised.
  target_compile_options(${target} PRIVATE -O0)
  target_link_libraries(${target} PRIVATE ambrel_core ambrel_platform ambrel_shared ambrel_app)
endfunction()

