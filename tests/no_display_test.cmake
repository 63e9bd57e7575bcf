# Runs PROGRAM with no display of any kind: it must fail with one line that says why.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            ${PROGRAM}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
if(result EQUAL 0 OR NOT result MATCHES "^[0-9]+$")
    message(FATAL_ERROR "exit status ${result}; expected a failure")
endif()
string(STRIP "${out}${err}" said)
if(NOT said MATCHES "grafische Sitzung" OR said MATCHES "\n")
    message(FATAL_ERROR "expected one line about the graphical session, got:\n${said}")
endif()
