// Program start-up: file names, presence tests, the points table, graphics,
// and the mouse pointer range or the keyboard cursor picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quintgr {

// Names from the command line are cut to 80 characters; the full paths of an
// installed game (file_places.h) are not.
extern std::string CardFileName;
extern std::string ScoreTableFileName;
extern bool MousePresent;
extern bool CardFilePending;
extern int GraphDriver, GraphMode;
extern std::vector<std::uint8_t> CursorImage;
extern unsigned CursorImageSize;

void StartGraphics();
void StopGraphics();
// Draws the keyboard cursor's X on the hidden page 1 and captures it into
// CursorImage (48x40); drawing goes back to page 0.
void BuildCursorImage();
// Runs the start-up steps and hands over to the game loop; never returns.
[[noreturn]] void RunProgram();

}  // namespace quintgr
