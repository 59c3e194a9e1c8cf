// SPDX-License-Identifier: MIT
// The user's setting in the real registry of the Wine prefix (or of the Windows user). Each test
// keeps to an application name of its own, so that tests side by side never share a key; the one
// test of the program's own names takes turns with the others that use them.

#include "HostOs.h"
#include "Win32Platform.h"
#include "WindowsCommandLine.h"
#include "WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <aclapi.h>

#include <optional>
#include <string>
#include <vector>

namespace vornak {
namespace {

using test::Utf8;
using test::Wide;
using namespace std::string_literals;

// Ends in a backslash, so an application's name can be appended directly to form its key below
// HKEY_CURRENT_USER.
constexpr wchar_t kRoot[] = L"Software\\VB and VBA Program Settings\\";

// What a value holds, byte for byte, to put back after a test.
struct RawValue {
    // The type is kept beside the bytes because the same bytes mean something else under another
    // type; WriteRaw needs both to restore a value.
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};

// Asks for the size first, then reads into a buffer of that size. Any failure gives nullopt, a
// missing key or value as well as one that grew between the two calls. RRF_RT_ANY accepts each
// type, and RRF_NOEXPAND leaves the %VARIABLES% of expandable text as they are stored.
std::optional<RawValue> ReadRaw(const std::wstring& keyPath, const std::wstring& name) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, keyPath.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND,
                     &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    RawValue value{type, std::vector<BYTE>(size)};
    if (RegGetValueW(HKEY_CURRENT_USER, keyPath.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND,
                     &type, value.bytes.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The second call stores in size the number of bytes it copied, which can be less than the
    // first call announced, so the surplus is cut off.
    value.bytes.resize(size);
    return value;
}

// Goes past the platform class to store bytes that it would not write itself. The section key need
// not exist: MissingKeyOrValueGivesTheDefault relies on this call creating it.
bool WriteRaw(const std::wstring& keyPath, const std::wstring& name, DWORD type,
              const std::vector<BYTE>& bytes) {
    return RegSetKeyValueW(HKEY_CURRENT_USER, keyPath.c_str(), name.c_str(), type, bytes.data(),
                           static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
}

// Gives the UTF-16 bytes of the text without adding a NUL; a caller who wants one writes it into
// the literal or asks for zero bytes at the end. BytesOf(L"ab", 1) is 5 bytes long: two for each
// character and a single zero.
std::vector<BYTE> BytesOf(const std::wstring& text, std::size_t extraBytes = 0) {
    const BYTE* start = reinterpret_cast<const BYTE*>(text.data());
    std::vector<BYTE> bytes(start, start + text.size() * sizeof(wchar_t));
    bytes.resize(bytes.size() + extraBytes, 0);
    return bytes;
}

// The process id separates test programs that run at the same time, and the counter separates the
// tests that one process runs in turn.
std::string UniqueApplication() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return "Vornak Test " + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(now.QuadPart);
}

// GoogleTest builds a new fixture object for each test, so each test begins with a fresh
// application name under which nothing is stored yet.
class UserSettingTest : public ::testing::Test {
protected:
    // RegDeleteKeyW refuses a key that still has subkeys, so the tree with its Settings section
    // goes first. The results are ignored, since a test may end before it has written anything.
    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, (kRoot + Wide(application)).c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, (kRoot + Wide(application)).c_str());
    }

    // The default is a text that no test stores, so a result of "<default>" means that no value
    // was found, while an empty result means that an empty one was.
    std::string Read() {
        return platform.ReadUserSetting(application, "Settings", "Game Path", "<default>");
    }
    bool Write(const std::string& value) {
        return platform.WriteUserSetting(application, "Settings", "Game Path", value);
    }
    std::wstring ApplicationKey() const { return kRoot + Wide(application); }
    std::wstring SectionKey() const { return ApplicationKey() + L"\\Settings"; }

    // Computed once per fixture object: another call of UniqueApplication would give another name,
    // and TearDown would miss the key the test wrote.
    const std::string application = UniqueApplication();
    Win32Platform platform;
};

TEST_F(UserSettingTest, WrittenTextIsReadBack) {
    // All of these go to one value name in turn. The empty text therefore overwrites the 614
    // characters of the entry before it, and nothing of that longer text may show through.
    const std::string values[] = {
        "c:\\quake2\\quake2.exe",
        "C:\\Program Files (x86)\\Quake II\\quake2.exe",
        "D:\\Spiele\\Käse & Brot\\Ünïcødé – 游戏\\quake2.exe",
        "e:\\odd;=[Settings]#\\%PATH%\\quake2.exe",
        // Longer than a first read takes in.
        "F:\\" + std::string(600, 'x') + "\\quake2.exe",
        // Stored, so not the default.
        "",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        // An assertion that ends the test, because after a failed write the read would compare
        // against the text of the previous round.
        ASSERT_TRUE(Write(value));
        EXPECT_EQ(Read(), value);
    }
}

TEST_F(UserSettingTest, StoredAsTextUnderTheKeyOfTheEarlierReleases) {
    ASSERT_TRUE(Write("D:\\Spiele\\Käse\\quake2.exe"));
    // Read back without the platform class, so that a mistake made alike in its writing and its
    // reading cannot cancel out.
    const auto raw = ReadRaw(SectionKey(), L"Game Path");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->type, static_cast<DWORD>(REG_SZ));
    // UTF-16 with its terminating NUL, as every Windows reader of a REG_SZ expects.
    const std::wstring expected = L"D:\\Spiele\\K\u00e4se\\quake2.exe\0"s;
    // 25 characters and the NUL written into the literal make 26 units, so 52 bytes are expected.
    // The s suffix keeps that NUL in the string's length.
    EXPECT_EQ(raw->bytes, BytesOf(expected));
}

TEST_F(UserSettingTest, WritingAgainReplacesTheValue) {
    ASSERT_TRUE(Write("c:\\first\\quake2.exe"));
    ASSERT_TRUE(Write("c:\\second\\quake2.exe"));
    EXPECT_EQ(Read(), "c:\\second\\quake2.exe");
}

// The stages build on one another: no key, the application's key alone, the section with foreign
// values, and at last the section whose value was deleted. Their order matters, because each stage
// leaves its keys behind for the next.
TEST_F(UserSettingTest, MissingKeyOrValueGivesTheDefault) {
    EXPECT_EQ(Read(), "<default>") << "no key for the application";

    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, ApplicationKey().c_str(), 0, nullptr, 0, KEY_READ,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The key's existence is all this stage needs, so the handle is closed at once.
    RegCloseKey(key);
    EXPECT_EQ(Read(), "<default>") << "the application's key alone";

    ASSERT_TRUE(WriteRaw(SectionKey(), L"Other", REG_SZ, BytesOf(L"c:\\other.exe\0"s)));
    // An empty name addresses the unnamed default value of the key. A lookup that lost the name
    // "Game Path" would return this path instead of the default.
    ASSERT_TRUE(WriteRaw(SectionKey(), L"", REG_SZ, BytesOf(L"c:\\default.exe\0"s)));
    EXPECT_EQ(Read(), "<default>") << "the section with other values only";

    // A value may also be taken away by hand while the key stays.
    ASSERT_TRUE(Write("c:\\quake2\\quake2.exe"));
    ASSERT_EQ(RegDeleteKeyValueW(HKEY_CURRENT_USER, SectionKey().c_str(), L"Game Path"),
              ERROR_SUCCESS);
    EXPECT_EQ(Read(), "<default>") << "the value deleted";
}

TEST_F(UserSettingTest, ValueOfAnotherTypeGivesTheDefault) {
    const DWORD one = 1;
    const unsigned long long big = 0x0063003a005cULL;
    // The two numbers are copied byte by byte from their variables, 4 bytes for the DWORD and 8
    // for the QWORD, to match the sizes their registry types call for.
    const struct {
        const char* name;
        DWORD type;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"DWORD",
         REG_DWORD,
         {reinterpret_cast<const BYTE*>(&one), reinterpret_cast<const BYTE*>(&one) + 4}},
        {"QWORD",
         REG_QWORD,
         {reinterpret_cast<const BYTE*>(&big), reinterpret_cast<const BYTE*>(&big) + 8}},
        // Each of these holds the bytes of a path, and still is no text value.
        {"expandable text", REG_EXPAND_SZ, BytesOf(L"%SystemDrive%\\quake2\\quake2.exe\0"s)},
        {"list of texts", REG_MULTI_SZ, BytesOf(L"c:\\quake2\\quake2.exe\0c:\\other\0\0"s)},
        {"binary", REG_BINARY, BytesOf(L"c:\\quake2\\quake2.exe\0"s)},
        {"none", REG_NONE, {}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Setting a value replaces its type together with its data, so the rounds can share one
        // value name without influencing each other. The first round also creates the section key.
        ASSERT_TRUE(WriteRaw(SectionKey(), L"Game Path", entry.type, entry.bytes));
        EXPECT_EQ(Read(), "<default>");
    }
}

TEST_F(UserSettingTest, TextEndsAtItsFirstNulWhateverFollows) {
    // Written by other programs than this one: the registry does not insist on the NUL.
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"no terminating NUL", BytesOf(L"c:\\quake2\\quake2.exe")},
        {"two NULs", BytesOf(L"c:\\quake2\\quake2.exe", 4)},
        {"an odd byte after the NUL", BytesOf(L"c:\\quake2\\quake2.exe", 3)},
        {"an odd byte and no NUL", BytesOf(L"c:\\quake2\\quake2.exe", 1)},
        {"text after a NUL", BytesOf(L"c:\\quake2\\quake2.exe\0c:\\x.exe\0"s)},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        ASSERT_TRUE(WriteRaw(SectionKey(), L"Game Path", REG_SZ, entry.bytes));
        EXPECT_EQ(Read(), "c:\\quake2\\quake2.exe");
    }
    // A value that exists with no bytes at all is an empty text and not a missing value, so the
    // default must not appear.
    ASSERT_TRUE(WriteRaw(SectionKey(), L"Game Path", REG_SZ, {}));
    EXPECT_EQ(Read(), "");
}

TEST_F(UserSettingTest, TextThatUtf16CannotCarryIsRefusedAndTheOldValueStays) {
    ASSERT_TRUE(Write("c:\\quake2\\quake2.exe"));
    // The explicit length of 19 carries the embedded NUL into the string: 9 characters, the NUL
    // and 9 more. Without it the constructor would stop at the NUL and produce the valid path
    // c:\quake2.
    const std::string refused[] = {
        std::string("c:\\quake2\0\\evil.exe", 19),
        "c:\\caf\xe9\\quake2.exe",      // Latin-1, not UTF-8
        "c:\\\xed\xa0\x80\\quake2.exe", // an encoded surrogate
    };
    for (const std::string& value : refused) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(Write(value));
        // Checked after each refusal, to show that the text is judged before anything is stored.
        // Writing up to the embedded NUL, for example, would leave c:\quake2 here.
        EXPECT_EQ(Read(), "c:\\quake2\\quake2.exe");
    }
}

// Takes the right to change a key away from everyone, and gives it back when the test ends.
class ReadOnlyKey {
public:
    // Opens the key, saves its access list and replaces it with one that lets everyone read. A
    // step that fails returns early with made_ still false, so the caller has to ask Made() before
    // relying on the lock.
    explicit ReadOnlyKey(const std::wstring& path) {
        // READ_CONTROL allows reading the access list and WRITE_DAC replacing it. The handle stays
        // open so that the destructor can restore the list with the rights granted here.
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, READ_CONTROL | WRITE_DAC, &key_) !=
            ERROR_SUCCESS)
            return;
        PACL saved = nullptr;
        if (GetSecurityInfo(key_, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                            &saved, nullptr, &savedDescriptor_) != ERROR_SUCCESS)
            return;
        // The list lies inside the memory of savedDescriptor_, so it is not freed by itself and is
        // valid just as long as the descriptor.
        savedDacl_ = saved;

        SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
        PSID everyone = nullptr;
        if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0,
                                      &everyone))
            return;
        EXPLICIT_ACCESSW access{};
        // Reading stays allowed because the test still reads the old value; the rights to set
        // values and to create subkeys are missing.
        access.grfAccessPermissions = KEY_READ | WRITE_DAC;
        access.grfAccessMode = SET_ACCESS;
        access.grfInheritance = NO_INHERITANCE;
        access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
        access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
        access.Trustee.ptstrName = static_cast<LPWSTR>(everyone);
        PACL readOnly = nullptr;
        // No old list is passed in, so the new one holds this single entry. The entry points at
        // the SID, which for that reason is freed after this call.
        if (SetEntriesInAclW(1, &access, nullptr, &readOnly) == ERROR_SUCCESS) {
            // Protected, so that no right is inherited from the key above.
            made_ = SetSecurityInfo(key_, SE_REGISTRY_KEY,
                                    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, readOnly, nullptr) == ERROR_SUCCESS;
            LocalFree(readOnly);
        }
        FreeSid(everyone);
    }
    // Also runs after a constructor that stopped halfway, hence the separate checks. The old list
    // is restored before its descriptor is freed, and the key is closed last because restoring
    // needs it.
    ~ReadOnlyKey() {
        if (made_)
            SetSecurityInfo(key_, SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                            savedDacl_, nullptr);
        if (savedDescriptor_)
            LocalFree(savedDescriptor_);
        if (key_)
            RegCloseKey(key_);
    }
    // A copy would restore the list, free the descriptor and close the key a second time.
    ReadOnlyKey(const ReadOnlyKey&) = delete;
    ReadOnlyKey& operator=(const ReadOnlyKey&) = delete;

    bool Made() const { return made_; }

private:
    HKEY key_ = nullptr;
    PSECURITY_DESCRIPTOR savedDescriptor_ = nullptr;
    PACL savedDacl_ = nullptr;
    bool made_ = false;
};

TEST_F(UserSettingTest, RefusedWriteReportsFalseAndKeepsTheOldValue) {
    ASSERT_TRUE(Write("c:\\quake2\\quake2.exe"));
    // A local of the test body, so its destructor returns the rights before TearDown deletes the
    // key.
    ReadOnlyKey readOnly(SectionKey());
    ASSERT_TRUE(readOnly.Made());
    HKEY probe = nullptr;
    // Opening the key for writing must fail now. Where it succeeds the access list has no effect,
    // the write below would go through, and the test is skipped.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SectionKey().c_str(), 0, KEY_SET_VALUE, &probe) ==
        ERROR_SUCCESS) {
        RegCloseKey(probe);
        GTEST_SKIP() << "this registry does not enforce the key's access list";
    }

    EXPECT_FALSE(Write("d:\\games\\quake2.exe"));
    EXPECT_EQ(Read(), "c:\\quake2\\quake2.exe");
}

// ---------------------------------------------------------------------------------------------
// The program's own names, from process to process

struct ProbeOutcome {
    DWORD exitCode = 0;
    // Holds standard output and standard error together, in the order in which they reached the
    // pipe.
    std::string output;
};

// Runs the platform probe built beside this test and collects what it writes.
std::optional<ProbeOutcome> RunProbe(const std::vector<std::string>& arguments) {
    const std::string probe = os::HostOs().ProgramFolder() + "\\vornak_platform_probe.exe";
    // The TRUE makes both ends of the pipe inheritable, which the child needs for the write end.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0))
        return std::nullopt;
    // The read end stays in this process; the child has no use for a copy.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    // Kept in a variable of its own because CreateProcessW may write into the command line it is
    // given. BuildWindowsCommandLine joins the arguments, some of which contain spaces.
    std::wstring commandLine = Wide(BuildWindowsCommandLine(probe, arguments));
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessW(Wide(probe).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    // The parent's copy must go before the reading starts: as long as one write end is open,
    // ReadFile does not report the end of the output.
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return std::nullopt;
    }
    ProbeOutcome outcome;
    char chunk[4096];
    DWORD got = 0;
    // Reads to the end before waiting for the process. The other way round, a child that filled
    // the pipe would block on writing and not exit.
    while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0)
        outcome.output.append(chunk, got);
    CloseHandle(readEnd);
    const bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    // If the wait ran out this is not a real exit code, but then the outcome is dropped below.
    GetExitCodeProcess(process.hProcess, &outcome.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (!ended)
        return std::nullopt;
    return outcome;
}

// The program's setting is the user's own: whatever it held before the test is put back after.
class ProgramSettingTest : public ::testing::Test {
protected:
    // Removing the value after saving it gives the test a known start, in which the first read
    // must return the default.
    void SetUp() override {
        saved = ReadRaw(kKey, kValue);
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, kValue);
    }
    // Runs after a failed assertion in the test body too. An empty saved means that there was no
    // value or that it could not be read, and the test's own value is then deleted.
    void TearDown() override {
        if (saved)
            WriteRaw(kKey, kValue, saved->type, saved->bytes);
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, kValue);
    }

    static constexpr wchar_t kKey[] =
        L"Software\\VB and VBA Program Settings\\Vornak Menu\\Settings";
    static constexpr wchar_t kValue[] = L"Game Path";
    std::optional<RawValue> saved;
};

TEST_F(ProgramSettingTest, WrittenByOneProcessIsReadByTheNext) {
    // Each read and write is a process of its own, so a value can pass from one to the next
    // through the registry but not through memory.
    auto read = RunProbe({"read"});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->exitCode, 0u);
    EXPECT_EQ(read->output, "<default>");

    // Spaces, an ampersand and a letter outside ASCII have to survive the command line, the
    // registry and the pipe back to this test.
    const std::string paths[] = {
        "c:\\quake2\\quake2.exe",
        "C:\\Program Files\\Quake II\\quake2.exe",
        "D:\\Spiele\\Käse & Brot\\quake2.exe",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const auto write = RunProbe({"write", path});
        ASSERT_TRUE(write);
        ASSERT_EQ(write->exitCode, 0u) << write->output;
        read = RunProbe({"read"});
        ASSERT_TRUE(read);
        // The whole output is compared, so the probe may add nothing to the value, not even a line
        // end.
        EXPECT_EQ(read->output, path);
    }
}

} // namespace
} // namespace vornak
