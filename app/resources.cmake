# The Windows properties of the executables: version information, icon and manifest, compiled
# from symptra.rc.in. One template serves both editions; the numbers come from project(VERSION)
# and SYMPTRA_FILE_VERSION in the top-level CMakeLists.txt.
#
#   include(app/resources.cmake)
#   symptra_windows_resources(<edition name> <executable name> <variable>)
#
# writes <build dir>/<executable name>.rc and stores its path in <variable>; add that file to the
# executable's sources (CMake compiles .rc files with the RC compiler on Windows). The include
# directories that it needs, SYMPTRA_RESOURCE_INCLUDE_DIRS, are set on the file already.

set(SYMPTRA_RESOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(SYMPTRA_RESOURCE_INCLUDE_DIRS "${CMAKE_CURRENT_LIST_DIR}" "${CMAKE_CURRENT_LIST_DIR}/icons")
set(SYMPTRA_ICONS_QRC "${CMAKE_CURRENT_LIST_DIR}/icons/symptra.qrc")

# Texts of the version information. The string block is US English in code page 1252, so they
# stay ASCII.
set(SYMPTRA_PRODUCT_NAME "Symptra Questionnaire")
set(SYMPTRA_COMPANY_NAME "Symptra Team")
set(SYMPTRA_COPYRIGHT "Copyright (C) 2026 Symptra Team")

function(symptra_windows_resources edition_name exe_name out_var)
    # A version resource holds four 16-bit numbers; missing parts count as 0.
    string(REPLACE "." ";" file_parts "${SYMPTRA_FILE_VERSION}")
    list(APPEND file_parts 0 0 0 0)
    list(GET file_parts 0 SYMPTRA_FILE_VERSION_MAJOR)
    list(GET file_parts 1 SYMPTRA_FILE_VERSION_MINOR)
    list(GET file_parts 2 SYMPTRA_FILE_VERSION_PATCH)
    list(GET file_parts 3 SYMPTRA_FILE_VERSION_TWEAK)
    set(product_parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH}
        ${PROJECT_VERSION_TWEAK} 0 0 0 0)
    list(GET product_parts 0 SYMPTRA_PRODUCT_VERSION_MAJOR)
    list(GET product_parts 1 SYMPTRA_PRODUCT_VERSION_MINOR)
    list(GET product_parts 2 SYMPTRA_PRODUCT_VERSION_PATCH)
    list(GET product_parts 3 SYMPTRA_PRODUCT_VERSION_TWEAK)
    foreach(part IN ITEMS ${file_parts} ${product_parts})
        if(NOT part MATCHES "^[0-9]+$" OR part GREATER 65535)
            message(FATAL_ERROR "Version part '${part}' does not fit a version resource")
        endif()
    endforeach()

    set(SYMPTRA_EDITION_NAME "${edition_name}")
    set(SYMPTRA_EXE_NAME "${exe_name}")
    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${exe_name}.rc")
    configure_file("${SYMPTRA_RESOURCE_DIR}/symptra.rc.in" "${rc}" @ONLY)
    set_source_files_properties("${rc}" PROPERTIES
        INCLUDE_DIRECTORIES "${SYMPTRA_RESOURCE_INCLUDE_DIRS}"
        OBJECT_DEPENDS "${SYMPTRA_RESOURCE_DIR}/icons/symptra.ico;${SYMPTRA_RESOURCE_DIR}/symptra.manifest")
    set(${out_var} "${rc}" PARENT_SCOPE)
endfunction()
