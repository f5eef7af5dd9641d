# Build step of morvane_add_resource: writes one data file as a C++ byte
# array with its table entry. Run as
#   cmake -DIN=<file> -DOUT=<cpp> -DNAMESPACE=<ns> -DID=<n> -DNAME=<name> -P EmbedResource.cmake
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
if(size EQUAL 0)
  # An array cannot be empty; the extra byte is not counted in the size.
  set(bytes "0x00,")
else()
  # 32 bytes to a line keeps the generated file readable and cheap to compile.
  string(REPEAT "[0-9a-f]" 64 line)
  string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
endif()
string(LENGTH "${NAME}" name_length)
file(WRITE "${OUT}.tmp"
"// Generated from ${IN}; do not edit.
#include \"runtime/resources/ResourceTable.h\"

#include <string_view>

namespace ${NAMESPACE} {

// ${name_length} characters.
extern const std::string_view resource${ID}_sid;
constexpr std::string_view resource${ID}_sid = \"${NAME}\";

namespace ResourceData {

namespace {

const unsigned char kBytes[] = {
${bytes}
};

} // namespace

// Constant-initialised, so the table can be read during any other unit's
// static initialisation.
extern const Vqe::Resources::Entry kEntry${ID};
constexpr Vqe::Resources::Entry kEntry${ID} = {${ID}, resource${ID}_sid, kBytes, ${size}};

} // namespace ResourceData

} // namespace ${NAMESPACE}
")
file(RENAME "${OUT}.tmp" "${OUT}")
