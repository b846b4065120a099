# The registration of the command kinds: each folder given holds a family
# whose file KR<Folder>Kinds.h declares register<Folder>Kinds(KRCommandKinds&).
# Writes the definition of registerCommandFamilies (app/Graphs/Graph/
# KRCommandFamilies.h) calling each of them, in the order given, adds it to
# the target and links the target with the families' modules: the call from
# the registry's constructor is what pulls each family's registration into
# the program, no static initialiser is relied on.
#
#   ambrel_command_families(<target> FOLDERS <folders>... MODULES <modules>...)
function(ambrel_command_families target)
  cmake_parse_arguments(F "" "" "FOLDERS;MODULES" ${ARGN})
  set(includes "")
  set(calls "")
  foreach(dir IN LISTS F_FOLDERS)
    get_filename_component(family ${dir} NAME)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${dir}/KR${family}Kinds.h)
      message(FATAL_ERROR "The command family ${dir} has no KR${family}Kinds.h registering its kinds")
    endif()
    string(APPEND includes "#include \"${dir}/KR${family}Kinds.h\"\n")
    string(APPEND calls "    register${family}Kinds(kinds);\n")
  endforeach()
  set(out ${CMAKE_BINARY_DIR}/generated/KRCommandFamilies.cpp)
  file(CONFIGURE OUTPUT ${out} CONTENT
       "// Written by the build (cmake/CommandFamilies.cmake).\n#include \"app/Graphs/Graph/KRCommandFamilies.h\"\n\n${includes}\nvoid registerCommandFamilies(KRCommandKinds& kinds) {\n${calls}}\n")
  target_sources(${target} PRIVATE ${out})
  target_link_libraries(${target} PUBLIC ${F_MODULES})
endfunction()
