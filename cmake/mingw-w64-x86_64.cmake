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
# The desktop programs: Qt built for MinGW-w64 (an installed folder, see scripts/build-qt-mingw),
# its tools (moc, rcc, uic, lrelease) from the build machine's Qt of the same version.
# -DNORVIK_QT_MINGW=FOLDER (the windows-desktop preset passes $NORVIK_QT_MINGW).
if(NORVIK_QT_MINGW)
    if(NOT EXISTS "${NORVIK_QT_MINGW}/lib/cmake/Qt6/Qt6Config.cmake")
        message(FATAL_ERROR "NORVIK_QT_MINGW=${NORVIK_QT_MINGW} is not a Qt for MinGW-w64 folder "
                            "(unpack the .tar.xz first; scripts/test-windows does)")
    endif()
    set(NORVIK_QT_MINGW "${NORVIK_QT_MINGW}" CACHE PATH "Qt 6 built for MinGW-w64")
    list(APPEND CMAKE_FIND_ROOT_PATH "${NORVIK_QT_MINGW}")
    list(APPEND CMAKE_PREFIX_PATH "${NORVIK_QT_MINGW}")
    set(QT_HOST_PATH /usr CACHE PATH "The build machine's Qt (its tools)")
    file(GLOB norvik_host_qt /usr/lib/*/cmake/Qt6/Qt6Config.cmake)
    if(NOT norvik_host_qt)
        message(FATAL_ERROR "The build machine's Qt 6 is missing (qt6-base-dev, scripts/setup)")
    endif()
    list(GET norvik_host_qt 0 norvik_host_qt)
    get_filename_component(norvik_host_qt "${norvik_host_qt}" DIRECTORY)
    get_filename_component(norvik_host_qt "${norvik_host_qt}" DIRECTORY)
    set(QT_HOST_PATH_CMAKE_DIR "${norvik_host_qt}" CACHE PATH "The build machine's Qt packages")
endif()
# yaml-cpp built for MinGW-w64 (scripts/build-yaml-cpp-mingw): -DNORVIK_YAML_CPP_MINGW=FOLDER, else
# the folder that script installs.
if(NOT NORVIK_YAML_CPP_MINGW)
    file(GLOB norvik_yaml_cpp "$ENV{HOME}/.cache/norvik/yaml-cpp-*-mingw-w64-x86_64")
    if(norvik_yaml_cpp)
        list(GET norvik_yaml_cpp 0 norvik_yaml_cpp)
        set(NORVIK_YAML_CPP_MINGW "${norvik_yaml_cpp}")
    endif()
endif()
if(NORVIK_YAML_CPP_MINGW)
    set(NORVIK_YAML_CPP_MINGW "${NORVIK_YAML_CPP_MINGW}" CACHE PATH "yaml-cpp built for MinGW-w64")
    list(APPEND CMAKE_FIND_ROOT_PATH "${NORVIK_YAML_CPP_MINGW}")
    list(APPEND CMAKE_PREFIX_PATH "${NORVIK_YAML_CPP_MINGW}")
endif()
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
