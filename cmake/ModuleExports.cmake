# Writes the dynamic list of the names a program exports for a module it
# opens: every name the module leaves to others (undefined) or may share
# with them (weak and unique definitions: inline functions' statics, class
# information of classes without a key function, template instances), so
# that the module binds to the program's definitions and holds no second
# copy of their state. The program exports only these; a name the program
# does not define is left to the libraries as before.
#   cmake -DNM=<nm> -DMODULE=<module file> -DOUTPUT=<list file> -P ModuleExports.cmake
execute_process(COMMAND ${NM} -D --format=posix ${MODULE}
                OUTPUT_VARIABLE table RESULT_VARIABLE failed ERROR_VARIABLE error)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${MODULE}: ${error}")
endif()
string(REPLACE "\n" ";" lines "${table}")
set(names "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ @]+)(@[^ ]*)? [UVWuvw] ")
    list(APPEND names "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
set(text "{\n")
foreach(name IN LISTS names)
  string(APPEND text "  ${name};\n")
endforeach()
string(APPEND text "};\n")
# Written only when it changes, so that the program is linked again only then.
file(WRITE ${OUTPUT}.new "${text}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
