# Writes a C++ source whose function FUNCTION (in namespace vozurive::service) returns the text of
# the file INPUT, as one raw string literal in read-only data: the executable carries the file and
# reads it without any folder. Run at build time as `cmake -DINPUT=… -DOUTPUT=… -DFUNCTION=… -P`.
foreach(variable INPUT OUTPUT FUNCTION)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "EmbedText.cmake needs -D${variable}=…")
  endif()
endforeach()

file(READ "${INPUT}" text)
set(delimiter "embedded")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the raw string's end )${delimiter}\"")
endif()
get_filename_component(name "${INPUT}" NAME)

file(WRITE "${OUTPUT}" "// Made at build time from ${name} by EmbedText.cmake; edit that file, not this one.
#include <string_view>

// A literal longer than ISO C++ requires compilers to take; GCC and clang take it.
#pragma GCC diagnostic ignored \"-Woverlength-strings\"

namespace vozurive::service {
namespace {
const char embedded[] = R\"${delimiter}(${text})${delimiter}\";
} // namespace

std::string_view ${FUNCTION}()
{
    return { embedded, sizeof(embedded) - 1 };
}

} // namespace vozurive::service
")
