#pragma once
// Entry points of the fuzz targets: each takes the bytes a server might
// send and drives the client with them. They must never crash, whatever
// the bytes; they return the client's final code.
#include <cstddef>
#include <cstdint>

// Receives verbs from the stream until it fails, decoding each as every
// reply kind the client knows.
int fuzzVerbReceiver(const uint8_t* data, size_t size);
// Runs a whole sign-on (with the DES challenge when the bytes ask for it)
// and one administrative command against the stream.
int fuzzSignOn(const uint8_t* data, size_t size);
