# The year of checks drawn: resident set, descriptors and threads against the cycles.
#     gnuplot -e "samples='FILE'; plot_file='PNG'" bench/year.gnuplot
set terminal pngcairo size 640,360 font ",9"
set output plot_file
set title "A year of checks"
set xlabel "cycles"
set ylabel "resident set (MiB)"
set y2label "descriptors, threads"
set ytics nomirror
set y2tics
set yrange [0:*]
set y2range [0:*]
set key bottom right
plot samples using 1:($3 / 1024) axes x1y1 with lines title "resident set", \
     samples using 1:6 axes x1y2 with lines title "descriptors", \
     samples using 1:7 axes x1y2 with lines title "threads"
