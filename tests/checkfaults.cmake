# What the check_*.cmake scripts share: each fault is reported where it is found with fail(), and
# finish_checks() ends the script, failed when any fault was found.
#
#   include(${CMAKE_CURRENT_LIST_DIR}/checkfaults.cmake)

set(failures 0)
macro(fail text)
    message(SEND_ERROR "${text}")
    math(EXPR failures "${failures} + 1")
endmacro()

# Ends with "<count> <faults>" as the error when any fault was found, else with the status <passed>.
macro(finish_checks faults passed)
    if(failures GREATER 0)
        message(FATAL_ERROR "${failures} ${faults}")
    endif()
    message(STATUS "${passed}")
endmacro()
