# The sample questionnaire for Windows, in <build>/app/samples-cp1251: its text files in code page
# 1251, the ANSI code page of a Russian Windows, in which the programs read them there (in UTF-8,
# as samples/ holds them, they would come out garbled), and its picture as it is. Converted at
# build time with iconv (Debian's libc-bin; on Windows, Git's usr/bin has one). Sets
# SYMPTRA_WINDOWS_SAMPLE_FILES to the files to install.
find_program(SYMPTRA_ICONV iconv REQUIRED)
set(folder "${CMAKE_CURRENT_BINARY_DIR}/samples-cp1251")
set(SYMPTRA_WINDOWS_SAMPLE_FILES "")
foreach(file IN LISTS SYMPTRA_SAMPLE_FILES)
    set(source "${PROJECT_SOURCE_DIR}/samples/${file}")
    if(file MATCHES "\\.txt$")
        set(command ${SYMPTRA_ICONV} -f UTF-8 -t CP1251 "${source}" > "${folder}/${file}")
    else()
        set(command ${CMAKE_COMMAND} -E copy "${source}" "${folder}/${file}")
    endif()
    add_custom_command(OUTPUT "${folder}/${file}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
        COMMAND ${command}
        DEPENDS "${source}"
        COMMENT "The Windows sample's ${file}"
        VERBATIM)
    list(APPEND SYMPTRA_WINDOWS_SAMPLE_FILES "${folder}/${file}")
endforeach()
add_custom_target(symptra_windows_sample ALL DEPENDS ${SYMPTRA_WINDOWS_SAMPLE_FILES})
