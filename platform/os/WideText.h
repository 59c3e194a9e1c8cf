// SPDX-License-Identifier: MIT
#pragma once

// UTF-8 at the interface, UTF-16 at the Win32 calls: the one conversion that every Windows file of
// the program shares. Windows only.

#include <optional>
#include <string>
#include <string_view>

namespace vornak::os {

// Nothing for a text that is not valid UTF-8 or holds a NUL: such a text cannot name a file, a key
// or a value, and converting it anyway would name a different one.
std::optional<std::wstring> Wide(std::string_view text);
// A text that is shown rather than used as a name: invalid UTF-8 becomes U+FFFD, and the text is
// never refused.
std::wstring WideForDisplay(std::string_view text);
std::string Utf8(std::wstring_view text);

} // namespace vornak::os
