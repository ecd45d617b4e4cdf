# What `cmake --install` lays out under its prefix, and the .deb that CPack makes of it:
#   bin/skylock                  the program
#   lib/skylock/skylock_sdl.so   its window module
#   share/skylock/resources/     the resource store
#   share/applications/, share/icons/hicolor/, share/metainfo/, share/man/man6/
# The program finds the last two by its own place (src/game/app/install_layout.h), so the
# prefix can be moved as a whole.

# Where the game is published: the metainfo's home page and the addresses of its screenshots
# (the README's pictures under docs/), and the name desktops and software centres know it by.
set(SKYLOCK_HOMEPAGE "https://skylock.example" CACHE STRING "The game's home page")
set(SKYLOCK_APP_ID "example.skylock.Skylock" CACHE STRING "The reverse-DNS id of the game")
set(SKYLOCK_RELEASE_DATE 2027-01-03)  # of PROJECT_VERSION

install(TARGETS skylock RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION share/skylock/resources
        PATTERN "*.md" EXCLUDE)
set(desktop ${CMAKE_BINARY_DIR}/desktop)
configure_file(${CMAKE_SOURCE_DIR}/desktop/skylock.6 ${desktop}/skylock.6 @ONLY)
install(FILES ${desktop}/skylock.6 DESTINATION share/man/man6)

if(SKYLOCK_SDL)
  install(TARGETS skylock_sdl LIBRARY DESTINATION lib/skylock)
  configure_file(${CMAKE_SOURCE_DIR}/desktop/skylock.desktop.in
                 ${desktop}/${SKYLOCK_APP_ID}.desktop @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/desktop/skylock.metainfo.xml.in
                 ${desktop}/${SKYLOCK_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${desktop}/${SKYLOCK_APP_ID}.desktop DESTINATION share/applications)
  install(FILES ${desktop}/${SKYLOCK_APP_ID}.metainfo.xml DESTINATION share/metainfo)

  # The icon of the web version (web/icon.svg lays out the game's own sprites), drawn at the
  # sizes desktops look for.
  find_program(RSVG_CONVERT rsvg-convert)
  if(NOT RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert draws the desktop icons: run scripts/setup (librsvg2-bin)")
  endif()
  set(icon_sprites ${CMAKE_SOURCE_DIR}/resources/Sprites/World/ground_tile.svg
      ${CMAKE_SOURCE_DIR}/resources/Sprites/World/crosshair.svg
      ${CMAKE_SOURCE_DIR}/resources/Sprites/World/explosion.svg
      ${CMAKE_SOURCE_DIR}/resources/Sprites/Cars/tank_body.svg
      ${CMAKE_SOURCE_DIR}/resources/Sprites/Cars/tank_track.svg
      ${CMAKE_SOURCE_DIR}/resources/Sprites/Cars/jeep_body.svg)
  set(icons)
  set(draw)
  foreach(size 16 24 32 48 64 128 256 512)
    set(icon ${desktop}/icons/${size}x${size}/apps/${SKYLOCK_APP_ID}.png)
    list(APPEND icons ${icon})
    list(APPEND draw COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop}/icons/${size}x${size}/apps
         COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${icon} ${desktop}/icon-art/icon.svg)
  endforeach()
  add_custom_command(OUTPUT ${icons}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop}/icon-art
    COMMAND ${CMAKE_COMMAND} -E copy ${icon_sprites} ${CMAKE_SOURCE_DIR}/web/icon.svg
            ${desktop}/icon-art
    ${draw}
    DEPENDS ${icon_sprites} ${CMAKE_SOURCE_DIR}/web/icon.svg
    COMMENT "Drawing the desktop icons")
  add_custom_target(desktop_icons ALL DEPENDS ${icons})
  install(DIRECTORY ${desktop}/icons/ DESTINATION share/icons/hicolor)
endif()

# The .deb: its dependencies are read by dpkg-shlibdeps from the libraries that the program and
# its module link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skylock)
set(CPACK_PACKAGE_VENDOR "skylock developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait arcade game: rest the crosshair on the targets")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "skylock developers")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SKYLOCK_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Drag the view over a still ground while formations of targets wander near it; keep the
crosshair on a target for a moment and it is destroyed. A countdown ends each level,
the next level is longer, and progress is saved.")
include(CPack)
