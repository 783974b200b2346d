# Delay-loaded imports for a Windows program. A DLL imported the ordinary way is loaded,
# with all it imports in turn, before any code of the program runs, searched for in the
# program's folder first: Wine's own user32 and gdi32 import version.dll, so under
# Wine that search reaches the disc's folder before the program can narrow it. Linked
# through these libraries instead, each DLL is loaded at the first call into it, after
# the program's first constructor has narrowed the search to the system folder.
#
# tovrin_delay_imports(target dll...) links target to a delay-load import library of
# each named DLL ("user32"), made at build time from the toolchain's own import
# library with every function it names. Linked before the ordinary import libraries,
# they take the program's calls; a DLL's data cannot be delay-loaded, and a use of it
# would show as an ordinary import again.
function(tovrin_delay_imports target)
  find_program(TOVRIN_DLLTOOL NAMES ${TOVRIN_MINGW_PREFIX}-dlltool dlltool REQUIRED)
  set(made)
  foreach(dll IN LISTS ARGN)
    find_library(TOVRIN_IMPORT_LIBRARY_${dll} ${dll} REQUIRED)
    set(library ${CMAKE_CURRENT_BINARY_DIR}/delay-imports/${target}/libdelay_${dll}.a)
    add_custom_command(OUTPUT ${library}
                       COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDLLTOOL=${TOVRIN_DLLTOOL}
                               -DIMPORTS=${TOVRIN_IMPORT_LIBRARY_${dll}} -DDLL=${dll}.dll -DOUTPUT=${library}
                               -P ${CMAKE_SOURCE_DIR}/cmake/MakeDelayLibrary.cmake
                       DEPENDS ${TOVRIN_IMPORT_LIBRARY_${dll}} ${CMAKE_SOURCE_DIR}/cmake/MakeDelayLibrary.cmake
                       COMMENT "Delay-load import library of ${dll}.dll" VERBATIM)
    list(APPEND made ${library})
  endforeach()
  add_custom_target(${target}_delay_imports DEPENDS ${made})
  add_dependencies(${target} ${target}_delay_imports)
  target_link_libraries(${target} PRIVATE ${made})
endfunction()
