# Turns the lines "FIGURE RUN PROGRAM BASELINE [TICKS]" of a bench run into one Markdown
# table: each figure's medians against each of its baselines, the ratio's median and spread
# over the runs, the goal, and whether the median meets it. A program value "-" means the
# program's side is not measured, a baseline "-" a part of the program that has no baseline of
# its own. "info" lines, where and when it was measured, come first.
# A figure against a baseline that does nothing has no goal: it shows what the work costs.

function median(values, count,    sorted, i, j, t) {
    for (i = 1; i <= count; i++) sorted[i] = values[i]
    for (i = 2; i <= count; i++)
        for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) {
            t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
        }
    return count % 2 ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
}

# A ratio of 999 stands for a program that used something where the baseline used nothing.
function ratio_text(value) {
    return value >= 999 ? "∞" : sprintf("%.2f", value)
}

function spread(values, count,    i, lo, hi) {
    lo = hi = values[1]
    for (i = 2; i <= count; i++) {
        if (values[i] < lo) lo = values[i]
        if (values[i] > hi) hi = values[i]
    }
    return ratio_text(lo) "–" ratio_text(hi)
}

function verdict(met) {
    return met ? "pass" : "miss"
}

BEGIN {
    split("check-cycle check-hops startup startup-cold memory-work memory idle-cpu-work idle-cpu " \
          "idle-wakeups-work idle-wakeups record record-bare record-control record-save record-tray " \
          "record-rest", order, " ")
    name["check-cycle"] = "Check cycle (µs)"
    name["check-hops"] = "Check cycle: handing the check to the worker and the report back (µs)"
    name["startup"] = "Start-up to the tray icon (ms)"
    name["startup-cold"] = "Start-up to the tray icon, page cache dropped (ms)"
    name["memory-work"] = name["memory"] = "Resident set, 4096 lines shown (KiB)"
    name["idle-cpu-work"] = name["idle-cpu"] = "Idle CPU per stretch (µs)"
    name["idle-wakeups-work"] = name["idle-wakeups"] = "Idle wake-ups per stretch"
    name["record"] = name["record-bare"] = "Recording a change at 4096 lines (µs)"
    name["record-control"] = "Recording a change: the control's part (µs)"
    name["record-save"] = "Recording a change: the save's part (µs)"
    name["record-tray"] = "Recording a change: the tray icon's part, its balloon (µs)"
    name["record-rest"] = "Recording a change: the rest (µs)"
    against["check-cycle"] = "bare GET + getaddrinfo"
    against["check-hops"] = against["record-tray"] = against["record-rest"] = "–"
    against["startup"] = against["startup-cold"] = "tray doing nothing"
    against["memory-work"] = against["idle-cpu-work"] = against["idle-wakeups-work"] = "tray doing the same work"
    against["memory"] = against["idle-cpu"] = against["idle-wakeups"] = "tray doing nothing"
    against["record"] = "durable write + setPlainText"
    against["record-bare"] = "bare write + setPlainText"
    against["record-control"] = "setPlainText"
    against["record-save"] = "durable write"
    goal["check-cycle"] = 1.10; goal["startup"] = 1.2; goal["memory-work"] = 1.10
    goal["record"] = 0.5
}

$1 == "info" {
    sub(/^info /, "")
    print
    print ""
    next
}

{
    figure = $1
    n = ++count[figure]
    program[figure, n] = $3
    baseline[figure, n] = $4
    ticks[figure, n] = $5
}

END {
    print "| Figure | Baseline | Program | Baseline | Ratio, median (spread) | Goal | Result |"
    print "|---|---|---|---|---|---|---|"
    for (k = 1; k in order; k++) {
        f = order[k]
        n = count[f]
        if (!n) continue
        measured = 1
        delete p; delete b; delete r; delete extra
        for (i = 1; i <= n; i++) {
            if (program[f, i] == "-") measured = 0
            p[i] = program[f, i]; b[i] = baseline[f, i]
            r[i] = b[i] > 0 ? p[i] / b[i] : (p[i] > 0 ? 999 : 1)
            extra[i] = ticks[f, i] > 0 ? (p[i] - b[i]) / ticks[f, i] : p[i] - b[i]
        }
        pm = median(p, n); bm = median(b, n); rm = median(r, n)
        row = sprintf("| %s | %s |", name[f], against[f])
        if (b[1] == "-") {
            printf "%s %g | – | – | – (for reference) | – |\n", row, pm
            continue
        }
        if (!measured) {
            printf "%s not measured | %g | – | %s | – |\n", row, bm, f in goal ? "≤ " goal[f] : "–"
            continue
        }
        ratio = sprintf("%.2f (%s)", rm, spread(r, n))
        if (f ~ /^idle-wakeups/) {
            em = median(extra, n)
            ratio = sprintf("%s; %.1f extra per tick", ratio, em)
        }
        if (f == "idle-wakeups-work")
            tail = sprintf("≤ 2 extra per tick | %s", verdict(em <= 2))
        else if (f == "idle-cpu-work")
            tail = sprintf("no more than the baseline | %s", verdict(pm <= bm))
        else if (f in goal)
            tail = sprintf("≤ %s | %s", goal[f], verdict(rm <= goal[f]))
        else
            tail = "– (for reference) | –"
        printf "%s %g | %g | %s | %s |\n", row, pm, bm, ratio, tail
    }
}
