// SPDX-License-Identifier: MIT
// The program file's version resource as Explorer reads it: the version and the maker in the
// numeric block and in the texts of the file's properties.
//
//   windows_version_test PROGRAM.EXE [GoogleTest options]

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Set by wmain before the tests run, since a GoogleTest case takes no arguments of its own.
std::wstring program;

// Returns an empty block when the file has no version resource or cannot be read, which the tests
// check first. VerQueryValueW hands out pointers into this block, so it must outlive them.
std::vector<unsigned char> VersionResource() {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    std::vector<unsigned char> block(size);
    if (size == 0 || !GetFileVersionInfoW(program.c_str(), 0, size, block.data()))
        block.clear();
    return block;
}

TEST(VersionResource, NumbersAreTheProgramsVersion) {
    std::vector<unsigned char> block = VersionResource();
    ASSERT_FALSE(block.empty()) << "no version resource in the program";
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    // The high 16 bits hold the major and the low 16 bits the minor number: 1.2 would be
    // 0x00010002.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u); // 1.0
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000000u); // .0.0
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000000u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST(VersionResource, TextsNameTheProgramItsVersionAndItsMakers) {
    std::vector<unsigned char> block = VersionResource();
    ASSERT_FALSE(block.empty()) << "no version resource in the program";
    const struct {
        const wchar_t* name;
        const wchar_t* expected;
    } texts[] = {
        {L"CompanyName", L"The Vornak Menu authors"},
        {L"FileDescription", L"Vornak Menu"},
        {L"FileVersion", L"1.0.0"},
        {L"InternalName", L"vornak-menu"},
        {L"LegalCopyright", L"Copyright (c) 2026 The Vornak Menu authors"},
        {L"OriginalFilename", L"vornak-menu.exe"},
        {L"ProductName", L"Vornak Menu"},
        {L"ProductVersion", L"1.0.0"},
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(testing::Message() << "value " << text.name);
        // The texts are grouped under a name that joins a language and a code page in hexadecimal.
        // A resource compiled for another pair is not found here, even if its texts are right.
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + text.name;
        wchar_t* value = nullptr;
        UINT length = 0;
        // Ends the test when a text is missing, because value would then still be null when the
        // string is built from it.
        ASSERT_TRUE(
            VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length));
        EXPECT_EQ(std::wstring(value), text.expected);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has removed the options it knows from argv, so what remains must be the
    // test's own name and one path. Exit code 2 sets wrong usage apart from failed tests, for
    // which GoogleTest returns 1.
    if (argc != 2) {
        std::fputws(L"usage: windows_version_test PROGRAM.EXE [GoogleTest options]\n", stderr);
        return 2;
    }
    program = argv[1];
    return RUN_ALL_TESTS();
}
