# The application's information dictionary: build-time key-value settings that
# the program reads once at launch. Each key is a cache variable of the same
# name; an unset one is written unexpanded, "$(Key)", so the loader treats it as
# missing.
set(OrbrinSupabaseHost "" CACHE STRING "Host of the hosted backend project")
set(OrbrinSupabaseAnonKey "" CACHE STRING "Public (anonymous) client key of the hosted backend")
set(OrbrinAppHost "" CACHE STRING "Host of the product's web application (empty: the public web host)")
set(OrbrinURLScheme "" CACHE STRING "Custom URL scheme of the application (empty: orbrin)")
set(ORBRIN_PUBLIC_WEB_HOST "app.orbrin.cz" CACHE STRING "Built-in public web host used when OrbrinAppHost is unset")

function(orbrin_write_bundle_info out_file)
    set(json "{}")
    foreach(key OrbrinSupabaseHost OrbrinSupabaseAnonKey OrbrinAppHost OrbrinURLScheme)
        set(value "${${key}}")
        if(value STREQUAL "")
            set(value "$(${key})")
        endif()
        string(REPLACE "\\" "\\\\" value "${value}")
        string(REPLACE "\"" "\\\"" value "${value}")
        string(JSON json SET "${json}" "${key}" "\"${value}\"")
    endforeach()
    file(WRITE "${out_file}.tmp" "${json}\n")
    file(COPY_FILE "${out_file}.tmp" "${out_file}" ONLY_IF_DIFFERENT)
endfunction()
