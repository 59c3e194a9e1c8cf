// SPDX-License-Identifier: MIT
#include "CommandLine.h"

namespace vornak {

namespace {

// Turns the program's arguments into an answer that the caller acts on: nothing here prints or
// exits, so the same text can go to a stream or a message box.
constexpr std::string_view kUsage = "Usage: vornak-menu [--help | --version]\n"
                                    "A menu that plays the zyl demos of Quake II.\n"
                                    "\n"
                                    "  --help     show this help and exit\n"
                                    "  --version  show the version and exit";

// The argument as the refusal quotes it, on the one line: control characters become "?".
std::string Quoted(std::string_view argument) {
    std::string quoted = "'";
    // Without the cast, the UTF-8 bytes from 0x80 up would be negative where char is signed, and
    // so turn into "?" as well.
    for (const char c : argument)
        quoted += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return quoted + "'";
}

} // namespace

CommandLineAnswer ReadCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return {CommandLineAnswer::Action::Run, {}, 0};
    const std::string& first = arguments.front();
    if (first == "--help")
        return {CommandLineAnswer::Action::Show, std::string(kUsage), 0};
    if (first == "--version")
        return {CommandLineAnswer::Action::Show, "Vornak Menu " + std::string(kProgramVersion), 0};
    // Matching is exact, so "-h" is an unknown option; an empty first argument is still an
    // argument, refused as unexpected and quoted as ''.
    const char* kind = first.starts_with('-') ? "unknown option" : "unexpected argument";
    return {CommandLineAnswer::Action::Refuse,
            "vornak-menu: " + std::string(kind) + " " + Quoted(first) + " (see vornak-menu --help)",
            2};
}

} // namespace vornak
