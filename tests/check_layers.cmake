# Checks what the layers include, as the build means them to be:
#   data/    plain C++: its own headers, the standard and system libraries, no Qt; the system
#            parts in data/posix/ and data/windows/ also their own headers;
#   ui/kit/  our toolkit layer over Qt: its own headers, Qt, the X library Qt runs on and the
#            standard library; no window (Unit*.h, forms.h, ...), no data layer, nothing of app/.
#
#   cmake -DSOURCE_DIR=<source tree> -P check_layers.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}/data" OR NOT IS_DIRECTORY "${SOURCE_DIR}/ui/kit")
    message(FATAL_ERROR "SOURCE_DIR is not the source tree: '${SOURCE_DIR}'")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/checkfaults.cmake)

# The names of the headers of a folder, without their paths.
function(headers_of folder out_var)
    file(GLOB paths RELATIVE "${folder}" "${folder}/*.h")
    set(${out_var} ${paths} PARENT_SCOPE)
endfunction()

headers_of("${SOURCE_DIR}/data" data_headers)
headers_of("${SOURCE_DIR}/data/posix" posix_headers)
headers_of("${SOURCE_DIR}/data/windows" windows_headers)
headers_of("${SOURCE_DIR}/ui/kit" kit_headers)
headers_of("${SOURCE_DIR}/ui" window_headers)
headers_of("${SOURCE_DIR}/app" app_headers)

# check_layer(<folder> <name> <own headers> <headers it may not include> <pattern it may not include>)
function(check_layer folder layer own foreign forbidden_pattern)
    file(GLOB sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
        file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS lines)
            if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
                set(included "${CMAKE_MATCH_1}")
                if(NOT included IN_LIST own)
                    fail("${name}: the ${layer} includes \"${included}\", not one of its own headers")
                endif()
            elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]*)>")
                set(included "${CMAKE_MATCH_1}")
                get_filename_component(base "${included}" NAME)
                if(base IN_LIST foreign OR included MATCHES "${forbidden_pattern}")
                    fail("${name}: the ${layer} includes <${included}>, which it may not")
                endif()
            endif()
        endforeach()
    endforeach()
    set(failures ${failures} PARENT_SCOPE)
endfunction()

check_layer(data "data layer" "${data_headers}" "${kit_headers};${window_headers};${app_headers}"
    "^Qt?[A-Z/]")
# The data layer's system parts: each may include its own headers too, the shared files neither's.
check_layer(data/posix "data layer" "${data_headers};${posix_headers}"
    "${kit_headers};${window_headers};${app_headers}" "^Qt?[A-Z/]")
check_layer(data/windows "data layer" "${data_headers};${windows_headers}"
    "${kit_headers};${window_headers};${app_headers}" "^Qt?[A-Z/]")
check_layer(ui/kit "toolkit layer" "${kit_headers}"
    "${data_headers};${window_headers};${app_headers}" "^(kit|\\.\\.)/")

finish_checks("include(s) cross a layer" "The layers include only what they may")
