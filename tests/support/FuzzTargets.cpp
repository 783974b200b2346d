// The readers of outside input, driven the way the program drives them.
#include "FuzzTargets.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "config/Errors.h"
#include "config/Utf8.h"
#include "config/metafile/MetafileGraphic.h"
#include "config/metafile/ReadMetafile.h"
#include "config/picture/ReadBitmap.h"
#include "config/picture/ReadIcon.h"
#include "config/profile/ProfileFile.h"
#include "platform/headless/RasterCanvas.h"

namespace tovrin::fuzz {
namespace {

// Big enough to reach the edges of small pictures, small enough to keep each run fast.
constexpr int kCanvasSide = 96;

void drawOnRaster(const Graphic& graphic, Transparency transparency) {
    platform::Raster raster(kCanvasSide, kCanvasSide, {10, 20, 30, 255});
    platform::headless::RasterCanvas canvas(raster);
    graphic.draw(canvas, 1, 1, transparency);
}

using Reader = std::shared_ptr<const Graphic> (*)(Bytes);

void readAndDraw(Reader read, Bytes input, std::initializer_list<Transparency> drawModes) {
    std::shared_ptr<const Graphic> graphic;
    try {
        graphic = read(input);
    } catch (const Exception&) {
        return;
    }
    if (!graphic) return;
    for (Transparency mode : drawModes) drawOnRaster(*graphic, mode);
}

// What one scan of a profile found: TIniFile's answer to ReadString or ReadSection.
struct ProfileAnswer {
    bool read = false;
    std::optional<std::string> value;
    std::vector<std::string> keys;
    friend bool operator==(const ProfileAnswer&, const ProfileAnswer&) = default;
};

// The scan TIniFile makes, over the bytes in memory: by default in one piece, as a
// file of up to 64 KB is read.
ProfileAnswer Scan(std::string_view file, int codePage, const std::string& section, std::optional<std::string> key,
                   std::size_t pieceSize = std::string_view::npos) {
    profile::ProfileScanner scanner(section, std::move(key));
    bool read = profile::ScanProfileBytes(file, pieceSize, scanner, codePage);
    return {read, scanner.value(), scanner.keys()};
}

// A wrong answer is a fault like a crash; this exception is not the program's own, so
// it is not swallowed.
[[noreturn]] void Fail(const char* what) { throw std::logic_error(what); }

bool IsLineText(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }

void CheckValue(const std::string& value) {
    if (utf8::CountChars(value) > profile::kMaxValueChars) Fail("value longer than 2047 characters");
    if (!IsLineText(value)) Fail("value spans lines");
}

void CheckKeyList(const std::vector<std::string>& keys) {
    std::size_t used = 1;  // the closing zero
    for (const std::string& key : keys) {
        if (!IsLineText(key) || key.find('=') != std::string::npos) Fail("key name holds a line end or '='");
        used += utf8::CountChars(key) + 1;
    }
    if (used > profile::kKeyListSize) Fail("key list longer than its buffer");
}

// Which questions one reading of a profile asks: of the sections the program reads,
// those from `first` on, `count` of them; and of each one's keys (its first 12 listed
// and "0"), every one, or only the one at `key` (taken modulo their number). Each is
// scanned in one piece and in small pieces, and the index read in small pieces; or,
// with `scanWhole` set, only scanned in one piece (true) or in small pieces (false)
// and the index read the other way, so that answers that change with the pieces still
// differ between the two. Both indexes are read (the program's, and one of a small
// budget), or with `smallIndex` set only that one. Without `list`, the key list is not
// scanned, and the keys asked for are those the index lists; without `values`, none is.
struct Questions {
    std::size_t first = 0;
    std::size_t count = 7;
    std::optional<std::size_t> key;
    std::optional<bool> scanWhole;
    std::optional<bool> smallIndex;
    bool list = true;
    bool values = true;
};

void CheckProfile(Bytes input, const Questions& questions) {
    const std::string_view file(reinterpret_cast<const char*>(input.data()), input.size());
    // The input's length picks the piece size and the code page, so mutations vary both.
    constexpr int kCodePages[] = {1252, 932, 1251};
    const std::size_t pieceSize = 4 + input.size() % 61;
    const int codePage = kCodePages[input.size() / 61 % std::size(kCodePages)];
    // One reading into an index must answer as the scans do; a small budget leaves
    // questions unanswered, never answered otherwise.
    profile::ProfileIndex index, small(4096);
    const std::size_t indexPieces = questions.scanWhole == false ? std::string_view::npos : pieceSize;
    std::vector<const profile::ProfileIndex*> indexes;
    bool indexed = false;
    for (profile::ProfileIndex* i : {&index, &small}) {
        if (questions.smallIndex && *questions.smallIndex != (i == &small)) continue;
        indexed = profile::ScanProfileBytes(file, indexPieces, *i, codePage);
        indexes.push_back(i);
    }
    // The answer of a scan, and the same scan in pieces must agree with it.
    auto scan = [&](const std::string& section, std::optional<std::string> key, const char* fault) {
        if (questions.scanWhole) {
            return Scan(file, codePage, section, std::move(key),
                        *questions.scanWhole ? std::string_view::npos : pieceSize);
        }
        const ProfileAnswer answer = Scan(file, codePage, section, key);
        if (Scan(file, codePage, section, std::move(key), pieceSize) != answer) Fail(fault);
        return answer;
    };
    constexpr const char* kSections[] = {"img", "cd title", "menu font", "start", "menu", "links", "files"};
    for (std::size_t n = 0; n < questions.count; ++n) {
        const std::string section = kSections[(questions.first + n) % std::size(kSections)];
        std::vector<std::string> listed;
        if (questions.list) {
            const ProfileAnswer list = scan(section, std::nullopt, "key list changes with the pieces");
            if (indexed != list.read) Fail("the index reads what the scan does not");
            for (const profile::ProfileIndex* i : indexes) {
                const std::vector<std::string>* keys = i->keys(section);
                if (i == &index && !keys) Fail("the index cannot list a section");
                if (keys && *keys != list.keys) Fail("the index lists other keys");
            }
            CheckKeyList(list.keys);
            listed = list.keys;
        } else if (const std::vector<std::string>* keys = indexes.front()->keys(section)) {
            listed = *keys;
        }
        if (!questions.values) continue;
        std::vector<std::string> keys(listed.begin(), listed.begin() + std::min<std::size_t>(listed.size(), 12));
        keys.push_back("0");
        if (questions.key) keys = {keys[*questions.key % keys.size()]};
        for (const std::string& key : keys) {
            const ProfileAnswer value = scan(section, key, "value changes with the pieces");
            for (const profile::ProfileIndex* i : indexes) {
                const auto answer = i->value(section, key);
                // Names longer than the index keeps are left to a scan by design.
                const bool longName = utf8::CountChars(key) > profile::ProfileIndex::kNameChars;
                if (i == &index && !answer && !longName) Fail("the index cannot answer");
                if (answer && *answer != value.value) Fail("the index reads another value");
            }
            if (value.value) CheckValue(*value.value);
        }
    }
}

}  // namespace

void ReadProfile(Bytes input) { CheckProfile(input, {}); }

void ReadProfileQuestion(Bytes input) {
    // A sum of the bytes: almost any mutation moves it, so an input asks another question.
    std::size_t sum = 0;
    for (std::uint8_t b : input) sum += b;
    const bool list = sum / 7 % 3 == 0;  // a third of the inputs: most questions are of values
    CheckProfile(input, {.first = sum,
                         .count = 1,
                         .key = sum / 21,
                         .scanWhole = input.size() % 2 == 0,
                         .smallIndex = input.size() / 2 % 2 == 0,
                         .list = list,
                         .values = !list});
}

void LoadBitmap(Bytes input) {
    readAndDraw(picture::ReadBitmap, input, {Transparency::Opaque, Transparency::SeeThrough});
}

void LoadIcon(Bytes input) { readAndDraw(picture::ReadIcon, input, {Transparency::SeeThrough}); }

void PlayMetafile(Bytes input) {
    std::shared_ptr<const Graphic> graphic;
    try {
        graphic = ReadMetafile(input);
    } catch (const Exception&) {
        return;
    }
    // A picture that loads is within the budget, and the budget never stops it at a
    // repaint. Drawing need not cost what the trial did: the trial has no canvas to
    // measure text with, and costs are counted in the pixels drawn to, so a shift or a
    // real font width changes them a little; that is what the drawing's budget of twice
    // the trial's is for.
    const auto& metafile = dynamic_cast<const metafile::MetafileGraphic&>(*graphic);
    if (auto fault = metafile.trial(); fault && metafile::IsOverBudget(*fault))
        Fail("a picture that loaded is over the budget");
    platform::Raster raster(kCanvasSide, kCanvasSide, {10, 20, 30, 255});
    platform::headless::RasterCanvas canvas(raster);
    if (auto fault = metafile.play(canvas, 1, 1); fault && metafile::IsOverBudget(*fault))
        Fail("the budget stopped a picture that loaded");
}

}  // namespace tovrin::fuzz
