# Read by cpack for each generator. A Debian package's description starts with its own summary
# line, which differs between the two packages: the common summary would be put before it.
if(CPACK_GENERATOR STREQUAL "DEB")
    unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
endif()
