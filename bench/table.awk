# Turns the lines "FIGURE RUN PROGRAM BASELINE [TICKS]" of a bench run into one Markdown
# table: each figure's medians, the ratio's median and spread over the runs, its goal, and
# whether the median meets it. A program value "-" means the program's side is not measured.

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

BEGIN {
    split("check-cycle startup memory idle-cpu idle-wakeups record", order, " ")
    name["check-cycle"] = "Check cycle (µs)"
    name["startup"] = "Start-up to the tray icon (ms)"
    name["memory"] = "Resident set, 4096 lines shown (KiB)"
    name["idle-cpu"] = "Idle CPU ticks per stretch"
    name["idle-wakeups"] = "Idle wake-ups per stretch"
    name["record"] = "Recording a change at 4096 lines (µs)"
    goal["check-cycle"] = 1.10; goal["startup"] = 1.2; goal["memory"] = 1.10
    goal["idle-cpu"] = 1; goal["record"] = 2
}

{
    figure = $1
    n = ++count[figure]
    program[figure, n] = $3
    baseline[figure, n] = $4
    ticks[figure, n] = $5
}

END {
    print "| Figure | Program | Baseline | Ratio, median (spread) | Goal | Result |"
    print "|---|---|---|---|---|---|"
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
        if (!measured) {
            printf "| %s | not measured | %g | – | ≤ %s | – |\n", name[f], bm, goal[f]
            continue
        }
        if (f == "idle-wakeups") {
            em = median(extra, n)
            printf "| %s | %g | %g | %.2f (%s); %.1f extra per tick | ≤ 1 extra per tick | %s |\n",
                name[f], pm, bm, rm, spread(r, n), em, em <= 1 ? "pass" : "miss"
        } else if (f == "idle-cpu") {
            printf "| %s | %g | %g | %.2f (%s) | no more than the baseline | %s |\n",
                name[f], pm, bm, rm, spread(r, n), pm <= bm ? "pass" : "miss"
        } else {
            printf "| %s | %g | %g | %.2f (%s) | ≤ %s | %s |\n",
                name[f], pm, bm, rm, spread(r, n), goal[f], rm <= goal[f] ? "pass" : "miss"
        }
    }
}
