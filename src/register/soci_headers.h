#pragma once

// SOCI for the register's own sources (never included by the shells).
// Debian's SOCI is configured with Boost support, which its headers then
// use for binding Boost.Fusion sequences; the register binds none, so that
// part is left out rather than making every build need Boost's headers.
#include <soci/soci-config.h>
#undef SOCI_HAVE_BOOST
#undef SOCI_HAVE_BOOST_DATE_TIME
#include <soci/soci.h>
