# Checks the application manifest: well-formed XML (declaration, balanced elements, quoted
# attributes, one root), and the settings the program relies on: per-monitor DPI awareness (v2 and
# the older "true/pm"), themed common controls 6, asInvoker without UI access, and the supported
# systems Vista, 7, 8, 8.1 and 10.
#
#   cmake -DMANIFEST=<file> -P check_manifest.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT MANIFEST OR NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "MANIFEST is not set or missing: '${MANIFEST}'")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/checkfaults.cmake)

file(READ "${MANIFEST}" xml)
set(space "[ \t\r\n]")

if(NOT xml MATCHES "^<\\?xml${space}+version=\"1\\.0\"${space}+encoding=\"UTF-8\"[^?]*\\?>")
    fail("the manifest does not start with an XML declaration in UTF-8")
endif()

# Structure: drop the declaration and the comments, then walk the tags with a stack of names.
string(REGEX REPLACE "^<\\?[^?]*\\?>" "" body "${xml}")
string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" body "${body}")
if(body MATCHES "<!--")
    fail("a comment is not closed or holds \"--\"")
endif()
# Semicolons would split the list of tags.
string(REPLACE ";" "," body "${body}")
string(REGEX MATCHALL "<[^>]*>" tags "${body}")
string(REGEX REPLACE "<[^>]*>" "" text "${body}")
if(text MATCHES "[<>&]")
    fail("text outside the tags holds '<', '>' or '&'")
endif()
set(name_re "[A-Za-z_][-A-Za-z0-9_.:]*")
set(attribute_re "${space}+${name_re}${space}*=${space}*\"[^\"<&]*\"")
set(stack "")
set(roots 0)
foreach(tag IN LISTS tags)
    if(tag MATCHES "^</(${name_re})${space}*>$")
        set(name "${CMAKE_MATCH_1}")
        list(LENGTH stack depth)
        if(depth EQUAL 0)
            fail("closing tag without an open element: ${tag}")
            continue()
        endif()
        list(POP_BACK stack open)
        if(NOT open STREQUAL name)
            fail("<${open}> is closed by ${tag}")
        endif()
    elseif(tag MATCHES "^<(${name_re})(${attribute_re})*${space}*(/?)>$")
        set(name "${CMAKE_MATCH_1}")
        set(empty "${CMAKE_MATCH_3}")
        list(LENGTH stack depth)
        if(depth EQUAL 0)
            math(EXPR roots "${roots} + 1")
        endif()
        if(NOT empty)
            list(APPEND stack "${name}")
        endif()
    else()
        fail("malformed tag: ${tag}")
    endif()
endforeach()
if(stack)
    fail("elements left open: ${stack}")
endif()
if(NOT roots EQUAL 1)
    fail("${roots} root elements instead of one")
endif()

# Settings.
macro(require pattern what)
    if(NOT xml MATCHES "${pattern}")
        fail("missing: ${what}")
    endif()
endmacro()
require("<assembly${space}[^>]*manifestVersion=\"1\\.0\"" "the assembly element")
require("<assemblyIdentity${space}[^>]*name=\"[^\"]+\"[^>]*version=\"[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+\""
    "the program's assemblyIdentity")
require("<dpiAwareness${space}[^>]*>${space}*PerMonitorV2${space}*</dpiAwareness>" "dpiAwareness PerMonitorV2")
require("<dpiAware${space}[^>]*>${space}*true/pm${space}*</dpiAware>" "dpiAware true/pm")
require("<requestedExecutionLevel${space}+level=\"asInvoker\"${space}+uiAccess=\"false\"${space}*/>"
    "requestedExecutionLevel asInvoker without UI access")
string(REGEX MATCH "<assemblyIdentity[^>]*name=\"Microsoft\\.Windows\\.Common-Controls\"[^>]*>" controls "${xml}")
if(NOT controls MATCHES "version=\"6\\.0\\.0\\.0\"" OR NOT controls MATCHES "publicKeyToken=\"6595b64144ccf1df\"")
    fail("missing: the dependency on Microsoft.Windows.Common-Controls 6.0.0.0")
endif()
foreach(system
        "Vista:e2011457-1546-43c5-a5fe-008deee3d3f0"
        "7:35138b9a-5d96-4fbd-8e2d-a2440225f93a"
        "8:4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38"
        "8.1:1f676c76-80e1-4239-95bb-83d0f6d0da78"
        "10:8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a")
    string(REPLACE ":" ";" system "${system}")
    list(GET system 0 name)
    list(GET system 1 id)
    require("<supportedOS${space}+Id=\"{${id}}\"${space}*/>" "supportedOS of Windows ${name}")
endforeach()

finish_checks("fault(s) in ${MANIFEST}" "manifest well-formed, with every required setting")
