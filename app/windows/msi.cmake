# Builds the Windows installer (cmake -P, run by the msi target of install.cmake): installs the
# build into a staging folder, lists its files for the installer with wixl-heat and links the
# package with wixl (Debian's msitools).
#   -DBUILD_DIR=<build> -DWXS=<configured symptra.wxs> -DWIXL=<wixl> -DWIXL_HEAT=<wixl-heat>
#   -DOUTPUT=<file.msi>
set(staging "${BUILD_DIR}/msi/staging")
file(REMOVE_RECURSE "${BUILD_DIR}/msi")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${staging}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

file(GLOB_RECURSE files LIST_DIRECTORIES false "${staging}/*")
list(SORT files)
list(JOIN files "\n" listing)
file(WRITE "${BUILD_DIR}/msi/files.txt" "${listing}\n")
execute_process(COMMAND ${WIXL_HEAT} -p "${staging}/" --var var.Staging --win64
    --directory-ref INSTALLDIR --component-group InstalledFiles
    INPUT_FILE "${BUILD_DIR}/msi/files.txt" OUTPUT_FILE "${BUILD_DIR}/msi/files.wxs"
    COMMAND_ERROR_IS_FATAL ANY)

execute_process(COMMAND ${WIXL} --arch x64 -D "Staging=${staging}" -D Win64=yes
    -o "${OUTPUT}" "${WXS}" "${BUILD_DIR}/msi/files.wxs"
    COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Installer: ${OUTPUT}")
