// SPDX-License-Identifier: MIT
#include "scores/high_score_list.h"

namespace quintgr {

std::string DateText;

}  // namespace quintgr
