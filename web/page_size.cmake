# SPDX-License-Identifier: MIT
# Writes the page (TEMPLATE -> OUTPUT) with the size of the game's wasm
# (WASM) in place of @QG_WASM_BYTES@, so that the loading line can say how
# much of it has come even when the server sends it compressed.
file(SIZE "${WASM}" size)
file(READ "${TEMPLATE}" page)
string(REPLACE "@QG_WASM_BYTES@" "${size}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
