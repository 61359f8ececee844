# The Debian package (cpack -G DEB), included from the top folder so that
# CPackConfig.cmake lands in the build folder. Its Depends come from the
# shared libraries the programs link (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmar-quiz)
set(CPACK_PACKAGE_VENDOR "Velmar Quiz")
set(VELMAR_PACKAGE_MAINTAINER "Velmar Quiz maintainers <velmar-quiz@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${VELMAR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen text-mode quiz program for students")
set(CPACK_PACKAGE_DESCRIPTION
    "Students take multiple-choice, fill-in and matching quizzes, possibly timed,
in an 80 x 25 text terminal (a console, xterm, tmux or an SSH login); their
scores are graded, recorded in score files and printed through CUPS. The
instructors' tool velmar-quizfile builds the quiz files from readable sources
and lists the recorded scores.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# cups-client: lpstat and lp to set up and check the printer queue the
# program prints to; ncurses-term: terminal descriptions beyond those of
# ncurses-base. openssh-server for the students' SSH logins.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client, ncurses-term")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups, openssh-server")
include(CPack)
