# The Debian package (cpack -G DEB), included from the top folder so that
# CPackConfig.cmake lands in the build folder. Its Depends come from the
# shared libraries the programs link (dpkg-shlibdeps). packaging/build-deb.sh
# builds it with Debian's flags for the prefix /usr.
#
# The package has no maintainer scripts: it ships no shared library of the
# search path (the modules are the program's own, in a folder of their own,
# loaded by their full path), so nothing calls ldconfig.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmar-quiz)
set(CPACK_PACKAGE_VENDOR "Velmar Quiz")
include(${CMAKE_CURRENT_LIST_DIR}/maintainer.cmake)
set(VELMAR_PACKAGE_MAINTAINER "Velmar Quiz developers <velmar-quiz@example.org>"
    CACHE STRING "The Maintainer field of the Debian package: Name <user@host.domain>")
# Build folders made before keep the old default, which no mail reaches.
if(VELMAR_PACKAGE_MAINTAINER STREQUAL "Velmar Quiz maintainers <velmar-quiz@localhost>")
  set_property(CACHE VELMAR_PACKAGE_MAINTAINER PROPERTY VALUE "Velmar Quiz developers <velmar-quiz@example.org>")
endif()
velmar_check_maintainer("${VELMAR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_CONTACT "${VELMAR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen text-mode quiz program for students")
set(CPACK_PACKAGE_DESCRIPTION
    "Students take multiple-choice, fill-in and matching quizzes, possibly timed,
in an 80 x 25 text terminal (a console, xterm, tmux or an SSH login); their
scores are graded, recorded in score files and printed through CUPS. The
instructors' tool velmar-quizfile builds the quiz files from readable sources
and lists the recorded scores; velmar-quiz-web serves the quiz program to web
browsers.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/pre_package.cmake)
set(CPACK_VELMAR_CONFIGURED_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_VELMAR_STRIP "${CMAKE_STRIP}")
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
