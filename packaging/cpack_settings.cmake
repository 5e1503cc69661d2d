# The Debian package tch-norms: cpack -G DEB in a build configured with
# -DCMAKE_INSTALL_PREFIX=/usr (packaging/build-deb.sh does it all).
set(CPACK_PACKAGE_NAME tch-norms)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "tch-norms developers")
# The maintainer's address: the project has no mail host of its own yet, so a
# reserved documentation domain stands in until the owner sets a real one
# (-DTCH_PACKAGE_MAINTAINER=...); it must match debian/changelog.
set(TCH_PACKAGE_MAINTAINER "tch-norms developers <tch-norms@example.org>" CACHE STRING
  "The Maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT "${TCH_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "calculator of the norms of a composite voice-frequency (TCh) channel")
set(CPACK_PACKAGE_DESCRIPTION
  "From the route of one composite voice-frequency channel of a long-distance
telephone network, entered station by station, computes clause by clause the
normative limits its measured parameters must meet: residual attenuation
across the band, group delay, psophometric and unweighted noise, crosstalk,
non-linear distortion, frequency shift and phase jitter, and judges the
measured values against them.
.
The desktop program tch-norms (Qt 6, Russian interface) shows the norms on
three tabs with how each figure was obtained, prints the norm sheet or
exports it as PDF, HTML or CSV, draws the 2.4 and 3.8 masks, keeps the
measurement protocol and checks the norm tables. The command-line program
tch-norms-cli computes the same headless: the norm sheet as text, JSON, CSV
or HTML, many routes in one call, the measured values judged, the check of
the norm tables and the channel register (SQLite, or PostgreSQL for a
shared register). Illustrative norm tables, example routes and manual pages
are included.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_PACKAGE_NAME tch-norms)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (Qt 6, libstdc++, libc) as dpkg-shlibdeps
# finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The forms are drawn for "MS Sans Serif" and "Times New Roman"; the
# metric-compatible Liberation fonts stand in for them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")

include(CPack)
