// SPDX-License-Identifier: MIT
// The program file's icon as Explorer and the window's class read it: one image for each size
// Windows asks for at the common DPIs (SM_CXSMICON and SM_CXICON from 96 to 192 DPI, 256 for the
// largest views), the 256-pixel one stored as PNG as Windows expects it, the others as bitmaps of
// the size their entry gives, the 32-pixel one in the standard 16 colours.
//
//   windows_icon_test PROGRAM.EXE [GoogleTest options]

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::wstring program;

#pragma pack(push, 2)
// An entry of an icon group in a program's resources: a file's directory entry with the icon
// image's resource number in place of its offset.
struct GroupEntry {
    BYTE width; // 0 for 256
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

struct Image {
    int size;
    std::vector<unsigned char> bytes;
};

std::vector<unsigned char> Resource(HMODULE module, const wchar_t* type, int id) {
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* data = static_cast<const unsigned char*>(loaded ? LockResource(loaded) : nullptr);
    return data ? std::vector<unsigned char>(data, data + SizeofResource(module, found))
                : std::vector<unsigned char>();
}

// The images of the program's icon, resource 1, in the group's order.
std::vector<Image> IconImages() {
    const HMODULE module = LoadLibraryExW(
        program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    std::vector<Image> images;
    if (!module)
        return images;
    const std::vector<unsigned char> group = Resource(module, MAKEINTRESOURCEW(14), 1);
    if (group.size() >= 6) {
        WORD count = 0;
        std::memcpy(&count, group.data() + 4, sizeof count);
        for (WORD i = 0; i < count && 6 + (i + 1) * sizeof(GroupEntry) <= group.size(); ++i) {
            GroupEntry entry{};
            std::memcpy(&entry, group.data() + 6 + i * sizeof(GroupEntry), sizeof entry);
            images.push_back({entry.width == 0 ? 256 : entry.width,
                              Resource(module, MAKEINTRESOURCEW(3), entry.id)});
        }
    }
    FreeLibrary(module);
    return images;
}

bool IsPng(const std::vector<unsigned char>& bytes) {
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() > sizeof signature &&
           std::memcmp(bytes.data(), signature, sizeof signature) == 0;
}

TEST(IconResource, HoldsEverySizeWindowsAsksFor) {
    std::vector<int> sizes;
    for (const Image& image : IconImages())
        sizes.push_back(image.size);
    EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));
}

TEST(IconResource, EachImageIsStoredAsWindowsExpects) {
    const std::vector<Image> images = IconImages();
    ASSERT_FALSE(images.empty()) << "no icon in the program";
    for (const Image& image : images) {
        SCOPED_TRACE(image.size);
        if (image.size == 256) {
            EXPECT_TRUE(IsPng(image.bytes));
            continue;
        }
        ASSERT_GE(image.bytes.size(), sizeof(BITMAPINFOHEADER));
        EXPECT_FALSE(IsPng(image.bytes));
        BITMAPINFOHEADER header{};
        std::memcpy(&header, image.bytes.data(), sizeof header);
        EXPECT_EQ(header.biWidth, image.size);
        EXPECT_EQ(header.biHeight, 2 * image.size); // the colours, then the mask
        if (image.size == 32) {
            EXPECT_EQ(header.biBitCount, 4);
        }
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fputws(L"usage: windows_icon_test PROGRAM.EXE [GoogleTest options]\n", stderr);
        return 2;
    }
    program = argv[1];
    return RUN_ALL_TESTS();
}
