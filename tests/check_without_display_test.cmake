# Runs PROGRAM --check on LISTING (page 1's listing with its repair) with no display of any kind:
# it must print its results and end with status 0 where every result agrees, 1 where one differs.
foreach(numbers_status "300,30;0" "300,300;1")
    list(GET numbers_status 0 numbers)
    list(GET numbers_status 1 expected)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                --unset=QT_QPA_PLATFORM ${PROGRAM} --check ${LISTING} --page 1 --numbers ${numbers}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
    if(NOT result STREQUAL expected)
        message(FATAL_ERROR "--numbers ${numbers}: status ${result}, expected ${expected}:\n${out}${err}")
    endif()
    if(NOT out MATCHES "x4 = [0-9]+, Pascal: [0-9]+, gleich")
        message(FATAL_ERROR "--numbers ${numbers}: no results:\n${out}${err}")
    endif()
endforeach()
