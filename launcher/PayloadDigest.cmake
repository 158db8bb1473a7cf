# Writes the resource script line of the built-in payload's digest: the
# raw-data resource the launcher compares the payload with, as every
# launcher carries one. Its 32 bytes are written as eight little-endian
# double words, which the resource compiler stores as they are.
#   cmake -DPAYLOAD=<file> -DOUTPUT=<rc fragment> -P PayloadDigest.cmake
file(SHA256 "${PAYLOAD}" digest)
set(words "")
foreach(at RANGE 0 56 8)
  # Bytes b0 b1 b2 b3 are the double word 0xb3b2b1b0.
  string(SUBSTRING "${digest}" ${at} 8 bytes)
  string(SUBSTRING "${bytes}" 0 2 b0)
  string(SUBSTRING "${bytes}" 2 2 b1)
  string(SUBSTRING "${bytes}" 4 2 b2)
  string(SUBSTRING "${bytes}" 6 2 b3)
  list(APPEND words "0x${b3}${b2}${b1}${b0}L")
endforeach()
list(JOIN words ", " words)
file(WRITE "${OUTPUT}.new" "QUELLON_HASH_RESOURCE RCDATA { ${words} }\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
