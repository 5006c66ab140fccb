// SPDX-License-Identifier: MIT
// Hints (--hints): in a person's turn the ? key outlines, in that person's
// grid, the cell the hard computer would choose for the card, knowing what
// the person knows; the outline stays until the card is placed.
#pragma once

#include "flow/turn_state.h"

namespace quintgr {

// The key that asks for a hint.
inline constexpr std::uint8_t HintKey = '?';

// Works out and outlines CurrentPlayer's hint for CurrentImage, once a
// turn (a second ? changes nothing), and marks the player as hinted.
void ShowHint(const HintSetup& setup);
// Erases the outline, if one is shown; the turn input calls it before it
// returns the chosen cell, so that the card is drawn onto a clean cell.
void HideHint();

}  // namespace quintgr
