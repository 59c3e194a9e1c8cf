# SPDX-License-Identifier: MIT
# Fails when a Windows program imports a DLL that not every Windows system has, or a function of
# the system's that came later than the oldest Windows the program runs on (Windows 10's DPI
# functions, which the program looks up when it needs them), or is not a windowed (GUI subsystem)
# program. Run as:
#   cmake -DOBJDUMP=<objdump> -DPROGRAM=<file.exe> -P check_imports.cmake
if(NOT OBJDUMP OR NOT PROGRAM)
    message(FATAL_ERROR "check_imports: OBJDUMP and PROGRAM must be given")
endif()
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM}
    OUTPUT_VARIABLE headers RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "check_imports: ${OBJDUMP} failed on ${PROGRAM}: ${errors}")
endif()

string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${headers}")
if(NOT lines)
    message(FATAL_ERROR "check_imports: no imports found in ${PROGRAM}; is it a Windows program?")
endif()
set(refused)
set(found)
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^DLL Name: *" "" dll "${line}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" name)
    list(APPEND found "${dll}")
    if(name MATCHES "^(kernel32|user32|gdi32|advapi32|shell32|comctl32|msvcrt)\\.dll$"
       OR name MATCHES "^api-ms-win-crt-[a-z0-9-]+\\.dll$")
        continue()
    endif()
    list(APPEND refused "${dll}")
endforeach()
# Imported by name, a function that the system lacks keeps the program from starting at all.
set(later_functions
    GetDpiForWindow GetDpiForSystem GetSystemMetricsForDpi AdjustWindowRectExForDpi
    SystemParametersInfoForDpi EnableNonClientDpiScaling SetProcessDpiAwarenessContext
    SetThreadDpiAwarenessContext GetThreadDpiAwarenessContext GetWindowDpiAwarenessContext
    GetAwarenessFromDpiAwarenessContext AreDpiAwarenessContextsEqual GetDpiForMonitor
    SetProcessDpiAwareness)
foreach(function IN LISTS later_functions)
    if(headers MATCHES "[ \t]${function}[\r\n]")
        list(APPEND refused "${function}")
    endif()
endforeach()
if(refused)
    # On a line of its own, unwrapped, for whoever reads the output.
    message(STATUS "check_imports: refused: ${refused}")
    message(FATAL_ERROR "check_imports: ${PROGRAM} imports ${refused}, which not every Windows "
                        "system has (all DLLs it imports: ${found})")
endif()

# 2 is the Windows GUI subsystem: no console window opens beside the menu.
if(NOT headers MATCHES "Subsystem[ \t]+0*2[ \t]")
    message(FATAL_ERROR "check_imports: ${PROGRAM} is not a GUI-subsystem program")
endif()
message(STATUS "check_imports: ${PROGRAM} imports ${found}")
