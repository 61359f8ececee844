# Run by cpack on the staged files, before it makes the package
# (CPACK_PRE_BUILD_SCRIPTS).
#
# A package is made only from a build for the prefix /usr: the web server
# and its systemd unit name the installed quiz program and page files by
# their full paths, which a build for /usr/local would point there
# (packaging/build-deb.sh configures the build for /usr).
if(NOT CPACK_VELMAR_CONFIGURED_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "This build is for the prefix ${CPACK_VELMAR_CONFIGURED_PREFIX}; the package must be built "
                      "for /usr: bash packaging/build-deb.sh (or -DCMAKE_INSTALL_PREFIX=/usr)")
endif()

# The programs and modules are stripped already (CPACK_STRIP_FILES); as
# Debian's own packages, they also lose the compilers' notes (.comment,
# .note), which nothing reads at run time.
foreach(dir IN LISTS CPACK_TEMPORARY_INSTALL_DIRECTORY)
  file(GLOB_RECURSE files LIST_DIRECTORIES false "${dir}/*")
  foreach(file IN LISTS files)
    if(IS_SYMLINK "${file}")
      continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      execute_process(COMMAND "${CPACK_VELMAR_STRIP}" --remove-section=.comment --remove-section=.note "${file}"
                      RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "strip failed on ${file}")
      endif()
    endif()
  endforeach()
endforeach()
