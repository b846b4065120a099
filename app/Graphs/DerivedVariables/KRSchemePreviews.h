#pragma once
// Installs the previews of the scheme settings: a colour scheme's colours as
// tiles, a marker scheme's markers side by side. The settings cannot draw
// schemes themselves (schemes and markers sit above them), so this module,
// which sees both, hands them the drawers at start-up.
namespace KRSchemePreviews {

void install();

}  // namespace KRSchemePreviews
