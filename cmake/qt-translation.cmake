# Qt's own texts in Russian: qtbase_ru.qm, of Debian's package qt6-translations-l10n (the same Qt
# version as the build's). Programs on Linux load it from the system's Qt; Windows programs from
# the folder "translations" beside them, so a Windows build ships that file there, taken from the
# build machine's package, and puts a copy beside its programs and tests in the build folder.
#   symptra_qt_translation_beside(<target>)   the copy beside a Windows executable of the build
#   SYMPTRA_QT_TRANSLATION                    the file, for the installation
set(SYMPTRA_QT_TRANSLATION "/usr/share/qt6/translations/qtbase_ru.qm" CACHE FILEPATH
    "Qt's Russian translation, qtbase_ru.qm of Debian's qt6-translations-l10n, shipped with the Windows programs")
if(WIN32 AND NOT EXISTS "${SYMPTRA_QT_TRANSLATION}")
    message(WARNING "${SYMPTRA_QT_TRANSLATION} not found (Debian package qt6-translations-l10n): "
        "the Windows programs show Qt's own menus and dialogs in English")
endif()

function(symptra_qt_translation_beside target)
    if(NOT WIN32 OR NOT EXISTS "${SYMPTRA_QT_TRANSLATION}")
        return()
    endif()
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory "$<TARGET_FILE_DIR:${target}>/translations"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${SYMPTRA_QT_TRANSLATION}"
            "$<TARGET_FILE_DIR:${target}>/translations/"
        VERBATIM)
endfunction()
