/*
 * Fetches the option-definition document from the resource manager by its number, not its name.
 */
#include "table/OptionTableResource.h"

#include "resources/VQDBCommonHelpersLibRc/ResourceManager.h"

namespace Vqo {

std::string ReadOptionTableResource() {
  return VQDBCommonHelpersLibRc::ResourceManager::getInstance().getResource(kOptionTableResourceId);
}

}  // namespace Vqo
