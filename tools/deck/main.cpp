// SPDX-License-Identifier: MIT
// quintgr-deck: makes, checks and converts card image files. "make" writes
// the default deck, "export" draws a deck's 54 pictures on one PNG sheet,
// "import" turns such a sheet back into a card image file, and "check" tells
// whether a file is a usable deck. Exit codes: 0 done, 1 bad input, 2 bad
// usage.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "artwork.h"
#include "backends/headless/png_io.h"
#include "deck_file.h"
#include "sheet.h"

namespace {

constexpr int kOk = 0;
constexpr int kBadInput = 1;
constexpr int kBadUsage = 2;

constexpr const char* kGeneralHelp =
    "Usage: quintgr-deck COMMAND ARGUMENTS...\n"
    "Makes, checks and converts card image files for quintgr: 54 pictures of\n"
    "50x55 pixels in the 16 EGA colours, 1546 bytes each, 83484 bytes in all.\n"
    "\n"
    "Commands:\n"
    "  make FILE               write the default deck to FILE\n"
    "  export FILE SHEET.png   draw the 54 pictures of FILE on one PNG sheet\n"
    "  import SHEET.png FILE   turn such a sheet back into a card image file\n"
    "  check FILE              tell whether FILE is a usable deck\n"
    "\n"
    "Run 'quintgr-deck COMMAND --help' for more about a command.\n"
    "Exit codes: 0 done, 1 bad input (a file that cannot be read, is no usable\n"
    "deck or sheet, or cannot be written), 2 bad usage.\n";

constexpr const char* kMakeHelp =
    "Usage: quintgr-deck make FILE\n"
    "Writes the default deck to FILE (replacing it): 54 records, record 1 first,\n"
    "83484 bytes. Records 1-13 are clubs, 14-26 diamonds, 27-39 hearts, 40-52\n"
    "spades, each suit from the 2 to the ace; record 53 is a card back, record\n"
    "54 a blank card.\n";

constexpr const char* kExportHelp =
    "Usage: quintgr-deck export FILE SHEET.png\n"
    "Draws the 54 pictures of the card image file FILE on one PNG sheet of\n"
    "734x311 pixels: four rows of 13 cards (clubs, diamonds, hearts, spades;\n"
    "2 to ace), records 53 and 54 in a fifth row, 6 pixels apart on the board's\n"
    "blue. Pixel value 0 shows as that blue, as it does on the board.\n"
    "What a sheet cannot show (bytes after the last record, colour 1, which\n"
    "looks like 0) is noted on standard error.\n";

constexpr const char* kImportHelp =
    "Usage: quintgr-deck import SHEET.png FILE\n"
    "Turns a sheet laid out as export draws it (734x311 pixels) back into the\n"
    "card image file FILE (replacing it). Every pixel of a card must be one of\n"
    "the 16 EGA colours exactly; blue and black give value 0. Any other colour\n"
    "is an error that names the pixel. The space between the cards is not read.\n"
    "Export, then import, gives back the same file.\n";

constexpr const char* kCheckHelp =
    "Usage: quintgr-deck check FILE\n"
    "Tells whether FILE is a usable deck: at least 83484 bytes (54 records of\n"
    "1546; more are ignored), each record with the header of a 50x55 picture\n"
    "(49, 54). If not, tells what is wrong. Exit code 0 usable, 1 not.\n";

struct Command {
  std::string_view name;
  int arguments;
  const char* help;
  int (*run)(const std::vector<std::string>& args);
};

void Error(const std::string& text) { std::fprintf(stderr, "quintgr-deck: %s\n", text.c_str()); }

int UsageError(const std::string& text, const char* help) {
  Error(text);
  std::fputs(help, stderr);
  return kBadUsage;
}

// Reads a card image file and refuses it unless it is a usable deck.
bool LoadDeck(const std::string& path, deck::DeckFile& file) {
  std::string error;
  if (!deck::ReadDeckFile(path, file, error)) {
    Error(path + ": cannot be read: " + error);
    return false;
  }
  const std::vector<std::string> problems = deck::DeckProblems(file);
  if (!problems.empty()) {
    Error(path + ": not a usable deck:");
    for (const std::string& p : problems) std::fprintf(stderr, "  %s\n", p.c_str());
    return false;
  }
  return true;
}

int RunMake(const std::vector<std::string>& args) {
  std::string error;
  if (!deck::WriteFileAtomically(args[0], deck::MakeDefaultDeck(), error)) {
    Error(args[0] + ": cannot be written: " + error);
    return kBadInput;
  }
  std::printf("%s: the default deck, 54 pictures, %d bytes\n", args[0].c_str(), deck::kDeckBytes);
  return kOk;
}

int RunExport(const std::vector<std::string>& args) {
  const std::string& deckPath = args[0];
  const std::string& sheetPath = args[1];
  if (deck::SameFile(deckPath, sheetPath)) {
    return UsageError("the sheet " + sheetPath + " would replace the card file itself", kExportHelp);
  }
  deck::DeckFile file;
  if (!LoadDeck(deckPath, file)) return kBadInput;
  for (const std::string& loss : deck::SheetLosses(file)) Error("note: " + loss);
  const platform::PixelImage sheet = deck::MakeSheet(deck::DecodeDeck(file.bytes));
  std::string png;
  std::string error = "the picture could not be made";
  if (!platform::EncodeIndexedPng(sheet.width, sheet.height, sheet.pixels, png) ||
      !deck::WriteFileAtomically(sheetPath, png, error)) {
    Error(sheetPath + ": cannot be written: " + error);
    return kBadInput;
  }
  return kOk;
}

int RunImport(const std::vector<std::string>& args) {
  const std::string& sheetPath = args[0];
  const std::string& deckPath = args[1];
  if (deck::SameFile(deckPath, sheetPath)) {
    return UsageError("the card file " + deckPath + " would replace the sheet itself", kImportHelp);
  }
  platform::RgbImage image;
  std::string error;
  if (!platform::ReadRgbPng(sheetPath, image, error)) {
    Error(error);
    return kBadInput;
  }
  std::vector<platform::PixelImage> pictures;
  if (!deck::ReadSheet(image, pictures, error)) {
    Error(sheetPath + ": " + error);
    return kBadInput;
  }
  if (!deck::WriteFileAtomically(deckPath, deck::EncodeDeck(pictures), error)) {
    Error(deckPath + ": cannot be written: " + error);
    return kBadInput;
  }
  return kOk;
}

int RunCheck(const std::vector<std::string>& args) {
  const std::string& path = args[0];
  deck::DeckFile file;
  std::string error;
  if (!deck::ReadDeckFile(path, file, error)) {
    Error(path + ": cannot be read: " + error);
    return kBadInput;
  }
  const std::vector<std::string> problems = deck::DeckProblems(file);
  if (!problems.empty()) {
    std::printf("%s: not a usable deck:\n", path.c_str());
    for (const std::string& p : problems) std::printf("  %s\n", p.c_str());
    return kBadInput;
  }
  std::printf("%s: a usable deck, 54 pictures of 50x55\n", path.c_str());
  if (file.size > deck::kDeckBytes) {
    std::printf("  the %ju bytes after the 54th record are ignored\n",
                static_cast<std::uintmax_t>(file.size - deck::kDeckBytes));
  }
  return kOk;
}

const Command kCommands[] = {
    {"make", 1, kMakeHelp, RunMake},
    {"export", 2, kExportHelp, RunExport},
    {"import", 2, kImportHelp, RunImport},
    {"check", 1, kCheckHelp, RunCheck},
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> all(argv + 1, argv + argc);
  if (all.empty()) return UsageError("no command given", kGeneralHelp);
  if (all[0] == "--help" || all[0] == "-h" || all[0] == "help") {
    std::fputs(kGeneralHelp, stdout);
    return kOk;
  }
  const Command* command = nullptr;
  for (const Command& c : kCommands) {
    if (c.name == all[0]) command = &c;
  }
  if (command == nullptr) return UsageError("unknown command '" + all[0] + "'", kGeneralHelp);

  std::vector<std::string> args;
  bool optionsEnded = false;
  for (std::size_t i = 1; i < all.size(); ++i) {
    const std::string& a = all[i];
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (a == "--help" || a == "-h")) {
      std::fputs(command->help, stdout);
      return kOk;
    } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
      return UsageError("unknown option '" + a + "'", command->help);
    } else {
      args.push_back(a);
    }
  }
  if (static_cast<int>(args.size()) != command->arguments) {
    return UsageError(std::string(command->name) + " takes " + std::to_string(command->arguments) +
                          (command->arguments == 1 ? " argument" : " arguments") + ", " +
                          std::to_string(args.size()) + " given",
                      command->help);
  }
  for (const std::string& a : args) {
    if (a.empty()) return UsageError("a file name is empty", command->help);
  }
  return command->run(args);
}
