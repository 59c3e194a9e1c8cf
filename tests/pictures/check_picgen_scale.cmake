# SPDX-License-Identifier: MIT
# The generator's command line: `vornak_picgen --scale S OUTDIR` writes the window's pictures drawn
# for S, and refuses what is not a scale from 1 to 4.
#   cmake -DPICGEN=... -DOUTDIR=... -P check_picgen_scale.cmake
file(REMOVE_RECURSE "${OUTDIR}")
execute_process(COMMAND "${PICGEN}" --scale 1.5 "${OUTDIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "--scale 1.5 failed: ${result}")
endif()
file(GLOB written RELATIVE "${OUTDIR}" "${OUTDIR}/*")
list(SORT written)
set(expected close.bmp exit.bmp jump1.bmp jump2.bmp jump3.bmp jump4.bmp jump5.bmp jump6.bmp
    jump7.bmp jump8.bmp jump9.bmp minimise.bmp)
if(NOT written STREQUAL expected)
    message(FATAL_ERROR "--scale 1.5 wrote ${written}")
endif()

# Each a 24-bit BMP of its size at 1.5, halves rounded up: the width and height in the header.
function(expect_bitmap name width height)
    file(READ "${OUTDIR}/${name}" header LIMIT 32 HEX)
    string(SUBSTRING "${header}" 0 4 signature)
    # Little-endian 32-bit fields at bytes 18 and 22, the bit count at byte 28.
    foreach(field w:36 h:44 b:56)
        string(REPLACE ":" ";" field "${field}")
        list(GET field 0 key)
        list(GET field 1 at)
        set(value 0)
        foreach(i 3 2 1 0)
            math(EXPR digit "${at} + 2 * ${i}")
            string(SUBSTRING "${header}" ${digit} 2 byte)
            math(EXPR value "${value} * 256 + 0x${byte}")
        endforeach()
        set(${key} ${value})
    endforeach()
    math(EXPR b "${b} % 65536")
    if(NOT signature STREQUAL "424d" OR NOT w EQUAL width OR NOT h EQUAL height OR NOT b EQUAL 24)
        message(FATAL_ERROR "${name}: ${signature} ${w} x ${h}, ${b} bits")
    endif()
endfunction()
expect_bitmap(close.bmp 23 23)
expect_bitmap(minimise.bmp 26 23)
expect_bitmap(jump1.bmp 195 65)
expect_bitmap(exit.bmp 195 65)

foreach(scale 0.5 4.5 1,5 abc "")
    execute_process(COMMAND "${PICGEN}" --scale "${scale}" "${OUTDIR}/refused"
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(NOT result EQUAL 2 OR EXISTS "${OUTDIR}/refused")
        message(FATAL_ERROR "--scale '${scale}' was not refused: ${result}")
    endif()
endforeach()
