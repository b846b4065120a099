#!/usr/bin/Rscript
# Writes the reference fixture of the box plot tests into this folder: for a
# few samples, fivenum's hinges, boxplot.stats' whisker ends and outliers,
# the moments with the adjusted skewness and excess kurtosis, type-7
# quantiles and the intervals of t.test. Run by hand with Debian's
# r-base-core (Rscript make_box_fixtures.R); the tests read the committed
# text file and do not need R.
#
# Lines "sample.name: v1 v2 ...", numbers printed with 17 significant digits.
options(digits = 17)
here <- dirname(sub("--file=", "", grep("--file=", commandArgs(FALSE), value = TRUE)))
con <- file(file.path(here, "statistics.txt"), "w")
put <- function(name, values) {
    if (length(values) == 0) values <- numeric(0)
    cat(name, ":", if (length(values)) " " else "", paste(formatC(values, digits = 17, format = "g"), collapse = " "),
        "\n", sep = "", file = con)
}
set.seed(20261219)
samples <- list(
    # n mod 4 = 0, 2 and 3: boxplot.stats' whiskers agree with the box command's scan.
    a = c(round(rnorm(40, 10, 3), 3), 31.5, -12.25, 27.75, -3.125),
    b = c(round(rexp(58, 0.5), 4), 40.5, 61.25),
    c = c(round(runif(27, -5, 5), 3), 19.875, -17.5, 44.125),
    # Positive data with a long tail, n mod 4 = 2.
    d = round(exp(rnorm(102, 1, 1.2)), 4)
)
p <- 0.9
for (name in names(samples)) {
    x <- sort(samples[[name]])
    n <- length(x)
    s <- sd(x)
    d <- x - mean(x)
    g1 <- n / ((n - 1) * (n - 2)) * sum(d^3) / s^3
    g2 <- n * (n + 1) / ((n - 1) * (n - 2) * (n - 3)) * sum(d^4) / s^4 - 3 * (n - 1)^2 / ((n - 2) * (n - 3))
    b <- boxplot.stats(x)
    tq <- qt((1 + p) / 2, n - 1)
    put(paste0(name, ".values"), x)
    put(paste0(name, ".fivenum"), fivenum(x))
    put(paste0(name, ".whiskers"), b$stats[c(1, 5)])
    put(paste0(name, ".outliers"), sort(b$out))
    put(paste0(name, ".moments"), c(mean(x), sqrt(sum(d^2) / n), s, g1, g2))
    put(paste0(name, ".percentiles"), quantile(x, c((1 - p) / 2, (1 + p) / 2), type = 7, names = FALSE))
    put(paste0(name, ".spread"), mean(x) + c(-1, 1) * tq * s)
    put(paste0(name, ".ttest"), t.test(x, conf.level = p)$conf.int[1:2])
}
close(con)
