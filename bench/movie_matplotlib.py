#!/usr/bin/python3
"""300 frames of a 1024 x 768 line graph of 10,000 points saved as an H.264
movie by matplotlib's FuncAnimation with its ffmpeg writer (libx264, 30 frames
per second, the same bit rate as Ambrel's movie: 1024 * 768 * 100 bits per
second). Prints the seconds from the first draw to the closed file.

    movie_matplotlib.py <folder>
"""
import math
import sys
import time

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib.animation import FFMpegWriter, FuncAnimation  # noqa: E402

POINTS, FRAMES = 10_000, 300


def main(folder):
    i = np.arange(POINTS)
    x = 10 * math.pi * i / POINTS
    fig = plt.figure(figsize=(10.24, 7.68), dpi=100)
    ax = fig.add_axes([0, 0, 1, 1])
    ax.set_axis_off()
    ax.set_xlim(0, 1024)
    ax.set_ylim(0, 768)
    xs = 40 + (1024 - 80) * i / (POINTS - 1)
    (line,) = ax.plot(xs, np.zeros(POINTS), color=(0.12, 0.47, 0.71), linewidth=1.5)

    def frame(p):
        line.set_ydata(384 + 300 * np.sin(x + p / 30) * np.cos(3.1 * x) + 10 * np.sin(97.0 * i))
        return (line,)

    start = time.perf_counter()
    animation = FuncAnimation(fig, frame, frames=FRAMES, blit=False)
    writer = FFMpegWriter(fps=30, codec="libx264", bitrate=1024 * 768 * 100 // 1000,
                          extra_args=["-profile:v", "high", "-bf", "0", "-pix_fmt", "yuv420p"])
    animation.save(f"{folder}/matplotlib_movie.mp4", writer=writer, dpi=100)
    print(f"{time.perf_counter() - start:.3f}")


if __name__ == "__main__":
    main(sys.argv[1])
