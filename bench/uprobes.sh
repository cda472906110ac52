# Where uprobes go in an executable or a library.
# shellcheck shell=bash

# function_offset FILE NAME [optional]: the file offset of a function of an executable or a
# library, named as in C++ ("Class::Member(types)"), for a uprobe; with "optional", nothing
# when it has no such function.
function_offset() {
    local address
    address=$({ nm -C --defined-only "$1" 2>/dev/null; nm -C -D --defined-only "$1" 2>/dev/null; } |
        awk -v name="$2" '{ address = $1; $1 = $2 = ""; sub(/^ +/, ""); sub(/@@?[^@]*$/, "") }
                          $0 == name { print address; exit }')
    [[ -z $address && ${3:-} == optional ]] && return 0
    [[ -n $address ]] || e2e_fail "$1 has no function $2"
    readelf -lW "$1" | awk '$1 == "LOAD" && $NF == "0x1000" {print $2, $3, $5}' |
        while read -r offset vaddr size; do
            if (((16#$address) >= vaddr && (16#$address) < vaddr + size)); then
                printf '0x%x\n' $((16#$address - vaddr + offset))
            fi
        done
}
