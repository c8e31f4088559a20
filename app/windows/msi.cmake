# Builds the Windows installer (cmake -P, run by the msi target of install.cmake): installs the
# build into a staging folder, lists its files for the installer with wixl-heat, links the
# package with wixl and gives it its Russian Start-menu names with msibuild (Debian's msitools).
#   -DBUILD_DIR=<build> -DWXS=<configured symptra.wxs> -DICON=<symptra.ico> -DWIXL=<wixl>
#   -DWIXL_HEAT=<wixl-heat> -DMSIBUILD=<msibuild> -DOUTPUT=<file.msi>
# wixl takes file paths relative to its working folder only, hence the copies into it.
set(work "${BUILD_DIR}/msi")
file(REMOVE_RECURSE "${work}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${work}/staging"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE "${WXS}" "${work}/symptra.wxs")
file(COPY_FILE "${ICON}" "${work}/symptra.ico")

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${work}" "${work}/staging/*")
list(SORT files)
list(JOIN files "\n" listing)
file(WRITE "${work}/files.txt" "${listing}\n")
execute_process(COMMAND ${WIXL_HEAT} -p staging/ --var var.Staging --win64
    --directory-ref INSTALLDIR --component-group InstalledFiles
    INPUT_FILE "${work}/files.txt" OUTPUT_FILE "${work}/files.wxs"
    WORKING_DIRECTORY "${work}" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${WIXL} --arch x64 -D Staging=staging -D Win64=yes
    -o "${OUTPUT}" symptra.wxs files.wxs
    WORKING_DIRECTORY "${work}" COMMAND_ERROR_IS_FATAL ANY)

# wixl writes a database without a code page, which holds no Cyrillic: the Start-menu entries are
# linked under their short names, and get the names of the Linux menu entries once the database
# has code page 1251.
file(WRITE "${work}/_ForceCodepage.idt" "\r\n\r\n1251\t_ForceCodepage\r\n")
execute_process(COMMAND ${MSIBUILD} "${OUTPUT}" -i _ForceCodepage.idt
    WORKING_DIRECTORY "${work}" COMMAND_ERROR_IS_FATAL ANY)
foreach(entry IN ITEMS "UserEdition=SYMPTRA|Опросник «Симптра»"
        "AdministratorEdition=SYMADMIN|Опросник «Симптра» (администратор)")
    string(REGEX MATCH "^[^=]*" shortcut "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" name "${entry}")
    execute_process(COMMAND ${MSIBUILD} "${OUTPUT}"
        -q "UPDATE `Shortcut` SET `Name`='${name}' WHERE `Shortcut`='${shortcut}'"
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
message(STATUS "Installer: ${OUTPUT}")
