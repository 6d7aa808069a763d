# Compiler launcher, linker and sanitizers for every target of the project.
find_program(ORBRIN_CCACHE ccache)
if(ORBRIN_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ORBRIN_CCACHE})
endif()

find_program(ORBRIN_MOLD mold)
if(ORBRIN_MOLD)
    add_link_options(-fuse-ld=mold)
endif()

if(ORBRIN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

set(ORBRIN_WARNINGS
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wnull-dereference
    -Wdouble-promotion -Wformat=2 -Wcast-qual -Wextra-semi -Wduplicated-cond
    -Wduplicated-branches -Wlogical-op -Wmissing-declarations -Wsuggest-override
    -Wimplicit-fallthrough -Wundef)
# Warnings are errors in the test build. Optimised builds show them without
# stopping: the optimiser's flow analysis gives false alarms there.
option(ORBRIN_WERROR "Treat warnings of our own code as errors" ON)
if(ORBRIN_WERROR)
    list(APPEND ORBRIN_WARNINGS -Werror)
endif()

# Our own code builds with the full warning set as errors.
function(orbrin_warnings target)
    target_compile_options(${target} PRIVATE ${ORBRIN_WARNINGS})
endfunction()
