# Two Debian packages: vade, the desktop app, and vade-server, which a desktop user runs beside it
# and an operator runs alone, without Qt. Their library dependencies are read off the binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vade)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vade maintainers <support@vade.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${VADE_WEBSITESI_ADRESI})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL)
if(VADE_BUILD_APP)
  list(APPEND CPACK_COMPONENTS_ALL app)
endif()
if(VADE_BUILD_SERVER)
  list(APPEND CPACK_COMPONENTS_ALL server)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)

set(CPACK_DEBIAN_APP_PACKAGE_NAME vade)
set(CPACK_DEBIAN_APP_PACKAGE_SECTION office)
# The style sheet's font, which covers Turkish and Cyrillic. A session bus carries the reminders.
# The Public Suffix List's current copy (libpsl itself is read off the binaries; its built-in copy
# is only the fallback).
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS "fonts-dejavu-core, publicsuffix")
set(CPACK_DEBIAN_APP_PACKAGE_RECOMMENDS "vade-server, qt6-wayland, dbus-user-session")
set(CPACK_COMPONENT_APP_DESCRIPTION "Tracks when your domains and hosting accounts expire
Vade keeps a list of web domains and hosting accounts, counts the days until each
expires, reminds 3, 7, 15 and 30 days before, looks domains up through vade-server
and shows its shared domain market. In Turkish, English, Spanish, French, German
and Russian.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME vade-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "publicsuffix")
set(CPACK_COMPONENT_SERVER_DESCRIPTION "Vade's server: domain lookups and the shared market
vade-server relays the app's domain lookups to the registries (RDAP, then WHOIS)
and keeps the domain market shared by the app's users, in SQLite or PostgreSQL.")

include(CPack)
