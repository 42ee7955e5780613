# What the build takes from the system, each with the Debian package that brings it, so that a
# configure on a machine without it says what to install (scripts/install-deps.sh installs
# them all).
find_package(PkgConfig QUIET)
if(NOT PKG_CONFIG_FOUND)
  message(FATAL_ERROR "pkg-config not found: install the Debian package pkg-config")
endif()

# pavena_require_module(PREFIX MODULE DEBIAN_PACKAGE): the pkg-config MODULE as the imported
# target PkgConfig::PREFIX.
macro(pavena_require_module prefix module package)
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${module})
  if(NOT ${prefix}_FOUND)
    message(FATAL_ERROR "${module} not found: install the Debian package ${package}")
  endif()
endmacro()

# pavena_require_qt(DEBIAN_PACKAGES COMPONENTS...): Qt 6 modules; Qt's Gui also needs the
# OpenGL headers.
macro(pavena_require_qt packages)
  find_package(Qt6 6.4 QUIET COMPONENTS ${ARGN})
  if(NOT Qt6_FOUND)
    message(FATAL_ERROR "Qt 6 (${ARGN}) not found: install the Debian packages ${packages}")
  endif()
endmacro()
