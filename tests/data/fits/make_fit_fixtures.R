#!/usr/bin/Rscript
# Writes the reference fixtures of the fit command tests into this folder:
# straight lines by lm and weighted lm, polynomials of the Longley data R
# ships, and the confidence and prediction bands of predict.lm. Run by hand
# with Debian's r-base-core (Rscript make_fit_fixtures.R); the tests read
# the committed text files and do not need R.
#
# Each file holds lines "name: v1 v2 ...", numbers printed with 17
# significant digits.
options(digits = 17)
here <- dirname(sub("--file=", "", grep("--file=", commandArgs(FALSE), value = TRUE)))
put <- function(con, name, values) {
    cat(name, ": ", paste(formatC(values, digits = 17, format = "g"), collapse = " "), "\n", sep = "", file = con)
}

# A line with noise, unevenly spaced x, and weights.
x <- c(0.5, 1.25, 2, 2.5, 3.75, 4, 5.5, 6, 7.25, 8, 9.5, 10)
noise <- c(0.31, -0.42, 0.12, 0.55, -0.23, -0.61, 0.44, 0.02, -0.37, 0.29, 0.18, -0.28)
y <- 1.7 + 0.83 * x + noise
w <- c(1, 2, 0.5, 3, 1, 1.5, 2, 0.25, 1, 4, 2, 1)
con <- file(file.path(here, "line.txt"), "w")
cat("# lm(y ~ x) and lm(y ~ x, weights = w)\n", file = con)
put(con, "x", x); put(con, "y", y); put(con, "w", w)
for (weighted in c(FALSE, TRUE)) {
    fit <- if (weighted) lm(y ~ x, weights = w) else lm(y ~ x)
    s <- summary(fit)
    tag <- if (weighted) "weighted" else "plain"
    put(con, paste(tag, "coefficients"), coef(fit))
    put(con, paste(tag, "se"), s$coefficients[, 2])
    put(con, paste(tag, "r.squared"), s$r.squared)
    put(con, paste(tag, "sigma"), s$sigma)
}
put(con, "cor", cor(x, y))
close(con)

# Bands of the unweighted line at 95 %, 99.9 % on three points, and of an
# exponential (a line in log10 y).
at <- c(0.5, 2.875, 5.25, 7.625, 10)
con <- file(file.path(here, "bands.txt"), "w")
cat("# predict.lm(lm(y ~ x), interval = confidence / prediction) at 'at'\n", file = con)
put(con, "at", at)
fit <- lm(y ~ x)
for (kind in c("confidence", "prediction")) {
    p <- predict(fit, data.frame(x = at), interval = kind, level = 0.95)
    put(con, paste(kind, "lower"), p[, "lwr"]); put(con, paste(kind, "upper"), p[, "upr"])
}
x3 <- c(1, 2, 4); y3 <- c(2.1, 3.9, 8.3)
at3 <- c(1, 2.5, 4)
p <- predict(lm(y3 ~ x3), data.frame(x3 = at3), interval = "confidence", level = 0.999)
put(con, "x3", x3); put(con, "y3", y3); put(con, "at3", at3)
put(con, "three lower", p[, "lwr"]); put(con, "three upper", p[, "upr"])
ye <- 2 * exp(0.3 * x) * exp(noise / 4)
p <- predict(lm(log10(ye) ~ x), data.frame(x = at), interval = "confidence", level = 0.9)
put(con, "ye", ye)
put(con, "exponential lower", 10^p[, "lwr"]); put(con, "exponential upper", 10^p[, "upr"])
close(con)

# Polynomials of Employed on GNP and on Year (the Longley data).
data(longley)
con <- file(file.path(here, "longley.txt"), "w")
cat("# lm(Employed ~ poly(X, d, raw = TRUE)) of R's longley data\n", file = con)
put(con, "GNP", longley$GNP); put(con, "Year", longley$Year); put(con, "Employed", longley$Employed)
for (d in c(2, 3)) {
    fit <- lm(Employed ~ poly(GNP, d, raw = TRUE), data = longley)
    put(con, paste("GNP", d, "coefficients"), coef(fit))
    put(con, paste("GNP", d, "fitted"), fitted(fit))
    put(con, paste("GNP", d, "r.squared"), summary(fit)$r.squared)
}
# Raw powers of the years are collinear within lm's QR tolerance (it drops
# the cubic term), so the reference cubic in Year is fitted with R's
# orthogonal polynomials.
fit <- lm(Employed ~ poly(Year, 3), data = longley)
put(con, "Year 3 fitted", fitted(fit))
close(con)
