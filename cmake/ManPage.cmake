# sorvane_man_page(SOURCE): configures SOURCE (NAME.1.in), compresses it as Debian wants
# manual pages (gzip -9n: no name or time inside, so builds are reproducible) and installs
# NAME.1.gz in the first section.
function(sorvane_man_page source)
  get_filename_component(name ${source} NAME_WLE)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${name})
  configure_file(${source} ${page} @ONLY)
  add_custom_command(OUTPUT ${page}.gz
                     COMMAND gzip -9nkf ${page}
                     DEPENDS ${page}
                     COMMENT "Compressing the manual page ${name}")
  add_custom_target(man-${name} ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
