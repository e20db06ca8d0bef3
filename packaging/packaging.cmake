# Debian packages, one per install component, made by CPack's DEB generator
# from the install rules (scripts/package.sh runs it on a Release build):
#   ziridudadu          the console program, its man page and completion
#   ziridudadu-desktop  the window program and everything it reads
# Library dependencies come from dpkg-shlibdeps, so they follow what the
# binaries really link; the desktop package adds only the console one.

set(zd_packages console ziridudadu)
if(ZD_BUILD_DESKTOP)
  list(APPEND zd_packages desktop ziridudadu-desktop)
endif()

# Each package carries its own copyright file (packaging/<package>.copyright:
# the desktop one adds the Tango theme's pictures) and the changelog Debian
# asks for in /usr/share/doc/<package>/, compressed as policy wants.
set(zd_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${zd_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -9 -n -c ${CMAKE_CURRENT_LIST_DIR}/changelog > ${zd_changelog}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${zd_changelog})
while(zd_packages)
  list(POP_FRONT zd_packages component package)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/${package}.copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} RENAME copyright COMPONENT ${component})
  install(FILES ${zd_changelog}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
endwhile()
if(ZD_BUILD_DESKTOP)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/ziridudadu-desktop.lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ziridudadu-desktop
    COMPONENT desktop)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ziridudadu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Marvost)
set(CPACK_PACKAGE_CONTACT "Marvost Packaging <packages@marvost.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders 0755 whatever the umask of the machine that packs them.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE http://www.marvost.example/frondel/pro/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The default watermark font is Arial, which fontconfig finds as Liberation
# Sans; without it the text falls back to whatever face is installed.
set(CPACK_DEBIAN_CONSOLE_PACKAGE_RECOMMENDS fonts-liberation)
# cairo, pango and fontconfig are loaded when something is first drawn, so
# dpkg-shlibdeps does not see them; the versions are those it gave while the
# program still linked them.
set(CPACK_DEBIAN_CONSOLE_PACKAGE_DEPENDS
  "libcairo2 (>= 1.2.4), libfontconfig1 (>= 2.12.6), libglib2.0-0 (>= 2.12.0), libpango-1.0-0 (>= 1.44.3), libpangocairo-1.0-0 (>= 1.14.0)")
# The first line is the synopsis; CPack indents the rest and turns empty
# lines into paragraph breaks.
set(CPACK_DEBIAN_CONSOLE_DESCRIPTION
  "batch GIF to JPEG converter (console program)
Marvost Frondel ZAV converts GIF pictures and animations to JPEG files,
one file or thousands at a time: single files, folders searched
recursively or lists of paths, one JPEG per frame or one chosen frame,
with optional rotation, resizing, colour steps, a frame and a watermark.

This package holds the console program ziridudadu, its manual page and
its bash completion. It needs no display and no window libraries.")
set(CPACK_DEBIAN_DESKTOP_DESCRIPTION
  "batch GIF to JPEG converter (desktop window)
Marvost Frondel ZAV converts GIF pictures and animations to JPEG files,
one file or thousands at a time: single files, folders searched
recursively or lists of paths, one JPEG per frame or one chosen frame,
with optional rotation, resizing, colour steps, a frame and a watermark.

This package holds the Qt window program (started by ziridudadu without
a console action), its desktop entry, icons, AppStream metainfo, themes
and HTML manual.")

include(CPack)
cpack_add_component(console DISPLAY_NAME "Console program" REQUIRED)
if(ZD_BUILD_DESKTOP)
  cpack_add_component(desktop DISPLAY_NAME "Desktop window" DEPENDS console)
endif()
