# The Maintainer field of the Debian package: "Name <user@host.domain>", a
# name and an address whose host is a domain name of the internet, as
# Debian's tools and lintian take it (a host such as localhost or a name
# without a dot is refused). Set it with -DVELMAR_PACKAGE_MAINTAINER=...;
# `cmake -DVELMAR_PACKAGE_MAINTAINER=... -P maintainer.cmake` checks a value
# alone.
function(velmar_check_maintainer value)
  set(form "Name <user@host.domain>")
  if(NOT value MATCHES "^[^<>@,]*[^ <>@,][^<>@,]* <[^<>@ ]+@([^<>@ ]+)>$")
    message(FATAL_ERROR "VELMAR_PACKAGE_MAINTAINER \"${value}\" is not of the form \"${form}\"")
  endif()
  string(TOLOWER "${CMAKE_MATCH_1}" host)
  if(NOT host MATCHES "^[a-z0-9]([a-z0-9-]*[a-z0-9])?(\\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)+$"
     OR host MATCHES "(^|\\.)(localhost|localdomain|local|invalid)$")
    message(FATAL_ERROR "VELMAR_PACKAGE_MAINTAINER \"${value}\": ${host} is no host of the internet")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  velmar_check_maintainer("${VELMAR_PACKAGE_MAINTAINER}")
endif()
