# SPDX-License-Identifier: GPL-3.0-or-later
# CLI11 for the Windows cross build. It is header-only, so the build machine's copy
# (libcli11-dev) serves; it is seen through a folder of its own so that the rest of
# /usr/include, the build machine's C library, stays out of the target's include path.
if(NOT TARGET CLI11::CLI11)
    find_path(NORVIK_CLI11_INCLUDE CLI/CLI.hpp PATHS /usr/include /usr/local/include
              NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
    if(NOT NORVIK_CLI11_INCLUDE)
        set(CLI11_FOUND FALSE)
        set(CLI11_NOT_FOUND_MESSAGE "CLI/CLI.hpp not found: install libcli11-dev")
        return()
    endif()
    set(_norvik_cli11_dir "${CMAKE_BINARY_DIR}/cli11-include")
    file(MAKE_DIRECTORY "${_norvik_cli11_dir}")
    file(CREATE_LINK "${NORVIK_CLI11_INCLUDE}/CLI" "${_norvik_cli11_dir}/CLI" SYMBOLIC)
    add_library(CLI11::CLI11 INTERFACE IMPORTED)
    set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                                                  "${_norvik_cli11_dir}")
endif()
set(CLI11_FOUND TRUE)
