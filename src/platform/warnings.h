// SPDX-License-Identifier: MIT
// Warnings for the player: things the game goes on without but that the
// player should know (a points file not used as written, high scores or a
// history not kept). Each goes to standard error at once, as one line
// "quintgr: TEXT", and is kept, so that an entry point that has no terminal
// to show them can show them in its own way (a message box) once the game
// is over.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Writes "quintgr: " + text to standard error and keeps it.
void Warn(std::string_view text);
// The warnings given since the start (or the last TakeWarnings), oldest
// first, the first 100 of them (the rest are only counted); given, when
// not null, gets how many there were. The list is emptied.
std::vector<std::string> TakeWarnings(std::size_t *given = nullptr);

// A message that ends the program (a card file that cannot be used, no
// graphics, a bad command line), as its caller wrote it to the console: kept
// so that the entry can also show it in a box before the end. The last one
// noted counts.
void NoteFatal(std::string_view text);
std::string TakeFatal();

} // namespace platform
