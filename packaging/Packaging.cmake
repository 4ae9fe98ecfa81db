# What an installed Arcwell brings beside its programs and libraries: the desktop entry's
# icons in every size, AppStream metadata, man pages, shell completions and the file
# managers' actions; and the Debian package that CPack makes of the whole install.

# The date of the release that the metadata and the man pages name with PROJECT_VERSION.
set(ARCWELL_RELEASE_DATE "2026-12-25")
set(ARCWELL_APP_ID "org.arcwell.Arcwell")
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)

configure_file(${packaging_dir}/${ARCWELL_APP_ID}.metainfo.xml.in ${packaging_out}/${ARCWELL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${packaging_out}/${ARCWELL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The windows' translations, where arcwell looks beside share/ of its install tree.
if(ARCWELL_BUILD_APP)
  install(FILES ${ARCWELL_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/arcwell/translations)
endif()

# The man pages are installed compressed, as Debian keeps them.
set(man_pages "")
foreach(page arcwell arcwell-cli)
  configure_file(${packaging_dir}/man/${page}.1.in ${packaging_out}/man/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${packaging_out}/man/${page}.1.gz
    COMMAND gzip -9nf -k ${packaging_out}/man/${page}.1
    DEPENDS ${packaging_out}/man/${page}.1 VERBATIM)
  list(APPEND man_pages ${packaging_out}/man/${page}.1.gz)
  install(FILES ${packaging_out}/man/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(arcwell_man_pages ALL DEPENDS ${man_pages})

# The PNG sizes of the icon, drawn from the one SVG at build time.
set(ARCWELL_ICON_SIZES 16 22 24 32 48 64 128 256)
find_program(ARCWELL_RSVG_CONVERT rsvg-convert)
if(ARCWELL_RSVG_CONVERT)
  set(icon_svg ${PROJECT_SOURCE_DIR}/app/icons/arcwell.svg)
  set(icon_pngs "")
  foreach(size ${ARCWELL_ICON_SIZES})
    set(png ${packaging_out}/icons/${size}x${size}/arcwell.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}/icons/${size}x${size}
      COMMAND ${ARCWELL_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg}
      DEPENDS ${icon_svg} VERBATIM)
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(arcwell_icons ALL DEPENDS ${icon_pngs})
else()
  message(WARNING "rsvg-convert not found (scripts/install-deps installs it): no PNG icons are installed")
endif()

install(FILES ${packaging_dir}/completions/arcwell-cli.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME arcwell-cli)
install(FILES ${packaging_dir}/completions/_arcwell-cli DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${packaging_dir}/completions/arcwell-cli.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

# Dolphin, Nemo and Caja read their actions from shared folders; Nautilus and Thunar read them
# per user only, so theirs are installed for a person to copy (the man page says where).
set(fm ${packaging_dir}/filemanagers)
install(FILES ${fm}/dolphin/arcwell-extract.desktop ${fm}/dolphin/arcwell-compress.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kio/servicemenus)
install(FILES ${fm}/nemo/arcwell-extract-here.nemo_action ${fm}/nemo/arcwell-extract-to.nemo_action
              ${fm}/nemo/arcwell-compress.nemo_action
        DESTINATION ${CMAKE_INSTALL_DATADIR}/nemo/actions)
install(FILES ${fm}/caja/arcwell-extract-here.desktop ${fm}/caja/arcwell-extract-to.desktop
              ${fm}/caja/arcwell-compress.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/file-manager/actions)
install(FILES ${fm}/thunar/uca.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/arcwell/thunar)
install(PROGRAMS "${fm}/nautilus/Extract Here" "${fm}/nautilus/Extract to a folder" "${fm}/nautilus/Compress to ZIP"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/arcwell/nautilus-scripts)

# The Debian package: arcwell_VERSION_ARCH.deb, its dependencies computed from the binaries;
# our own libraries are found in the install tree's private folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME arcwell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Arcwell")
set(CPACK_PACKAGE_CONTACT "Arcwell developers <arcwell@arcwell.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ZIP archive manager for the Linux desktop")
set(CPACK_PACKAGE_DESCRIPTION "Arcwell opens each ZIP archive in a window of its own that lists its entries, \
and extracts, tests, adds, deletes and repairs. arcwell-cli does the same from a shell. The file managers get \
Extract Here, Extract to a folder and Compress to ZIP.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads the SVG icon through a plugin, which no binary links; XTRCLIB and CMPRLIB open
# libcrypto, libbz2, liblzma, libzstd and libuchardet when an entry needs them (libs/codecs),
# so no binary links those either (liblzma 5.4 for the LZMA entries' end-marker option).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, libssl3 (>= 3.0.0), libbz2-1.0, liblzma5 (>= 5.4.0), \
libzstd1 (>= 1.5.2), libuchardet0 (>= 0.0.7)")
# Qt's own translations of its dialogs, loaded for a German or French locale.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/lib)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://arcwell.org/")
set(CPACK_STRIP_FILES ON)
include(CPack)
