// SPDX-License-Identifier: MIT
#include "pictures.h"

#include <charconv>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>
#include <system_error>

namespace {

// Stream errors stay set once raised, so the single check at the end covers a failed open, write
// or close. An existing file is overwritten.
bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so a disk that fills up shows in the check below;
    // left to the destructor, that error would be lost.
    out.close();
    return !out.fail();
}

int Usage() {
    std::cerr << "usage: vornak_picgen [--scale S] OUTDIR\n"
                 "Draws the launcher's pictures for S device pixels to a pixel at 96 DPI (1 to 4,\n"
                 "such as 1.25 or 2; 1 when left out) and writes them into OUTDIR. At scale 1 the\n"
                 "icons are written as well.\n";
    return 2;
}

// A plain decimal such as 1.25, read the same whatever the locale.
bool ParseScale(std::string_view text, double& scale) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, scale, std::chars_format::fixed);
    // Parsing stops at the first character that doesn't fit, so "1.25x" yields 1.25 with stop at
    // the x and is refused here.
    return error == std::errc() && stop == end;
}

} // namespace

int main(int argc, char** argv) {
    double scale = 1;
    std::filesystem::path folder;
    if (argc == 4 && std::string_view(argv[1]) == "--scale") {
        if (!ParseScale(argv[2], scale) || scale < vornak::pictures::kMinScale ||
            scale > vornak::pictures::kMaxScale) {
            std::cerr << "vornak_picgen: the scale is a decimal from 1 to 4, not " << argv[2]
                      << '\n';
            return 2;
        }
        folder = argv[3];
    } else if (argc == 2 && std::string_view(argv[1]).substr(0, 1) != "-") {
        // A lone argument starting with a dash, such as --help, gets the usage text instead of
        // becoming a folder's name.
        folder = argv[1];
    } else {
        return Usage();
    }
    std::error_code error;
    // A folder that already exists is not an error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "vornak_picgen: cannot create " << folder.string() << ": " << error.message()
                  << '\n';
        return 1;
    }
    try {
        // The whole list is built in memory before the first write, so a drawing error leaves no
        // files behind, while a failed write leaves the earlier ones in place.
        for (const auto& file : vornak::pictures::GeneratePictureFiles(scale)) {
            const std::filesystem::path path = folder / file.name;
            if (!WriteFile(path, file.bytes)) {
                std::cerr << "vornak_picgen: cannot write " << path.string() << '\n';
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "vornak_picgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
