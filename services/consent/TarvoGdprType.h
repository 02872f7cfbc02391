// TarvoGdprType names which privacy options apply to the player: the consent SDK's privacy
// options form, the game's own do-not-sell panel, or none (the privacy button hides). Plain
// enumeration; any thread.
#pragma once

namespace VadavAzavov::TarvoLibs::GDPR {

enum class TarvoGdprType { Default = 0, Custom = 1, None = 2 };

}  // namespace VadavAzavov::TarvoLibs::GDPR
