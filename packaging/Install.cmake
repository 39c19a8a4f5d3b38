# What `cmake --install` puts under the prefix (DESTDIR honoured), and the Debian package CPack
# makes of it: `cpack -G DEB` in the build folder.
set(TESSARO_APP_ID org.tessaro.Tessaro)
set(TESSARO_HOMEPAGE "https://tessaro.example" CACHE STRING
    "Where the project's pages and docs/*.png are served; the AppStream screenshots point there")
set(TESSARO_ICON_SIZES 16 22 24 32 48 64 128 256)
set(pkg ${CMAKE_CURRENT_LIST_DIR})
set(out ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS tessaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# lintian wants every shared object to name libc, and the module may call none of it directly.
target_link_options(tessaro_audio PRIVATE "LINKER:--push-state,--no-as-needed,-lc,--pop-state")
install(TARGETS tessaro_audio LIBRARY DESTINATION ${TESSARO_AUDIO_MODULE_DIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${pkg}/${TESSARO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${TESSARO_ICON_SIZES})
  install(FILES ${CMAKE_SOURCE_DIR}/resources/hicolor/${size}x${size}/apps/${TESSARO_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

configure_file(${pkg}/${TESSARO_APP_ID}.metainfo.xml.in ${out}/${TESSARO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${out}/${TESSARO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the Debian changelog go compressed, without a time stamp.
configure_file(${pkg}/tessaro.1 ${out}/tessaro.1 @ONLY)
configure_file(${pkg}/changelog.Debian.in ${out}/changelog @ONLY)
foreach(file tessaro.1 changelog)
  add_custom_command(OUTPUT ${out}/${file}.gz
                     COMMAND gzip -9nc ${out}/${file} > ${out}/${file}.gz
                     DEPENDS ${out}/${file} VERBATIM)
endforeach()
add_custom_target(tessaro_compressed_docs ALL DEPENDS ${out}/tessaro.1.gz ${out}/changelog.gz)
install(FILES ${out}/tessaro.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${out}/changelog.gz ${pkg}/copyright ${CMAKE_SOURCE_DIR}/CHANGELOG.md
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tessaro)

set(CPACK_PACKAGE_NAME tessaro)
set(CPACK_PACKAGE_VENDOR "The Tessaro authors")
set(CPACK_PACKAGE_CONTACT "Tessaro maintainers <maintainers@users.noreply.c-seed-7ac9bcec.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator in the shape of a handheld one, with a Chinese voice")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TESSARO_HOMEPAGE})
# Below the summary, which CPack puts first.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "Tessaro is a desktop calculator drawn as a handheld one: a 14-cell\n"
       "seven-segment display, a formula tape line, memory, four number bases with\n"
       "64-bit bitwise operations, scientific functions, Chinese capital numerals\n"
       "and Chinese voice clips that read out every key and result. It has a\n"
       "formula panel, a unit table, a table of constants and an income tax panel,\n"
       "and types its results into the window beneath it.")
# The libraries from dpkg-shlibdeps; besides them a CJK font for the Chinese texts (the
# program asks for WenQuanYi Zen Hei) and Qt's Chinese translations for its message boxes.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-zenhei | fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
