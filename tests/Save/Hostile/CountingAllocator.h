#pragma once
// This test program replaces the global allocation functions with ones that count the bytes alive,
// so a test can ask how much memory an operation took at its peak. A count, not a timing: the same
// operation gives the same figure on any machine.
#include <cstddef>

namespace savedamage {

// The bytes allocated through operator new and still alive.
std::size_t LiveBytes();
// Starts a new peak at the bytes alive now.
void ResetPeak();
// The highest LiveBytes() since the last ResetPeak().
std::size_t PeakBytes();

}  // namespace savedamage
