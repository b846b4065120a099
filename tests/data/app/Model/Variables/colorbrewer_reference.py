# Prints the largest published size of each ColorBrewer scheme as the
# library of record carries it: "Scheme r:g:b,r:g:b,..." (0 to 255).
from matplotlib import _cm

SCHEMES = ["Accent", "Blues", "BrBG", "BuGn", "BuPu", "Dark2", "GnBu", "Greens", "Greys", "Oranges", "OrRd",
           "Paired", "Pastel1", "Pastel2", "PiYG", "PRGn", "PuBu", "PuBuGn", "PuOr", "PuRd", "Purples", "RdBu",
           "RdGy", "RdPu", "Reds", "RdYlBu", "RdYlGn", "Set1", "Set2", "Set3", "Spectral", "YlGn", "YlGnBu",
           "YlOrBr", "YlOrRd"]
for name in SCHEMES:
    data = getattr(_cm, "_%s_data" % name)
    colors = ["%d:%d:%d" % tuple(int(round(255 * c)) for c in rgb[:3]) for rgb in data]
    print(name, ",".join(colors))
