# SPDX-License-Identifier: GPL-3.0-or-later
# The help pages as the target system's users read them: a page's source holds the passages of
# each system between <!--posix-->...<!--/posix--> and <!--windows-->...<!--/windows-->, and the
# page written for a build keeps its own system's passages and drops the other's (COM ports and
# the Device Manager on Windows, device paths and the dialout group elsewhere).
#   norvik_help_pages(OUTPUT_VARIABLE DESTINATION_DIR PAGE...)
# writes each page into DESTINATION_DIR at configure time (again when a source changes) and sets
# OUTPUT_VARIABLE to the written pages, for the install rules.
function(norvik_help_pages output destination)
    if(WIN32)
        set(keep windows)
        set(drop posix)
    else()
        set(keep posix)
        set(drop windows)
    endif()
    set(written "")
    foreach(page ${ARGN})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${page}")
        file(READ "${page}" text)
        # Drop the other system's passages, marks included.
        while(TRUE)
            string(FIND "${text}" "<!--${drop}-->" begin)
            if(begin EQUAL -1)
                break()
            endif()
            string(FIND "${text}" "<!--/${drop}-->" end)
            if(end LESS begin)
                message(FATAL_ERROR "${page}: <!--${drop}--> without its <!--/${drop}-->")
            endif()
            string(LENGTH "<!--/${drop}-->" mark)
            math(EXPR after "${end} + ${mark}")
            string(SUBSTRING "${text}" 0 ${begin} head)
            string(SUBSTRING "${text}" ${after} -1 tail)
            set(text "${head}${tail}")
        endwhile()
        string(REPLACE "<!--${keep}-->" "" text "${text}")
        string(REPLACE "<!--/${keep}-->" "" text "${text}")
        get_filename_component(name "${page}" NAME)
        file(CONFIGURE OUTPUT "${destination}/${name}" CONTENT "${text}" @ONLY)
        list(APPEND written "${destination}/${name}")
    endforeach()
    set(${output} "${written}" PARENT_SCOPE)
endfunction()
