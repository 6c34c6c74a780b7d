# Installation as a native desktop program, and the Debian package.

# The help file and its pictures, where the help engine finds them from the
# installed program.
install(DIRECTORY ${CMAKE_BINARY_DIR}/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/rulivane/help)
# The program's id: its desktop entry and its AppStream component are named
# by it, a reverse domain name as software centres expect. The project has
# no domain of its own, so the default lies under the reserved .invalid
# domain, as the maintainer's address does; whoever ships the program may
# set one they own.
set(RULIVANE_APP_ID "invalid.rulivane.Rulivane"
    CACHE STRING "Reverse-domain id of the desktop entry and the AppStream metadata")
install(FILES res/rulivane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    RENAME ${RULIVANE_APP_ID}.desktop)

# Man pages and the changelog are installed compressed, as a distribution
# ships them: gzip -9n keeps neither the name nor the time, so the same
# source gives the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(RULIVANE_GZIPPED)
function(rulivane_gzip source output)
    add_custom_command(OUTPUT ${output}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}
        COMMAND ${GZIP_PROGRAM} -9nf ${output}
        DEPENDS ${source}
        VERBATIM)
    set(RULIVANE_GZIPPED ${RULIVANE_GZIPPED} ${output}.gz PARENT_SCOPE)
endfunction()
# rulivane-render's page and its shell completion for bash and zsh are
# written from the renderer's registry of kinds (tools/make-render-docs):
# the page's KINDS from the prose of its template and each kind's options.
set(RULIVANE_RENDER_PAGE ${CMAKE_BINARY_DIR}/generated/rulivane-render.1)
set(RULIVANE_COMPLETIONS ${CMAKE_BINARY_DIR}/completion/rulivane-render
    ${CMAKE_BINARY_DIR}/completion/_rulivane-render)
add_custom_command(OUTPUT ${RULIVANE_RENDER_PAGE} ${RULIVANE_COMPLETIONS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
        ${CMAKE_BINARY_DIR}/completion
    COMMAND make-render-docs ${RULIVANE_COMPLETIONS}
        ${CMAKE_SOURCE_DIR}/man/rulivane-render.1.in ${RULIVANE_RENDER_PAGE}
    DEPENDS make-render-docs ${CMAKE_SOURCE_DIR}/man/rulivane-render.1.in
    COMMENT "Writing rulivane-render's man page and shell completion from its kinds"
    VERBATIM)
add_custom_target(rulivane-render-docs-written ALL DEPENDS ${RULIVANE_COMPLETIONS})
install(FILES ${CMAKE_BINARY_DIR}/completion/rulivane-render
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${CMAKE_BINARY_DIR}/completion/_rulivane-render
    DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
rulivane_gzip(${CMAKE_SOURCE_DIR}/man/rulivane.1 ${CMAKE_BINARY_DIR}/man/rulivane.1)
rulivane_gzip(${RULIVANE_RENDER_PAGE} ${CMAKE_BINARY_DIR}/man/rulivane-render.1)
foreach(page rulivane.1 rulivane-render.1)
    install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
rulivane_gzip(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/doc/changelog)
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
add_custom_target(rulivane-gzipped ALL DEPENDS ${RULIVANE_GZIPPED})

# The copyright file in the machine-readable Debian format, made from
# LICENSE: its copyright line and its text, every file under one licence.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE RULIVANE_LICENSE)
if(NOT RULIVANE_LICENSE MATCHES "Copyright \\(c\\) ([^\n]+)\n+(.+[^\n])\n*$")
    message(FATAL_ERROR "LICENSE has no \"Copyright (c) ...\" line followed by its text")
endif()
set(RULIVANE_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")
# In a field every line of the text is indented by one space, and a blank
# line is written as " .".
string(REPLACE "\n\n" "\n.\n" RULIVANE_LICENSE_TEXT "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " RULIVANE_LICENSE_TEXT " ${RULIVANE_LICENSE_TEXT}")
file(WRITE ${CMAKE_BINARY_DIR}/doc/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Rulivane

Files: *
Copyright: ${RULIVANE_COPYRIGHT_HOLDER}
License: Expat
${RULIVANE_LICENSE_TEXT}\n")
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Icons: the scalable one and PNGs rendered from it at build time.
set(ICON_SIZES 32 48 128 256)
add_executable(make-icons tools/make-icons/main.cpp)
target_link_libraries(make-icons PRIVATE Qt6::Gui Qt6::Svg)
set(ICON_PNGS)
foreach(size ${ICON_SIZES})
    list(APPEND ICON_PNGS ${CMAKE_BINARY_DIR}/icons/${size}x${size}/rulivane.png)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/icons/${size}x${size})
    install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/rulivane.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(OUTPUT ${ICON_PNGS}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:make-icons> ${CMAKE_SOURCE_DIR}/res/rulivane.svg
            ${CMAKE_BINARY_DIR}/icons ${ICON_SIZES}
    DEPENDS make-icons ${CMAKE_SOURCE_DIR}/res/rulivane.svg
    COMMENT "Rendering the icon")
add_custom_target(rulivane-icons ALL DEPENDS ${ICON_PNGS})
install(FILES res/rulivane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# AppStream metadata for software centres. Its screenshot must be a web
# address; the project publishes no web site of its own, so the default is
# under the reserved .invalid domain and whoever publishes docs/ sets theirs.
set(RULIVANE_SCREENSHOT_URL "https://rulivane.invalid/docs/main-window.png"
    CACHE STRING "Web address of docs/main-window.png, the screenshot software centres show")
configure_file(packaging/rulivane.metainfo.xml.in ${CMAKE_BINARY_DIR}/${RULIVANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${RULIVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# make package: rulivane_<version>_amd64.deb
# The package's maintainer. The project has no mail address, so the default
# names the copyright holder at the reserved .invalid domain (never a real
# host, accepted by lintian); whoever ships the package sets their own.
set(RULIVANE_MAINTAINER "The Rulivane developers <rulivane@rulivane.invalid>"
    CACHE STRING "Maintainer field of the Debian package: Name <address>")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rulivane)
set(CPACK_PACKAGE_VENDOR "The Rulivane developers")
set(CPACK_PACKAGE_CONTACT "${RULIVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RULIVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graph paper generator: lin-log and polar paper")
# One paragraph: CPack indents each line by one space, as Debian control
# expects of a folded line.
set(CPACK_PACKAGE_DESCRIPTION
    "Rulivane rules blank lin-log paper (each axis linear or logarithmic) or polar
paper (circles and radials) to fill its window, prints one sheet, and writes
the same paper as PNG, SVG or PDF with rulivane-render.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Stripped programs: the debug information is not shipped.
set(CPACK_STRIP_FILES ON)
# The window needs a Qt platform plugin (X11 or Wayland) besides the libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups, printer-driver-cups-pdf")
include(CPack)
