# Our licence and the notices of the third-party parts every package ships, installed beside the
# programs (Windows) or in the package's documentation folder (Linux):
#   LICENSE(.txt)              the MIT licence of our code
#   THIRD-PARTY-NOTICES.txt    Qt (LGPL-3.0, with the Debian source package and version it was
#                              built from), the MinGW-w64 run time, the fonts
# and, on Windows, where no system keeps them, the licence texts the notices refer to, in doc/.
find_program(SYMPTRA_DPKG_QUERY dpkg-query)
set(SYMPTRA_QT_SOURCE "qt6-base, version not known to this build")
if(SYMPTRA_DPKG_QUERY)
    # The Linux programs link the system's Qt; the Windows Qt is built from the same source
    # package and version (scripts/qt-windows.sh).
    execute_process(COMMAND ${SYMPTRA_DPKG_QUERY} -W "-f=\${source:Package} \${source:Version}"
        qt6-base-dev OUTPUT_VARIABLE qt_source RESULT_VARIABLE qt_found ERROR_QUIET)
    if(qt_found EQUAL 0 AND qt_source)
        set(SYMPTRA_QT_SOURCE "${qt_source}")
    endif()
endif()

if(WIN32)
    set(SYMPTRA_NOTICES_QT_LIBRARIES "Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll, Qt6PrintSupport.dll
and the plugins in platforms\\ and styles\\")
    set(SYMPTRA_NOTICES_LICENCE_TEXTS "doc\\LGPL-3.txt and doc\\GPL-3.txt")
    set(SYMPTRA_NOTICES_RUNTIME "libstdc++-6.dll, libgcc_s_seh-1.dll and libwinpthread-1.dll beside the programs
are the run time of the MinGW-w64 compiler (GCC 12) that Qt's DLLs were built with:
- libstdc++ and libgcc: GPL-3.0 with the GCC Runtime Library Exception 3.1, which
  allows programs under any licence to use them (doc\\gcc-mingw-w64.copyright);
- libwinpthread: MIT and BSD-style licences of the MinGW-w64 project
  (doc\\mingw-w64.copyright).
Our own programs link the same run time statically, under the same exception.")
    set(SYMPTRA_NOTICES_FONTS "doc\\fonts-wine.copyright and doc\\fonts-crosextra-carlito.copyright")
else()
    set(SYMPTRA_NOTICES_QT_LIBRARIES "the system's Qt libraries (Debian packages libqt6core6, libqt6gui6,
libqt6widgets6, libqt6printsupport6)")
    set(SYMPTRA_NOTICES_LICENCE_TEXTS "/usr/share/common-licenses/LGPL-3 and /usr/share/common-licenses/GPL-3")
    set(SYMPTRA_NOTICES_RUNTIME "The programs use the system's C and C++ libraries (Debian packages libc6,
libstdc++6, libgcc-s1); their licences are in /usr/share/doc/<package>/copyright.")
    set(SYMPTRA_NOTICES_FONTS "fonts-wine.copyright and fonts-crosextra-carlito.copyright in this folder")
endif()
set(newlines UNIX)
if(WIN32)
    set(newlines WIN32)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/third-party-notices.txt.in
    ${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt @ONLY NEWLINE_STYLE ${newlines})
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence_text)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt CONTENT "${licence_text}" @ONLY
    NEWLINE_STYLE ${newlines})

if(WIN32)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt
        ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt DESTINATION .)
    # The texts the notices refer to, from the build machine's Debian packages.
    foreach(pair IN ITEMS "/usr/share/common-licenses/LGPL-3=LGPL-3.txt"
            "/usr/share/common-licenses/GPL-3=GPL-3.txt"
            "/usr/share/doc/gcc-mingw-w64-base/copyright=gcc-mingw-w64.copyright"
            "/usr/share/doc/mingw-w64-common/copyright=mingw-w64.copyright")
        string(REGEX REPLACE "=.*" "" source "${pair}")
        string(REGEX REPLACE "^[^=]*=" "" name "${pair}")
        if(EXISTS "${source}")
            install(FILES "${source}" DESTINATION doc RENAME "${name}")
        endif()
    endforeach()
else()
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION "${CMAKE_INSTALL_DOCDIR}")
endif()
