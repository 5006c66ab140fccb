// SPDX-License-Identifier: MIT
// The values as a compact file: a mark and format version, the points
// table, the learned weights rounded to 1/64 point, and a CRC-32 of all
// before it (values_file.cpp gives the layout). Values without weights are
// written as the first guess. The build writes the built-in table's values
// this way (quintgr.values), and the game plays with the decoded file, so
// that every build that loads the same file chooses the same cells.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ai/values.h"

namespace quintgr::ai {

std::vector<std::uint8_t> EncodeValues(const Values& values);
// False (out untouched) when the bytes are damaged, cut short, or of another
// format version or layout of states.
bool DecodeValues(std::span<const std::uint8_t> bytes, Values& out);

// The built-in points table's values file, embedded by the build
// (tools/ai/values_gen.cpp writes it), unless the build leaves it out
// (QUINTGR_LEARN_EVERY_TABLE). Part of qg_ai, not of the learning core.
extern const std::uint8_t BuiltInValuesFile[];
extern const std::size_t BuiltInValuesFileSize;

}  // namespace quintgr::ai
