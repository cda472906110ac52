# The year of checks' table from its samples, one a line: "CYCLE CHANGES RSS-KIB HEAP-BYTES
# DOCUMENT-CHARACTERS DESCRIPTORS THREADS X-RESOURCES". Past the first `warmup` samples, each
# figure's least-squares line over the cycles may rise only as much as allowed: the heap in
# use half of 100 bytes for each change of the address in that stretch (so that a leak of 100
# bytes per recorded change fails), the resident set the same plus 256 KiB that the allocator
# may keep for its own, the text controls less than one line of the history, descriptors,
# threads and X resources less than one. Exits 1 when one rises more.

function slope(column,    i, n, x, y, sx, sy, sxx, sxy, spread) {
    n = count - warmup
    for (i = warmup + 1; i <= count; i++) {
        x = cycle[i]; y = value[i, column]
        sx += x; sy += y; sxx += x * x; sxy += x * y
    }
    spread = n * sxx - sx * sx
    return spread > 0 ? (n * sxy - sx * sy) / spread : 0
}

function row(title, column, allowance,    s, rise, flat) {
    s = slope(column)
    rise = s * (cycle[count] - cycle[warmup + 1])
    flat = rise <= allowance
    printf "| %s | %d | %d | %+.1f | %.1f | %s |\n", title, value[warmup + 1, column],
        value[count, column], rise, allowance, flat ? "flat" : "GROWS"
    if (!flat) grows = 1
}

NF != 8 {
    print "year.awk: not a sample: \"" $0 "\"" > "/dev/stderr"
    broken = 1
    exit 1
}

{
    count++
    cycle[count] = $1
    changes[count] = $2
    for (i = 3; i <= 8; i++) value[count, i] = $i
}

END {
    if (broken) exit 1
    if (count <= warmup + 2) {
        print "year.awk: too few samples" > "/dev/stderr"
        exit 1
    }
    changed = changes[count] - changes[warmup + 1]
    printf "Sampled %d times; the first %d are warm-up, First is the one after them; Rise is the fitted line's over the %d cycles and %d changes after warm-up.\n\n", count, warmup, cycle[count] - cycle[warmup + 1], changed
    print "| Figure | First | Last | Rise | Allowed | Result |"
    print "|---|---|---|---|---|---|"
    row("Heap in use (bytes)", 4, 50 * changed)
    row("Resident set (KiB)", 3, 256 + 50 * changed / 1024)
    row("Text controls' characters", 5, 40)
    row("Open descriptors", 6, 0.9)
    row("Threads", 7, 0.9)
    row("X resources", 8, 0.9)
    exit grows
}
