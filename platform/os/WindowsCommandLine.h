// SPDX-License-Identifier: MIT
#pragma once

// The command line a Windows program receives is one text that the program splits itself, by the
// rules of the C runtime's start-up code (the same ones CommandLineToArgvW follows). These build
// such a text so that the program gets back exactly the arguments it was given. They are plain
// text functions, kept apart from the Win32 calls so that they can be checked on any system.

#include <string>
#include <string_view>
#include <vector>

namespace vornak {

// One argument as the C runtime will split it back out: left alone when it needs nothing, else in
// quotes, with a quote inside escaped and the backslashes that come before a quote doubled.
inline std::string QuoteWindowsArgument(std::string_view argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos)
        return std::string(argument);

    std::string quoted;
    quoted.reserve(argument.size() + 2);
    quoted += '"';
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a quote; elsewhere they are taken literally.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    // The closing quote follows: the trailing backslashes must not escape it.
    quoted.append(2 * backslashes, '\\');
    quoted += '"';
    return quoted;
}

// The whole command line: the program, then each argument, separated by one blank. The program's
// name is always quoted and never escaped, because the start-up code reads the first word by a rule
// of its own: up to the next quote, backslashes included. Without the quotes, a path with blanks
// such as c:\program files\quake2\quake2.exe would fall apart into several words. A program text
// holding a quote cannot be represented; no Windows file name holds one.
inline std::string BuildWindowsCommandLine(std::string_view program,
                                           const std::vector<std::string>& arguments) {
    std::string line;
    line += '"';
    line += program;
    line += '"';
    for (const std::string& argument : arguments) {
        line += ' ';
        line += QuoteWindowsArgument(argument);
    }
    return line;
}

} // namespace vornak
