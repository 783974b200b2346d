# Writes a C++ source whose function returns a file's bytes, so the program carries
# the file inside its executable. Run as a script:
#   cmake -DINPUT=file -DOUTPUT=source.cpp -DHEADER=app/X.h -DFUNCTION=Name -P EmbedFile.cmake
# FUNCTION is declared in HEADER, in namespace tovrin, as
#   std::span<const std::uint8_t> FUNCTION();
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated at build time from ${name}; do not edit.
#include \"${HEADER}\"

namespace tovrin {

namespace {
const std::uint8_t kBytes[] = {
    ${bytes}
};
}  // namespace

std::span<const std::uint8_t> ${FUNCTION}() { return kBytes; }

}  // namespace tovrin
")
# Only when different, so what includes it is not rebuilt for nothing.
execute_process(COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${OUTPUT}.tmp" "${OUTPUT}" RESULT_VARIABLE copied)
if(NOT copied EQUAL 0)
  message(FATAL_ERROR "cannot write ${OUTPUT}")
endif()
file(REMOVE "${OUTPUT}.tmp")
