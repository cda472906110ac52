# Turns a bench run's raw results into one Markdown table. Input lines: "info TEXT", where and
# what was measured, printed first; and "SERIES RUN VALUE", one sample of a series in a run.
# Each row sets one of the program's series against a baseline's: Program and Baseline are the
# medians of all their samples over all runs, Ratio is Program over Baseline with, in brackets,
# the lowest and highest of the runs' own ratios (each run's median over its median), and
# Samples counts the samples of each side. A series that a row needs and the run did not
# measure, or a sample that is not a number, stops the table with an error.

function fail(message) {
    print "table.awk: " message > "/dev/stderr"
    failed = 1
    exit 1
}

function median(values, count,    sorted, i, j, t) {
    for (i = 1; i <= count; i++) sorted[i] = values[i]
    for (i = 2; i <= count; i++)
        for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) {
            t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
        }
    return count % 2 ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
}

# The median of a series, of all runs (run 0) or of one.
function series_median(series, run,    values, count, i) {
    count = 0
    for (i = 1; i <= samples[series]; i++)
        if (!run || sample_run[series, i] == run) values[++count] = sample[series, i]
    if (!count) fail("no samples of " series (run ? " in run " run : ""))
    return median(values, count)
}

# A ratio of 999 stands for a program that used something where the baseline used nothing.
function ratio(p, b) { return b > 0 ? p / b : (p > 0 ? 999 : 1) }

function ratio_text(value) { return value >= 999 ? "∞" : sprintf("%.2f", value) }

function run_ratios(p, b,    run, lo, hi, r) {
    for (run = 1; run <= runs; run++) {
        r = ratio(series_median(p, run), series_median(b, run))
        if (run == 1 || r < lo) lo = r
        if (run == 1 || r > hi) hi = r
    }
    return ratio_text(lo) "–" ratio_text(hi)
}

# The median over the runs of the program's extra per no-change tick of the run.
function extra_per_tick(p, b,    run, extra, extras) {
    for (run = 1; run <= runs; run++) {
        extra = series_median(p, run) - series_median(b, run)
        extras[run] = extra / series_median("program.idle-ticks", run)
    }
    return median(extras, runs)
}

function verdict(met) { return met ? "pass" : "miss" }

function row(title, p, b, against, goal,    pm, bm, r, text, tail, extra, limit) {
    pm = series_median(p, 0)
    if (b == "") {
        printf "| %s | – | %g | – | – | %d | – (for reference) | – |\n", title, pm, samples[p]
        return
    }
    bm = series_median(b, 0)
    r = ratio(pm, bm)
    text = sprintf("%s (%s)", ratio_text(r), run_ratios(p, b))
    if (goal ~ /^ratio /) {
        sub(/^ratio /, "", goal)
        tail = sprintf("≤ %s | %s", goal, verdict(r <= goal + 0))
    } else if (goal == "no more") {
        tail = sprintf("no more than the baseline | %s", verdict(pm <= bm))
    } else if (goal ~ /per tick/) {
        extra = extra_per_tick(p, b)
        text = sprintf("%s; %.1f extra per tick", text, extra)
        tail = "– (for reference) | –"
        if (goal ~ /^≤ /) {
            limit = goal
            sub(/^≤ /, "", limit)
            tail = sprintf("%s | %s", goal, verdict(extra <= limit + 0))
        }
    } else {
        tail = "– (for reference) | –"
    }
    printf "| %s | %s | %g | %g | %s | %d / %d | %s |\n", title, against, pm, bm, text,
        samples[p], samples[b], tail
}

$1 == "info" {
    sub(/^info /, "")
    print
    print ""
    next
}

NF != 3 || $2 !~ /^[0-9]+$/ || $3 !~ /^[0-9]+(\.[0-9]+)?$/ {
    fail("not a sample: \"" $0 "\" (line " NR ")")
}

{
    n = ++samples[$1]
    sample[$1, n] = $3
    sample_run[$1, n] = $2
    if ($2 > runs) runs = $2
}

END {
    if (failed) exit 1
    if (!runs) fail("no samples at all")
    print "| Figure | Against | Program | Baseline | Ratio (runs' range) | Samples | Goal | Result |"
    print "|---|---|---|---|---|---|---|---|"
    row("Check cycle (µs)", "program.check-cycle", "baseline.fetch-cycle",
        "bare GET + getaddrinfo", "ratio 1.10")
    row("Check cycle: handing the check to the worker and the report back (µs)",
        "program.check-hops")
    row("Start-up to the tray icon (ms)", "program.startup", "baseline.tray-startup",
        "tray doing nothing", "ratio 1.2")
    row("Start-up to the tray icon, page cache dropped (ms)", "program.startup-cold",
        "baseline.tray-startup-cold", "tray doing nothing")
    row("Start felt: page cache dropped, to the window painted with 4096 lines (ms)",
        "program.startup-felt", "baseline.work-startup-felt", "tray doing the same work")
    row("Resident set, 4096 lines shown (KiB)", "program.rss", "baseline.work-rss",
        "tray doing the same work", "ratio 1.10")
    row("Resident set, 4096 lines shown (KiB)", "program.rss", "baseline.tray-rss",
        "tray doing nothing")
    row("Idle CPU per stretch (µs)", "program.idle-cpu", "baseline.work-idle-cpu",
        "tray doing the same work", "no more")
    row("Idle CPU per stretch (µs)", "program.idle-cpu", "baseline.tray-idle-cpu",
        "tray doing nothing")
    row("Idle wake-ups per stretch", "program.idle-wakeups", "baseline.work-idle-wakeups",
        "tray doing the same work", "≤ 2 extra per tick")
    row("Idle wake-ups per stretch", "program.idle-wakeups", "baseline.tray-idle-wakeups",
        "tray doing nothing", "per tick")
    row("Recording a change at 4096 lines, on the disk (µs)", "program.record-disk",
        "baseline.record-durable", "durable write + setPlainText + balloon", "ratio 0.5")
    row("Recording a change at 4096 lines, on the disk (µs)", "program.record-disk",
        "baseline.record-bare", "bare write + setPlainText + balloon")
    row("Recording a change at 4096 lines, on tmpfs (µs)", "program.record-tmpfs",
        "baseline.record-durable-tmpfs", "durable write on tmpfs + setPlainText + balloon")
    row("Recording a change at 4096 lines, the log with a second name: in place (µs)",
        "program.record-inplace", "baseline.record-durable", "durable write + setPlainText + balloon")
    row("Recording a change on the disk: the control's part (µs)", "program.record-control",
        "baseline.record-control", "setPlainText")
    row("Recording a change on the disk: the save's part (µs)", "program.record-save",
        "baseline.record-write", "durable write")
    row("Recording a change on the disk: the tray icon's part, its balloon (µs)",
        "program.record-tray", "baseline.record-tray", "showMessage")
    row("Recording a change on the disk: the rest (µs)", "program.record-rest")
    row("Flushes (fsync) per recorded change, on the disk", "program.fsyncs-disk",
        "baseline.fsyncs", "durable write")
    row("Flushes (fsync) per recorded change, on tmpfs", "program.fsyncs-tmpfs",
        "baseline.fsyncs", "durable write")
    row("Flushes (fsync) per recorded change, in place", "program.fsyncs-inplace",
        "baseline.fsyncs", "durable write")
}
