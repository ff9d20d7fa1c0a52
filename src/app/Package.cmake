# The Debian package of the whole installation (cpack -G DEB, or the "package" target).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tav-calculator)
set(CPACK_PACKAGE_VENDOR "Tav Calculator")
set(CPACK_PACKAGE_CONTACT "Tav Calculator <tav-calculator@users.noreply.github.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Scientific calculator with matrices, graphs and statistics")
set(CPACK_PACKAGE_DESCRIPTION
    "Tav Calculator is a scientific calculator laid out for a 240 x 320 screen: an expression calculator with number bases, a matrix calculator, a function plotter, one- and two-variable statistics with regression, a unit converter, macros and memory variables. The tavcalc command evaluates expressions on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), libc6, libstdc++6")
set(CPACK_SOURCE_IGNORE_FILES "/build[^/]*/" "/\\.git/" "/\\.cache/")
include(CPack)
