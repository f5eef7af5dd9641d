#include "table/OptionTableResource.h"

#include <cstddef>

namespace Vqo::detail {
extern const unsigned char options_xml[];
extern const std::size_t options_xml_size;
}  // namespace Vqo::detail

namespace Vqo {

std::string ReadOptionTableResource() {
  return std::string(reinterpret_cast<const char*>(detail::options_xml), detail::options_xml_size);
}

}  // namespace Vqo
