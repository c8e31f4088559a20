# What the Windows programs load at run time when Qt is a set of DLLs (the Qt that
# scripts/qt-windows.sh builds, or Qt's MinGW kit): Qt's libraries, its plugins, and the C++ run
# time of the compiler that built them. Our own code links that run time statically; Qt's DLLs
# do not. Sets
#   SYMPTRA_WINDOWS_DLLS          the DLLs that go beside the programs
#   SYMPTRA_WINDOWS_PLUGINS       <folder>=<file> pairs: the plugins, in folders beside the programs
#   SYMPTRA_WINDOWS_DLL_FOLDERS   the folders they are in now, for the tests (Wine's WINEPATH)
# With a static Qt, or Qt not found, all three are empty.
set(SYMPTRA_WINDOWS_DLLS "")
set(SYMPTRA_WINDOWS_PLUGINS "")
set(SYMPTRA_WINDOWS_DLL_FOLDERS "")
if(NOT WIN32)
    return()
endif()
find_package(Qt6 QUIET COMPONENTS Core Gui Widgets OPTIONAL_COMPONENTS PrintSupport)
if(NOT TARGET Qt6::Core)
    return()
endif()
get_target_property(symptra_qt_type Qt6::Core TYPE)
if(NOT symptra_qt_type STREQUAL "SHARED_LIBRARY")
    return()
endif()

# Every Qt module that a part of the program may link, where the build found it.
foreach(module IN ITEMS Core Gui Widgets PrintSupport)
    if(TARGET Qt6::${module})
        list(APPEND SYMPTRA_WINDOWS_DLLS "$<TARGET_FILE:Qt6::${module}>")
    endif()
endforeach()
# The windows platform for the programs; the offscreen one is for tests and is found in Qt's own
# folder, as the Vista style (the programs draw in Fusion, but Qt's file and print dialogs follow
# the system's).
foreach(pair IN ITEMS platforms=QWindowsIntegrationPlugin styles=QWindowsVistaStylePlugin)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 folder)
    list(GET pair 1 plugin)
    if(TARGET Qt6::${plugin})
        list(APPEND SYMPTRA_WINDOWS_PLUGINS "${folder}=$<TARGET_FILE:Qt6::${plugin}>")
    endif()
endforeach()

get_target_property(symptra_qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT symptra_qt_core)
    get_target_property(symptra_qt_core Qt6::Core IMPORTED_LOCATION)
endif()
cmake_path(GET symptra_qt_core PARENT_PATH symptra_qt_bin)
list(APPEND SYMPTRA_WINDOWS_DLL_FOLDERS "${symptra_qt_bin}")

# The compiler's run time, as its own driver finds it (MinGW-w64 with POSIX threads).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
            # A compiler in the PATH of a Windows kit keeps them beside itself.
            cmake_path(GET CMAKE_CXX_COMPILER PARENT_PATH path)
            set(path "${path}/${dll}")
        endif()
        if(EXISTS "${path}")
            list(APPEND SYMPTRA_WINDOWS_DLLS "${path}")
            cmake_path(GET path PARENT_PATH folder)
            list(APPEND SYMPTRA_WINDOWS_DLL_FOLDERS "${folder}")
        else()
            message(WARNING "${dll}, which Qt's DLLs need, was not found beside ${CMAKE_CXX_COMPILER}")
        endif()
    endforeach()
endif()
list(REMOVE_DUPLICATES SYMPTRA_WINDOWS_DLL_FOLDERS)
