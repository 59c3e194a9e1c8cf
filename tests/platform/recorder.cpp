// SPDX-License-Identifier: MIT
// Stands in for the game: writes its argument vector and its current folder to the file named by
// VORNAK_RECORD, then exits. One line each, "cwd=" first, then "arg=" for argv[0] onwards.

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char* argv[]) {
    const char* record = std::getenv("VORNAK_RECORD");
    if (!record)
        return 2;
    char folder[4096];
    if (!getcwd(folder, sizeof folder))
        return 3;
    // Written to a side file and renamed, so a reader never sees half a record.
    char partial[4200];
    std::snprintf(partial, sizeof partial, "%s.partial", record);
    std::FILE* out = std::fopen(partial, "w");
    if (!out)
        return 4;
    std::fprintf(out, "cwd=%s\n", folder);
    for (int i = 0; i < argc; ++i)
        std::fprintf(out, "arg=%s\n", argv[i]);
    std::fclose(out);
    return std::rename(partial, record) == 0 ? 0 : 5;
}
