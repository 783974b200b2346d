// The program's own set-up, run on the in-memory platform over a disc folder until
// every row that fails has been seen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"
#include "ui/MainU.h"

namespace tovrin::check {

// One value the set-up read.
struct SetupRead {
    std::string section;
    std::string key;
    std::string value;
};

// A row that would end the set-up with an error box.
struct SetupFailure {
    SetupRead row;
    std::string boxText;  // what the error box shows, byte for byte
    std::string reason;   // the reader's own reason, when it gives one
};

struct SetupRun {
    std::vector<SetupFailure> failures;  // in the order the set-up meets them
    std::vector<SetupRead> reads;        // every value of the last, complete run
    std::unique_ptr<platform::headless::HeadlessPlatform> platform;
    std::unique_ptr<TForm1> form;  // the window as the last run left it
};

// Runs the set-up on the disc folder (ending in "/"), whose menu file must be present.
// A failing row is noted, then read as "0" (no picture, colour 0, number 0) on the
// next run, so each row is judged as though the rows before it had succeeded.
SetupRun RunSetup(const std::string& folder);

}  // namespace tovrin::check
