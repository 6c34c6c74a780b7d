# Installation as a native desktop program, and the Debian package.

# The help file where the help engine finds it from the installed program.
install(DIRECTORY res/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/rulivane/help)
install(FILES res/rulivane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES man/rulivane.1 man/rulivane-render.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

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

# make package: rulivane_<version>_amd64.deb
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rulivane)
set(CPACK_PACKAGE_VENDOR "Rulivane")
set(CPACK_PACKAGE_CONTACT "Rulivane maintainers <rulivane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "graph paper generator: lin-log and polar paper")
set(CPACK_PACKAGE_DESCRIPTION
    "Rulivane rules blank lin-log paper (each axis linear or logarithmic) or polar\n paper (circles and radials) to fill its window, prints one sheet, and writes\n the same paper as PNG, SVG or PDF with rulivane-render.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs a Qt platform plugin (X11 or Wayland) besides the libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups, printer-driver-cups-pdf")
include(CPack)
