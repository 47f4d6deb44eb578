# SPDX-License-Identifier: GPL-3.0-or-later
# What an installation holds beyond the programs and their data (which their own folders
# install): the licence, manual pages, bash completion, and for the desktop programs their
# desktop entries, icons, MIME types and AppStream metainfo. Then the Debian package (cpack -G DEB).
set(NORVIK_RES "${PROJECT_SOURCE_DIR}/resources")

# The plans' JSON Schema, for an editor that checks a plan as it is typed: beside the programs
# on Windows, in Norvik's data folder elsewhere.
if(WIN32)
    install(FILES "${NORVIK_RES}/norvik-plan.schema.json" DESTINATION "${CMAKE_INSTALL_BINDIR}")
else()
    install(FILES "${NORVIK_RES}/norvik-plan.schema.json"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/norvik")
endif()

if(WIN32)
    # One folder, as the programs are.
    install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_BINDIR}")
    # The installer (cpack -G NSIS, with Debian's nsis): our own script (cmake/nsis), in English
    # and Chinese, per machine, Start menu entries for both programs, .nvk and .nvn opened by
    # their program, and an uninstaller that removes all it installed and asks about the user's
    # settings and backups.
    set(CPACK_GENERATOR "NSIS")
    list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/nsis")
    set(CPACK_PACKAGE_NAME "Norvik")
    set(CPACK_PACKAGE_VENDOR "The Norvik developers")
    set(CPACK_PACKAGE_INSTALL_DIRECTORY "Norvik")
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Norvik")
    set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
    set(CPACK_NSIS_MUI_ICON "${NORVIK_RES}/windows/norvik.ico")
    set(CPACK_NSIS_MUI_UNIICON "${NORVIK_RES}/windows/norvik.ico")
    set(CPACK_NSIS_URL_INFO_ABOUT "${NORVIK_HOMEPAGE}")
    # The product's own pictures on the pages, not NSIS's.
    set(CPACK_NORVIK_NSIS_HEADER "${NORVIK_RES}/windows/installer-header.bmp")
    set(CPACK_NORVIK_NSIS_WELCOME "${NORVIK_RES}/windows/installer-welcome.bmp")
    # A 64-bit installer for 64-bit programs (and for a Wine without its 32-bit part).
    set(CPACK_NSIS_DEFINES "Target amd64-unicode")
    include(CPack)
    return()
endif()

# Debian's layout of /usr/share/doc/norvik: the licence as a machine-readable copyright file
# that points to the system's copy of the GPL, the release notes compressed, and the package's
# lintian overrides. The Debian source package (debian/) has debhelper install these from the
# same files and turns this off.
option(NORVIK_DEBIAN_DOCS "Install the copyright file, the changelog and the lintian overrides"
       ON)
find_program(NORVIK_GZIP gzip REQUIRED)
set(norvik_compressed "")
# Manual pages and the changelog are installed compressed, as Debian's policy asks; -n keeps the
# name and time out of the archive so that the same sources give the same bytes.
function(norvik_gzip source target)
    add_custom_command(OUTPUT "${target}"
        COMMAND "${NORVIK_GZIP}" -9n -c "${source}" > "${target}"
        DEPENDS "${source}" VERBATIM)
    set(norvik_compressed ${norvik_compressed} "${target}" PARENT_SCOPE)
endfunction()
if(NORVIK_DEBIAN_DOCS)
    set(norvik_doc "${CMAKE_INSTALL_DATADIR}/doc/norvik")
    install(FILES "${PROJECT_SOURCE_DIR}/debian/copyright" DESTINATION "${norvik_doc}")
    install(FILES "${PROJECT_SOURCE_DIR}/debian/norvik.lintian-overrides"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME norvik)
    norvik_gzip("${NORVIK_RES}/debian/changelog" "${CMAKE_BINARY_DIR}/doc/changelog.gz")
    file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/doc")
    install(FILES "${CMAKE_BINARY_DIR}/doc/changelog.gz" DESTINATION "${norvik_doc}")
endif()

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

# One completion file for the four programs; bash-completion loads it by the program's name, so
# the other three names are links to it.
set(norvik_completions "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")
install(FILES "${NORVIK_RES}/completion/norvik-cli" DESTINATION "${norvik_completions}")
foreach(program norvik-sim norvik norvik-nav)
    install(CODE "file(CREATE_LINK norvik-cli
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${norvik_completions}/${program}\" SYMBOLIC)")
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
# libqt6gui6); a font with Chinese glyphs for the Chinese windows and report (Noto Sans CJK SC,
# which the report asks for first, or the WenQuanYi fonts it falls back on), and the report's
# Latin face. Recommended, not required: the programs work in English without them, and apt
# installs recommendations by default.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-translations-l10n, qt6-wayland, fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei, fonts-dejavu-core")
include(CPack)
