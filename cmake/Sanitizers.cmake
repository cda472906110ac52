# PIRONEA_SANITIZE: empty, "address;undefined" or "thread".
set(PIRONEA_SANITIZE "" CACHE STRING "Sanitizers for the whole build")
if(PIRONEA_SANITIZE)
    list(JOIN PIRONEA_SANITIZE "," _sanitizers)
    add_compile_options(-fsanitize=${_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${_sanitizers})
endif()
