// SPDX-License-Identifier: MIT
// A message box of the window system, for what a player who started the
// game from a menu would otherwise never see: the message that ended the
// program, or the warnings of the run.
#pragma once

#include <string>

namespace platform {

// Shows the box and waits until the player closes it. It needs no window of
// ours (it comes after ours has closed). When QUINTGR_MESSAGE_BOX_LOG names a
// file, the request is appended to it instead ("error" or "warning", the
// title and the text, each on its own line, then an empty line), so that a
// test sees it and never waits on a box. False when no box could be shown.
bool ShowSdlMessageBox(bool error, const std::string& title, const std::string& text);

}  // namespace platform
