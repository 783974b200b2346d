// The readers of outside input, each driven the way the program drives it: shared by
// the libFuzzer targets and by the unit test that replays the kept inputs.
#pragma once

#include <cstdint>
#include <span>

namespace tovrin::fuzz {

using Bytes = std::span<const std::uint8_t>;

// Each reads one input and lets through only faults: the program's own failures
// (tovrin::Exception) are the expected answer to a bad file and are swallowed.
void ReadProfile(Bytes input);  // every section the program reads, its first keys
// The same checks on one of those sections and one of its keys, each scanned once and
// compared with one index, all picked by the input:
// each question costs a scan of the whole input, and a fuzzer that asks them all tries
// a few dozen inputs a second; across its inputs every question is asked.
void ReadProfileQuestion(Bytes input);
void LoadBitmap(Bytes input);    // a bitmap file, drawn both ways
void LoadIcon(Bytes input);      // an icon file, drawn
void PlayMetafile(Bytes input);  // parsed, then played onto a bounded raster within its budget

}  // namespace tovrin::fuzz
