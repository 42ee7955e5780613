#pragma once

#include "speech/readerkeyecho.h"

#include <QString>

namespace platform {

// Orca's key echo for one application, as Orca itself works it out from its settings folder:
// its defaults, then user-settings.conf ("general", overridden by the starting profile), then
// app-settings/APPLICATION.conf (the profile's "general"). A file that is missing or cannot be
// read leaves what was worked out before, as Orca does. Orca says the character that
// Backspace removed, whatever its key echo (after the key's name where that is echoed).
speech::ReaderKeyEcho orcaKeyEcho(const QString& settingsFolder, const QString& application);

// Orca's defaults, for an Orca whose settings cannot be found.
speech::ReaderKeyEcho orcaDefaultKeyEcho();

}  // namespace platform
