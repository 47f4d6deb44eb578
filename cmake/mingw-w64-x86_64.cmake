# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The programs are linked statically, so each .exe runs on its own (and under Wine).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NORVIK_MINGW_PREFIX x86_64-w64-mingw32)
# The posix thread model: std::thread and std::mutex need it with GCC 12.
find_program(CMAKE_CXX_COMPILER NAMES ${NORVIK_MINGW_PREFIX}-g++-posix ${NORVIK_MINGW_PREFIX}-g++
             REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${NORVIK_MINGW_PREFIX}-gcc-posix ${NORVIK_MINGW_PREFIX}-gcc
             REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${NORVIK_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${NORVIK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests run under Wine when it is installed.
find_program(NORVIK_WINE NAMES wine)
if(NORVIK_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${NORVIK_WINE})
endif()

# Header-only CLI11 from the build machine (cmake/mingw/CLI11Config.cmake).
set(CLI11_DIR "${CMAKE_CURRENT_LIST_DIR}/mingw" CACHE PATH "CLI11 for the cross build")
# GoogleTest is built from its sources for the target (Debian's googletest package).
set(NORVIK_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
