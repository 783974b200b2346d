# Read by cpack for each package it makes. A portable build's programs are made on an
# older system than this one: their dependencies come from the programs themselves
# (tools/package-depends.sh), not from the versions of this system's libraries.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_TOVRIN_PORTABLE_DIR)
  execute_process(
    COMMAND bash "${CPACK_TOVRIN_SOURCE_DIR}/tools/package-depends.sh" "${CPACK_TOVRIN_PORTABLE_DIR}/tovrin"
            "${CPACK_TOVRIN_PORTABLE_DIR}/tovrin-check"
    OUTPUT_VARIABLE depends RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the portable programs' dependencies could not be found")
  endif()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${depends}")
endif()
