# Installation. `cmake --install` lays out the programs and the sample questionnaire each user
# starts from:
#   bin/symptra, bin/symptra-admin              the two editions
#   lib/<multiarch>/symptra/symptra-printing.so their printing, loaded at the first printing
#   share/symptra/samples/                      the sample questionnaire
# and, on a freedesktop system (every system but Windows), what its menus need:
#   bin/symptra-launcher, bin/symptra-admin-launcher
#                                               what the menu starts (see launcher.sh.in)
#   share/applications/symptra*.desktop         one menu entry per edition
#   share/icons/hicolor/NxN/apps/symptra.png    the program icon
#   share/doc/symptra/fonts-*.copyright         the licences of the fonts compiled in
#   share/doc/symptra/LICENSE, THIRD-PARTY-NOTICES.txt
#                                               our licence and the notices of what we ship
#   share/doc/symptra/guide.html                the guide for the clinic (../docs), opened by
#   share/applications/symptra-guide.desktop    a menu entry of the administrator edition's
#   /etc/symptra/symptra.conf                   the machine's questionnaire folder (for /usr;
#                                               <prefix>/etc/symptra/ under any other prefix)
# On Windows, one folder as Windows programs have it (an uninstaller there removes the folders
# that hold files), with the icon inside the programs:
#   symptra.exe, symptra-admin.exe              the two editions
#   symptra-printing.dll                        their printing, loaded at the first printing
#   symptra-launcher.exe, symptra-admin-launcher.exe
#                                               what the Start menu starts (windows/launcher.cpp)
#   Qt6*.dll, lib*.dll, platforms/, styles/     Qt's libraries and plugins, and the C++ run time
#                                               they use, where Qt is a set of DLLs
#   translations/qtbase_ru.qm                   Qt's own texts in Russian (../cmake/qt-translation.cmake)
#   samples/                                    the sample, its text files in the ANSI code page
#                                               of a Russian Windows (1251), converted from
#                                               samples/ at build time: the programs read their
#                                               files in the system's ANSI code page
#   doc/fonts-*.copyright                       the licences of the fonts compiled in
#   LICENSE.txt, THIRD-PARTY-NOTICES.txt        our licence and the notices of what we ship,
#   doc/                                        with the licence texts they refer to
#   doc/guide.html                              the guide for the clinic (../docs); the
#                                               installer's Start-menu entry "Руководство"
# Two components: `admin`, the administrator edition with its launcher and menu entry, and
# `main`, everything else. `cmake --build <build> --target package` (or cpack) turns them into
# two Debian packages, symptra_<version>_<arch>.deb and symptra-admin_<version>_<arch>.deb (which
# depends on the first), on Windows into one ZIP file; `--target msi` there into an installer
# with the administrator edition as a feature of its own (windows/msi.cmake).
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME main)

set(SYMPTRA_SAMPLE_FILES List.txt textsFile.txt about.txt button.png)
if(WIN32)
    set(SYMPTRA_BIN_INSTALL_DIR .)
    set(SYMPTRA_SAMPLES_INSTALL_DIR samples)
    set(SYMPTRA_DOC_INSTALL_DIR doc)
else()
    set(SYMPTRA_BIN_INSTALL_DIR "${CMAKE_INSTALL_BINDIR}")
    set(SYMPTRA_SAMPLES_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/symptra/samples")
    set(SYMPTRA_DOC_INSTALL_DIR "${CMAKE_INSTALL_DOCDIR}")
endif()

install(TARGETS symptra RUNTIME DESTINATION "${SYMPTRA_BIN_INSTALL_DIR}")
# Both editions print with it (ui/kit/printing.h).
install(TARGETS symptra_printing LIBRARY DESTINATION "${SYMPTRA_MODULE_INSTALL_DIR}")
install(TARGETS symptra-admin RUNTIME DESTINATION "${SYMPTRA_BIN_INSTALL_DIR}" COMPONENT admin)

list(TRANSFORM SYMPTRA_SAMPLE_FILES PREPEND "${PROJECT_SOURCE_DIR}/samples/"
    OUTPUT_VARIABLE sample_paths)
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/windows-sample.cmake)
    set(sample_paths ${SYMPTRA_WINDOWS_SAMPLE_FILES})

    install(TARGETS symptra-launcher DESTINATION .)
    install(TARGETS symptra-admin-launcher DESTINATION . COMPONENT admin)
    include(${PROJECT_SOURCE_DIR}/cmake/windows-runtime.cmake)
    install(FILES ${SYMPTRA_WINDOWS_DLLS} DESTINATION .)
    if(EXISTS "${SYMPTRA_QT_TRANSLATION}")
        install(FILES "${SYMPTRA_QT_TRANSLATION}" DESTINATION translations)
    endif()
    foreach(pair IN LISTS SYMPTRA_WINDOWS_PLUGINS)
        string(REGEX REPLACE "=.*" "" folder "${pair}")
        string(REGEX REPLACE "^[^=]*=" "" plugin "${pair}")
        install(FILES "${plugin}" DESTINATION "${folder}")
    endforeach()
endif()
install(FILES ${sample_paths} DESTINATION "${SYMPTRA_SAMPLES_INSTALL_DIR}")

# The programs carry copies of the design's fonts (see ui/kit), made from the build machine's
# Debian packages: their licences go with them.
if(SYMPTRA_FONT_FILES)
    foreach(font_package IN ITEMS fonts-wine fonts-crosextra-carlito)
        if(EXISTS "/usr/share/doc/${font_package}/copyright")
            install(FILES "/usr/share/doc/${font_package}/copyright"
                DESTINATION "${SYMPTRA_DOC_INSTALL_DIR}" RENAME "${font_package}.copyright")
        endif()
    endforeach()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/notices.cmake)

# The guide for the clinic, for every computer (a kiosk's IT person reads it too); its menu entry
# comes with the administrator edition.
if(SYMPTRA_GUIDE_HTML)
    install(FILES "${SYMPTRA_GUIDE_HTML}" DESTINATION "${SYMPTRA_DOC_INSTALL_DIR}")
endif()

set(CPACK_PACKAGE_NAME symptra)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Symptra Team")
set(CPACK_PACKAGE_CONTACT "Symptra Team <team@symptra.invalid>")
# What apt and the software centres show: the first line is the summary.
set(CPACK_PACKAGE_DESCRIPTION "Опросник о самочувствии с рекомендациями
Небольшой опросник: пациент отвечает на вопросы о самочувствии, выбирая
ответы из списков, и получает рекомендации, подходящие к его ответам.
Вопросы, ответы и рекомендации правит администратор в своей программе из
пакета symptra-admin.")

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    # `cmake --build <build> --target msi`: the installer, symptra-<version>-x64.msi, from the
    # same installation (windows/msi.cmake), with Debian's wixl and msitools where the build runs
    # on Linux.
    find_program(SYMPTRA_WIXL wixl)
    find_program(SYMPTRA_WIXL_HEAT wixl-heat)
    find_program(SYMPTRA_MSIBUILD msibuild)
    if(SYMPTRA_WIXL AND SYMPTRA_WIXL_HEAT AND SYMPTRA_MSIBUILD)
        configure_file("${CMAKE_CURRENT_LIST_DIR}/windows/symptra.wxs.in"
            "${CMAKE_CURRENT_BINARY_DIR}/symptra.wxs" @ONLY)
        set(SYMPTRA_MSI "${PROJECT_BINARY_DIR}/symptra-${PROJECT_VERSION}-x64.msi")
        # The linking of an installer from this build, but for its version and file.
        set(msi_link ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
            -DWXS=${CMAKE_CURRENT_BINARY_DIR}/symptra.wxs
            -DICON=${CMAKE_CURRENT_LIST_DIR}/icons/symptra.ico -DWIXL=${SYMPTRA_WIXL}
            -DWIXL_HEAT=${SYMPTRA_WIXL_HEAT} -DMSIBUILD=${SYMPTRA_MSIBUILD})
        add_custom_target(msi
            COMMAND ${msi_link} -DVERSION=${PROJECT_VERSION} -DOUTPUT=${SYMPTRA_MSI}
                -P ${CMAKE_CURRENT_LIST_DIR}/windows/msi.cmake
            COMMENT "Building the installer"
            VERBATIM)
        add_dependencies(msi symptra symptra-admin symptra-launcher symptra-admin-launcher
            symptra_windows_sample)
        if(TARGET guide)
            add_dependencies(msi guide)
        endif()
        # For the test of upgrades, which links a newer installer of the same build (its
        # arguments joined by "|", -DVERSION, -DOUTPUT and -DWORK to be added before the last).
        list(JOIN msi_link "|" msi_link)
        set_property(GLOBAL PROPERTY SYMPTRA_MSI_LINK
            "${msi_link}|-P|${CMAKE_CURRENT_LIST_DIR}/windows/msi.cmake")
    endif()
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
        set(component main)
        if(SYMPTRA_PROGRAM STREQUAL "symptra-admin")
            set(component admin)
        endif()
        install(PROGRAMS "${CMAKE_CURRENT_BINARY_DIR}/${SYMPTRA_LAUNCHER}"
            DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT ${component})
        install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${SYMPTRA_PROGRAM}.desktop"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT ${component})
    endforeach()

    # The guide's menu entry opens the page where the installation put it, which is known only
    # at install time (cmake --install --prefix, or the package's /usr). The desktop entry
    # format wants a quoted argument's ", `, $ and \ escaped, and every \ of the line doubled.
    if(SYMPTRA_GUIDE_HTML)
        install(CODE "set(symptra_guide_entry \"${CMAKE_CURRENT_LIST_DIR}/symptra-guide.desktop.in\")
            set(symptra_guide_page \"${SYMPTRA_DOC_INSTALL_DIR}/guide.html\")
            set(symptra_guide_made \"${CMAKE_CURRENT_BINARY_DIR}/guide-entry/symptra-guide.desktop\")"
            COMPONENT admin)
        install(CODE [[
            set(page "${CMAKE_INSTALL_PREFIX}/${symptra_guide_page}")
            foreach(special IN ITEMS "\\" "\"" "`" "$")
                string(REPLACE "${special}" "\\${special}" page "${page}")
            endforeach()
            string(REPLACE "\\" "\\\\" page "${page}")
            string(REPLACE "%" "%%" page "${page}")
            set(SYMPTRA_GUIDE_EXEC "xdg-open \"${page}\"")
            configure_file("${symptra_guide_entry}" "${symptra_guide_made}" @ONLY)
            file(INSTALL "${symptra_guide_made}"
                DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
        ]] COMPONENT admin)
    endif()

    # The machine's settings, where the launchers look for them: /etc for an installation under
    # /usr (the package), <prefix>/etc otherwise; worked out at install time, when the prefix is
    # known (cmake --install --prefix, or the package's /usr).
    install(CODE "set(symptra_settings \"${CMAKE_CURRENT_LIST_DIR}/symptra.conf\")")
    install(CODE [[
        if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
            set(symptra_etc "/etc/symptra")
        else()
            set(symptra_etc "${CMAKE_INSTALL_PREFIX}/etc/symptra")
        endif()
        file(INSTALL "${symptra_settings}" DESTINATION "${symptra_etc}")
    ]])

    foreach(size IN ITEMS 16 32 48 64 128 256)
        install(FILES "${CMAKE_CURRENT_LIST_DIR}/icons/symptra-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME symptra.png)
    endforeach()

    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    # The prefix stays /usr while the package is staged, so that the settings go to /etc.
    set(CPACK_SET_DESTDIR ON)
    set(CPACK_INSTALL_PREFIX /usr)
    # Two packages from the one source: symptra, and symptra-admin, which needs it.
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_ALL main admin)
    set(CPACK_DEBIAN_MAIN_PACKAGE_NAME symptra)
    set(CPACK_DEBIAN_ADMIN_PACKAGE_NAME symptra-admin)
    set(CPACK_DEBIAN_ADMIN_PACKAGE_DEPENDS "symptra (= ${PROJECT_VERSION})")
    # What the guide's menu entry opens the page with.
    set(CPACK_DEBIAN_ADMIN_PACKAGE_RECOMMENDS xdg-utils)
    # What the launchers show their messages with (an unreachable questionnaire folder).
    set(CPACK_DEBIAN_MAIN_PACKAGE_RECOMMENDS "zenity | kdialog")
    set(CPACK_DEBIAN_MAIN_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
    set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack-project.cmake")
    set(CPACK_DEBIAN_ADMIN_DESCRIPTION "Опросник о самочувствии: программа администратора
Та же программа, что в пакете symptra, с редактором вопросов, ответов и
рекомендаций, которые видят пациенты. Ставится только на компьютеры
администраторов; на компьютерах пациентов достаточно пакета symptra.")
    # The settings file is the administrator's: kept on upgrades, removed by a purge only.
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/deb/conffiles" "/etc/symptra/symptra.conf\n")
    set(CPACK_DEBIAN_MAIN_PACKAGE_CONTROL_EXTRA "${CMAKE_CURRENT_BINARY_DIR}/deb/conffiles")
    set(CPACK_STRIP_FILES ON)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION misc)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # The Qt and C++ libraries come from dpkg-shlibdeps (package dpkg-dev). The design's fonts
    # need no package: their cell copies are compiled into the programs (see ui/kit).
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # Qt's own texts in Russian, which the programs load from the system's Qt.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
endif()
include(CPack)
