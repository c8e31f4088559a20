# Installation. `cmake --install` lays out the programs and the sample questionnaire each user
# starts from:
#   bin/symptra, bin/symptra-admin              the two editions
#   share/symptra/samples/                      the sample questionnaire
# and, on a freedesktop system (every system but Windows), what its menus need:
#   bin/symptra-launcher, bin/symptra-admin-launcher
#                                               what the menu starts (see launcher.sh.in)
#   share/applications/symptra*.desktop         one menu entry per edition
#   share/icons/hicolor/NxN/apps/symptra.png    the program icon
#   share/doc/symptra/fonts-*.copyright         the licences of the fonts compiled in
# `cmake --build <build> --target package` (or cpack) turns it into symptra_<version>_<arch>.deb,
# on Windows into a ZIP file. There the icon is inside the programs, and Qt's libraries are
# Qt's own deployment tool's to add.
include(GNUInstallDirs)

set(SYMPTRA_SAMPLE_FILES List.txt textsFile.txt about.txt button.png)
set(SYMPTRA_SAMPLES_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/symptra/samples")

install(TARGETS symptra symptra-admin RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

list(TRANSFORM SYMPTRA_SAMPLE_FILES PREPEND "${PROJECT_SOURCE_DIR}/samples/"
    OUTPUT_VARIABLE sample_paths)
install(FILES ${sample_paths} DESTINATION "${SYMPTRA_SAMPLES_INSTALL_DIR}")

set(CPACK_PACKAGE_NAME symptra)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Symptra Team")
set(CPACK_PACKAGE_CONTACT "Symptra Team <team@symptra.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Symptom questionnaire with recommendations")
set(CPACK_PACKAGE_DESCRIPTION "A small questionnaire in Russian: the patient answers multiple-choice
questions about their symptoms and gets the recommendations that match the
answers. The administrator edition also edits the questions, answers and
recommendations.")

if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    # The launchers find the samples beside themselves, so an installation can be moved or
    # unpacked under any prefix.
    file(RELATIVE_PATH SYMPTRA_SAMPLES_FROM_BIN "/prefix/${CMAKE_INSTALL_BINDIR}"
        "/prefix/${SYMPTRA_SAMPLES_INSTALL_DIR}")
    foreach(SYMPTRA_PROGRAM IN ITEMS symptra symptra-admin)
        set(SYMPTRA_LAUNCHER "${SYMPTRA_PROGRAM}-launcher")
        configure_file("${CMAKE_CURRENT_LIST_DIR}/launcher.sh.in"
            "${CMAKE_CURRENT_BINARY_DIR}/${SYMPTRA_LAUNCHER}" @ONLY)
        configure_file("${CMAKE_CURRENT_LIST_DIR}/${SYMPTRA_PROGRAM}.desktop.in"
            "${CMAKE_CURRENT_BINARY_DIR}/${SYMPTRA_PROGRAM}.desktop" @ONLY)
        install(PROGRAMS "${CMAKE_CURRENT_BINARY_DIR}/${SYMPTRA_LAUNCHER}"
            DESTINATION "${CMAKE_INSTALL_BINDIR}")
        install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${SYMPTRA_PROGRAM}.desktop"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
    endforeach()

    foreach(size IN ITEMS 16 32 48 64 128 256)
        install(FILES "${CMAKE_CURRENT_LIST_DIR}/icons/symptra-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME symptra.png)
    endforeach()

    # The programs carry copies of the design's fonts (see ui/kit): their licences go with them.
    if(SYMPTRA_FONT_FILES)
        foreach(font_package IN ITEMS fonts-wine fonts-crosextra-carlito)
            if(EXISTS "/usr/share/doc/${font_package}/copyright")
                install(FILES "/usr/share/doc/${font_package}/copyright"
                    DESTINATION "${CMAKE_INSTALL_DOCDIR}" RENAME "${font_package}.copyright")
            endif()
        endforeach()
    endif()

    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_STRIP_FILES ON)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION misc)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # The Qt and C++ libraries come from dpkg-shlibdeps (package dpkg-dev). The design's fonts
    # need no package: their cell copies are compiled into the programs (see ui/kit).
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
