// SPDX-License-Identifier: MIT
// Card image files as the deck tool sees them: reading one safely (regular
// files only, never more than a deck's worth of bytes), telling what keeps it
// from being a usable deck, and writing one without ever leaving half a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/picture.h"

namespace deck {

struct DeckFile {
  std::vector<std::uint8_t> bytes;  // the first kDeckBytes bytes at most
  std::uintmax_t size = 0;          // the whole file's size
};

// Reads the head of a card image file; false with the reason in error
// ("no such file or directory", "it is a directory", ...).
bool ReadDeckFile(const std::string& path, DeckFile& file, std::string& error);

// Every reason why the file is no usable deck, one line each; empty when it
// is one: too short, and each record whose header is not 49, 54.
std::vector<std::string> DeckProblems(const DeckFile& file);

// The 54 pictures of a usable deck.
std::vector<platform::PixelImage> DecodeDeck(const std::vector<std::uint8_t>& bytes);
// The 54 records of 54 pictures of 50x55.
std::vector<std::uint8_t> EncodeDeck(const std::vector<platform::PixelImage>& pictures);

// What a sheet cannot show of a usable deck, one line each: bytes after the
// last record, reserved bytes or unused bits that are not 0, pictures that
// use colour 1 (blue, which the sheet cannot tell from 0).
std::vector<std::string> SheetLosses(const DeckFile& file);

// Replaces the file at path with bytes, all or nothing, as the game replaces
// its own files (platform::ReplaceFile: a synced temporary file renamed over
// it), so a failed write leaves whatever stood there before. False with the
// reason in error.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);
bool WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

// True when both names lead to the same existing file.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace deck
