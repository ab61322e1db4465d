# What `cmake --install` puts where, and the Debian package CPack makes of it.
# Included by the top-level CMakeLists.txt when the application is built.
include(GNUInstallDirs)

# The icon in the sizes desktops look for, drawn from the SVG source at build time.
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert (Debian package librsvg2-bin) is needed to draw the icons; run scripts/install-deps.sh")
endif()
set(VEKKARO_ICON_SIZES 16 22 24 32 48 64 128 256)
set(icon_files)
foreach(size IN LISTS VEKKARO_ICON_SIZES)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/vekkaro.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --format png
      --output ${png} ${PROJECT_SOURCE_DIR}/resources/VK.svg
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/VK.svg
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  list(APPEND icon_files ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(vekkaro_icons ALL DEPENDS ${icon_files})

# The AppStream id names the desktop entry and the metadata. The screenshots
# are those of the README; the project has no web site yet, so their address
# is a placeholder under the reserved .invalid domain until one is given.
set(VEKKARO_SCREENSHOTS_URL "https://vekkaro.invalid/screenshots" CACHE STRING
  "Where the AppStream metadata says the README's screenshots are published")
configure_file(${PROJECT_SOURCE_DIR}/resources/vekkaro.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${VEKKARO_APP_ID}.metainfo.xml @ONLY)

install(TARGETS vekkaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program looks for these in ../share/vekkaro beside its own folder.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/sounds DESTINATION ${CMAKE_INSTALL_DATADIR}/vekkaro)
install(FILES ${PROJECT_SOURCE_DIR}/resources/Usage.html DESTINATION ${CMAKE_INSTALL_DATADIR}/vekkaro)
install(FILES ${PROJECT_SOURCE_DIR}/resources/vekkaro.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${VEKKARO_APP_ID}.desktop)
install(FILES ${PROJECT_SOURCE_DIR}/resources/VK.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME vekkaro.svg)
install(FILES ${CMAKE_BINARY_DIR}/${VEKKARO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# cpack -G DEB: the Debian packages the program needs at run time, named one
# by one (the Qt libraries and plug-ins it loads, GStreamer with the codecs
# for every song type, the speech services, the sound theme, pactl/amixer for
# the volume, gio for the command builder's lines, tar for backups).
set(CPACK_PACKAGE_NAME vekkaro)
set(CPACK_PACKAGE_VENDOR "Vekkaro")
set(CPACK_PACKAGE_CONTACT "Vekkaro maintainers <maintainers@vekkaro.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "alarm clock with music, speech and commands")
set(CPACK_PACKAGE_DESCRIPTION "Vekkaro keeps one person's time on a Linux desktop: alarms that play
music, speak their message and run commands; a month calendar; repeating events; a desktop clock,
a clock in the tray icon, a kitchen timer and a stopwatch.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_QUIET)
if(deb_arch)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${deb_arch})
endif()
set(VEKKARO_DEBIAN_DEPENDS
  "libc6"
  "libstdc++6"
  "libgcc-s1"
  "libglib2.0-0"
  "libqt6core6 (>= 6.4)"
  "libqt6gui6 (>= 6.4)"
  "libqt6widgets6 (>= 6.4)"
  "libqt6svg6 (>= 6.4)"
  "libqt6network6 (>= 6.4)"
  "libqt6dbus6 (>= 6.4)"
  "libqt6multimedia6 (>= 6.4)"
  "libqt6texttospeech6 (>= 6.4)"
  "qt6-speech-speechd-plugin"
  "qt6-speech-flite-plugin"
  "libgstreamer1.0-0"
  "libspeechd2"
  "gstreamer1.0-plugins-base"
  "gstreamer1.0-plugins-good"
  "gstreamer1.0-plugins-bad"
  "gstreamer1.0-libav"
  "speech-dispatcher"
  "speech-dispatcher-espeak-ng"
  "sound-theme-freedesktop"
  "pulseaudio-utils"
  "alsa-utils"
  "libglib2.0-bin"
  "tar")
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS ${VEKKARO_DEBIAN_DEPENDS})
# The look-alikes of Times, Helvetica and Courier; a Wayland session; more image types.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-urw-base35, fonts-liberation, qt6-wayland, qt6-image-formats-plugins")
set(CPACK_GENERATOR DEB)
include(CPack)
