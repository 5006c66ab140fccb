// SPDX-License-Identifier: MIT
// Fuzz target: the card image file check on arbitrary bytes, and every
// record it accepts (or any bytes at all) drawn with PutImage at the
// screen's edges, where clipping matters.
#include <cstdint>
#include <span>
#include <vector>

#include "fixtures.h"
#include "platform/graph.h"
#include "screens/card_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = false;
  if (!ready) {
    testing_support::InstallGraphicsBackend();
    ready = true;
  }
  std::vector<std::uint8_t> bytes(data, data + size);
  const bool usable = quintgr::CheckCardFile(bytes).empty();
  if (usable) {
    for (int k = 0; k < quintgr::kPictureCount; ++k) {
      std::span<const std::uint8_t> record(bytes.data() + k * quintgr::kPictureRecordBytes,
                                           quintgr::kPictureRecordBytes);
      PutImage(600, 320, record, k % 2 == 0 ? CopyPut : XORPut);
    }
  }
  if (size >= 4) {
    const int x = static_cast<std::int8_t>(data[0]) * 8;
    const int y = static_cast<std::int8_t>(data[1]) * 4;
    PutImage(x, y, std::span<const std::uint8_t>(data + 2, size - 2), data[0] & 1);
  }
  return 0;
}
