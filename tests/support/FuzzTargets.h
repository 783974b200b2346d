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
// The same checks on one question picked by the input (one of those sections' key
// list, or one of its keys' value), scanned in one piece size and compared with one
// of the indexes: each question costs a scan of the whole input, and a fuzzer that
// asks them all tries a few dozen inputs a second. Across its inputs it asks them all.
void ReadProfileQuestion(Bytes input);
void LoadBitmap(Bytes input);    // a bitmap file, drawn both ways
void LoadIcon(Bytes input);      // an icon file, drawn
void PlayMetafile(Bytes input);  // parsed, then played onto a bounded raster within its budget

}  // namespace tovrin::fuzz
