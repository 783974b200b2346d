// The profile reader on small files: syntax, limits, encodings and line ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "config/Errors.h"
#include "config/TIniFile.h"
#include "config/profile/ProfileFile.h"
#include "platform/LocaleCodePage.h"
#include "support/TempFolder.h"

namespace tovrin {
namespace {

using Keys = std::vector<std::string>;

// Sets LC_ALL for the life of the object, and puts the old value back.
class LocaleOverride {
public:
    explicit LocaleOverride(const char* locale) {
        if (const char* old = std::getenv("LC_ALL")) old_ = old;
        Set(locale);
    }
    ~LocaleOverride() { Set(old_ ? old_->c_str() : nullptr); }

private:
    static void Set(const char* value) {
#ifdef _WIN32
        _putenv_s("LC_ALL", value ? value : "");  // an empty value removes it
#else
        if (value) setenv("LC_ALL", value, 1);
        else unsetenv("LC_ALL");
#endif
    }

    std::optional<std::string> old_;
};

class TIniFileTest : public testing::Test {
protected:
    TIniFile file(std::string_view bytes) { return TIniFile(folder.write("Vq_Auto.ini", bytes)); }
    std::string read(std::string_view bytes, const std::string& section, const std::string& key) {
        return file(bytes).ReadString(section, key, "<absent>");
    }
    Keys keys(std::string_view bytes, const std::string& section) {
        Keys list = {"stale"};
        file(bytes).ReadSection(section, list);
        return list;
    }

    test::TempFolder folder;
    LocaleOverride locale{"en_US.UTF-8"};
};

constexpr const char* kExample =
    "[img]\r\nback=skin\\back.bmp\r\nmin=\r\n\r\n"
    "[cd title]\r\ntext=Garden Tools Catalogue\r\ncolor=clYellow\r\n\r\n"
    "[menu]\r\nintro=Read me\r\nsetup=Install the catalogue\r\nprices=Price list\r\n\r\n"
    "[links]\r\n0=pages\\readme.htm\r\n1=pages\\install.htm\r\n";

TEST_F(TIniFileTest, ReadsTheValuesOfAFileWrittenByTheRules) {
    struct Case {
        std::string file, section, key, value;
    };
    const std::vector<Case> cases = {
        {kExample, "cd title", "text", "Garden Tools Catalogue"},
        {kExample, "img", "back", "skin\\back.bmp"},
        {kExample, "links", "1", "pages\\install.htm"},
        {kExample, "img", "min", ""},  // present but empty: not the default
        {kExample, "img", "open", "<absent>"},
        {kExample, "files", "0", "<absent>"},
        {kExample, "CD TITLE", "Text", "Garden Tools Catalogue"},
        // Blanks around names and values; inner blanks stay.
        {"  [  cd title  ]  \n   text   =   a  b   \n", "cd title", "text", "a  b"},
        {"[s]\n\tk\t=\tv\t\n", "s", "k", "v"},
        // The key ends at the first "=".
        {"[s]\nk=a=b==c\n", "s", "k", "a=b==c"},
        {"[s]\nk ==x\n", "s", "k", "=x"},
        // One pair of matching outer quotes is dropped, nothing else.
        {"[s]\nk=\"quoted value\"\n", "s", "k", "quoted value"},
        {"[s]\nk= ' single ' \n", "s", "k", " single "},
        {"[s]\nk=\"mixed'\n", "s", "k", "\"mixed'"},
        {"[s]\nk=\"\"\"\n", "s", "k", "\""},
        {"[s]\nk=\"\"\n", "s", "k", ""},
        {"[s]\nk=\"\n", "s", "k", "\""},
        {"[s]\nk=a\"b\"\n", "s", "k", "a\"b\""},
        // Comments, and lines that are no keys.
        {"[s]\n;k=comment\nk=v\n", "s", "k", "v"},
        {"[s]\n   ; k=comment\n", "s", "k", "<absent>"},
        {"[s]\nk=v ; not a comment\n", "s", "k", "v ; not a comment"},
        {"[s]\nk\nk=v\n", "s", "k", "v"},
        {"[s]\nk\n", "s", "k", "<absent>"},
        {"[s]\n=v\n", "s", "", "<absent>"},
        {"[s]\n=k=v\n", "s", "=k", "<absent>"},
        // Text before the first section belongs to none.
        {"k=top\n[s]\nx=1\n", "s", "k", "<absent>"},
        {"k=top\n[s]\nx=1\n", "", "k", "<absent>"},
        // Of two keys the first wins; of two sections only the first is searched.
        {"[s]\nk=first\nK=second\n", "s", "k", "first"},
        {"[s]\na=1\n[t]\nb=0\n[S]\nb=2\n", "s", "b", "<absent>"},
        {"[t]\nk=t\n[s]\nk=s\n", "s", "k", "s"},
        // A section name runs to the last "]" of its line.
        {"[a]b] tail\nk=v\n", "a]b", "k", "v"},
        {"[a]b]\nk=v\n", "a", "k", "<absent>"},
        {"[menu\nk=v\n", "menu", "k", "v"},
        {"[]\nk=v\n", "", "k", "v"},
        // Line ends: CR LF, LF, CR, and a last line without one.
        {"[s]\r\na=1\r\nk=crlf\r\n", "s", "k", "crlf"},
        {"[s]\ra=1\rk=cr\r", "s", "k", "cr"},
        {"[s]\na=1\nk=last", "s", "k", "last"},
        {"[s]\r\n\r\n\n\rk=v", "s", "k", "v"},
        // Names are matched without regard to case beyond ASCII too.
        {"[\xD0\x9C\xD0\x95\xD0\x9D\xD0\xAE]\n\xC3\x84pfel=v\n", "\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x8E", "\xC3\xA4PFEL",
         "v"},
        // Similar names do not match.
        {"[s]\nkey=1\n", "s", "ke", "<absent>"},
        {"[s]\nke=1\n", "s", "key", "<absent>"},
        {"[ss]\nk=1\n", "s", "k", "<absent>"},
        {"", "s", "k", "<absent>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("[" + c.section + "] " + c.key + " in:\n" + c.file);
        EXPECT_EQ(read(c.file, c.section, c.key), c.value);
    }
}

TEST_F(TIniFileTest, AMissingFileOrAFolderReadsAsAbsent) {
    TIniFile missing(folder.folder() + "nothing.ini");
    EXPECT_EQ(missing.ReadString("s", "k", "dflt"), "dflt");
    Keys list = {"stale"};
    missing.ReadSection("s", list);
    EXPECT_TRUE(list.empty());
    TIniFile dir(folder.folder());
    EXPECT_EQ(dir.ReadString("s", "k", "dflt"), "dflt");
}

#ifndef _WIN32  // pipes and device links as Linux makes them
TEST_F(TIniFileTest, APipeOrADeviceIsAnOpenErrorNamingTheFileAndIsNeverRead) {
    const std::string fifo = folder.folder() + "fifo.ini", zero = folder.folder() + "zero.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    for (const std::string& path : {fifo, zero}) {
        SCOPED_TRACE(path);
        Keys list;
        EXPECT_THROW(TIniFile(path).ReadSection("menu", list), EFOpenError);
        try {
            TIniFile(path).ReadString("s", "k", "");
            ADD_FAILURE() << "no error";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + path + "\". Invalid argument");
        }
    }
}
#endif

TEST_F(TIniFileTest, AFileOverTheSizeLimitIsAnOpenErrorAndIsNotRead) {
    // The size comes from the system, so a sparse file of gigabytes costs nothing.
    const std::string at = folder.write("at.ini", "[s]\nk=1\n"), over = folder.write("over.ini", "[s]\nk=1\n");
    std::filesystem::resize_file(at, profile::kMaxProfileFileBytes);
    std::filesystem::resize_file(over, profile::kMaxProfileFileBytes + 1);
    EXPECT_EQ(TIniFile(at).ReadString("s", "k", ""), "1");
    std::vector<std::string> paths{over};
#ifndef _WIN32
    const std::string sparse = folder.write("sparse.ini", "[s]\nk=1\n");
    std::filesystem::resize_file(sparse, std::uintmax_t{4} << 30);
    // A file that says it is empty and reads without end, as one that grows while it
    // is read: only what was read counts.
    const std::string endless = folder.folder() + "endless.ini";
    ASSERT_EQ(symlink("/proc/self/pagemap", endless.c_str()), 0);
    paths.insert(paths.end(), {sparse, endless});
#endif
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Keys list;
        EXPECT_THROW(TIniFile(path).ReadSection("s", list), EFOpenError);
        try {
            TIniFile(path).ReadString("s", "k", "");
            ADD_FAILURE() << "no error";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Cannot open file \"" + path + "\". ", 0), 0u) << e.what();
#ifndef _WIN32
            EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + path + "\". File too large");
#endif
        }
    }
}

TEST_F(TIniFileTest, AValueReadsAsItsFirst2047Characters) {
    const std::string x3000(3000, 'x');
    EXPECT_EQ(read("[s]\nk=" + x3000 + "\n", "s", "k"), std::string(2047, 'x'));
    EXPECT_EQ(read("[s]\nk=\"" + x3000 + "\"\n", "s", "k"), std::string(2047, 'x'));
    EXPECT_EQ(read("[s]\nk=" + std::string(2047, 'x') + "   \n", "s", "k"), std::string(2047, 'x'));
    EXPECT_EQ(read("[s]\nk=\"" + std::string(2047, 'x') + "\"\n", "s", "k"), std::string(2047, 'x'));
    // Characters, not bytes: a cut never splits one.
    std::string ya;
    for (int i = 0; i < 3000; ++i) ya += "\xD1\x8F";
    EXPECT_EQ(read("[s]\nk=" + ya + "\n", "s", "k"), ya.substr(0, 2 * 2047));
    // Blanks inside the kept part stay; the cut can fall on them.
    EXPECT_EQ(read("[s]\nk=" + std::string(2046, 'x') + "      y\n", "s", "k"), std::string(2046, 'x') + " ");
}

TEST_F(TIniFileTest, ListsTheKeysOfTheFirstSectionOfThatName) {
    struct Case {
        std::string file, section;
        Keys keys;
    };
    const std::vector<Case> cases = {
        {kExample, "menu", {"intro", "setup", "prices"}},
        {kExample, "MENU", {"intro", "setup", "prices"}},
        {"[menu]\n3=c\n1=a\n2=b\n", "menu", {"3", "1", "2"}},
        {"[menu]\n  spaced key  = v\nempty=\n", "menu", {"spaced key", "empty"}},
        {"[menu]\n;comment=1\nno equals\n=nameless\nk=v\n", "menu", {"k"}},
        {"[menu]\n=name=less\n  =x=y\nk=v\n", "menu", {"k"}},
        {"[menu]\na=1\nA=2\n", "menu", {"a", "A"}},
        {"[menu]\na=1\n[next]\nb=2\n[menu]\nc=3\n", "menu", {"a"}},
        {"x=1\n[menu]\n", "menu", {}},
        {kExample, "files", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("[" + c.section + "] in:\n" + c.file);
        EXPECT_EQ(keys(c.file, c.section), c.keys);
    }
}

TEST_F(TIniFileTest, TheKeyListFillsAtMost16384Characters) {
    // 16 names of 1000 characters take 16,016 with their zeros; 366 are left for the
    // 17th name before the list's last two zeros, and an 18th is not listed.
    std::string ini = "[menu]\n";
    Keys expected;
    for (int i = 0; i < 18; ++i) {
        std::string name = std::to_string(i) + std::string(999 - std::to_string(i).size(), 'n');
        name += 'N';
        ini += name + "=v\n";
        if (i < 16) expected.push_back(name);
        if (i == 16) expected.push_back(name.substr(0, 366));
    }
    EXPECT_EQ(keys(ini, "menu"), expected);

    // Names that fit exactly are all listed: 16 * 1001 + 366 + 1 + 1 = 16384.
    ini = "[menu]\n";
    expected.clear();
    for (int i = 0; i < 16; ++i) {
        expected.push_back(std::to_string(i) + std::string(1000 - std::to_string(i).size(), 'n'));
        ini += expected.back() + "=v\n";
    }
    expected.push_back(std::string(366, 'z'));
    ini += expected.back() + "=v\n";
    EXPECT_EQ(keys(ini, "menu"), expected);
    ini += "more=v\n";  // no room left for it
    EXPECT_EQ(keys(ini, "menu"), expected);
}

TEST_F(TIniFileTest, ReadsUtf8AndUtf16) {
    const std::string gruen = "Gr\xC3\xBCn";  // Grün in UTF-8
    auto utf16 = [](std::u16string_view text, bool big) {
        std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t u : text) {
            char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
            bytes += big ? hi : lo;
            bytes += big ? lo : hi;
        }
        return bytes;
    };
    EXPECT_EQ(read("[s]\nk=" + gruen + "\n", "s", "k"), gruen);
    EXPECT_EQ(read("\xEF\xBB\xBF[s]\nk=" + gruen + "\n", "s", "k"), gruen);
    EXPECT_EQ(read("\xEF\xBB\xBF[s]\nk=a\xFF"
                   "b\n",
                   "s", "k"),
              "a\xEF\xBF\xBD"
              "b");  // marked UTF-8 stays UTF-8
    EXPECT_EQ(read(utf16(u"[s]\r\nk=Gr\u00FCn \U0001F4BF\r\n", false), "s", "k"), gruen + " \xF0\x9F\x92\xBF");
    EXPECT_EQ(read(utf16(u"[S]\nK=Gr\u00FCn\n", true), "s", "k"), gruen);
    EXPECT_EQ(keys(utf16(u"[menu]\r\n\u0434\u0430=1\r\n", false), "menu"), Keys{"\xD0\xB4\xD0\xB0"});
}

TEST_F(TIniFileTest, TextThatIsNotUtf8ReadsInTheLocalesCodePage) {
    const std::string gruen = "Gr\xC3\xBCn";               // Grün in UTF-8
    EXPECT_EQ(read("[s]\nk=Gr\xFCn\n", "s", "k"), gruen);  // 1252
    {
        LocaleOverride russian("ru_RU.UTF-8");
        EXPECT_EQ(read("[\xCC\xE5\xED\xFE]\nk=\xCF\xF0\xE8\xE2\xE5\xF2\n", "\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x8E", "k"),
                  "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");  // [Меню] k=Привет
    }
    {
        LocaleOverride japanese("ja_JP.UTF-8");
        EXPECT_EQ(read("[s]\nk=\x95\x5C\x8E\xA6\n", "s", "k"), "\xE8\xA1\xA8\xE7\xA4\xBA");  // 表示
    }
    // One byte that breaks UTF-8 anywhere, even after the answer, makes the whole
    // file code-page text.
    EXPECT_EQ(read("[s]\nk=" + gruen + "\n[t]\nx=caf\xE9\n", "s", "k"), "Gr\xC3\x83\xC2\xBCn");
    EXPECT_EQ(read("[s]\nk=plain\n[t]\nx=caf\xE9\n", "s", "k"), "plain");
}

// The system's converter (iconv on Linux, MultiByteToWideChar on Windows), with every
// cut of the bytes into pieces: a Shift-JIS trail byte equal to "\" stays in its character.
TEST(CodePageText, SingleAndDoubleBytePagesReadWholeAcrossPieces) {
    struct Case {
        int codePage;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {1251, "[s]\nk=\xCF\xF0\xE8\xE2\xE5\xF2\n", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},  // Привет
        {932, "[s]\nk=\x95\x5C\x8E\xA6\x95\x5C\n", "\xE8\xA1\xA8\xE7\xA4\xBA\xE8\xA1\xA8"},               // 表示表
    };
    for (const Case& c : cases)
        for (std::size_t piece = 4; piece <= 9; ++piece) {
            SCOPED_TRACE(testing::Message() << c.codePage << " in pieces of " << piece);
            profile::ProfileScanner scanner("s", "k");
            // Invalid UTF-8, so the scan starts again in the code page.
            ASSERT_TRUE(profile::ScanProfileBytes(c.bytes, piece, scanner, c.codePage));
            EXPECT_EQ(scanner.value().value_or("<absent>"), c.text);
        }
}

TEST_F(TIniFileTest, CharactersSplitAcrossReadPiecesStayWhole) {
    // Padding pushes the value across the reader's 64 KiB pieces at every offset a
    // character can be cut at, in UTF-8, in the code page and in UTF-16.
    std::string e, cp1252;
    for (int i = 0; i < 10; ++i) {
        e += "\xC3\xA9";               // é in UTF-8
        cp1252 += "\xC3\x83\xC2\xA9";  // the same two bytes read in 1252: Ã©
    }
    for (std::size_t pad = 65536 - 12; pad < 65536 - 5; ++pad) {
        SCOPED_TRACE(pad);
        std::string padding = ";" + std::string(pad - 2, 'p') + "\n";
        EXPECT_EQ(read(padding + "[s]\nk=" + e + "\n", "s", "k"), e);
        EXPECT_EQ(read(padding + "[s]\nk=" + e + "\xFF\n", "s", "k"), cp1252 + "\xC3\xBF");
    }

    // A double-byte character whose lead byte ends a piece (trail bytes 0x5C: a backslash).
    {
        LocaleOverride japanese("ja_JP.UTF-8");
        std::string hyou, hyouText;
        for (int i = 0; i < 10; ++i) {
            hyou += "\x95\x5C";
            hyouText += "\xE8\xA1\xA8";  // 表
        }
        for (std::size_t pad = 65536 - 12; pad < 65536 - 5; ++pad) {
            SCOPED_TRACE(pad);
            EXPECT_EQ(read(";" + std::string(pad - 2, 'p') + "\n[s]\nk=" + hyou + "\n", "s", "k"), hyouText);
        }
    }

    auto widen = [](const std::string& ascii) {
        std::string wide;
        for (char c : ascii) wide += std::string{c, '\0'};
        return wide;
    };
    std::string discs;
    for (int i = 0; i < 10; ++i) discs += "\xF0\x9F\x92\xBF";  // U+1F4BF
    for (std::size_t pad = 32768 - 16; pad < 32768 - 10; ++pad) {
        SCOPED_TRACE(pad);
        std::string file = "\xFF\xFE" + widen(";" + std::string(pad - 2, 'p') + "\n[s]\nk=");
        for (int i = 0; i < 10; ++i) file += "\x3D\xD8\xBF\xDC";  // a surrogate pair
        EXPECT_EQ(read(file + widen("\n"), "s", "k"), discs);
    }
}

TEST_F(TIniFileTest, AHugeLineKeepsOnlyWhatTheAnswerNeeds) {
    const std::string big(3 << 20, 'v');  // near the 4 MB the reader takes
    EXPECT_EQ(read("[s]\nk=" + big + "\nz=1\n", "s", "k"), std::string(2047, 'v'));
    EXPECT_EQ(read("[s]\nk=" + big + "\nz=1\n", "s", "z"), "1");
    EXPECT_EQ(keys("[s]\n" + big + "=1\nz=1\n", "s"), Keys{std::string(16382, 'v')});
    EXPECT_EQ(read("[" + big + "]\nk=1\n[s]\nk=2\n", "s", "k"), "2");
    // Quotes are judged by the first and the last character, however far apart.
    EXPECT_EQ(read("[s]\nk=\"" + big + "\"  \t \n", "s", "k"), std::string(2047, 'v'));
    EXPECT_EQ(read("[s]\nk=\"" + big + "'\n", "s", "k"), "\"" + std::string(2046, 'v'));
    // A section line runs to its last "]".
    EXPECT_EQ(read("[s " + big + "\nk=1\n", "s", "k"), "<absent>");
    EXPECT_EQ(read("[s]" + big + "\nk=1\n", "s", "k"), "1");
    EXPECT_EQ(read("[s]" + big + "]\nk=1\n", "s", "k"), "<absent>");
}

TEST_F(TIniFileTest, OneObjectReadsTheFileOnceAndANewObjectReadsItAfresh) {
    const std::string path = folder.write("Vq_Auto.ini", "[s]\nk=1\n[menu]\na=x\n");
    const TIniFile first(path);
    EXPECT_EQ(first.ReadString("s", "k", ""), "1");
    folder.write("Vq_Auto.ini", "[s]\nk=2\n[menu]\nb=y\n");
    EXPECT_EQ(first.ReadString("s", "k", ""), "1");
    Keys list;
    first.ReadSection("menu", list);
    EXPECT_EQ(list, Keys{"a"});
    EXPECT_EQ(TIniFile(path).ReadString("s", "k", ""), "2");
}

TEST_F(TIniFileTest, NamesTooLongToIndexAreStillFound) {
    const std::string longName(300, 'n');
    EXPECT_EQ(read("[" + longName + "]\nk=v\n", longName, "k"), "v");
    EXPECT_EQ(read("[s]\n" + longName + "=v\n", "s", longName), "v");
    EXPECT_EQ(keys("[" + longName + "]\nk=v\n[s]\n", longName), Keys{"k"});
    EXPECT_EQ(read("[" + longName + "]\nk=v\n", longName.substr(1), "k"), "<absent>");
}

TEST(ProfileIndex, PastItsBudgetItLeavesQuestionsToAScanInsteadOfAnsweringWrongly) {
    std::string file = "[a]\nk=1\n[big]\n";
    for (int i = 0; i < 1000; ++i) file += "k" + std::to_string(i) + "=" + std::string(50, 'v') + "\n";
    file += "[c]\nx=3\n";
    profile::ProfileIndex index(4096);
    ASSERT_TRUE(profile::ScanProfileBytes(file, 4096, index, 1252));
    EXPECT_EQ(index.value("a", "k"), std::optional<std::optional<std::string>>(std::string("1")));
    EXPECT_EQ(index.value("A", "absent"), std::optional<std::optional<std::string>>(std::optional<std::string>()));
    EXPECT_FALSE(index.value("big", "k999"));
    EXPECT_FALSE(index.value("c", "x"));
    EXPECT_FALSE(index.keys("c"));
    ASSERT_TRUE(index.keys("big"));  // a key list is bounded and always kept
    EXPECT_EQ(index.keys("big")->front(), "k0");
}

TEST(LocaleCodePage, FollowsTheLanguageAndTerritory) {
    struct Case {
        const char* locale;
        int page;
    };
    const std::vector<Case> cases = {
        {"ru_RU.UTF-8", 1251},
        {"uk_UA", 1251},
        {"pl_PL.UTF-8", 1250},
        {"cs_CZ", 1250},
        {"hu_HU", 1250},
        {"sr_RS", 1251},
        {"sr_RS@latin", 1250},
        {"el_GR.UTF-8", 1253},
        {"tr_TR", 1254},
        {"he_IL", 1255},
        {"ar_EG", 1256},
        {"lt_LT", 1257},
        {"vi_VN", 1258},
        {"th_TH", 874},
        {"ja_JP.UTF-8", 932},
        {"zh_CN.UTF-8", 936},
        {"ko_KR", 949},
        {"zh_TW.UTF-8", 950},
        {"zh_HK", 950},
        {"de_DE.UTF-8", 1252},
        {"C", 1252},
        {"POSIX", 1252},
        {"", 1252},
        {"C.UTF-8", 1252},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::CodePageOfLocale(c.locale), c.page) << c.locale;
}

}  // namespace
}  // namespace tovrin
