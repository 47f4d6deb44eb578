# SPDX-License-Identifier: GPL-3.0-or-later
# What an installation holds beyond the programs and their data (which their own folders
# install): the licence, manual pages, bash completion, and for the desktop programs their
# desktop entries, icons, MIME types and AppStream metainfo. Then the Debian package (cpack -G DEB).
set(NORVIK_RES "${PROJECT_SOURCE_DIR}/resources")

if(WIN32)
    # One folder, as the programs are.
    install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_BINDIR}")
    # The installer (cpack -G NSIS, with Debian's nsis): Start menu entries for both programs,
    # the .nvk and .nvn files opened by their program, an uninstaller that removes what it
    # installed (the settings file and the backups are the user's and stay).
    set(CPACK_GENERATOR "NSIS")
    # The values reach the installer script as they are written here (backslashes, ${U+22}).
    set(CPACK_VERBATIM_VARIABLES ON)
    set(CPACK_PACKAGE_NAME "Norvik")
    set(CPACK_PACKAGE_VENDOR "The Norvik developers")
    set(CPACK_PACKAGE_INSTALL_DIRECTORY "Norvik")
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Norvik")
    set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
    set(CPACK_NSIS_MUI_ICON "${NORVIK_RES}/windows/norvik.ico")
    set(CPACK_NSIS_MUI_UNIICON "${NORVIK_RES}/windows/norvik.ico")
    set(CPACK_NSIS_INSTALLED_ICON_NAME "norvik.exe")
    set(CPACK_NSIS_DISPLAY_NAME "Norvik")
    set(CPACK_NSIS_PACKAGE_NAME "Norvik")
    set(CPACK_NSIS_URL_INFO_ABOUT "${NORVIK_HOMEPAGE}")
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
    # A 64-bit installer for 64-bit programs (and for a Wine without its 32-bit part).
    set(CPACK_NSIS_DEFINES "Target amd64-unicode")
    set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
    set(CPACK_PACKAGE_EXECUTABLES "norvik;Norvik" "norvik-nav;Norvik Nav")
    # ${U+22}: a double quote, which CPack would not pass through.
    set(norvik_assoc "")
    set(norvik_unassoc "")
    foreach(entry "nvk|norvik|Norvik channel file" "nvn|norvik-nav|Norvik Nav channel file")
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 ext)
        list(GET entry 1 program)
        list(GET entry 2 text)
        string(APPEND norvik_assoc
            "WriteRegStr HKCR '.${ext}' '' 'Norvik.${ext}'\n"
            "WriteRegStr HKCR 'Norvik.${ext}' '' '${text}'\n"
            "WriteRegStr HKCR 'Norvik.${ext}\\DefaultIcon' '' '$INSTDIR\\${program}.exe,0'\n"
            "WriteRegStr HKCR 'Norvik.${ext}\\shell\\open\\command' '' '\${U+22}$INSTDIR\\${program}.exe\${U+22} \${U+22}%1\${U+22}'\n")
        string(APPEND norvik_unassoc
            "ReadRegStr $0 HKCR '.${ext}' ''\n"
            "StrCmp $0 'Norvik.${ext}' 0 +2\n"
            "DeleteRegKey HKCR '.${ext}'\n"
            "DeleteRegKey HKCR 'Norvik.${ext}'\n")
    endforeach()
    set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "${norvik_assoc}")
    set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "${norvik_unassoc}")
    include(CPack)
    return()
endif()

# Debian's layout of /usr/share/doc/norvik: the licence as a machine-readable copyright file
# that points to the system's copy of the GPL, and the release notes compressed.
set(norvik_doc "${CMAKE_INSTALL_DATADIR}/doc/norvik")
install(FILES "${NORVIK_RES}/debian/copyright" DESTINATION "${norvik_doc}")
install(FILES "${NORVIK_RES}/debian/lintian-overrides"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME norvik)

# Manual pages and the changelog are installed compressed, as Debian's policy asks; -n keeps the
# name and time out of the archive so that the same sources give the same bytes.
find_program(NORVIK_GZIP gzip REQUIRED)
set(norvik_compressed "")
function(norvik_gzip source target)
    add_custom_command(OUTPUT "${target}"
        COMMAND "${NORVIK_GZIP}" -9n -c "${source}" > "${target}"
        DEPENDS "${source}" VERBATIM)
    set(norvik_compressed ${norvik_compressed} "${target}" PARENT_SCOPE)
endfunction()
norvik_gzip("${NORVIK_RES}/debian/changelog" "${CMAKE_BINARY_DIR}/doc/changelog.gz")
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/doc")
install(FILES "${CMAKE_BINARY_DIR}/doc/changelog.gz" DESTINATION "${norvik_doc}")

set(norvik_man_programs norvik-cli)
if(TARGET norvik-sim)
    list(APPEND norvik_man_programs norvik-sim)
endif()
if(TARGET norvik)
    list(APPEND norvik_man_programs norvik)
endif()
if(TARGET norvik-nav)
    list(APPEND norvik_man_programs norvik-nav)
endif()
foreach(program ${norvik_man_programs})
    set(PROJECT_VERSION "${PROJECT_VERSION}")
    configure_file("${NORVIK_RES}/man/${program}.1" "${CMAKE_BINARY_DIR}/man/${program}.1" @ONLY)
    norvik_gzip("${CMAKE_BINARY_DIR}/man/${program}.1" "${CMAKE_BINARY_DIR}/man/${program}.1.gz")
    install(FILES "${CMAKE_BINARY_DIR}/man/${program}.1.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endforeach()
add_custom_target(norvik_compressed_docs ALL DEPENDS ${norvik_compressed})

# One completion file for the four programs; bash-completion loads it by the program's name.
foreach(program norvik-cli norvik-sim norvik norvik-nav)
    install(FILES "${NORVIK_RES}/completion/norvik-cli"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions" RENAME ${program})
endforeach()

# The desktop side: one entry, icon set and metainfo per desktop program; one MIME package for
# both channel file types.
set(norvik_desktop_programs "")
if(TARGET norvik)
    list(APPEND norvik_desktop_programs "norvik|${NORVIK_RES}|org.norvik.norvik")
endif()
if(TARGET norvik-nav)
    list(APPEND norvik_desktop_programs "norvik-nav|${NORVIK_RES}/nav|org.norvik.norviknav")
endif()
foreach(entry ${norvik_desktop_programs})
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 program)
    list(GET entry 1 dir)
    list(GET entry 2 id)
    install(FILES "${dir}/${program}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
    configure_file("${dir}/${program}.metainfo.xml" "${CMAKE_BINARY_DIR}/metainfo/${id}.metainfo.xml"
        @ONLY)
    install(FILES "${CMAKE_BINARY_DIR}/metainfo/${id}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
    foreach(size 16 22 24 32 48 64 128 256)
        install(FILES "${NORVIK_RES}/icons/hicolor/${program}-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME "${program}.png")
    endforeach()
    install(FILES "${NORVIK_RES}/icons/${program}.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
endforeach()
if(norvik_desktop_programs)
    install(FILES "${NORVIK_RES}/norvik-mime.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages"
        RENAME norvik.xml)
endif()

# The Debian package: cpack -G DEB in the build folder gives norvik_<version>_<arch>.deb.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "norvik")
set(CPACK_PACKAGE_VENDOR "The Norvik developers")
set(CPACK_PACKAGE_CONTACT "${NORVIK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NORVIK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${NORVIK_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programming software for hand-held FM radios")
# Debian wraps nothing: every line of the long description stays under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Norvik reads a radio's memory over a serial programming cable, edits its\n\
channels and radio-wide options and writes them back. The package holds the\n\
desktop programs norvik and norvik-nav, the command-line tool norvik-cli and\n\
the virtual radio norvik-sim.\n\
On Linux the serial port needs membership in the dialout group.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/StripPackage.cmake")
set(CPACK_NORVIK_STRIP "${CMAKE_STRIP}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "hamradio")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries the programs link (Qt 6 among them) as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Chinese texts of its standard dialogs; the Wayland platform plugin (X11's comes with
# libqt6gui6).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
include(CPack)
