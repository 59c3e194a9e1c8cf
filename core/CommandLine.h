// SPDX-License-Identifier: MIT
#pragma once

// The program's command line. It takes no argument that changes what it does: the two options
// show a text and end the program, and any other argument is refused. Read before the toolkit
// starts, so that both answer without a display.

#include <string>
#include <string_view>
#include <vector>

#ifndef VORNAK_VERSION
#error "VORNAK_VERSION, the program's version, is defined by the build"
#endif

namespace vornak {

inline constexpr std::string_view kProgramVersion = VORNAK_VERSION;

struct CommandLineAnswer {
    enum class Action {
        Run,    // no argument: the program starts as always
        Show,   // an option asked for a text: show it, then end with `status`
        Refuse, // an argument the program does not take: say so in one line, end with `status`
    };
    Action action;
    std::string text; // without a final line break
    int status;       // the exit status of Show (0) and Refuse (2)
};

// `arguments` are those after the program's name. The first decides: "--help" and "--version"
// answer with their text whatever follows.
CommandLineAnswer ReadCommandLine(const std::vector<std::string>& arguments);

} // namespace vornak
