# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix and reads back the icons the freedesktop hicolor theme
# gets: a PNG of each size, of that size, and the SVG.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P check_hicolor_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "install failed: ${result}")
endif()

set(theme "${PREFIX}/share/icons/hicolor")
file(GLOB_RECURSE installed RELATIVE "${theme}" "${theme}/*")
list(SORT installed)
set(expected)
foreach(size 16 22 24 32 48 64 128 256)
    list(APPEND expected "${size}x${size}/apps/vornak-menu.png")
endforeach()
list(APPEND expected "scalable/apps/vornak-menu.svg")
list(SORT expected)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "the theme holds\n  ${installed}\nnot\n  ${expected}")
endif()

foreach(size 16 22 24 32 48 64 128 256)
    set(png "${theme}/${size}x${size}/apps/vornak-menu.png")
    # The signature, then the IHDR chunk: its width and height as 32-bit big-endian numbers.
    file(READ "${png}" header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 0 16 signature)
    string(SUBSTRING "${header}" 24 8 chunk)
    string(SUBSTRING "${header}" 32 8 width)
    string(SUBSTRING "${header}" 40 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT chunk STREQUAL "49484452")
        message(FATAL_ERROR "${png} is not a PNG")
    endif()
    if(NOT width EQUAL size OR NOT height EQUAL size)
        message(FATAL_ERROR "${png} is ${width} x ${height}, not ${size} x ${size}")
    endif()
endforeach()

file(READ "${theme}/scalable/apps/vornak-menu.svg" svg)
if(NOT svg MATCHES "^<svg xmlns=\"http://www.w3.org/2000/svg\"[^>]* viewBox=\"0 0 32 32\">.*</svg>\n$")
    message(FATAL_ERROR "the scalable icon is not the icon's SVG")
endif()
message(STATUS "hicolor icons: ${installed}")
