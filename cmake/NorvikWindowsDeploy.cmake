# SPDX-License-Identifier: GPL-3.0-or-later
# A Windows build of the desktop programs runs from its folder: the Qt DLLs, the platform, style
# and image plugins, the MinGW runtime the Qt DLLs link, and Qt's Chinese texts go beside the
# programs (build/bin, and the installation folder).
if(NOT WIN32 OR NOT TARGET norvik OR NOT NORVIK_QT_MINGW)
    return()
endif()

set(norvik_deploy_files "")
foreach(module Core Gui Widgets PrintSupport)
    list(APPEND norvik_deploy_files "bin/Qt6${module}.dll|.")
endforeach()
# qwindows.dll stays even where tests choose the offscreen platform: without it a program
# hung under Wine.
foreach(plugin platforms/qwindows platforms/qoffscreen platforms/qminimal
               styles/qwindowsvistastyle imageformats/qico imageformats/qjpeg imageformats/qgif)
    get_filename_component(folder "${plugin}" DIRECTORY)
    list(APPEND norvik_deploy_files "plugins/${plugin}.dll|${folder}")
endforeach()

set(norvik_deploy_sources "")
set(norvik_deploy_commands "")
foreach(entry ${norvik_deploy_files})
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 file)
    list(GET entry 1 folder)
    set(source "${NORVIK_QT_MINGW}/${file}")
    if(NOT EXISTS "${source}")
        message(FATAL_ERROR "${source} is missing from the Qt for MinGW-w64 folder")
    endif()
    list(APPEND norvik_deploy_commands
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/bin/${folder}"
        COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${source}" "${CMAKE_BINARY_DIR}/bin/${folder}")
    install(FILES "${source}" DESTINATION "${CMAKE_INSTALL_BINDIR}/${folder}")
endforeach()

# The widget tests run from the build folder too; Qt Test is not installed.
if(TARGET Qt6::Test)
    list(APPEND norvik_deploy_commands COMMAND "${CMAKE_COMMAND}" -E copy_if_different
         "${NORVIK_QT_MINGW}/bin/Qt6Test.dll" "${CMAKE_BINARY_DIR}/bin")
endif()

# The C++ runtime of the compiler that built Qt (the programs themselves link it statically).
execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE norvik_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=libgcc_s_seh-1.dll
    OUTPUT_VARIABLE norvik_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
find_file(norvik_winpthread libwinpthread-1.dll
    PATHS /usr/${NORVIK_MINGW_PREFIX}/lib /usr/${NORVIK_MINGW_PREFIX}/bin NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH)
# Qt's own Chinese texts (its standard dialogs), from the build machine's Qt of the same version.
find_file(norvik_qtbase_zh qtbase_zh_CN.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH)
foreach(source "${norvik_libstdcxx}" "${norvik_libgcc}" "${norvik_winpthread}" "${norvik_qtbase_zh}")
    if(NOT EXISTS "${source}")
        message(FATAL_ERROR "${source} not found (the MinGW-w64 runtime, qt6-translations-l10n)")
    endif()
    list(APPEND norvik_deploy_commands
        COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${source}" "${CMAKE_BINARY_DIR}/bin")
    install(FILES "${source}" DESTINATION "${CMAKE_INSTALL_BINDIR}")
endforeach()

add_custom_target(norvik_windows_deploy ALL ${norvik_deploy_commands}
    COMMENT "Qt and the MinGW runtime beside the programs")
add_dependencies(norvik norvik_windows_deploy)
if(TARGET norvik-nav)
    add_dependencies(norvik-nav norvik_windows_deploy)
endif()
