# What `cmake --install` lays out and what `cpack -G DEB` packs: the two programs, the desktop entry, its
# icon and AppStream metadata, the compressed manual pages (made from the texts in docs/man), and the
# documentation with the package's copyright file and changelog.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(GZIP gzip REQUIRED)

# Who answers for the package and where it lives: the changelog, the copyright file and the AppStream
# metadata name them.
set(QUENDAL_MAINTAINER "Quendal developers <maintainers@quendal.example>" CACHE STRING "Package maintainer")
set(QUENDAL_HOMEPAGE "https://quendal.example" CACHE STRING "Project home page")
set(QUENDAL_APPSTREAM_ID "example.quendal.Quendal" CACHE STRING "AppStream component id")

# gzip -n leaves the name and time out of the header, so the same text always packs to the same bytes.
function(quendal_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP} -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}")
endfunction()

foreach(program IN ITEMS quendal quendal-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

set(package_dir ${PROJECT_BINARY_DIR}/package)
configure_file(res/desktop/quendal.metainfo.xml.in ${package_dir}/${QUENDAL_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(res/package/copyright ${package_dir}/copyright @ONLY)
configure_file(res/package/changelog ${package_dir}/changelog @ONLY)

install(FILES res/desktop/quendal.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES res/desktop/quendal.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${package_dir}/${QUENDAL_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(packed)
foreach(page IN ITEMS quendal.1 quendal-cli.1)
  set(source ${PROJECT_SOURCE_DIR}/docs/man/${page}.txt)
  set(output ${PROJECT_BINARY_DIR}/man/${page})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/docs/man/make-man.py ${source} ${output}
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/docs/man/make-man.py
    COMMENT "Writing the manual page ${page}")
  quendal_gzip(${output} ${output}.gz)
  install(FILES ${output}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  list(APPEND packed ${output}.gz)
endforeach()
quendal_gzip(${package_dir}/changelog ${package_dir}/changelog.gz)
list(APPEND packed ${package_dir}/changelog.gz)
add_custom_target(quendal_package_files ALL DEPENDS ${packed})

install(FILES ${package_dir}/copyright ${package_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR} FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "man" EXCLUDE)

set(CPACK_PACKAGE_NAME quendal)
set(CPACK_PACKAGE_VENDOR "the Quendal developers")
set(CPACK_PACKAGE_CONTACT "${QUENDAL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUENDAL_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Wi-Fi network mapper with GPS positions, exports and a touch-screen window")
# The lines of the long description stay within 80 columns, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
  "Quendal scans the 802.11 networks around the machine (through nl80211, a\n"
  "monitor-mode interface or a recorded capture) and logs every network seen with\n"
  "the GPS position of its best signal, read from gpsd. Its window lists them\n"
  "coloured by security, with a large signal view and a history graph; it\n"
  "autosaves, loads and merges logs, and exports KML, OV2, OziExplorer, Garmin\n"
  "CSV, Kismet CSV, GPX, GeoJSON, GeoPackage and WiGLE CSV.\n"
  "quendal-cli scans, inspects, exports and merges logs without a screen.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
# The libraries the programs link are found by dpkg-shlibdeps; the fonts are read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core, fonts-dejavu-extra")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gpsd")
include(CPack)
