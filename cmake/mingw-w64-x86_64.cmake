# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with the MinGW-w64 compilers of a Debian-like system, the tests run
# under Wine:
#   cmake -S . -B build-windows -G Ninja -DVORNAK_WITH_QT=OFF \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VORNAK_MINGW_TRIPLE x86_64-w64-mingw32)
# The "posix" variants carry the thread support that GoogleTest needs; the "win32" ones have none
# for std::thread and std::mutex.
set(CMAKE_C_COMPILER ${VORNAK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VORNAK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VORNAK_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VORNAK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's own runtime is linked in, so that a program runs under Wine (or is copied to
# Windows) without its DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# "wine" is the launcher of the wine package, which picks the 64-bit loader; the wine64 package
# alone installs that loader outside the search path.
find_program(VORNAK_WINE NAMES wine wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VORNAK_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VORNAK_WINE})
endif()
