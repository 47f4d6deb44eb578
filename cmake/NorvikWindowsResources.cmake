# SPDX-License-Identifier: GPL-3.0-or-later
# norvik_windows_resources(target icon description): a Windows program's icon, version
# information and manifest (resources/windows), compiled by windres into the .exe.
function(norvik_windows_resources target icon description)
    if(NOT WIN32)
        return()
    endif()
    set(NORVIK_RC_NAME "${target}")
    set(NORVIK_RC_DESCRIPTION "${description}")
    set(NORVIK_RC_ICON "${PROJECT_SOURCE_DIR}/resources/windows/${icon}")
    set(dir "${CMAKE_BINARY_DIR}/windows/${target}")
    set(NORVIK_RC_MANIFEST "${dir}/${target}.manifest")
    configure_file("${PROJECT_SOURCE_DIR}/resources/windows/norvik.manifest.in"
        "${NORVIK_RC_MANIFEST}" @ONLY)
    configure_file("${PROJECT_SOURCE_DIR}/resources/windows/program.rc.in" "${dir}/${target}.rc"
        @ONLY)
    target_sources(${target} PRIVATE "${dir}/${target}.rc")
    # windres reads the icon and the manifest: a change to either rebuilds the resources.
    set_property(SOURCE "${dir}/${target}.rc" APPEND PROPERTY OBJECT_DEPENDS
        "${NORVIK_RC_MANIFEST}" "${NORVIK_RC_ICON}")
endfunction()
