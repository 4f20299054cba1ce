#pragma once

#include <QChar>

namespace app {

// Character codes in the ANSI code page that the diary's text procedures work in. The old
// program ran on Western Windows systems, so Windows-1252 stands for it on every machine:
// the codes must not change with the locale the program happens to run under.

// The character's code from 0 to 255. A character the code page cannot hold (including each
// half of a surrogate pair) gives the code of '?', as the system's own conversion does.
int ansiCode(QChar character);

// The character of a code from 0 to 255. The five codes Windows-1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) give the control characters of the same number, as Windows does,
// so every code comes back from ansiCode() unchanged.
QChar ansiCharacter(int code);

} // namespace app
