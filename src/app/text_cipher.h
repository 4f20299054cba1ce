#pragma once

#include "runtime/boolean.h"

#include <QString>

namespace app {

// A light scrambling of text with a repeating key: each character's ANSI code is combined
// with the key's by exclusive-or. Applied twice with one key it gives back its input, so it
// hides text from a casual look and is no protection against anyone who tries.
//
// The scrambled form may hold any code from 0 to 255, code 0 included; unless `raw` is set it
// is written as digits instead, three for each character, so that it survives any store that
// takes plain text. Any non-zero `raw` counts as set, in both directions, so that whatever
// flag enciphered a text also deciphers it.
QString EncryptText(const QString &text, const QString &key, runtime::Boolean raw);

// Undoes EncryptText given the same key and the same `raw`. Digit text that is no digit form
// (a length that is no multiple of three, a group above 255) raises the invalid-argument
// run-time error, even with an empty key.
QString DecryptText(const QString &text, const QString &key, runtime::Boolean raw);

// With `encode`, three decimal digits for each character's ANSI code ("abc" gives
// "097098099"); without it, the characters whose codes the groups of three hold. A group is
// read as a number from its start (blanks skipped, 0 where it starts with no number) and
// rounded half to even; a number that is no code from 0 to 255, or a last group shorter than
// three characters, raises the invalid-argument run-time error.
QString DigitCodes(const QString &text, bool encode);

} // namespace app
