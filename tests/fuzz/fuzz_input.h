#pragma once
// Entry points of the fuzz targets over the client's input files: an
// options file, a message repository and a wildcard pattern with a name.
// They must never crash, hang or read out of bounds, whatever the bytes;
// each returns the code of the routine that read the input.
#include <cstddef>
#include <cstdint>

// The first byte chooses the client type (modulo 6); the rest is read as
// the options file.
int fuzzOptionsFile(const uint8_t* data, size_t size);
// The bytes are opened as the message repository and read through; then
// every message the index names (up to a limit) is expanded with a fixed
// list of arguments.
int fuzzRepository(const uint8_t* data, size_t size);
// The first byte chooses the platform's wildcard set; the rest is a pattern
// and a name separated by a NUL byte. The pattern is compiled as the
// options compile it and matched against the name.
int fuzzMatcher(const uint8_t* data, size_t size);
