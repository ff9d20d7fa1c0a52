# Manual pages, the copyright file and the changelog, compressed as Debian installs them
# (gzip -n: no name or time stamp, so the same source gives the same bytes).
set(tav_doc_sources ${PROJECT_SOURCE_DIR}/data/man/tav-calculator.1
    ${PROJECT_SOURCE_DIR}/data/man/tavcalc.1 ${PROJECT_SOURCE_DIR}/data/deb/changelog)
set(tav_doc_outputs)
foreach(source ${tav_doc_sources})
  get_filename_component(name ${source} NAME)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  list(APPEND tav_doc_outputs ${output})
endforeach()
add_custom_target(tav_docs ALL DEPENDS ${tav_doc_outputs})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tav-calculator.1.gz ${CMAKE_CURRENT_BINARY_DIR}/tavcalc.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/data/deb/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tav-calculator)

# The Debian package of the whole installation (cpack -G DEB, or the "package" target).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tav-calculator)
set(CPACK_PACKAGE_VENDOR "Tav Calculator")
set(CPACK_PACKAGE_CONTACT "Tav Calculator <tav-calculator@users.noreply.github.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Only what the program does today; lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Scientific calculator with matrices, function plots and statistics")
set(CPACK_PACKAGE_DESCRIPTION "\
Tav Calculator is a scientific calculator whose screens keep the layout of a
240 x 320 handheld design, scaled by a whole factor to the desktop. It has
five modes:
 - an expression calculator in decimal and in the integer HEX, BIN and OCT
   modes, with a history and a memory register;
 - a matrix calculator for four matrices of up to 10 x 10;
 - a function plotter for up to three equations, with trace, zoom and move;
 - one-variable statistics;
 - two-variable statistics with six regression models and a plot of the fit.
A unit converter with conversions of your own, macros, twenty memory variables
and a table of constants are shared by the modes.
.
The tavcalc command evaluates the same expressions, matrices, conversions,
statistics and plots on the command line and in scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), libedit2, libc6, libgcc-s1, libstdc++6")
# Values reach CPack as written (the ignore patterns hold backslashes).
set(CPACK_VERBATIM_VARIABLES YES)
set(CPACK_SOURCE_IGNORE_FILES "/build[^/]*/" "/\\.git/" "/\\.cache/")
include(CPack)
