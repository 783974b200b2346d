// Runs TForm1's set-up through a configuration object that notes every read and
// stands in a harmless value for each row already known to fail.
#include "check/SetupRun.h"

#include <set>
#include <utility>

#include "app/ErrorTexts.h"
#include "config/Errors.h"
#include "config/MenuConfig.h"
#include "config/TIniFile.h"

namespace tovrin::check {
namespace {

using Row = std::pair<std::string, std::string>;

class WatchingIni : public TIniFile {
public:
    WatchingIni(std::string path, const std::set<Row>& replaced, std::vector<SetupRead>& reads)
        : TIniFile(std::move(path)), replaced_(replaced), reads_(reads) {}

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const override {
        // "0" has no extension (no picture) and is a valid colour and number.
        std::string value = replaced_.contains({section, key}) ? "0" : TIniFile::ReadString(section, key, def);
        reads_.push_back({section, key, value});
        return value;
    }

private:
    const std::set<Row>& replaced_;
    std::vector<SetupRead>& reads_;
};

}  // namespace

SetupRun RunSetup(const std::string& folder) {
    SetupRun run;
    std::set<Row> replaced;
    for (;;) {
        run.reads.clear();
        run.form.reset();
        run.platform = std::make_unique<platform::headless::HeadlessPlatform>();
        run.platform->exePath = folder + "tovrin";
        run.form = std::make_unique<TForm1>(*run.platform);
        run.form->NotifyLoaded();
        WatchingIni ini(ConfigFilePath(*run.platform), replaced, run.reads);
        try {
            run.form->ApplyMenuFile(ini);
            run.platform->window->snapshot();  // painted once: the title fits its box to its text
            return run;
        } catch (const std::exception& failure) {
            // Every row reads its value just before applying it, so the last read is the row.
            if (run.reads.empty() || replaced.contains({run.reads.back().section, run.reads.back().key})) throw;
            const SetupRead& row = run.reads.back();
            const auto* known = dynamic_cast<const Exception*>(&failure);
            run.failures.push_back({row, ErrorBoxText(failure.what()), known ? known->reason() : ""});
            replaced.insert({row.section, row.key});
        }
    }
}

}  // namespace tovrin::check
