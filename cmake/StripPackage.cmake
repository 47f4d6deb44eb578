# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack before it packs (CPACK_PRE_BUILD_SCRIPTS): the programs and norvik-cli's report
# module lose the compiler's .comment and .note sections as well as their symbols, as Debian's
# own packages do.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
file(GLOB_RECURSE modules "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/lib/*norvik-report.so")
list(APPEND programs ${modules})
foreach(program ${programs})
    if(NOT IS_SYMLINK "${program}")
        execute_process(
            COMMAND "${CPACK_NORVIK_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
            RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "strip failed on ${program}")
        endif()
    endif()
endforeach()
