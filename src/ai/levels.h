// SPDX-License-Identifier: MIT
// What the levels stand on, for the benchmark: the values in force for a
// points table (learned or loaded as PrepareComputer does).
#pragma once

#include <memory>

#include "ai/values.h"

namespace quintgr::ai {

std::shared_ptr<const Values> ComputerValues(const PointsTable& table);

}  // namespace quintgr::ai
