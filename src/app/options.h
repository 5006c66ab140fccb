// SPDX-License-Identifier: MIT
// The command line: options first (each beginning with --), then the card
// image file and the score-table file. Every option is one row of the table
// in options.cpp (name, form, help, whether the page's address may give
// it, and how its value goes into the Settings); the parser, the usage text
// and the browser's address read that table.
#pragma once

#include <string>
#include <string_view>

#include "app/settings.h"

namespace quintgr {

// False with a one-line message in error for an unknown option or bad value.
bool ParseOptions(int argc, char** argv, Settings& settings, std::string& error);
std::string UsageText();
// What a refused command line prints: "quintgr: " and the error, the usage
// line, and where to read more (the whole usage would scroll the error away).
std::string RefusedText(const std::string& error);
// False, with the reason, when the settings ask for two things that exclude
// each other (a replay and a challenge, a challenge and a deal ...).
bool CheckCombination(const Settings& settings, std::string& error);
// Whether the page's address may give the option name (without "--").
bool AddressOption(std::string_view name);

}  // namespace quintgr
