# SPDX-License-Identifier: MIT
include_guard(GLOBAL)

find_program(VORNAK_GZIP gzip REQUIRED)

# Installs SOURCE compressed, as DESTINATION/NAME.gz: manual pages and changelogs are kept that
# way. gzip at its strongest, and without the file's name and time, so that the same text always
# gives the same bytes.
function(vornak_install_gzipped source destination name)
    set(plain ${CMAKE_CURRENT_BINARY_DIR}/gzipped/${name})
    add_custom_command(OUTPUT ${plain}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
        COMMAND ${VORNAK_GZIP} -9 -n -f ${plain}
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    string(MAKE_C_IDENTIFIER "vornak_gzipped_${name}" target)
    add_custom_target(${target} ALL DEPENDS ${plain}.gz)
    install(FILES ${plain}.gz DESTINATION ${destination})
endfunction()
