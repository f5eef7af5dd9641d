#pragma once

namespace MorvaneDMWzd {

// Registers the wizard's built-in resources (catalogues, images,
// translations). The library is static: without this call the linker would
// drop their registration.
void initWizardResources();

} // namespace MorvaneDMWzd
