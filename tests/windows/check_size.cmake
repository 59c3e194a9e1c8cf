# SPDX-License-Identifier: MIT
# Fails when a program, stripped of its debugging information as a release strips it, is larger
# than LIMIT bytes. Run as:
#   cmake -DSTRIP=<strip> -DPROGRAM=<file.exe> -DLIMIT=<bytes> -DOUTPUT=<scratch file> \
#         -P check_size.cmake
if(NOT STRIP OR NOT PROGRAM OR NOT LIMIT OR NOT OUTPUT)
    message(FATAL_ERROR "check_size: STRIP, PROGRAM, LIMIT and OUTPUT must be given")
endif()
execute_process(COMMAND ${STRIP} -o ${OUTPUT} ${PROGRAM}
    RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "check_size: ${STRIP} failed on ${PROGRAM}: ${errors}")
endif()
file(SIZE ${OUTPUT} size)
file(REMOVE ${OUTPUT})
if(size GREATER LIMIT)
    message(FATAL_ERROR "check_size: ${PROGRAM} is ${size} bytes stripped, more than ${LIMIT}")
endif()
message(STATUS "check_size: ${PROGRAM} is ${size} bytes stripped (at most ${LIMIT})")
