# What `cmake --install` lays out and what `cpack -G DEB` packs: the two programs, the desktop entry and
# its icon, the manual pages (made from the texts in docs/man) and the documentation.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

foreach(program IN ITEMS quendal quendal-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES res/desktop/quendal.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES res/desktop/quendal.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(man_pages)
foreach(page IN ITEMS quendal.1 quendal-cli.1)
  set(source ${PROJECT_SOURCE_DIR}/docs/man/${page}.txt)
  set(output ${PROJECT_BINARY_DIR}/man/${page})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/docs/man/make-man.py ${source} ${output}
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/docs/man/make-man.py
    COMMENT "Writing the manual page ${page}")
  list(APPEND man_pages ${output})
endforeach()
add_custom_target(quendal_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR} FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "man" EXCLUDE)

set(CPACK_PACKAGE_NAME quendal)
set(CPACK_PACKAGE_VENDOR "the Quendal developers")
set(CPACK_PACKAGE_CONTACT "the Quendal developers <quendal@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Wi-Fi network mapper with GPS positions, exports and a touch-screen window")
set(CPACK_PACKAGE_DESCRIPTION
  "Quendal scans the 802.11 networks around the machine and logs every network seen with the GPS\n"
  "position of its best signal. It shows them in a list coloured by security, with a large signal view\n"
  "and a history graph, autosaves, loads and merges logs, and exports KML, OV2, OziExplorer, Garmin CSV\n"
  "and Kismet CSV.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
# The libraries the programs link are found by dpkg-shlibdeps; the fonts are read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core, fonts-dejavu-extra")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gpsd")
include(CPack)
