#!/usr/bin/Rscript
# Prints R's nls estimates and standard errors for the expression fits of
# KRFitCommandArbitraryTest.cpp: a*exp(b*x)+c and, weighted by w, the
# Gaussian with offset of the peak tests written as an expression.
options(digits = 17)
i <- 0:39
x <- i * 0.25
y <- 2.5 * exp(-0.7 * x) + 0.3 + 0.02 * sin(3.7 * i)
f <- nls(y ~ a * exp(b * x) + c, start = list(a = 2.5, b = -0.7, c = 0.3),
         control = nls.control(tol = 1e-8, maxiter = 1000))
print(summary(f)$coefficients[, 1:2])

i <- 0:100
x <- i * 0.1
y <- 3 * exp(-(x - 2)^2 / 8) + 1 + 0.02 * sin(3.7 * i)
w <- 1 + (i %% 4)
g <- nls(y ~ Offset + A * exp(-(x - Center)^2 / B), start = list(Offset = 1, A = 3, Center = 2, B = 8),
         weights = w, control = nls.control(tol = 1e-8, maxiter = 1000))
print(summary(g)$coefficients[, 1:2])
