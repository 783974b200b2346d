// The program's command line: whether it names anything after the program, read the
// way the system's own splitter reads it.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <gtest/gtest.h>

#include "platform/win32/CommandLine.h"

namespace tovrin::platform::win32 {
namespace {

int SystemArgumentCount(const wchar_t* line) {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(line, &count);
    if (words) LocalFree(words);
    return count;
}

TEST(CommandLine, NamesArgumentsExactlyWhenTheSystemSplitterFindsMoreThanTheProgram) {
    const wchar_t* const lines[] = {
        L"tovrin.exe",
        L"tovrin.exe   \t ",
        L"\"C:\\My Disc\\tovrin.exe\"",
        L"\"C:\\My Disc\\tovrin.exe\"  ",
        L"\"C:\\My Disc\\tovrin.exe",  // no closing quote: all of it is the name
        L"\"C:\\My Disc\\tovrin.exe  D:\\",
        L"tovrin.exe D:\\",
        L"tovrin.exe\tD:\\",
        L"\"C:\\My Disc\\tovrin.exe\" \"D:\\My Disc\\\"",
        L"\"C:\\My Disc\\tovrin.exe\"D:\\",  // the argument right after the closing quote
        L"C:\\a\"b c\\tovrin.exe x",         // a quote inside an unquoted name
        L"tovrin.exe \"\"",                  // an empty argument
        L"\"\"",
        L"\"\" x",
        L" tovrin.exe",  // a blank first: the name is empty, the rest an argument
    };
    for (const wchar_t* line : lines) {
        SCOPED_TRACE(testing::Message() << line);
        EXPECT_EQ(CommandLineHasArguments(line), SystemArgumentCount(line) > 1);
    }
}

}  // namespace
}  // namespace tovrin::platform::win32
