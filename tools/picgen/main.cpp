#include "pictures.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

namespace {

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    return !out.fail();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vornak_picgen OUTDIR\n"
                     "Draws the launcher's pictures and writes them into OUTDIR.\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "vornak_picgen: cannot create " << folder.string() << ": " << error.message()
                  << '\n';
        return 1;
    }
    try {
        for (const auto& file : vornak::pictures::GeneratePictureFiles()) {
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
