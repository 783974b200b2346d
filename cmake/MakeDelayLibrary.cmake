# Makes a delay-load import library (OUTPUT) of the DLL named DLL from the ordinary
# import library IMPORTS, through NM and DLLTOOL: the functions it names (each has a
# call thunk there), not its data, which a delay-load library cannot carry.
execute_process(COMMAND ${NM} -g ${IMPORTS} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${IMPORTS}")
endif()
string(REGEX MATCHALL " T [A-Za-z0-9_@?$]+" entries "${symbols}")
list(TRANSFORM entries REPLACE "^ T " "")
list(REMOVE_DUPLICATES entries)
list(SORT entries)
list(JOIN entries "\n" names)
get_filename_component(folder ${OUTPUT} DIRECTORY)
string(REGEX REPLACE "\\.dll$" "" stem ${DLL})
set(definitions ${folder}/${stem}.def)
file(WRITE ${definitions} "LIBRARY ${DLL}\nEXPORTS\n${names}\n")
execute_process(COMMAND ${DLLTOOL} --input-def ${definitions} --output-delaylib ${OUTPUT} --dllname ${DLL}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${DLLTOOL} could not make ${OUTPUT}")
endif()
