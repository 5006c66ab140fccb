# SPDX-License-Identifier: MIT
# Writes the service worker (TEMPLATE -> OUTPUT) with the site's version: the
# first 16 hex digits of a SHA-256 over the files it keeps (FILES, separated
# by |).
string(REPLACE "|" ";" files "${FILES}")
set(digests "")
foreach(f ${files})
  file(SHA256 "${f}" d)
  string(APPEND digests "${d}\n")
endforeach()
string(SHA256 all "${digests}")
string(SUBSTRING "${all}" 0 16 QG_SITE_VERSION)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
