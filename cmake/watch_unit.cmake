# The systemd user unit of watching runs (docs/examples/), installed with the
# console package in the folder where the user's service manager looks for
# units that packages bring. Its program path is the installed one.
set(zd_watch_unit_source ${CMAKE_SOURCE_DIR}/docs/examples/ziridudadu-watch@.service)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zd_watch_unit_source})
file(READ ${zd_watch_unit_source} zd_watch_unit)
string(REPLACE "/usr/bin/ziridudadu" "${CMAKE_INSTALL_FULL_BINDIR}/ziridudadu" zd_watch_unit
  "${zd_watch_unit}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/systemd/ziridudadu-watch@.service
  CONTENT "${zd_watch_unit}" @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/systemd/ziridudadu-watch@.service
  DESTINATION lib/systemd/user COMPONENT console)
