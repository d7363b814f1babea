# Shared by the on-screen figures: the frame times tarnix-damage-watch writes (milliseconds, one a
# line), cut into runs of frames less than 60 ms apart.


def frame_runs(path, gap_ms=60):
    runs = []
    for line in open(path):
        t = float(line)
        if runs and t - runs[-1][-1] < gap_ms:
            runs[-1].append(t)
        else:
            runs.append([t])
    return runs
