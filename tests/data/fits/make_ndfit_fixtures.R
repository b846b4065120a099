#!/usr/bin/Rscript
# Writes ndfit_linear.txt, the reference of the multidimensional fit tests:
# y against three inputs a, b, c by lm, with and without the intercept,
# unweighted and with weights = w^2 (the fit weighs each residual by w, so
# it minimises the sum of (w * r)^2). R-squared, RMSE and the standard
# errors are the unweighted sums at the fitted coefficients, as the command
# reports them: SSres = sum(r^2), RMSE = sqrt(SSres / (n - p)),
# R^2 = 1 - SSres / sum((y - mean(y))^2), SE = sqrt(diag(RMSE^2 (X'X)^-1)).
# Run by hand with Debian's r-base-core (Rscript make_ndfit_fixtures.R).
options(digits = 17)
here <- dirname(sub("--file=", "", grep("--file=", commandArgs(FALSE), value = TRUE)))
put <- function(con, name, values) {
    cat(name, ": ", paste(formatC(values, digits = 17, format = "g"), collapse = " "), "\n", sep = "", file = con)
}

i <- 1:24
a <- round(sin(i * 0.7) * 3 + i / 4, 3)
b <- round(cos(i * 1.3) * 2 - 1, 3)
c <- round((i %% 5) - 2 + 0.1 * i, 3)
noise <- round(sin(i * 2.9) * 0.35, 3)
y <- 2.5 + 1.2 * a - 0.7 * b + 0.45 * c + noise
w <- round(1 + 0.5 * cos(i * 0.9), 3)

con <- file(file.path(here, "ndfit_linear.txt"), "w")
cat("# lm(y ~ a + b + c) and lm(y ~ 0 + a + b + c), each plain and with weights = w^2\n", file = con)
put(con, "a", a); put(con, "b", b); put(con, "c", c); put(con, "y", y); put(con, "w", w)
for (intercept in c(TRUE, FALSE)) for (weighted in c(FALSE, TRUE)) {
    f <- if (intercept) y ~ a + b + c else y ~ 0 + a + b + c
    fit <- if (weighted) lm(f, weights = w^2) else lm(f)
    X <- model.matrix(fit)
    r <- y - X %*% coef(fit)
    n <- length(y); p <- ncol(X)
    s2 <- sum(r^2) / (n - p)
    tag <- paste(if (intercept) "tag1" else "tag2", if (weighted) "weighted" else "plain")
    put(con, paste(tag, "coefficients"), coef(fit))
    put(con, paste(tag, "se"), sqrt(diag(s2 * solve(t(X) %*% X))))
    put(con, paste(tag, "r.squared"), 1 - sum(r^2) / sum((y - mean(y))^2))
    put(con, paste(tag, "rmse"), sqrt(s2))
}
close(con)
