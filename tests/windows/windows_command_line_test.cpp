// SPDX-License-Identifier: MIT
// The Windows command line that the launcher builds, checked on any system against the C runtime's
// splitting rules, and on Windows against the system's own splitter as well.

#include "WindowsCommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace vornak {
namespace {

using ::testing::ElementsAreArray;

// How the C runtime's start-up code splits a command line: the program's name up to the next quote
// when it starts with one (backslashes are plain characters there), else up to a blank; then each
// argument, where 2n backslashes before a quote give n and the quote opens or closes a quoted part,
// 2n+1 give n and a literal quote, and backslashes anywhere else are taken as they stand.
std::vector<std::string> SplitLikeTheCRuntime(std::string_view line) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    std::string program;
    if (!line.empty() && line[0] == '"') {
        const std::size_t close = line.find('"', 1);
        program = std::string(line.substr(1, close == std::string_view::npos ? close : close - 1));
        at = close == std::string_view::npos ? line.size() : close + 1;
    } else {
        while (at < line.size() && line[at] != ' ' && line[at] != '\t')
            program += line[at++];
    }
    parts.push_back(program);

    while (true) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        if (at == line.size())
            return parts;
        std::string argument;
        bool quoted = false;
        while (at < line.size() && (quoted || (line[at] != ' ' && line[at] != '\t'))) {
            if (line[at] == '\\') {
                std::size_t backslashes = 0;
                while (at < line.size() && line[at] == '\\')
                    ++backslashes, ++at;
                if (at < line.size() && line[at] == '"') {
                    argument.append(backslashes / 2, '\\');
                    if (backslashes % 2 == 1)
                        argument += line[at++];
                } else {
                    argument.append(backslashes, '\\');
                }
            } else if (line[at] == '"') {
                quoted = !quoted;
                ++at;
            } else {
                argument += line[at++];
            }
        }
        parts.push_back(argument);
    }
}

#ifdef _WIN32
std::wstring Wide(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            static_cast<int>(wide.size()))));
    return wide;
}

std::vector<std::wstring> SplitBySystem(const std::string& line) {
    int count = 0;
    wchar_t** parts = CommandLineToArgvW(Wide(line).c_str(), &count);
    std::vector<std::wstring> result(parts, parts + (parts ? count : 0));
    LocalFree(parts);
    return result;
}
#endif

// Every text both splitters must give back unchanged, program first.
void ExpectRoundTrip(const std::string& program, const std::vector<std::string>& arguments) {
    const std::string line = BuildWindowsCommandLine(program, arguments);
    std::vector<std::string> expected = {program};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    ASSERT_EQ(SplitLikeTheCRuntime(line), expected) << line;
#ifdef _WIN32
    std::vector<std::wstring> wideExpected;
    for (const std::string& part : expected)
        wideExpected.push_back(Wide(part));
    ASSERT_EQ(SplitBySystem(line), wideExpected) << line;
#endif
}

TEST(QuoteWindowsArgument, QuotesOnlyWhatNeedsItAndEscapesOnlyBeforeQuotes) {
    const std::pair<std::string, std::string> cases[] = {
        {"zyl", "zyl"},
        {"+demomap", "+demomap"},
        {"zyldm1.dm2", "zyldm1.dm2"},
        {"", "\"\""},
        {"two words", "\"two words\""},
        {"tab\there", "\"tab\there\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"\"", "\"\\\"\""},
        // Backslashes alone are plain characters, also at the end of an unquoted argument.
        {"C:\\quake2\\", "C:\\quake2\\"},
        {"\\\\server\\share", "\\\\server\\share"},
        // Before the closing quote they are doubled, or they would escape it.
        {"C:\\program files\\", "\"C:\\program files\\\\\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},
        {"a\\b c", "\"a\\b c\""},
        {"Käse", "Käse"},
        {"Käse ü", "\"Käse ü\""},
    };
    for (const auto& [argument, expected] : cases)
        EXPECT_EQ(QuoteWindowsArgument(argument), expected) << argument;
}

TEST(BuildWindowsCommandLine, ProgramIsQuotedAsItStandsAndArgumentsFollowOneBlankApart) {
    EXPECT_EQ(BuildWindowsCommandLine("c:\\program files\\quake2\\quake2.exe",
                                      {"+game", "zyl", "+demomap", "zyldm1.dm2"}),
              "\"c:\\program files\\quake2\\quake2.exe\" +game zyl +demomap zyldm1.dm2");
    EXPECT_EQ(BuildWindowsCommandLine("explorer", {"https://vornak-menu.example.org/"}),
              "\"explorer\" https://vornak-menu.example.org/");
    EXPECT_EQ(BuildWindowsCommandLine("c:\\quake2\\", {}), "\"c:\\quake2\\\"");
    EXPECT_EQ(BuildWindowsCommandLine("q.exe", {"", "a b", ""}), "\"q.exe\" \"\" \"a b\" \"\"");
}

TEST(BuildWindowsCommandLine, EveryShortArgumentComesBackUnchanged) {
    // All texts of up to five characters made of the ones the splitting rules care about.
    const std::string alphabet = {'a', ' ', '\t', '"', '\\'};
    std::vector<std::string> texts = {""};
    for (std::size_t from = 0, length = 1; length <= 5; ++length) {
        const std::size_t to = texts.size();
        for (std::size_t i = from; i < to; ++i)
            for (const char c : alphabet)
                texts.push_back(texts[i] + c);
        from = to;
    }
    ASSERT_EQ(texts.size(), 1u + 5 + 25 + 125 + 625 + 3125);
    for (const std::string& text : texts) {
        ExpectRoundTrip("c:\\program files\\quake2\\quake2.exe", {text});
        // Trailing backslashes must not run into the next argument, nor swallow the blank between.
        ExpectRoundTrip("c:\\quake2\\quake2.exe", {text, "\\" + text, text + "\\"});
    }
    ExpectRoundTrip("c:\\quake2\\", {"+game", "zyl", "Käse \"ü\"\\"});
}

} // namespace
} // namespace vornak
