# The Debian package, built by scripts/package.sh with cpack from the install rules. Its library
# dependencies are worked out by dpkg-shlibdeps; the windowing plug-ins, which Qt loads at run
# time, are named by hand.
set(PAVENA_MAINTAINER "The Pavena team <pavena@pavena.cz>" CACHE STRING
  "The maintainer the Debian package names")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pavena)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PAVENA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "speech-dispatcher, brltty")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "talking BASIC shell for blind pupils
A BASIC program runs inside it: whatever it prints appears on a text screen
of 24 lines and is spoken, and the pupil answers in a dialog that says every
key, also typed as six-key braille on an ordinary keyboard. Sound cues mark
what happens; the screen can be reviewed by line, word and character, and
shown on a braille display through BRLTTY. It works beside the Orca screen
reader.

It comes with an arithmetic drill in Czech and lessons for times tables,
dictation and the keyboard; teachers write their own lessons in its BASIC.")
include(CPack)
