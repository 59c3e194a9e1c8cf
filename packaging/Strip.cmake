# SPDX-License-Identifier: MIT
# Run by CPack on the staged files before it packs them: strips the program as Debian's dh_strip
# does, of its symbols and debugging information and of the sections that only name the compilers
# it was built with.
foreach(program IN LISTS CPACK_VORNAK_PROGRAMS)
    set(file "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${program}")
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "Strip.cmake: ${file} is not in the package")
    endif()
    execute_process(COMMAND "${CPACK_VORNAK_STRIP}" --remove-section=.comment --remove-section=.note
                            "${file}"
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
