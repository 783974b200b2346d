// The outline of a menu file: the profile scanner in its outline mode, which feeds
// each name with its line.
#include "check/MenuOutline.h"

#include "config/Utf8.h"
#include "config/profile/ProfileScanner.h"
#include "platform/SystemFiles.h"

namespace tovrin::check {
namespace {

class Collector : public profile::OutlineListener {
public:
    explicit Collector(std::vector<OutlineSection>& sections) : sections_(sections) {}
    void section(std::string_view name, int line) override { sections_.push_back({std::string(name), line, {}}); }
    // Keys before the first section belong to none and are never read.
    void key(std::string_view name, int line) override {
        if (!sections_.empty()) sections_.back().keys.push_back({std::string(name), line});
    }
    void restart() override { sections_.clear(); }

private:
    std::vector<OutlineSection>& sections_;
};

}  // namespace

const OutlineSection* MenuOutline::Find(const std::string& section) const {
    for (const OutlineSection& s : sections)
        if (utf8::EqualIgnoringCase(s.name, section)) return &s;
    return nullptr;
}

const OutlineKey* MenuOutline::FindKey(const std::string& section, const std::string& key) const {
    if (const OutlineSection* s = Find(section))
        for (const OutlineKey& k : s->keys)
            if (utf8::EqualIgnoringCase(k.name, key)) return &k;
    return nullptr;
}

int MenuOutline::LineOf(const std::string& section, const std::string& key) const {
    if (const OutlineKey* k = FindKey(section, key)) return k->line;
    const OutlineSection* s = Find(section);
    return s ? s->line : 0;
}

MenuOutline ReadMenuOutline(const std::string& path) {
    MenuOutline outline;
    Collector collector(outline.sections);
    profile::ProfileScanner scanner(collector);
    outline.read =
        profile::ScanProfileFile(path, scanner, system::UserCodePage(), &outline.encoding) == profile::FileScan::Read;
    return outline;
}

}  // namespace tovrin::check
