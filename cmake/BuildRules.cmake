# SPDX-License-Identifier: MIT
#
# The rules every target of the project is built by, in one INTERFACE target, vornak_build_rules,
# that each target made after this file is included links (link_libraries): the warnings, the
# sanitizers when asked for, and on Windows the settings of the API. Included by the project and
# by tools/picgen when that is configured on its own for the build machine.

add_library(vornak_build_rules INTERFACE)

# Warnings are errors where CI asks for it (.ci/run exports VORNAK_WARNINGS_AS_ERRORS=ON); a user's
# build shows them and goes on, whatever a newer compiler finds.
if(DEFINED ENV{VORNAK_WARNINGS_AS_ERRORS})
    set(_vornak_warnings_as_errors_default "$ENV{VORNAK_WARNINGS_AS_ERRORS}")
else()
    set(_vornak_warnings_as_errors_default OFF)
endif()
option(VORNAK_WARNINGS_AS_ERRORS "Treat the compiler's warnings as errors"
       ${_vornak_warnings_as_errors_default})

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set(_vornak_warnings
        -Wall -Wextra -Wpedantic
        -Wcast-align -Wcast-qual -Wold-style-cast
        -Wextra-semi -Wredundant-decls -Wundef -Wzero-as-null-pointer-constant
        -Wformat=2 -Wimplicit-fallthrough -Wmisleading-indentation
        -Wnon-virtual-dtor -Woverloaded-virtual -Wsuggest-override)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        list(APPEND _vornak_warnings -Wduplicated-branches -Wduplicated-cond -Wlogical-op)
    endif()
    if(VORNAK_WARNINGS_AS_ERRORS)
        list(APPEND _vornak_warnings -Werror)
    endif()
elseif(MSVC)
    set(_vornak_warnings /W4)
    if(VORNAK_WARNINGS_AS_ERRORS)
        list(APPEND _vornak_warnings /WX)
    endif()
endif()
# C++ alone: the resource compiler is handed the same target's options and knows none of these.
target_compile_options(vornak_build_rules INTERFACE
                       "$<$<COMPILE_LANGUAGE:CXX>:${_vornak_warnings}>")

if(VORNAK_SANITIZE)
    set(_vornak_sanitizers -fsanitize=address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=all)
    target_compile_options(vornak_build_rules INTERFACE
                           "$<$<COMPILE_LANGUAGE:CXX>:${_vornak_sanitizers}>")
    target_link_options(vornak_build_rules INTERFACE -fsanitize=address,undefined)
endif()

if(WIN32)
    # The wide-character API throughout (the generic names, IDC_* and MAKEINTRESOURCE among them,
    # mean the W ones), without the min and max macros that hide std::min and std::max, and without
    # the parts of windows.h that nothing here uses.
    target_compile_definitions(vornak_build_rules INTERFACE
                               UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
else()
    # Position-independent executables, so that the system can place the program anywhere.
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()

link_libraries(vornak_build_rules)
