// SPDX-License-Identifier: MIT
// The program's command line: the two options, and every other argument refused.

#include "CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornak {
namespace {

using Action = CommandLineAnswer::Action;

// The complete help answer, compared byte for byte. It has no newline after its last line, so the
// text that ReadCommandLine returns must not end in one either.
constexpr const char* kHelp = "Usage: vornak-menu [--help | --version]\n"
                              "A menu that plays the zyl demos of Quake II.\n"
                              "\n"
                              "  --help     show this help and exit\n"
                              "  --version  show the version and exit";

// One command line and the answer it must get. The table holds three outcomes: Run with no text
// and status 0, Show with the text to print and status 0, and Refuse with a one-line message and
// status 2.
struct CommandLineCase {
    const char* name;
    // The arguments without the program's own name, so an empty list stands for a plain start.
    std::vector<std::string> arguments;
    Action action;
    std::string text;
    int status;
};

// The first argument settles the answer: --version followed by --fullscreen shows the version,
// while --fullscreen followed by --help is refused. A refused argument that starts with a dash is
// called an unknown option; one that does not, the empty one included, is an unexpected argument.
TEST(CommandLine, AnswersTheTwoOptionsAndRefusesEverythingElse) {
    // In a quoted argument a control byte becomes one question mark, so \r\t gives two, while
    // UTF-8 bytes stay. The non-ASCII literal is split before its last e because a hex escape
    // takes all the hex digits that follow it, and \x9fe would be read as one escape.
    const CommandLineCase cases[] = {
        {"NoArgument", {}, Action::Run, "", 0},
        {"Version", {"--version"}, Action::Show, "Vornak Menu 1.0.0", 0},
        {"Help", {"--help"}, Action::Show, kHelp, 0},
        {"FirstOptionWinsOverALaterOne", {"--help", "--version"}, Action::Show, kHelp, 0},
        {"FirstOptionWinsOverALaterUnknownOne",
         {"--version", "--fullscreen"},
         Action::Show,
         "Vornak Menu 1.0.0",
         0},
        {"UnknownOption",
         {"--fullscreen"},
         Action::Refuse,
         "vornak-menu: unknown option '--fullscreen' (see vornak-menu --help)",
         2},
        {"UnknownOptionBeforeAKnownOne",
         {"--fullscreen", "--help"},
         Action::Refuse,
         "vornak-menu: unknown option '--fullscreen' (see vornak-menu --help)",
         2},
        {"OptionsMatchExactly",
         {"--Version"},
         Action::Refuse,
         "vornak-menu: unknown option '--Version' (see vornak-menu --help)",
         2},
        {"NoValueAfterAnOption",
         {"--version=2"},
         Action::Refuse,
         "vornak-menu: unknown option '--version=2' (see vornak-menu --help)",
         2},
        {"NoAbbreviation",
         {"--vers"},
         Action::Refuse,
         "vornak-menu: unknown option '--vers' (see vornak-menu --help)",
         2},
        {"ToolkitOptionsAreNotTaken",
         {"-platform", "offscreen"},
         Action::Refuse,
         "vornak-menu: unknown option '-platform' (see vornak-menu --help)",
         2},
        {"FileName",
         {"zyldm3.dm2"},
         Action::Refuse,
         "vornak-menu: unexpected argument 'zyldm3.dm2' (see vornak-menu --help)",
         2},
        {"EmptyArgument",
         {""},
         Action::Refuse,
         "vornak-menu: unexpected argument '' (see vornak-menu --help)",
         2},
        {"ControlCharactersKeepTheRefusalOnOneLine",
         {"two\nlines\r\tand\x7f"},
         Action::Refuse,
         "vornak-menu: unexpected argument 'two?lines??and?' (see vornak-menu --help)",
         2},
        {"NonAsciiIsQuotedAsItIs",
         {"--gr\xc3\xb6\xc3\x9f"
          "e"},
         Action::Refuse,
         "vornak-menu: unknown option '--gr\xc3\xb6\xc3\x9f"
         "e' (see vornak-menu --help)",
         2},
    };
    for (const CommandLineCase& c : cases) {
        // The cases share the assertions below, so only this name tells which one failed.
        SCOPED_TRACE(c.name);
        const CommandLineAnswer answer = ReadCommandLine(c.arguments);
        EXPECT_EQ(answer.action, c.action);
        EXPECT_EQ(answer.text, c.text);
        EXPECT_EQ(answer.status, c.status);
    }
}

} // namespace
} // namespace vornak
