# Builds the Windows installer (cmake -P, run by the msi target of install.cmake): installs each
# component of the build into a staging folder of its own, lists their files for the installer's
# two features with wixl-heat, links the package with wixl and puts in its Russian texts with
# msibuild (Debian's msitools).
#   -DBUILD_DIR=<build> -DWXS=<configured symptra.wxs> -DICON=<symptra.ico> -DWIXL=<wixl>
#   -DWIXL_HEAT=<wixl-heat> -DMSIBUILD=<msibuild> -DVERSION=<product version> -DOUTPUT=<file.msi>
#   [-DWORK=<folder>]  where it works, <build>/msi unless given (one folder per run at a time)
# wixl takes file paths relative to its working folder only, hence the copies into it.
if(NOT WORK)
    set(WORK "${BUILD_DIR}/msi")
endif()
set(work "${WORK}")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
file(COPY_FILE "${WXS}" "${work}/symptra.wxs")
file(COPY_FILE "${ICON}" "${work}/symptra.ico")

# <component>=<staging folder>=<component group of the features>
foreach(part IN ITEMS main=staging=InstalledFiles admin=staging-admin=AdministratorFiles)
    string(REPLACE "=" ";" part "${part}")
    list(GET part 0 component)
    list(GET part 1 staging)
    list(GET part 2 group)
    execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --component ${component}
        --prefix "${work}/${staging}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${work}" "${work}/${staging}/*")
    list(SORT files)
    list(JOIN files "\n" listing)
    file(WRITE "${work}/${staging}.txt" "${listing}\n")
    execute_process(COMMAND ${WIXL_HEAT} -p ${staging}/ --var var.${group} --win64
        --directory-ref INSTALLDIR --component-group ${group}
        INPUT_FILE "${work}/${staging}.txt" OUTPUT_FILE "${work}/${staging}.wxs"
        WORKING_DIRECTORY "${work}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
execute_process(COMMAND ${WIXL} --arch x64 -D InstalledFiles=staging
    -D AdministratorFiles=staging-admin -D ProductVersion=${VERSION} -D Win64=yes
    -o "${OUTPUT}" symptra.wxs staging.wxs staging-admin.wxs
    WORKING_DIRECTORY "${work}" COMMAND_ERROR_IS_FATAL ANY)

# wixl writes a database without a code page, which holds no Cyrillic: the Start-menu entries,
# the features and the message that refuses a downgrade are linked with stand-ins, and get their
# Russian texts once the database has code page 1251.
file(WRITE "${work}/_ForceCodepage.idt" "\r\n\r\n1251\t_ForceCodepage\r\n")
execute_process(COMMAND ${MSIBUILD} "${OUTPUT}" -i _ForceCodepage.idt
    WORKING_DIRECTORY "${work}" COMMAND_ERROR_IS_FATAL ANY)
# <table>.<column>|<stand-in>|<text>
foreach(text IN ITEMS
        "Shortcut.Name|SYMPTRA|Опросник «Симптра»"
        "Shortcut.Name|SYMADMIN|Опросник «Симптра» (администратор)"
        "Shortcut.Name|SYMGUIDE|Руководство"
        "Feature.Title|USERFEATURE|Опросник «Симптра»"
        "Feature.Description|USERFEATUREDESCRIPTION|Опросник для пациентов и пункт «Опросник «Симптра»» в меню «Пуск»."
        "Feature.Title|ADMINFEATURE|Программа администратора"
        "Feature.Description|ADMINFEATUREDESCRIPTION|Опросник с редактором вопросов, ответов и рекомендаций, пункты «Опросник «Симптра» (администратор)» и «Руководство» в меню «Пуск». Не нужна на компьютерах пациентов."
        "LaunchCondition.Description|DOWNGRADE|Уже установлена более новая версия программы «Опросник «Симптра»». Чтобы поставить эту версию, сначала удалите установленную.")
    string(REPLACE "|" ";" text "${text}")
    list(GET text 0 column)
    list(GET text 1 stand_in)
    list(GET text 2 russian)
    string(REPLACE "." ";" column "${column}")
    list(GET column 0 table)
    list(GET column 1 column)
    execute_process(COMMAND ${MSIBUILD} "${OUTPUT}"
        -q "UPDATE `${table}` SET `${column}`='${russian}' WHERE `${column}`='${stand_in}'"
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# What wixl does not write:
# - the product's Russian name, as "Apps and features" lists it;
# - each setting is installed only when there is a value to store;
# - the settings given on the command line reach the sequence that installs;
# - the user edition's feature cannot be left out, and neither is advertised;
# - the settings stored before are taken back at once (51, wixl adds a flag that means nothing
#   there);
# - an upgrade removes the older product before it installs (right after InstallValidate, where
#   wixl puts it after InstallFinalize): nothing of the older stays shared with the newer, so
#   that uninstalling the newer removes every file (the folder setting was read back before).
foreach(query IN ITEMS
        "UPDATE `Property` SET `Value`='Опросник «Симптра»' WHERE `Property`='ProductName'"
        "UPDATE `Component` SET `Condition`='QUESTIONNAIREFOLDER' WHERE `Component`='QuestionnaireFolderSetting'"
        "UPDATE `Component` SET `Condition`='RESETMINUTES' WHERE `Component`='ResetMinutesSetting'"
        "UPDATE `Property` SET `Value`='WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED;QUESTIONNAIREFOLDER;STOREDQUESTIONNAIREFOLDER;RESETMINUTES;STOREDRESETMINUTES' WHERE `Property`='SecureCustomProperties'"
        "UPDATE `Feature` SET `Attributes`=24 WHERE `Feature`='Symptra'"
        "UPDATE `Feature` SET `Attributes`=8 WHERE `Feature`='Administrator'"
        "UPDATE `CustomAction` SET `Type`=51 WHERE `Action`='KeepStoredQuestionnaireFolder'"
        "UPDATE `CustomAction` SET `Type`=51 WHERE `Action`='KeepStoredResetMinutes'"
        "UPDATE `InstallExecuteSequence` SET `Sequence`=1401 WHERE `Action`='RemoveExistingProducts'")
    execute_process(COMMAND ${MSIBUILD} "${OUTPUT}" -q "${query}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
message(STATUS "Installer: ${OUTPUT}")
